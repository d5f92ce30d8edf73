#pragma once

#include "data/json/json_fwd.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace rurevuru {

// The table timer: a stopwatch or a countdown measured on the wall clock. While it
// runs, baseMs is the value shown at startedAtMs; while stopped, the value shown.
// Changes are made on a copy (a copy carries durationMs and updatedAtMs over).
struct PinsTimerState
{
    bool hidden = false;
    bool running = false;
    QString mode = QStringLiteral("up"); // "up" or "down"
    std::int64_t baseMs = 0;
    std::int64_t startedAtMs = 0;
    std::int64_t durationMs = 0;
    bool finished = false;
    std::int64_t updatedAtMs = 0;
    QString source = QStringLiteral("local");

    bool isCountdown() const { return mode == QLatin1String("down"); }

    // The value to show at the wall-clock instant nowMs.
    std::int64_t displayMs(std::int64_t nowMs) const;

    // The nine keys in order.
    Json toJson() const;
    // Throws JsonParseError when a number key holds something other than a number or null.
    static PinsTimerState fromJson(const Json& object);
    // A pulled running timer, re-based: its elapsed time is measured on the server's
    // clock ("server_now_ms") and the run starts again at the local localNowMs.
    static PinsTimerState fromRemoteActive(const Json& object, std::int64_t localNowMs);

    bool operator==(const PinsTimerState&) const = default;
};

// Typed time: "90s", "1.5h", "2.5 m", "5" (minutes), "1:30", "1:02:03"; "" is 0.
// Nothing for text outside that grammar.
std::optional<std::int64_t> parsePinsTimerInput(const QString& text);

namespace pins_timer_json {
// A JSON number with its fraction dropped (saturating), the fallback for a missing
// key or null; anything else throws JsonParseError.
std::int64_t readMillis(const Json& object, const char* key, std::optional<std::int64_t> fallback);
// True for JSON true and for the number 1.
bool readFlag(const Json& object, const char* key);
} // namespace pins_timer_json

} // namespace rurevuru
