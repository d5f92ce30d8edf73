#pragma once

struct sqlite3;

namespace rurevuru {

class UuidSource;

// Writes the built-in reference catalog (races, classes, backgrounds, skills, spells,
// items, monsters and conditions) into catalog_entries of a new database, each row under
// a UUID of its own. All rows go in or none do; a failure propagates to the caller.
void seedCatalogs(sqlite3* db, UuidSource& uuids);

} // namespace rurevuru
