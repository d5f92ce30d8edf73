#pragma once

#include "data/store/models.h"
#include "state/computed_value.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <vector>

namespace rurevuru {

// Contacts, what was shared with and by the user, and notifications.
extern const Provider<StreamValue<std::vector<Contact>>> contactsProvider;
extern const Provider<StreamValue<std::vector<SharedItem>>> sharedItemsProvider;
extern const Provider<StreamValue<std::vector<AppNotification>>> notificationsProvider;

// Notifications not read yet; zero while the list has delivered nothing.
extern const Provider<ComputedValue<int>> notificationsUnreadProvider;

} // namespace rurevuru
