/*
 * Wraps QTimer as the controllers' timer, one class serving both the one-shot and the periodic
 * kind. Starting stores the callback and arms the timer; each timeout then runs that callback from
 * the event loop and logs whatever it throws.
 */
#include "platform/timer_source.h"

#include <QDebug>
#include <QTimer>
#include <exception>

namespace rurevuru {

namespace {

class QtControllerTimer final : public ControllerTimer
{
public:
    explicit QtControllerTimer(bool singleShot)
    {
        m_timer.setSingleShot(singleShot);
        // Qt's default coarse timers may be off by about 5 percent of the interval; precise ones
        // aim at the millisecond.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }

    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        // Replaced before the timer is armed, so a timeout after a restart runs the new callback.
        m_onTimeout = std::move(onTimeout);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    void fire()
    {
        // The callback may restart or stop this timer, which replaces m_onTimeout.
        const std::function<void()> onTimeout = m_onTimeout;
        if (!onTimeout)
            return;
        // Qt does not support exceptions passing through its signal delivery, so they end here. A
        // periodic timer keeps running after a failed callback.
        try {
            onTimeout();
        } catch (const std::exception& error) {
            qWarning().noquote() << "Timer callback failed:" << error.what();
        } catch (...) {
            qWarning().noquote() << "Timer callback failed.";
        }
    }

    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace

std::unique_ptr<ControllerTimer> QtTimerSource::oneShot()
{
    return std::make_unique<QtControllerTimer>(true);
}

std::unique_ptr<ControllerTimer> QtTimerSource::periodic()
{
    return std::make_unique<QtControllerTimer>(false);
}

} // namespace rurevuru
