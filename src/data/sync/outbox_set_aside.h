#pragma once

#include "data/store/sqlite_statement.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace rurevuru {

class AppDatabase;

// Why an outbox row is kept out of the pushes.
enum class HeldBackWhy { refused, tooLarge, keyTooLong };

struct HeldBack
{
    HeldBackWhy why = HeldBackWhy::refused;
    // In words (refusal_words.h); empty when the server gave none.
    QString reason;
    bool operator==(const HeldBack&) const = default;
};

// The record an outbox row is for, as a user calls it: its kind ("character", "NPC
// sheet", "pinned items") and, for a record with a name, that name.
struct RecordOfRow
{
    QString kind;
    QString name;
    bool named = false;
};

// Outbox rows kept out of every push until their record changes: one too large for any
// push, or one the server refused by name. Trying such a row again at each flush would cost
// its encoding every time and, for a refusal, hold back every row pushed with it. A record
// that changes gets a new outbox row (a new id and queue time), so a row is set aside by
// its id and queue time, and the changed record is tried again. The list lives in the
// settings with why each row waits, so that a restart neither tries the row nor forgets
// why; a change to it is announced as one to the outbox, whose lists show the rows set aside.
class OutboxSetAside
{
public:
    explicit OutboxSetAside(AppDatabase& db) : m_db(db) {}

    // The rows not set aside, in their order; the ones set aside go to `held` when given.
    // Forgets the rows that no longer wait.
    std::vector<RowMap> without(std::vector<RowMap> rows, std::vector<RowMap>* held = nullptr);
    // Sets the row aside; false when it already was.
    bool add(const RowMap& row, HeldBack why = {});
    // Takes the row back into the pushes.
    void remove(const RowMap& row);
    // Takes every refused row back into the pushes (those too large stay aside).
    void removeRefused();
    // Why each of these rows is set aside, by position; none for a row that is not.
    std::vector<std::optional<HeldBack>> heldOf(const std::vector<RowMap>& rows);

    // Rows the server refused in a flush that took nothing: not set aside (the server may
    // refuse whatever this account sends), but what it said is kept beside them until the
    // next flush that meets a refusal. `reason` in words.
    void noteRefusedWaiting(const std::vector<std::pair<RowMap, QString>>& refused);
    // What the server said of each of these rows when it last refused it while they wait, by
    // position; none for a row it did not.
    std::vector<std::optional<QString>> refusedWaitingOf(const std::vector<RowMap>& rows);

    // What the user is told of a row set aside, naming its record.
    QString tooLargeNotice(const RowMap& row);
    // `reason` in words (refusal_words.h).
    QString refusedNotice(const RowMap& row, const QString& reason);
    QString keyTooLongNotice(const RowMap& row);
    // The words for the record a row is for: the character “Ash”, your pinned items.
    QString recordOf(const RowMap& row);
    RecordOfRow describe(const RowMap& row);

    // Why a row too large, or with a key too long, waits: what the user reads beside it.
    static QString tooLargeReason();
    static QString keyTooLongReason();

private:
    AppDatabase& m_db;
};

} // namespace rurevuru
