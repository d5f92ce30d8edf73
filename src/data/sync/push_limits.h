#pragma once

#include <QtGlobal>
#include <string_view>

namespace rurevuru::push_limits {

// What one push may carry; the server refuses more, and the client splits a larger outbox
// into several pushes. Entries are those of every list of the push (characters, campaigns,
// npcs, calendar_sessions, contacts, shares, notifications, and the pins), all lists
// together: each costs the server a result or its storage work, and memory, whatever its
// size.
inline constexpr int maxEntries = 1000;
inline constexpr qsizetype maxBodyBytes = 32 * 1024 * 1024;
// An entry's "uuid" (or "id") comes back in its result, so its length is bounded too; the
// longest the client makes is a share's key with the recipient's name in it.
inline constexpr qsizetype maxKeyBytes = 1024;

// The entries of the lists of a push's body (the arrays that are members of its object),
// read from its structure without parsing it: strings are skipped whole. For JSON it is
// the count a parser would find; for text that is not JSON, never less than that of its
// valid beginning.
int entriesAtMost(std::string_view body);

} // namespace rurevuru::push_limits
