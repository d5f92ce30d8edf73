#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <ostream>

// Readable QString values in failure messages (found by argument-dependent lookup, as QString
// lives in the global namespace).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rurevuru::test {

// A QString from UTF-8 text, short enough for tables of cases.
inline QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Delivers what the event loop holds queued.
inline void turnEventLoop()
{
    QCoreApplication::sendPostedEvents();
}

// Noon, local time of the tests' fixed zone, on the day the calendar and session tests use
// (microseconds since the epoch).
inline constexpr std::int64_t kNoon = 1'765'818'000'000'000;

} // namespace rurevuru::test
