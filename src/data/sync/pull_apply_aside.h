#pragma once

#include "data/json/json_util.h"
#include "data/store/app_database.h"
#include "data/store/aside_work.h"
#include "data/store/outbox_taken.h"
#include "data/store/store_change.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

namespace rurevuru {

class UuidSource;

namespace pull {

struct PulledFingerprints;
struct PullMemory;

// Everything an account snapshot's apply reads besides the store, gathered on the interface
// thread before it starts, so that the apply can run on any thread.
struct ApplyInputs
{
    std::shared_ptr<const Json> snapshot;
    std::vector<TakenRow> taken;
    // When given, what pushes took, asked once the apply holds the write lock (and so knows
    // every row that left the outbox before it).
    std::function<std::vector<TakenRow>()> takenNow;
    std::shared_ptr<const PulledFingerprints> fingerprints;
    QString utcNow;
    QString localNow;
    QString account;
    QByteArray zone;
    // Owned by the apply while it runs; handed back with its outcome.
    std::shared_ptr<PullMemory> memory;
};

struct AsideOutcome
{
    StoreTables written;
    // The rows written, as the interface connection's own writes are counted.
    AppDatabase::WriteCounts counts;
};

// Runs `write` in one BEGIN IMMEDIATE transaction on `db`. With `aside`, a transaction found
// abandoned (once it holds the lock, and again before it commits) writes nothing and throws.
StoreTables writeInTransaction(sqlite3* db, AsideWork* aside, const PullApplyHook& hook,
                               const std::function<StoreTables()>& write);

// Applies the snapshot on `db` in one BEGIN IMMEDIATE transaction, through PullApply.
StoreTables applySnapshot(sqlite3* db, UuidSource& uuids, ApplyInputs& inputs, AsideWork* aside = nullptr,
                          const PullApplyHook& hook = {});

// Opens a connection of its own on the store's file, runs `write` there and closes it. For
// a worker thread: it touches nothing of the interface thread's.
AsideOutcome writeAside(const QString& file, AsideWork& aside, const PullApplyHook& hook,
                        const std::function<StoreTables(sqlite3*)>& write);

} // namespace pull

} // namespace rurevuru
