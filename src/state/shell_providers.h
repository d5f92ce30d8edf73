#pragma once

#include "data/store/models.h"
#include "state/pins_timer_controller.h"
#include "state/provider.h"
#include "state/stream_value.h"
#include "state/value.h"

#include <vector>

namespace rurevuru {

class StateContainer;

// What the shell's rails and drawers show: the pins, the table timer, and whether each
// drawer or rail is open.
extern const Provider<StreamValue<std::vector<EntityPin>>> pinsProvider;

// The table timer, kept in its setting and queued for the server after each change.
extern const Provider<PinsTimerController> pinsTimerProvider;

// Narrow-layout drawers and the pins rail; each starts false at every start.
extern const Provider<Switch> mobilePinsOpenProvider;
extern const Provider<Switch> mobileSidebarOpenProvider;
extern const Provider<Switch> pinsRailCollapsedProvider;

// Closes whichever narrow-layout drawer is open (a drawer already closed is not written):
// a page opened from anywhere, a route or one shown over the window, takes the drawer away.
void closeMobileDrawers(StateContainer& container);

} // namespace rurevuru
