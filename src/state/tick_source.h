#pragma once

#include <QTimer>
#include <functional>

namespace rurevuru {

// A periodic callback on the interface thread, passed in so that tests can tick by hand.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class QtTickSource final : public TickSource
{
public:
    void start(int intervalMs, std::function<void()> onTick) override
    {
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTick));
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace rurevuru
