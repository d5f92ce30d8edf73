#pragma once

#include "data/json/json_util.h"
#include "data/store/app_database.h"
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

// One apply running on a worker, shared with the interface thread, which may abandon it:
// an apply abandoned before it took the write lock writes nothing, and one abandoned after
// is interrupted and rolls back. One abandoned while it commits may still commit; whoever
// writes next waits for that commit.
class AsideApply
{
public:
    void abandon();
    bool abandoned() const { return m_abandoned.load(); }
    const std::atomic<bool>& abandonedFlag() const { return m_abandoned; }

    // The connection sqlite3_interrupt reaches, for as long as it is open.
    void attach(sqlite3* db);
    void detach();

private:
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::atomic<bool> m_abandoned{false};
};

// Runs `write` in one BEGIN IMMEDIATE transaction on `db`. With `aside`, a transaction found
// abandoned (once it holds the lock, and again before it commits) writes nothing and throws.
StoreTables writeInTransaction(sqlite3* db, AsideApply* aside, const PullApplyHook& hook,
                               const std::function<StoreTables()>& write);

// Applies the snapshot on `db` in one BEGIN IMMEDIATE transaction, through PullApply.
StoreTables applySnapshot(sqlite3* db, UuidSource& uuids, ApplyInputs& inputs, AsideApply* aside = nullptr,
                          const PullApplyHook& hook = {});

// Opens a connection of its own on the store's file, runs `write` there and closes it. For
// a worker thread: it touches nothing of the interface thread's.
AsideOutcome writeAside(const QString& file, AsideApply& aside, const PullApplyHook& hook,
                        const std::function<StoreTables(sqlite3*)>& write);

} // namespace pull

// The applies on workers that have not yet ended, each with what waits for it.
struct AsidePulls
{
    struct Running
    {
        std::shared_ptr<pull::AsideApply> apply;
        QFuture<pull::AsideOutcome> future;
    };
    std::vector<Running> running;

    void abandonAll();
    // Abandons every one and waits until each has rolled back or committed: a store is
    // closed only once no connection of its own writes to it.
    void endAll();
    void forget(const pull::AsideApply* apply);
};

} // namespace rurevuru
