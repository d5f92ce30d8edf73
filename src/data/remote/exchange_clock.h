#pragma once

#include "platform/timer_source.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace rurevuru {

// Limits of one exchange, each measured on its own phase; zero means no limit.
// Sending and receiving are limits on silence: every byte that moves restarts them,
// so a large upload or reply on a slow line is not cut off while it progresses.
struct RemoteTimeouts
{
    std::chrono::milliseconds connect{0};
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
};

// The time-outs of one HTTP exchange, phase by phase: connecting until the request
// starts to go out, sending while a body goes out, receiving until the reply is whole.
// The limits run on the timers handed in, so that a test can make one elapse at once.
class ExchangeClock final : public QObject
{
    Q_OBJECT

public:
    enum class Phase {
        connecting,
        sending,
        receiving,
    };
    Q_ENUM(Phase)

    ExchangeClock(RemoteTimeouts limits, bool hasBody, TimerSource& timers, QObject* parent = nullptr);

    void start(); // enters connecting
    void connectionMade();
    void bytesSent(qint64 sent, qint64 total);
    void bytesArriving();
    void stop();

    Phase phase() const { return m_phase; }
    std::chrono::milliseconds limitOf(Phase phase) const;

signals:
    // Emitted once at most; the clock stops with it.
    void expired(rurevuru::ExchangeClock::Phase phase);

private:
    void enter(Phase phase);

    RemoteTimeouts m_limits;
    bool m_hasBody;
    std::unique_ptr<ControllerTimer> m_timer;
    Phase m_phase = Phase::connecting;
};

} // namespace rurevuru
