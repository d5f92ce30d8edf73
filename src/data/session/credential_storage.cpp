#include "data/session/credential_storage.h"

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

} // namespace

KeychainCredentialStorage::KeychainCredentialStorage(QString service, QString key, JobStarter start)
    : m_service(std::move(service)), m_key(std::move(key)), m_start(std::move(start))
{
    if (!m_start)
        m_start = [](QKeychain::Job* job) { job->start(); };
}

void KeychainCredentialStorage::read(QObject* context, Done done)
{
    run(new QKeychain::ReadPasswordJob(m_service), std::move(done), context, true);
}

void KeychainCredentialStorage::write(const QString& value, QObject* context, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(value);
    run(job, std::move(done), context);
}

void KeychainCredentialStorage::erase(QObject* context, Done done)
{
    run(new QKeychain::DeletePasswordJob(m_service), std::move(done), context);
}

// Starts a keychain job and answers from its end. The job deletes itself.
void KeychainCredentialStorage::run(QKeychain::Job* job, Done done, QObject* context, bool readsText)
{
    job->setAutoDelete(true);
    job->setKey(m_key);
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
    m_start(job);
}

} // namespace rurevuru
