#pragma once

#include "data/json/json_util.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The outbox holds only keys; the changes themselves are the rows those keys name. When
// the account's local data has to be cleared while changes still wait (the server ended
// the session), both go into a backup as one object, and importing that backup puts the
// rows back under their own identifiers and queues every change again, so the server
// finally gets what it never received.
//
// The object: {"account_uuid", "captured_at", "data_id" (rows_changed_here::dataId), "outbox":
// [{entity_type, entity_uuid, op, queued_at}], "rows": {table: [row objects, every column but
// the local row number]}, "settings": {key: text}}. Only the tables and settings listed in the .cpp are ever read
// back from it: column names come from the local schema, never from the file.
//
// The account's identifier is no secret (everyone a sheet is shared with receives it), so
// the backup is signed with this install's key (install_key.h) when it is written, and only
// a file whose signature holds is put back; any other imports as copies.
namespace unsent_changes {

// The member of a backup bundle that holds the object, and the one beside it that holds
// its signature.
inline constexpr std::string_view bundleKey = "unsent_changes";
inline constexpr std::string_view signatureKey = "unsent_changes_signature";

// The server refuses a key or identifier longer than this (in UTF-8 bytes), and with it
// every push of the account; such an entry is refused here instead.
inline constexpr qsizetype maxKeyBytes = 1024;

// The uuid of the account in `auth_user_json`; empty when nobody is signed in.
QString signedInAccount(AppDatabase& db);

// The waiting changes with the rows they name; nothing when the outbox is empty.
std::optional<Json> capture(AppDatabase& db);

// The signature of the object under the key: what the backup carries under signatureKey.
// Made from the object's compact text, which reading the written file back gives again.
QByteArray signatureOf(const Json& unsent, const QByteArray& key);
bool signatureHolds(const Json& unsent, const QByteArray& key, const Json& signature);
// True under one of the keys this install signed with (install_key::allOf).
bool signatureHolds(const Json& unsent, const std::vector<QByteArray>& keys, const Json& signature);

// The account the object was captured for; empty when it names none.
QString accountOf(const Json& unsent);

struct Change
{
    QString type;
    QString key;
    QString op;
};

// What putting the object back would do, as a question before it is done.
struct Summary
{
    int changes = 0;
    // Outbox kind ("character", "share"...) to how many changes of it.
    std::map<QString, int> kinds;
    int deletes = 0;
    int shares = 0;
    // Entries that will not be put back, each named (a key the server would refuse, an
    // unknown kind, an entry that is not an object).
    QStringList refused;

    // "12 unsent changes: 5 characters, 2 campaigns, 1 share. 2 delete records. 1 shares a
    // record or leaves a campaign." and the refused entries, for the question.
    QString describe() const;
};

// The object read and checked, with its rows found by identifier: everything that needs no
// database, so that a large backup is read on a worker thread. Copyable.
class Prepared
{
public:
    explicit Prepared(const Json& unsent);

    const Summary& summary() const { return m_summary; }
    const std::vector<Change>& changes() const { return m_changes; }
    // The records the changes save rather than delete, by outbox type ("character", "npc",
    // "campaign", "calendar_session") to their uuids.
    std::map<QString, std::set<QString>> savedRecords() const;

    // A restorable table's rows (objects only) and the first one with this uuid.
    const Json& rows(std::string_view table) const;
    const Json* rowWithUuid(std::string_view table, const QString& uuid) const;
    // The positions in rows(table) of the rows whose `column` holds the value.
    const std::vector<qsizetype>& rowsWhere(std::string_view table, const QString& value) const;
    const Json& settings() const { return m_settings; }
    // When the backup was taken (UTC ISO-8601); empty in older files.
    const QString& capturedAt() const { return m_capturedAt; }
    // Rows that are not objects, named, to be reported with what could not be applied.
    const QStringList& badRows() const { return m_badRows; }

private:
    void readChange(const Json& element, qsizetype position);
    void index(std::string_view table, const Json& list);

    std::vector<Change> m_changes;
    Summary m_summary;
    std::map<std::string_view, Json> m_rows;
    std::map<std::string_view, QHash<QString, qsizetype>> m_byUuid;
    // Grouped by the column that ties a row to its owner (campaign or encounter).
    std::map<std::string_view, QHash<QString, std::vector<qsizetype>>> m_byOwner;
    Json m_settings;
    QString m_capturedAt;
    QStringList m_badRows;
};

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
