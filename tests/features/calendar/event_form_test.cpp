/*
 * Drives the event form through the calendar page as a user would and checks the row that ends in
 * the database. The location's scope decides the visibility the form starts with, and the way it
 * is opened decides the date; a test then types, picks from overlay panels and schedules or
 * leaves. The dialog and the picker panels come and go, so form() and picker() look them up
 * afresh, and stored() settles before reading so that a click's write has been reported. Ways out
 * that must not write end with an empty store.
 */
#include "features/calendar/calendar_screen.h"
#include "features/calendar/event_form_dialog.h"
#include "features/calendar/month_grid.h"
#include "state/calendar_providers.h"
#include "state/state_container.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/date_picker.h"
#include "widgets/overlay_host.h"
#include "widgets/picker_field.h"
#include "widgets/time_picker.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

#include <sqlite3.h>

namespace rurevuru {
namespace {

using test::kNoon;

class EventFormTest : public test::ScreenFixture
{
protected:
    EventFormTest() { clock.setMicros(kNoon); }

    // The result is null when the location leads to another kind of page. The scope in the query
    // belongs to the location, and another scope gives another page.
    CalendarScreen* open(const QString& location = QStringLiteral("/calendar"))
    {
        go(location);
        settle();
        return qobject_cast<CalendarScreen*>(currentPage());
    }

    // Null once the dialog has closed, which is how the tests tell that a cancel or a schedule
    // went through.
    EventFormDialog* form() const { return find<EventFormDialog>(QStringLiteral("eventFormDialog")); }

    // A click on the "+" of the grid's day showing the date.
    static bool clickAdd(CalendarScreen* page, QDate date)
    {
        MonthGrid* grid = page->monthGrid();
        const QRect box = grid->controlRect({grid->dayOf(date), MonthGrid::kAddSlot});
        // An empty box leaves nothing to click. The failure is recorded here with the date, and
        // the false result lets the caller's ASSERT_TRUE stop the test.
        if (box.isEmpty() || !grid->isVisible()) {
            ADD_FAILURE() << "No day " << date.toString().toStdString();
            return false;
        }
        QTest::mouseClick(grid, Qt::LeftButton, {}, box.center());
        test::settleEvents();
        return true;
    }

    // Settling comes first because a write reaches the provider by way of events; a read straight
    // after the click could still give the old list.
    std::vector<CalendarSession> stored()
    {
        settle();
        return state().read(sessionsProvider).state().data();
    }

    // Null both when no overlay is open and when it holds another kind of panel, so a caller's
    // ASSERT_NE also checks that the click opened the right picker.
    template <typename Panel> Panel* picker() const
    {
        OverlayLayer* layer = overlay();
        return layer ? qobject_cast<Panel*>(layer->panel()) : nullptr;
    }

    test::ScopedTimeZone zone{"America/New_York"};
};

TEST_F(EventFormTest, NewEventAndADaysPlusOpenTheFormOnTheirDate)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    struct Case
    {
        QString location;
        std::optional<QDate> cellDate; // the day's "+", or "New event"
        QString date;
        QVariant visibility;
        QString trigger;
    };
    // The address sets the visibility and the way in sets the date: "New event" takes the clock's
    // day, 12/15/2025, while a day's "+" takes its own day, even January 3, which the December
    // grid shows after the month's end.
    const Case cases[] = {
        {QStringLiteral("/calendar"), std::nullopt, QStringLiteral("12/15/2025"), QString(),
         QStringLiteral("Personal-only me")},
        {QStringLiteral("/calendar?scope=personal"), QDate(2025, 12, 24), QStringLiteral("12/24/2025"),
         QString(), QStringLiteral("Personal-only me")},
        {QStringLiteral("/calendar?scope=") + ash.uuid, QDate(2026, 1, 3), QStringLiteral("01/03/2026"),
         ash.uuid, QStringLiteral("Shared-Tomb of Ash party")},
    };
    for (const Case& c : cases) {
        CalendarScreen* page = open(c.location);
        ASSERT_NE(page, nullptr);
        if (c.cellDate)
            ASSERT_TRUE(clickAdd(page, *c.cellDate));
        else
            ASSERT_TRUE(click(QStringLiteral("newEventButton")));
        settle();
        EventFormDialog* dialog = form();
        ASSERT_NE(dialog, nullptr) << c.location.toStdString();
        EXPECT_EQ(dialog->dateField()->value(), c.date);
        EXPECT_EQ(dialog->startField()->value(), QStringLiteral("07:00 PM"));
        EXPECT_EQ(dialog->endField()->value(), QStringLiteral("10:00 PM"));
        EXPECT_EQ(dialog->visibility()->value(), c.visibility);
        EXPECT_EQ(dialog->visibility()->triggerText(), c.trigger);
        // The title is the one field without a default, so the cursor starts there and Schedule
        // stays disabled until it is filled.
        EXPECT_TRUE(dialog->titleField()->lineEdit()->hasFocus());
        EXPECT_FALSE(dialog->scheduleButton()->isEnabled());
        // The dialog must be gone before the next case opens its page; the three cancelled forms
        // together must also leave the store empty.
        ASSERT_TRUE(click(QStringLiteral("eventCancel")));
        settle();
        EXPECT_EQ(form(), nullptr);
    }
    EXPECT_TRUE(stored().empty());
}

TEST_F(EventFormTest, OnAShortWindowOnlyTheFieldsScroll)
{
    startSignedIn();
    resizeWindow(1440, 878);
    open();
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    settle();
    auto* dialog = find<AppDialog>(QStringLiteral("eventFormAppDialog"));
    ASSERT_NE(dialog, nullptr);
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // If the form fitted, the scroll bar's range would be 0 to 0 and the loop below would check
    // the same position twice and prove nothing.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the form is taller than the dialog here";
    QWidget* schedule = form()->scheduleButton();
    // The widget's whole rectangle, in the dialog's coordinates, must lie inside the dialog; a
    // button cut off at the lower edge does not count as in view.
    const auto inView = [dialog](QWidget* widget) {
        return dialog->rect().contains(QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size()));
    };
    for (int value : {0, scroll->verticalScrollBar()->maximum()}) {
        scroll->verticalScrollBar()->setValue(value);
        settle();
        EXPECT_FALSE(scroll->isAncestorOf(schedule));
        EXPECT_FALSE(scroll->isAncestorOf(dialog->titleLabel()));
        EXPECT_TRUE(inView(schedule)) << value;
        EXPECT_TRUE(inView(dialog->titleLabel())) << value;
    }
    grab(QStringLiteral("event_form_short_window"));
}

TEST_F(EventFormTest, ScheduleWritesALocalEventOfTheChosenCampaign)
{
    startSignedIn();
    const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
    CalendarScreen* page = open();
    ASSERT_TRUE(clickAdd(page, QDate(2025, 12, 20)));
    settle();
    // The spaces around the title, and those around the location below, must be gone from the
    // stored row.
    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("  Session 4-The Lost Mine ")));
    ASSERT_TRUE(choose(QStringLiteral("eventVisibility"), QStringLiteral("Shared-Tomb of Ash party")));
    ASSERT_TRUE(type(QStringLiteral("eventLocation"), QStringLiteral(" Discord ")));
    ASSERT_TRUE(type(QStringLiteral("eventNotes"), QStringLiteral("Bring the map")));
    ASSERT_TRUE(click(QStringLiteral("eventSchedule")));
    settle();
    EXPECT_EQ(form(), nullptr);

    const std::vector<CalendarSession> sessions = stored();
    ASSERT_EQ(sessions.size(), 1u);
    const CalendarSession& event = sessions.front();
    EXPECT_EQ(event.title, QStringLiteral("Session 4-The Lost Mine"));
    EXPECT_EQ(event.campaignUuid, ash.uuid);
    EXPECT_EQ(event.location, QStringLiteral("Discord"));
    EXPECT_EQ(event.notes, QStringLiteral("Bring the map"));
    // Written as local wall time, without a zone.
    EXPECT_FALSE(event.startsAt.isUtc());
    // The day comes from the clicked "+" and the hours from the form's untouched defaults, 7 PM to
    // 10 PM.
    EXPECT_EQ(event.startsAt.toIso(), QStringLiteral("2025-12-20T19:00:00.000"));
    ASSERT_TRUE(event.endsAt.has_value());
    EXPECT_EQ(event.endsAt->toIso(), QStringLiteral("2025-12-20T22:00:00.000"));
    // The page opened before the dialog has the new tile without being opened again.
    EXPECT_EQ(page->monthGrid()->day(page->monthGrid()->dayOf(QDate(2025, 12, 20))).tiles.size(), 1u);
    EXPECT_EQ(currentPath(), QStringLiteral("/calendar"));
}

TEST_F(EventFormTest, ATitleIsCutTo160AndABlankOneCannotBeScheduled)
{
    startSignedIn();
    open();
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    settle();
    EventFormDialog* dialog = form();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* title = dialog->titleField()->lineEdit();

    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("    ")));
    EXPECT_FALSE(dialog->scheduleButton()->isEnabled());
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    EXPECT_EQ(form(), dialog) << "Enter on a blank title does nothing";

    QApplication::clipboard()->setText(QString(200, QLatin1Char('x')));
    title->selectAll();
    // Pasting over the selected blanks offers 200 characters, of which the field keeps the first
    // 160; Enter, which did nothing before, now schedules.
    QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(title->text().size(), 160);
    EXPECT_TRUE(dialog->scheduleButton()->isEnabled());
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    EXPECT_EQ(form(), nullptr);
    const std::vector<CalendarSession> sessions = stored();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions.front().title, QString(160, QLatin1Char('x')));
    EXPECT_FALSE(sessions.front().campaignUuid.has_value());
}

TEST_F(EventFormTest, EachPickerChangesItsValueOnlyWhenChosen)
{
    startSignedIn();
    open();
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    settle();
    EventFormDialog* dialog = form();
    ASSERT_NE(dialog, nullptr);

    // Cancelled first, then chosen.
    for (const bool choose : {false, true}) {
        ASSERT_TRUE(test::click(dialog->dateField()->box()));
        auto* dates = picker<DatePickerPanel>();
        ASSERT_NE(dates, nullptr);
        // In the second round this also shows that March 7, selected and then cancelled in the
        // first, left no trace.
        EXPECT_EQ(dates->selected(), QDate(2025, 12, 15));
        ASSERT_TRUE(dates->select(QDate(2025, 3, 7)));
        ASSERT_TRUE(test::click(choose ? dates->okButton() : dates->cancelButton()));
        settle();
        EXPECT_EQ(dialog->dateField()->value(),
                  choose ? QStringLiteral("03/07/2025") : QStringLiteral("12/15/2025"));
        // With the picker closed, the overlay left is the form's own dialog, so neither OK nor
        // Cancel took the form down too.
        EXPECT_EQ(overlay(), get<AppDialog>(QStringLiteral("eventFormAppDialog"))->layer());

        for (const bool start : {true, false}) {
            PickerField* field = start ? dialog->startField() : dialog->endField();
            // Matters in the cancelled round, where Escape must leave the defaults, 07:00 PM and
            // 10:00 PM, as they were.
            const QString before = field->value();
            ASSERT_TRUE(test::click(field->box()));
            auto* times = picker<TimePickerPanel>();
            ASSERT_NE(times, nullptr);
            times->setTime(start ? QTime(23, 0) : QTime(2, 0));
            if (choose)
                ASSERT_TRUE(test::click(times->okButton()));
            else
                QTest::keyClick(times->editor(), Qt::Key_Escape);
            settle();
            EXPECT_EQ(field->value(),
                      choose ? (start ? QStringLiteral("11:00 PM") : QStringLiteral("02:00 AM")) : before);
        }
    }
    // 23:00 to 02:00 on 03/07/2025 ends on the 8th.
    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("Late night")));
    ASSERT_TRUE(click(QStringLiteral("eventSchedule")));
    const std::vector<CalendarSession> sessions = stored();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions.front().startsAt.toIso(), QStringLiteral("2025-03-07T23:00:00.000"));
    EXPECT_EQ(sessions.front().endsAt->toIso(), QStringLiteral("2025-03-08T02:00:00.000"));
}

TEST_F(EventFormTest, ADayOutsideThePickersYearsIsShownAndKept)
{
    startSignedIn();
    CalendarScreen* page = open();
    // The page is asked directly because the grid showing December 2025 has no "+" for a day in
    // 1969.
    page->editEvent(QDate(1969, 12, 31));
    settle();
    EventFormDialog* dialog = form();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dateField()->value(), QStringLiteral("12/31/1969"));
    ASSERT_TRUE(test::click(dialog->dateField()->box()));
    auto* dates = picker<DatePickerPanel>();
    ASSERT_NE(dates, nullptr);
    // The picker moves 12/31/1969 to its first day, 1/1/1970, for its own selection; cancelling
    // must not carry that day back into the field.
    EXPECT_EQ(dates->selected(), QDate(1970, 1, 1));
    ASSERT_TRUE(test::click(dates->cancelButton()));
    settle();
    EXPECT_EQ(dialog->dateField()->value(), QStringLiteral("12/31/1969"));
}

TEST_F(EventFormTest, AScopeOfAnUnknownCampaignShowsThePlaceholderAndIsWritten)
{
    startSignedIn();
    open(QStringLiteral("/calendar?scope=gone-campaign"));
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    settle();
    EventFormDialog* dialog = form();
    ASSERT_NE(dialog, nullptr);
    // No option matches the scope's campaign, so nothing is selected, yet the form keeps the uuid
    // and writes it to the row.
    EXPECT_EQ(dialog->visibility()->currentIndex(), -1);
    EXPECT_EQ(dialog->visibility()->triggerText(), QStringLiteral("Select a campaign"));
    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("Orphan")));
    ASSERT_TRUE(click(QStringLiteral("eventSchedule")));
    const std::vector<CalendarSession> sessions = stored();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions.front().campaignUuid, QStringLiteral("gone-campaign"));
}

TEST_F(EventFormTest, AFailedWriteIsToldNotSwallowed)
{
    startSignedIn();
    CalendarScreen* page = open();
    // A TEMP trigger exists only on the connection that made it, so it is created on the
    // database's own handle. RAISE(ABORT) makes the insert fail with this text, which the snack
    // bar must then pass on.
    ASSERT_EQ(sqlite3_exec(db().ready(),
                           "CREATE TEMP TRIGGER refuse_sessions BEFORE INSERT ON main.calendar_sessions "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("Session 5")));
    ASSERT_TRUE(click(QStringLiteral("eventSchedule")));
    settle();
    EXPECT_EQ(form(), nullptr);
    // The typed event is gone with the dialog; the user hears why instead of finding nothing.
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(currentPage(), page);
}

TEST_F(EventFormTest, ThePageGoneUnderTheDialogWritesNothing)
{
    startSignedIn();
    // QPointer turns null when its object is destroyed, so the test can check that the page and
    // the button are really gone without touching freed memory.
    QPointer<CalendarScreen> page = open();
    ASSERT_TRUE(click(QStringLiteral("newEventButton")));
    settle();
    ASSERT_NE(form(), nullptr);
    ASSERT_TRUE(type(QStringLiteral("eventTitle"), QStringLiteral("Never written")));
    QPointer<QPushButton> schedule = form()->scheduleButton();
    // Another scope is another page: the one under the dialog goes, and its dialog with it.
    go(QStringLiteral("/calendar?scope=personal"));
    settle();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(form(), nullptr);
    EXPECT_TRUE(schedule.isNull());
    EXPECT_TRUE(stored().empty());
}

} // namespace
} // namespace rurevuru
