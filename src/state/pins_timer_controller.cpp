/*
 * Keeps the table timer as one PinsTimerState value that is replaced whole: each operation copies
 * the held state or builds a fresh one, calls set, and then persist writes it out. A run is
 * described by baseMs and startedAtMs, and the time shown is derived from them and the clock on
 * demand, so late or missed ticks cost no accuracy. Operations that end a run stop the tick, and
 * those that begin one call ensureTick after set, because tick stops itself when it finds a state
 * that is not running.
 */
#include "state/pins_timer_controller.h"

#include "data/json/json_util.h"
#include "data/store/outbox.h"
#include "data/store/store_settings.h"
#include "platform/clock.h"

#include <QDebug>
#include <exception>

namespace rurevuru {
namespace {

const QString kSettingKey = QStringLiteral("pins_timer_json");

} // namespace

PinsTimerController::PinsTimerController(std::function<AppDatabase&()> readDatabase, const Clock& clock,
                                         std::unique_ptr<ControllerTimer> ticks)
    : m_readDatabase(std::move(readDatabase)), m_clock(clock), m_ticks(std::move(ticks))
{
    load();
}

// The tick callback captures a bare this, so it must not fire once the controller is going away.
PinsTimerController::~PinsTimerController()
{
    stopTick();
}

std::int64_t PinsTimerController::now() const
{
    return m_clock.wallMillis();
}

std::int64_t PinsTimerController::displayMs() const
{
    return get().displayMs(now());
}

void PinsTimerController::load()
{
    // Parsing finishes before set is called, so a failure there leaves the state the constructor
    // started with. Missing text and JSON that is not an object return early with the same result.
    try {
        const QString text = storedSetting(m_readDatabase(), kSettingKey, QString());
        if (text.isEmpty())
            return;
        const Json json = json::parse(text);
        if (!json.is_object())
            return;
        set(PinsTimerState::fromJson(json));
        // A restored countdown that already shows less than 1 ms is not treated specially here;
        // its first tick finishes it.
        if (get().running)
            ensureTick();
    } catch (const std::exception&) {
        // Unusable stored text, or a store that cannot be read, leaves the default timer.
    }
}

void PinsTimerController::persist(bool enqueue)
{
    AppDatabase& db = m_readDatabase();
    storeSetting(db, kSettingKey, json::dumpCompactQ(get().toJson()));
    // The setting is written in either case; only the outbox row depends on the flags. The member
    // flag also covers a persist() that something reacting to set triggers while a remote timer is
    // being adopted.
    if (enqueue && !m_applyingRemote)
        store::enqueueOutbox(db, QStringLiteral("pins_timer"), QStringLiteral("account"),
                             QStringLiteral("upsert"));
}

void PinsTimerController::ensureTick()
{
    // An active tick is left alone, so repeated calls neither restart its interval nor add a
    // second callback.
    if (!m_ticks->isActive())
        m_ticks->start(kTick, [this] { tick(); });
}

void PinsTimerController::stopTick()
{
    m_ticks->stop();
}

void PinsTimerController::tick()
{
    // No user of the controller is waiting on a tick, so a failed write inside finish is logged
    // here instead of being passed on.
    try {
        if (!get().running) {
            stopTick();
            return;
        }
        if (get().isCountdown() && displayMs() < 1) {
            finish();
            return;
        }
        set(get()); // an equal copy: watchers repaint the time from the clock
    } catch (const std::exception& e) {
        qWarning() << "Table timer tick failed:" << e.what();
    }
}

void PinsTimerController::commitInput(const QString& text)
{
    // Text that does not parse changes nothing, not even a running timer.
    const std::optional<std::int64_t> parsed = parsePinsTimerInput(text);
    if (!parsed)
        return;
    const std::int64_t ms = *parsed;
    stopTick();
    PinsTimerState next;
    next.hidden = get().hidden;
    // The entered time decides the direction: 90000 gives a countdown with base and duration
    // 90000, while 0 gives a count up from 0. The timer is not started here; toggleRunning does
    // that.
    next.mode = ms >= 1 ? QStringLiteral("down") : QStringLiteral("up");
    next.baseMs = ms;
    next.durationMs = ms;
    set(next);
    persist();
}

void PinsTimerController::setPresetMinutes(int minutes)
{
    stopTick();
    PinsTimerState next;
    next.hidden = get().hidden;
    next.running = true;
    next.mode = QStringLiteral("down");
    // Widened before multiplying, since an int product would overflow above 35791 minutes. For 5
    // minutes the base is 300000.
    next.baseMs = std::int64_t(minutes) * 60'000;
    next.durationMs = next.baseMs;
    next.startedAtMs = now();
    set(next);
    ensureTick();
    persist();
}

void PinsTimerController::setHidden(bool hidden)
{
    PinsTimerState next = get();
    next.hidden = hidden;
    set(next);
    persist();
}

void PinsTimerController::clear()
{
    stopTick();
    PinsTimerState next;
    // Only the hidden flag survives; mode, base and duration return to the defaults of the state.
    next.hidden = get().hidden;
    set(next);
    persist();
}

void PinsTimerController::toggleRunning()
{
    PinsTimerState next = get();
    if (next.running) {
        // Freezes the time shown into baseMs, and must run while running and startedAtMs still
        // describe the run. A countdown showing 45000 is paused with baseMs 45000 and later
        // resumes from there.
        next.baseMs = next.displayMs(now());
        stopTick();
        next.running = false;
        next.startedAtMs = 0;
        set(next);
    } else {
        next.finished = false;
        // A countdown with nothing left would be finished again by its first tick, so it is
        // rewound. After a finished 5 minute preset, baseMs is 0 and durationMs 300000, so it
        // starts over at 300000; without a duration it counts up from 0.
        if (next.isCountdown() && next.displayMs(now()) < 1) {
            if (next.durationMs < 1) {
                next.mode = QStringLiteral("up");
                next.baseMs = 0;
            } else {
                next.baseMs = next.durationMs;
            }
        }
        next.running = true;
        next.startedAtMs = now();
        next.source = QStringLiteral("local");
        set(next);
        ensureTick();
    }
    persist();
}

void PinsTimerController::finish()
{
    stopTick();
    PinsTimerState next = get();
    next.running = false;
    next.startedAtMs = 0;
    // durationMs and mode stay as they were, which lets toggleRunning start the same countdown
    // again.
    next.baseMs = 0;
    next.finished = true;
    set(next);
    persist();
}

void PinsTimerController::applyRemote(const std::optional<Json>& remote)
{
    if (!remote)
        return;
    // A remote timer that is paused or shows zero is ignored, so it never stops or clears the
    // local one.
    const bool running = pins_timer_json::readFlag(*remote, "running");
    const std::int64_t shown = pins_timer_json::readMillis(*remote, "display_ms", 0);
    if (!running || shown <= 0)
        return;
    // Read before anything changes, so an unreadable object leaves the local timer
    // exactly as it was, tick included.
    const PinsTimerState adopted = PinsTimerState::fromRemoteActive(*remote, now());

    m_applyingRemote = true;
    try {
        stopTick();
        set(adopted);
        if (get().running)
            ensureTick();
        persist(false);
    } catch (...) {
        // The flag has to drop on failure too; left set, it would keep later local changes out of
        // the outbox.
        m_applyingRemote = false;
        throw;
    }
    m_applyingRemote = false;
}

} // namespace rurevuru
