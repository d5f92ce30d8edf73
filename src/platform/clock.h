/*
 * Puts the current time behind an interface, so that code given a clock can also run on one other
 * than the system's.
 */
#pragma once

#include "platform/timestamp.h"

#include <cstdint>

namespace rurevuru {

// Implementations supply the same moment in three forms: UTC, local and plain milliseconds.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Timestamp utcNow() const = 0;
    virtual Timestamp localNow() const = 0;
    // Wall-clock milliseconds since the Unix epoch.
    virtual std::int64_t wallMillis() const = 0;
};

class SystemClock final : public Clock
{
public:
    Timestamp utcNow() const override;
    Timestamp localNow() const override;
    std::int64_t wallMillis() const override;
};

} // namespace rurevuru
