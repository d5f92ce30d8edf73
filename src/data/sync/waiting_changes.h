#pragma once

#include "data/sync/outbox_set_aside.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// One outbox row as the user is shown it: the record it is for and, when it is set aside,
// why.
struct WaitingChange
{
    std::int64_t rowId = 0;
    RecordOfRow record;
    std::optional<HeldBack> held;
    // Not set aside, but refused by the server the last time it went (in words).
    std::optional<QString> lastRefusal;
    bool operator==(const WaitingChange& other) const
    {
        return rowId == other.rowId && record.kind == other.record.kind && record.name == other.record.name &&
               record.named == other.record.named && held == other.held && lastRefusal == other.lastRefusal;
    }
};

// What the outbox holds: every row set aside, and the first of the rows that go with the
// next sync.
struct WaitingChanges
{
    // Set aside (refused, too large), oldest first.
    std::vector<WaitingChange> heldBack;
    // Waiting for the next sync, oldest first, up to the number asked for.
    std::vector<WaitingChange> waiting;
    // Waiting rows past those listed.
    int moreWaiting = 0;

    bool empty() const { return heldBack.empty() && waiting.empty() && moreWaiting == 0; }
    bool operator==(const WaitingChanges&) const = default;
};

// Reads what the outbox holds, naming the records of every row set aside and of up to
// `listed` waiting ones. A list of it watches the outbox, which announces its rows set
// aside and taken back too.
WaitingChanges readWaitingChanges(AppDatabase& db, int listed = 50);

} // namespace rurevuru
