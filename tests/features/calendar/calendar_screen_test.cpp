#include "data/store/app_database.h"
#include "features/calendar/calendar_screen.h"
#include "features/calendar/event_form_dialog.h"
#include "features/calendar/filter_chip.h"
#include "features/calendar/legend_row.h"
#include "features/calendar/month_grid.h"
#include "features/calendar/upcoming_item.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/admin_empty.h"
#include "widgets/picker_field.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

using test::kNoon;

class CalendarScreenTest : public test::ScreenFixture
{
protected:
    CalendarScreenTest() { clock.setMicros(kNoon); }

    CalendarScreen* open(const QString& location = QStringLiteral("/calendar"))
    {
        go(location);
        settle();
        return qobject_cast<CalendarScreen*>(currentPage());
    }

    CalendarSession addEvent(const QString& title, const QString& startsAt,
                             const std::optional<QString>& campaign = std::nullopt)
    {
        return db().createSession(campaign, std::nullopt, QString(), *Timestamp::parse(startsAt), title);
    }

    // What the grid's day of the date shows; nothing when no day shows it.
    static DayCellData cellOf(CalendarScreen* page, QDate date)
    {
        const int day = page->monthGrid()->dayOf(date);
        return day < 0 ? DayCellData{} : page->monthGrid()->day(day);
    }

    // A click on a control of the day (its "+" or a tile), where the pointer would press it.
    static bool clickIn(CalendarScreen* page, QDate date, int slot)
    {
        MonthGrid* grid = page->monthGrid();
        const QRect box = grid->controlRect({grid->dayOf(date), slot});
        if (box.isEmpty() || !grid->isVisible()) {
            ADD_FAILURE() << "No control " << slot << " on " << date.toString().toStdString();
            return false;
        }
        QTest::mouseClick(grid, Qt::LeftButton, {}, box.center());
        test::settleEvents();
        return true;
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        test::settleEvents();
    }

    test::ScopedTimeZone zone{"America/New_York"};
};

TEST_F(CalendarScreenTest, ChipsNarrowTheViewWithoutTouchingTheAddress)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    const Campaign vale = db().createCampaign(QStringLiteral("Drowned Vale"), QString());
    addEvent(QStringLiteral("Dentist"), QStringLiteral("2025-12-16T09:00:00"));
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"), ash.uuid);
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);

    QStringList chips;
    for (FilterChip* chip : page->campaignChips())
        chips << chip->label();
    EXPECT_EQ(chips, (QStringList{QStringLiteral("Drowned Vale"), QStringLiteral("Tomb of Ash")}));
    EXPECT_TRUE(page->allChip()->isSelected());
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), QStringLiteral("December 2025"));
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), QStringLiteral("All events"));
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 16)).tiles.size(), 2u);
    EXPECT_EQ(page->legendRows().size(), 2);
    EXPECT_FALSE(page->legendHint()->isVisible());

    struct Case
    {
        QString chip;
        QString label;
        QStringList titles;
    };
    const Case cases[] = {
        {QStringLiteral("chip-personal"), QStringLiteral("Personal events"), {QStringLiteral("Dentist")}},
        {QStringLiteral("chip-") + ash.uuid, QStringLiteral("Tomb of Ash"), {QStringLiteral("Ash night")}},
        {QStringLiteral("chip-") + vale.uuid, QStringLiteral("Drowned Vale"), {}},
        {QStringLiteral("chip-all"),
         QStringLiteral("All events"),
         {QStringLiteral("Dentist"), QStringLiteral("Ash night")}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(click(c.chip)) << c.chip.toStdString();
        settle();
        EXPECT_TRUE(get<FilterChip>(c.chip)->isSelected());
        EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), c.label);
        EXPECT_EQ(page->upcomingCard()->descriptionLabel()->text(), c.label);
        QStringList titles;
        for (const DayTile& tile : cellOf(page, QDate(2025, 12, 16)).tiles)
            titles << tile.title;
        EXPECT_EQ(titles, c.titles) << c.chip.toStdString();
        EXPECT_EQ(page->upcomingItems().size(), c.titles.size());
        EXPECT_EQ(page->upcomingEmpty()->isVisible(), c.titles.isEmpty());
        EXPECT_EQ(currentPath(), QStringLiteral("/calendar"));
        EXPECT_EQ(currentPage(), page);
    }
}

TEST_F(CalendarScreenTest, AStaleScopeShowsNothingUnderAllEvents)
{
    startSignedIn();
    db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    addEvent(QStringLiteral("Dentist"), QStringLiteral("2025-12-16T09:00:00"));
    CalendarScreen* page = open(QStringLiteral("/calendar?scope=%20gone-campaign%20"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->effectiveScope(), QStringLiteral("gone-campaign"));
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), QStringLiteral("All events"));
    EXPECT_FALSE(page->allChip()->isSelected());
    EXPECT_FALSE(page->personalChip()->isSelected());
    for (FilterChip* chip : page->campaignChips())
        EXPECT_FALSE(chip->isSelected());
    for (int day = 0; day < MonthGrid::kDays; ++day)
        EXPECT_TRUE(page->monthGrid()->day(day).tiles.empty());
    EXPECT_TRUE(page->upcomingEmpty()->isVisible());
    EXPECT_EQ(page->upcomingEmpty()->messageLabel()->text(),
              QStringLiteral("No upcoming events in this view."));
}

TEST_F(CalendarScreenTest, FailedListsCountAsEmpty)
{
    failQuery(sessionsProvider, QStringLiteral("The store is closed."));
    failQuery(campaignsProvider, QStringLiteral("The store is closed."));
    startSignedIn();
    db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    addEvent(QStringLiteral("Dentist"), QStringLiteral("2025-12-16T09:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    for (int day = 0; day < MonthGrid::kDays; ++day)
        EXPECT_TRUE(page->monthGrid()->day(day).tiles.empty());
    EXPECT_TRUE(page->campaignChips().isEmpty());
    EXPECT_TRUE(page->legendRows().isEmpty());
    EXPECT_TRUE(page->legendHint()->isVisible());
    EXPECT_TRUE(page->upcomingEmpty()->isVisible());
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), QStringLiteral("All events"));
}

TEST_F(CalendarScreenTest, MonthStepsAcrossTheYearAndBack)
{
    startSignedIn();
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    EXPECT_TRUE(cellOf(page, QDate(2025, 12, 15)).isToday);
    EXPECT_EQ(grid->day(0).date, QDate(2025, 11, 30));
    EXPECT_FALSE(grid->day(0).inMonth);

    const QStringList titles{QStringLiteral("January 2026"), QStringLiteral("December 2025"),
                             QStringLiteral("November 2025")};
    ASSERT_TRUE(click(QStringLiteral("nextMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[0]);
    EXPECT_EQ(grid->day(0).date, QDate(2025, 12, 28));
    EXPECT_EQ(grid->day(4).date, QDate(2026, 1, 1));
    ASSERT_TRUE(click(QStringLiteral("previousMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[1]);
    ASSERT_TRUE(click(QStringLiteral("previousMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[2]);
    auto* todayButton = get<QPushButton>(QStringLiteral("todayButton"));
    // A small text button between the two arrows, not an outlined one.
    EXPECT_EQ(todayButton->property("variant").toString(), QStringLiteral("text"));
    ASSERT_TRUE(click(QStringLiteral("todayButton")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[1]);
    EXPECT_EQ(currentPath(), QStringLiteral("/calendar"));
}

TEST_F(CalendarScreenTest, ATileAndAnUpcomingRowOpenTheSessionPage)
{
    startSignedIn();
    const CalendarSession night =
        addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    const DayCellData cell = cellOf(page, QDate(2025, 12, 16));
    ASSERT_EQ(cell.tiles.size(), 1u);
    EXPECT_EQ(cell.tiles.front().time, QStringLiteral("7:00 PM"));
    ASSERT_EQ(page->upcomingItems().size(), 1);
    EXPECT_EQ(page->upcomingItems().front()->whenLabel()->text(), QStringLiteral("Tue, Dec 16  7:00 PM"));
    EXPECT_EQ(page->upcomingItems().front()->ownerLabel()->text(), QStringLiteral("Personal"));

    const QString path = QStringLiteral("/calendar/sessions/") + night.uuid;
    ASSERT_TRUE(clickIn(page, QDate(2025, 12, 16), 0));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == path; }));
    open();
    ASSERT_TRUE(click(QStringLiteral("upcoming-") + night.uuid));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == path; }));
}

TEST_F(CalendarScreenTest, ThePinFollowsThePinsList)
{
    startSignedIn();
    const CalendarSession night =
        addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    // An older type name still counts as a pin of the session.
    db().pin(QStringLiteral("calendar_session"), night.uuid);
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    auto* pin = get<PinToggleButton>(QStringLiteral("upcomingPin-") + night.uuid);
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isPinned());
    UpcomingItem* row = page->upcomingItems().front();
    ASSERT_TRUE(click(QStringLiteral("upcomingPin-") + night.uuid));
    settle();
    EXPECT_FALSE(db().isPinned(QStringLiteral("session"), night.uuid));
    EXPECT_FALSE(pin->isPinned());
    ASSERT_TRUE(click(QStringLiteral("upcomingPin-") + night.uuid));
    settle();
    EXPECT_TRUE(db().isPinned(QStringLiteral("session"), night.uuid));
    EXPECT_TRUE(pin->isPinned());
    // The row was kept, and pinning did not open the event.
    EXPECT_EQ(page->upcomingItems().front(), row);
    EXPECT_EQ(currentPath(), QStringLiteral("/calendar"));
}

TEST_F(CalendarScreenTest, ADayWithManyEventsShowsThreeTilesAndTheRest)
{
    startSignedIn();
    for (int i = 0; i < 50; ++i)
        addEvent(QStringLiteral("Event %1").arg(i), QStringLiteral("2025-12-20T%1:00:00").arg(10 + i / 6));
    addEvent(QStringLiteral("A"), QStringLiteral("2025-12-22T10:00:00"));
    addEvent(QStringLiteral("B"), QStringLiteral("2025-12-22T11:00:00"));
    addEvent(QStringLiteral("C"), QStringLiteral("2025-12-22T12:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 20)).tiles.size(), 3u);
    EXPECT_EQ(grid->moreText(grid->dayOf(QDate(2025, 12, 20))), QStringLiteral("+47 more"));
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 22)).tiles.size(), 3u);
    EXPECT_TRUE(grid->moreText(grid->dayOf(QDate(2025, 12, 22))).isEmpty());
    // The week of the busy days grows to hold their tiles and "+N more"; the others keep
    // the cells' least height.
    const QRect busy = grid->cellRect(grid->dayOf(QDate(2025, 12, 20)));
    EXPECT_GT(busy.height(), MonthGrid::kMinCellHeight);
    EXPECT_LE(grid->controlRect({grid->dayOf(QDate(2025, 12, 20)), 2}).bottom(), busy.bottom());
    EXPECT_EQ(grid->cellRect(grid->dayOf(QDate(2025, 12, 3))).height(), MonthGrid::kMinCellHeight);
    EXPECT_EQ(page->upcomingItems().size(), 10);
}

// A legend longer than the first screen is made, and many scope chips are shown, in the turns
// after the page's first paint: both end with every campaign in the list's order, a campaign
// added meanwhile among them. A day's tiles come after its "+" for Tab.
TEST_F(CalendarScreenTest, ALongLegendAndLateTilesEndCompleteInOrder)
{
    startSignedIn();
    QStringList names;
    for (int i = 0; i < 2 * CalendarScreen::kLegendPerTurn; ++i) {
        names << QStringLiteral("Campaign %1").arg(i, 2, 10, QLatin1Char('0'));
        db().createCampaign(names.back(), QString());
    }
    const CalendarSession night =
        addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    go(QStringLiteral("/calendar"));
    db().createCampaign(QStringLiteral("Zeta"), QString());
    names << QStringLiteral("Zeta");
    CalendarScreen* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = qobject_cast<CalendarScreen*>(currentPage());
        return page != nullptr && page->isVisible() && page->campaignChips().size() >= 2;
    }));
    // The chips still to show hold their places: nothing below them moves as they come.
    const int monthTop = page->monthCard()->mapTo(page, QPoint(0, 0)).y();
    ASSERT_TRUE(waitUntil([&] {
        return !page->chipsPending() && !page->legendPending() && page->legendRows().size() == names.size();
    }));
    QStringList legend;
    for (LegendRow* row : page->legendRows())
        legend << row->label();
    EXPECT_EQ(legend, names);
    EXPECT_FALSE(page->legendHint()->isVisible());
    QStringList chips;
    for (FilterChip* chip : page->campaignChips()) {
        EXPECT_TRUE(chip->isVisible()) << chip->label().toStdString();
        chips << chip->label();
    }
    EXPECT_EQ(chips, names);
    settle();
    EXPECT_EQ(page->monthCard()->mapTo(page, QPoint(0, 0)).y(), monthTop);
    // Tab goes through the chips in their order, shown early or late, before the month.
    const std::vector<QWidget*> stops = tabStopsWithin(page);
    const auto at = [&](QWidget* widget) { return std::find(stops.begin(), stops.end(), widget) - stops.begin(); };
    QWidget* previous = page->personalChip();
    for (FilterChip* chip : page->campaignChips()) {
        EXPECT_EQ(at(chip), at(previous) + 1) << chip->label().toStdString();
        previous = chip;
    }
    EXPECT_LT(at(previous), at(get(QStringLiteral("previousMonth"))));

    MonthGrid* grid = page->monthGrid();
    const std::vector<MonthGrid::Control> order = grid->controls();
    const auto add = std::find(order.begin(), order.end(),
                               MonthGrid::Control{grid->dayOf(QDate(2025, 12, 16)), MonthGrid::kAddSlot});
    ASSERT_NE(add, order.end());
    ASSERT_NE(add + 1, order.end());
    EXPECT_EQ(grid->accessibleNameOf(*(add + 1)), QStringLiteral("7:00 PM, Ash night"));
}

TEST_F(CalendarScreenTest, CellsAreKeptAndRedrawOnlyWhenTheirEventsChange)
{
    startSignedIn();
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* before = page->monthGrid();
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    settle();
    EXPECT_EQ(page->monthGrid(), before);
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 16)).tiles.size(), 1u);
    // Days that did not change are handed the same data and keep it.
    std::vector<DayCellData> same;
    for (int day = 0; day < MonthGrid::kDays; ++day)
        same.push_back(before->day(day));
    EXPECT_EQ(before->setDays(same), 0);
}

TEST_F(CalendarScreenTest, BeneathTheSessionPageItCatchesUpWhenShownAgain)
{
    startSignedIn();
    const CalendarSession night =
        addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    go(QStringLiteral("/calendar/sessions/") + night.uuid);
    settle();
    ASSERT_TRUE(page->beneathAnotherPage());
    addEvent(QStringLiteral("Vale night"), QStringLiteral("2025-12-17T19:00:00"));
    settle();
    EXPECT_TRUE(cellOf(page, QDate(2025, 12, 17)).tiles.empty());
    EXPECT_EQ(page->upcomingItems().size(), 1);
    open();
    EXPECT_EQ(currentPage(), page);
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 17)).tiles.size(), 1u);
    EXPECT_EQ(page->upcomingItems().size(), 2);
}

TEST_F(CalendarScreenTest, TheSideColumnFollowsTheWindowWidth)
{
    startSignedIn();
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    resizeWindow(1280, 800);
    EXPECT_TRUE(page->sideBeside());
    EXPECT_EQ(page->legendCard()->width(), CalendarScreen::kSideWidth);
    resizeWindow(1099, 800);
    EXPECT_FALSE(page->sideBeside());
    EXPECT_EQ(page->legendCard()->width(), page->monthCard()->width());
}

// The grid's controls as a keyboard user meets them: Tab comes in from the month's arrows on the
// first day's "+", the arrow keys move between days, Tab goes on through a day's tiles, Enter
// opens the event as a click does and Shift+Tab goes back; after the last control Tab leaves.
TEST_F(CalendarScreenTest, TheKeyboardWalksTheGridAndOpensAnEvent)
{
    startSignedIn();
    const CalendarSession night =
        addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    const int tuesday = grid->dayOf(QDate(2025, 12, 16));
    ASSERT_EQ(tuesday, 16);

    get(QStringLiteral("nextMonth"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->current(), (MonthGrid::Control{0, MonthGrid::kAddSlot}));
    EXPECT_TRUE(grid->showsFocus(grid->current()));

    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        MonthGrid::Control then;
    };
    const Step steps[] = {
        {Qt::Key_Right, {}, {1, MonthGrid::kAddSlot}},
        {Qt::Key_Down, {}, {8, MonthGrid::kAddSlot}},
        {Qt::Key_Down, {}, {15, MonthGrid::kAddSlot}},
        {Qt::Key_Right, {}, {tuesday, MonthGrid::kAddSlot}},
        {Qt::Key_Tab, {}, {tuesday, 0}},
        // From a tile to a day without one: that day's "+".
        {Qt::Key_Right, {}, {tuesday + 1, MonthGrid::kAddSlot}},
        {Qt::Key_Left, {}, {tuesday, MonthGrid::kAddSlot}},
        {Qt::Key_Up, {}, {tuesday - 7, MonthGrid::kAddSlot}},
        {Qt::Key_Down, {}, {tuesday, MonthGrid::kAddSlot}},
        {Qt::Key_Tab, {}, {tuesday, 0}},
        {Qt::Key_Tab, Qt::ShiftModifier, {tuesday, MonthGrid::kAddSlot}},
        {Qt::Key_Tab, {}, {tuesday, 0}},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), grid) << step.key;
        EXPECT_EQ(grid->current(), step.then) << step.key;
    }
    EXPECT_EQ(grid->accessibleNameOf(grid->current()), QStringLiteral("7:00 PM, Ash night"));

    // Enter on a tile opens its event.
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/calendar/sessions/") + night.uuid; }));
    open();

    // The last day's "+" is the last control: Tab leaves the grid from there.
    grid->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(grid->current(), (MonthGrid::Control{MonthGrid::kDays - 1, MonthGrid::kAddSlot}));
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grid);
}

// The pointer on the grid: a tile and a "+" show the pointing hand and their tooltips' texts,
// a click on the "+" opens the form on its day, the month steps and the grid shows the new
// month in the same widget.
TEST_F(CalendarScreenTest, ThePointerFindsEachControlOfTheGrid)
{
    startSignedIn();
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    const int tuesday = grid->dayOf(QDate(2025, 12, 16));
    const QRect tile = grid->controlRect({tuesday, 0});
    const QRect add = grid->controlRect({tuesday, MonthGrid::kAddSlot});
    EXPECT_EQ(grid->controlAt(tile.center()), (MonthGrid::Control{tuesday, 0}));
    EXPECT_EQ(grid->controlAt(add.center()), (MonthGrid::Control{tuesday, MonthGrid::kAddSlot}));
    EXPECT_FALSE(grid->controlAt(grid->cellRect(tuesday).bottomLeft()).isValid());
    EXPECT_EQ(grid->toolTipOf({tuesday, 0}), QStringLiteral("Ash night"));
    EXPECT_EQ(grid->toolTipOf({tuesday, MonthGrid::kAddSlot}), QStringLiteral("Add event"));
    QTest::mouseMove(grid, tile.center());
    EXPECT_EQ(grid->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(grid, grid->cellRect(tuesday).bottomLeft());
    EXPECT_NE(grid->cursor().shape(), Qt::PointingHandCursor);

    ASSERT_TRUE(clickIn(page, QDate(2025, 12, 16), MonthGrid::kAddSlot));
    settle();
    auto* form = find<EventFormDialog>(QStringLiteral("eventFormDialog"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->dateField()->value(), QStringLiteral("12/16/2025"));
    ASSERT_TRUE(click(QStringLiteral("eventCancel")));
    settle();

    ASSERT_TRUE(click(QStringLiteral("nextMonth")));
    EXPECT_EQ(page->monthGrid(), grid);
    EXPECT_EQ(grid->day(0).date, QDate(2025, 12, 28));
    EXPECT_TRUE(grid->controlRect({grid->dayOf(QDate(2026, 1, 6)), 0}).isEmpty());
    ASSERT_TRUE(click(QStringLiteral("previousMonth")));
    EXPECT_EQ(grid->controlAt(tile.center()), (MonthGrid::Control{tuesday, 0}));
}

// A write reaches the grid in place: the focused grid keeps the focus and the day the keyboard
// was on, its new event among the day's tiles; screen readers find every control by name.
TEST_F(CalendarScreenTest, AWriteUpdatesTheFocusedGridInPlace)
{
    startSignedIn();
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    const int tuesday = grid->dayOf(QDate(2025, 12, 16));
    grid->setFocus(Qt::TabFocusReason);
    for (int day = 0; day < tuesday; ++day)
        press(Qt::Key_Right);
    press(Qt::Key_Tab);
    ASSERT_EQ(grid->current(), (MonthGrid::Control{tuesday, 0}));

    addEvent(QStringLiteral("Vale morning"), QStringLiteral("2025-12-16T09:00:00"));
    settle();
    EXPECT_EQ(page->monthGrid(), grid);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->current(), (MonthGrid::Control{tuesday, 0}));
    ASSERT_EQ(cellOf(page, QDate(2025, 12, 16)).tiles.size(), 2u);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->current(), (MonthGrid::Control{tuesday, 1}));
    EXPECT_EQ(grid->accessibleNameOf(grid->current()), QStringLiteral("7:00 PM, Ash night"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->childCount(), MonthGrid::kDays + 2);
    QStringList names;
    for (int i = 0; i < table->childCount(); ++i)
        names << table->child(i)->text(QAccessible::Name);
    const qsizetype add = names.indexOf(QStringLiteral("Add event on 2025-12-16"));
    ASSERT_GE(add, 0);
    EXPECT_EQ(names.mid(add, 3), (QStringList{QStringLiteral("Add event on 2025-12-16"),
                                              QStringLiteral("9:00 AM, Vale morning"),
                                              QStringLiteral("7:00 PM, Ash night")}));
    QAccessibleInterface* tile = table->child(int(add) + 2);
    EXPECT_EQ(tile->role(), QAccessible::Button);
    EXPECT_TRUE(tile->state().focused);
    EXPECT_EQ(table->focusChild(), tile);
}

} // namespace
} // namespace rurevuru
