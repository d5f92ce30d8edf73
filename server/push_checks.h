#pragma once

#include "data/json/json_util.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rurevuru::server {

// What a push may store: every stored value must read back through the client's pull,
// for the owner and for everyone a sheet is shared with. These checks run on the whole
// payload before anything is stored.
namespace push_checks {

// How deep one entry may be nested: a pull wraps it in its list (two levels), and a shared
// sheet goes one level deeper into the recipient's pull; the rest is a margin.
inline constexpr int kMaxEntryNesting = json::maxNesting - 8;

// The account's settings are small, and every pull of the account carries them: how many
// bytes of compact JSON each may take.
struct SettingLimit
{
    const char* member;
    std::size_t bytes;
};
inline constexpr SettingLimit kSettingLimits[] = {
    {"appearance", 16 * 1024}, {"pins_timer", 16 * 1024}, {"entity_pins", 256 * 1024}};

// How many levels of arrays and objects the value holds (a scalar: 0).
int nestingOf(const Json& value);

// Whether the value's compact JSON text, as the store writes it (escapes and every digit
// counted), takes more than `bytes`; found without writing it, stopping once it does.
bool textLongerThan(const Json& value, std::size_t bytes);

// Why a payload cannot be stored, and the entry it is about when it is one entry's.
struct Problem
{
    std::string message;
    // {"list", and the "uuid" or "id" its result would carry}; null when the problem is not
    // one entry's, or its key is not one a result could carry (what is wrong with it).
    Json entry;

    // The refusal's reply body: "ok" and "error" as every failure has, and "entry" when one
    // is named, so that a client can set that one aside and send the rest.
    Json replyBody() const;
};

// Why the payload cannot be stored, naming the list, the entry and the field; nothing
// when it can.
std::optional<Problem> problemOf(const Json& payload);

// The refusal of a push that carries more entries than push_limits::maxEntries (the parse
// counts them, json::Limits::maxEntries).
std::string tooManyEntries();

} // namespace push_checks
} // namespace rurevuru::server
