#pragma once

#include <QString>

struct sqlite3;

namespace rurevuru {

class AppDatabase;
class Clock;

// The store's connection, clock and pull state, for code that reads or writes its tables
// itself and needs nothing else of the store (see characters.h). Each does what the store's
// member of the same name does.
namespace store {

// The open connection (AppDatabase::ready).
sqlite3* connection(AppDatabase& db);
const Clock& clock(const AppDatabase& db);
QString utcNowIso(const AppDatabase& db);
bool applyingRemote(const AppDatabase& db);

} // namespace store
} // namespace rurevuru
