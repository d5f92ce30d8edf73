/*
 * Drives the calendar page inside a running test app: a test fills the store, opens the page,
 * sends mouse and key events to its widgets and reads back what they show. The fixture fixes the
 * clock and the time zone, so the December 2025 dates in the tests stay in the month the page
 * opens on. Writes go straight to the store and reach the page once the event loop has settled,
 * which is why checks after a write come after a settle or a wait. The grid and the row of chips
 * are single widgets that draw several controls, so clicks aim at rectangles and focus is read as
 * a position inside the widget.
 */
#include "features/calendar/calendar_screen.h"
#include "features/calendar/event_form_dialog.h"
#include "features/calendar/legend_row.h"
#include "features/calendar/month_grid.h"
#include "features/calendar/scope_chip_row.h"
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

// Shared set-up and helpers. The time zone member is constructed before the constructor's body
// sets the clock, so the zone is already in force by then. Helpers that take a page use it without
// a null check, so a test has to assert the result of open() first.
class CalendarScreenTest : public test::ScreenFixture
{
protected:
    // With this clock today is 15 December 2025: events on the 16th or later count as upcoming,
    // and the page opens on December.
    CalendarScreenTest() { clock.setMicros(kNoon); }

    // Returns null when the page on top after settling is not the calendar. Tests also call it to
    // come back from a session's page.
    CalendarScreen* open(const QString& location = QStringLiteral("/calendar"))
    {
        go(location);
        settle();
        return qobject_cast<CalendarScreen*>(currentPage());
    }

    // Writes an event straight to the store. Without a campaign the event is a personal one. The
    // parsed time is dereferenced unchecked, so startsAt has to be well formed, as in
    // 2025-12-16T19:00:00.
    CalendarSession addEvent(const QString& title, const QString& startsAt,
                             const std::optional<QString>& campaign = std::nullopt)
    {
        return db().createSession(campaign, std::nullopt, QString(), *Timestamp::parse(startsAt), title);
    }

    // What the grid's day of the date shows; nothing when no day shows it.
    static DayCellData cellOf(CalendarScreen* page, QDate date)
    {
        // dayOf() is negative for a date outside the weeks on show, and such an index must not
        // reach day(). An empty cell comes back instead, so a check on its tiles reads zero.
        const int day = page->monthGrid()->dayOf(date);
        return day < 0 ? DayCellData{} : page->monthGrid()->day(day);
    }

    // A click on a control of the day (its "+" or a tile), where the pointer would press it.
    static bool clickIn(CalendarScreen* page, QDate date, int slot)
    {
        // A slot is a tile's index from 0, or MonthGrid::kAddSlot for the "+". A control that is
        // not there has an empty rectangle. The failure is then recorded and false returned,
        // because the fatal assertions cannot be used in a function that returns a value; the
        // caller's ASSERT_TRUE ends the test.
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

    // A click on the scope's chip, where the pointer would press it.
    static bool clickChip(CalendarScreen* page, const QString& scope)
    {
        // The chip is looked up by its scope and not by its label: "all", "personal" or a
        // campaign's uuid. As in clickIn(), a chip that has no rectangle is reported and the
        // caller stops the test.
        ScopeChipRow* row = page->scopeChips();
        const QRect box = row->chipRect(row->indexOf(scope));
        if (box.isEmpty() || !row->isVisible()) {
            ADD_FAILURE() << "No chip " << scope.toStdString();
            return false;
        }
        QTest::mouseClick(row, Qt::LeftButton, {}, box.center());
        test::settleEvents();
        return true;
    }

    // The chips' labels after All and Personal.
    static QStringList campaignChips(CalendarScreen* page)
    {
        QStringList labels;
        // Chips 0 and 1 are the fixed ones. With no campaigns the loop does not run and the list
        // stays empty, which the test of failed lists relies on.
        for (int index = 2; index < page->scopeChips()->count(); ++index)
            labels << page->scopeChips()->chip(index).label;
        return labels;
    }

    // The key goes to whichever widget has the focus at that moment, so a run of presses follows
    // the focus from one widget to the next. Some widget must hold the focus before the first
    // press.
    static void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        test::settleEvents();
    }

    // The day an instant falls on and the hour written for it depend on the zone. Fixing it keeps
    // "today" and texts such as "7:00 PM" the same on every machine.
    test::ScopedTimeZone zone{"America/New_York"};
};

// Two events share one day, one personal and one of a campaign, while a second campaign has none.
// The single cell of 16 December is therefore enough to tell the scopes apart: it shows 2 tiles at
// first, then 1, 1, 0 and 2 again as the chips are clicked.
TEST_F(CalendarScreenTest, ChipsNarrowTheViewWithoutTouchingTheAddress)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    const Campaign vale = db().createCampaign(QStringLiteral("Drowned Vale"), QString());
    addEvent(QStringLiteral("Dentist"), QStringLiteral("2025-12-16T09:00:00"));
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"), ash.uuid);
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);

    ScopeChipRow* row = page->scopeChips();
    EXPECT_EQ(row->chip(0).label, QStringLiteral("All"));
    EXPECT_EQ(row->chip(1).label, QStringLiteral("Personal"));
    // Chips go by name and not by creation: Drowned Vale was made second yet comes first.
    EXPECT_EQ(campaignChips(page),
              (QStringList{QStringLiteral("Drowned Vale"), QStringLiteral("Tomb of Ash")}));
    EXPECT_TRUE(row->isSelected(0));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), QStringLiteral("December 2025"));
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), QStringLiteral("All events"));
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 16)).tiles.size(), 2u);
    // One legend row for each campaign, whether or not it has events. The hint takes the place of
    // the rows when there are none.
    EXPECT_EQ(page->legendRows().size(), 2);
    EXPECT_FALSE(page->legendHint()->isVisible());

    struct Case
    {
        QString chip;
        QString label;
        QStringList titles;
    };
    // The cases run on one page, each starting from the scope the one before it left. Ending on
    // "all" shows that a narrowed view widens again, and the Drowned Vale case covers a campaign
    // without events.
    const Case cases[] = {
        {QStringLiteral("personal"), QStringLiteral("Personal events"), {QStringLiteral("Dentist")}},
        {ash.uuid, QStringLiteral("Tomb of Ash"), {QStringLiteral("Ash night")}},
        {vale.uuid, QStringLiteral("Drowned Vale"), {}},
        {QStringLiteral("all"),
         QStringLiteral("All events"),
         {QStringLiteral("Dentist"), QStringLiteral("Ash night")}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(clickChip(page, c.chip)) << c.chip.toStdString();
        settle();
        EXPECT_EQ(row->selectedScope(), c.chip);
        EXPECT_TRUE(row->isSelected(row->indexOf(c.chip)));
        EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), c.label);
        EXPECT_EQ(page->upcomingCard()->descriptionLabel()->text(), c.label);
        QStringList titles;
        for (const DayTile& tile : cellOf(page, QDate(2025, 12, 16)).tiles)
            titles << tile.title;
        // The order counts as well as the titles: the event at 9:00 comes before the one at 19:00.
        EXPECT_EQ(titles, c.titles) << c.chip.toStdString();
        EXPECT_EQ(page->upcomingItems().size(), c.titles.size());
        // The empty message and the rows exclude each other, so the message shows for Drowned Vale
        // alone.
        EXPECT_EQ(page->upcomingEmpty()->isVisible(), c.titles.isEmpty());
        EXPECT_EQ(currentPath(), QStringLiteral("/calendar"));
        // The same page object is still on top: a choice changes the page in place and opens no
        // new one.
        EXPECT_EQ(currentPage(), page);
    }
}

// An unknown scope is kept as the filter rather than replaced by "all". The personal event
// therefore stays hidden and no chip is selected, while the card's description falls back to "All
// events".
TEST_F(CalendarScreenTest, AStaleScopeShowsNothingUnderAllEvents)
{
    startSignedIn();
    db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    addEvent(QStringLiteral("Dentist"), QStringLiteral("2025-12-16T09:00:00"));
    // Each %20 is an encoded space, so this also covers a scope with blanks around it: they are
    // trimmed before the scope is used.
    CalendarScreen* page = open(QStringLiteral("/calendar?scope=%20gone-campaign%20"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->effectiveScope(), QStringLiteral("gone-campaign"));
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), QStringLiteral("All events"));
    for (int index = 0; index < page->scopeChips()->count(); ++index)
        EXPECT_FALSE(page->scopeChips()->isSelected(index));
    for (int day = 0; day < MonthGrid::kDays; ++day)
        EXPECT_TRUE(page->monthGrid()->day(day).tiles.empty());
    EXPECT_TRUE(page->upcomingEmpty()->isVisible());
    EXPECT_EQ(page->upcomingEmpty()->messageLabel()->text(),
              QStringLiteral("No upcoming events in this view."));
}

// The store holds a campaign and an event, so the empty page comes from the failed queries and not
// from missing data.
TEST_F(CalendarScreenTest, FailedListsCountAsEmpty)
{
    // Both failures are in place before the page is opened, so its first load already meets them.
    // Set later, they could find lists that had already been filled.
    failQuery(sessionsProvider, QStringLiteral("The store is closed."));
    failQuery(campaignsProvider, QStringLiteral("The store is closed."));
    startSignedIn();
    db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    addEvent(QStringLiteral("Dentist"), QStringLiteral("2025-12-16T09:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    for (int day = 0; day < MonthGrid::kDays; ++day)
        EXPECT_TRUE(page->monthGrid()->day(day).tiles.empty());
    EXPECT_TRUE(campaignChips(page).isEmpty());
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
    // Weeks begin on Sunday and 1 December 2025 is a Monday, so the first cell holds the last day
    // of November. Such a cell carries its real date but is marked as outside the month.
    EXPECT_EQ(grid->day(0).date, QDate(2025, 11, 30));
    EXPECT_FALSE(grid->day(0).inMonth);

    const QStringList titles{QStringLiteral("January 2026"), QStringLiteral("December 2025"),
                             QStringLiteral("November 2025")};
    // The title and the cells are checked together, since a step has to move both, here across the
    // end of the year.
    ASSERT_TRUE(click(QStringLiteral("nextMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[0]);
    EXPECT_EQ(grid->day(0).date, QDate(2025, 12, 28));
    // 1 January 2026 is a Thursday: counting from Sunday 28 December as cell 0, it is cell 4.
    EXPECT_EQ(grid->day(4).date, QDate(2026, 1, 1));
    ASSERT_TRUE(click(QStringLiteral("previousMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[1]);
    ASSERT_TRUE(click(QStringLiteral("previousMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[2]);
    auto* todayButton = get<QPushButton>(QStringLiteral("todayButton"));
    // A small text button between the two arrows, not an outlined one.
    EXPECT_EQ(todayButton->property("variant").toString(), QStringLiteral("text"));
    // The page stands on November here, so going back to December shows that the button goes to
    // the month of the clock's today.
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
    // The date and the time are separated by two spaces, and the comparison is exact.
    EXPECT_EQ(page->upcomingItems().front()->whenLabel()->text(), QStringLiteral("Tue, Dec 16  7:00 PM"));
    EXPECT_EQ(page->upcomingItems().front()->ownerLabel()->text(), QStringLiteral("Personal"));

    const QString path = QStringLiteral("/calendar/sessions/") + night.uuid;
    // Slot 0 is the day's first tile, here its single event.
    ASSERT_TRUE(clickIn(page, QDate(2025, 12, 16), 0));
    // The click returns before the new page is sure to be on top, so the path is waited for.
    ASSERT_TRUE(waitUntil([&] { return currentPath() == path; }));
    // The calendar has to be on top again before its upcoming row can be clicked.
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
    // This pointer and the row's below are held across two writes to the pins. They stay usable
    // because the page updates its rows in place; a page that rebuilt them would leave both
    // dangling.
    auto* pin = get<PinToggleButton>(QStringLiteral("upcomingPin-") + night.uuid);
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isPinned());
    UpcomingItem* row = page->upcomingItems().front();
    // The first click has to undo the pin stored under the older type name. If that entry were
    // left behind and still counted, the button would go on showing the event as pinned.
    ASSERT_TRUE(click(QStringLiteral("upcomingPin-") + night.uuid));
    settle();
    EXPECT_FALSE(db().isPinned(QStringLiteral("session"), night.uuid));
    EXPECT_FALSE(pin->isPinned());
    ASSERT_TRUE(click(QStringLiteral("upcomingPin-") + night.uuid));
    settle();
    // Pinning again is seen under the type name "session".
    EXPECT_TRUE(db().isPinned(QStringLiteral("session"), night.uuid));
    EXPECT_TRUE(pin->isPinned());
    // The row was kept, and pinning did not open the event.
    EXPECT_EQ(page->upcomingItems().front(), row);
    EXPECT_EQ(currentPath(), QStringLiteral("/calendar"));
}

TEST_F(CalendarScreenTest, ADayWithManyEventsShowsThreeTilesAndTheRest)
{
    startSignedIn();
    // i / 6 spreads the events six to an hour: 0 to 5 start at 10:00, 6 to 11 at 11:00, and the
    // last two, 48 and 49, at 18:00. The hour keeps two digits throughout, as the time's format
    // needs.
    for (int i = 0; i < 50; ++i)
        addEvent(QStringLiteral("Event %1").arg(i), QStringLiteral("2025-12-20T%1:00:00").arg(10 + i / 6));
    addEvent(QStringLiteral("A"), QStringLiteral("2025-12-22T10:00:00"));
    addEvent(QStringLiteral("B"), QStringLiteral("2025-12-22T11:00:00"));
    addEvent(QStringLiteral("C"), QStringLiteral("2025-12-22T12:00:00"));
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 20)).tiles.size(), 3u);
    // 50 events less the 3 tiles shown leave 47.
    EXPECT_EQ(grid->moreText(grid->dayOf(QDate(2025, 12, 20))), QStringLiteral("+47 more"));
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 22)).tiles.size(), 3u);
    // Three events are the edge: they fill the tiles exactly, so there is no rest to announce.
    EXPECT_TRUE(grid->moreText(grid->dayOf(QDate(2025, 12, 22))).isEmpty());
    // The week of the busy days grows to hold their tiles and "+N more"; the others keep
    // the cells' least height.
    const QRect busy = grid->cellRect(grid->dayOf(QDate(2025, 12, 20)));
    EXPECT_GT(busy.height(), MonthGrid::kMinCellHeight);
    // Slot 2 is the third and last tile; it has to end inside the taller cell.
    EXPECT_LE(grid->controlRect({grid->dayOf(QDate(2025, 12, 20)), 2}).bottom(), busy.bottom());
    // 3 December lies in the first week, which has no events and so nothing to make it grow.
    EXPECT_EQ(grid->cellRect(grid->dayOf(QDate(2025, 12, 3))).height(), MonthGrid::kMinCellHeight);
    // The store holds 53 coming events, but the upcoming list stops at 10.
    EXPECT_EQ(page->upcomingItems().size(), 10);
}

// A legend longer than the first screen is made in the turns after the page's first paint: it
// ends with every campaign in the list's order, a campaign added meanwhile among them, and a
// scope chosen while it comes is kept. The chips hold every campaign, and Tab stops at each in
// their order between the header's button and the month. A day's tiles come after its "+".
TEST_F(CalendarScreenTest, ALongLegendEndsCompleteInOrderAndKeepsAChoiceMadeMeanwhile)
{
    startSignedIn();
    QStringList names;
    std::vector<Campaign> campaigns;
    // Twice what one turn makes, so the legend cannot be finished in a single turn and there is
    // time to act between turns. The two-digit numbers keep the order by name equal to the order
    // of creation.
    for (int i = 0; i < 2 * CalendarScreen::kLegendPerTurn; ++i) {
        names << QStringLiteral("Campaign %1").arg(i, 2, 10, QLatin1Char('0'));
        campaigns.push_back(db().createCampaign(names.back(), QString()));
    }
    const CalendarSession night =
        addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"), campaigns[1].uuid);
    // go() is called without settling, unlike open(), so that the next campaign is written while
    // the page is still coming up.
    go(QStringLiteral("/calendar"));
    db().createCampaign(QStringLiteral("Zeta"), QString());
    names << QStringLiteral("Zeta");
    CalendarScreen* page = nullptr;
    // Three chips mean that at least one campaign has arrived besides the two fixed ones. Waiting
    // for more, or settling here, could let the legend finish before the choice is made.
    ASSERT_TRUE(waitUntil([&] {
        page = qobject_cast<CalendarScreen*>(currentPage());
        return page != nullptr && page->isVisible() && page->scopeChips()->count() >= 3;
    }));
    // Nothing above or beside the legend moves as its rows come.
    const int monthTop = page->monthCard()->mapTo(page, QPoint(0, 0)).y();
    const QString chosen = campaigns[1].uuid;
    ASSERT_TRUE(clickChip(page, chosen));
    // Both conditions are needed: no rows still to come, and a row for the late campaign too.
    ASSERT_TRUE(
        waitUntil([&] { return !page->legendPending() && page->legendRows().size() == names.size(); }));
    settle();
    QStringList legend;
    for (LegendRow* row : page->legendRows())
        legend << row->label();
    EXPECT_EQ(legend, names);
    EXPECT_FALSE(page->legendHint()->isVisible());
    EXPECT_EQ(campaignChips(page), names);
    EXPECT_EQ(page->scopeChips()->selectedScope(), chosen);
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), names[1]);
    EXPECT_EQ(page->monthCard()->mapTo(page, QPoint(0, 0)).y(), monthTop);

    ScopeChipRow* row = page->scopeChips();
    const std::vector<QWidget*> stops = tabStopsWithin(page);
    // A widget's place in the Tab order; one that is not a stop gets the length of the list.
    const auto at = [&](QWidget* widget) {
        return std::find(stops.begin(), stops.end(), widget) - stops.begin();
    };
    EXPECT_LT(at(get(QStringLiteral("newEventButton"))), at(row));
    EXPECT_LT(at(row), at(get(QStringLiteral("previousMonth"))));
    get(QStringLiteral("newEventButton"))->setFocus(Qt::TabFocusReason);
    QStringList chipOrder;
    // The row stays the focused widget throughout while its current chip moves on, so the order is
    // read from current() and not from the focused widget.
    for (int index = 0; index < row->count(); ++index) {
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), row) << index;
        chipOrder << row->chip(row->current()).label;
    }
    EXPECT_EQ(chipOrder, QStringList({QStringLiteral("All"), QStringLiteral("Personal")}) + names);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), get(QStringLiteral("previousMonth")));

    MonthGrid* grid = page->monthGrid();
    const std::vector<MonthGrid::Control> order = grid->controls();
    // The day's "+" is found first; the control right after it has to be the day's tile.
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
    // Zero means that no day was taken as changed. Data equal to what the grid already holds must
    // not cause a redraw.
    EXPECT_EQ(before->setDays(same), 0);
}

// While a session's page covers it, the calendar lets a write pass without updating. It takes the
// change in when it comes back to the top, as the same page object.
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
    // The old state is expected here: the event is in the store, but the covered page does not
    // show it yet.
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
    // The layout changes somewhere between these two widths. In the narrow one the legend card is
    // as wide as the month's card instead of keeping its fixed width.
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
    // Cell 0 is 30 November, so in this month a cell's index equals its day of the month. The
    // steps below count on that.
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
    // Each step starts where the one before ended. Down adds a week, 1 to 8 to 15, and Right then
    // reaches the 16th. Coming back with Left from the 17th lands on the 16th's "+" and not on its
    // tile, so the tile has to be entered again with Tab.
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
    ASSERT_TRUE(
        waitUntil([&] { return currentPath() == QStringLiteral("/calendar/sessions/") + night.uuid; }));
    open();

    // The last day's "+" is the last control: Tab leaves the grid from there.
    grid->setFocus(Qt::BacktabFocusReason);
    // Focus that comes in backwards starts at the last control, the mirror of the entry on cell 0
    // above.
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
    // Both rectangles are taken once and used again after the month has changed and come back.
    const QRect tile = grid->controlRect({tuesday, 0});
    const QRect add = grid->controlRect({tuesday, MonthGrid::kAddSlot});
    EXPECT_EQ(grid->controlAt(tile.center()), (MonthGrid::Control{tuesday, 0}));
    EXPECT_EQ(grid->controlAt(add.center()), (MonthGrid::Control{tuesday, MonthGrid::kAddSlot}));
    // The cell's corner belongs to no control, so a point inside a cell is not enough to hit one.
    EXPECT_FALSE(grid->controlAt(grid->cellRect(tuesday).bottomLeft()).isValid());
    EXPECT_EQ(grid->toolTipOf({tuesday, 0}), QStringLiteral("Ash night"));
    EXPECT_EQ(grid->toolTipOf({tuesday, MonthGrid::kAddSlot}), QStringLiteral("Add event"));
    QTest::mouseMove(grid, tile.center());
    EXPECT_EQ(grid->cursor().shape(), Qt::PointingHandCursor);
    // Moving off the tile checks that the hand is taken away again and not merely set.
    QTest::mouseMove(grid, grid->cellRect(tuesday).bottomLeft());
    EXPECT_NE(grid->cursor().shape(), Qt::PointingHandCursor);

    ASSERT_TRUE(clickIn(page, QDate(2025, 12, 16), MonthGrid::kAddSlot));
    settle();
    auto* form = find<EventFormDialog>(QStringLiteral("eventFormDialog"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->dateField()->value(), QStringLiteral("12/16/2025"));
    // The form is closed before the month's arrow is clicked on the page beneath it.
    ASSERT_TRUE(click(QStringLiteral("eventCancel")));
    settle();

    ASSERT_TRUE(click(QStringLiteral("nextMonth")));
    EXPECT_EQ(page->monthGrid(), grid);
    EXPECT_EQ(grid->day(0).date, QDate(2025, 12, 28));
    // January has no events, so slot 0 has no rectangle there: the empty rectangle that clickIn()
    // reads as no control.
    EXPECT_TRUE(grid->controlRect({grid->dayOf(QDate(2026, 1, 6)), 0}).isEmpty());
    ASSERT_TRUE(click(QStringLiteral("previousMonth")));
    // Back in December the tile lies where it was measured before the month changed.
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
    // Tab focus starts on the "+" of cell 0, so 16 presses of Right reach the 16th, and the Tab
    // after them moves on to its tile.
    for (int day = 0; day < tuesday; ++day)
        press(Qt::Key_Right);
    press(Qt::Key_Tab);
    ASSERT_EQ(grid->current(), (MonthGrid::Control{tuesday, 0}));

    // The new event is earlier in the day, so it goes in front of the tile that has the focus.
    addEvent(QStringLiteral("Vale morning"), QStringLiteral("2025-12-16T09:00:00"));
    settle();
    EXPECT_EQ(page->monthGrid(), grid);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // The focus is kept by day and slot, not by event: slot 0 now holds Vale morning, and Ash
    // night has moved to slot 1, where the next Tab finds it.
    EXPECT_EQ(grid->current(), (MonthGrid::Control{tuesday, 0}));
    ASSERT_EQ(cellOf(page, QDate(2025, 12, 16)).tiles.size(), 2u);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->current(), (MonthGrid::Control{tuesday, 1}));
    EXPECT_EQ(grid->accessibleNameOf(grid->current()), QStringLiteral("7:00 PM, Ash night"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    // One "+" for each day and the two tiles of the 16th.
    ASSERT_EQ(table->childCount(), MonthGrid::kDays + 2);
    QStringList names;
    for (int i = 0; i < table->childCount(); ++i)
        names << table->child(i)->text(QAccessible::Name);
    const qsizetype add = names.indexOf(QStringLiteral("Add event on 2025-12-16"));
    ASSERT_GE(add, 0);
    EXPECT_EQ(names.mid(add, 3),
              (QStringList{QStringLiteral("Add event on 2025-12-16"), QStringLiteral("9:00 AM, Vale morning"),
                           QStringLiteral("7:00 PM, Ash night")}));
    // Counting from the day's "+", the child after next is its second tile, Ash night, which the
    // last Tab reached. The flag on the child and the table's focusChild() have to agree on it.
    QAccessibleInterface* tile = table->child(int(add) + 2);
    EXPECT_EQ(tile->role(), QAccessible::Button);
    EXPECT_TRUE(tile->state().focused);
    EXPECT_EQ(table->focusChild(), tile);
}

// The chips as a keyboard user meets them: Tab comes in from the header's button on All and
// stops at each chip in turn, the arrow keys go to the chip before or after, Space and Enter
// choose, Tab goes on from the last chip to the month and Shift+Tab comes back to it. A write
// that adds a campaign before the focused chip and removes another reaches the row in place:
// the focus stays on its chip. Screen readers find each chip by name, checked while chosen.
TEST_F(CalendarScreenTest, TheKeyboardChoosesChipsAndAWriteKeepsTheFocusedChip)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    // Sorted by name, the chips are 0 All, 1 Personal, 2 Drowned Vale and 3 Tomb of Ash; the steps
    // below use these indexes.
    const Campaign vale = db().createCampaign(QStringLiteral("Drowned Vale"), QString());
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"), ash.uuid);
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    ScopeChipRow* row = page->scopeChips();
    get(QStringLiteral("newEventButton"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row);
    EXPECT_EQ(row->current(), 0);
    EXPECT_TRUE(row->showsFocus(0));

    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int then;
        QString selected;
    };
    const QString all = QStringLiteral("all");
    // "then" is the chip with the focus and "selected" the scope in force; they move apart. Tab
    // and the arrows change the first and leave the second, until Space, Return or Enter chooses
    // the focused chip. The last step leaves the focus on chip 3 while Drowned Vale stays chosen.
    const Step steps[] = {
        {Qt::Key_Tab, {}, 1, all},
        {Qt::Key_Right, {}, 2, all},
        {Qt::Key_Down, {}, 3, all},
        {Qt::Key_Left, {}, 2, all},
        {Qt::Key_Up, {}, 1, all},
        {Qt::Key_Space, {}, 1, QStringLiteral("personal")},
        {Qt::Key_Tab, {}, 2, QStringLiteral("personal")},
        {Qt::Key_Tab, {}, 3, QStringLiteral("personal")},
        {Qt::Key_Return, {}, 3, ash.uuid},
        {Qt::Key_Tab, Qt::ShiftModifier, 2, ash.uuid},
        {Qt::Key_Enter, {}, 2, vale.uuid},
        {Qt::Key_Tab, {}, 3, vale.uuid},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), row) << step.key;
        EXPECT_EQ(row->current(), step.then) << step.key;
        EXPECT_EQ(row->selectedScope(), step.selected) << step.key;
    }
    EXPECT_EQ(page->monthCard()->descriptionLabel()->text(), QStringLiteral("Drowned Vale"));
    // Drowned Vale is the scope in force and the day's event belongs to the other campaign.
    EXPECT_TRUE(cellOf(page, QDate(2025, 12, 16)).tiles.empty());
    EXPECT_EQ(row->chip(row->current()).label, QStringLiteral("Tomb of Ash"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), get(QStringLiteral("previousMonth")));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), row);
    EXPECT_EQ(row->current(), 3);

    // One campaign goes in before the focused chip and one leaves, so Tomb of Ash ends at index 3
    // again. The removed campaign is also the chosen scope, which leaves the row with a scope that
    // has no chip.
    db().createCampaign(QStringLiteral("Bells of Eastmarch"), QString());
    db().deleteCampaign(vale.uuid);
    settle();
    EXPECT_EQ(page->scopeChips(), row);
    EXPECT_EQ(QApplication::focusWidget(), row);
    EXPECT_EQ(campaignChips(page),
              (QStringList{QStringLiteral("Bells of Eastmarch"), QStringLiteral("Tomb of Ash")}));
    // Compared by scope, since an index alone would not tell which campaign's chip has the focus.
    EXPECT_EQ(row->chip(row->current()).scope, ash.uuid);
    EXPECT_TRUE(row->showsFocus(row->current()));

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 4);
    QStringList names;
    for (int i = 0; i < group->childCount(); ++i) {
        EXPECT_EQ(group->child(i)->role(), QAccessible::Button);
        EXPECT_TRUE(group->child(i)->state().checkable);
        names << group->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("All"), QStringLiteral("Personal"),
                                  QStringLiteral("Bells of Eastmarch"), QStringLiteral("Tomb of Ash")}));
    QAccessibleInterface* focused = group->child(3);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(group->focusChild(), focused);
    // The chosen campaign is gone: no chip is checked until another is chosen.
    for (int i = 0; i < group->childCount(); ++i)
        EXPECT_FALSE(group->child(i)->state().checked) << i;
    // Space chooses the focused chip, Tomb of Ash, and its event comes back to the grid.
    press(Qt::Key_Space);
    EXPECT_TRUE(focused->state().checked);
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 16)).tiles.size(), 1u);
}

// The pointer on the chips: a chip shows the pointing hand and a click chooses it without taking
// the focus; a label too long for the widest chip is cut and shown whole as the chip's tooltip;
// at a narrow window the chips wrap onto more lines and the month moves down to make room.
TEST_F(CalendarScreenTest, ThePointerFindsEachChipAndTheRowWraps)
{
    startSignedIn();
    const QString longName = QStringLiteral("The Long Winter of the Eastmarch Vale and its Drowned Bells");
    const Campaign vale = db().createCampaign(longName, QString());
    // Together with the long name and the two fixed chips this makes 15 chips, enough to need more
    // lines at the narrow width.
    for (int i = 0; i < 12; ++i)
        db().createCampaign(QStringLiteral("Campaign %1").arg(i, 2, 10, QLatin1Char('0')), QString());
    resizeWindow(1280, 800);
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    ScopeChipRow* row = page->scopeChips();
    const int longChip = row->indexOf(vale.uuid);
    ASSERT_GE(longChip, 0);
    EXPECT_EQ(row->chipRect(longChip).width(), ScopeChipRow::kMaxWidth);
    EXPECT_EQ(row->toolTipOf(longChip), longName);
    // A label that fits gets no tooltip, as it would add nothing to what is shown.
    EXPECT_TRUE(row->toolTipOf(0).isEmpty());
    // The first chip lies where the page's margin puts it, its neighbour a gap further on.
    EXPECT_EQ(row->mapTo(page, row->chipRect(0).topLeft()).x(),
              page->monthCard()->mapTo(page, QPoint(0, 0)).x());
    // QRect::right() is the last pixel inside the rectangle, one less than left plus width. The
    // extra 1 makes the difference the true gap of 8 pixels.
    EXPECT_EQ(row->chipRect(1).left() - row->chipRect(0).right() - 1, 8);

    const QRect personal = row->chipRect(1);
    QTest::mouseMove(row, personal.center());
    EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
    // Four pixels past the chip's edge lies in the middle of that gap, where there is no chip to
    // point at.
    QTest::mouseMove(row, QPoint(personal.right() + 4, personal.center().y()));
    EXPECT_NE(row->cursor().shape(), Qt::PointingHandCursor);
    get(QStringLiteral("newEventButton"))->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(clickChip(page, QStringLiteral("personal")));
    EXPECT_EQ(row->selectedScope(), QStringLiteral("personal"));
    EXPECT_NE(QApplication::focusWidget(), row);

    // Despite its name this is the top of the last chip, not a number of lines. It grows when the
    // chips wrap further.
    const int lines = row->chipRect(row->count() - 1).top();
    const int monthTop = page->monthCard()->mapTo(page, QPoint(0, 0)).y();
    resizeWindow(700, 800);
    settle();
    EXPECT_GT(row->chipRect(row->count() - 1).top(), lines);
    EXPECT_GT(page->monthCard()->mapTo(page, QPoint(0, 0)).y(), monthTop);
    // The row's last pixel is width() - 1. Each chip has to end at least kReach pixels before it,
    // on the wrapped lines too.
    for (int index = 0; index < row->count(); ++index)
        EXPECT_LE(row->chipRect(index).right(), row->width() - 1 - ScopeChipRow::kReach) << index;
}

} // namespace
} // namespace rurevuru
