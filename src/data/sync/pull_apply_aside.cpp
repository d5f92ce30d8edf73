#include "data/sync/pull_apply_aside.h"

#include "data/store/futures.h"
#include "data/store/rows_changed_here.h"
#include "data/store/sqlite_statement.h"
#include "data/store/statement_cache.h"
#include "data/sync/pull_apply.h"
#include "data/sync/pull_memory.h"
#include "platform/clock.h"

#include <QPromise>
#include <QScopeGuard>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>
#include <sqlite3.h>

#include <optional>
#include <utility>

namespace rurevuru::pull {

namespace {

// Long enough for any write of the interface thread to finish; it holds the lock for one
// turn at most.
constexpr int kBusyTimeoutMs = 10000;

sqlite3* openAside(const QString& file)
{
    sqlite3* db = nullptr;
    // The file exists and is current: the interface thread opened it first. This connection
    // is used by one thread only (sqlite3_interrupt is safe from any).
    const int rc =
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw DatabaseError("Could not open the local database for a pull: " + cause, rc);
    }
    try {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The same durability and memory as the interface thread's connection; the file is
        // already in WAL mode, which a connection cannot change while another has it open.
        execSql(db, "PRAGMA synchronous = NORMAL");
        execSql(db, "PRAGMA cache_size = -32768");
        execSql(db, "PRAGMA temp_store = MEMORY");
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

void throwAbandoned()
{
    throw DatabaseError("The pull's apply was abandoned: its session ended", SQLITE_INTERRUPT);
}

} // namespace

StoreTables writeInTransaction(sqlite3* db, AsideWork* aside, const PullApplyHook& hook,
                               const std::function<StoreTables()>& write)
{
    const auto check = [aside] {
        if (aside && aside->abandoned())
            throwAbandoned();
    };
    // IMMEDIATE: the apply reads before it writes, and no other writer may slip in between
    // what it read and what it writes back.
    Transaction transaction(db, "BEGIN IMMEDIATE");
    if (hook && aside)
        hook(PullApplyStage::locked, aside->abandonedFlag());
    // A session that ended before the lock was taken has had its rows cleared, or will
    // clear them after this: either way nothing of it may be written now.
    check();
    const StoreTables written = write();
    if (hook && aside)
        hook(PullApplyStage::written, aside->abandonedFlag());
    check();
    transaction.commit();
    return written;
}

StoreTables applySnapshot(sqlite3* db, UuidSource& uuids, ApplyInputs& inputs, AsideWork* aside,
                          const PullApplyHook& hook)
{
    if (!inputs.memory)
        inputs.memory = std::make_shared<PullMemory>();
    return writeInTransaction(db, aside, hook, [&] {
        if (inputs.takenNow)
            inputs.taken = inputs.takenNow();
        inputs.memory->load(db, inputs.account, inputs.zone);
        PullApply apply(db, uuids, inputs.utcNow, inputs.localNow);
        return apply.run(*inputs.snapshot, inputs.taken, inputs.memory.get(), inputs.fingerprints.get());
    });
}

AsideOutcome writeAside(const QString& file, AsideWork& aside, const PullApplyHook& hook,
                        const std::function<StoreTables(sqlite3*)>& write)
{
    AsideOutcome outcome;
    if (aside.abandoned())
        throwAbandoned();
    sqlite3* db = openAside(file);
    aside.attach(db);
    std::optional<StatementCache> statements;
    try {
        // Made and let go of on this thread, with the connection.
        statements.emplace(db);
        sqlite3_update_hook(
            db,
            [](void* counts, int, const char*, const char* table, sqlite3_int64) {
                AppDatabase::countWrite(*static_cast<AppDatabase::WriteCounts*>(counts), table);
            },
            &outcome.counts);
        if (hook)
            hook(PullApplyStage::opened, aside.abandonedFlag());
        outcome.written = write(db);
        outcome.counts.total = std::int64_t(sqlite3_total_changes64(db));
    } catch (...) {
        aside.detach();
        statements.reset();
        sqlite3_close_v2(db);
        if (aside.abandoned())
            throwAbandoned();
        throw;
    }
    aside.detach();
    statements.reset();
    sqlite3_close_v2(db);
    return outcome;
}

} // namespace rurevuru::pull

namespace rurevuru {

namespace {

// A document the caller keeps alive for as long as the call runs, without a copy.
template <typename T> std::shared_ptr<const T> borrowed(const T* value)
{
    return std::shared_ptr<const T>(std::shared_ptr<const T>(), value);
}

} // namespace

pull::ApplyInputs AppDatabase::pullInputs(std::shared_ptr<const Json> snapshot, std::vector<TakenRow> taken,
                                          std::shared_ptr<const pull::PulledFingerprints> fingerprints)
{
    pull::ApplyInputs inputs;
    inputs.snapshot = std::move(snapshot);
    inputs.taken = std::move(taken);
    inputs.fingerprints = std::move(fingerprints);
    inputs.utcNow = utcNowIso();
    inputs.localNow = m_clock.localNow().toLocal().toIso();
    inputs.account = rows_changed_here::signedInAccount(*this);
    inputs.zone = QTimeZone::systemTimeZoneId();
    // The apply owns it while it runs; the next apply makes another if this one never comes back.
    inputs.memory = std::exchange(m_pullMemory, nullptr);
    return inputs;
}

void AppDatabase::applyRemotePull(const Json& snapshot, const std::vector<TakenRow>& taken,
                                  const pull::PulledFingerprints* fingerprints)
{
    sqlite3* db = ready();
    const pull::ApplyingRemoteScope applying(*this);
    pull::ApplyInputs inputs = pullInputs(borrowed(&snapshot), taken, borrowed(fingerprints));
    const StoreTables written = pull::applySnapshot(db, m_uuids, inputs);
    m_pullMemory = std::move(inputs.memory);
    // Only the tables the pull changed: a periodic pull that brought nothing new makes no
    // list read again and nothing repaint.
    if (!written.empty())
        notify(written);
}

QFuture<StoreTables>
AppDatabase::applyRemotePullAside(std::shared_ptr<const Json> snapshot, OutboxTaken::Window window,
                                  std::shared_ptr<const pull::PulledFingerprints> fingerprints)
{
    ready();
    auto inputs =
        std::make_shared<pull::ApplyInputs>(pullInputs(std::move(snapshot), {}, std::move(fingerprints)));
    // Outlives the worker: the store is closed only once every apply on a worker has ended.
    inputs->takenNow = [&taken = m_taken, window] { return taken.since(window); };
    return writeAside(
        [inputs, &uuids = m_uuids](sqlite3* db, AsideWork& aside, const PullApplyHook& hook) {
            // The reply is let go of here, off the interface thread, whichever way this goes.
            const auto letGo = qScopeGuard([&inputs] {
                inputs->snapshot.reset();
                inputs->fingerprints.reset();
            });
            return pull::applySnapshot(db, uuids, *inputs, &aside, hook);
        },
        [this, inputs] {
            // Taken back unless a later apply already made its own.
            if (!m_pullMemory)
                m_pullMemory = std::move(inputs->memory);
        });
}

QFuture<StoreTables> AppDatabase::writeAside(AsideWrite write, std::function<void()> committed)
{
    if (!m_asideWorks)
        m_asideWorks = std::make_unique<AsideWorks>();
    auto aside = std::make_shared<AsideWork>();
    QFuture<pull::AsideOutcome> running =
        QtConcurrent::run([file = filePath(), aside, hook = pullApplyHook, write = std::move(write)] {
            return pull::writeAside(file, *aside, hook, [&](sqlite3* db) { return write(db, *aside, hook); });
        });
    m_asideWorks->running.push_back({aside, [running]() mutable { running.waitForFinished(); }});

    auto promise = std::make_shared<QPromise<StoreTables>>();
    promise->start();
    QFuture<StoreTables> result = promise->future();
    futures::onSettled(
        running, this,
        [this, aside, promise, committed = std::move(committed)](QFuture<pull::AsideOutcome> settled) {
            m_asideWorks->forget(aside.get());
            try {
                const pull::AsideOutcome outcome = settled.result();
                m_writes.total += outcome.counts.total;
                m_writes.hooked += outcome.counts.hooked;
                for (std::size_t i = 0; i < m_writes.rows.size(); ++i)
                    m_writes.rows[i] += outcome.counts.rows[i];
                if (!aside->abandoned() && committed)
                    committed();
                // Committed, whether or not its session ended since: the rows are there.
                if (!outcome.written.empty())
                    notify(outcome.written);
                promise->addResult(outcome.written);
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    return result;
}

void AppDatabase::abandonRemotePulls()
{
    if (m_asideWorks)
        m_asideWorks->abandonAll();
}

} // namespace rurevuru
