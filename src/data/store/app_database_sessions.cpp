/*
 * Stores, reads and watches calendar sessions, pins, catalog entries and catalog favourites in
 * SQLite, as members of AppDatabase. A write changes the row first and then notifies its table,
 * which the watch methods name as the reason to refresh. Session and pin writes also put an entry
 * in the outbox, sessions by uuid and pins under one shared key, while the catalog writes here
 * queue none. An edit of a session hands the written columns along with the notice, so that the
 * watched list can be patched in place. Pin types are normalised before they are compared or
 * stored, and one older spelling is still recognised.
 */
#include "data/store/app_database.h"

#include "data/store/app_database_rows.h"
#include "data/store/app_database_savepoint.h"
#include "data/store/list_read_ahead.h"
#include "data/store/rows_changed_here.h"
#include "platform/uuid_source.h"

#include <algorithm>
#include <sqlite3.h>
#include <string_view>

namespace rurevuru {
namespace {

using rows::pinsType;
using rows::readFirst;
using rows::readRecords;
using rows::sessionType;

// The pins are queued as one list, not row by row: pin, unpin and reorderPins all use this key.
const QString allPinsKey = QStringLiteral("all");
const QString encounterPin = QStringLiteral("encounter");
// Rows can still hold this type where encounterPin is meant, so isPinned looks for both and unpin
// deletes both.
const QString olderEncounterPin = QStringLiteral("combat");

// Compares the type exactly as stored, so callers normalise it first. That a row comes back at all
// is the answer; its value is not read.
bool pinRowExists(sqlite3* db, const QString& type, const QString& entityId)
{
    Statement statement(db, "SELECT 1 FROM entity_pins WHERE entity_type = ? AND entity_id = ? LIMIT 1");
    statement.bindAll(type, entityId);
    return statement.step();
}

// The columns an update of one session set, with the values as stored.
RowMap writtenSession(std::optional<bool> starsWishesPrompted, const AppDatabase::SessionChanges& changes)
{
    // Only the fields that were given become entries. A column missing here means "left alone",
    // which is different from one given as empty text.
    RowMap written;
    const auto text = [&written](const char* column, const std::optional<QString>& value) {
        if (value)
            written.emplace(column, *value);
    };
    text("notes", changes.notes);
    text("gm_notes", changes.gmNotes);
    text("summary", changes.summary);
    text("recap", changes.recap);
    text("links_json", changes.linksJson);
    if (changes.linkCount)
        written.emplace("link_count", *changes.linkCount);
    if (starsWishesPrompted)
        written.emplace("stars_wishes_prompted", rows::flag(*starsWishesPrompted));
    return rows::writtenAsStored(std::move(written));
}

// Takes the values an update wrote to this row, as a fresh read would give them; false (and
// the row unchanged) when they are none, or name a column the update does not write, or
// hold a value of another kind than the column stores.
bool takeWrittenSession(CalendarSession& session, const RowMap& written)
{
    if (written.empty())
        return false;
    // The values go into a copy, so a column refused halfway through leaves the caller's session
    // untouched.
    CalendarSession next = session;
    for (const auto& [column, value] : written) {
        // Kind and column are checked together: text under "link_count" finds no field and is
        // refused, and so is an integer under "notes".
        if (value.isText()) {
            QString* text = column == "notes"        ? &next.notes
                            : column == "gm_notes"   ? &next.gmNotes
                            : column == "summary"    ? &next.summary
                            : column == "recap"      ? &next.recap
                            : column == "links_json" ? &next.linksJson
                                                     : nullptr;
            if (text == nullptr)
                return false;
            *text = value.toText();
        } else if (value.isInt() && column == "link_count") {
            next.linkCount = value.toInt();
        } else if (value.isInt() && column == "stars_wishes_prompted") {
            next.starsWishesPrompted = value.toInt() == 1;
        } else {
            return false;
        }
    }
    session = std::move(next);
    return true;
}

// By start; the rows are read apart from their order (see readSorted).
constexpr std::string_view kSessionOrderSql = "SELECT id FROM calendar_sessions ORDER BY starts_at ASC";

} // namespace

// --- Calendar sessions ---

CalendarSession AppDatabase::createSession(const std::optional<QString>& campaignUuid,
                                           const std::optional<Timestamp>& endsAt, const QString& notes,
                                           const Timestamp& startsAt, const QString& title,
                                           const QString& gmNotes, const QString& location,
                                           const QString& summary, const std::optional<QString>& uuid)
{
    sqlite3* db = ready();
    // A uuid from the caller is used as it stands; a new one is made only when none is given.
    const QString key = uuid ? *uuid : m_uuids.newUuid();
    const std::optional<QString> endText = endsAt ? std::optional<QString>(endsAt->toIso()) : std::nullopt;
    // The nine bound values follow the column list, not the parameter list: summary comes before
    // location, because the empty recap between them is a literal. A session without an end binds
    // NULL for ends_at. Links start as an empty JSON array, to agree with the link count of 0.
    Statement(db, "INSERT INTO calendar_sessions (uuid, title, starts_at, ends_at, campaign_uuid, notes, "
                  "gm_notes, summary, recap, location, links_json, link_count, stars_wishes_prompted, "
                  "stars_wishes_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, '[]', 0, 0, 0)")
        .bindAll(key, title, startsAt.toIso(), endText, campaignUuid, notes, gmNotes, summary, location)
        .run();
    notifyRow(StoreTable::calendarSessions, key);
    rows_changed_here::note(*this, sessionType, key);
    enqueueOutbox(sessionType, key);
    // Read back because the insert does not name the id: the caller gets the row with the id
    // SQLite gave it and the literal defaults filled in.
    auto created =
        readFirst<CalendarSession>(db, "SELECT * FROM calendar_sessions WHERE uuid = ? LIMIT 1", key);
    if (!created)
        throw DatabaseError("The new session could not be read back");
    return *created;
}

// Tries the row by uuid first and falls back to the id when no row has that uuid. When nothing is
// given to change, it returns without writing, notifying or queueing.
void AppDatabase::updateSession(std::int64_t id, const QString& uuid, std::optional<bool> starsWishesPrompted,
                                const SessionChanges& changes)
{
    sqlite3* db = ready();
    QString stored;
    {
        Statement statement(db, "SELECT uuid FROM calendar_sessions WHERE id = ?");
        statement.bindAll(id);
        if (statement.step())
            stored = statement.column(0).textForm();
    }
    // The caller's uuid wins over the one stored for this id, and a blank one gives way to it. The
    // key stays empty when the row is missing or has no uuid; the update then goes by id alone.
    const QString key = uuid.trimmed().isEmpty() ? stored.trimmed() : uuid.trimmed();

    const bool anyGiven = changes.notes || changes.gmNotes || changes.summary || changes.recap ||
                          changes.linksJson || changes.linkCount || starsWishesPrompted;
    if (!anyGiven)
        return;

    // A value left out binds as NULL and keeps the stored one; no given value is NULL.
    const SqlValue linkCount = changes.linkCount ? SqlValue(*changes.linkCount) : SqlValue();
    const SqlValue prompted =
        starsWishesPrompted ? SqlValue(std::int64_t(*starsWishesPrompted ? 1 : 0)) : SqlValue();
    // Shared by both updates below, so parameters 1 to 7 mean the same in each; number 8 is left
    // for the row's uuid or id.
    const auto bindChanges = [&](Statement& statement) {
        statement.bindAll(changes.notes, changes.gmNotes, changes.summary, changes.recap, changes.linksJson);
        statement.bind(6, linkCount);
        statement.bind(7, prompted);
    };
    // The statement text is the same whichever fields are given. With only notes given, ?1 holds
    // the text and ?2 to ?7 are NULL, so COALESCE writes the six other columns back with their own
    // values.
    constexpr std::string_view setClause =
        "UPDATE calendar_sessions SET notes = COALESCE(?1, notes), gm_notes = COALESCE(?2, gm_notes), "
        "summary = COALESCE(?3, summary), recap = COALESCE(?4, recap), "
        "links_json = COALESCE(?5, links_json), link_count = COALESCE(?6, link_count), "
        "stars_wishes_prompted = COALESCE(?7, stars_wishes_prompted) ";

    bool updated = false;
    if (!key.isEmpty()) {
        Statement statement(db, std::string(setClause) + "WHERE uuid = ?8");
        bindChanges(statement);
        statement.bind(8, key);
        statement.run();
        // SQLite counts the rows the WHERE clause matched, even when the new values equal the old
        // ones. Zero therefore means that no row has this uuid, not that nothing differed.
        updated = sqlite3_changes(db) > 0;
    }
    if (updated) {
        // The written values travel with the notice, for watchSessions to apply to its list
        // without reading the table again.
        notifyRow(StoreTable::calendarSessions, key, writtenSession(starsWishesPrompted, changes));
    } else {
        Statement statement(db, std::string(setClause) + "WHERE id = ?8");
        bindChanges(statement);
        statement.bind(8, id);
        statement.run();
        // No row was found under the key, so the notice names the table only and carries no values
        // to patch with.
        notify({StoreTable::calendarSessions});
    }
    // Both calls file the change under the uuid, so a session without one is changed in the store
    // only.
    if (!key.isEmpty()) {
        rows_changed_here::note(*this, sessionType, key);
        enqueueOutbox(sessionType, key);
    }
}

bool AppDatabase::appendSessionNotes(const QString& uuid, const QString& text)
{
    // Read as stored now: the notes may have been saved a moment ago on the session page.
    const std::optional<CalendarSession> session =
        readFirst<CalendarSession>(ready(), "SELECT * FROM calendar_sessions WHERE uuid = ? LIMIT 1", uuid);
    if (!session)
        return false;
    // Trailing white space is dropped so that exactly one blank line separates old and new. Stored
    // notes "Met the baron. \n" and the text "Left at dawn." become "Met the baron.\n\nLeft at
    // dawn.". Notes that are empty or only white space are replaced by the text alone.
    QString before = session->notes;
    while (!before.isEmpty() && before.back().isSpace())
        before.chop(1);
    SessionChanges changes;
    changes.notes = before.isEmpty() ? text : before + QStringLiteral("\n\n") + text;
    // Saved through updateSession, so the notice and the outbox entry are the same as for an edit
    // made by hand. Only notes is set; the other columns keep their values.
    updateSession(session->id, session->uuid, std::nullopt, changes);
    return true;
}

// Fills m_sessionsAhead, which watchSessions later takes. The batches go by id: after a batch that
// ended at id 120, the next one asks for ids above 120, at most "rows" of them. The order by start
// comes from a query of its own.
bool AppDatabase::readSessionsAhead(int rows)
{
    return readListAhead(ready(), inTransaction(), m_sessionsAhead,
                         {"SELECT id, starts_at FROM calendar_sessions WHERE id > ? ORDER BY id LIMIT ?",
                          kSessionOrderSql,
                          "SELECT * FROM calendar_sessions WHERE id > ? ORDER BY id LIMIT ?", std::nullopt},
                         rows);
}

std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> AppDatabase::watchSessions()
{
    return watch(
        {StoreTable::calendarSessions},
        [this] {
            sqlite3* db = ready();
            // Read ahead whole, with nothing written since: taken once, as it is.
            if (std::optional<std::vector<CalendarSession>> ahead =
                    takeListAhead(db, inTransaction(), m_sessionsAhead))
                return std::move(*ahead);
            // Uses the same order query as the read-ahead, so the list comes out the same
            // whichever way it was read.
            return readSorted<CalendarSession>(db, kSessionOrderSql, "SELECT * FROM calendar_sessions");
        },
        // A session page's edit rewrites notes and links: the other rows, and the order (by
        // start), stay.
        [](std::vector<CalendarSession>& sessions, const StoreChanges& changes) {
            // Each change must match a session in the list by uuid and carry values that can be
            // applied. A newly created session is not in the list yet, so its notice gives false.
            for (const StoreChange* change : changes) {
                const auto found =
                    std::find_if(sessions.begin(), sessions.end(),
                                 [change](const CalendarSession& s) { return s.uuid == change->key; });
                if (found == sessions.end() || !takeWrittenSession(*found, change->written))
                    return false;
            }
            return true;
        });
}

// --- Pins ---

QString normalizePinType(const QString& type)
{
    // " Combat " gives "encounter", "Calendar_Sessions" gives "session", and a type without an
    // alias is only trimmed and lowered, as "Character" to "character". Applying it twice changes
    // nothing more, so togglePin can pass its result on to methods that normalise again.
    const QString lowered = type.trimmed().toLower();
    if (lowered == olderEncounterPin)
        return encounterPin;
    if (lowered == QLatin1String("calendar_session") || lowered == QLatin1String("calendar_sessions"))
        return QStringLiteral("session");
    return lowered;
}

void AppDatabase::pin(const QString& type, const QString& entityId)
{
    const QString normalized = normalizePinType(type);
    // A blank type or id names nothing that could be pinned, so no row is made.
    if (normalized.isEmpty() || entityId.trimmed().isEmpty())
        return;
    sqlite3* db = ready();
    // Pinning twice keeps the first row and its position, and sends no notice.
    if (pinRowExists(db, normalized, entityId))
        return;
    // The new pin's position is the number of pins of all types: with three pins at 0, 1 and 2 it
    // gets 3 and is shown last.
    std::int64_t count = 0;
    {
        Statement statement(db, "SELECT COUNT(*) AS c FROM entity_pins");
        if (statement.step()) {
            const SqlValue value = statement.column(0);
            count = value.isInt() ? value.toInt() : 0;
        }
    }
    Statement(db, "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES (?, ?, ?)")
        .bindAll(normalized, entityId, count)
        .run();
    notify({StoreTable::entityPins});
    enqueueOutbox(pinsType, allPinsKey);
}

void AppDatabase::unpin(const QString& type, const QString& entityId)
{
    const QString normalized = normalizePinType(type);
    sqlite3* db = ready();
    // Added up over up to three deletes, because sqlite3_changes tells only about the latest one.
    int removed = 0;
    const auto remove = [&](const QString& storedType) {
        Statement(db, "DELETE FROM entity_pins WHERE entity_type = ? AND entity_id = ?")
            .bindAll(storedType, entityId)
            .run();
        removed += sqlite3_changes(db);
    };
    remove(normalized);
    if (normalized == encounterPin)
        remove(olderEncounterPin);
    // A pin stored under another spelling ("Combat", " character") is shown under its
    // normalised type, so unpinning it by the type it was stored with must remove it too.
    if (type != normalized)
        remove(type);
    // Deleting a record unpins it whether or not it was pinned: only a pin that was there
    // changes the list the server keeps.
    if (removed == 0)
        return;
    notify({StoreTable::entityPins});
    enqueueOutbox(pinsType, allPinsKey);
}

// Decides by isPinned, which also finds encounter pins stored under the older type; unpin removes
// those as well, so a toggle really takes them away.
void AppDatabase::togglePin(const QString& type, const QString& entityId)
{
    const QString normalized = normalizePinType(type);
    if (isPinned(normalized, entityId))
        unpin(normalized, entityId);
    else
        pin(normalized, entityId);
}

bool AppDatabase::isPinned(const QString& type, const QString& entityId)
{
    const QString normalized = normalizePinType(type);
    sqlite3* db = ready();
    if (pinRowExists(db, normalized, entityId))
        return true;
    return normalized == encounterPin && pinRowExists(db, olderEncounterPin, entityId);
}

// Gives each pin its index in the list as its position. If B, A, C replaces A, B, C at 0, 1, 2,
// then B gets 0 and A gets 1, while C already stands at 2 and is not touched, so two rows have
// moved. Pins missing from the list keep their old position.
void AppDatabase::reorderPins(const std::vector<EntityPin>& pins)
{
    sqlite3* db = ready();
    int moved = 0;
    {
        Savepoint batch(db, "reorder_pins");
        // IS NOT also compares NULL, so a row without a position counts as different and gets one;
        // with <> it would be skipped.
        Statement statement(db, "UPDATE entity_pins SET sort_order = ? WHERE id = ? AND sort_order IS NOT ?");
        std::int64_t position = 0;
        for (const EntityPin& pin : pins) {
            const std::int64_t at = position++;
            // SQLite does not accept new values on a statement that has been stepped until it is
            // reset, and this one is used again for each pin.
            statement.reset();
            statement.bindAll(at, pin.id, at);
            statement.run();
            moved += sqlite3_changes(db);
        }
        batch.release();
    }
    // A row dropped where it was picked up leaves the order as it was: nothing to send.
    if (moved == 0)
        return;
    notify({StoreTable::entityPins});
    enqueueOutbox(pinsType, allPinsKey);
}

// Gives the rows in no set order; watchPins is the one that sorts them by position.
std::vector<EntityPin> AppDatabase::allPins()
{
    return readRecords<EntityPin>(ready(), "SELECT * FROM entity_pins");
}

std::unique_ptr<LiveQuery<std::vector<EntityPin>>> AppDatabase::watchPins()
{
    return watch({StoreTable::entityPins}, [this] {
        return readRecords<EntityPin>(ready(), "SELECT * FROM entity_pins ORDER BY sort_order ASC");
    });
}

// --- Catalog ---

std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>>
AppDatabase::watchCatalog(const std::optional<QString>& kind, const QString& query)
{
    // " Fire " becomes "%fire%", which finds the word anywhere in a name, whatever its case. A
    // blank query gives no pattern, and so no filter on the name.
    const QString needle = query.trimmed().toLower();
    // "%" and "_" typed by the user keep their LIKE meaning, as the catalog search always had.
    const std::optional<QString> pattern =
        needle.isEmpty() ? std::nullopt
                         : std::optional<QString>(QLatin1Char('%') + needle + QLatin1Char('%'));
    // The kind and pattern are captured by value, because the query runs again after this call has
    // returned. They stay fixed for its life: another search needs another watch.
    return watch({StoreTable::catalogEntries}, [this, kind, pattern] {
        sqlite3* db = ready();
        if (kind && pattern)
            return readRecords<CatalogEntry>(
                db,
                "SELECT * FROM catalog_entries WHERE kind = ? AND LOWER(name) LIKE ? "
                "ORDER BY name COLLATE NOCASE ASC",
                *kind, *pattern);
        if (kind)
            return readRecords<CatalogEntry>(
                db, "SELECT * FROM catalog_entries WHERE kind = ? ORDER BY name COLLATE NOCASE ASC", *kind);
        if (pattern)
            return readRecords<CatalogEntry>(
                db, "SELECT * FROM catalog_entries WHERE LOWER(name) LIKE ? ORDER BY name COLLATE NOCASE ASC",
                *pattern);
        return readRecords<CatalogEntry>(db,
                                         "SELECT * FROM catalog_entries ORDER BY name COLLATE NOCASE ASC");
    });
}

std::optional<CatalogEntry> AppDatabase::catalogEntryByUuid(const QString& uuid)
{
    // A blank uuid is answered without a query, as no entry to be found.
    const QString key = uuid.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return readFirst<CatalogEntry>(ready(), "SELECT * FROM catalog_entries WHERE uuid = ? LIMIT 1", key);
}

std::vector<CatalogEntry> AppDatabase::allHomebrew()
{
    return readRecords<CatalogEntry>(ready(), "SELECT * FROM catalog_entries WHERE is_homebrew = 1");
}

// The literal 1 marks the entry as homebrew, which is what allHomebrew selects by. It is read back
// so that the caller gets the row as stored.
CatalogEntry AppDatabase::addHomebrew(const QString& dataJson, const QString& kind, const QString& name,
                                      const QString& source, const std::optional<QString>& uuid)
{
    sqlite3* db = ready();
    const QString key = uuid ? *uuid : m_uuids.newUuid();
    Statement(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                  "VALUES (?, ?, ?, ?, ?, 1)")
        .bindAll(key, kind, name, source, dataJson)
        .run();
    notifyRow(StoreTable::catalogEntries, key);
    auto created = readFirst<CatalogEntry>(db, "SELECT * FROM catalog_entries WHERE uuid = ? LIMIT 1", key);
    if (!created)
        throw DatabaseError("The new catalog entry could not be read back");
    return *created;
}

// The flag is the state before the toggle: true removes the star and false adds one.
void AppDatabase::toggleCatalogFavorite(const QString& catalogUuid, bool isFavorite)
{
    sqlite3* db = ready();
    if (isFavorite)
        Statement(db, "DELETE FROM catalog_favorites WHERE catalog_uuid = ?").bindAll(catalogUuid).run();
    else
        Statement(db, "INSERT INTO catalog_favorites (catalog_uuid) VALUES (?)").bindAll(catalogUuid).run();
    notify({StoreTable::catalogFavorites});
}

std::unique_ptr<LiveQuery<std::vector<CatalogFavorite>>> AppDatabase::watchCatalogFavorites()
{
    return watch({StoreTable::catalogFavorites},
                 [this] { return readRecords<CatalogFavorite>(ready(), "SELECT * FROM catalog_favorites"); });
}

} // namespace rurevuru
