/*
 * Lets a widget reach the state container through its parents instead of being handed it: the
 * pointer sits in a dynamic property, lookups climb the parent chain to it, and goTo uses that to
 * reach the router.
 */
#include "ui/app_navigation.h"

#include "state/router_state.h"
#include "state/state_container.h"

#include <QVariant>
#include <QWidget>

namespace rurevuru {

namespace {

constexpr const char* kContainerProperty = "rurevuruStateContainer";

} // namespace

void attachStateContainer(QWidget* widget, StateContainer& container)
{
    // Stored as a plain QObject pointer, the type stateContainerOf asks the variant for.
    widget->setProperty(kContainerProperty, QVariant::fromValue(static_cast<QObject*>(&container)));
    // The property never outlives the container it names.
    QObject::connect(&container, &QObject::destroyed, widget,
                     [widget] { widget->setProperty(kContainerProperty, QVariant()); });
}

StateContainer* stateContainerOf(const QWidget* widget)
{
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        // The nearest widget holding the property wins; a cleared property reads as invalid, so
        // the climb goes on.
        const QVariant held = at->property(kContainerProperty);
        if (held.isValid())
            return qobject_cast<StateContainer*>(held.value<QObject*>());
    }
    return nullptr;
}

bool goTo(const QWidget* from, const QString& location)
{
    StateContainer* container = stateContainerOf(from);
    if (container == nullptr)
        return false;
    container->read(routerProvider).go(location);
    return true;
}

} // namespace rurevuru
