/*
 * Keeps one online flag current by pinging the server at construction and on each timer tick. The
 * outcome of a ping goes through setOnline, the one place that changes the flag and emits the
 * signal. m_checking limits this to one ping at a time, and once dispose clears m_active, later
 * checks and late results change nothing.
 */
#include "data/sync/connectivity_controller.h"

#include "data/json/json_util.h"
#include "data/store/futures.h"
#include "platform/timer_source.h"

#include <QPromise>
#include <memory>

namespace rurevuru {

ConnectivityController::ConnectivityController(Sources sources, TimerSource& timers, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_pollTimer(timers.periodic())
{
    check();
    m_pollTimer->start(pollInterval, [this] { check(); });
}

ConnectivityController::~ConnectivityController()
{
    dispose();
}

void ConnectivityController::dispose()
{
    m_active = false;
    m_pollTimer->stop();
}

void ConnectivityController::setOnline(bool online)
{
    if (!m_active || online == m_online)
        return;
    m_online = online;
    emit onlineChanged(online);
}

QFuture<void> ConnectivityController::check()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    // A skipped call gets an already finished future, so it does not wait for the ping in flight.
    if (!m_active || m_checking) {
        promise->finish();
        return done;
    }
    m_checking = true;
    QFuture<Json> ping;
    try {
        const ApiEnv env = m_sources.readApiEnv ? m_sources.readApiEnv() : ApiEnv::production;
        ping = RemoteApi::forEnv(env, QString(), m_sources.siteRoots, m_sources.remoteOptions).ping();
    } catch (...) {
        m_checking = false;
        setOnline(false);
        promise->finish();
        return done;
    }
    futures::onSettled(std::move(ping), this, [this, promise](QFuture<Json> settled) {
        bool reached = false;
        try {
            // Rethrows an exception held by the ping, which then counts as not reached.
            settled.waitForFinished();
            reached = !settled.isCanceled() && settled.resultCount() > 0;
        } catch (...) {
            reached = false;
        }
        setOnline(reached); // does nothing once disposed
        // Cleared before finish(), so that whoever waits on the future can start the next check at
        // once.
        m_checking = false;
        promise->finish();
    });
    return done;
}

} // namespace rurevuru

#include "moc_connectivity_controller.cpp"
