#pragma once

#include "data/json/json_util.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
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
// the local row number]}, "settings": {key: text}}. Only the tables listed in the .cpp and
// below, and the settings below, are ever read back from it: column names come from the
// local schema, never from the file.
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

// Besides the tables the .cpp lists, "contacts", whose rows are only updated or inserted one
// by one.
inline constexpr std::string_view contactsTable = "contacts";

// The preferences the appearance push is built from, and the table timer's state: the
// settings a waiting "appearance" or "pins_timer" change stands for. No other setting is
// ever written from a backup (the session's own settings least of all).
inline constexpr std::array<std::string_view, 6> appearanceSettings{
    "theme_mode", "theme_color", "locale", "play_mode", "sidebar_collapsed", "mobile_prefs",
};
inline constexpr std::string_view timerSetting = "pins_timer_json";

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

// Used alike in writing, reading and bringing back a backup (unsent_changes_replay.h).
// The record tables whose rows an outbox type names by uuid.
std::optional<std::string_view> recordTableOf(const QString& type);
bool isDelete(const Change& change);
// A member read as text; empty when it is missing or null.
QString textAt(const Json& object, std::string_view key);
// A name from the file, short enough for a message.
QString shown(const QString& text);

} // namespace unsent_changes
} // namespace rurevuru
