#pragma once

#include "data/json/json_util.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rurevuru {

using JsonList = std::vector<Json>;

// Lenient readers for values inside a sheet document, which is never rejected for
// holding a value of an unexpected kind.
namespace sheet {

// An int64 squeezed into int range instead of wrapping around.
int saturate(std::int64_t value);

// clamp() with a bound below the floor treated as the floor, so it is never undefined.
int clampTo(std::int64_t value, std::int64_t low, std::int64_t high);

// The integer part of a number, or of a text holding one; nothing for anything else.
std::optional<int> integerOf(const Json& value);

// integerOf, with the fallback for absent, null and non-numeric values.
int readInt(const Json& value, int fallback);

// The text form of any value; the fallback for absent and null.
QString readText(const Json& value, const QString& fallback = {});

// The object elements of an array, in order; anything else reads as an empty list.
JsonList objectList(const Json& value);

// A member that may be missing; null when absent or when the holder is not an object.
inline const Json& at(const Json& object, std::string_view key)
{
    return json::member(object, key);
}

inline std::string keyOf(const QString& text)
{
    return text.toStdString();
}

} // namespace sheet
} // namespace rurevuru
