#pragma once

#include "data/formats/json_io.h"
#include "data/store/models.h"
#include "features/settings/export_checklist.h"
#include "features/settings/export_page_state.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace rurevuru {

class AppAlert;
class ExportChecklist;
class ExportSelectAll;
class RenderScheduler;
class StateContainer;
class TextLabel;

// Writes what the store holds into files outside the program: a ZIP of Markdown notes for
// a notes vault, and JSON bundles of characters, campaigns or NPCs that the import page
// reads back as copies. The page writes nothing to the store; every outcome is a toast,
// and "Exported" only ever follows a file that was written.
class ExportPage : public QWidget
{
    Q_OBJECT

public:
    explicit ExportPage(StateContainer& container, QWidget* parent = nullptr);
    ~ExportPage() override;

    const ExportPageState& state() const { return m_state; }
    // The toast for a finished export.
    static QString exportedMessage(const ExportResult& result);

    ExportChecklist* campaignChecklist() const { return m_campaignList; }
    ExportChecklist* itemChecklist() const { return m_itemList; }
    ExportSelectAll* campaignSelectAll() const { return m_campaignSelectAll; }
    ExportSelectAll* itemSelectAll() const { return m_itemSelectAll; }
    ExportSelectAll* sheetAppFormat() const { return m_sheetApp; }
    QPushButton* kindTab(ExportKind kind) const { return m_tabs[int(kind)]; }

    void setKind(ExportKind kind);
    void exportJson(bool all);
    void exportObsidian(bool all);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addJsonCard();
    QWidget* buildObsidianCard();
    QWidget* buildJsonCard();
    QWidget* buildJsonBody(QWidget* parent);
    QWidget* buildEmptyKind(QWidget* parent);
    void render();
    void renderCampaigns(const std::vector<Campaign>& campaigns);
    void renderItems();
    void seedCampaigns(const std::vector<Campaign>& campaigns);
    // The rows of the current kind, in list order.
    std::vector<ExportItem> currentItems();
    const QString& characterMetaOf(const Character& character);
    // Runs one export and tells its outcome, if the page is still there to tell it.
    void runExport(const std::function<ExportResult(JsonIo&)>& write);

    StateContainer& m_container;
    ExportPageState m_state;
    RenderScheduler* m_render;
    AppAlert* m_failure = nullptr;
    QWidget* m_jsonCard = nullptr;
    bool m_jsonCardScheduled = false;
    // A character's meta line, kept while its sheet text is unchanged: decoding a sheet is
    // most of what a row costs.
    struct KeptMeta
    {
        QString sheetJson;
        QString meta;
    };
    QHash<QString, KeptMeta> m_characterMeta;

    TextLabel* m_noCampaigns = nullptr;
    QWidget* m_campaignBlock = nullptr;
    ExportSelectAll* m_campaignSelectAll = nullptr;
    ExportChecklist* m_campaignList = nullptr;
    QPushButton* m_downloadSelectedCampaigns = nullptr;
    QList<QPushButton*> m_tabs;
    QWidget* m_jsonBody = nullptr;
    QWidget* m_emptyKind = nullptr;
    TextLabel* m_emptyKindText = nullptr;
    ExportSelectAll* m_itemSelectAll = nullptr;
    ExportChecklist* m_itemList = nullptr;
    QPushButton* m_downloadAll = nullptr;
    QWidget* m_sheetAppBlock = nullptr;
    ExportSelectAll* m_sheetApp = nullptr;
};

} // namespace rurevuru
