/*
 * Builds the dashboard's widgets once, then refills them from the watched lists at each render.
 * The constructor lays out the page, subscribes to the signed-in user and five lists, and asks for
 * the first render; render() picks a few records from each list, turns them into DashRowItem
 * values and passes them to one keyed row list per panel. The static helpers pick and format
 * without touching the page's state. Drawing is staged apart from this: holdCards() stops the
 * cards from painting, and eventFilter() and releaseNextGroup() let them go group by group as
 * paints arrive. buildBody() has to come first, since rendering and holding both use the widgets
 * it makes.
 */
#include "features/dashboard/dashboard_screen.h"

#include "data/documents/lite_npc.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_glance.h"
#include "features/characters/character_creator_dialog.h"
#include "features/dashboard/dash_empty.h"
#include "features/dashboard/dash_list_row.h"
#include "features/dashboard/dash_panel.h"
#include "features/dashboard/responsive_grid.h"
#include "features/dashboard/stat_card.h"
#include "features/dashboard/welcome_row.h"
#include "platform/clock.h"
#include "router/location.h"
#include "state/auth_controller.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "widgets/page_scroll_bar.h"

#include <QEvent>
#include <QHideEvent>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace rurevuru {

// fromRgba keeps the alpha in the top byte, here FF for opaque; the QColor constructor taking a
// QRgb would ignore it.
const QColor DashboardScreen::kPersonalDot = QColor::fromRgba(0xFF64748B);
const QColor DashboardScreen::kCampaignDot = QColor::fromRgba(0xFF0F766E);

namespace {

// The values index m_panels, m_rows and the name table in makePanel. They are also the panels'
// order in the grid, which cardGroup relies on when it takes them in pairs.
enum Panel { recentPanel, campaignPanel, upcomingPanel, npcPanel };

// sessionFmt and renderStats spell the same dot inside their own literals, so a change here does
// not reach them.
const QString kSeparator = QStringLiteral(" · ");

// Hands out a reference instead of a copy, so that a render does not duplicate whole lists. Use it
// within the pass that asked for it, before the watched value can change.
template <typename T> const std::vector<T>& listOr(const WatchMember<StreamValue<std::vector<T>>>& value)
{
    // Static, so that the reference returned for a missing list outlives the call; each element
    // type gets its own.
    static const std::vector<T> empty;
    if (!value || !value->state().hasData())
        return empty;
    return value->state().data();
}

// Absent and null read as no text; anything else in its text form, trimmed.
QString textAt(const Json& object, const char* key)
{
    // A document whose root is an array, a string or null has no members to look up, and reads as
    // no text.
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    // Trimming turns a value of blanks alone into an empty string, which joined() then leaves out.
    return json::textOf(*it).trimmed();
}

// Leaves out empty parts so that a missing field makes no doubled separator: "", "Wizard" and "Lv
// 3" give "Wizard · Lv 3".
QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(kSeparator);
}

// Keeps the order of the sheet's class list. With no classes the result is empty and joined()
// drops it.
QString classNames(const SheetGlance& sheet)
{
    QStringList names;
    for (const ClassLevel& level : sheet.classLevels())
        names.append(level.name);
    return names.join(QStringLiteral(" / "));
}

// Orders pointers, so the records are neither copied nor moved. The result points into `list` and
// is good only while that list lives unchanged. With 40 records and a limit of 5, 40 pointers are
// gathered, the first 5 are put in order and the other 35 are cut off.
template <typename T, typename Before>
std::vector<const T*> firstSorted(const std::vector<T>& list, std::size_t limit, Before before)
{
    std::vector<const T*> sorted;
    sorted.reserve(list.size());
    for (const T& item : list)
        sorted.push_back(&item);
    // A limit of 5 over 3 records becomes 3; without this the middle iterator below would pass the
    // end.
    limit = std::min(limit, sorted.size());
    // partial_sort is not stable, so records that compare equal may come out in either order.
    std::partial_sort(sorted.begin(), sorted.begin() + std::ptrdiff_t(limit), sorted.end(), before);
    sorted.resize(limit);
    return sorted;
}

} // namespace

DashboardScreen::DashboardScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("DashboardScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildBody(layout);
    // A panel's empty state waits for the first render (made out of sight, the page renders
    // once it is placed): shown now, to be hidden then, it would be laid out for nothing.
    for (DashPanel* panel : m_panels)
        panel->emptyState()->hide();

    // The constructor's parameter hides the method of the same name, hence the explicit this->.
    StateContainer& state = this->container();
    // Serves as a trigger alone: render() reads the user afresh. The lists below are kept in
    // members, which listOr() reads.
    state.watch(authProvider, this, [this] { requestRender(); });
    m_characters.follow(state, charactersProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    m_npcs.follow(state, npcsProvider, this, [this] { requestRender(); });
    m_sheetNpcs.follow(state, sheetNpcsProvider, this, [this] { requestRender(); });
    m_sessions.follow(state, sessionsProvider, this, [this] { requestRender(); });
    // Comes after the five members are set, because render() takes its lists from them.
    renderNow();
    // The page's first frame draws the shell and the page's ground; the greeting and the
    // cards, laid out where they stand, draw in the turns after it, the greeting with the
    // stat cards first and the panels a row at a time. Together they took more than a
    // frame's time in the window's first paint, when every style is met for the first time;
    // apart, each fits, and nothing on screen moves between them.
    holdCards();
}

// Defined here, where DashListRow is a complete type; the header only declares it, and destroying
// m_rows involves the row lists built on it.
DashboardScreen::~DashboardScreen() = default;

namespace {
// Group 0 is the greeting with the stat cards, groups 1 and 2 are the panel pairs. Raising this
// alone would make cardGroup(3) index m_panels[4], past the end.
constexpr int kCardGroups = 3;
} // namespace

// Takes a group from 0 to kCardGroups - 1, in page order, and needs the widgets of buildBody() to
// exist.
QList<QWidget*> DashboardScreen::cardGroup(int group) const
{
    if (group == 0)
        return {m_welcome, m_stats[0], m_stats[1], m_stats[2], m_stats[3]};
    // Two panels a row on a wide page: the first row, then the second.
    const int first = (group - 1) * 2;
    // Group 1 starts at panel 0 and gives panels 0 and 1; group 2 starts at 2 and gives 2 and 3.
    return {m_panels[first], m_panels[first + 1]};
}

// Starts the staged drawing from the top, even when an earlier round is still under way. Runs at
// the end of construction and again whenever the page is hidden by the program.
void DashboardScreen::holdCards()
{
    // A release queued under hold 1 finds 2 here when its timer fires, and does nothing. Otherwise
    // it would let the first group draw before the page's ground has painted.
    ++m_holds;
    // An interrupted round may still be watching widgets; their filters come off before the list
    // is replaced below and they can no longer be found.
    for (QWidget* widget : std::as_const(m_awaitedPaint))
        widget->removeEventFilter(this);
    // Updates disabled, a card is laid out but not drawn; enabling them again asks for its
    // repaint.
    for (int group = 0; group < kCardGroups; ++group) {
        for (QWidget* card : cardGroup(group))
            card->setUpdatesEnabled(false);
    }
    // Counts down from here, so a full count means that group 0 is the next to go.
    m_heldGroups = kCardGroups;
    // The page's ground, the scroll area's content, is the first of it to draw.
    m_awaitedPaint = {m_scroll->widget()};
    m_scroll->widget()->installEventFilter(this);
}

// Lets one group draw, then either waits for its paint or goes straight on to the next. Does
// nothing once no group is held.
void DashboardScreen::releaseNextGroup()
{
    if (m_heldGroups == 0)
        return;
    // With 3 held this is group 0, with 2 it is group 1, with 1 it is group 2.
    const QList<QWidget*> group = cardGroup(kCardGroups - m_heldGroups);
    // Lowered before the recursive call below, which reads it to find the following group.
    --m_heldGroups;
    for (QWidget* card : group)
        card->setUpdatesEnabled(true);
    if (m_heldGroups == 0)
        return;
    // The next group waits for this one's paint, which comes a turn later. A group out of
    // sight never paints, and neither would those below it: they go at once.
    const bool seen = std::any_of(group.begin(), group.end(), [](QWidget* card) {
        // A card scrolled out of the viewport still counts as visible to Qt, but its visible
        // region is empty, so both are tested.
        return card->isVisible() && !card->visibleRegion().isEmpty();
    });
    if (!seen) {
        // Each call lowers m_heldGroups by one, so the recursion ends after the last group at the
        // latest.
        releaseNextGroup();
        return;
    }
    // The whole group is watched, because any one of its cards may be the first to paint, or the
    // only one in sight.
    m_awaitedPaint = group;
    for (QWidget* card : group)
        card->installEventFilter(this);
}

// Carries the staged drawing forward: the first paint of an awaited widget schedules the release
// of the next group.
bool DashboardScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_awaitedPaint.contains(watched)) {
        // One paint ends the wait for the whole group. If the other cards stayed watched, each of
        // their paints would release a further group.
        for (QWidget* widget : std::as_const(m_awaitedPaint))
            widget->removeEventFilter(this);
        m_awaitedPaint.clear();
        // The filter runs before the widget handles its paint, so the release waits for the event
        // loop's next turn instead of joining this one. With the page as context, the call is
        // dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this, hold = m_holds] {
            if (hold == m_holds)
                releaseNextGroup();
        });
    }
    // The event still goes on to the base class, so watching a paint does not swallow it.
    return RoutePage::eventFilter(watched, event);
}

// Parts that are missing drop out, while the level is given for each sheet that can be read: no
// race, Wizard and Cleric, level 7 give "Wizard / Cleric · Lv 7". The exception is caught here so
// that one unreadable sheet costs its own line and not the whole render.
QString DashboardScreen::characterMeta(const Character& character)
{
    try {
        const SheetGlance sheet = SheetGlance::read(character.sheetJson);
        return joined({textAt(sheet.overview(), "race"), classNames(sheet),
                       QStringLiteral("Lv ") + QString::number(sheet.level())});
    } catch (const std::exception&) {
        return QStringLiteral("—");
    }
}

// Differs from characterMeta in leading with a fixed label, which also serves as the fallback, and
// in leaving out the race.
QString DashboardScreen::sheetNpcMeta(const Character& character)
{
    try {
        const SheetGlance sheet = SheetGlance::read(character.sheetJson);
        return joined({QStringLiteral("Full sheet"), classNames(sheet),
                       QStringLiteral("Lv ") + QString::number(sheet.level())});
    } catch (const std::exception&) {
        return QStringLiteral("Full sheet");
    }
}

QString DashboardScreen::liteNpcMeta(const Npc& npc)
{
    const Json document = liteNpc::decode(npc.dataJson);
    // The second key is used when the first is absent or null. A first key holding an empty string
    // still wins, and the part is then dropped by joined().
    const auto member = [&](const char* key, const char* fallback) {
        auto it = document.find(key);
        return textAt(document, it == document.end() || it->is_null() ? fallback : key);
    };
    return joined({QStringLiteral("Lite"), member("npc_type", "type"), member("class_name", "class")});
}

QString DashboardScreen::sessionFmt(const QDateTime& moment)
{
    // Fixed to US English, so day names, month names and AM/PM do not follow the system's
    // language. Static, so it is made once.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(moment.toLocalTime(), QStringLiteral("ddd, MMM d · h:mm AP"));
}

// 4, 2 and 1 all divide the four cards evenly, so no row is left part-filled. A width of 1099
// gives 2, and 719 gives 1.
int DashboardScreen::statColumns(int pageWidth)
{
    return pageWidth >= 1100 ? 4 : pageWidth >= 720 ? 2 : 1;
}

// Shares the upper threshold with statColumns, but has no middle step: at 900 the figures stand in
// two columns and the panels in one.
int DashboardScreen::panelColumns(int pageWidth)
{
    return pageWidth >= 1100 ? 2 : 1;
}

std::vector<const Character*> DashboardScreen::recentCharacters(const std::vector<Character>& list, int limit)
{
    // Without the max, a limit of -1 would become a huge size_t, which firstSorted would cut down
    // to the whole list instead of to nothing.
    return firstSorted(list, std::size_t(std::max(limit, 0)), [](const Character* a, const Character* b) {
        // The date decides only between two records with the same flag: a favourite last touched a
        // year ago still precedes a plain sheet edited today.
        if (a->isFavorite != b->isFavorite)
            return a->isFavorite;
        return a->updatedAt > b->updatedAt;
    });
}

std::vector<const Campaign*> DashboardScreen::newestCampaigns(const std::vector<Campaign>& list, int limit)
{
    return firstSorted(list, std::size_t(std::max(limit, 0)),
                       [](const Campaign* a, const Campaign* b) { return a->updatedAt > b->updatedAt; });
}

// Filters before it sorts, so the limit counts sessions still to come. A session that began a
// minute before `now` is out, one starting exactly then is in. The result points into `list`.
std::vector<const CalendarSession*>
DashboardScreen::upcomingSessions(const std::vector<CalendarSession>& list, const Timestamp& now, int limit)
{
    std::vector<const CalendarSession*> found;
    for (const CalendarSession& session : list) {
        // A start that could not be read stands at the epoch, long past.
        if (!session.startsAtUnparsed && session.startsAt >= now)
            found.push_back(&session);
    }
    // Taken after the filter: 2 sessions found under a limit of 6 keep 2.
    const std::size_t keep = std::min(std::size_t(std::max(limit, 0)), found.size());
    std::partial_sort(
        found.begin(), found.begin() + std::ptrdiff_t(keep), found.end(),
        [](const CalendarSession* a, const CalendarSession* b) { return a->startsAt < b->startsAt; });
    found.resize(keep);
    return found;
}

// Sheets and cards compete in one pool by date, with no share reserved for either: the five rows
// may all be cards if those are the newest.
std::vector<DashNpc> DashboardScreen::npcRows(const std::vector<Character>& sheets,
                                              const std::vector<Npc>& npcs, int limit,
                                              const std::function<QString(const Character&)>& sheetMeta)
{
    // Only the rows shown have their documents read.
    struct Candidate
    {
        const Character* sheet;
        const Npc* card;
        Timestamp updatedAt;
    };
    // Each candidate has exactly one of its two pointers set, which is why testing `sheet` alone
    // is enough further down.
    std::vector<Candidate> all;
    all.reserve(sheets.size() + npcs.size());
    for (const Character& sheet : sheets)
        all.push_back({&sheet, nullptr, sheet.updatedAt});
    for (const Npc& npc : npcs)
        all.push_back({nullptr, &npc, npc.updatedAt});
    const std::size_t keep = std::min(std::size_t(std::max(limit, 0)), all.size());
    std::partial_sort(all.begin(), all.begin() + std::ptrdiff_t(keep), all.end(),
                      [](const Candidate& a, const Candidate& b) { return a.updatedAt > b.updatedAt; });
    std::vector<DashNpc> rows;
    rows.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i) {
        const Candidate& c = all[i];
        // A caller may supply its own meta text, as render() does to go through the memo; with an
        // empty function the sheet is read directly. The route follows the kind: sheets open under
        // /characters, cards under /npcs.
        if (c.sheet)
            rows.push_back({c.sheet->name, sheetMeta ? sheetMeta(*c.sheet) : sheetNpcMeta(*c.sheet),
                            QStringLiteral("/characters/") + pathSegment(c.sheet->uuid), c.updatedAt});
        else
            rows.push_back({c.card->name, liteNpcMeta(*c.card),
                            QStringLiteral("/npcs/") + pathSegment(c.card->uuid), c.updatedAt});
    }
    return rows;
}

// Searches the full campaign list, so a campaign too old for the campaigns panel is still named
// here.
QString DashboardScreen::sessionOwner(const CalendarSession& session, const std::vector<Campaign>& campaigns)
{
    if (!session.campaignUuid)
        return QStringLiteral("Personal");
    // The first match in the newest-first order of the campaigns panel.
    const Campaign* found = nullptr;
    for (const Campaign& campaign : campaigns) {
        // The strict comparison keeps the earlier entry when two with the same uuid also share a
        // date.
        if (campaign.uuid == *session.campaignUuid && (!found || campaign.updatedAt > found->updatedAt))
            found = &campaign;
    }
    return found ? found->name : QStringLiteral("Campaign");
}

// Leaves the greeting's width and the grids' column counts unset; applyWidth() supplies them at a
// resize.
void DashboardScreen::buildBody(QVBoxLayout* page)
{
    // Built from the top down: the scroll area joins the page and takes its content while
    // that is still empty, and the content is filled in place. A finished tree moved into
    // its parent is styled again at every level it moves.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    usePageScrollBars(m_scroll);
    // Lets the content follow the viewport's width, without which the grids would not spread over
    // the page.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    page->addWidget(m_scroll);
    auto* content = new QWidget;
    m_scroll->setWidget(content);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    m_welcome = new WelcomeRow(content);
    connect(m_welcome, &WelcomeRow::helpClicked, this, [this] { go(QStringLiteral("/help")); });
    connect(m_welcome, &WelcomeRow::sharedClicked, this, [this] { go(QStringLiteral("/shared")); });
    connect(m_welcome, &WelcomeRow::calendarClicked, this, [this] { go(QStringLiteral("/calendar")); });
    connect(m_welcome, &WelcomeRow::exploreClicked, this,
            [this] { go(QStringLiteral("/characters/builder")); });
    connect(m_welcome, &WelcomeRow::newCharacterClicked, this, [this] { newCharacter(false); });
    column->addWidget(m_welcome);
    column->addSpacing(space::xxl);

    // Made without a parent because addLayout gives it one. It joins the column before
    // buildStats() fills it, so the cards come into a layout that already belongs to the content
    // widget.
    m_statGrid = new ResponsiveGrid(nullptr, space::xl);
    column->addLayout(m_statGrid);
    buildStats();
    column->addSpacing(space::xxl);
    m_panelGrid = new ResponsiveGrid(nullptr, space::xl);
    column->addLayout(m_panelGrid);
    buildPanels();
    // Takes up the spare height of a tall window, so the cards stay together at the top.
    column->addStretch(1);
}

// The order of the table is fixed by its users: render() and renderStats() fill the cards by
// index, and cardGroup() lists them the same way.
void DashboardScreen::buildStats()
{
    struct Stat
    {
        const char* name;
        QString label;
        const char* icon;
        const char* route;
    };
    const Stat stats[4] = {
        {"statCharacters", QStringLiteral("Characters"), "users", "/characters"},
        {"statCampaigns", QStringLiteral("Campaigns"), "castle", "/campaigns"},
        {"statNpcs", QStringLiteral("NPCs"), "venetian-mask", "/npcs"},
        {"statNextSession", QStringLiteral("Next session"), "calendar-clock", "/calendar"},
    };
    for (int i = 0; i < 4; ++i) {
        // The flag is true for the last card alone, whose value is a session title where the
        // others show a count.
        m_stats[i] = new StatCard(stats[i].label, IconId(stats[i].icon), i == 3);
        m_stats[i]->setObjectName(QString::fromLatin1(stats[i].name));
        // Captured by value in the handler, since the local table is gone by the time a card is
        // clicked.
        const QString route = QString::fromLatin1(stats[i].route);
        connect(m_stats[i], &QAbstractButton::clicked, this, [this, route] { go(route); });
        m_statGrid->addWidget(m_stats[i]);
    }
}

void DashboardScreen::buildPanels()
{
    // Makes a click handler for a route. It stores the bare pointer, so pass string literals or
    // other text that outlives the page.
    const auto open = [this](const char* route) { return [this, route] { go(QString::fromLatin1(route)); }; };

    auto* recent = new DashEmpty(IconId("user-round"), QStringLiteral("No characters yet"),
                                 QStringLiteral("Create a sheet to start tracking your party."),
                                 QStringLiteral("Create character"));
    connect(recent, &DashEmpty::activated, this, [this] { newCharacter(false); });
    // The makePanel calls here run in the order of the Panel values, because a panel's place in
    // the grid comes from when it is added.
    DashPanel* panel =
        makePanel(recentPanel, new DashPanel(QStringLiteral("Recent characters"),
                                             QStringLiteral("Favorites and sheets you updated last."),
                                             QStringLiteral("View all"), true, recent));
    connect(panel->actionButton(), &QPushButton::clicked, this, open("/characters"));
    connect(panel->newButton(), &QPushButton::clicked, this, [this] { newCharacter(false); });

    auto* campaigns =
        new DashEmpty(IconId("castle"), QStringLiteral("No campaigns yet"),
                      QStringLiteral("Create a campaign or accept an invite to play with others."),
                      QStringLiteral("Open campaigns"));
    connect(campaigns, &DashEmpty::activated, this, open("/campaigns"));
    panel = makePanel(campaignPanel, new DashPanel(QStringLiteral("Campaigns"),
                                                   QStringLiteral("Parties and tables you\u2019re in."),
                                                   QStringLiteral("View all"), true, campaigns));
    connect(panel->actionButton(), &QPushButton::clicked, this, open("/campaigns"));
    // Leads to the same page as "View all"; campaigns have no creation dialog on the dashboard.
    connect(panel->newButton(), &QPushButton::clicked, this, open("/campaigns"));

    auto* upcoming =
        new DashEmpty(IconId("calendar"), QStringLiteral("No upcoming events"),
                      QStringLiteral("Schedule a personal or campaign session from the calendar."),
                      QStringLiteral("Open calendar"));
    connect(upcoming, &DashEmpty::activated, this, open("/calendar"));
    // Built without a "New" button, so newButton() is null for this panel and is not connected.
    panel = makePanel(upcomingPanel, new DashPanel(QStringLiteral("Upcoming sessions"),
                                                   QStringLiteral("Personal plans and shared party nights."),
                                                   QStringLiteral("Calendar"), false, upcoming));
    connect(panel->actionButton(), &QPushButton::clicked, this, open("/calendar"));

    auto* npcs = new DashEmpty(IconId("venetian-mask"), QStringLiteral("No NPCs yet"),
                               QStringLiteral("Add a full NPC sheet or a lite cast entry for quick use."),
                               QStringLiteral("Manage NPCs"));
    connect(npcs, &DashEmpty::activated, this, open("/npcs"));
    panel = makePanel(npcPanel, new DashPanel(QStringLiteral("NPCs"),
                                              QStringLiteral("Full sheets and lite cast members."),
                                              QStringLiteral("View all"), true, npcs));
    connect(panel->actionButton(), &QPushButton::clicked, this, open("/npcs"));
    // Creates a full NPC sheet, not a lite card, unlike the same button on the recent characters
    // panel.
    connect(panel->newButton(), &QPushButton::clicked, this, [this] { newCharacter(true); });
}

// Gives the panel its object names, its place in the grid and its row list. `index` is a Panel
// value; index 0 yields names such as "recentPanelAction" and "recentPanelEmptyButton".
DashPanel* DashboardScreen::makePanel(int index, DashPanel* panel)
{
    static const char* const names[4] = {"recentPanel", "campaignsPanel", "upcomingPanel", "npcsPanel"};
    const QString name = QString::fromLatin1(names[index]);
    panel->setObjectName(name);
    panel->actionButton()->setObjectName(name + QStringLiteral("Action"));
    if (panel->newButton())
        panel->newButton()->setObjectName(name + QStringLiteral("New"));
    panel->emptyState()->setObjectName(name + QStringLiteral("Empty"));
    panel->emptyState()->button()->setObjectName(name + QStringLiteral("EmptyButton"));
    m_panels[index] = panel;
    m_panelGrid->addWidget(panel);
    m_rows[index] = std::make_unique<KeyedRowList<DashRowItem, DashListRow>>(
        panel->rowsLayout(), KeyedRowList<DashRowItem, DashListRow>::Recipe{
                                 .key = [](const DashRowItem& item) { return item.key; },
                                 .make =
                                     [this, panel](const DashRowItem& item, int) {
                                         auto* row = new DashListRow(panel);
                                         row->setObjectName(QStringLiteral("dashRow:") + item.key);
                                         // The route is taken when the row is made and the update
                                         // step does not touch it, so one key must stand for one
                                         // route. The keys used in render() keep to this.
                                         const QString route = item.route;
                                         connect(row, &QAbstractButton::clicked, this,
                                                 [this, route] { go(route); });
                                         return row;
                                     },
                                 .update =
                                     [](DashListRow* row, const DashRowItem& item) {
                                         row->setTitle(item.title);
                                         row->setMeta(item.meta);
                                         row->setFavorite(item.favorite);
                                         row->setDot(item.dot);
                                     },
                                 .leave = {},
                                 .same = {}});
    return panel;
}

void DashboardScreen::newCharacter(bool asNpc)
{
    CharacterCreatorOptions options;
    options.asNpc = asNpc;
    showCharacterCreator(this, container(), options);
}

// Parses a sheet only when its text differs from the remembered one. The fallback text is
// remembered too, so an unreadable sheet is not tried again until it changes.
QString DashboardScreen::cachedMeta(const Character& character, bool npcSheet)
{
    // The prefix keeps the two wordings apart, as the same uuid gives a different line as a
    // character and as an NPC. The lambda in render() builds the same key and must change with it.
    const QString key = (npcSheet ? QStringLiteral("n:") : QStringLiteral("c:")) + character.uuid;
    auto it = m_metas.find(key);
    if (it == m_metas.end() || it->sheetJson != character.sheetJson)
        it = m_metas.insert(
            key, {character.sheetJson, npcSheet ? sheetNpcMeta(character) : characterMeta(character)});
    return it->meta;
}

// Rebuilds all that the page shows from the current lists. Selection happens before formatting, so
// only the sheets that get a row can be parsed.
void DashboardScreen::render()
{
    const std::optional<LocalUser> user = container().read(authProvider).user();
    m_welcome->setDisplayName(user ? user->displayName() : QStringLiteral("adventurer"));

    const std::vector<Character>& characters = listOr(m_characters);
    const std::vector<Campaign>& campaigns = listOr(m_campaigns);
    const std::vector<Npc>& npcs = listOr(m_npcs);
    const std::vector<Character>& sheets = listOr(m_sheetNpcs);
    const std::vector<CalendarSession>& sessions = listOr(m_sessions);
    // Read once per render, so a session that has begun leaves the panel at the next render and
    // not by the clock itself.
    const Timestamp now = container().read(platformProvider).clock().utcNow();

    QHash<QString, MetaMemo> kept;
    // The memo starts empty and takes back only what this render shows; the rest goes with `kept`
    // at the end. It therefore holds at most 10 entries, 5 characters and 5 NPC sheets.
    kept.swap(m_metas);
    const auto meta = [&](const Character& character, bool npcSheet) {
        const QString key = (npcSheet ? QStringLiteral("n:") : QStringLiteral("c:")) + character.uuid;
        auto it = kept.constFind(key);
        // Carried over only if the document is unchanged, so cachedMeta() below either finds a
        // valid entry or reads the sheet anew.
        if (it != kept.constEnd() && it->sheetJson == character.sheetJson)
            m_metas.insert(key, *it);
        return cachedMeta(character, npcSheet);
    };

    std::vector<DashRowItem> items;
    for (const Character* character : recentCharacters(characters, kRecentCharacters))
        items.push_back({character->uuid, character->name, meta(*character, false),
                         QStringLiteral("/characters/") + pathSegment(character->uuid), character->isFavorite,
                         std::nullopt});
    showRows(recentPanel, items);

    items.clear();
    for (const Campaign* campaign : newestCampaigns(campaigns, kCampaigns))
        items.push_back({campaign->uuid, campaign->name, QStringLiteral("Member"),
                         QStringLiteral("/campaigns/") + pathSegment(campaign->uuid), false, std::nullopt});
    showRows(campaignPanel, items);

    // Kept in a variable because its first entry, the earliest, is also the "Next session" figure.
    const std::vector<const CalendarSession*> upcoming = upcomingSessions(sessions, now, kUpcoming);
    items.clear();
    for (const CalendarSession* session : upcoming)
        items.push_back(
            {session->uuid, session->title,
             sessionFmt(session->startsAt.toDateTime()) + kSeparator + sessionOwner(*session, campaigns),
             QStringLiteral("/calendar"), false, session->campaignUuid ? kCampaignDot : kPersonalDot});
    showRows(upcomingPanel, items);

    // These rows are keyed by route instead of uuid, so a sheet and a card that share a uuid stay
    // two rows.
    items.clear();
    for (const DashNpc& npc :
         npcRows(sheets, npcs, kNpcs, [&](const Character& sheet) { return meta(sheet, true); }))
        items.push_back({npc.route, npc.name, npc.meta, npc.route, false, std::nullopt});
    showRows(npcPanel, items);

    // exchange returns the old value, so this runs at the first render alone. It follows the rows,
    // so a panel that has some need not lay out its empty state first.
    if (!std::exchange(m_emptyStatesGiven, true)) {
        for (int i = 0; i < 4; ++i)
            m_rows[i]->setEmptyState(m_panels[i]->emptyState());
    }

    // Counts the whole list, not the few rows shown in the panel.
    m_stats[0]->setValue(QString::number(characters.size()));
    m_stats[0]->setCaption(QStringLiteral("Active sheets"));
    m_stats[1]->setValue(QString::number(campaigns.size()));
    m_stats[1]->setCaption(QStringLiteral("Parties you belong to"));
    renderStats(npcs, sheets, upcoming.empty() ? nullptr : upcoming.front());
}

// 2 sheets and 3 cards show "5" with the caption "2 full · 3 lite". `next` is null when nothing
// lies ahead.
void DashboardScreen::renderStats(const std::vector<Npc>& npcs, const std::vector<Character>& sheets,
                                  const CalendarSession* next)
{
    m_stats[2]->setValue(QString::number(sheets.size() + npcs.size()));
    m_stats[2]->setCaption(QString::number(sheets.size()) + QStringLiteral(" full · ") +
                           QString::number(npcs.size()) + QStringLiteral(" lite"));
    m_stats[3]->setValue(next ? next->title : QStringLiteral("Nothing scheduled"));
    m_stats[3]->setCaption(next ? sessionFmt(next->startsAt.toDateTime())
                                : QStringLiteral("Open the calendar to plan one"));
}

void DashboardScreen::showRows(int index, const std::vector<DashRowItem>& items)
{
    // The lines depend on which row comes first, so they are redone when the list reports a change
    // and left alone otherwise.
    if (m_rows[index]->apply(items).changed())
        m_panels[index]->withDividers();
}

// A spontaneous hide comes from the window system, as when the window is minimised, and leaves the
// cards free to draw; one made by the program holds them again.
void DashboardScreen::hideEvent(QHideEvent* event)
{
    RoutePage::hideEvent(event);
    // Back on screen (another page of the shell left for this one), the page draws as at its
    // first show: drawn at once, the whole of it took more than a frame.
    if (!event->spontaneous())
        holdCards();
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    RoutePage::resizeEvent(event);
    // Uses the page's own width and not the viewport's, so a scroll bar coming or going cannot
    // flip the column counts.
    applyWidth(width());
}

void DashboardScreen::applyWidth(int width)
{
    // Takes off the left and right margins that buildBody() sets on the column; the two must
    // change together.
    m_welcome->setRowWidth(width - 2 * space::xl);
    m_statGrid->setColumns(statColumns(width));
    m_panelGrid->setColumns(panelColumns(width));
}

} // namespace rurevuru

#include "moc_dashboard_screen.cpp"
