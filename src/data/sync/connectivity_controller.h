#pragma once

#include "data/remote/api_config.h"
#include "data/remote/remote_api.h"

#include <QFuture>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace rurevuru {

class ControllerTimer;
class TimerSource;

// The online flag the top bar shows: true while the last ping, by the periodic check or
// by a flush, reached the server and got an accepted envelope. Listeners hear of a change
// only, never of the same value twice. Lives on the interface thread.
class ConnectivityController final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pollInterval{15000};

    struct Sources
    {
        std::function<ApiEnv()> readApiEnv = [] { return ApiEnv::production; };
        SiteRoots siteRoots = SiteRoots::builtIn();
        RemoteOptions remoteOptions;
    };

    // Starts online, checks at once and then every 15 seconds until disposed.
    ConnectivityController(Sources sources, TimerSource& timers, QObject* parent = nullptr);
    ~ConnectivityController() override;

    bool isOnline() const { return m_online; }
    bool isActive() const { return m_active; }
    bool isChecking() const { return m_checking; }

    // One ping without a token; skipped while another runs or after dispose. Finishes
    // when the ping has ended.
    QFuture<void> check();
    // Ignored after dispose.
    void setOnline(bool online);
    void dispose();

signals:
    void onlineChanged(bool online);

private:
    Sources m_sources;
    std::unique_ptr<ControllerTimer> m_pollTimer;
    bool m_online = true;
    bool m_active = true;
    bool m_checking = false;
};

} // namespace rurevuru
