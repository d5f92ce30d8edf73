#include "data/store/rows_changed_here.h"

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"

namespace rurevuru::rows_changed_here {
namespace {

// A delete is kept beside the writes of the same kind, under a kind of its own, so that
// the table needs no column for it.
QString deletedKind(const QString& kind)
{
    return kind + QStringLiteral(":deleted");
}

} // namespace

void note(AppDatabase& db, const QString& kind, const QString& uuid)
{
    if (db.applyingRemote() || uuid.isEmpty())
        return;
    Statement(db.ready(),
              "INSERT OR REPLACE INTO rows_changed_here (kind, uuid, changed_at) VALUES (?, ?, ?)")
        .bindAll(kind, uuid, db.utcNowIso())
        .run();
}

QString at(AppDatabase& db, const QString& kind, const QString& uuid)
{
    Statement statement(db.ready(), "SELECT changed_at FROM rows_changed_here WHERE kind = ? AND uuid = ?");
    statement.bindAll(kind, uuid);
    return statement.step() ? statement.column(0).textForm() : QString();
}

void noteDeleted(AppDatabase& db, const QString& kind, const QString& uuid)
{
    note(db, deletedKind(kind), uuid);
}

QString deletedAt(AppDatabase& db, const QString& kind, const QString& uuid)
{
    return at(db, deletedKind(kind), uuid);
}

} // namespace rurevuru::rows_changed_here
