#pragma once

#include "data/remote/api_config.h"
#include "data/remote/remote_api.h"
#include "state/state_value.h"

#include <memory>

namespace rurevuru {

class DevLog;
class RequestSession;
class SessionTokenStore;
class TimerSource;

// The seams of the session and of sync: where the token is kept, the developer log, the
// controllers' timers, and the servers' site roots with the client's time-outs. The
// program runs on the system's own (the default recipe of sessionSeamsProvider); tests
// hand in fakes through StateContainer::override before the first read. Borrowed seams
// must outlive the container.
class SessionSeams final : public StateValue
{
public:
    SessionSeams(SessionTokenStore& tokens, DevLog& log, TimerSource& timers,
                 SiteRoots siteRoots = SiteRoots::builtIn(), RemoteOptions remoteOptions = {});
    ~SessionSeams() override;

    // The keychain (in memory when the system has none), Qt's message log and QTimer.
    static std::unique_ptr<SessionSeams> system();

    SessionTokenStore& tokens() const { return m_tokens; }
    DevLog& log() const { return m_log; }
    TimerSource& timers() const { return m_timers; }
    const SiteRoots& siteRoots() const { return m_siteRoots; }
    const RemoteOptions& remoteOptions() const { return m_remoteOptions; }

    // A client of the server `env` on these seams; its calls are started for `session`, when
    // one is given, and aborted when it ends.
    RemoteApi api(ApiEnv env, const QString& token = QString(),
                  std::shared_ptr<RequestSession> session = nullptr) const;

private:
    struct Owned;

    explicit SessionSeams(std::unique_ptr<Owned> owned);

    std::unique_ptr<Owned> m_owned;
    SessionTokenStore& m_tokens;
    DevLog& m_log;
    TimerSource& m_timers;
    SiteRoots m_siteRoots;
    RemoteOptions m_remoteOptions;
};

} // namespace rurevuru
