/*
 * Feeds contacts, shared items and notifications from live queries on the store, and derives the
 * unread count from the notifications. The three lists are released after their last watch goes.
 * The count is not declared that way, so once made it stays until teardown.
 */
#include "state/social_providers.h"

#include "data/store/social.h"
#include "state/dependencies.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

#include <memory>

namespace rurevuru {

const Provider<StreamValue<std::vector<Contact>>> contactsProvider(
    "contactsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Contact>>(c, [](AppDatabase& db) { return store::watchContacts(db); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<SharedItem>>> sharedItemsProvider(
    "sharedItemsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<SharedItem>>(
            c, [](AppDatabase& db) { return store::watchSharedItems(db); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<AppNotification>>> notificationsProvider(
    "notificationsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<AppNotification>>(
            c, [](AppDatabase& db) { return store::watchNotifications(db); });
    },
    Keep::whileWatched);

const Provider<ComputedValue<int>>
    notificationsUnreadProvider("notificationsUnreadProvider", [](StateContainer& c) {
        return std::make_unique<ComputedValue<int>>(c, [](Dependencies& deps) {
            int unread = 0;
            // Watching the list makes a new delivery run the count again from zero. An unread
            // entry adds 1 and a read one 0, so unread, read, unread gives 2.
            for (const AppNotification& notification : latestList(deps.watch(notificationsProvider)))
                unread += notification.isRead ? 0 : 1;
            return unread;
        });
    });

} // namespace rurevuru
