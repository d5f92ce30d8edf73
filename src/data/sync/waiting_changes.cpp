/*
 * Splits the pending outbox rows into those set aside and those still waiting, matching each row
 * by index with the answers of OutboxSetAside.
 */
#include "data/sync/waiting_changes.h"

#include "data/store/outbox.h"
#include "data/sync/push_sync.h"

namespace rurevuru {

WaitingChanges readWaitingChanges(AppDatabase& db, int listed)
{
    OutboxSetAside setAsides(db);
    const std::vector<RowMap> rows = store::pendingOutbox(db);
    const std::vector<std::optional<HeldBack>> held = setAsides.heldOf(rows);
    const std::vector<std::optional<QString>> refused = setAsides.refusedWaitingOf(rows);
    WaitingChanges changes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool setAside = held[i].has_value();
        // The limit binds waiting rows only. With `listed` 50 and 60 waiting rows, 10 are counted
        // without being described, and a later row set aside is still listed.
        if (!setAside && int(changes.waiting.size()) >= listed) {
            ++changes.moreWaiting;
            continue;
        }
        WaitingChange change{PushSync::rowId(rows[i]), setAsides.describe(rows[i]), held[i],
                             setAside ? std::nullopt : refused[i]};
        (setAside ? changes.heldBack : changes.waiting).push_back(std::move(change));
    }
    return changes;
}

} // namespace rurevuru
