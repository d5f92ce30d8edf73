#pragma once

#include "platform/file_dialogs.h"
#include "platform/printing.h"
#include "state/object_value.h"
#include "state/platform.h"
#include "state/provider.h"
#include "state/stream_value.h"

namespace rurevuru {

class AppDatabase;
class JsonIo;

// The store and the values its readers build on. The values read from the store live with
// their area (character_providers.h, campaign_providers.h, calendar_providers.h,
// catalog_providers.h, combat_providers.h, social_providers.h, shell_providers.h). Streams
// follow a live query of the store (loading until its first result, then the latest
// result, or its error for the rest of their life); family members are made per key, and
// they and the lists are released once nothing watches them any more (their live queries
// stop with them).

// The seams everything else is built on (see Platform).
extern const Provider<Platform> platformProvider;
// The one store; closed when the container is torn down.
extern const Provider<ObjectValue<AppDatabase>> databaseProvider;

// The native file pickers. They live with the screens, so the core has none of its own:
// the program overrides this with its widget implementation, and tests with a fake.
extern const Provider<ObjectValue<FileDialogs>> fileDialogsProvider;
// The system print dialog, given like the file pickers: by the program, or by a test.
extern const Provider<ObjectValue<Printing>> printingProvider;
// JSON backups, their import and the notes archive, over the store.
extern const Provider<ObjectValue<JsonIo>> jsonIoProvider;

// Outbox rows waiting; whoever queues rows restarts it (StreamValue::restart).
extern const Provider<StreamValue<int>> pendingSyncCountProvider;

} // namespace rurevuru
