/*
 * Implements the helpers that the shell tests use to find the bar on screen, send keys, store pins
 * and count palettes. They go through the real window, router and state container, and those that
 * change something settle the program before they return, so a test can check the result on its
 * next line. The shell and bar accessors look their widget up on each call, because a resize or a
 * change of route can replace it.
 */
#include "shell_test_support.h"

#include "app/router_host.h"
#include "data/store/sqlite_statement.h"
#include "features/shell/app_shell.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/mobile_shell.h"
#include "features/shell/top_bar.h"
#include "features/shell/top_bar_icon_button.h"
#include "state/object_value.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/route_page.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace rurevuru::test {

AppShell& ShellFixture::shell() const
{
    // The router host must have a shell at this moment; a test that starts on the sign-in page has
    // to check for one first.
    return *routerHost().shell();
}

TopBar* ShellFixture::topBar() const
{
    // Null when the shell has neither layout, and barButton() dereferences the result without a
    // check.
    if (shell().desktopShell())
        return shell().desktopShell()->topBar();
    if (shell().mobileShell())
        return shell().mobileShell()->topBar();
    return nullptr;
}

TopBarIconButton* ShellFixture::barButton(const char* name) const
{
    // Null when the bar has no button of that object name.
    return topBar()->findChild<TopBarIconButton*>(QString::fromLatin1(name));
}

void ShellFixture::setBarInnerWidth(int width)
{
    // The window is 552 wider than the bar's inner width: 32 + 256 + 264. An inner width of 648
    // therefore needs a window of 1200.
    resizeWindow(width + 2 * 16 + 256 + 264, 900);
}

QLineEdit* ShellFixture::focusPageField(const QString& text)
{
    // The page is the parent and owns the field, so the pointer is good only while that page
    // lives.
    auto* field = new QLineEdit(currentPage());
    field->setObjectName(QStringLiteral("testField"));
    field->setText(text);
    field->setCursorPosition(0);
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field);
    return field;
}

void ShellFixture::press(int key, Qt::KeyboardModifiers modifiers, bool repeat, const QString& text)
{
    // With the focus nowhere, the keyboard talks to the window.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        target = &window();
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text, repeat);
    QApplication::sendEvent(target, &down);
    // The focus is looked up again because the press may have moved it, for example into a palette
    // it opened. The old target may even be gone by now, so the release goes to whoever has the
    // focus, or to nobody.
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text, repeat);
        QApplication::sendEvent(now, &up);
    }
    settle();
}

void ShellFixture::storePins(const QList<QPair<QString, QString>>& pins)
{
    const test::WindowStore db(state().read(databaseProvider).get());
    // Stored past the end, then numbered from 0 by a reorder, which tells the live lists (a
    // reorder that changes nothing tells nobody).
    int order = 1000;
    for (const auto& pin : pins)
        Statement(db.ready(), "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES (?, ?, ?)")
            .bindAll(pin.first, pin.second, order++)
            .run();
    // The renumbering covers all pins in the store, including those that were there before this
    // call.
    db.reorderPins(db.allPins());
    settle();
}

int ShellFixture::openPalettes() const
{
    int count = 0;
    // A palette that is still fading out counts as closed, so a test need not wait for its
    // animation.
    for (OverlayLayer* layer : OverlayHost::of(&window())->layers())
        if (!layer->isClosing() && layer->panel()->objectName() == QLatin1String("commandPalette"))
            ++count;
    return count;
}

bool ShellFixture::switchValue(const char* which) const
{
    const QString name = QString::fromLatin1(which);
    if (name == QLatin1String("sidebar"))
        return state().read(mobileSidebarOpenProvider).get();
    if (name == QLatin1String("pins"))
        return state().read(mobilePinsOpenProvider).get();
    // Any name other than "sidebar" and "pins" ends here and reads whether the pins rail is
    // collapsed.
    return state().read(pinsRailCollapsedProvider).get();
}

} // namespace rurevuru::test
