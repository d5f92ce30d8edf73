/*
 * Offers the calendar session calls as free functions that take the store as their first argument,
 * so that a caller can be compiled with a forward declaration of AppDatabase alone. Each passes
 * its arguments on in the same order and hands back what the member returns. The functions keep no
 * state; writing, notifying and queueing happen in the members, and their exceptions pass through.
 */
#include "data/store/calendar_sessions.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

CalendarSession createSession(AppDatabase& db, const std::optional<QString>& campaignUuid,
                              const std::optional<Timestamp>& endsAt, const QString& notes,
                              const Timestamp& startsAt, const QString& title, const QString& gmNotes,
                              const QString& location, const QString& summary,
                              const std::optional<QString>& uuid)
{
    return db.createSession(campaignUuid, endsAt, notes, startsAt, title, gmNotes, location, summary, uuid);
}

void updateSession(AppDatabase& db, std::int64_t id, const QString& uuid,
                   std::optional<bool> starsWishesPrompted, const SessionChanges& changes)
{
    db.updateSession(id, uuid, starsWishesPrompted, changes);
}

bool appendSessionNotes(AppDatabase& db, const QString& uuid, const QString& text)
{
    return db.appendSessionNotes(uuid, text);
}

std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> watchSessions(AppDatabase& db)
{
    return db.watchSessions();
}

bool readSessionsAhead(AppDatabase& db, int rows)
{
    return db.readSessionsAhead(rows);
}

} // namespace rurevuru::store
