#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace QKeychain {
class Job;
}

namespace rurevuru {

// One entry of the system's protected per-user credential storage, reduced to what the
// session token needs. Answers come back on the interface thread through the callback,
// and never once `context` is gone.
class CredentialStorage
{
public:
    enum class Outcome {
        ok,
        // The storage works and holds no such entry.
        notFound,
        // No usable credential service on this machine (none installed or running).
        unavailable,
        // The service is there but refused: the user said no, or it stays locked.
        refused,
    };
    struct Answer
    {
        Outcome outcome = Outcome::ok;
        // The entry's text, for a read that found one.
        QString value;
        // Why the storage could not be used; never holds the secret.
        QString reason;
    };
    using Done = std::function<void(const Answer&)>;

    virtual ~CredentialStorage() = default;
    virtual void read(QObject* context, Done done) = 0;
    virtual void write(const QString& value, QObject* context, Done done) = 0;
    virtual void erase(QObject* context, Done done) = 0;
};

// The system keychain's entry `key` of `service`.
class KeychainCredentialStorage final : public CredentialStorage
{
public:
    // Sets a prepared job going; the job answers through its finished signal. Tests pass one
    // that ends the job as a machine without a keyring would, instead of asking the system.
    using JobStarter = std::function<void(QKeychain::Job*)>;

    KeychainCredentialStorage(QString service, QString key, JobStarter start = {});

    void read(QObject* context, Done done) override;
    void write(const QString& value, QObject* context, Done done) override;
    void erase(QObject* context, Done done) override;

private:
    void run(QKeychain::Job* job, Done done, QObject* context, bool readsText = false);

    QString m_service;
    QString m_key;
    JobStarter m_start;
};

} // namespace rurevuru
