/*
 * Notices that the pointer has gone elsewhere: followHover makes the widget an application event
 * filter, and pointerLeft judges the events by global position or by the window's own Leave.
 */
#include "widgets/pointer_left.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace rurevuru {

bool pointerLeft(const QWidget& widget, const QObject* watched, const QEvent* event)
{
    if (watched == &widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter: {
        const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event);
        if (pointer == nullptr)
            return false;
        QWidget* top = widget.window();
        // Null where no child lies, such as outside the window; isAncestorOf is false for null, so
        // that counts as left.
        const QWidget* under = top->childAt(top->mapFromGlobal(pointer->globalPosition().toPoint()));
        return under != &widget && !widget.isAncestorOf(under);
    }
    case QEvent::Leave:
        return watched == widget.window();
    default:
        return false;
    }
}

void followHover(QWidget& widget, bool controlHovered, bool& watching)
{
    if (controlHovered)
        widget.setCursor(Qt::PointingHandCursor);
    else
        widget.unsetCursor();
    // The filter changes only when the hover state does; repeated calls just set the cursor again.
    if (controlHovered == watching)
        return;
    watching = controlHovered;
    if (watching)
        qApp->installEventFilter(&widget);
    else
        qApp->removeEventFilter(&widget);
}

} // namespace rurevuru
