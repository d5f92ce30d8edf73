#include "theme/return_presses_button.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace rurevuru {

namespace {

ReturnPressesButton* g_filter = nullptr;

bool isReturn(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

ReturnPressesButton* ReturnPressesButton::install()
{
    if (g_filter == nullptr && QCoreApplication::instance() != nullptr) {
        g_filter = new ReturnPressesButton;
        g_filter->setParent(QCoreApplication::instance());
        QObject::connect(g_filter, &QObject::destroyed, [] { g_filter = nullptr; });
        QCoreApplication::instance()->installEventFilter(g_filter);
    }
    return g_filter;
}

bool ReturnPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !isReturn(key) || !button->hasFocus() || !button->isEnabled())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is the button's: no shortcut of the window takes it first.
        key->accept();
        return true;
    }
    // Sent as a key is: to the button, and on to its parents when the button has no use for it.
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(button, &space);
    if (!space.isAccepted())
        return false; // nobody took Space: Return goes on as it always did
    key->accept();
    return true;
}

} // namespace rurevuru

#include "moc_return_presses_button.cpp"
