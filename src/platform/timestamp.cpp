#include "platform/timestamp.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace rurevuru {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date; months outside 1..12 roll over.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    y += floorDiv(m - 1, 12);
    m = m - 12 * floorDiv(m - 1, 12);
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil
{
    std::int64_t year, month, day, hour, minute, second, micro;
};

Civil civilFromMicros(std::int64_t micros)
{
    std::int64_t days = floorDiv(micros, kMicrosPerDay);
    std::int64_t rest = micros - days * kMicrosPerDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    Civil c{y, m, d, 0, 0, 0, 0};
    c.hour = rest / (3600 * kMicrosPerSecond);
    rest -= c.hour * 3600 * kMicrosPerSecond;
    c.minute = rest / (60 * kMicrosPerSecond);
    rest -= c.minute * 60 * kMicrosPerSecond;
    c.second = rest / kMicrosPerSecond;
    c.micro = rest - c.second * kMicrosPerSecond;
    return c;
}

// Offset of local time from UTC at a given UTC instant, in seconds, asking the system.
int systemOffsetAtUtcMillis(std::int64_t utcMillis)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(utcMillis, QTimeZone::utc());
    return utc.toLocalTime().offsetFromUtc();
}

// Asking the system for the local offset costs microseconds (the C library checks its zone
// file on every call), and lists read one local time per row, spread over years. Offsets are
// remembered per span of time between two of the zone's changes, as the zone's rules give
// them, once the system agrees with those rules at the instant asked and at both ends of
// the span; where it does not, per UTC hour as long as the hour has one offset. The memory
// is per thread, and is dropped when the TZ variable changes and after a second, so a
// change of the system's zone is seen as before.
class LocalOffsetCache
{
public:
    // Drops what is remembered when the zone may have changed; call before a lookup.
    void refresh()
    {
        const auto now = std::chrono::steady_clock::now();
        const char* tz = std::getenv("TZ");
        const bool sameZone = (tz != nullptr) == m_tzSet && (!tz || m_tz == tz);
        if (sameZone && now - m_filledAt < std::chrono::seconds(1))
            return;
        m_spans.clear();
        m_last = 0;
        m_zone.reset();
        m_tzSet = tz != nullptr;
        m_tz = tz ? tz : "";
        m_filledAt = now;
    }

    int offsetAtUtcMillis(std::int64_t utcMillis)
    {
        if (m_last < m_spans.size() && m_spans[m_last].holds(utcMillis))
            return m_spans[m_last].offset;
        for (std::size_t i = 0; i < m_spans.size(); ++i) {
            if (m_spans[i].holds(utcMillis)) {
                m_last = i;
                return m_spans[i].offset;
            }
        }
        return learn(utcMillis);
    }

private:
    static constexpr std::int64_t kMillisPerHour = 3'600'000;
    static constexpr std::int64_t kMillisPerDay = 24 * kMillisPerHour;
    // Where the zone names no change on one side, the span stops this far away: a zone the
    // system reads differently from the rules then costs a few more questions, not a wrong
    // offset for a whole season.
    static constexpr std::int64_t kOpenSpanMillis = 30 * kMillisPerDay;
    // The zone's rules are asked only between 1900 and 2200; beyond, hours are remembered.
    static constexpr std::int64_t kRulesFrom = -2'208'988'800'000;
    static constexpr std::int64_t kRulesUntil = 7'258'118'400'000;
    static constexpr std::size_t kMaxSpans = 64;

    struct Span
    {
        std::int64_t from = 0;  // UTC milliseconds, inclusive
        std::int64_t until = 0; // exclusive
        int offset = 0;

        bool holds(std::int64_t utcMillis) const { return utcMillis >= from && utcMillis < until; }
    };

    int learn(std::int64_t utcMillis)
    {
        const int offset = systemOffsetAtUtcMillis(utcMillis);
        std::optional<Span> span = zoneSpan(utcMillis, offset);
        if (!span) {
            const std::int64_t hour = floorDiv(utcMillis, kMillisPerHour) * kMillisPerHour;
            span = Span{hour, hour + kMillisPerHour, offset};
        }
        // The ends are asked too: a change the rules do not know of shows in one of them.
        if (systemOffsetAtUtcMillis(span->from) != offset ||
            systemOffsetAtUtcMillis(span->until - 1) != offset)
            return offset;
        if (m_spans.size() >= kMaxSpans)
            m_spans.clear();
        m_spans.push_back(*span);
        m_last = m_spans.size() - 1;
        return offset;
    }

    // The span between the zone's changes around the instant, when the zone's rules give
    // the system's offset there.
    std::optional<Span> zoneSpan(std::int64_t utcMillis, int offset)
    {
        if (utcMillis < kRulesFrom || utcMillis >= kRulesUntil)
            return std::nullopt;
        if (!m_zone)
            m_zone = QTimeZone::systemTimeZone();
        if (!m_zone->isValid())
            return std::nullopt;
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMillis, QTimeZone::utc());
        if (m_zone->offsetFromUtc(at) != offset)
            return std::nullopt;
        Span span{utcMillis - kOpenSpanMillis, utcMillis + kOpenSpanMillis, offset};
        if (m_zone->hasTransitions()) {
            // A change at exactly this instant begins the span.
            const QTimeZone::OffsetData before = m_zone->previousTransition(at.addMSecs(1));
            if (before.atUtc.isValid())
                span.from = before.atUtc.toMSecsSinceEpoch();
            const QTimeZone::OffsetData after = m_zone->nextTransition(at);
            if (after.atUtc.isValid())
                span.until = after.atUtc.toMSecsSinceEpoch();
        }
        if (!span.holds(utcMillis))
            return std::nullopt;
        return span;
    }

    std::vector<Span> m_spans;
    std::size_t m_last = 0;
    std::optional<QTimeZone> m_zone;
    std::string m_tz;
    bool m_tzSet = false;
    std::chrono::steady_clock::time_point m_filledAt{};
};

LocalOffsetCache& localOffsets()
{
    thread_local LocalOffsetCache cache;
    cache.refresh();
    return cache;
}

// Offset of local time from UTC at a given UTC instant, in microseconds.
std::int64_t localOffsetAtUtc(LocalOffsetCache& offsets, std::int64_t utcMicros)
{
    return std::int64_t(offsets.offsetAtUtcMillis(floorDiv(utcMicros, 1000))) * kMicrosPerSecond;
}

// The UTC instant of a local wall-clock time given as microseconds of a pretend-UTC clock.
std::int64_t localWallToUtc(std::int64_t wallMicros)
{
    LocalOffsetCache& offsets = localOffsets();
    // Two passes settle the offset around a daylight-saving change.
    std::int64_t guess = wallMicros - localOffsetAtUtc(offsets, wallMicros);
    guess = wallMicros - localOffsetAtUtc(offsets, guess);
    return guess;
}

// The parts of an ISO-8601 text, read by hand: this runs once per stored time of every
// row a list shows. It accepts exactly the texts of the pattern
//   ^([+-]?\d{4,6})-?(\d\d)-?(\d\d)
//    (?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$
// including its backtracking over the year's length, and like "$" it lets one final
// line feed stand at the end.
struct IsoFields
{
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micro = 0;
    bool hasZone = false;
    std::int64_t offsetMinutes = 0;
};

class IsoReader
{
public:
    IsoReader(const char16_t* text, qsizetype size) : m_text(text), m_size(size) {}

    std::optional<IsoFields> read() const
    {
        qsizetype start = 0;
        bool negative = false;
        if (m_size > 0 && (m_text[0] == u'+' || m_text[0] == u'-')) {
            negative = m_text[0] == u'-';
            start = 1;
        }
        qsizetype run = 0;
        while (run < 6 && isDigit(start + run))
            ++run;
        for (qsizetype length = run; length >= 4; --length) {
            IsoFields fields;
            fields.year = number(start, length);
            if (negative)
                fields.year = -fields.year;
            if (readRest(start + length, fields))
                return fields;
        }
        return std::nullopt;
    }

private:
    bool isDigit(qsizetype at) const { return at < m_size && m_text[at] >= u'0' && m_text[at] <= u'9'; }
    bool is(qsizetype at, char16_t c) const { return at < m_size && m_text[at] == c; }
    bool atEnd(qsizetype at) const { return at == m_size || (at == m_size - 1 && m_text[at] == u'\n'); }

    std::int64_t number(qsizetype at, qsizetype length) const
    {
        std::int64_t value = 0;
        for (qsizetype i = 0; i < length; ++i)
            value = value * 10 + (m_text[at + i] - u'0');
        return value;
    }

    // Two digits at `at`, after an optional separator; moves `at` past them.
    bool twoDigits(qsizetype& at, std::int64_t& value, char16_t separator = 0) const
    {
        qsizetype i = at;
        if (separator && is(i, separator))
            ++i;
        if (!isDigit(i) || !isDigit(i + 1))
            return false;
        value = number(i, 2);
        at = i + 2;
        return true;
    }

    bool readRest(qsizetype at, IsoFields& f) const
    {
        if (!twoDigits(at, f.month, u'-') || !twoDigits(at, f.day, u'-'))
            return false;
        if (atEnd(at))
            return true;
        if (!is(at, u' ') && !is(at, u'T'))
            return false;
        ++at;
        if (!twoDigits(at, f.hour))
            return false;
        if (twoDigits(at, f.minute, u':') && twoDigits(at, f.second, u':') &&
            (is(at, u'.') || is(at, u',')) && isDigit(at + 1)) {
            ++at;
            qsizetype digits = 0;
            for (; isDigit(at); ++at, ++digits) {
                if (digits < 6)
                    f.micro = f.micro * 10 + (m_text[at] - u'0');
            }
            for (; digits < 6; ++digits)
                f.micro *= 10;
        }
        return readZone(at, f) && atEnd(at);
    }

    // Nothing is a zone too; what follows must then be the end.
    bool readZone(qsizetype& at, IsoFields& f) const
    {
        qsizetype i = is(at, u' ') ? at + 1 : at;
        if (is(i, u'z') || is(i, u'Z')) {
            f.hasZone = true;
            at = i + 1;
            return true;
        }
        if (!is(i, u'+') && !is(i, u'-'))
            return true;
        const bool negative = m_text[i] == u'-';
        ++i;
        std::int64_t hours = 0;
        std::int64_t minutes = 0;
        if (!twoDigits(i, hours))
            return false;
        twoDigits(i, minutes, u':');
        f.hasZone = true;
        f.offsetMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
        at = i;
        return true;
    }

    const char16_t* m_text;
    qsizetype m_size;
};

// Writes `value` (not negative) with at least `width` digits, zeros in front, and moves
// `at` past them. Written by hand: a push or a pull writes thousands of times, and
// formatting each part through QString::arg took most of the time of writing one.
void putPadded(char*& at, std::int64_t value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i)
        *at++ = '0';
    while (count > 0)
        *at++ = digits[--count];
}

} // namespace

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime)
{
    const std::int64_t micros = std::int64_t(dateTime.toMSecsSinceEpoch()) * 1000;
    bool utc = false;
    switch (dateTime.timeSpec()) {
    case Qt::UTC:
        utc = true;
        break;
    case Qt::OffsetFromUTC:
        utc = dateTime.offsetFromUtc() == 0;
        break;
    case Qt::TimeZone:
        utc = dateTime.timeZone() == QTimeZone::utc();
        break;
    case Qt::LocalTime:
        break;
    }
    return Timestamp(micros, utc);
}

std::optional<Timestamp> Timestamp::parse(const QString& text)
{
    const std::optional<IsoFields> f = IsoReader(QStringView(text).utf16(), text.size()).read();
    // Beyond this the microsecond count would overflow; such a text is no usable date.
    constexpr std::int64_t kMaxYear = 275'000;
    if (!f || f->year > kMaxYear || f->year < -kMaxYear)
        return std::nullopt;
    const std::int64_t wall = daysFromCivil(f->year, f->month, f->day) * kMicrosPerDay +
                              ((f->hour * 60 + f->minute) * 60 + f->second) * kMicrosPerSecond + f->micro;
    if (!f->hasZone)
        return Timestamp(localWallToUtc(wall), false);
    return Timestamp(wall - f->offsetMinutes * 60 * kMicrosPerSecond, true);
}

QString Timestamp::toIso() const
{
    const std::int64_t wall = m_utc ? m_micros : m_micros + localOffsetAtUtc(localOffsets(), m_micros);
    const Civil c = civilFromMicros(wall);
    char text[64];
    char* at = text;
    if (c.year >= 0 && c.year <= 9999) {
        putPadded(at, c.year, 4);
    } else {
        *at++ = c.year < 0 ? '-' : '+';
        putPadded(at, c.year < 0 ? -c.year : c.year, 6);
    }
    const auto part = [&at](char before, std::int64_t value, int width) {
        *at++ = before;
        putPadded(at, value, width);
    };
    part('-', c.month, 2);
    part('-', c.day, 2);
    part('T', c.hour, 2);
    part(':', c.minute, 2);
    part(':', c.second, 2);
    part('.', c.micro / 1000, 3);
    if (c.micro % 1000 != 0)
        putPadded(at, c.micro % 1000, 3);
    if (m_utc)
        *at++ = 'Z';
    return QString::fromLatin1(text, at - text);
}

std::int64_t Timestamp::millisSinceEpoch() const
{
    return floorDiv(m_micros, 1000);
}

QDate Timestamp::localDate() const
{
    const std::int64_t wall = m_micros + localOffsetAtUtc(localOffsets(), m_micros);
    return QDate(1970, 1, 1).addDays(floorDiv(wall, kMicrosPerDay));
}

QDateTime Timestamp::toDateTime() const
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), QTimeZone::utc());
    return m_utc ? utc : utc.toLocalTime();
}

} // namespace rurevuru
