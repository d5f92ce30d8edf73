#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace rurevuru {

// A timer owned by a controller. Starting a running timer restarts it with the new
// interval and callback; stopping an idle one does nothing.
class ControllerTimer
{
public:
    virtual ~ControllerTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Makes the timers of the controllers, of the theme change and of snack bars, so that tests
// can run them on a clock of their own instead of waiting out real seconds.
class TimerSource
{
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<ControllerTimer> oneShot() = 0;
    virtual std::unique_ptr<ControllerTimer> periodic() = 0;
};

// Timers on QTimer, firing from the event loop of the creating thread.
class QtTimerSource final : public TimerSource
{
public:
    std::unique_ptr<ControllerTimer> oneShot() override;
    std::unique_ptr<ControllerTimer> periodic() override;
};

} // namespace rurevuru
