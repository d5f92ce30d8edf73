/*
 * Supplies the pins list, the table timer and three open-or-closed switches, with a helper that
 * shuts the two drawers. The pins follow a live query on the store and are released after their
 * last watch goes. The timer and the switches stay until teardown, so a switch keeps its state
 * when the screen that shows it is gone.
 */
#include "state/shell_providers.h"

#include "data/store/pins.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

#include <memory>

namespace rurevuru {

const Provider<StreamValue<std::vector<EntityPin>>> pinsProvider(
    "pinsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<EntityPin>>(c, [](AppDatabase& db) { return store::watchPins(db); });
    },
    Keep::whileWatched);

const Provider<PinsTimerController> pinsTimerProvider("pinsTimerProvider", [](StateContainer& c) {
    // Read first, so that the store is made before the timer and torn down after it.
    c.read(databaseProvider);
    const Clock& clock = c.read(platformProvider).clock();
    // The store is fetched through the container each time the controller asks for it, not
    // captured once.
    return std::make_unique<PinsTimerController>(
        [&c]() -> AppDatabase& { return c.read(databaseProvider).get(); }, clock,
        c.read(sessionSeamsProvider).timers().periodic());
});

const Provider<Switch> mobilePinsOpenProvider("mobilePinsOpenProvider",
                                              [](StateContainer&) { return std::make_unique<Switch>(); });

const Provider<Switch> mobileSidebarOpenProvider("mobileSidebarOpenProvider",
                                                 [](StateContainer&) { return std::make_unique<Switch>(); });

const Provider<Switch> pinsRailCollapsedProvider("pinsRailCollapsedProvider",
                                                 [](StateContainer&) { return std::make_unique<Switch>(); });

void closeMobileDrawers(StateContainer& container)
{
    // The loop goes over pointers because the container finds a value by its provider's address; a
    // copied provider would be a different key.
    for (const Provider<Switch>* drawer : {&mobileSidebarOpenProvider, &mobilePinsOpenProvider}) {
        Switch& open = container.read(*drawer);
        if (open.get())
            open.set(false);
    }
}

} // namespace rurevuru
