/*
 * Clears the pending move and resize flags of widgets under a hidden ancestor when built, and puts
 * the noted values back when destroyed.
 */
#include "theme/out_of_sight_layout.h"

#include <QWidget>

namespace rurevuru {

OutOfSightLayoutHeld::OutOfSightLayoutHeld(QWidget* root)
{
    collect(root, false);
    for (const Held& held : m_held) {
        held.widget->setAttribute(Qt::WA_PendingMoveEvent, false);
        held.widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

OutOfSightLayoutHeld::~OutOfSightLayoutHeld()
{
    for (const Held& held : m_held) {
        // A widget may be deleted in the meantime; its QPointer is then null and it is skipped.
        if (held.widget) {
            held.widget->setAttribute(Qt::WA_PendingMoveEvent, held.move);
            held.widget->setAttribute(Qt::WA_PendingResizeEvent, held.resize);
        }
    }
}

void OutOfSightLayoutHeld::collect(QWidget* widget, bool hidden)
{
    if (hidden) {
        const bool move = widget->testAttribute(Qt::WA_PendingMoveEvent);
        const bool resize = widget->testAttribute(Qt::WA_PendingResizeEvent);
        if (move || resize)
            m_held.push_back({widget, move, resize});
    }
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(object);
        // A child of a hidden page need not be hidden itself, so the state is passed down; windows
        // are left out with their children.
        if (!child->isWindow())
            collect(child, hidden || child->isHidden());
    }
}

} // namespace rurevuru
