#include "data/remote/exchange_clock.h"

namespace rurevuru {

ExchangeClock::ExchangeClock(RemoteTimeouts limits, bool hasBody, TimerSource& timers, QObject* parent)
    : QObject(parent), m_limits(limits), m_hasBody(hasBody), m_timer(timers.oneShot())
{}

std::chrono::milliseconds ExchangeClock::limitOf(Phase phase) const
{
    switch (phase) {
    case Phase::connecting:
        return m_limits.connect;
    case Phase::sending:
        return m_limits.send;
    case Phase::receiving:
        return m_limits.receive;
    }
    return std::chrono::milliseconds(0);
}

void ExchangeClock::enter(Phase phase)
{
    m_phase = phase;
    const std::chrono::milliseconds limit = limitOf(phase);
    if (limit.count() > 0)
        m_timer->start(limit, [this] { emit expired(m_phase); });
    else
        m_timer->stop();
}

void ExchangeClock::start()
{
    enter(Phase::connecting);
}

void ExchangeClock::connectionMade()
{
    if (m_phase == Phase::connecting)
        enter(m_hasBody ? Phase::sending : Phase::receiving);
}

void ExchangeClock::bytesSent(qint64 sent, qint64 total)
{
    if (m_phase == Phase::receiving || sent <= 0)
        return;
    if (total > 0 && sent >= total)
        enter(Phase::receiving);
    else
        enter(Phase::sending); // restarts the limit on silence
}

void ExchangeClock::bytesArriving()
{
    // The server may answer before it has read the whole body; either way the
    // exchange now waits on the reply, and each arrival restarts the limit.
    enter(Phase::receiving);
}

void ExchangeClock::stop()
{
    m_timer->stop();
}

} // namespace rurevuru

#include "moc_exchange_clock.cpp"
