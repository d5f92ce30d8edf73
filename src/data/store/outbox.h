#pragma once

#include "data/store/live_query.h"
#include "data/store/sqlite_statement.h"

#include <QString>
#include <memory>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's sync outbox, for code that needs nothing else of the store (see characters.h).
// Each does what the store's member of the same name does.
namespace store {

void enqueueOutbox(AppDatabase& db, const QString& entityType, const QString& entityKey,
                   const QString& op = QStringLiteral("upsert"));
std::vector<RowMap> pendingOutbox(AppDatabase& db);
std::unique_ptr<LiveQuery<int>> watchPendingOutboxCount(AppDatabase& db);
int pendingOutboxCount(AppDatabase& db);

} // namespace store
} // namespace rurevuru
