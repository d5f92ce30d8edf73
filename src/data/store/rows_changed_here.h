#pragma once

#include <QString>

namespace rurevuru {

class AppDatabase;

// When a calendar session or a combatant was last written on this device, and when a
// campaign or a combatant was deleted here. Sessions and combatants carry no time of change
// of their own, and a deleted row carries nothing at all, yet bringing back a backup of
// unsent changes must keep what was changed or deleted here after the backup. Local only:
// never sent, never pulled, emptied with the account's data.
namespace rows_changed_here {

inline const QString sessionKind = QStringLiteral("calendar_session");
inline const QString combatantKind = QStringLiteral("combatant");
inline const QString campaignKind = QStringLiteral("campaign");

// Notes that the row was written here now; nothing while a pull is applied.
void note(AppDatabase& db, const QString& kind, const QString& uuid);
// When it was last written here (UTC ISO-8601); empty when never since the last clear.
QString at(AppDatabase& db, const QString& kind, const QString& uuid);

// Notes that the row was deleted here now; nothing while a pull is applied.
void noteDeleted(AppDatabase& db, const QString& kind, const QString& uuid);
// When it was deleted here (UTC ISO-8601); empty when it was not since the last clear.
QString deletedAt(AppDatabase& db, const QString& kind, const QString& uuid);

} // namespace rows_changed_here
} // namespace rurevuru
