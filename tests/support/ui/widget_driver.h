#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rurevuru {

class AppSelect;
class OverlayLayer;

namespace test {

// Drives widgets as a user would, for screen and widget tests. Every action lets the
// events it caused run before it returns; failures are reported to the running test and
// answered with false.

// Runs the event loop until the condition holds, for at most limitMs of real time: the
// limit only stops a test that would hang, nothing is timed by it.
bool waitUntil(const std::function<bool()>& condition, int limitMs = 5000);
// Delivers posted events and deferred deletions, a few rounds.
void settleEvents();
// Jumps every running animation under the widget to its end (turning chevrons and the like).
void finishAnimations(QWidget* root);

// A left click in the middle of the widget.
bool click(QWidget* widget);
// Types at the widget's caret (the input of an AppTextField): ASCII through key clicks,
// anything else one character at a time as key events carrying its text.
bool typeText(QWidget* widget, const QString& text);
// Selects everything in the field and deletes it, as a user would with the keyboard.
bool clearText(QWidget* widget);

// The overlay on top of the window of the widget, null when none is open.
OverlayLayer* topOverlay(QWidget* context);
// Presses the confirming button ("Continue", or the action's name) or "Cancel" in the confirmation on top.
bool answerConfirm(QWidget* context, bool proceed);
// Clicks the entry with this label in the menu on top, scrolling it into view first.
bool pickMenuEntry(QWidget* context, const QString& label);
// Opens the choice and picks the option with this label.
bool chooseInSelect(AppSelect* select, const QString& label);

} // namespace test
} // namespace rurevuru
