/*
 * Reads ints, texts and object lists out of JSON values of any kind, with integerOf deciding what
 * counts as a number and readInt only adding a fallback.
 */
#include "data/sheet/sheet_reading.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rurevuru::sheet {

namespace {

constexpr std::int64_t intMin = std::numeric_limits<int>::min();
constexpr std::int64_t intMax = std::numeric_limits<int>::max();

// NaN fails every comparison, so it is turned away before the range checks; those come before the
// cast because converting an out-of-range double to int is undefined. 2.9 gives 2, -2.9 gives -2.
std::optional<int> fromDouble(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole <= double(intMin))
        return int(intMin);
    if (whole >= double(intMax))
        return int(intMax);
    return int(whole);
}

} // namespace

int saturate(std::int64_t value)
{
    return int(std::clamp(value, intMin, intMax));
}

int clampTo(std::int64_t value, std::int64_t low, std::int64_t high)
{
    // With low 3 and high 1 the upper bound becomes 3, so every value gives 3.
    return saturate(std::clamp(value, low, std::max(low, high)));
}

std::optional<int> integerOf(const Json& value)
{
    // Unsigned values also pass is_number_integer, where one above the int64 range would turn
    // negative, so they are handled first.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > std::uint64_t(intMax) ? int(intMax) : int(number);
    }
    if (value.is_number_integer())
        return saturate(value.get<std::int64_t>());
    if (value.is_number_float())
        return fromDouble(value.get<double>());
    if (value.is_string()) {
        bool ok = false;
        const double number = json::textOf(value).trimmed().toDouble(&ok);
        if (ok)
            return fromDouble(number);
    }
    return std::nullopt;
}

int readInt(const Json& value, int fallback)
{
    return integerOf(value).value_or(fallback);
}

QString readText(const Json& value, const QString& fallback)
{
    if (value.is_null())
        return fallback;
    return json::textOf(value);
}

JsonList objectList(const Json& value)
{
    JsonList list;
    if (!value.is_array())
        return list;
    for (const Json& element : value) {
        if (element.is_object())
            list.push_back(element);
    }
    return list;
}

} // namespace rurevuru::sheet
