#include "data/store/app_database.h"
#include "features/calendar/calendar_screen.h"
#include "features/calendar/day_cell.h"
#include "features/calendar/filter_chip.h"
#include "features/calendar/legend_row.h"
#include "features/calendar/upcoming_item.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/admin_empty.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"

#include <QPushButton>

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

    DayCell* cellOf(CalendarScreen* page, QDate date) const
    {
        for (DayCell* cell : page->cells()) {
            if (cell->data().date == date)
                return cell;
        }
        return nullptr;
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
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 16))->data().tiles.size(), 2u);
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
        for (const DayTile& tile : cellOf(page, QDate(2025, 12, 16))->data().tiles)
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
    for (DayCell* cell : page->cells())
        EXPECT_TRUE(cell->data().tiles.empty());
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
    for (DayCell* cell : page->cells())
        EXPECT_TRUE(cell->data().tiles.empty());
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
    DayCell* today = cellOf(page, QDate(2025, 12, 15));
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->data().isToday);
    EXPECT_EQ(page->cells().front()->data().date, QDate(2025, 11, 30));
    EXPECT_FALSE(page->cells().front()->data().inMonth);

    const QStringList titles{QStringLiteral("January 2026"), QStringLiteral("December 2025"),
                             QStringLiteral("November 2025")};
    ASSERT_TRUE(click(QStringLiteral("nextMonth")));
    EXPECT_EQ(page->monthCard()->titleLabel()->text(), titles[0]);
    EXPECT_EQ(page->cells().front()->data().date, QDate(2025, 12, 28));
    EXPECT_EQ(page->cells()[4]->data().date, QDate(2026, 1, 1));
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
    const DayCell* cell = cellOf(page, QDate(2025, 12, 16));
    ASSERT_EQ(cell->data().tiles.size(), 1u);
    EXPECT_EQ(cell->data().tiles.front().time, QStringLiteral("7:00 PM"));
    ASSERT_EQ(page->upcomingItems().size(), 1);
    EXPECT_EQ(page->upcomingItems().front()->whenLabel()->text(), QStringLiteral("Tue, Dec 16  7:00 PM"));
    EXPECT_EQ(page->upcomingItems().front()->ownerLabel()->text(), QStringLiteral("Personal"));

    const QString path = QStringLiteral("/calendar/sessions/") + night.uuid;
    ASSERT_TRUE(click(QStringLiteral("eventTile-") + night.uuid));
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
    DayCell* busy = cellOf(page, QDate(2025, 12, 20));
    EXPECT_EQ(busy->data().tiles.size(), 3u);
    EXPECT_TRUE(busy->moreLabel()->isVisible());
    EXPECT_EQ(busy->moreLabel()->text(), QStringLiteral("+47 more"));
    DayCell* three = cellOf(page, QDate(2025, 12, 22));
    EXPECT_EQ(three->data().tiles.size(), 3u);
    EXPECT_FALSE(three->moreLabel()->isVisible());
    EXPECT_EQ(page->upcomingItems().size(), 10);
}

// A legend longer than the first screen is made in the turns after the page's first paint: it
// ends with every campaign in the list's order, a campaign added meanwhile among them. A day's
// tiles, made with its first event, come after its "+" for Tab.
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
        return page != nullptr && !page->legendPending() && page->legendRows().size() == names.size();
    }));
    QStringList legend;
    for (LegendRow* row : page->legendRows())
        legend << row->label();
    EXPECT_EQ(legend, names);
    EXPECT_FALSE(page->legendHint()->isVisible());

    DayCell* cell = cellOf(page, QDate(2025, 12, 16));
    QWidget* next = cell->addButton()->nextInFocusChain();
    while (next != nullptr && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->objectName(), QStringLiteral("eventTile-") + night.uuid);
}

TEST_F(CalendarScreenTest, CellsAreKeptAndRedrawOnlyWhenTheirEventsChange)
{
    startSignedIn();
    CalendarScreen* page = open();
    ASSERT_NE(page, nullptr);
    const QList<DayCell*> before = page->cells();
    const DayCellData quiet = cellOf(page, QDate(2025, 12, 3))->data();
    addEvent(QStringLiteral("Ash night"), QStringLiteral("2025-12-16T19:00:00"));
    settle();
    EXPECT_EQ(page->cells(), before);
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 16))->data().tiles.size(), 1u);
    // A cell whose day did not change is handed the same data and keeps it.
    EXPECT_FALSE(cellOf(page, QDate(2025, 12, 3))->setData(quiet));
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
    EXPECT_TRUE(cellOf(page, QDate(2025, 12, 17))->data().tiles.empty());
    EXPECT_EQ(page->upcomingItems().size(), 1);
    open();
    EXPECT_EQ(currentPage(), page);
    EXPECT_EQ(cellOf(page, QDate(2025, 12, 17))->data().tiles.size(), 1u);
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

} // namespace
} // namespace rurevuru
