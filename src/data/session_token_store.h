#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

namespace rurevuru {

class AppDatabase;
class DevLog;

// The one holder of the session token. The token lives in the system's protected
// per-user credential storage, never in the settings, a log or any file of ours.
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

// One entry of the system keychain for the program. When the keychain cannot be used
// (no credential service, as on a machine without a desktop session), the token is kept
// in memory for this run only and the developer log says so once, without the token.
class KeychainTokenStore final : public SessionTokenStore
{
    Q_OBJECT

public:
    explicit KeychainTokenStore(DevLog& log, QString service = QStringLiteral("Rurevuru"),
                                QString key = QStringLiteral("session_token"), QObject* parent = nullptr);

    // True once the keychain failed and the token is only held in memory.
    bool inMemoryOnly() const { return m_memoryOnly; }

protected:
    QFuture<QString> readStored() override;
    QFuture<void> writeStored(const QString& token) override;
    QFuture<void> eraseStored() override;

private:
    void fallBackToMemory(const QString& reason);

    DevLog& m_log;
    QString m_service;
    QString m_key;
    bool m_memoryOnly = false;
    QString m_memory;
};

// The session token, moving a token that an older version kept in the settings table
// ("auth_token") into the store on the way: when the store holds none and that setting
// is not empty, its value is written to the store and is the token. The setting row is
// deleted whenever it holds a token, so no copy stays in plain text. Database failures
// are not raised: the store's answer stands.
QFuture<QString> readSessionToken(SessionTokenStore& store, AppDatabase& db);

} // namespace rurevuru
