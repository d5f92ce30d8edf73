/*
 * Brings the calendar into prepared states and saves pictures of them for the eye to judge; the
 * assertions guard the steps that lead to a picture, not its look. Each test signs in, fills the
 * database, opens /calendar and lets events settle, then drives size, focus, pointer or dialogs
 * before grabBoth() saves a light and a dark version. The fixed clock and time zone decide which
 * month opens and which day an event falls on, so the pictures do not follow the machine's date.
 */
#include "features/calendar/calendar_screen.h"
#include "features/calendar/event_form_dialog.h"
#include "features/calendar/month_grid.h"
#include "features/calendar/scope_chip_row.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"
#include "widgets/date_picker.h"
#include "widgets/overlay_host.h"
#include "widgets/picker_field.h"

#include <QApplication>
#include <QTest>

namespace rurevuru {
namespace {

using test::kNoon;

// Pictures of the calendar to look at, light and dark: a month of personal and campaign
// events at three window widths, the event form and its two pickers.
class CalendarGallery : public test::ScreenFixture
{
protected:
    // The month that opens and the day marked as today follow this clock, so it is set before a
    // page is built; the dates in fill() lie around it.
    CalendarGallery() { clock.setMicros(kNoon); }

    void fill()
    {
        const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
        const Campaign vale = db().createCampaign(
            QStringLiteral("The Long Winter of the Eastmarch Vale and its Drowned Bells"), QString());
        const Campaign mill = db().createCampaign(QString::fromUtf8("\xD7\x9E\xD7\xA1\xD7\xA2"), QString());
        // A null campaign makes a personal event. The start has no zone and is a local wall time;
        // it must parse, since the result is dereferenced at once.
        const auto add = [this](const QString& title, const char* start,
                                const std::optional<QString>& campaign) {
            db().createSession(campaign, std::nullopt, QString(),
                               *Timestamp::parse(QString::fromLatin1(start)), title);
        };
        add(QStringLiteral("Dentist"), "2025-12-02T09:30:00", std::nullopt);
        add(QStringLiteral("Session 4-The Lost Mine"), "2025-12-05T19:00:00", ash.uuid);
        add(QStringLiteral("Prep the crypt maps and the long list of handouts"), "2025-12-09T18:00:00",
            std::nullopt);
        add(QStringLiteral("Bells at midnight"), "2025-12-12T21:00:00", vale.uuid);
        add(QStringLiteral("Mill one-shot"), "2025-12-16T19:00:00", mill.uuid);
        add(QStringLiteral("Session 5"), "2025-12-19T19:00:00", ash.uuid);
        // Five events at the same hour crowd one day: i = 0, 2, 4 go to the long-named campaign
        // and i = 1, 3 to the other.
        for (int i = 0; i < 5; ++i)
            add(QStringLiteral("Winter fair %1").arg(i + 1), "2025-12-20T12:00:00",
                i % 2 ? ash.uuid : vale.uuid);
        add(QStringLiteral("Holiday game"), "2025-12-27T16:00:00", vale.uuid);
        // January 2 shares a week with December 31, so the December grid shows it among the days
        // after the month's end.
        add(QStringLiteral("New year session"), "2026-01-02T19:00:00", ash.uuid);
        db().pin(QStringLiteral("session"), QStringLiteral("00000000-0000-4000-8000-000000000005"));
    }

    // The name "form" gives calendar_form_light and calendar_form_dark. The theme is left dark
    // afterwards, which is harmless because the next call sets light first.
    void grabBoth(const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("calendar_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }

    // Wall times and the clock's day are read in this zone; the machine's own zone could move them
    // to another day.
    test::ScopedTimeZone zone{"America/New_York"};
};

TEST_F(CalendarGallery, MonthAtThreeWidths)
{
    startSignedIn();
    fill();
    go(QStringLiteral("/calendar"));
    settle();
    for (const int width : {1280, 1000, 700}) {
        resizeWindow(width, 1000);
        grabBoth(QStringLiteral("month_") + QString::number(width));
    }
}

// The marks the keyboard and the pointer leave on the painted controls: the ring on a tile of
// the focused grid while a day's "+" is under the pointer, then the ring on a chip of the
// focused row while another chip is under the pointer.
TEST_F(CalendarGallery, KeyboardAndPointerMarks)
{
    startSignedIn();
    fill();
    resizeWindow(1280, 1000);
    go(QStringLiteral("/calendar"));
    settle();
    auto* page = qobject_cast<CalendarScreen*>(currentPage());
    ASSERT_NE(page, nullptr);
    MonthGrid* grid = page->monthGrid();
    ScopeChipRow* row = page->scopeChips();
    // The key goes to whatever holds focus at that moment, so after a Tab the next press reaches
    // the newly focused widget.
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        test::settleEvents();
    };

    get(QStringLiteral("nextMonth"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    const int friday = grid->dayOf(QDate(2025, 12, 5));
    // The grid takes focus on its first day, so as many Right presses as the day's index end on
    // December 5; the next Tab steps into that day, to slot 0, its event tile.
    for (int day = 0; day < friday; ++day)
        press(Qt::Key_Right);
    press(Qt::Key_Tab);
    ASSERT_EQ(grid->current(), (MonthGrid::Control{friday, 0}));
    // The pointer rests on December 9 while the ring is on December 5, so one picture shows both
    // marks apart.
    QTest::mouseMove(grid,
                     grid->controlRect({grid->dayOf(QDate(2025, 12, 9)), MonthGrid::kAddSlot}).center());
    test::settleEvents();
    grabBoth(QStringLiteral("marks_grid"));

    get(QStringLiteral("newEventButton"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), row);
    ASSERT_EQ(row->current(), 1);
    QTest::mouseMove(row, row->chipRect(3).center());
    test::settleEvents();
    grabBoth(QStringLiteral("marks_chips"));
}

TEST_F(CalendarGallery, EventFormAndPickers)
{
    startSignedIn();
    fill();
    resizeWindow(1280, 900);
    go(QStringLiteral("/calendar"));
    settle();
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    settle();
    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("Session 6-The Frozen Gate")));
    grabBoth(QStringLiteral("form"));
    auto* dialog = get<EventFormDialog>(QStringLiteral("eventFormDialog"));
    ASSERT_TRUE(test::click(dialog->dateField()->box()));
    // Another day than today, so that both marks show.
    auto* dates = qobject_cast<DatePickerPanel*>(overlay()->panel());
    ASSERT_NE(dates, nullptr);
    ASSERT_TRUE(dates->select(QDate(2025, 12, 19)));
    grabBoth(QStringLiteral("date_picker"));
    // Leaves the picked day unconfirmed and closes the picker, so that the start field beneath can
    // be clicked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    ASSERT_TRUE(test::click(dialog->startField()->box()));
    grabBoth(QStringLiteral("time_picker"));
}

} // namespace
} // namespace rurevuru
