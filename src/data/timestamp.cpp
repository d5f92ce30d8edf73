/*
 * Converts between ISO-like text, QDateTime and microseconds since 1970 in UTC, with a flag that
 * decides whether the time is written as UTC or local. Parsing turns the date and time into a
 * wall-clock count and then takes off the zone's offset, or the local one when the text names no
 * zone. Writing adds the local offset back where needed and splits the count into calendar fields.
 * Both directions divide with floorDiv, so that times before 1970 work as well.
 */
#include "data/timestamp.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace rurevuru {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Rounds down where C++ division rounds toward zero: floorDiv(-1, 1000) is -1, not 0. The
// remainder a - q * b is then never negative for a positive b, which the calendar code relies on.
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
    // Month 13 of 2023 becomes January 2024, and month 0 becomes December of the year before.
    y += floorDiv(m - 1, 12);
    m = m - 12 * floorDiv(m - 1, 12);
    // Years are counted from March here, so that a leap day is the last day of its year.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;
    // The fraction gives the days before the month, with March as 0: April has mp 1, and 155 / 5
    // is 31.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year, month, day, hour, minute, second, micro;
};

// The inverse of daysFromCivil. One microsecond before 1970 gives day -1 with a rest of
// 86,399,999,999, hence 23:59:59.999999 on 31 December 1969.
Civil civilFromMicros(std::int64_t micros)
{
    std::int64_t days = floorDiv(micros, kMicrosPerDay);
    std::int64_t rest = micros - days * kMicrosPerDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The leap days are taken out first, so that dividing by 365 cannot run into the next year on
    // the last day of a leap year.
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

// Offset of local time from UTC at a given UTC instant, in microseconds.
std::int64_t localOffsetAtUtc(std::int64_t utcMicros)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(floorDiv(utcMicros, 1000), QTimeZone::utc());
    return std::int64_t(utc.toLocalTime().offsetFromUtc()) * kMicrosPerSecond;
}

// The UTC instant of a local wall-clock time given as microseconds of a pretend-UTC clock.
std::int64_t localWallToUtc(std::int64_t wallMicros)
{
    // Two passes settle the offset around a daylight-saving change.
    std::int64_t guess = wallMicros - localOffsetAtUtc(wallMicros);
    // Example: the offset goes from +1 to +2 hours at 01:00 UTC. For 01:30 on the wall the first
    // pass finds +2 and guesses 23:30; the second finds +1 there and gives 00:30 UTC, which is
    // right.
    guess = wallMicros - localOffsetAtUtc(guess);
    return guess;
}

QString pad(std::int64_t value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime)
{
    // QDateTime counts in milliseconds, so the last three digits of the microseconds are zero.
    const std::int64_t micros = std::int64_t(dateTime.toMSecsSinceEpoch()) * 1000;
    return Timestamp(micros, dateTime.timeSpec() == Qt::UTC);
}

std::optional<Timestamp> Timestamp::parse(const QString& text)
{
    // The zone sits inside the optional time group, so a date alone is midnight in local time.
    // Only digits are checked, not ranges: hour 25 rolls into the next day in the sum below.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"                          // date
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"    // time
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));              // zone
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    auto num = [&](int group) -> std::int64_t {
        const QString s = m.captured(group);
        return s.isEmpty() ? 0 : s.toLongLong();
    };
    const std::int64_t year = num(1);
    const std::int64_t month = num(2);
    const std::int64_t day = num(3);
    std::int64_t micros = 0;
    const QString fraction = m.captured(7);
    // Digits past the sixth are cut off, not rounded; shorter fractions are filled up, so “.5” is
    // 500000 microseconds.
    if (!fraction.isEmpty())
        micros = fraction.left(6).leftJustified(6, QLatin1Char('0')).toLongLong();

    const std::int64_t wall = daysFromCivil(year, month, day) * kMicrosPerDay +
                              ((num(4) * 60 + num(5)) * 60 + num(6)) * kMicrosPerSecond + micros;
    if (m.captured(8).isEmpty())
        return Timestamp(localWallToUtc(wall), false);

    // A “Z” leaves the sign group empty and the offset zero. For “+02:30” the offset is 9000
    // seconds, which is subtracted because that wall clock is ahead of UTC.
    std::int64_t offset = 0;
    if (!m.captured(9).isEmpty()) {
        offset = (num(10) * 60 + num(11)) * 60 * kMicrosPerSecond;
        if (m.captured(9) == QLatin1String("-"))
            offset = -offset;
    }
    return Timestamp(wall - offset, true);
}

QString Timestamp::toIso() const
{
    const std::int64_t wall = m_utc ? m_micros : m_micros + localOffsetAtUtc(m_micros);
    const Civil c = civilFromMicros(wall);
    QString year;
    // Years outside 0 to 9999 get a sign and six digits, a form that parse reads back.
    if (c.year >= 0 && c.year <= 9999)
        year = pad(c.year, 4);
    else
        year = (c.year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(c.year < 0 ? -c.year : c.year, 6);
    QString out = year + QLatin1Char('-') + pad(c.month, 2) + QLatin1Char('-') + pad(c.day, 2) +
                  QLatin1Char('T') + pad(c.hour, 2) + QLatin1Char(':') + pad(c.minute, 2) +
                  QLatin1Char(':') + pad(c.second, 2) + QLatin1Char('.') + pad(c.micro / 1000, 3);
    // The extra three digits are written only when they are not all zero: “.250” stays short,
    // “.250001” does not.
    if (c.micro % 1000 != 0)
        out += pad(c.micro % 1000, 3);
    if (m_utc)
        out += QLatin1Char('Z');
    return out;
}

std::int64_t Timestamp::millisSinceEpoch() const
{
    return floorDiv(m_micros, 1000);
}

QDateTime Timestamp::toDateTime() const
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), QTimeZone::utc());
    return m_utc ? utc : utc.toLocalTime();
}

} // namespace rurevuru
