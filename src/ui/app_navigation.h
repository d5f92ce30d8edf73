#pragma once

#include <QString>

class QWidget;

namespace rurevuru {

class StateContainer;

// The state container a window's widgets live in: the root attaches it to the window,
// and any widget (pages, overlays, dialogs inside the window) finds it from there.
void attachStateContainer(QWidget* widget, StateContainer& container);
StateContainer* stateContainerOf(const QWidget* widget);

// Goes to a location of the route table from any widget inside the program's window;
// false when the widget is in no window with a state container.
bool goTo(const QWidget* from, const QString& location);

} // namespace rurevuru
