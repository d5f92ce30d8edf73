#pragma once

#include "data/json_util.h"

#include <QString>
#include <optional>
#include <string_view>

namespace rurevuru {

class AppDatabase;

// The outbox holds only keys; the changes themselves are the rows those keys name. When
// the account's local data has to be cleared while changes still wait (the server ended
// the session), both go into a backup as one object, and importing that backup puts the
// rows back under their own identifiers and queues every change again, so the server
// finally gets what it never received.
//
// The object: {"account_uuid", "outbox": [{entity_type, entity_uuid, op, queued_at}],
// "rows": {table: [row objects, every column but the local row number]},
// "settings": {key: text}}. Only the tables and settings listed in the .cpp are ever read
// back from it: column names come from the local schema, never from the file.
namespace unsent_changes {

// The member of a backup bundle that holds the object.
inline constexpr std::string_view bundleKey = "unsent_changes";

// The uuid of the account in `auth_user_json`; empty when nobody is signed in.
QString signedInAccount(AppDatabase& db);

// The waiting changes with the rows they name; nothing when the outbox is empty.
std::optional<Json> capture(AppDatabase& db);

// True when the object was captured for the account signed in now. Changes of another
// account (or of any account while nobody is signed in) are never replayed: they would be
// sent with the wrong account's token, or cleared at the next sign-in.
bool belongsToSignedInAccount(AppDatabase& db, const Json& unsent);

// Puts the rows back and queues every change again, oldest first; returns how many
// changes were queued. A record changed here after the backup was taken (a newer
// `updated_at`) is left as it is and its older change is not queued again. Runs inside
// the caller's transaction; throws on a database failure or a row the schema refuses.
int replay(AppDatabase& db, const Json& unsent);

} // namespace unsent_changes
} // namespace rurevuru
