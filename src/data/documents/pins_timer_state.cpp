/*
 * Reads, writes and evaluates the table timer, with all times in milliseconds. fromJson() takes
 * the stored keys through readMillis() and readFlag(); fromRemoteActive() builds on its result,
 * works out the elapsed time on the server's clock and restarts the run on the local one.
 * displayMs() changes nothing: it derives the value from baseMs and the time since startedAtMs.
 * Sums and differences of stored times saturate, so extreme values cannot overflow. Typed input is
 * parsed separately and yields plain milliseconds.
 */
#include "data/documents/pins_timer_state.h"

#include "data/json/json_util.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace rurevuru {
namespace {

constexpr std::int64_t kMaxMs = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinMs = std::numeric_limits<std::int64_t>::min();

// Doubles past the range of int64 saturate instead of overflowing.
std::int64_t saturate(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, so it
    // is caught first and reads as 0.
    if (std::isnan(value))
        return 0;
    // As a double this literal rounds up to 2^63, one past the largest int64, so >= is needed to
    // keep 2^63 itself away from the cast.
    if (value >= 9223372036854775807.0)
        return kMaxMs;
    if (value <= -9223372036854775808.0)
        return kMinMs;
    return static_cast<std::int64_t>(value);
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    // The bound is moved to the other side so that the test cannot overflow: with b above 0,
    // kMaxMs - b stays in range.
    if (b > 0 && a > kMaxMs - b)
        return kMaxMs;
    if (b < 0 && a < kMinMs - b)
        return kMinMs;
    return a + b;
}

std::int64_t saturatingSub(std::int64_t a, std::int64_t b)
{
    // Negating b would overflow for kMinMs, so b is added to the limit. For b = kMinMs the limit
    // is -1: a = 0 saturates, while a = -1 gives exactly kMaxMs.
    if (b < 0 && a > kMaxMs + b)
        return kMaxMs;
    if (b > 0 && a < kMinMs + b)
        return kMinMs;
    return a - b;
}

bool isNone(const Json& value)
{
    return value.is_null();
}

} // namespace

namespace pins_timer_json {

std::int64_t readMillis(const Json& object, const char* key, std::optional<std::int64_t> fallback)
{
    const Json& value = json::member(object, key);
    if (isNone(value)) {
        if (fallback)
            return *fallback;
        throw JsonParseError(std::string("missing number: ") + key);
    }
    // Must come before the integer test, which is also true for unsigned numbers; a value above
    // kMaxMs would then wrap to a negative one.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > std::uint64_t(kMaxMs) ? kMaxMs : std::int64_t(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // Truncation goes towards zero: 1.9 reads as 1 and -1.9 as -1.
    if (value.is_number_float())
        return saturate(std::trunc(value.get<double>()));
    throw JsonParseError(std::string("not a number: ") + key);
}

bool readFlag(const Json& object, const char* key)
{
    const Json& value = json::member(object, key);
    if (value.is_boolean())
        return value.get<bool>();
    // 1 and 1.0 count as set; other numbers, texts and null read as false.
    return value.is_number() && value.get<double>() == 1.0;
}

} // namespace pins_timer_json

std::int64_t PinsTimerState::displayMs(std::int64_t nowMs) const
{
    if (running && startedAtMs > 0) {
        // With baseMs 60000, startedAtMs 1000 and nowMs 21000, 20000 have elapsed: a countdown
        // shows 40000, a stopwatch 80000. A countdown stops at 0.
        const std::int64_t elapsed = saturatingSub(nowMs, startedAtMs);
        if (elapsed >= 0) {
            if (!isCountdown())
                return saturatingAdd(baseMs, elapsed);
            return std::max<std::int64_t>(0, saturatingSub(baseMs, elapsed));
        }
    }
    // Reached when stopped, when there is no start instant, or when nowMs lies before the start,
    // as after the clock was set back.
    return std::max<std::int64_t>(0, baseMs);
}

Json PinsTimerState::toJson() const
{
    Json json = Json::object();
    json["hidden"] = hidden;
    json["running"] = running;
    json["mode"] = mode.toStdString();
    json["base_ms"] = baseMs;
    json["started_at_ms"] = startedAtMs;
    json["duration_ms"] = durationMs;
    json["finished"] = finished;
    json["updated_at_ms"] = updatedAtMs;
    json["source"] = source.toStdString();
    return json;
}

PinsTimerState PinsTimerState::fromJson(const Json& object)
{
    using namespace pins_timer_json;
    PinsTimerState state;
    const Json& mode = json::member(object, "mode");
    // Any mode other than "down", in whatever case, becomes "up", so mode holds one of these two
    // values after reading.
    state.mode = !isNone(mode) && json::textOf(mode).toLower() == QLatin1String("down")
                     ? QStringLiteral("down")
                     : QStringLiteral("up");
    state.hidden = readFlag(object, "hidden");
    state.running = readFlag(object, "running");
    state.finished = readFlag(object, "finished");
    // The older camel-case keys are read only when the stored key is absent.
    const auto withAlias = [&object](const char* key, const char* alias) {
        // A stored key holding null counts as absent too and lets the alias be read.
        return isNone(json::member(object, key)) ? readMillis(object, alias, 0) : readMillis(object, key, 0);
    };
    state.baseMs = withAlias("base_ms", "baseMs");
    state.startedAtMs = withAlias("started_at_ms", "startedAt");
    state.durationMs = withAlias("duration_ms", "durationMs");
    state.updatedAtMs = readMillis(object, "updated_at_ms", 0);
    const Json& source = json::member(object, "source");
    state.source = isNone(source) ? QStringLiteral("local") : json::textOf(source);
    return state;
}

PinsTimerState PinsTimerState::fromRemoteActive(const Json& object, std::int64_t localNowMs)
{
    const PinsTimerState s = fromJson(object);
    // Without a server time the local clock stands in for it.
    const std::int64_t serverNow = pins_timer_json::readMillis(object, "server_now_ms", localNowMs);

    std::int64_t base = s.baseMs;
    if (s.running && s.startedAtMs > 0) {
        const std::int64_t elapsed = saturatingSub(serverNow, s.startedAtMs);
        // A countdown with baseMs 60000, started at 100000 and read at server time 130000, has
        // 30000 left. Both instants come from the server, so a difference between the two clocks
        // cancels out.
        base = s.isCountdown() ? std::max<std::int64_t>(0, saturatingSub(s.baseMs, elapsed))
                               : saturatingAdd(s.baseMs, std::max<std::int64_t>(0, elapsed));
    }

    // A timer that is not running or has nothing left comes back stopped at zero; the copy keeps
    // the other fields, and a countdown is marked finished.
    if (!s.running || base <= 0) {
        PinsTimerState stopped = s;
        stopped.running = false;
        stopped.baseMs = 0;
        stopped.startedAtMs = 0;
        stopped.finished = s.isCountdown();
        return stopped;
    }

    PinsTimerState result;
    result.hidden = s.hidden;
    result.mode = s.mode;
    result.running = true;
    result.baseMs = base;
    result.startedAtMs = localNowMs;
    if (s.isCountdown())
        result.durationMs = s.durationMs >= 1 ? s.durationMs : base;
    result.finished = false;
    result.updatedAtMs = s.updatedAtMs;
    result.source = s.source;
    return result;
}

std::optional<std::int64_t> parsePinsTimerInput(const QString& text)
{
    const QString input = text.trimmed().toLower();
    if (input.isEmpty())
        return 0;

    static const QRegularExpression withUnit(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*([hms])$"));
    if (const auto match = withUnit.match(input); match.hasMatch()) {
        const double number = match.captured(1).toDouble();
        const QChar unit = match.captured(2).at(0);
        const double factor = unit == 'h' ? 3'600'000.0 : unit == 'm' ? 60'000.0 : 1'000.0;
        // "1.5h" is 1.5 * 3600000 = 5400000.
        return saturate(std::round(number * factor)); // halves away from zero
    }

    // The digit limits keep the sum small, so no saturation is needed. Minutes and seconds may
    // exceed 59 and simply carry over: "1:90" is 60 + 90 seconds, or 150000.
    static const QRegularExpression clock(QStringLiteral("^\\d{1,3}(?::\\d{1,2}){0,2}$"));
    if (clock.match(input).hasMatch()) {
        const QStringList parts = input.split(':');
        std::int64_t hours = 0, minutes = 0, seconds = 0;
        // One part is minutes, two are minutes and seconds, three add the hours in front.
        if (parts.size() == 1) {
            minutes = parts[0].toLongLong();
        } else if (parts.size() == 2) {
            minutes = parts[0].toLongLong();
            seconds = parts[1].toLongLong();
        } else {
            hours = parts[0].toLongLong();
            minutes = parts[1].toLongLong();
            seconds = parts[2].toLongLong();
        }
        return (hours * 3'600 + minutes * 60 + seconds) * 1'000;
    }
    return std::nullopt;
}

} // namespace rurevuru
