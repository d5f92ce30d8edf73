#pragma once

#include "data/session/credential_storage.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <memory>

namespace rurevuru {

class AppDatabase;
class DevLog;

// The one holder of the session token. The token lives in the system's protected
// per-user credential storage, never in the settings or a log; only where the system has
// no such storage, in an owner-only file of the program's data folder.
//
// Reads, writes and erases are asynchronous and never fail: a storage that cannot be
// used is the implementation's business (it keeps the token in memory for the run).
// Operations reach the storage in the order they are made. `known()` answers at once
// with the token as last read or written, for the callers that cannot wait (the flush).
// Lives on the interface thread.
class SessionTokenStore : public QObject
{
    Q_OBJECT

public:
    ~SessionTokenStore() override;

    // The token, "" when there is none.
    QFuture<QString> read();
    // Replaces the token. Writing the token already held is not sent to the storage again.
    QFuture<void> write(const QString& token);
    QFuture<void> erase();

    // The token as last read or written; "" before the first read has finished.
    QString known() const { return m_known; }
    bool isLoaded() const { return m_loaded; }

protected:
    explicit SessionTokenStore(QObject* parent = nullptr);

    virtual QFuture<QString> readStored() = 0;
    virtual QFuture<void> writeStored(const QString& token) = 0;
    virtual QFuture<void> eraseStored() = 0;

private:
    QString m_known;
    bool m_loaded = false;
    // Counts writes and erases, so that a read started before one of them does not
    // bring back the value it replaced.
    quint64 m_changes = 0;
};

// Keeps the token in this object only: for tests, and for machines without credential
// storage.
class MemoryTokenStore final : public SessionTokenStore
{
    Q_OBJECT

public:
    explicit MemoryTokenStore(QString initial = QString(), QObject* parent = nullptr);

    // What the storage holds now (tests look at it).
    QString stored() const { return m_stored; }
    int writes() const { return m_writes; }

protected:
    QFuture<QString> readStored() override;
    QFuture<void> writeStored(const QString& token) override;
    QFuture<void> eraseStored() override;

private:
    QString m_stored;
    int m_writes = 0;
};

// The token in the system's credential storage. Where there is none (a desktop without a
// keyring, a headless machine), the token is kept in `fallbackFile`, readable by its owner
// alone, so that a restart and an offline start keep the session; the developer log says
// so once, without the token. A credential storage is always preferred: a token found in
// the file moves into it as soon as it answers, and the file goes. Without a fallback
// file (or when it cannot be written) the token lives in memory for the run.
class KeychainTokenStore final : public SessionTokenStore
{
    Q_OBJECT

public:
    KeychainTokenStore(DevLog& log, QString fallbackFile, std::unique_ptr<CredentialStorage> storage,
                       QObject* parent = nullptr);
    // The program's own keychain entry.
    KeychainTokenStore(DevLog& log, QString fallbackFile, QObject* parent = nullptr);
    ~KeychainTokenStore() override;

    // True once the credential storage failed and the token is kept in the file or memory.
    bool withoutCredentialStorage() const { return m_withoutStorage; }
    // True when the token is held in memory only (no usable file either).
    bool inMemoryOnly() const { return m_withoutStorage && m_fileFailed; }
    const QString& fallbackFile() const { return m_file; }

protected:
    QFuture<QString> readStored() override;
    QFuture<void> writeStored(const QString& token) override;
    QFuture<void> eraseStored() override;

private:
    void doWithoutStorage(const CredentialStorage::Answer& answer);
    QString readFallback() const;
    void writeFallback(const QString& token);
    void moveFileIntoStorage(const QString& token);
    void dropFile();

    DevLog& m_log;
    QString m_file;
    std::unique_ptr<CredentialStorage> m_storage;
    bool m_withoutStorage = false;
    bool m_fileFailed = false;
    QString m_memory;
};

// The session token, moving a token that an older version kept in the settings table
// ("auth_token") into the store on the way: when the store holds none and that setting
// is not empty, its value is written to the store and is the token. The setting row is
// deleted whenever it holds a token, so no copy stays in plain text. Database failures
// are not raised: the store's answer stands.
QFuture<QString> readSessionToken(SessionTokenStore& store, AppDatabase& db);

} // namespace rurevuru
