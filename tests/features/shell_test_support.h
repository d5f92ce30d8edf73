#pragma once

#include "support/ui/screen_fixture.h"

#include <QString>

class QLineEdit;

namespace rurevuru {

class AppShell;
class TopBar;
class TopBarIconButton;

namespace test {

// The signed-in frame, driven through the program's window.
class ShellFixture : public ScreenFixture
{
protected:
    AppShell& shell() const;
    // The top bar of the layout on screen.
    TopBar* topBar() const;
    TopBarIconButton* barButton(const char* name) const;

    // Sets the window so that the wide bar (sidebar open, pins rail shown) has this inner width.
    void setBarInnerWidth(int width);

    // A text field put on the current page, holding the focus.
    QLineEdit* focusPageField(const QString& text = QString());

    // One key press (and its release) as the keyboard sends it to the focused widget.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false,
               const QString& text = QString());

    // Pins stored as they are, the type untouched (as a pull or an older version stores them).
    void storePins(const QList<QPair<QString, QString>>& pins);

    // How many command palettes are open.
    int openPalettes() const;
    bool switchValue(const char* which) const;
};

} // namespace test
} // namespace rurevuru
