#pragma once

#include "features/settings/settings_panel_parts.h"

#include "data/store/models.h"
#include "widgets/admin_table.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace rurevuru {

class AdminEmpty;
class AppAlert;
class RenderScheduler;
class StateContainer;

// One archived record as its table row shows it.
struct ArchiveItem
{
    QString uuid;
    QString name;
    QString type;
    QString archived; // the record's updated time as a local date

    bool operator==(const ArchiveItem&) const = default;
};

// The cells of one archive row, kept while its record is unchanged.
struct ArchiveRowCells
{
    QList<QWidget*> cells;
};

// Archived characters, NPC sheets and NPC records, each with "Restore": the one place they
// are listed and brought back. Nothing is deleted here. The sheets' card comes with the panel,
// the lite NPCs' card below it as the panel's later part.
class ArchivePage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    explicit ArchivePage(StateContainer& container, QWidget* parent = nullptr);
    ~ArchivePage() override;

    QWidget* makeNextPart() override;
    bool placesPartsInside() const override { return true; }
    void placePart(QWidget* part) override;

    // The row of an archived sheet: a player character or a full NPC sheet.
    static ArchiveItem sheetArchiveRow(const Character& character, const QString& type);
    // The row of an archived NPC record, typed by its document's npc_type.
    static ArchiveItem liteArchiveRow(const Npc& npc);

    AdminTable* sheetsTable() const { return m_sheetsTable; }
    AdminTable* liteTable() const { return m_liteTable; }
    AdminEmpty* sheetsEmpty() const { return m_sheetsEmpty; }
    AdminEmpty* liteEmpty() const { return m_liteEmpty; }

private:
    using Rows = KeyedRowList<ArchiveItem, ArchiveRowCells>;

    QWidget* buildSheetsCard();
    QWidget* buildLiteCard();
    std::unique_ptr<Rows> rowsFor(AdminTable* table, bool npcRecords);
    ArchiveRowCells* makeRow(const ArchiveItem& item, bool npcRecord);
    void render();
    void restore(const QString& uuid, bool npcRecord);
    static void show(Rows& rows, AdminTable* table, const std::vector<ArchiveItem>& items);

    StateContainer& m_container;
    RenderScheduler* m_render;
    AppAlert* m_failure = nullptr;
    std::vector<Character> m_sheets;
    std::vector<Npc> m_npcs;
    AdminTable* m_sheetsTable = nullptr;
    AdminTable* m_liteTable = nullptr;
    AdminEmpty* m_sheetsEmpty = nullptr;
    AdminEmpty* m_liteEmpty = nullptr;
    std::unique_ptr<Rows> m_sheetRows;
    std::unique_ptr<Rows> m_liteRows;
    QWidget* m_liteCard = nullptr;
};

} // namespace rurevuru
