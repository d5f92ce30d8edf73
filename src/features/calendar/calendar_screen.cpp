#include "features/calendar/calendar_screen.h"

#include "data/store/calendar_sessions.h"
#include "data/store/pins.h"
#include "features/calendar/event_form_dialog.h"
#include "features/calendar/legend_row.h"
#include "features/calendar/month_grid.h"
#include "features/calendar/scope_chip_row.h"
#include "platform/clock.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/platform.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <span>

namespace rurevuru {
namespace {

QLocale usLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// A list still loading or failed counts as empty: the calendar never waits or fails.
template <typename T> const std::vector<T>& listOf(const WatchMember<StreamValue<std::vector<T>>>& member)
{
    static const std::vector<T> none;
    return member && member->state().hasData() ? member->state().data() : none;
}

QWidget* column(int spacing, QBoxLayout** layout = nullptr)
{
    auto* box = new QWidget;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spacing);
    if (layout)
        *layout = rows;
    return box;
}

} // namespace

CalendarScreen::CalendarScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("CalendarScreen"));
    // Made, styled and laid out in one turn, the page takes more than a frame.
    openInSteps();
    m_state = CalendarScreenState::initial(params().scope, now().toDateTime().date());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildBody(layout);

    StateContainer& state = this->container();
    m_sessions.follow(state, sessionsProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    renderNow();
}

CalendarScreen::~CalendarScreen() = default;

QString CalendarScreen::effectiveScope() const
{
    return CalendarScreenState::effectiveScope(params().scope);
}

Timestamp CalendarScreen::now() const
{
    return container().read(platformProvider).clock().localNow();
}

void CalendarScreen::buildBody(QBoxLayout* layout)
{
    // The scroll area, its content and the main row join the page first, and each part joins
    // them as it is made: the application's style sheet styles a widget's whole tree again
    // each time the tree moves into a new parent, so a page made loose and put in place at the
    // end was styled three times over.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("calendarScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    QBoxLayout* page = nullptr;
    auto* content = column(0, &page);
    page->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    scroll->setWidget(content);
    m_content = content;
    // The first paint starts the parts of the page still to come.
    content->installEventFilter(this);

    auto* newButton =
        appButton(QStringLiteral("New event"), {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    newButton->setObjectName(QStringLiteral("newEventButton"));
    connect(newButton, &QPushButton::clicked, this, [this] { editEvent(); });
    auto* header = new PageHeader(
        QStringLiteral("Keep personal plans separate from shared campaign party sessions."), newButton);

    // All the chips are one painted widget: as a hundred buttons they took frames to make and
    // style. Its chips lie where the page's margins put them, the keyboard's ring beyond.
    m_chips = new ScopeChipRow;
    m_chips->setObjectName(QStringLiteral("calendarChips"));
    connect(m_chips, &ScopeChipRow::chosen, this, &CalendarScreen::setScope);

    page->addWidget(header);
    page->addSpacing(space::xl);
    // Joined after the header, so that Tab reaches the chips after its button.
    m_chips->setParent(content);
    page->addItem(m_chips->layoutItem());
    page->addSpacing(space::xl);
    auto* mainRow = new QWidget;
    m_mainRow = new QBoxLayout(QBoxLayout::TopToBottom, mainRow);
    m_mainRow->setContentsMargins(0, 0, 0, 0);
    m_mainRow->setSpacing(space::xl);
    page->addWidget(mainRow);
    page->addStretch(1);
    m_mainRow->addWidget(buildMonthCard(), 1, Qt::AlignTop);
    m_side = buildSideColumn();
    m_mainRow->addWidget(m_side, 0, Qt::AlignTop);
}

QWidget* CalendarScreen::buildMonthCard()
{
    auto* previous = new AppIconButton(IconId("chevron-left"), QStringLiteral("Previous month"), 32);
    previous->setObjectName(QStringLiteral("previousMonth"));
    auto* today =
        appButton(QStringLiteral("Today"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    today->setObjectName(QStringLiteral("todayButton"));
    auto* next = new AppIconButton(IconId(IconName::chevronRight), QStringLiteral("Next month"), 32);
    next->setObjectName(QStringLiteral("nextMonth"));
    connect(previous, &QAbstractButton::clicked, this, &CalendarScreen::previousMonth);
    connect(today, &QPushButton::clicked, this, &CalendarScreen::showToday);
    connect(next, &QAbstractButton::clicked, this, &CalendarScreen::nextMonth);
    auto* controls = new QWidget;
    auto* controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->setSpacing(space::xs);
    controlRow->addWidget(previous);
    controlRow->addWidget(today);
    controlRow->addWidget(next);

    // The weekdays and the six weeks of days are painted by one widget: as some 150 widgets
    // they took frames to make, lay out and paint.
    m_grid = new MonthGrid;
    connect(m_grid, &MonthGrid::addRequested, this, [this](QDate date) { editEvent(date); });
    connect(m_grid, &MonthGrid::openRequested, this, &CalendarScreen::openEvent);
    m_monthCard = new SectionCard(QString(), QString(), m_grid, controls);
    m_monthCard->setObjectName(QStringLiteral("monthCard"));
    return m_monthCard;
}

QWidget* CalendarScreen::buildSideColumn()
{
    QBoxLayout* legendColumn = nullptr;
    auto* legendBody = column(space::md, &legendColumn);
    legendColumn->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    legendColumn->addWidget(new LegendRow(tone(std::nullopt), QStringLiteral("Personal (only you)")));
    QBoxLayout* rows = nullptr;
    m_legendBox = column(space::md, &rows);
    legendColumn->addWidget(m_legendBox);
    // Holds the place of the legend rows still to come, so that their coming changes nothing
    // above or beside them: the page is not laid out and painted again for each part.
    m_legendRest = new QWidget;
    m_legendRest->hide();
    legendColumn->addWidget(m_legendRest);
    m_legendHint = mutedText(QStringLiteral("Join or create a campaign to schedule shared party sessions."),
                             TypeRole::Caption, QStringLiteral("legendHint"));
    legendColumn->addWidget(m_legendHint);
    m_legend = std::make_unique<KeyedRowList<Campaign, LegendRow>>(
        rows, KeyedRowList<Campaign, LegendRow>::Recipe{
                  .key = [](const Campaign& campaign) { return campaign.uuid; },
                  .make = [](const Campaign& campaign,
                             int) { return new LegendRow(tone(campaign.uuid), campaign.name); },
                  .update = [](LegendRow* row, const Campaign& campaign) { row->setLabel(campaign.name); },
                  .leave = {},
                  .same = [](const Campaign& a, const Campaign& b) { return a.name == b.name; }});
    m_legend->setEmptyState(m_legendHint);
    m_legendCard = new SectionCard(
        QStringLiteral("Legend"),
        QStringLiteral("Personal stays private. Campaign events are shared with that party."), legendBody);
    m_legendCard->setObjectName(QStringLiteral("legendCard"));

    QBoxLayout* upcomingColumn = nullptr;
    auto* upcomingBody = column(space::xxs, &upcomingColumn);
    upcomingColumn->setContentsMargins(space::md, space::md, space::md, space::md);
    m_upcomingEmpty = new AdminEmpty({}, QString(), QStringLiteral("No upcoming events in this view."));
    m_upcomingEmpty->setObjectName(QStringLiteral("upcomingEmpty"));
    QBoxLayout* items = nullptr;
    upcomingColumn->addWidget(column(space::xxs, &items));
    upcomingColumn->addWidget(m_upcomingEmpty);
    m_upcoming = std::make_unique<KeyedRowList<UpcomingEntry, UpcomingItem>>(
        items, KeyedRowList<UpcomingEntry, UpcomingItem>::Recipe{
                   .key = [](const UpcomingEntry& entry) { return entry.uuid; },
                   .make =
                       [this](const UpcomingEntry&, int) {
                           auto* item = new UpcomingItem;
                           connect(item, &UpcomingItem::tapped, this,
                                   [this, item] { openEvent(item->entry().uuid); });
                           connect(item, &UpcomingItem::pinToggled, this,
                                   [this, item] { togglePin(item->entry().uuid); });
                           return item;
                       },
                   .update = [](UpcomingItem* item, const UpcomingEntry& entry) { item->setEntry(entry); },
                   .leave = {},
                   .same = {}});
    m_upcoming->setEmptyState(m_upcomingEmpty);
    m_upcomingCard = new SectionCard(QStringLiteral("Upcoming"), QString(), upcomingBody);
    m_upcomingCard->setObjectName(QStringLiteral("upcomingCard"));

    QBoxLayout* side = nullptr;
    auto* box = column(space::xl, &side);
    box->setObjectName(QStringLiteral("calendarSide"));
    side->addWidget(m_legendCard);
    side->addWidget(m_upcomingCard);
    return box;
}

void CalendarScreen::setScope(const QString& scope)
{
    if (scope == m_state.scope)
        return;
    m_state.scope = scope;
    renderNow();
}

void CalendarScreen::previousMonth()
{
    m_state.previousMonth();
    renderNow();
}

void CalendarScreen::nextMonth()
{
    m_state.nextMonth();
    renderNow();
}

void CalendarScreen::showToday()
{
    m_state.showToday(now().toDateTime().date());
    renderNow();
}

void CalendarScreen::render()
{
    const std::vector<CalendarSession>& sessions = listOf(m_sessions);
    const std::vector<Campaign>& campaigns = listOf(m_campaigns);
    const Timestamp moment = now();
    renderChips(campaigns);
    const QString label = CalendarScreenState::scopeLabel(m_state.scope, campaigns);
    m_monthCard->titleLabel()->setText(usLocale().toString(m_state.month, QStringLiteral("MMMM yyyy")));
    m_monthCard->setDescription(label);
    m_upcomingCard->setDescription(label);
    renderGrid(sessions, moment.toDateTime().date());
    renderLegend(campaigns);
    renderUpcoming(sessions, campaigns, moment);
}

void CalendarScreen::renderChips(const std::vector<Campaign>& campaigns)
{
    std::vector<ScopeChip> chips;
    chips.reserve(campaigns.size() + 2);
    chips.push_back({QStringLiteral("all"), QStringLiteral("All"), QColor(), &AppTokens::mutedForeground});
    chips.push_back({QStringLiteral("personal"), QStringLiteral("Personal"), tone(std::nullopt)});
    for (const Campaign& campaign : campaigns)
        chips.push_back({campaign.uuid, campaign.name, tone(campaign.uuid)});
    m_chips->setChips(std::move(chips));
    m_chips->setSelected(m_state.scope);
}

void CalendarScreen::scheduleNextPart()
{
    if (!m_painted || m_legendScheduled || !legendPending())
        return;
    m_legendScheduled = true;
    QTimer::singleShot(0, this, &CalendarScreen::growLegend);
}

void CalendarScreen::renderLegend(const std::vector<Campaign>& campaigns)
{
    if (campaigns.size() <= m_legendRows) {
        m_legend->apply(campaigns);
        m_legendRest->hide();
        return;
    }
    // A long legend reaches far below the first screen: its first rows come with the page
    // and the rest in the turns after, each showing the latest list.
    m_legend->apply(std::span<const Campaign>(campaigns.data(), m_legendRows));
    const QList<LegendRow*> rows = m_legend->rows();
    const int rowHeight = rows.isEmpty() ? 0 : rows.front()->sizeHint().height();
    // The rows' own spacing, less the column's before this place holder.
    m_legendRest->setFixedHeight(
        std::max(0, int(campaigns.size() - m_legendRows) * (rowHeight + space::md) - space::md));
    m_legendRest->show();
    scheduleNextPart();
}

void CalendarScreen::growLegend()
{
    m_legendScheduled = false;
    const std::vector<Campaign>& campaigns = listOf(m_campaigns);
    m_legendRows += kLegendPerTurn;
    // Caught up: from now on a new campaign comes at once, as with a short legend.
    if (campaigns.size() <= m_legendRows)
        m_legendRows = std::numeric_limits<std::size_t>::max();
    // Rows put into a box on screen show one by one a moment later, and each showing lays the
    // whole page out again: the box takes them hidden and shows with all of them at once.
    m_legendBox->hide();
    renderLegend(campaigns);
    m_legendBox->show();
}

bool CalendarScreen::legendPending() const
{
    return listOf(m_campaigns).size() > m_legendRows;
}

bool CalendarScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Paint && !m_painted) {
        m_content->removeEventFilter(this);
        m_painted = true;
        scheduleNextPart();
    }
    return RoutePage::eventFilter(watched, event);
}

void CalendarScreen::renderGrid(const std::vector<CalendarSession>& sessions, QDate today)
{
    const CalendarScreenState::Grid grid = CalendarScreenState::monthGrid(m_state.month);
    const QHash<QDate, CalendarDay> days =
        dayMap(sessions, m_state.scope, grid.front().front(), grid.back().back());
    const QLocale locale = usLocale();
    std::vector<DayCellData> cells(std::size_t(MonthGrid::kDays));
    for (int index = 0; index < MonthGrid::kDays; ++index) {
        DayCellData& data = cells[std::size_t(index)];
        data.date = grid[std::size_t(index / 7)][std::size_t(index % 7)];
        data.inMonth = data.date.month() == m_state.month.month();
        data.isToday = data.date == today;
        const auto found = days.constFind(data.date);
        if (found != days.cend()) {
            const CalendarDay& events = *found;
            for (std::size_t i = 0; i < events.size() && i < std::size_t(MonthGrid::kMaxTiles); ++i) {
                const CalendarSession& session = *events[i];
                data.tiles.push_back({session.uuid, session.title,
                                      locale.toString(localStart(session).time(), QStringLiteral("h:mm AP")),
                                      tone(session.campaignUuid).rgba()});
            }
            data.more = qMax(0, int(events.size()) - MonthGrid::kMaxTiles);
        }
    }
    m_grid->setDays(cells);
}

void CalendarScreen::renderUpcoming(const std::vector<CalendarSession>& sessions,
                                    const std::vector<Campaign>& campaigns, const Timestamp& moment)
{
    QSet<QString> pinned;
    for (const EntityPin& pin : listOf(m_pins)) {
        if (normalizePinType(pin.entityType) == QLatin1String("session"))
            pinned.insert(pin.entityId);
    }
    const QLocale locale = usLocale();
    std::vector<UpcomingEntry> entries;
    for (const CalendarSession* session : upcoming(sessions, m_state.scope, moment)) {
        const QDateTime start = localStart(*session);
        entries.push_back({session->uuid,
                           locale.toString(start.date(), QStringLiteral("ddd, MMM d")) +
                               QStringLiteral("  ") +
                               locale.toString(start.time(), QStringLiteral("h:mm AP")),
                           session->title, tone(session->campaignUuid).rgba(),
                           ownerLabel(*session, campaigns), pinned.contains(session->uuid)});
    }
    m_upcoming->apply(entries);
}

void CalendarScreen::resizeEvent(QResizeEvent* event)
{
    RoutePage::resizeEvent(event);
    placeSideColumn();
}

void CalendarScreen::showEvent(QShowEvent* event)
{
    RoutePage::showEvent(event);
    placeSideColumn();
}

void CalendarScreen::placeSideColumn()
{
    // The window's width decides, not the page's: the sidebar takes its share of the page.
    const bool beside = window()->width() >= kWideWindow;
    if (beside == m_beside &&
        m_mainRow->direction() == (beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_beside = beside;
    m_mainRow->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (beside) {
        m_side->setFixedWidth(kSideWidth);
    } else {
        m_side->setMinimumWidth(0);
        m_side->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void CalendarScreen::openEvent(const QString& uuid)
{
    go(QStringLiteral("/calendar/sessions/") + QString::fromLatin1(QUrl::toPercentEncoding(uuid)));
}

void CalendarScreen::togglePin(const QString& uuid)
{
    // The pin shows its new state when the pins list delivers.
    runWrite(this, WriteFailure::snackBar(), [&] {
        store::togglePin(container().read(databaseProvider).get(), QStringLiteral("session"), uuid);
    });
}

void CalendarScreen::editEvent(std::optional<QDate> date)
{
    EventFormDialog::Setup setup;
    setup.campaigns = listOf(m_campaigns);
    setup.date = date;
    if (m_state.scope != QLatin1String("all") && m_state.scope != QLatin1String("personal"))
        setup.campaignUuid = m_state.scope;
    setup.today = now().toDateTime().date();
    QPointer<CalendarScreen> self(this);
    EventFormDialog::open(this, setup, [self](std::optional<EventFormResult> result) {
        if (!self || !result || result->action != QLatin1String("save") || result->title.trimmed().isEmpty())
            return;
        // A failed write is told: the dialog is gone, and the event would otherwise vanish
        // without a word.
        runWrite(self, WriteFailure::snackBar(), [&] {
            store::createSession(self->container().read(databaseProvider).get(), result->campaignUuid,
                                 Timestamp::fromDateTime(result->endsAt), result->notes.trimmed(),
                                 Timestamp::fromDateTime(result->startsAt), result->title.trimmed(),
                                 QString(), result->location.trimmed());
        });
    });
}

} // namespace rurevuru

#include "moc_calendar_screen.cpp"
