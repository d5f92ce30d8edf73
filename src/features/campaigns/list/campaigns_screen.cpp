#include "features/campaigns/list/campaigns_screen.h"

#include "data/documents/campaign_hub.h"
#include "data/store/app_database.h"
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
#include "ui/write_failure.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace rurevuru {

// The widgets of one table row, made once per campaign and updated in place.
struct CampaignListRow
{
    BodyCell* position;
    BodyCell* name;
    AppBadge* type;
    BodyCell* owner;
    BodyCell* role;
    BodyCell* members;
    BodyCell* characters;
    BodyCell* updated;
    PinToggleButton* pin;
    QList<QWidget*> cells;
};

namespace {

const QString kPinType = QStringLiteral("campaign");

std::vector<Campaign> sortedByChange(std::vector<Campaign> campaigns)
{
    std::stable_sort(campaigns.begin(), campaigns.end(),
                     [](const Campaign& a, const Campaign& b) { return a.updatedAt > b.updatedAt; });
    return campaigns;
}

QWidget* leftAligned(QWidget* child)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    layout->addStretch(1);
    return box;
}

QString countText(int count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

CampaignsScreen::CampaignsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      // The table places the rows' cells.
      m_rows(nullptr,
             {.key = [](const QString& uuid) { return uuid; },
              .make =
                  [this](const QString& uuid, int) {
                      auto* row = new CampaignListRow;
                      using Options = BodyCell::Options;
                      // Only the name may take a second line; a date or a count broken
                      // in two reads wrong, so those are cut (and shown whole on hover).
                      row->position = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
                      row->name = new BodyCell(QString(), Options{.emphasized = true});
                      row->type = new AppBadge(QString());
                      auto* typeCell = new BodyCell(QString(), Options{.child = leftAligned(row->type)});
                      row->owner = new BodyCell(QString(), Options{.oneLine = true});
                      row->role = new BodyCell(QStringLiteral("Owner"), Options{.oneLine = true});
                      row->members = new BodyCell(QString(), Options{.oneLine = true});
                      row->characters = new BodyCell(QString(), Options{.oneLine = true});
                      row->updated = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
                      row->pin = new PinToggleButton(false);
                      row->pin->setObjectName(QStringLiteral("pin-") + uuid);
                      auto* open = appButton(QStringLiteral("Open"), {.size = ButtonSize::Small});
                      open->setObjectName(QStringLiteral("open-") + uuid);
                      connect(row->pin, &PinToggleButton::clicked, this, [this, uuid] {
                          AppDatabase& db = this->container().read(databaseProvider).get();
                          runWrite(this, WriteFailure::snackBar(), [&] { db.togglePin(kPinType, uuid); });
                      });
                      connect(open, &QPushButton::clicked, this,
                              [this, uuid] { go(QStringLiteral("/campaigns/") + uuid); });
                      row->cells = {row->position,   row->name,    typeCell,
                                    row->owner,      row->role,    row->members,
                                    row->characters, row->updated, new RowActions({row->pin, open})};
                      return row;
                  },
              .update = {},
              .leave = {},
              .same = {}})
{
    setObjectName(QStringLiteral("CampaignsScreen"));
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
    using W = AdminColumnWidth;
    m_table =
        new AdminTable({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type"),
                        QStringLiteral("Owner"), QStringLiteral("Role"), QStringLiteral("Members"),
                        QStringLiteral("Characters"), QStringLiteral("Updated"), QStringLiteral("Actions")},
                       {},
                       // Too narrow for every column, the table leaves out first the role
                       // (always "Owner"), then the owner (the same on every row), the date of
                       // the last change, the characters and the members.
                       {{0, W::fixed(48)},
                        {1, W::flex(2).keeping(120)}, // the name is what a row is found by
                        {2, W::intrinsic()},
                        {3, W::flex(1.2).droppedAt(2)},
                        {4, W::fixed(88).droppedAt(1)},
                        {5, W::fixed(88).droppedAt(5)},
                        {6, W::fixed(104).droppedAt(4)},
                        // As wide as its dates: a date cut short reads wrong.
                        {7, W::intrinsic().droppedAt(3)},
                        {8, W::intrinsic()}},
                       cardBody);
    m_table->setObjectName(QStringLiteral("campaignsTable"));
    cardColumn->addWidget(m_table);
    // The rows past the first view are made once the first view has painted.
    m_table->grid()->installEventFilter(this);
    // Whatever the user scrolls to is there when reached.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeEveryRow(); });
    auto* createButton = appButton(QStringLiteral("Create campaign"),
                                   {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    createButton->setObjectName(QStringLiteral("createCampaignButton"));
    connect(createButton, &QPushButton::clicked, this, &CampaignsScreen::create);
    m_empty = new AdminEmpty({}, QStringLiteral("No campaigns yet"),
                             QStringLiteral("Create a campaign, invite players, and link character sheets."),
                             createButton, cardBody);
    m_empty->setObjectName(QStringLiteral("campaignsEmpty"));
    cardColumn->addWidget(m_empty);
    return scroll;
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

bool CampaignsScreen::rowsWaiting() const
{
    return m_campaignCount > m_rowLimit;
}

bool CampaignsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_table->grid() && rowsWaiting() && !m_rowsScheduled) {
        m_rowsScheduled = true;
        QTimer::singleShot(0, this, &CampaignsScreen::makeMoreRows);
    }
    return RoutePage::eventFilter(watched, event);
}

void CampaignsScreen::makeMoreRows()
{
    m_rowsScheduled = false;
    // Out of sight (a hub opened meanwhile), the rest waits for the list's next paint.
    if (!rowsWaiting() || !isVisible())
        return;
    m_rowLimit += kRowsPerTurn;
    if (!rowsWaiting())
        m_rowLimit = std::numeric_limits<int>::max();
    render();
    if (rowsWaiting()) {
        m_rowsScheduled = true;
        QTimer::singleShot(0, this, &CampaignsScreen::makeMoreRows);
    }
}

void CampaignsScreen::makeEveryRow()
{
    if (!rowsWaiting())
        return;
    m_rowLimit = std::numeric_limits<int>::max();
    render();
}

void CampaignsScreen::chainNewRows(int from)
{
    const QList<CampaignListRow*> rows = m_rows.rows();
    for (int i = from; i < rows.size(); ++i) {
        for (QWidget* cell : rows[i]->cells)
            m_lastRowStop = chainTabStops(m_lastRowStop, cell);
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

    m_campaignCount = count;
    const int shown = std::min(count, m_rowLimit);
    QStringList uuids;
    for (int i = 0; i < shown; ++i)
        uuids << sorted[std::size_t(i)].uuid;
    const int made = int(m_rows.rows().size());
    m_rows.apply(uuids);
    const QList<CampaignListRow*> rows = m_rows.rows();
    QList<AdminTableRow> tableRows;
    for (int i = 0; i < rows.size(); ++i) {
        const Campaign& campaign = sorted[std::size_t(i)];
        CampaignListRow* row = rows[i];
        int seated = 0;
        int linked = 0;
        for (const CampaignMember& member : members) {
            if (member.campaignUuid != campaign.uuid)
                continue;
            ++seated;
            if (member.characterUuid)
                ++linked;
        }
        const CampaignMemo& memo = memoFor(campaign);
        const bool oneShot = memo.oneShot;
        row->position->label()->setText(QString::number(i + 1));
        row->name->label()->setText(campaign.name);
        const QString type = oneShot ? QStringLiteral("One shot") : QStringLiteral("Full campaign");
        if (row->type->text() != type) { // a badge lays the table out again on every new text
            row->type->setText(type);
            row->type->setVariant(oneShot ? AppBadgeVariant::primary : AppBadgeVariant::secondary);
        }
        row->owner->label()->setText(owner);
        row->members->label()->setText(QString::number(seated + 1));
        row->characters->label()->setText(QString::number(linked));
        row->updated->label()->setText(memo.updatedText);
        if (row->pin->isPinned() != pinned.contains(campaign.uuid))
            row->pin->setPinned(!row->pin->isPinned());
        tableRows.append({row->cells, i + 1 < rows.size()});
    }
    m_table->setRows(tableRows);
    if (shown > made && made > 0 && m_lastRowStop != nullptr)
        chainNewRows(made);
    else if (!rows.isEmpty()) {
        const std::vector<QWidget*> stops = tabStopsWithin(rows.last()->cells.last());
        m_lastRowStop = stops.empty() ? nullptr : stops.back();
    }
    if (m_memos.size() > count) {
        QSet<QString> listed;
        for (const Campaign& campaign : sorted)
            listed.insert(campaign.uuid);
        for (auto it = m_memos.begin(); it != m_memos.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_memos.erase(it);
    }
    m_table->setVisible(count > 0);
    m_empty->setVisible(count == 0);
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
    if (db.awaitsDelivery({StoreTable::campaigns}))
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
                db->saveCampaign(campaign, *document);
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
                created = self->container()
                              .read(databaseProvider)
                              .get()
                              .createCampaign(result->name, result->description);
            }))
            self->go(QStringLiteral("/campaigns/") + created->uuid);
    });
}

} // namespace rurevuru

#include "moc_campaigns_screen.cpp"
