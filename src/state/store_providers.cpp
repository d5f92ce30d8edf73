/*
 * Builds the store, the JSON service over it and a live count, each made by a function that reads
 * what it depends on from the same container. The platform feeds the store, and the store feeds
 * both the service and the count. File dialogs and printing have no default here, so an override
 * has to supply them.
 */
#include "state/store_providers.h"

#include "data/formats/json_io.h"
#include "data/store/app_database.h"
#include "state/state_container.h"
#include "state/store_stream.h"

#include <memory>
#include <stdexcept>

namespace rurevuru {

const Provider<Platform> platformProvider("platformProvider",
                                          [](StateContainer&) { return Platform::system(); });

const Provider<ObjectValue<AppDatabase>> databaseProvider("databaseProvider", [](StateContainer& c) {
    const Platform& platform = c.read(platformProvider);
    auto value = std::make_unique<ObjectValue<AppDatabase>>(
        std::make_unique<AppDatabase>(platform.folder(), platform.clock(), platform.uuids()));
    AppDatabase* db = &value->get();
    // The raw pointer is still good when this runs: disposers run before the value, which owns the
    // store, is destroyed.
    value->onDispose([db] { db->close(); });
    return value;
});

const Provider<ObjectValue<FileDialogs>>
    fileDialogsProvider("fileDialogsProvider",
                        [](StateContainer&) -> std::unique_ptr<ObjectValue<FileDialogs>> {
                            // Throwing names what is missing, where a null value would fail later
                            // at some reader.
                            throw std::logic_error("No file dialogs were given to the state container");
                        });

const Provider<ObjectValue<Printing>>
    printingProvider("printingProvider", [](StateContainer&) -> std::unique_ptr<ObjectValue<Printing>> {
        throw std::logic_error("No printing was given to the state container");
    });

const Provider<ObjectValue<JsonIo>> jsonIoProvider("jsonIoProvider", [](StateContainer& c) {
    AppDatabase& db = c.read(databaseProvider).get();
    FileDialogs& dialogs = c.read(fileDialogsProvider).get();
    return std::make_unique<ObjectValue<JsonIo>>(std::make_unique<JsonIo>(db, dialogs));
});

const Provider<StreamValue<int>> pendingSyncCountProvider("pendingSyncCountProvider", [](StateContainer& c) {
    return storeStream<int>(c, [](AppDatabase& db) { return db.watchPendingOutboxCount(); });
});

} // namespace rurevuru
