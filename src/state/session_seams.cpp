#include "state/session_seams.h"

#include "data/session/session_token_store.h"
#include "platform/app_support_folder.h"
#include "platform/dev_log.h"
#include "platform/timer_source.h"

namespace rurevuru {

namespace {

// Where the session is kept on a machine without credential storage: the program's data
// folder, beside the store.
QString fallbackTokenFile()
{
    const QString folder = SystemAppSupportFolder().path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/session_token");
}

} // namespace

struct SessionSeams::Owned
{
    SystemDevLog log;
    KeychainTokenStore tokens{log, fallbackTokenFile()};
    QtTimerSource timers;
};

SessionSeams::SessionSeams(SessionTokenStore& tokens, DevLog& log, TimerSource& timers, SiteRoots siteRoots,
                           RemoteOptions remoteOptions)
    : m_tokens(tokens), m_log(log), m_timers(timers), m_siteRoots(std::move(siteRoots)),
      m_remoteOptions(std::move(remoteOptions))
{}

// The owned seams live in the heap block m_owned points to, so the references taken
// from it stay valid however the value itself is handled.
SessionSeams::SessionSeams(std::unique_ptr<Owned> owned)
    : m_owned(std::move(owned)), m_tokens(m_owned->tokens), m_log(m_owned->log), m_timers(m_owned->timers),
      m_siteRoots(SiteRoots::builtIn())
{}

SessionSeams::~SessionSeams() = default;

RemoteApi SessionSeams::api(ApiEnv env, const QString& token, std::shared_ptr<RequestSession> session) const
{
    RemoteApi remote = RemoteApi::forEnv(env, token, m_siteRoots, m_remoteOptions);
    remote.setSession(std::move(session));
    return remote;
}

std::unique_ptr<SessionSeams> SessionSeams::system()
{
    return std::unique_ptr<SessionSeams>(new SessionSeams(std::make_unique<Owned>()));
}

} // namespace rurevuru
