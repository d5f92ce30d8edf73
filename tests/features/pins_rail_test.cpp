/*
 * Drives the rail of pinned items and its timer inside a running desktop shell: clicks, keys and
 * drags go in, and the checks read the widgets, the stored pins and the timer's state. Pins are
 * written to the database and show up in the rail afterwards, so tests settle or wait before they
 * look. Time is moved on with advance(), which lets timer values be compared as exact text.
 */
#include "shell_test_support.h"

#include "data/store/sqlite_statement.h"
#include "data/documents/pins_timer_state.h"
#include "data/sync/sync_controller.h"
#include "features/shell/app_shell.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/pin_row.h"
#include "features/shell/pins_rail.h"
#include "features/shell/pins_timer_block.h"
#include "state/auth_controller.h"
#include "state/combat_providers.h"
#include "state/object_value.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"
#include "widgets/app_icon_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// Adds shortcuts for the rail, its timer and its pins to the shell fixture. The widgets are looked
// up again on each call.
class PinsRailScreen : public test::ShellFixture
{
protected:
    PinsRail* rail() { return shell().desktopShell()->pinsRail(); }
    PinsTimerController& timer() { return state().read(pinsTimerProvider); }

    // Pins the new campaign at once, since the rail lists pins and not campaigns. The returned
    // uuid serves for routes and member changes.
    QString campaign(const QString& name)
    {
        const QString uuid = db().createCampaign(name, QString()).uuid;
        db().pin(QStringLiteral("campaign"), uuid);
        return uuid;
    }

    // The stored pins by the titles their rows show.
    std::string storedOrder()
    {
        // The order is read from the database, not from the rows, so a drag that moved widgets
        // without storing anything would show here. The sort is stable: pins with equal sortOrder
        // keep the order the database gave.
        std::vector<EntityPin> pins = db().allPins();
        std::stable_sort(pins.begin(), pins.end(),
                         [](const EntityPin& a, const EntityPin& b) { return a.sortOrder < b.sortOrder; });
        QStringList titles;
        for (const EntityPin& pin : pins)
            titles << rail()->view(pin).title;
        return titles.join(QLatin1Char(',')).toStdString();
    }

    // The event goes straight to the target, even when the pointer lies outside it, as it does
    // during a drag. A release reports no held button, because Qt leaves the released one out of
    // buttons().
    void mouse(QWidget* target, QEvent::Type type, QPoint global)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, target->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Drags the row at `from` by its handle to the pointer position over the row at `over`.
    void dragRow(int from, int over, int offset)
    {
        QWidget* handle = rail()->rows()[from]->handle();
        const QPoint start = handle->mapToGlobal(handle->rect().center());
        PinRow* target = rail()->rows()[over];
        // Taken before the press, while the rows still stand in their old places. The offset
        // counts from the middle of the target row: +6 on the last of three rows puts the dragged
        // row after it, -6 on the first puts it before.
        const QPoint end = target->mapToGlobal(QPoint(20, target->height() / 2 + offset));
        mouse(handle, QEvent::MouseButtonPress, start);
        EXPECT_TRUE(rail()->rows()[from]->isDragged()) << "the drag starts on the press";
        mouse(handle, QEvent::MouseMove, (start + end) / 2);
        mouse(handle, QEvent::MouseMove, end);
        mouse(handle, QEvent::MouseButtonRelease, end);
        settle();
    }

    QLineEdit* timerField() { return get<QLineEdit>(QStringLiteral("pinsTimerField")); }
    QString timerTip() { return get<AppIconButton>(QStringLiteral("pinsTimerToggle"))->toolTip(); }
};

// A press on a row's grip that lets go where it picked the row up leaves the pinned list as
// it was: nothing is queued for the server.
TEST_F(PinsRailScreen, AGripPressedAndLetGoInPlaceQueuesNothing)
{
    startSignedIn();
    campaign(QStringLiteral("Alpha"));
    campaign(QStringLiteral("Beta"));
    settle();
    ASSERT_EQ(rail()->rows().size(), 2);
    // Creating and pinning the campaigns may have queued changes of their own. They are cleared
    // first, so the count of 0 at the end speaks for the press and release alone.
    std::vector<std::int64_t> sent;
    for (const RowMap& row : db().pendingOutbox())
        sent.push_back(columnOf(row, "id").toInt());
    db().clearOutboxRows(sent);
    QWidget* handle = rail()->rows()[1]->handle();
    const QPoint at = handle->mapToGlobal(handle->rect().center());
    mouse(handle, QEvent::MouseButtonPress, at);
    mouse(handle, QEvent::MouseButtonRelease, at);
    settle();
    EXPECT_EQ(storedOrder(), "Alpha,Beta");
    EXPECT_EQ(db().pendingOutboxCount(), 0);
}

// Covers the count, the empty text, the hint, reordering and what refreshes the rows. The count
// has a singular form for one item, and the hint is hidden with one pin and shown with three.
TEST_F(PinsRailScreen, HeaderListHintAndReorderByHandle)
{
    startSignedIn();
    EXPECT_TRUE(get(QStringLiteral("pinsEmpty"))->isVisible());
    EXPECT_EQ(get<TextLabel>(QStringLiteral("pinsCount"))->text(), QStringLiteral("  0 items"));

    const QString a = campaign(QStringLiteral("Alpha"));
    settle();
    EXPECT_EQ(get<TextLabel>(QStringLiteral("pinsCount"))->text(), QStringLiteral("  1 item"));
    EXPECT_FALSE(get(QStringLiteral("pinsHint"))->isVisible());
    EXPECT_FALSE(get(QStringLiteral("pinsEmpty"))->isVisible());

    const QString b = campaign(QStringLiteral("Beta"));
    const QString c = campaign(QStringLiteral("Gamma"));
    settle();
    EXPECT_TRUE(get(QStringLiteral("pinsHint"))->isVisible());
    ASSERT_EQ(rail()->rows().size(), 3);
    // Kept to compare the widget itself after the drag: the same object must turn up at index 2.
    PinRow* first = rail()->rows()[0];

    dragRow(0, 2, 6);
    EXPECT_EQ(storedOrder(), "Beta,Gamma,Alpha");
    ASSERT_EQ(rail()->rows().size(), 3);
    EXPECT_EQ(rail()->rows()[2], first) << "rows move; they are not made again";
    EXPECT_EQ(rail()->rows()[2]->view().title, QStringLiteral("Alpha"));

    dragRow(2, 0, -6);
    EXPECT_EQ(storedOrder(), "Alpha,Beta,Gamma");

    // A new member updates its row in place; the timer's tick leaves the rows alone.
    PinRow* second = rail()->rows()[1];
    db().addMember(b, QStringLiteral("Ann"));
    EXPECT_TRUE(waitUntil(
        [&] { return second->view().subtitle == QStringLiteral("Campaign \u00B7 Player \u00B7 1 member"); }));
    EXPECT_EQ(rail()->rows()[1], second);
    timer().setPresetMinutes(1);
    // The timer's write is pushed and the account pulled again; let that sync end first.
    advance(2s);
    // A pull can change lists the rail watches and so raise its refresh count. The count is taken
    // only when no push or pull is running and the outbox is empty; otherwise a late sync would
    // look like a refresh caused by the tick.
    SyncController& sync = state().read(syncControllerProvider).get();
    ASSERT_TRUE(
        waitUntil([&] { return !sync.flushing() && !auth().syncing() && db().pendingOutbox().empty(); }));
    settle();
    const int refreshes = rail()->refreshCount();
    // The text must change while the refresh count stays, which proves that the timer did tick in
    // those three seconds.
    const QString shown = get<QLineEdit>(QStringLiteral("pinsTimerField"))->text();
    advance(3s); // the clock and the timer's ticks
    EXPECT_NE(get<QLineEdit>(QStringLiteral("pinsTimerField"))->text(), shown);
    EXPECT_EQ(rail()->refreshCount(), refreshes);
}

// A campaign pin opens its own page, while an encounter pin makes its fight the live one and opens
// the shared combat page. Both encounter rows share that route, so both become active although one
// fight was started.
TEST_F(PinsRailScreen, OpenUnpinEncounterAndHide)
{
    startSignedIn();
    const QString camp = campaign(QStringLiteral("Fen"));
    const Encounter fight = db().createEncounter(QStringLiteral("Ambush"), camp);
    const Encounter other = db().createEncounter(QStringLiteral("Bridge"), std::nullopt);
    db().pin(QStringLiteral("encounter"), fight.uuid);
    db().pin(QStringLiteral("encounter"), other.uuid);
    settle();
    ASSERT_EQ(rail()->rows().size(), 3);

    EXPECT_TRUE(test::click(rail()->rows()[0]));
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + camp);
    EXPECT_TRUE(rail()->rows()[0]->isActive());

    EXPECT_TRUE(test::click(rail()->rows()[1]));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/combat"));
    EXPECT_FALSE(rail()->rows()[0]->isActive());
    EXPECT_TRUE(rail()->rows()[1]->isActive());
    EXPECT_TRUE(rail()->rows()[2]->isActive()) << "every encounter pin is active on the combat page";
    EXPECT_TRUE(waitUntil(
        [&] { return rail()->rows()[1]->view().subtitle.startsWith(QStringLiteral("Live combat")); }));
    bool active = false;
    for (const Encounter& encounter : state().read(encountersProvider).state().latestOr({}))
        active = active || (encounter.uuid == fight.uuid && encounter.isActive);
    EXPECT_TRUE(active);

    // Unpin removes the pin as it is stored, an older type spelling included.
    storePins({{QStringLiteral("Combat"), QStringLiteral("legacy")}});
    // The stored pins and the rows must both fall from 4 to 3. A removal that corrected the
    // spelling first would miss the stored "Combat" and leave its pin behind.
    ASSERT_EQ(rail()->rows().size(), 4);
    EXPECT_TRUE(test::click(rail()->rows()[3]->findChild<AppIconButton*>(QStringLiteral("pinUnpin"))));
    settle();
    EXPECT_EQ(db().allPins().size(), 3u);
    EXPECT_EQ(rail()->rows().size(), 3);
    EXPECT_TRUE(test::click(rail()->rows()[0]->findChild<AppIconButton*>(QStringLiteral("pinUnpin"))));
    settle();
    EXPECT_EQ(rail()->rows().size(), 2);

    EXPECT_TRUE(click(QStringLiteral("pinsHide")));
    settle();
    EXPECT_TRUE(state().read(pinsRailCollapsedProvider).get());
    EXPECT_FALSE(rail()->isVisible());
}

// Types each text and leaves with Enter. The expected time comes from parsePinsTimerInput, so the
// loop checks that field, parser and timer agree; the one fixed value is 90s as 01:30. Readable
// text sets the timer without starting it, to count down, or up when the time is zero. Unreadable
// text leaves the time alone.
TEST_F(PinsRailScreen, TypedTimesThroughTheField)
{
    startSignedIn();
    const QString inputs[] = {QStringLiteral("90s"),  QStringLiteral("1.5h"),    QStringLiteral("5"),
                              QStringLiteral("1:30"), QStringLiteral("1:02:03"), QStringLiteral(""),
                              QStringLiteral("1e9h"), QStringLiteral("99:99"),   QStringLiteral("1:2:3:4"),
                              QStringLiteral("-5"),   QStringLiteral("  90 S ")};
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        // The preset starts a run and the toggle pauses it, so each text meets a timer standing at
        // ten minutes and nothing carries over from the text before.
        timer().setPresetMinutes(10);
        timer().toggleRunning();
        settle();
        const QString before = timerField()->text();
        timerField()->setFocus();
        timerField()->selectAll();
        // The old time is deleted first because the empty input presses no key and would otherwise
        // leave it standing.
        QTest::keyClick(timerField(), Qt::Key_Delete);
        QTest::keyClicks(timerField(), input);
        QTest::keyClick(timerField(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(timerField()->hasFocus()) << "Enter gives the focus up";
        const std::optional<std::int64_t> parsed = parsePinsTimerInput(input);
        EXPECT_FALSE(timer().get().running);
        if (parsed) {
            EXPECT_EQ(timerField()->text(), PinsTimerBlock::fmt(*parsed));
            EXPECT_EQ(timer().get().mode, *parsed == 0 ? QStringLiteral("up") : QStringLiteral("down"));
        } else {
            EXPECT_EQ(timerField()->text(), input) << "unreadable text stays until the next update";
            EXPECT_EQ(PinsTimerBlock::fmt(timer().displayMs()), before);
        }
    }
    EXPECT_EQ(PinsTimerBlock::fmt(*parsePinsTimerInput(QStringLiteral("90s"))), QStringLiteral("01:30"));
    // Any update shows the display again.
    timerField()->setFocus();
    timerField()->selectAll();
    QTest::keyClicks(timerField(), QStringLiteral("abc"));
    QTest::keyClick(timerField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(timerField()->text(), QStringLiteral("abc"));
    db().createCampaign(QStringLiteral("Nudge"), QString());
    // The timer is not running, so the display cannot move on during the wait and the expected
    // text can be worked out once.
    const QString display = PinsTimerBlock::fmt(timer().displayMs());
    EXPECT_TRUE(waitUntil([&] { return timerField()->text() == display; }));
}

TEST_F(PinsRailScreen, AClickIntoTheTimerSelectsItsTimeAndASecondClickPlacesTheCaret)
{
    startSignedIn();
    QLineEdit* field = timerField();
    // The field has to start without the focus, or the first click would already be one inside a
    // focused field.
    field->clearFocus();
    settle();
    ASSERT_FALSE(field->text().isEmpty());
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    settle();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), field->text()) << "typing replaces the whole time";
    QTest::keyClicks(field, QStringLiteral("5"));
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    EXPECT_TRUE(field->selectedText().isEmpty()) << "a click inside the focused field only moves the caret";
    field->clearFocus();
    settle();
}

// Walks one timer through typed, running, paused by focus, preset, cleared and folded. Each part
// starts from the state the one before it left, so steps cannot be moved or dropped on their own.
TEST_F(PinsRailScreen, ButtonsFocusPauseAndFolding)
{
    startSignedIn();
    timerField()->setFocus();
    timerField()->selectAll();
    QTest::keyClicks(timerField(), QStringLiteral("90s"));
    // Leaving the field applies the typed time as Enter does, but does not start it: the tip still
    // offers a start.
    timerField()->clearFocus();
    settle();
    EXPECT_EQ(timerField()->text(), QStringLiteral("01:30"));
    EXPECT_EQ(timerTip(), QStringLiteral("Start timer"));
    EXPECT_TRUE(click(QStringLiteral("pinsTimerToggle")));
    EXPECT_EQ(timerTip(), QStringLiteral("Pause timer"));
    advance(30s);
    EXPECT_TRUE(waitUntil([&] { return timerField()->text() == QStringLiteral("01:00"); }));

    // The cursor in the field pauses the run at the shown value; typing is never overwritten.
    timerField()->setFocus();
    settle();
    EXPECT_FALSE(timer().get().running);
    QTest::keyClicks(timerField(), QStringLiteral("x"));
    // Touches the timer's state while the field has the focus; the typed x must survive that.
    timer().setHidden(false);
    settle();
    EXPECT_TRUE(timerField()->text().endsWith(QLatin1Char('x')));
    timerField()->clearFocus();
    // Text that changes nothing stays until the rail is next rebuilt: a change of a list it
    // watches (the sync's outbox writes are no such change). Focus changes reach the field
    // through the window's activation, which a busy machine may deliver a little later.
    db().createCampaign(QStringLiteral("Nudge"), QString());
    // The focus paused the run at 90 - 30 = 60 seconds and the typed x changed nothing, so 01:00
    // is the value to come back.
    EXPECT_TRUE(waitUntil([&] { return timerField()->text() == QStringLiteral("01:00"); }))
        << timerField()->text().toStdString();

    EXPECT_TRUE(click(QStringLiteral("pinsTimerPreset5")));
    EXPECT_TRUE(timer().get().running);
    EXPECT_EQ(timerField()->text(), QStringLiteral("05:00"));
    EXPECT_TRUE(click(QStringLiteral("pinsTimerPreset1")));
    EXPECT_EQ(timerField()->text(), QStringLiteral("01:00")) << "a preset replaces a run in progress";

    // Clearing returns to counting up from zero, the same mode a typed zero gives.
    EXPECT_TRUE(click(QStringLiteral("pinsTimerClear")));
    EXPECT_FALSE(timer().get().running);
    EXPECT_EQ(timer().get().mode, QStringLiteral("up"));
    EXPECT_EQ(timerField()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(get(QStringLiteral("pinsTimerOpen"))->isVisible());

    // Folding swaps the open block for one with its own display and toggle. Both work on the same
    // timer, so the folded toggle stops the run that the preset started.
    EXPECT_TRUE(click(QStringLiteral("pinsTimerPreset10")));
    EXPECT_TRUE(click(QStringLiteral("pinsTimerHide")));
    EXPECT_FALSE(get(QStringLiteral("pinsTimerOpen"))->isVisible());
    EXPECT_TRUE(get(QStringLiteral("pinsTimerFolded"))->isVisible());
    EXPECT_TRUE(timer().get().running) << "folding keeps it running";
    EXPECT_EQ(get<TextLabel>(QStringLiteral("pinsTimerDisplay"))->text(), QStringLiteral("10:00"));
    EXPECT_TRUE(click(QStringLiteral("pinsTimerFoldedToggle")));
    EXPECT_FALSE(timer().get().running);
    EXPECT_TRUE(click(QStringLiteral("pinsTimerShow")));
    EXPECT_TRUE(get(QStringLiteral("pinsTimerOpen"))->isVisible());
}

} // namespace
} // namespace rurevuru
