/*
 * Checks which key presses the frame answers, where they lead, and that the field or dialog
 * holding the focus neither loses text nor lets a shortcut through where it should not. Presses go
 * through the fixture's press(), which sends them to the focused widget, so each test first
 * decides where the focus lies. Results are read back from the router's location, the count of
 * open palettes and the text of a field. The digit shortcuts depend on the stored order of the
 * pins, so the pins are written before the keys are pressed.
 */
#include "shell_test_support.h"

#include "app/router_host.h"
#include "features/shell/app_shell.h"
#include "features/shell/app_shell_state.h"
#include "state/auth_controller.h"
#include "state/combat_providers.h"
#include "state/object_value.h"
#include "state/router_state.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/route_page.h"
#include "widgets/app_confirm.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace rurevuru {
namespace {

class ShellShortcuts : public test::ShellFixture
{
protected:
    bool encounterActive(const QString& uuid) const
    {
        // The answer is false as well when the list has no value yet or holds no encounter with
        // this uuid.
        const auto& encounters = state().read(encountersProvider).state().latest();
        if (encounters)
            for (const Encounter& encounter : *encounters)
                if (encounter.uuid == uuid)
                    return encounter.isActive;
        return false;
    }
};

TEST_F(ShellShortcuts, TableActsWithExactlyItsModifiersFromTheFrameOnly)
{
    startSignedIn();
    const test::WindowStore db(state().read(databaseProvider).get());
    const QString encounter = db.createEncounter(QStringLiteral("Goblin ambush"), std::nullopt).uuid;
    // The position in this list is the digit that opens the pin: h1 is Ctrl+1 and m1 is Ctrl+6.
    // Seven pins are stored, which leaves Ctrl+9 without one. The spaces and the capital in the
    // third type are deliberate input, for storePins writes types untouched.
    storePins({{"character", "h1"},
               {"calendar_session", "s1"},
               {" Combat ", encounter},
               {"campaign", "c1"},
               {"npc", "n1"},
               {"map", "m1"},
               {"character", "a/b?c#d"}});

    // Where the keyboard focus lies when the key is pressed: in a text field of the page, on the
    // shell widget itself, or in a confirm dialog.
    enum class Focus { PageField, Frame, Dialog };
    const struct
    {
        const char* name;
        Focus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        const char* path; // where the press leads from "/"
    } cases[] = {
        {"Ctrl+1 in a field opens a character pin", Focus::PageField, Qt::Key_1, Qt::ControlModifier, false,
         "/characters/h1"},
        {"a stored calendar_session pin opens the calendar", Focus::PageField, Qt::Key_2, Qt::ControlModifier,
         false, "/calendar"},
        {"an encounter pin stored as Combat shows combat", Focus::Frame, Qt::Key_3, Qt::ControlModifier,
         false, "/combat"},
        {"campaign pin", Focus::Frame, Qt::Key_4, Qt::ControlModifier, false, "/campaigns/c1"},
        {"npc pin, on a key repeat", Focus::Frame, Qt::Key_5, Qt::ControlModifier, true, "/npcs/n1"},
        {"a pin of another type does nothing", Focus::Frame, Qt::Key_6, Qt::ControlModifier, false, "/"},
        {"an identifier is one path segment", Focus::Frame, Qt::Key_7, Qt::ControlModifier, false,
         "/characters/a%2Fb%3Fc%23d"},
        {"fewer pins than the digit", Focus::Frame, Qt::Key_9, Qt::ControlModifier, false, "/"},
        {"a keypad digit never counts", Focus::PageField, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier,
         false, "/"},
        {"Ctrl+Shift+1 is not Ctrl+1", Focus::PageField, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier,
         false, "/"},
        {"Ctrl+Alt+1 is not Ctrl+1", Focus::PageField, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier,
         false, "/"},
        {"Meta+1 is not Ctrl+1", Focus::PageField, Qt::Key_1, Qt::MetaModifier, false, "/"},
        {"Ctrl+comma in a field opens the account settings", Focus::PageField, Qt::Key_Comma,
         Qt::ControlModifier, false, "/settings/account"},
        {"Ctrl+comma in a dialog does nothing", Focus::Dialog, Qt::Key_Comma, Qt::ControlModifier, false,
         "/"},
        {"Ctrl+1 in a dialog does nothing", Focus::Dialog, Qt::Key_1, Qt::ControlModifier, false, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the root, so an expected path of "/" means that the press
        // led nowhere.
        go(QStringLiteral("/"));
        // Empty until the dialog calls back. The callback holds a reference to this variable of
        // the loop body, so the dialog must be answered before the pass ends.
        std::optional<bool> answered;
        if (c.focus == Focus::PageField)
            focusPageField();
        else if (c.focus == Focus::Dialog)
            showAppConfirm(currentPage(), QStringLiteral("Sure?"), [&answered](bool ok) { answered = ok; });
        else
            shell().setFocus();
        // Lets the dialog or the field take the focus before the key is sent, since press() looks
        // up the focused widget.
        settle();
        press(c.key, c.modifiers, c.repeat);
        EXPECT_EQ(state().read(routerProvider).location().toString(), QString::fromUtf8(c.path));
        if (c.focus == Focus::Dialog) {
            // The dialog must still be there to cancel, which shows that the shortcut did not
            // close it. Comparing with false also fails if the callback never ran, because an
            // empty optional does not equal false.
            EXPECT_TRUE(cancelConfirm());
            EXPECT_EQ(answered, false);
        }
    }
    // Ctrl+3 must do more than show the combat page: the pinned encounter has to be the active
    // one, and to stay so through the cases after it.
    EXPECT_TRUE(encounterActive(encounter));
}

TEST_F(ShellShortcuts, OneCtrlKPressOpensOnePaletteAndNoFieldSeesIt)
{
    startSignedIn();
    // The helper leaves the cursor at 0, so a Ctrl+K that reached the field as "delete to the end
    // of the line" would empty it, and the text check would notice.
    QLineEdit* field = focusPageField(QStringLiteral("abc"));
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(openPalettes(), 1);
    EXPECT_TRUE(shell().state().paletteOpen());
    EXPECT_EQ(field->text(), QStringLiteral("abc")) << "the field must not delete to the end of the line";
    // Held down: repeats open no second one, and Ctrl+K again does nothing.
    press(Qt::Key_K, Qt::ControlModifier, true);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(openPalettes(), 1);
    // Closing has to undo three things: the layer, the state's open flag and the focus, which goes
    // back to the field that had it.
    press(Qt::Key_Escape);
    EXPECT_EQ(openPalettes(), 0);
    EXPECT_FALSE(shell().state().paletteOpen());
    EXPECT_EQ(QApplication::focusWidget(), field);

    // A repeat while nothing is open still never reaches the field.
    press(Qt::Key_K, Qt::ControlModifier, true);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    // Whether the repeat opened a palette is left unchecked; Escape clears one away so that the
    // cases below start with none.
    press(Qt::Key_Escape);

    const struct
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    } opening[] = {{"Ctrl+Shift+K", Qt::ControlModifier | Qt::ShiftModifier},
                   {"Meta+K", Qt::MetaModifier},
                   {"Ctrl+Alt+K", Qt::ControlModifier | Qt::AltModifier}};
    for (const auto& c : opening) {
        SCOPED_TRACE(c.name);
        // The field takes the focus anew for each combination, so that all three are pressed from
        // inside a text field.
        field->setFocus();
        press(Qt::Key_K, c.modifiers);
        EXPECT_EQ(openPalettes(), 1);
        press(Qt::Key_Escape);
        EXPECT_EQ(openPalettes(), 0);
    }

    // K alone types.
    field->setFocus();
    // The cursor goes behind "abc"; from position 0 the same key would give "kabc".
    field->setCursorPosition(3);
    // keyClick supplies the letter as the event's text. press() sends an empty text unless told
    // otherwise, and a line edit inserts nothing for that.
    QTest::keyClick(field, Qt::Key_K);
    settle();
    EXPECT_EQ(field->text(), QStringLiteral("abck"));
    EXPECT_EQ(openPalettes(), 0);
}

TEST_F(ShellShortcuts, CtrlKOpensThePaletteFromADialogAndTheBarSearchIsGuarded)
{
    startSignedIn();
    showAppConfirm(currentPage(), QStringLiteral("Sure?"), [](bool) {});
    settle();
    // The palette opens above the dialog, and Escape takes away the palette alone: the dialog is
    // still there to be cancelled afterwards.
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(openPalettes(), 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(openPalettes(), 0);
    EXPECT_TRUE(cancelConfirm());

    resizeWindow(1440, 900);
    ASSERT_TRUE(click(QStringLiteral("topBarSearchField")));
    EXPECT_EQ(openPalettes(), 1);
    // A direct call while the palette is open must not add a second one, just as a repeated key
    // press must not.
    shell().state().openCommandPalette();
    EXPECT_EQ(openPalettes(), 1);
    // A click on the barrier closes it.
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    EXPECT_EQ(openPalettes(), 0);
    EXPECT_FALSE(shell().state().paletteOpen());
}

TEST_F(ShellShortcuts, TheShortcutsWorkAsSoonAsTheFrameShowsAndNotOnTheSignInPage)
{
    // While signed out there may be no shell, and shell() dereferences it, so this part goes
    // through press() and openPalettes(), which need only the window.
    startSignedOut();
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(openPalettes(), 0) << "no shell on the sign-in page";
    // A public page lies inside the shell: the palette opens there too.
    go(QStringLiteral("/terms"));
    ASSERT_NE(routerHost().shell(), nullptr);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(openPalettes(), 1);
    press(Qt::Key_Escape);
    // Back to the sign-in page, so that the sign-in below starts from there and the frame is shown
    // afresh.
    go(QStringLiteral("/login"));

    const test::FakeUser user = server.service().addUser(
        QString::fromLatin1(kEmail), QString::fromLatin1(kUsername), QString::fromLatin1(kPassword));
    const QFuture<void> signIn = auth().logIn(user.email, user.password);
    ASSERT_TRUE(waitUntil([&signIn] { return signIn.isFinished(); }, 15000));
    // A finished sign-in is not enough: the first sync and the move to "/" follow it, and the pin
    // is to be stored after both.
    ASSERT_TRUE(
        waitUntil([this] { return !auth().syncing() && currentPath() == QStringLiteral("/"); }, 15000));
    // The location can change before the view does, so the shell must be the view on screen before
    // its focus is examined.
    ASSERT_TRUE(waitUntil([this] { return routerHost().currentView() == routerHost().shell(); }));
    settle();
    storePins({{"campaign", "c1"}});
    // No click first: the frame has the keyboard as soon as it shows.
    EXPECT_TRUE(shell().isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &shell());
    press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/c1"));
}

} // namespace
} // namespace rurevuru
