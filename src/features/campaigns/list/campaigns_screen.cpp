#include "features/campaigns/list/campaigns_screen.h"

#include "data/documents/campaign_hub.h"
#include "data/store/campaigns.h"
#include "data/store/pins.h"
#include "data/store/watch.h"
#include "features/campaigns/list/new_campaign_dialog.h"
#include "platform/clock.h"
#include "state/campaign_providers.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/list_row_view.h"
#include "ui/list_table_header.h"
#include "ui/rows_in_steps.h"
#include "ui/write_failure.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

const QString kPinType = QStringLiteral("campaign");

std::vector<Campaign> sortedByChange(std::vector<Campaign> campaigns)
{
    std::stable_sort(campaigns.begin(), campaigns.end(),
                     [](const Campaign& a, const Campaign& b) { return a.updatedAt > b.updatedAt; });
    return campaigns;
}

QString countText(int count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

CampaignsScreen::CampaignsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_model({.key = [](const CampaignTableRow& row) { return row.uuid; },
               .same = {},
               .data = [](const CampaignTableRow& row, int role) -> QVariant {
                   if (role == Qt::DisplayRole)
                       return row.name;
                   if (role == Qt::AccessibleTextRole)
                       return QStringList{row.name, CampaignsTableDelegate::typeText(row.oneShot),
                                          row.members + QStringLiteral(" members"),
                                          row.characters + QStringLiteral(" characters"),
                                          QStringLiteral("updated ") + row.updated}
                           .join(QStringLiteral(", "));
                   return {};
               }})
{
    setObjectName(QStringLiteral("CampaignsScreen"));
    // Made, filled, styled and laid out in the click's turn, the list took more than a frame.
    openInSteps();
    // Made top down, each part inside its final parent: a part moved in after it was made is
    // styled again at every level it moves.
    m_view = new AsyncStateView([this](QWidget* parent) { return buildBody(parent); }, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_hiddenRepair = container.read(sessionSeamsProvider).timers().oneShot();

    StateContainer& state = this->container();
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    m_members.follow(state, campaignMembersProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    m_auth.follow(state, authProvider, this, [this] { requestRender(); });
    renderNow();
}

CampaignsScreen::~CampaignsScreen() = default;

QWidget* CampaignsScreen::buildBody(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("campaignsScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);

    auto* newButton =
        appButton(QStringLiteral("New campaign"), {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    newButton->setObjectName(QStringLiteral("newCampaignButton"));
    connect(newButton, &QPushButton::clicked, this, &CampaignsScreen::create);
    column->addWidget(new PageHeader(QStringLiteral("Organize players and characters into campaigns."),
                                     newButton, content));
    column->addSpacing(space::xxl);

    // The card joins the page while its body is still empty; the body's parts are made in it.
    auto* cardBody = new QWidget;
    m_card = new SectionCard(QStringLiteral("My campaigns"), QString(), cardBody, nullptr, content);
    m_card->setObjectName(QStringLiteral("campaignsCard"));
    column->addWidget(m_card);
    column->addStretch(1);

    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    m_heatmap = new ActivityHeatmap({}, QStringLiteral("campaign update"), QStringLiteral("campaign updates"),
                                    QDate::currentDate(), cardBody);
    m_heatmap->setObjectName(QStringLiteral("campaignsHeatmap"));
    cardColumn->addWidget(m_heatmap);
    // The table is made with its first rows (a turn after the frame for a long list).
    m_cardColumn = cardColumn;
    auto* createButton = appButton(QStringLiteral("Create campaign"),
                                   {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    createButton->setObjectName(QStringLiteral("createCampaignButton"));
    connect(createButton, &QPushButton::clicked, this, &CampaignsScreen::create);
    m_empty = new AdminEmpty({}, QStringLiteral("No campaigns yet"),
                             QStringLiteral("Create a campaign, invite players, and link character sheets."),
                             createButton, cardBody);
    m_empty->setObjectName(QStringLiteral("campaignsEmpty"));
    cardColumn->addWidget(m_empty);
    m_steps = new RowsInSteps(
        this, [this] { render(); }, [this] { showTable(); }, kRowsWithTheFrame);
    return scroll;
}

void CampaignsScreen::makeTable()
{
    // The rows are painted: a list of hundreds of campaigns makes no widget per campaign.
    // The list is as tall as its rows, so the page scrolls as one.
    QWidget* cardBody = m_cardColumn->parentWidget();
    m_table = new QWidget(cardBody);
    m_table->setObjectName(QStringLiteral("campaignsTable"));
    // Out of sight until its rows are measured.
    m_table->hide();
    m_delegate = new CampaignsTableDelegate(m_model);
    m_list = makePaintedTable(m_table, m_delegate, &m_model);
    m_list->setObjectName(QStringLiteral("campaignsList"));
    connect(m_delegate, &TableRowDelegate::buttonClicked, this, &CampaignsScreen::buttonClicked);
    // Between the heatmap and the empty state.
    m_cardColumn->insertWidget(m_cardColumn->indexOf(m_empty), m_table);
    m_steps->follow(m_delegate);
}

void CampaignsScreen::render()
{
    if (!m_campaigns)
        return;
    m_view->show(
        m_campaigns->state(),
        {AsyncStateView::Beside::of(m_members->state()), AsyncStateView::Beside::of(m_pins->state())},
        [this](const std::vector<Campaign>& campaigns) { renderData(campaigns); });
    if (m_campaigns->state().hasData())
        scheduleRepair();
}

void CampaignsScreen::renderBeneath()
{
    // Beneath another page (a hub opened from this list) the table catches up when the page
    // shows again; the one-shot repair waits for the edits made there to pause.
    if (m_campaigns && m_campaigns->state().hasData())
        scheduleRepair();
}

void CampaignsScreen::showEvent(QShowEvent* event)
{
    RoutePage::showEvent(event);
    // A list made out of sight (opened in steps), or shown again before the edits above it
    // paused, looks for repairs at once rather than after the pause.
    if (m_hiddenRepair->isActive())
        scheduleRepair();
}

bool CampaignsScreen::fillingRows() const
{
    return m_steps != nullptr && m_steps->filling();
}

void CampaignsScreen::showTable()
{
    m_table->setVisible(m_model.rowCount() > 0);
    m_empty->setVisible(m_model.rowCount() == 0);
}

void CampaignsScreen::buttonClicked(const QString& uuid, int button)
{
    switch (button) {
    case CampaignsTableDelegate::pin: {
        AppDatabase& db = container().read(databaseProvider).get();
        runWrite(this, WriteFailure::snackBar(), [&] { store::togglePin(db, kPinType, uuid); });
        break;
    }
    case CampaignsTableDelegate::open:
        go(QStringLiteral("/campaigns/") + uuid);
        break;
    default:
        break;
    }
}

QString CampaignsScreen::ownerText() const
{
    const std::optional<LocalUser>& user =
        m_auth ? m_auth->state().latest().value_or(std::nullopt) : std::optional<LocalUser>();
    return user ? user->displayName() : QStringLiteral("You");
}

void CampaignsScreen::renderData(const std::vector<Campaign>& campaigns)
{
    const std::vector<Campaign> sorted = sortedByChange(campaigns);
    // The view renders only once both lists have delivered.
    const std::vector<CampaignMember>& members = *m_members->state().latest();
    QSet<QString> pinned;
    for (const EntityPin& pin : *m_pins->state().latest()) {
        if (pin.entityType == kPinType)
            pinned.insert(pin.entityId);
    }
    const QString owner = ownerText();
    const int count = int(sorted.size());
    m_card->descriptionLabel()->setText(countText(count, QStringLiteral("campaign")) +
                                        QStringLiteral(" you own or play in."));

    if (m_steps->rowsWait(sorted.size())) {
        // The card's frame now; its heatmap and rows a turn later.
        m_heatmap->hide();
        m_empty->hide();
        return;
    }
    if (m_table == nullptr)
        makeTable();
    QList<QDateTime> dates;
    std::vector<std::int64_t> micros;
    for (const Campaign& campaign : sorted) {
        const CampaignMemo& memo = memoFor(campaign);
        dates << memo.createdLocal;
        micros.push_back(campaign.createdAt.microsSinceEpoch());
        // A campaign never changed after it was made (an import, a new one) is one update,
        // not two.
        if (campaign.updatedAt.microsSinceEpoch() > campaign.createdAt.microsSinceEpoch()) {
            dates << memo.updatedLocal;
            micros.push_back(campaign.updatedAt.microsSinceEpoch());
        }
    }
    const QDate today = container().read(platformProvider).clock().localNow().toDateTime().date();
    if (micros != m_heatmapMicros || today != m_heatmapToday) {
        m_heatmapMicros = std::move(micros);
        m_heatmapToday = today;
        m_heatmap->setDates(dates, today);
    }

    m_heatmap->show();
    // Each campaign's seats and the characters linked to them, counted in one pass.
    QHash<QString, std::pair<int, int>> seats;
    for (const CampaignMember& member : members) {
        std::pair<int, int>& counts = seats[member.campaignUuid];
        ++counts.first;
        if (member.characterUuid)
            ++counts.second;
    }
    const auto rowAt = [&](std::size_t position) {
        const Campaign& campaign = sorted[position];
        const std::pair<int, int> counts = seats.value(campaign.uuid);
        const CampaignMemo& memo = memoFor(campaign);
        return CampaignTableRow{.uuid = campaign.uuid,
                                .name = campaign.name,
                                .oneShot = memo.oneShot,
                                .owner = owner,
                                .role = QStringLiteral("Owner"),
                                .members = QString::number(counts.first + 1),
                                .characters = QString::number(counts.second),
                                .updated = memo.updatedText,
                                .pinned = pinned.contains(campaign.uuid)};
    };
    // The rows shown again in the same order: each is compared where it stands, and only a
    // changed one is built again.
    if (m_model.patchOrApply(
            sorted.size(), [&](std::size_t position) -> const QString& { return sorted[position].uuid; },
            [&](std::size_t position, const CampaignTableRow& shown) { return shown == rowAt(position); },
            rowAt))
        m_list->refitHeight();
    if (m_memos.size() > count) {
        QSet<QString> listed;
        for (const Campaign& campaign : sorted)
            listed.insert(campaign.uuid);
        for (auto it = m_memos.begin(); it != m_memos.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_memos.erase(it);
    }
    if (m_steps->tablesShow())
        showTable();
}

CampaignsScreen::CampaignMemo& CampaignsScreen::memoFor(const Campaign& campaign)
{
    CampaignMemo& memo = m_memos[campaign.uuid];
    if (!memo.known || memo.dataJson != campaign.dataJson || memo.notes != campaign.notes) {
        memo.known = true;
        memo.dataJson = campaign.dataJson;
        memo.notes = campaign.notes;
        memo.oneShot = campaignHub::isOneShot(campaign);
        memo.flagInPlace = false;
    }
    // Local-time conversions are dear; a delivery converts only the times that moved.
    if (!memo.datesKnown || memo.createdAt != campaign.createdAt) {
        memo.createdAt = campaign.createdAt;
        memo.createdLocal = campaign.createdAt.toLocal().toDateTime();
    }
    if (!memo.datesKnown || memo.updatedAt != campaign.updatedAt) {
        memo.updatedAt = campaign.updatedAt;
        memo.updatedLocal = campaign.updatedAt.toLocal().toDateTime();
        memo.updatedText = pageDateFmt().format(memo.updatedLocal.date());
    }
    memo.datesKnown = true;
    return memo;
}

void CampaignsScreen::scheduleRepair()
{
    // Beneath another page, every edit made there reaches this list; the pass waits until
    // they pause, as the hub under a typing user would otherwise have each keystroke's save
    // followed by a look through every campaign here. A page that shows runs it at once.
    if (beneathAnotherPage()) {
        if (!m_repairPending)
            m_hiddenRepair->start(kHiddenRepairPause, [this] { runRepairPass(); });
        return;
    }
    m_hiddenRepair->stop();
    // One pass at a time, on the list delivered last when it runs: a pass planned on an
    // older list could write a document that a later delivery has already replaced.
    if (m_repairPending)
        return;
    m_repairPending = true;
    QTimer::singleShot(0, this, [this] {
        m_repairPending = false;
        runRepairPass();
    });
}

void CampaignsScreen::runRepairPass()
{
    if (!m_campaigns || !m_campaigns->state().hasData())
        return;
    // A campaign write the store has not reported yet (a hub's edit made meanwhile) would
    // be overwritten by a document read before it; its delivery plans the next pass. Writes
    // to other tables reach this list no more, so they must not hold the pass back.
    const AppDatabase& db = container().read(databaseProvider).get();
    if (store::awaitsDelivery(db, {StoreTable::campaigns}))
        return;
    // Most passes find nothing to repair; only then are the campaigns sorted, so that
    // repairs are written newest first.
    const std::vector<Campaign>& latest = m_campaigns->state().data();
    const bool anyToRepair = std::any_of(latest.begin(), latest.end(), [this](const Campaign& campaign) {
        try {
            return awaitsRepair(memoFor(campaign));
        } catch (...) {
            return true; // the pass itself deals with it, campaign by campaign
        }
    });
    if (anyToRepair)
        repairOneShotFlags(sortedByChange(latest));
}

void CampaignsScreen::repairOneShotFlags(const std::vector<Campaign>& sorted)
{
    AppDatabase* db = nullptr;
    try {
        db = &container().read(databaseProvider).get();
    } catch (...) {
        return;
    }
    for (const Campaign& campaign : sorted) {
        // Upkeep nobody asked for: a campaign that cannot be repaired now is tried again
        // after the next delivery.
        runWrite(this, WriteFailure::nothing(), [&] {
            CampaignMemo& memo = memoFor(campaign);
            if (!awaitsRepair(memo))
                return;
            if (const std::optional<QString> document = campaignHub::withOneShotFlag(campaign))
                store::saveCampaign(*db, campaign, *document);
            else
                memo.flagInPlace = true;
        });
    }
}

void CampaignsScreen::create()
{
    QPointer<CampaignsScreen> self(this);
    NewCampaignDialog::open(this, [self](std::optional<NewCampaign> result) {
        if (!self || !result || result->name.isEmpty())
            return;
        std::optional<Campaign> created;
        if (runWrite(self, WriteFailure::snackBar(), [&] {
                created = store::createCampaign(self->container().read(databaseProvider).get(), result->name,
                                                result->description);
            }))
            self->go(QStringLiteral("/campaigns/") + created->uuid);
    });
}

} // namespace rurevuru

#include "moc_campaigns_screen.cpp"
