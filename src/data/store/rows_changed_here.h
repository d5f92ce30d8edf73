#pragma once

#include <QString>
#include <map>

namespace rurevuru {

class AppDatabase;

// When a calendar session or a combatant was last written on this device, and when a
// campaign or a combatant was deleted here. Sessions and combatants carry no time of change
// of their own, and a deleted row carries nothing at all, yet bringing back a backup of
// unsent changes must keep what was changed or deleted here after the backup. Local only:
// never sent, never pulled. Each note belongs to the account signed in when it was made and
// outlives the clear of that account's data, since its backups stay offered across
// sign-ins; only the signed-in account's notes are read.
namespace rows_changed_here {

inline const QString sessionKind = QStringLiteral("calendar_session");
inline const QString combatantKind = QStringLiteral("combatant");
inline const QString campaignKind = QStringLiteral("campaign");

// The server keeps no identifier of a combatant, so every pull makes new ones: a combatant
// deleted here is also noted under what a pull keeps of it (its encounter, name and source),
// in a kind of its own.
inline const QString combatantAsPulledKind = QStringLiteral("combatant_as_pulled");
QString combatantAsPulled(const QString& encounterUuid, const QString& name, const QString& sourceType,
                          const QString& sourceUuid);

// The uuid of the account in `auth_user_json`; empty when nobody is signed in.
QString signedInAccount(AppDatabase& db);

// Notes that the row was written here now; nothing while a pull is applied.
void note(AppDatabase& db, const QString& kind, const QString& uuid);
// Notes that the row was written here at `when` (UTC ISO-8601) unless a later time is noted:
// what bringing back a backup put back is as of the moment that backup was taken.
void noteAt(AppDatabase& db, const QString& kind, const QString& uuid, const QString& when);
// When it was last written here (UTC ISO-8601); empty when never.
QString at(AppDatabase& db, const QString& kind, const QString& uuid);

// Notes that the row was deleted here now; nothing while a pull is applied.
void noteDeleted(AppDatabase& db, const QString& kind, const QString& uuid);
// As noteAt, for a delete.
void noteDeletedAt(AppDatabase& db, const QString& kind, const QString& uuid, const QString& when);
// When it was deleted here (UTC ISO-8601); empty when it was not.
QString deletedAt(AppDatabase& db, const QString& kind, const QString& uuid);

// Run by the clear of the account's data, in its transaction: notes made before notes had an
// account become the signed-in account's, and notes of no account go.
void keepForAccount(AppDatabase& db);

// An identifier of what the store holds of the account, made for the first backup after a
// clear of it. A backup of unsent changes carries the one it was taken from: while it is
// still the store's, those changes are still here; once a clear retired it, only the last
// backup taken before that clear holds what the clear removed, and only when changes still
// waited then.
QString dataId(AppDatabase& db);
// The same, read only: empty when none was made since the last clear.
QString currentDataId(AppDatabase& db);
// Run by the clear, in its transaction, before the outbox is emptied.
void retireDataId(AppDatabase& db);
// The identifiers clears retired (the latest 200), each with whether changes still waited.
std::map<QString, bool> retiredDataIds(AppDatabase& db);

} // namespace rows_changed_here
} // namespace rurevuru
