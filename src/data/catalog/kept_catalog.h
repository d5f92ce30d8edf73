#pragma once

#include <QString>

namespace rurevuru {

class AppDatabase;

// Homebrew catalog entries and catalog favourites made on this device never reach the
// server, so clearing an account's local data (sign-out, a session the server ended, a
// sign-in as someone else) would delete them for good. Before such a clear they are
// written to a file of that account in the data folder ("kept/account-<hash>.json",
// owner-only), and the next sign-in of the same account puts them back.
namespace kept_catalog {

// The account's file. Its name is a hash of the account's identifier, so no part of the
// identifier (which comes from the server) ever becomes a piece of a path.
QString pathFor(AppDatabase& db, const QString& accountUuid);

// Writes the homebrew entries and favourites made here (those a catalog pull did not
// bring) to the account's file, together with what an earlier file of it still holds.
// Nothing is written when there are none and no file exists. Throws when the file could
// not be written: the caller must then not clear the data.
void save(AppDatabase& db, const QString& accountUuid);

// Puts the kept entries and favourites of the account back (those not already here) and
// removes its file; returns how many rows came back. A file of another account is never
// read. Throws on a database failure, leaving the file for the next sign-in.
int restore(AppDatabase& db, const QString& accountUuid);

} // namespace kept_catalog
} // namespace rurevuru
