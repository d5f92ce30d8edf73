#pragma once

#include "data/store/sqlite_statement.h"

#include <QString>
#include <vector>

namespace rurevuru {

class AppDatabase;

// Outbox rows kept out of every push until their record changes: one too large for any
// push, or one the server refused by name. Trying such a row again at each flush would cost
// its encoding every time and, for a refusal, hold back every row pushed with it. A record
// that changes gets a new outbox row (a new id and queue time), so a row is set aside by
// its id and queue time, and the changed record is tried again. The list lives in the
// settings, so that a restart neither tries the row nor tells the user again.
class OutboxSetAside
{
public:
    explicit OutboxSetAside(AppDatabase& db) : m_db(db) {}

    // The rows not set aside, in their order. Forgets the rows that no longer wait.
    std::vector<RowMap> without(std::vector<RowMap> rows);
    // Sets the row aside; false when it already was.
    bool add(const RowMap& row);
    // Takes the row back into the pushes.
    void remove(const RowMap& row);

    // What the user is told of a row set aside, naming its record.
    QString tooLargeNotice(const RowMap& row);
    QString refusedNotice(const RowMap& row, const QString& reason);
    QString keyTooLongNotice(const RowMap& row);
    // The words for the record a row is for: the character “Ash”, your pinned items.
    QString recordOf(const RowMap& row);

private:
    AppDatabase& m_db;
};

} // namespace rurevuru
