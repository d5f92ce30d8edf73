#include "data/credential_storage.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace rurevuru {

namespace {

CredentialStorage::Answer answerOf(const QKeychain::Job& job)
{
    CredentialStorage::Answer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.outcome = CredentialStorage::Outcome::ok;
        break;
    case QKeychain::EntryNotFound:
        answer.outcome = CredentialStorage::Outcome::notFound;
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        answer.outcome = CredentialStorage::Outcome::refused;
        answer.reason = job.errorString();
        break;
    case QKeychain::NoBackendAvailable:
        // Nothing to add to "there is none": the library's text for it says less than that.
        answer.outcome = CredentialStorage::Outcome::unavailable;
        break;
    default:
        answer.outcome = CredentialStorage::Outcome::unavailable;
        answer.reason = job.errorString();
        // A reason that names none ("Unknown error") is left out rather than shown as one.
        if (answer.reason.trimmed().compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
            answer.reason.clear();
        break;
    }
    return answer;
}

// Starts a keychain job and answers from its end. The job deletes itself.
void runJob(QKeychain::Job* job, const QString& key, QObject* context, CredentialStorage::Done done,
            bool readsText = false)
{
    job->setAutoDelete(true);
    job->setKey(key);
    // Never a plain-text copy in a settings file of the keychain library's own.
    job->setInsecureFallback(false);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [guard, done = std::move(done), readsText](QKeychain::Job* finished) {
                         if (!guard)
                             return;
                         CredentialStorage::Answer answer = answerOf(*finished);
                         if (readsText && answer.outcome == CredentialStorage::Outcome::ok)
                             answer.value = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
                         done(answer);
                     });
    job->start();
}

} // namespace

KeychainCredentialStorage::KeychainCredentialStorage(QString service, QString key)
    : m_service(std::move(service)), m_key(std::move(key))
{}

void KeychainCredentialStorage::read(QObject* context, Done done)
{
    runJob(new QKeychain::ReadPasswordJob(m_service), m_key, context, std::move(done), true);
}

void KeychainCredentialStorage::write(const QString& value, QObject* context, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(value);
    runJob(job, m_key, context, std::move(done));
}

void KeychainCredentialStorage::erase(QObject* context, Done done)
{
    runJob(new QKeychain::DeletePasswordJob(m_service), m_key, context, std::move(done));
}

} // namespace rurevuru
