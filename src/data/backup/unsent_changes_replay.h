#pragma once

#include "data/backup/unsent_changes.h"

#include <QStringList>

namespace rurevuru {

class AppDatabase;

// Bringing a backup of unsent changes back: the rows it holds put back where nothing newer
// stands here, and its changes queued again. Reading and checking the object is
// unsent_changes::Prepared (unsent_changes.h).
namespace unsent_changes {

// What putting the object back did.
struct Outcome
{
    // Changes put back and queued again.
    int restored = 0;
    // Records and rows left as they are because they were changed here after the backup.
    int keptNewer = 0;
    // Records and rows that stayed deleted because they were deleted here, or by a newer
    // backup brought back, after this one was taken.
    int stayedDeleted = 0;
    // What could not be applied, each named: refused entries, rows missing from the
    // backup, rows of the wrong type, identifiers that belong to another campaign here.
    QStringList notApplied;
};

// Puts the rows back and queues every change again, oldest first. Newer is decided per
// row: a record, encounter or combatant changed here after the backup keeps its state, one
// deleted here after it stays deleted, rows only in the backup come back, rows only here
// stay, and combat log lines are only added. What it deletes and the sessions and
// combatants it writes are noted as of the backup (rows_changed_here.h), so that an older
// backup brought back after it never undoes it. Runs inside the caller's transaction on the interface thread;
// throws on a database failure or a row the schema refuses.
Outcome replay(AppDatabase& db, const Prepared& prepared);

} // namespace unsent_changes
} // namespace rurevuru
