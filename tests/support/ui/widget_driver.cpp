/*
 * Plays a user's mouse and keyboard on widgets through QTest and reports what cannot be done as a
 * test failure. The actions build on each other: choosing in a select clicks its trigger and then
 * picks from the menu that opened, and menus and confirmations are found as the top overlay of a
 * widget's window. Input ends with settleEvents, so a widget that the action closed may already be
 * deleted when the call returns.
 */
#include "support/ui/widget_driver.h"

#include "widgets/app_popup_menu.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace rurevuru::test {

namespace {

// The widget that takes the keys: the input of one of our text fields, else the widget.
QWidget* keyTarget(QWidget* widget)
{
    // A null widget fails the cast and comes back as null, which the callers test for.
    if (auto* field = qobject_cast<AppTextField*>(widget))
        return field->input();
    return widget;
}

// A newline passes, but a tab or any other control character does not. One character outside the
// range sends the whole text down the slower path in typeText.
bool isAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 0x7e || (ch.unicode() < 0x20 && ch != QLatin1Char('\n')))
            return false;
    return true;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, int limitMs)
{
    // Handles events between checks of the condition, so timers and posted work go on meanwhile.
    if (QTest::qWaitFor(condition, limitMs))
        return true;
    // Not a fatal failure: the test runs on, so a caller that needs the condition has to check the
    // result.
    ADD_FAILURE() << "The awaited condition did not hold within " << limitMs << " ms";
    return false;
}

void settleEvents()
{
    for (int round = 0; round < 3; ++round) {
        // processEvents alone may leave deferred deletions waiting, so they are sent by name. An
        // event handled in the first round that calls deleteLater has its object deleted in the
        // second.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void finishAnimations(QWidget* root)
{
    if (!root)
        return;
    for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
        // An animation that loops forever has a total duration of -1 and no end to jump to, so it
        // is left running.
        if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0)
            animation->setCurrentTime(animation->totalDuration());
    }
    settleEvents();
}

bool click(QWidget* widget)
{
    if (!widget) {
        ADD_FAILURE() << "Nothing to click";
        return false;
    }
    // Checked here because QTest hands the events straight to the widget, where a user could not
    // reach it. A hidden or disabled parent counts as well.
    if (!widget->isVisible() || !widget->isEnabled()) {
        ADD_FAILURE() << "Cannot click " << widget->objectName().toStdString() << ": hidden or disabled";
        return false;
    }
    // True means that the click was sent, not that the widget did something with it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settleEvents();
    return true;
}

bool typeText(QWidget* widget, const QString& text)
{
    QWidget* target = keyTarget(widget);
    if (!target) {
        ADD_FAILURE() << "Nothing to type into";
        return false;
    }
    // With this reason a line edit keeps its caret; focus by Tab would select the text, and the
    // first key would replace it.
    target->setFocus(Qt::OtherFocusReason);
    if (isAscii(text)) {
        QTest::keyClicks(target, text);
    } else {
        // keyClicks turns each character into a key code, which only works for ASCII.
        for (const uint codePoint : text.toUcs4()) {
            // Goes by code point, so an emoji made of two UTF-16 units arrives whole in one key
            // event.
            const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, character, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, character, Qt::NoModifier);
        }
    }
    settleEvents();
    return true;
}

bool clearText(QWidget* widget)
{
    QWidget* target = keyTarget(widget);
    if (!target) {
        ADD_FAILURE() << "Nothing to clear";
        return false;
    }
    target->setFocus(Qt::OtherFocusReason);
    // Selecting and deleting by keys takes the field's own key handling, so it reacts as to a
    // user's edit.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    settleEvents();
    return true;
}

OverlayLayer* topOverlay(QWidget* context)
{
    OverlayHost* host = OverlayHost::of(context);
    return host ? host->topLayer() : nullptr;
}

bool answerConfirm(QWidget* context, bool proceed)
{
    OverlayLayer* layer = topOverlay(context);
    // Only the top layer counts: a confirmation under another overlay is not answered.
    if (!layer || layer->panel()->objectName() != QStringLiteral("appConfirm")) {
        ADD_FAILURE() << "No confirmation is open";
        return false;
    }
    // The confirming button bears the action's name, so it is found by its role.
    const QString name = proceed ? QStringLiteral("appConfirmProceed") : QStringLiteral("appConfirmCancel");
    if (auto* button = layer->panel()->findChild<QPushButton*>(name))
        return click(button);
    ADD_FAILURE() << "The confirmation has no " << name.toStdString() << " button";
    return false;
}

bool pickMenuEntry(QWidget* context, const QString& label)
{
    OverlayLayer* layer = topOverlay(context);
    auto* menu = layer ? qobject_cast<AppPopupMenu*>(layer->panel()) : nullptr;
    if (!menu) {
        ADD_FAILURE() << "No menu is open";
        return false;
    }
    // The first choosable entry with the label wins, so a heading or disabled entry of the same
    // text is passed over. All labels are gathered for the failure message.
    int index = -1;
    QStringList labels;
    for (int i = 0; i < menu->entries().size(); ++i) {
        labels << menu->entries()[i].label;
        if (index < 0 && menu->entries()[i].label == label && menu->entries()[i].choosable())
            index = i;
    }
    if (index < 0) {
        ADD_FAILURE() << "The menu has no choosable entry " << label.toStdString() << " among "
                      << labels.join(QStringLiteral(", ")).toStdString();
        return false;
    }
    if (auto* scroll = menu->findChild<QScrollArea*>()) {
        // Turns the entry's place in the menu into its place in the scrolled content. With the
        // content moved up by 120, mapTo gives -120, and an entry at 300 in the menu lies at 420
        // in the content.
        const QRect entry = menu->entryRect(index).translated(-scroll->widget()->mapTo(menu, QPoint(0, 0)));
        // The margin of half the height plus one brings the whole entry into view, not just its
        // middle: 17 for a height of 32.
        scroll->ensureVisible(0, entry.center().y(), 0, entry.height() / 2 + 1);
    }
    // Asked again, since scrolling may have moved the entry.
    const QPoint centre = menu->entryRect(index).center();
    // The click has to go to the innermost child at that point, as a real one would, in that
    // child's coordinates.
    QWidget* target = menu->childAt(centre);
    if (!target) {
        ADD_FAILURE() << "The entry " << label.toStdString() << " is not on screen";
        return false;
    }
    const QPoint at = target->mapFrom(menu, centre);
    // The pointer arrives before it presses, so hover handling comes first.
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    settleEvents();
    return true;
}

bool chooseInSelect(AppSelect* select, const QString& label)
{
    if (!select) {
        ADD_FAILURE() << "No choice to open";
        return false;
    }
    if (!click(select->trigger()))
        return false;
    // The click has run its events by now, so a select that is still closed did not react.
    if (!select->isOpen()) {
        ADD_FAILURE() << "The choice did not open";
        return false;
    }
    // The select serves as the context: the menu it opened must be the top overlay of its window.
    return pickMenuEntry(select, label);
}

} // namespace rurevuru::test
