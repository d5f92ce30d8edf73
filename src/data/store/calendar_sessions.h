#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"
#include "data/store/session_changes.h"
#include "platform/timestamp.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for calendar sessions, for code that needs nothing else of the store
// (see characters.h). Each does what the store's member of the same name does.
namespace store {

CalendarSession createSession(AppDatabase& db, const std::optional<QString>& campaignUuid,
                              const std::optional<Timestamp>& endsAt, const QString& notes,
                              const Timestamp& startsAt, const QString& title,
                              const QString& gmNotes = QString(), const QString& location = QString(),
                              const QString& summary = QString(),
                              const std::optional<QString>& uuid = std::nullopt);
void updateSession(AppDatabase& db, std::int64_t id, const QString& uuid,
                   std::optional<bool> starsWishesPrompted, const SessionChanges& changes = SessionChanges());
bool appendSessionNotes(AppDatabase& db, const QString& uuid, const QString& text);
std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> watchSessions(AppDatabase& db);
bool readSessionsAhead(AppDatabase& db, int rows);

} // namespace store
} // namespace rurevuru
