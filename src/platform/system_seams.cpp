/*
 * Implements the clock, identifier, random number and support folder interfaces with the standard
 * library and Qt. The three clock readings share one microsecond count of the system clock.
 */
#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/uuid_source.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QUuid>
#include <chrono>

namespace rurevuru {
namespace {

std::int64_t systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

Timestamp SystemClock::utcNow() const
{
    return Timestamp::fromUtcMicros(systemMicros());
}

Timestamp SystemClock::localNow() const
{
    // Passes the same epoch count as utcNow, with no offset added here; only the kind of timestamp
    // differs.
    return Timestamp::fromLocalMicros(systemMicros());
}

std::int64_t SystemClock::wallMillis() const
{
    return systemMicros() / 1000;
}

QString SystemUuidSource::newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

SystemRandomSource::SystemRandomSource() : m_engine(std::random_device{}()) {}

int SystemRandomSource::nextInt(int bound)
{
    // Both ends are inclusive, hence the minus one: bound 6 gives 0 to 5. A bound of 0 would make
    // an invalid range.
    std::uniform_int_distribution<int> dist(0, bound - 1);
    return dist(m_engine);
}

QString SystemAppSupportFolder::path() const
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    // Only builds the path; the folder is not created here.
    return base + QStringLiteral("/rurevuru");
}

} // namespace rurevuru
