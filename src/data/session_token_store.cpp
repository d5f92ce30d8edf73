/*
 * Keeps one session token behind asynchronous reads, writes and erases, with a cached copy for
 * callers that cannot wait. On a write or erase the base class first updates the cache and a
 * change counter, then hands the work to the concrete store. The memory store finishes at once;
 * the keychain store runs a QtKeychain job and settles the future when the job ends, and after a
 * job error it works from memory. readSessionToken sits on top and moves a token left in the
 * settings table into the store.
 */
#include "data/session_token_store.h"

#include "data/app_database.h"
#include "data/futures.h"
#include "platform/dev_log.h"

#include <QPointer>
#include <QPromise>
#include <memory>
#include <qt6keychain/keychain.h>

namespace rurevuru {

namespace {

const QString kLegacyTokenKey = QStringLiteral("auth_token");

} // namespace

SessionTokenStore::SessionTokenStore(QObject* parent) : QObject(parent) {}

SessionTokenStore::~SessionTokenStore() = default;

QFuture<QString> SessionTokenStore::read()
{
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> result = promise->future();
    // Example: the counter is 4 here, and a write made before the storage answers raises it to 5.
    // The two differ, so the stored value is dropped and the reader gets the newly written token.
    const quint64 changesAtStart = m_changes;
    futures::whenSettled(
        readStored(), this,
        [this, promise, changesAtStart](const QString& token) {
            // A write or erase made meanwhile is newer than what this read found.
            if (m_changes == changesAtStart)
                m_known = token;
            m_loaded = true;
            promise->addResult(m_known);
            promise->finish();
        },
        [this, promise](const std::exception_ptr&) {
            // A failed read answers with the cached token and leaves m_loaded alone, so a store
            // that has never loaded still passes the next write on to its storage.
            promise->addResult(m_known);
            promise->finish();
        });
    return result;
}

QFuture<void> SessionTokenStore::write(const QString& token)
{
    // Equality alone is not enough: before anything has loaded, m_known is empty without saying
    // what the storage holds, so even an empty token must go through.
    if (m_loaded && token == m_known)
        return futures::done();
    ++m_changes;
    m_known = token;
    m_loaded = true;
    return writeStored(token);
}

QFuture<void> SessionTokenStore::erase()
{
    // Unlike a write, an erase has no shortcut: it reaches the storage even when the cached token
    // is already empty.
    ++m_changes;
    m_known.clear();
    m_loaded = true;
    return eraseStored();
}

MemoryTokenStore::MemoryTokenStore(QString initial, QObject* parent)
    : SessionTokenStore(parent), m_stored(std::move(initial))
{}

QFuture<QString> MemoryTokenStore::readStored()
{
    return futures::ready(m_stored);
}

QFuture<void> MemoryTokenStore::writeStored(const QString& token)
{
    m_stored = token;
    // Counts the writes that arrive here; a repeat of the loaded token is stopped in the base
    // class and adds nothing.
    ++m_writes;
    return futures::done();
}

QFuture<void> MemoryTokenStore::eraseStored()
{
    m_stored.clear();
    return futures::done();
}

KeychainTokenStore::KeychainTokenStore(DevLog& log, QString service, QString key, QObject* parent)
    : SessionTokenStore(parent), m_log(log), m_service(std::move(service)), m_key(std::move(key))
{}

void KeychainTokenStore::fallBackToMemory(const QString& reason)
{
    // Several jobs can fail in turn, but only the first failure switches and logs. Nothing sets
    // the flag back, so later calls start no keychain job.
    if (m_memoryOnly)
        return;
    m_memoryOnly = true;
    // The reason comes from the keychain and never holds the secret itself.
    m_log.write(QStringLiteral("No credential storage: the session is kept in memory for this run only"),
                reason);
}

namespace {

// Starts a keychain job and settles the promise from its end. The job deletes itself.
template <typename JobType, typename Settle>
void runJob(JobType* job, const QString& key, QObject* context, Settle settle)
{
    job->setAutoDelete(true);
    job->setKey(key);
    // Never a plain-text copy in a settings file when the keychain is missing.
    job->setInsecureFallback(false);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [guard, settle](QKeychain::Job* finished) mutable {
                         if (guard)
                             settle(*static_cast<JobType*>(finished));
                     });
    job->start();
}

} // namespace

QFuture<QString> KeychainTokenStore::readStored()
{
    if (m_memoryOnly)
        return futures::ready(m_memory);
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> result = promise->future();
    runJob(new QKeychain::ReadPasswordJob(m_service), m_key, this,
           [this, promise](QKeychain::ReadPasswordJob& job) {
               QString token;
               // A missing entry is a normal answer, no token, and leaves the keychain in use.
               if (job.error() == QKeychain::NoError) {
                   token = job.textData();
               } else if (job.error() != QKeychain::EntryNotFound) {
                   fallBackToMemory(job.errorString());
                   token = m_memory;
               }
               promise->addResult(token);
               promise->finish();
           });
    return result;
}

QFuture<void> KeychainTokenStore::writeStored(const QString& token)
{
    if (m_memoryOnly) {
        m_memory = token;
        return futures::done();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(token);
    runJob(job, m_key, this, [this, promise, token](QKeychain::WritePasswordJob& finished) {
        if (finished.error() != QKeychain::NoError) {
            // The refused token is kept in memory so that later reads find it; the promise
            // finishes the same way as after a success.
            fallBackToMemory(finished.errorString());
            m_memory = token;
        }
        promise->finish();
    });
    return result;
}

QFuture<void> KeychainTokenStore::eraseStored()
{
    m_memory.clear();
    if (m_memoryOnly)
        return futures::done();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    runJob(new QKeychain::DeletePasswordJob(m_service), m_key, this,
           [this, promise](QKeychain::DeletePasswordJob& job) {
               const auto error = job.error();
               // Nothing to delete is as good as deleted, so it does not count as a keychain
               // failure.
               if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
                   fallBackToMemory(job.errorString());
               promise->finish();
           });
    return result;
}

QFuture<QString> readSessionToken(SessionTokenStore& store, AppDatabase& db)
{
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> result = promise->future();
    // The answer may come after the database object is gone; the pointer is then null and the move
    // is skipped.
    QPointer<AppDatabase> database(&db);
    futures::whenSettled(
        store.read(), &store,
        [&store, promise, database](const QString& token) {
            QString legacy;
            if (database) {
                try {
                    legacy = database->getSetting(kLegacyTokenKey, QString());
                    if (!legacy.isEmpty()) {
                        // A token in the store wins over the old setting. The write is not
                        // awaited: the store's cache takes the value at once.
                        if (token.isEmpty())
                            store.write(legacy);
                        // The plain-text copy goes in any case, even when the keychain turns
                        // out to be missing: the session then lasts for this run only.
                        database->removeSetting(kLegacyTokenKey);
                    }
                } catch (const std::exception&) {
                    // An unreadable store leaves the token where it is; the store's answer stands.
                }
            }
            // If removeSetting throws, legacy is already filled, so the old token is still
            // returned.
            promise->addResult(token.isEmpty() ? legacy : token);
            promise->finish();
        },
        [promise](const std::exception_ptr&) {
            promise->addResult(QString());
            promise->finish();
        });
    return result;
}

} // namespace rurevuru

#include "moc_session_token_store.cpp"
