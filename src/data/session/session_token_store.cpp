/*
 * Puts an in-memory copy of the session token in front of asynchronous storage. The base class
 * answers from that copy and hands the real work to readStored, writeStored and eraseStored, which
 * a memory version and a keychain version implement. The keychain version switches to a file or to
 * memory after the first storage failure and stays there for the life of the object.
 * readSessionToken sits on top and moves a token left in the settings table into the store.
 */
#include "data/session/session_token_store.h"

#include "data/store/app_database.h"
#include "data/session/credential_storage.h"
#include "data/store/futures.h"
#include "data/session/token_file.h"
#include "platform/dev_log.h"

#include <QPointer>
#include <QPromise>
#include <memory>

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
    // The count tells whether the answer is still current. If it is 3 here and a write makes it 4
    // before the storage answers, m_known keeps the written token, and this read returns that one
    // too.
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
            // A failed read still completes normally, with the token known so far. m_loaded is
            // left alone, so a failure before anything was loaded does not let write() skip the
            // storage.
            promise->addResult(m_known);
            promise->finish();
        });
    return result;
}

QFuture<void> SessionTokenStore::write(const QString& token)
{
    // Before the first load m_known is empty without saying anything about the storage. Without
    // the m_loaded test, writing an empty token then would be skipped while an old one stayed
    // stored.
    if (m_loaded && token == m_known)
        return futures::done();
    // The count and the copy change before the storage is asked, so known() gives the new token at
    // once and a read already under way sees that it is outdated.
    ++m_changes;
    m_known = token;
    m_loaded = true;
    return writeStored(token);
}

QFuture<void> SessionTokenStore::erase()
{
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
    ++m_writes;
    return futures::done();
}

QFuture<void> MemoryTokenStore::eraseStored()
{
    m_stored.clear();
    return futures::done();
}

// An empty path counts as a failed file from the start, which sends the fallback straight to
// m_memory. m_fileFailed reads m_file, so it has to stay declared after it.
KeychainTokenStore::KeychainTokenStore(DevLog& log, QString fallbackFile,
                                       std::unique_ptr<CredentialStorage> storage, QObject* parent)
    : SessionTokenStore(parent), m_log(log), m_file(std::move(fallbackFile)), m_storage(std::move(storage)),
      m_fileFailed(m_file.isEmpty())
{}

KeychainTokenStore::KeychainTokenStore(DevLog& log, QString fallbackFile, QObject* parent)
    : KeychainTokenStore(log, std::move(fallbackFile),
                         std::make_unique<KeychainCredentialStorage>(QStringLiteral("Rurevuru"),
                                                                     QStringLiteral("session_token")),
                         parent)
{}

KeychainTokenStore::~KeychainTokenStore() = default;

// Works as a one-way switch: only the first failure is logged and decides between file and memory,
// and later reads and writes no longer ask the credential storage.
void KeychainTokenStore::doWithoutStorage(const CredentialStorage::Answer& answer)
{
    if (m_withoutStorage)
        return;
    m_withoutStorage = true;
    // A service that is there but said no (the user refused, or it stays locked) is not
    // worked around with a file: the session then lasts for this run only.
    if (answer.outcome == CredentialStorage::Outcome::refused)
        m_fileFailed = true;
    const QString& reason = answer.reason;
    // The reason comes from the credential service and never holds the secret itself.
    if (m_fileFailed)
        m_log.write(QStringLiteral("No credential storage: the session is kept in memory for this run only"),
                    reason);
    else
        m_log.write(QStringLiteral("No credential storage: the session is kept in %1, readable only by you")
                        .arg(m_file),
                    reason);
}

QString KeychainTokenStore::readFallback() const
{
    return m_fileFailed ? m_memory : token_file::read(m_file);
}

void KeychainTokenStore::writeFallback(const QString& token)
{
    // Memory is set first, so the token is still there for readFallback() when the file write
    // below fails. An empty token removes the file instead of leaving an empty one.
    m_memory = token;
    if (m_fileFailed)
        return;
    const bool kept = token.isEmpty() ? token_file::remove(m_file) : token_file::write(m_file, token);
    if (!kept) {
        m_fileFailed = true;
        m_log.write(QStringLiteral("The session file %1 cannot be written: the session is kept in memory for "
                                   "this run only")
                        .arg(m_file));
    }
}

void KeychainTokenStore::dropFile()
{
    if (!m_file.isEmpty())
        token_file::remove(m_file);
}

// The file stays until the storage has confirmed the write, so a move that fails or is cut short
// does not lose the token.
void KeychainTokenStore::moveFileIntoStorage(const QString& token)
{
    m_storage->write(token, this, [this, token](const CredentialStorage::Answer& answer) {
        if (answer.outcome == CredentialStorage::Outcome::ok) {
            // Only the copy that moved goes: a newer token written meanwhile stays.
            if (token_file::read(m_file) == token)
                dropFile();
        } else {
            doWithoutStorage(answer);
            m_memory = token;
        }
    });
}

QFuture<QString> KeychainTokenStore::readStored()
{
    if (m_withoutStorage)
        return futures::ready(readFallback());
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> result = promise->future();
    m_storage->read(this, [this, promise](const CredentialStorage::Answer& answer) {
        QString token;
        if (answer.outcome == CredentialStorage::Outcome::ok && !answer.value.isEmpty()) {
            token = answer.value;
            // The storage is preferred; a copy left in a file by a start without it goes.
            dropFile();
        } else if (answer.outcome == CredentialStorage::Outcome::unavailable ||
                   answer.outcome == CredentialStorage::Outcome::refused) {
            // This has to come before readFallback(): a refusal sets m_fileFailed, and the answer
            // must then come from memory and not from the file.
            doWithoutStorage(answer);
            token = readFallback();
        } else {
            // Reached when the storage works but has no entry or an empty one. The file's token is
            // returned right away, without waiting for the move to end.
            token = m_file.isEmpty() ? QString() : token_file::read(m_file);
            if (!token.isEmpty())
                moveFileIntoStorage(token);
        }
        promise->addResult(token);
        promise->finish();
    });
    return result;
}

QFuture<void> KeychainTokenStore::writeStored(const QString& token)
{
    if (m_withoutStorage) {
        writeFallback(token);
        return futures::done();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    m_storage->write(token, this, [this, promise, token](const CredentialStorage::Answer& answer) {
        if (answer.outcome == CredentialStorage::Outcome::ok) {
            // A file left here would hold an older token, which readStored() could bring back once
            // the storage has no entry.
            dropFile();
        } else {
            doWithoutStorage(answer);
            writeFallback(token);
        }
        promise->finish();
    });
    return result;
}

QFuture<void> KeychainTokenStore::eraseStored()
{
    // Memory and file are cleared before the storage is asked, so neither can supply the erased
    // token to a later fallback read.
    m_memory.clear();
    dropFile();
    if (m_withoutStorage)
        return futures::done();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    m_storage->erase(this, [this, promise](const CredentialStorage::Answer& answer) {
        // An entry that was not found is already erased, so it does not count as a storage
        // failure.
        if (answer.outcome == CredentialStorage::Outcome::unavailable ||
            answer.outcome == CredentialStorage::Outcome::refused)
            doWithoutStorage(answer);
        promise->finish();
    });
    return result;
}

QFuture<QString> readSessionToken(SessionTokenStore& store, AppDatabase& db)
{
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> result = promise->future();
    // The database may be destroyed before the store answers; the callback then skips the settings
    // and returns the store's token. The store itself is the callback's context.
    QPointer<AppDatabase> database(&db);
    futures::whenSettled(
        store.read(), &store,
        [&store, promise, database](const QString& token) {
            QString legacy;
            if (database) {
                try {
                    legacy = database->getSetting(kLegacyTokenKey, QString());
                    if (!legacy.isEmpty()) {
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
            // The store's token wins: with "A" stored and "B" in the settings the result is "A",
            // and with nothing stored it is "B". If removing the setting throws, legacy is already
            // filled and is still returned.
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
