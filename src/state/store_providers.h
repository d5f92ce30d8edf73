#pragma once

#include "data/app_database.h"
#include "data/json_io.h"
#include "data/models.h"
#include "platform/file_dialogs.h"
#include "state/catalog_query.h"
#include "state/computed_value.h"
#include "state/future_value.h"
#include "state/object_value.h"
#include "state/pins_timer_controller.h"
#include "state/platform.h"
#include "state/provider.h"
#include "state/stream_value.h"
#include "state/value.h"

#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// The named values that sit directly on the store. Streams follow a live query of the
// store (loading until its first result, then the latest result, or its error for the
// rest of their life); family members are made per key, and they and the lists are
// released once nothing watches them any more (their live queries stop with them).

// The seams everything else is built on (see Platform).
extern const Provider<Platform> platformProvider;
// The one store; closed when the container is torn down.
extern const Provider<ObjectValue<AppDatabase>> databaseProvider;

// The native file pickers. They live with the screens, so the core has none of its own:
// the program overrides this with its widget implementation, and tests with a fake.
extern const Provider<ObjectValue<FileDialogs>> fileDialogsProvider;
// JSON backups, their import and the notes archive, over the store.
extern const Provider<ObjectValue<JsonIo>> jsonIoProvider;

// Outbox rows waiting; whoever queues rows restarts it (StreamValue::restart).
extern const Provider<StreamValue<int>> pendingSyncCountProvider;

extern const Provider<StreamValue<std::vector<CalendarSession>>> sessionsProvider;
extern const Provider<StreamValue<std::vector<Campaign>>> campaignsProvider;
extern const Provider<StreamValue<std::vector<Npc>>> npcsProvider;
// NPC sheets and player characters, not archived.
extern const Provider<StreamValue<std::vector<Character>>> sheetNpcsProvider;
extern const Provider<StreamValue<std::vector<Character>>> charactersProvider;
extern const Provider<StreamValue<std::vector<EntityPin>>> pinsProvider;
extern const Provider<StreamValue<std::vector<CampaignMember>>> campaignMembersProvider;
extern const Provider<StreamValue<std::vector<SharedItem>>> sharedItemsProvider;
extern const Provider<StreamValue<std::vector<Encounter>>> encountersProvider;
extern const Provider<StreamValue<std::vector<Contact>>> contactsProvider;
extern const Provider<StreamValue<std::vector<CatalogFavorite>>> catalogFavoritesProvider;
extern const Provider<StreamValue<std::vector<AppNotification>>> notificationsProvider;
extern const Provider<StreamValue<std::vector<Npc>>> archivedNpcsProvider;
extern const Provider<StreamValue<std::vector<Character>>> archivedNpcSheetsProvider;
extern const Provider<StreamValue<std::vector<Character>>> archivedCharactersProvider;

// Keyed by uuid; none while no such row exists.
extern const Family<StreamValue<std::optional<Campaign>>, QString> campaignProvider;
extern const Family<StreamValue<std::optional<Character>>, QString> characterProvider;
extern const Family<StreamValue<std::vector<CatalogEntry>>, CatalogQuery> catalogProvider;
// Read once per member: it does not follow later changes of the entry.
extern const Family<FutureValue<std::optional<CatalogEntry>>, QString> catalogEntryProvider;

// Counted over every catalog entry; zero while that list has delivered nothing.
extern const Provider<ComputedValue<CatalogCounts>> catalogCountsProvider;
// Notifications not read yet; zero while the list has delivered nothing.
extern const Provider<ComputedValue<int>> notificationsUnreadProvider;

// Narrow-layout drawers and the pins rail; each starts false at every start.
extern const Provider<Switch> mobilePinsOpenProvider;
extern const Provider<Switch> mobileSidebarOpenProvider;
extern const Provider<Switch> pinsRailCollapsedProvider;

// The table timer, kept in its setting and queued for the server after each change.
extern const Provider<PinsTimerController> pinsTimerProvider;

} // namespace rurevuru
