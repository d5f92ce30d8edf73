#include "state/store_providers.h"

#include "state/live_query_source.h"
#include "state/state_container.h"

#include <memory>
#include <stdexcept>

namespace rurevuru {
namespace {

// A stream over one live query of the store. `open` makes the query from the store;
// a restart opens a fresh one.
template <typename T, typename Open> std::unique_ptr<StreamValue<T>> storeStream(StateContainer& c, Open open)
{
    AppDatabase* db = &c.read(databaseProvider).get();
    return std::make_unique<StreamValue<T>>(liveQuerySource([db, open] { return open(*db); }));
}

// The latest list a stream has delivered; empty while it has delivered none.
template <typename T> const std::vector<T>& latestList(const StreamValue<std::vector<T>>& stream)
{
    static const std::vector<T> none;
    const auto& latest = stream.state().latest();
    return latest ? *latest : none;
}

} // namespace

const Provider<Platform> platformProvider("platformProvider",
                                          [](StateContainer&) { return Platform::system(); });

const Provider<ObjectValue<AppDatabase>> databaseProvider("databaseProvider", [](StateContainer& c) {
    const Platform& platform = c.read(platformProvider);
    auto value = std::make_unique<ObjectValue<AppDatabase>>(
        std::make_unique<AppDatabase>(platform.folder(), platform.clock(), platform.uuids()));
    AppDatabase* db = &value->get();
    value->onDispose([db] { db->close(); });
    return value;
});

const Provider<ObjectValue<FileDialogs>>
    fileDialogsProvider("fileDialogsProvider",
                        [](StateContainer&) -> std::unique_ptr<ObjectValue<FileDialogs>> {
                            throw std::logic_error("No file dialogs were given to the state container");
                        });

const Provider<ObjectValue<JsonIo>> jsonIoProvider("jsonIoProvider", [](StateContainer& c) {
    AppDatabase& db = c.read(databaseProvider).get();
    FileDialogs& dialogs = c.read(fileDialogsProvider).get();
    return std::make_unique<ObjectValue<JsonIo>>(std::make_unique<JsonIo>(db, dialogs));
});

const Provider<StreamValue<int>> pendingSyncCountProvider("pendingSyncCountProvider", [](StateContainer& c) {
    return storeStream<int>(c, [](AppDatabase& db) { return db.watchPendingOutboxCount(); });
});

const Provider<StreamValue<std::vector<CalendarSession>>> sessionsProvider(
    "sessionsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CalendarSession>>(c,
                                                         [](AppDatabase& db) { return db.watchSessions(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Campaign>>> campaignsProvider(
    "campaignsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Campaign>>(c, [](AppDatabase& db) { return db.watchCampaigns(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Npc>>> npcsProvider(
    "npcsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Npc>>(c, [](AppDatabase& db) { return db.watchNpcs(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> sheetNpcsProvider(
    "sheetNpcsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Character>>(c,
                                                   [](AppDatabase& db) { return db.watchCharacters(true); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> charactersProvider(
    "charactersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Character>>(c,
                                                   [](AppDatabase& db) { return db.watchCharacters(false); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<EntityPin>>> pinsProvider(
    "pinsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<EntityPin>>(c, [](AppDatabase& db) { return db.watchPins(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<CampaignMember>>> campaignMembersProvider(
    "campaignMembersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CampaignMember>>(c,
                                                        [](AppDatabase& db) { return db.watchAllMembers(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<SharedItem>>> sharedItemsProvider(
    "sharedItemsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<SharedItem>>(c, [](AppDatabase& db) { return db.watchSharedItems(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Encounter>>> encountersProvider(
    "encountersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Encounter>>(c, [](AppDatabase& db) { return db.watchEncounters(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Contact>>> contactsProvider(
    "contactsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Contact>>(c, [](AppDatabase& db) { return db.watchContacts(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<CatalogFavorite>>> catalogFavoritesProvider(
    "catalogFavoritesProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CatalogFavorite>>(
            c, [](AppDatabase& db) { return db.watchCatalogFavorites(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<AppNotification>>> notificationsProvider(
    "notificationsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<AppNotification>>(
            c, [](AppDatabase& db) { return db.watchNotifications(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Npc>>> archivedNpcsProvider(
    "archivedNpcsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Npc>>(c, [](AppDatabase& db) { return db.watchArchivedNpcs(); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> archivedNpcSheetsProvider(
    "archivedNpcSheetsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Character>>(
            c, [](AppDatabase& db) { return db.watchArchivedCharacters(true); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> archivedCharactersProvider(
    "archivedCharactersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Character>>(
            c, [](AppDatabase& db) { return db.watchArchivedCharacters(false); });
    },
    Keep::whileWatched);

const Family<StreamValue<std::optional<Campaign>>, QString>
    campaignProvider("campaignProvider", [](StateContainer& c, const QString& uuid) {
        return storeStream<std::optional<Campaign>>(
            c, [uuid](AppDatabase& db) { return db.watchCampaign(uuid); });
    });

const Family<StreamValue<std::optional<Character>>, QString>
    characterProvider("characterProvider", [](StateContainer& c, const QString& uuid) {
        return storeStream<std::optional<Character>>(
            c, [uuid](AppDatabase& db) { return db.watchCharacter(uuid); });
    });

const Family<StreamValue<std::vector<CatalogEntry>>, CatalogQuery>
    catalogProvider("catalogProvider", [](StateContainer& c, const CatalogQuery& key) {
        return storeStream<std::vector<CatalogEntry>>(
            c, [key](AppDatabase& db) { return db.watchCatalog(key.kind, key.query); });
    });

const Family<FutureValue<std::optional<CatalogEntry>>, QString>
    catalogEntryProvider("catalogEntryProvider", [](StateContainer& c, const QString& uuid) {
        return std::make_unique<FutureValue<std::optional<CatalogEntry>>>(
            c, [uuid](Dependencies& deps, Sink<std::optional<CatalogEntry>> sink) {
                AppDatabase& db = deps.watch(databaseProvider).get();
                sink.data(db.catalogEntryByUuid(uuid));
            });
    });

const Provider<ComputedValue<CatalogCounts>> catalogCountsProvider("catalogCountsProvider", [](StateContainer&
                                                                                                   c) {
    return std::make_unique<ComputedValue<CatalogCounts>>(c, [](Dependencies& deps) {
        const auto& entries = latestList(deps.watch(catalogProvider(CatalogQuery{std::nullopt, QString()})));
        CatalogCounts counts;
        counts.all = int(entries.size());
        for (const CatalogEntry& entry : entries)
            counts.homebrew += entry.isHomebrew ? 1 : 0;
        counts.srd = counts.all - counts.homebrew;
        return counts;
    });
});

const Provider<ComputedValue<int>>
    notificationsUnreadProvider("notificationsUnreadProvider", [](StateContainer& c) {
        return std::make_unique<ComputedValue<int>>(c, [](Dependencies& deps) {
            int unread = 0;
            for (const AppNotification& notification : latestList(deps.watch(notificationsProvider)))
                unread += notification.isRead ? 0 : 1;
            return unread;
        });
    });

const Provider<Switch> mobilePinsOpenProvider("mobilePinsOpenProvider",
                                              [](StateContainer&) { return std::make_unique<Switch>(); });
const Provider<Switch> mobileSidebarOpenProvider("mobileSidebarOpenProvider",
                                                 [](StateContainer&) { return std::make_unique<Switch>(); });
const Provider<Switch> pinsRailCollapsedProvider("pinsRailCollapsedProvider",
                                                 [](StateContainer&) { return std::make_unique<Switch>(); });

const Provider<PinsTimerController> pinsTimerProvider("pinsTimerProvider", [](StateContainer& c) {
    // Read first, so that the store is made before the timer and torn down after it.
    c.read(databaseProvider);
    const Clock& clock = c.read(platformProvider).clock();
    return std::make_unique<PinsTimerController>(
        [&c]() -> AppDatabase& { return c.read(databaseProvider).get(); }, clock);
});

} // namespace rurevuru
