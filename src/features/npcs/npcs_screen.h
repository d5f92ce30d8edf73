#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"
#include "features/npcs/npc_row_summaries.h"
#include "features/npcs/npc_table_delegates.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"

#include <QHash>
#include <QSet>

#include <vector>

class QScrollArea;

namespace rurevuru {

class AdminEmpty;
class AsyncStateView;
class ListRowView;
class RowsInSteps;

// The page of /npcs: the user's full NPC sheets and lite NPC cards in two tables, where
// both kinds are created, opened, edited, pinned and archived.
class NpcsScreen : public RoutePage
{
    Q_OBJECT

public:
    NpcsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~NpcsScreen() override;

    // A card's document; an empty object when it cannot be read.
    static Json liteData(const Npc& npc);
    // Summarises the held lists' rows on workers ahead of the page's first show, so that the
    // page, when first opened, finds them ready and shows at once. False while a list it
    // would summarise has not delivered yet; true when they have, or when nothing holds them.
    static bool prepareSummaries(StateContainer& container);

    AsyncStateView* stateView() const { return m_view; }
    // Each table: its header row and the painted rows.
    QWidget* sheetTable() const { return m_sheetTable; }
    QWidget* liteTable() const { return m_liteTable; }
    ListRowView* sheetRowsView() const { return m_sheetList; }
    ListRowView* liteRowsView() const { return m_liteList; }
    SheetNpcsDelegate* sheetDelegate() const { return m_sheetDelegate; }
    LiteNpcsDelegate* liteDelegate() const { return m_liteDelegate; }
    // Each card's empty state; null until the card first lists nothing.
    AdminEmpty* sheetEmpty() const { return m_sheetEmpty; }
    AdminEmpty* liteEmpty() const { return m_liteEmpty; }
    // Whether workers are reading many rows; the page shows them when they are in.
    bool summarising() const { return m_sheetSummaries->cache().busy() || m_liteSummaries->cache().busy(); }
    // Whether long lists' first rows are still on their way: the frame shows in the turn that
    // makes the page, the rows are filled in the next one, and the tables show once they are
    // measured (a hundred a turn), as a page made ahead of its visit is made.
    bool fillingRows() const;

    // Asks for a lite card in the dialog, creates it and opens its page.
    void createLite();
    // Opens the character creator for an NPC sheet.
    void createSheet();

protected:
    void render() override;

private:
    void buildBody(QScrollArea* scroll);
    QWidget* buildSheetCard(QWidget* parent);
    QWidget* buildLiteCard(QWidget* parent);
    void renderData(const std::vector<const Character*>& sheets, const std::vector<const Npc*>& lite);
    void renderSheets(const std::vector<const Character*>& sheets, const QSet<QString>& pinned);
    void renderLite(const std::vector<const Npc*>& lite, const QSet<QString>& pinned);
    // Each table, or its empty state when it has no rows.
    void showTables();
    // The empty states, made the first time a card has no rows: most visits show neither.
    AdminEmpty* madeSheetEmpty();
    AdminEmpty* madeLiteEmpty();
    // Puts an empty state made later below its card's table, Tab reaching it after the table.
    void placeEmpty(AdminEmpty* empty, QWidget* table, QWidget* before);
    void liteDialog(const Json& initial, const std::vector<Campaign>& campaigns);

    static SheetNpcTableRow sheetRow(const Character& sheet, const SheetNpcSummary& summary, bool pinned);
    static LiteNpcTableRow liteRow(const Npc& npc, const LiteNpcSummary& summary,
                                   const QHash<QString, QString>& campaigns, bool pinned);
    // Puts a header row and a list of painted rows into `table`; returns the list.
    ListRowView* addTable(QWidget* table, TableRowDelegate* delegate, QAbstractItemModel* model);
    void sheetButtonClicked(const QString& uuid, int button);
    void liteButtonClicked(const QString& uuid, int button);

    void togglePin(const QString& type, const QString& uuid);
    void archiveSheet(const QString& uuid);
    void archiveLite(const QString& uuid);

    WatchMember<StreamValue<std::vector<Npc>>> m_npcs;
    WatchMember<StreamValue<std::vector<Character>>> m_sheets;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;

    AsyncStateView* m_view = nullptr;
    QWidget* m_sheetTable = nullptr;
    ListRowView* m_sheetList = nullptr;
    SheetNpcsDelegate* m_sheetDelegate = nullptr;
    AdminEmpty* m_sheetEmpty = nullptr;
    QWidget* m_liteTable = nullptr;
    ListRowView* m_liteList = nullptr;
    LiteNpcsDelegate* m_liteDelegate = nullptr;
    AdminEmpty* m_liteEmpty = nullptr;
    // The cards' header buttons, the last stops before a table without any.
    QWidget* m_sheetAdd = nullptr;
    QWidget* m_liteAdd = nullptr;
    LiveListModel<SheetNpcTableRow> m_sheetModel;
    LiveListModel<LiteNpcTableRow> m_liteModel;
    // Each listed row's texts, by uuid; kept beyond this page.
    SummaryStore<Character, SheetNpcSummary>* m_sheetSummaries = nullptr;
    SummaryStore<Npc, LiteNpcSummary>* m_liteSummaries = nullptr;
    RowsInSteps* m_steps = nullptr;
    // Whether the body has shown the lists once: until then the page waits behind its spinner.
    bool m_bodyRendered = false;
};

} // namespace rurevuru
