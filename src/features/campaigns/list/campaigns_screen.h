#pragma once

#include "data/store/models.h"
#include "features/campaigns/list/campaigns_table_delegate.h"
#include "platform/timer_source.h"
#include "state/auth_controller.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"

#include <QDateTime>
#include <QHash>
#include <chrono>
#include <memory>

#include <vector>

class QVBoxLayout;

namespace rurevuru {

class ActivityHeatmap;
class AdminEmpty;
class AsyncStateView;
class ListRowView;
class RowsInSteps;
class SectionCard;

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
    // The table: its header row and the painted rows; made with the first rows.
    QWidget* table() const { return m_table; }
    ListRowView* rowsView() const { return m_list; }
    CampaignsTableDelegate* rowsDelegate() const { return m_delegate; }
    const LiveListModel<CampaignTableRow>& rows() const { return m_model; }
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
    // Past this many campaigns (a first view), the list's first fill waits for the turn
    // after its frame: each row reads its campaign's document and converts two times.
    static constexpr std::size_t kRowsWithTheFrame = 12;
    // Whether a long list's first rows are still on their way: the frame shows in the turn
    // that makes the page, the rows are filled in the next one, and the table shows once
    // they are measured, as the other long lists do.
    bool fillingRows() const;

protected:
    void render() override;
    void renderBeneath() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody(QWidget* parent);
    void makeTable();
    void renderData(const std::vector<Campaign>& campaigns);
    void scheduleRepair();
    void runRepairPass();
    QString ownerText() const;
    // The table, or its empty state when there is no campaign.
    void showTable();
    void buttonClicked(const QString& uuid, int button);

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
    QVBoxLayout* m_cardColumn = nullptr;
    QWidget* m_table = nullptr;
    ListRowView* m_list = nullptr;
    CampaignsTableDelegate* m_delegate = nullptr;
    AdminEmpty* m_empty = nullptr;
    LiveListModel<CampaignTableRow> m_model;
    RowsInSteps* m_steps = nullptr;
    bool m_repairPending = false;
    // The repair pass of a list beneath another page, once edits there pause.
    std::unique_ptr<ControllerTimer> m_hiddenRepair;
    QHash<QString, CampaignMemo> m_memos;
    std::vector<std::int64_t> m_heatmapMicros;
    QDate m_heatmapToday;
};

} // namespace rurevuru
