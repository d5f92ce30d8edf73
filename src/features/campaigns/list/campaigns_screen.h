#pragma once

#include "data/store/models.h"
#include "platform/timer_source.h"
#include "state/auth_controller.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QDateTime>
#include <QHash>
#include <chrono>
#include <memory>

#include <vector>

class QPushButton;

namespace rurevuru {

class ActivityHeatmap;
class AdminEmpty;
class AdminTable;
class AsyncStateView;
class PageHeader;
class SectionCard;
struct CampaignListRow;

// The page of /campaigns: every campaign of the store in one table, newest change first,
// with a year of campaign activity above it, and the way to create a new campaign. After
// each delivery it quietly gives one-shots that lack it the one flag the rest of the
// program reads.
class CampaignsScreen : public RoutePage
{
    Q_OBJECT

public:
    CampaignsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CampaignsScreen() override;

    AsyncStateView* stateView() const { return m_view; }
    AdminTable* table() const { return m_table; }
    AdminEmpty* emptyState() const { return m_empty; }
    SectionCard* card() const { return m_card; }
    ActivityHeatmap* heatmap() const { return m_heatmap; }

    // Asks for a name and description, creates the campaign and opens its hub.
    void create();
    // Writes the one-shot flag into the campaigns that are one-shots without it, in order.
    // A campaign that cannot be handled is left as it is.
    void repairOneShotFlags(const std::vector<Campaign>& sorted);

    // How long edits made on a page above the list must pause before it looks for repairs.
    static constexpr std::chrono::milliseconds kHiddenRepairPause{500};
    // A long list makes the rows of its first view with the page and the rest this many a
    // turn once the page has painted: a hundred rows of widgets took a tenth of a second.
    static constexpr int kRowsWithTheFrame = 12;
    static constexpr int kRowsPerTurn = 4;
    // Whether rows of the list are still to be made in later turns.
    bool rowsWaiting() const;

protected:
    void render() override;
    void renderBeneath() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(QWidget* parent);
    void renderData(const std::vector<Campaign>& campaigns);
    void scheduleRepair();
    void runRepairPass();
    QString ownerText() const;
    void makeMoreRows();
    void makeEveryRow();
    // Puts the Tab stops of rows made after the first ones right after the rows before them.
    void chainNewRows(int from);

    // What was worked out from a campaign's texts and times, so that a delivery only reads
    // the documents and converts the times that changed.
    struct CampaignMemo
    {
        bool known = false;
        QString dataJson;
        QString notes;
        bool oneShot = false;
        bool flagInPlace = false; // the repair found nothing to write
        bool datesKnown = false;
        Timestamp createdAt;
        Timestamp updatedAt;
        QDateTime createdLocal;
        QDateTime updatedLocal;
        QString updatedText;
    };
    CampaignMemo& memoFor(const Campaign& campaign);
    // A one-shot whose document may still lack its flag.
    static bool awaitsRepair(const CampaignMemo& memo) { return memo.oneShot && !memo.flagInPlace; }

    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;
    WatchMember<StreamValue<std::vector<CampaignMember>>> m_members;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<AuthController> m_auth;

    AsyncStateView* m_view = nullptr;
    SectionCard* m_card = nullptr;
    ActivityHeatmap* m_heatmap = nullptr;
    AdminTable* m_table = nullptr;
    AdminEmpty* m_empty = nullptr;
    KeyedRowList<QString, CampaignListRow> m_rows;
    bool m_repairPending = false;
    // The repair pass of a list beneath another page, once edits there pause.
    std::unique_ptr<ControllerTimer> m_hiddenRepair;
    QHash<QString, CampaignMemo> m_memos;
    // How many rows the table holds at most; unlimited once every row was made.
    int m_rowLimit = kRowsWithTheFrame;
    int m_campaignCount = 0;
    bool m_rowsScheduled = false;
    QWidget* m_lastRowStop = nullptr;
    std::vector<std::int64_t> m_heatmapMicros;
    QDate m_heatmapToday;
};

} // namespace rurevuru
