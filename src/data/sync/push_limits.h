#pragma once

#include <QtGlobal>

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

} // namespace rurevuru::push_limits
