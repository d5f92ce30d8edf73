#pragma once

#include "data/documents/pins_timer_state.h"
#include "platform/timer_source.h"
#include "state/value.h"

#include <functional>
#include <memory>
#include <optional>

namespace rurevuru {

class AppDatabase;
class Clock;

// Holds the table timer, keeps it in the setting "pins_timer_json" and queues the
// outbox row "pins_timer"/"account" after each local change. The value shown is
// computed from the wall clock; the 200 ms tick, which exists only while the timer
// runs, just makes watchers repaint and ends a countdown at zero.
// Operations other than the tick let a failed database write reach the caller, after
// the state has changed in memory.
class PinsTimerController final : public Value<PinsTimerState>
{
public:
    static constexpr std::chrono::milliseconds kTick{200};

    PinsTimerController(std::function<AppDatabase&()> readDatabase, const Clock& clock,
                        std::unique_ptr<ControllerTimer> ticks);
    ~PinsTimerController() override;

    std::int64_t displayMs() const;
    bool isTicking() const { return m_ticks->isActive(); }

    void commitInput(const QString& text);
    void setPresetMinutes(int minutes);
    void setHidden(bool hidden);
    void clear();
    void toggleRunning();
    void finish();
    // Adopts a pulled timer when it runs and shows more than zero; stores it without
    // queueing it back. A pulled object that cannot be read throws and changes nothing.
    void applyRemote(const std::optional<Json>& remote);

private:
    void load();
    void persist(bool enqueue = true);
    void ensureTick();
    void stopTick();
    void tick();
    std::int64_t now() const;

    std::function<AppDatabase&()> m_readDatabase;
    const Clock& m_clock;
    std::unique_ptr<ControllerTimer> m_ticks;
    bool m_applyingRemote = false;
};

} // namespace rurevuru
