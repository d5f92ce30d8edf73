/*
 * Writes one pulled account snapshot into the local SQLite store, list by list, while local rows
 * that wait in the outbox or were just pushed stand against the server's. run() reads the queue,
 * copies the queued rows, then sends each list through one gate: a list whose fingerprint matches
 * the remembered one is skipped, any other is written and then remembered or forgotten.
 * Characters, NPCs and sessions are merged row by row with the queued copies, after which unlisted
 * rows are removed; pins, contacts, shared items and notifications are collected and written as
 * whole tables. The queued sets and the written tables build up in members that are not reset
 * here, so each snapshot needs a fresh object.
 */
#include "data/sync/pull_apply.h"

#include "data/store/app_database.h"
#include "data/sync/pull_values.h"

#include <sqlite3.h>

#include <string_view>

namespace rurevuru {

using json::member;

namespace pull {

namespace {

// Only NULL takes the fallback. A stored empty string or 0 is a value and comes back unchanged, so
// a local name of "" is not turned into "Unnamed".
SqlValue orDefault(const SqlValue& value, SqlValue fallback)
{
    return value.isNull() ? std::move(fallback) : value;
}

// A local text column trimmed, with blank giving NULL.
SqlValue trimmedOrNull(const SqlValue& value)
{
    const QString trimmed = value.textForm().trimmed();
    return trimmed.isEmpty() ? SqlValue() : SqlValue(trimmed);
}

// Brings the plural table names and the singular entity names to one spelling, whatever their case
// and outer blanks: " NPCs " gives "npc". A type not listed here comes back trimmed and in lower
// case, and readQueued() then ignores it if it matches none of its kinds.
QString entityTypeOf(const SqlValue& value)
{
    const QString type = value.textForm().trimmed().toLower();
    if (type == QLatin1String("characters"))
        return QStringLiteral("character");
    if (type == QLatin1String("campaigns"))
        return QStringLiteral("campaign");
    if (type == QLatin1String("npcs"))
        return QStringLiteral("npc");
    if (type == QLatin1String("calendar_sessions"))
        return QStringLiteral("calendar_session");
    return type;
}

// Every row of a table whose trimmed uuid is queued, read whole. `idsSql` selects id and
// uuid; `rowSql` one whole row by id. A later row with the same trimmed uuid wins.
QHash<QString, RowMap> readQueuedRows(sqlite3* db, std::string_view idsSql, std::string_view rowSql,
                                      const QueuedSet& queued)
{
    QHash<QString, RowMap> rows;
    // With nothing queued, the table is not scanned and no statement is prepared.
    if (queued.ids.isEmpty())
        return rows;
    // Two passes keep the wide document columns out of the scan: the first reads only id and uuid,
    // the second fetches whole rows for the ids that matched. With ids 3 and 7 under the same
    // trimmed uuid, 7 replaces 3 here when the scan runs in id order.
    QHash<QString, std::int64_t> ids;
    Statement list(db, idsSql);
    while (list.step()) {
        const QString uuid = list.column(1).textForm().trimmed();
        // The queue's keys were trimmed in readQueued(), so the stored uuid has to be trimmed too
        // or a padded one would not be found.
        if (!uuid.isEmpty() && queued.contains(uuid))
            ids.insert(uuid, list.column(0).toInt());
    }
    Statement one(db, rowSql);
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        // The previous round stopped on its row without running the statement to its end, and
        // SQLite refuses new bindings on a statement in that state until it is reset.
        one.reset();
        one.bindAll(it.value());
        if (one.step())
            rows.insert(it.key(), one.row());
    }
    return rows;
}

std::vector<RowMap> readAll(sqlite3* db, std::string_view sql)
{
    Statement statement(db, sql);
    return statement.all();
}

} // namespace

// Each column list fixes the order of the values in that table's write() calls further down, so a
// column added or moved here must be added or moved in both the server and the local writer. The
// document column is named again after the list, and writeAllButDocument() is called with the same
// order minus that column.
PullApply::PullApply(sqlite3* db, UuidSource& uuids, QString utcNow, QString localNow)
    : m_db(db), m_uuids(uuids), m_utcNow(std::move(utcNow)), m_localNow(std::move(localNow)),
      m_characters(
          db, "characters",
          {"uuid", "name", "is_npc", "is_favorite", "is_archived", "sheet_json", "created_at", "updated_at"},
          "sheet_json", true),
      m_campaigns(db, "campaigns", {"uuid", "name", "notes", "data_json", "created_at", "updated_at"}),
      m_npcs(db, "npcs",
             {"uuid", "name", "is_lite", "is_archived", "character_uuid", "data_json", "created_at",
              "updated_at"},
             "data_json", true),
      m_sessions(db, "calendar_sessions",
                 {"uuid", "title", "starts_at", "ends_at", "campaign_uuid", "notes", "gm_notes", "summary",
                  "recap", "location", "links_json", "link_count", "stars_wishes_prompted",
                  "stars_wishes_count"},
                 "links_json")
{}

PullApply::~PullApply() = default;

// Runs one write step and notes its tables when it changed any row.
template <typename Step> void PullApply::step(StoreTables tables, Step write)
{
    // SQLite's counter covers the whole connection and only grows as rows are inserted, updated or
    // deleted, so equal readings mean the step changed nothing. A step that goes from 1200 to 1203
    // marks all the tables passed to it, even if only one of them was touched.
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    write();
    if (sqlite3_total_changes64(m_db) != before)
        m_written |= tables;
}

StoreTables PullApply::run(const Json& snapshot, const std::vector<TakenRow>& taken, PullMemory* memory,
                           const PulledFingerprints* fingerprints)
{
    // The order is fixed: readLocal() picks its rows by the sets readQueued() fills, and both must
    // finish before the first step writes or deletes.
    readQueued(taken);
    readLocal();
    m_memory = memory;
    // Without both the memory and the fingerprints no list is skipped, and known() gives nothing,
    // so rows take the ordinary path.
    const bool remembers = memory && fingerprints;
    // Whether the store holds the list as the last apply left it, and the server's is the same.
    // Seats added here of a campaign this apply deleted go with it, whatever the server's seats.
    const auto unchanged = [&](PulledList list) {
        // Once local rows of this kind are queued or taken, matching fingerprints do not settle
        // the matter: the merge has to run to decide between the two versions.
        if (!remembers || keptLocal(list))
            return false;
        // This asks about deletions made by the campaigns step, so the members list must come
        // after campaigns in the calls below.
        if (list == PulledList::members && !campaignsGone().isEmpty())
            return false;
        // No remembered fingerprint means there is nothing to compare with, and the list is
        // applied.
        const Fingerprint* pulled = memory->pulled(list);
        return pulled && *pulled == fingerprints->of(list);
    };
    // Serves a list that changed as a whole but perhaps in few rows: with 200 characters and one
    // edited, 199 can be passed over. The result refers to the remembered and the new row
    // fingerprints without copying them, so it must be used up inside the write, before
    // memory->keep() replaces the entry.
    const auto known = [&](PulledList list) -> std::optional<KnownRows> {
        if (!remembers || keptLocal(list))
            return std::nullopt;
        const RowFingerprints* before = memory->rows(list);
        const RowFingerprints* now = fingerprints->rowsOf(list);
        if (!before || !now)
            return std::nullopt;
        return KnownRows{*before, *now};
    };
    // A list passed over stays kept as it is, unless a later list's writes touch its tables;
    // a list applied is kept as written right away, so that a later write forgets it.
    const auto list = [&](PulledList which, StoreTables tables, auto write) {
        if (unchanged(which))
            return;
        step(tables, write);
        if (!memory)
            return;
        // Only a result made purely from the server's list may be remembered. If local rows were
        // kept or no fingerprints came, the old entry is dropped, since it no longer describes
        // what the store holds.
        if (fingerprints && !keptLocal(which))
            memory->keep(which, fingerprints->of(which), fingerprints->rowsOf(which));
        else
            memory->forget(which);
    };
    // Used by two steps: the encounters are read from inside the campaign entries, not from a list
    // of their own.
    const Json& campaignList = member(snapshot, "campaigns");
    // The lookups sit inside the lambda, so neither member() nor known() runs for a list that is
    // passed over.
    list(PulledList::characters, {StoreTable::characters},
         [&] { characters(member(snapshot, "characters"), known(PulledList::characters)); });
    list(PulledList::campaigns, {StoreTable::campaigns}, [&] { campaigns(campaignList); });
    list(PulledList::encounters, {StoreTable::encounters, StoreTable::combatants, StoreTable::combatLogs},
         [&] { applyPulledEncounters(mapList(campaignList)); });
    list(PulledList::members, {StoreTable::campaignMembers},
         [&] { members(member(snapshot, "campaign_members")); });
    // Outside the step: what is kept is no change to the seats.
    if (memory && m_serverSeats)
        memory->keepServerSeats(*m_serverSeats);
    list(PulledList::npcs, {StoreTable::npcs},
         [&] { npcs(member(snapshot, "npcs"), known(PulledList::npcs)); });
    list(PulledList::sessions, {StoreTable::calendarSessions},
         [&] { sessions(member(snapshot, "calendar_sessions")); });
    list(PulledList::pins, {StoreTable::entityPins}, [&] { pins(member(snapshot, "entity_pins")); });
    list(PulledList::contacts, {StoreTable::contacts}, [&] { contacts(member(snapshot, "contacts")); });
    list(PulledList::shared, {StoreTable::sharedItems}, [&] { shared(member(snapshot, "shared")); });
    list(PulledList::notifications, {StoreTable::notifications},
         [&] { notifications(member(snapshot, "notifications")); });
    return m_written;
}

// Meaningful only after readQueued() has run. A single queued or taken campaign, even one queued
// for deletion, answers true for campaigns, encounters and members alike, because all three are
// governed by the campaign queue.
bool PullApply::keptLocal(PulledList list) const
{
    switch (list) {
    case PulledList::characters:
        return !m_queuedCharacters.ids.isEmpty();
    case PulledList::campaigns:
    case PulledList::encounters:
    case PulledList::members:
        return !m_queuedCampaigns.ids.isEmpty();
    case PulledList::npcs:
        return !m_queuedNpcs.ids.isEmpty();
    case PulledList::sessions:
        return !m_queuedSessions.ids.isEmpty();
    case PulledList::pins:
        return m_pinsKept;
    case PulledList::contacts:
    case PulledList::shared:
    case PulledList::notifications:
        return false;
    }
    // Reached only by a value outside the enumeration. True is the cautious answer, as it prevents
    // skipping and makes run() forget the list.
    return true;
}

void PullApply::readQueued(const std::vector<TakenRow>& taken)
{
    // Files one request under its kind. Both sources pass through here, so pushed and waiting rows
    // get the same trimming and the same type spelling.
    const auto add = [this](const SqlValue& entityType, const SqlValue& key, const SqlValue& op,
                            bool isTaken) {
        const QString type = entityTypeOf(entityType);
        const QString id = key.textForm().trimmed();
        // This also applies to pins: their key is not used further, but a pins row with a blank
        // key does not set m_pinsKept.
        if (type.isEmpty() || id.isEmpty())
            return;
        // Any op other than "delete" counts as a request to keep the row.
        const bool isDelete = op.textForm().trimmed().toLower() == QLatin1String("delete");
        if (type == QLatin1String("character"))
            m_queuedCharacters.add(id, isDelete, isTaken);
        else if (type == QLatin1String("campaign"))
            m_queuedCampaigns.add(id, isDelete, isTaken);
        else if (type == QLatin1String("npc"))
            m_queuedNpcs.add(id, isDelete, isTaken);
        else if (type == QLatin1String("calendar_session"))
            m_queuedSessions.add(id, isDelete, isTaken);
        else if (type == QLatin1String("pins"))
            m_pinsKept = true;
    };
    for (const TakenRow& row : taken)
        add(SqlValue(row.entityType), SqlValue(row.entityKey), SqlValue(row.op), true);
    // Read after the taken rows and in id order, because the last request for a key decides. If id
    // 4 deletes a character and id 9 saves it again, the character ends up as not deleted and its
    // local copy is kept.
    Statement statement(m_db, "SELECT entity_type, entity_uuid, op FROM sync_outbox ORDER BY id");
    while (statement.step())
        add(statement.column(0), statement.column(1), statement.column(2), false);
}

// The merges write these copies back instead of reading the store again, so they must be complete
// before any step runs.
void PullApply::readLocal()
{
    // Whole rows are read only for what may be written back; every campaign's document and
    // every session's counters are read because a server row may lack them.
    m_local.characters = readQueuedRows(m_db, "SELECT id, uuid FROM characters ORDER BY id",
                                        "SELECT * FROM characters WHERE id = ?", m_queuedCharacters);
    m_local.npcs = readQueuedRows(m_db, "SELECT id, uuid FROM npcs ORDER BY id",
                                  "SELECT * FROM npcs WHERE id = ?", m_queuedNpcs);
    m_local.campaigns = readQueuedRows(m_db, "SELECT id, uuid FROM campaigns ORDER BY id",
                                       "SELECT * FROM campaigns WHERE id = ?", m_queuedCampaigns);
    m_local.sessions = readQueuedRows(m_db, "SELECT id, uuid FROM calendar_sessions ORDER BY id",
                                      "SELECT * FROM calendar_sessions WHERE id = ?", m_queuedSessions);
}

// The rest is read by the step that needs it, before that step writes: no step writes
// another's tables, and a list passed over reads nothing.
void PullApply::readCampaignDocuments()
{
    // In id order, so where two campaigns share a trimmed uuid the one with the higher id supplies
    // the document.
    Statement statement(m_db, "SELECT uuid, data_json FROM campaigns ORDER BY id");
    while (statement.step()) {
        const QString uuid = statement.column(0).textForm().trimmed();
        if (!uuid.isEmpty())
            m_local.campaignDocuments.insert(uuid, statement.column(1).textForm());
    }
}

// Gives writeSession() something to fall back on when a server row leaves out its links or counts.
// Must run before the sessions step writes, or the values to fall back on could already be
// replaced.
void PullApply::readSessionFallbacks()
{
    Statement statement(m_db, "SELECT uuid, links_json, link_count, stars_wishes_count "
                              "FROM calendar_sessions ORDER BY id");
    while (statement.step()) {
        const QString uuid = statement.column(0).textForm().trimmed();
        if (!uuid.isEmpty())
            m_local.sessionFallbacks.insert(uuid, statement.row());
    }
}

void PullApply::readCombatRows()
{
    // Every combat row, to compare each campaign's pulled encounters with what is stored.
    m_local.encounters = readAll(m_db, "SELECT * FROM encounters ORDER BY id");
    m_local.combatants = readAll(m_db, "SELECT * FROM combatants ORDER BY id");
    m_local.logs = readAll(m_db, "SELECT * FROM combat_logs ORDER BY id");
}

// --- Characters ---

bool PullApply::KnownRows::unchanged(const QString& uuid) const
{
    // Both sides must know the uuid. A row new in this snapshot has no earlier fingerprint and
    // therefore counts as changed.
    const auto was = before.rows.constFind(uuid);
    const auto is = now.rows.constFind(uuid);
    return was != before.rows.cend() && is != now.rows.cend() && *was == *is;
}

bool PullApply::KnownRows::noneGone(const KeyedRows& rows) const
{
    // The last apply wrote every row it listed and deleted the rest, and nothing was
    // written since: the stored rows are the ones it listed.
    if (!before.exact)
        return false;
    // Needs the merge to be finished, since it asks which rows this run has listed. If the last
    // apply listed a, b and c and this one only a and c, the missing b gives false and the caller
    // goes on to delete.
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it)
        if (!rows.listed(it.key()))
            return false;
    return true;
}

void PullApply::characters(const Json& list, const std::optional<KnownRows>& known)
{
    mergeWithQueued(
        list, m_queuedCharacters, m_local.characters,
        [this, &known](const Json& row, const QString& uuid) {
            // `known` is set only when no characters are queued, so in that case all usable rows
            // arrive here and the local branch stays idle. A uuid met a second time in the same
            // list is written, not passed over. With `known` set, a row that gets to
            // writeCharacter() is new, changed or repeated, hence the whole write.
            if (known && !m_characters.listed(uuid) && known->unchanged(uuid))
                m_characters.passOver(uuid);
            else
                writeCharacter(row, uuid, known.has_value());
        },
        [this](const RowMap& local, const Json*, const QString& uuid) { writeLocalCharacter(local, uuid); });
    // The removal pass is left out only when the row fingerprints prove that nothing stored has
    // dropped off the list.
    if (!known || !known->noneGone(m_characters))
        m_characters.deleteUnlisted();
}

void PullApply::writeCharacter(const Json& row, const QString& uuid, bool whole)
{
    const QString name = text(member(row, "name"), QStringLiteral("Unnamed"));
    // The fallback time was fixed when the object was built, so rows without a time in one
    // snapshot all get the same one.
    const QString createdAt = timestamp(member(row, "created_at"), m_utcNow);
    const QString updatedAt = timestamp(member(row, "updated_at"), m_utcNow);
    const std::int64_t isNpc = flagOr(member(row, "is_npc"), 0);
    const std::int64_t favorite = flagOr(member(row, "is_favorite"), 0);
    const std::int64_t archived = flagOr(member(row, "is_archived"), 0);
    // When the stored row already has this version, the sheet is neither converted nor handed
    // over, which spares the costly part. The other columns are still passed, so a changed name or
    // flag under an unchanged updated_at gets through.
    if (!whole && m_characters.holdsVersion(uuid, updatedAt))
        m_characters.writeAllButDocument(uuid, name, isNpc, favorite, archived, createdAt, updatedAt);
    else
        m_characters.write(uuid, name, isNpc, favorite, archived, documentValue(member(row, "sheet_json")),
                           createdAt, updatedAt);
}

// Stored times are passed on as they are, NULL included; only the name, the flags and the sheet
// get defaults, the same ones writeCharacter() uses.
void PullApply::writeLocalCharacter(const RowMap& row, const QString& uuid)
{
    m_characters.write(uuid, orDefault(columnOf(row, "name"), QStringLiteral("Unnamed")),
                       orDefault(columnOf(row, "is_npc"), 0), orDefault(columnOf(row, "is_favorite"), 0),
                       orDefault(columnOf(row, "is_archived"), 0),
                       orDefault(columnOf(row, "sheet_json"), "{}"), columnOf(row, "created_at"),
                       columnOf(row, "updated_at"));
}

// --- NPCs ---

void PullApply::npcs(const Json& list, const std::optional<KnownRows>& known)
{
    // Follows the same path as characters(), including the rule that a repeated uuid is written
    // and that removal may be left out.
    mergeWithQueued(
        list, m_queuedNpcs, m_local.npcs,
        [this, &known](const Json& row, const QString& uuid) {
            if (known && !m_npcs.listed(uuid) && known->unchanged(uuid))
                m_npcs.passOver(uuid);
            else
                writeNpc(row, uuid, known.has_value());
        },
        [this](const RowMap& local, const Json*, const QString& uuid) { writeLocalNpc(local, uuid); });
    if (!known || !known->noneGone(m_npcs))
        m_npcs.deleteUnlisted();
}

// Chooses between a full and a document-free write as writeCharacter() does. An NPC whose is_lite
// is not given counts as lite, in contrast to the other flags, which default to 0.
void PullApply::writeNpc(const Json& row, const QString& uuid, bool whole)
{
    const QString name = text(member(row, "name"), QStringLiteral("NPC"));
    const std::int64_t lite = flagOr(member(row, "is_lite"), 1);
    const std::int64_t archived = flagOr(member(row, "is_archived"), 0);
    const std::optional<QString> character = optionalIdentifier(member(row, "character_uuid"));
    const QString createdAt = timestamp(member(row, "created_at"), m_utcNow);
    const QString updatedAt = timestamp(member(row, "updated_at"), m_utcNow);
    if (!whole && m_npcs.holdsVersion(uuid, updatedAt))
        m_npcs.writeAllButDocument(uuid, name, lite, archived, character, createdAt, updatedAt);
    else
        m_npcs.write(uuid, name, lite, archived, character, documentValue(member(row, "data_json")),
                     createdAt, updatedAt);
}

// A character link of only blanks is written as NULL, so the NPC counts as linked to no character
// instead of to an empty uuid.
void PullApply::writeLocalNpc(const RowMap& row, const QString& uuid)
{
    m_npcs.write(uuid, orDefault(columnOf(row, "name"), QStringLiteral("NPC")),
                 orDefault(columnOf(row, "is_lite"), 1), orDefault(columnOf(row, "is_archived"), 0),
                 trimmedOrNull(columnOf(row, "character_uuid")), orDefault(columnOf(row, "data_json"), "{}"),
                 columnOf(row, "created_at"), columnOf(row, "updated_at"));
}

// --- Calendar sessions ---

void PullApply::sessions(const Json& list)
{
    // Has to come before the merge, whose server branch looks up each session's stored links and
    // counts.
    readSessionFallbacks();
    mergeWithQueued(
        list, m_queuedSessions, m_local.sessions,
        [this](const Json& row, const QString& uuid) { writeSession(row, uuid); },
        [this](const RowMap& local, const Json* row, const QString& uuid) {
            // The count of stars and wishes is the server's whenever it sends one.
            writeLocalSession(local, uuid,
                              row ? wholeNumber(member(*row, "stars_wishes_count"), "stars_wishes_count")
                                  : std::nullopt);
        });
    // Sessions take no row fingerprints, so the removal pass runs each time the list is applied.
    m_sessions.deleteUnlisted();
}

void PullApply::writeSession(const Json& row, const QString& uuid)
{
    const auto local = m_local.sessionFallbacks.constFind(uuid);
    const bool hasLocal = local != m_local.sessionFallbacks.cend();
    // Gives the stored column, or the fallback if the session is not stored or the column is NULL.
    // With no link_count from the server, a stored 3 stays 3, and a new session gets 0.
    auto localOr = [&](const char* column, SqlValue fallback) {
        return hasLocal ? orDefault(columnOf(*local, column), std::move(fallback)) : fallback;
    };

    const Json& links = member(row, "links_json");
    SqlValue linksJson;
    // Only null falls back to the stored links. An empty array is an answer from the server and
    // clears them.
    if (links.is_null())
        linksJson = localOr("links_json", "[]");
    else
        linksJson = documentValue(links);
    // The optional separates "not sent" from zero: a server count of 0 is present and replaces a
    // stored 3, while nullopt keeps the 3.
    const std::optional<std::int64_t> linkCount = wholeNumber(member(row, "link_count"), "link_count");
    const std::optional<std::int64_t> stars =
        wholeNumber(member(row, "stars_wishes_count"), "stars_wishes_count");
    const QString empty;

    m_sessions.write(uuid, text(member(row, "title"), QStringLiteral("Session")),
                     timestamp(member(row, "starts_at"), m_utcNow), optionalTimestamp(member(row, "ends_at")),
                     optionalIdentifier(member(row, "campaign_uuid")), text(member(row, "notes"), empty),
                     text(member(row, "gm_notes"), empty), text(member(row, "summary"), empty),
                     text(member(row, "recap"), empty), text(member(row, "location"), empty), linksJson,
                     linkCount ? SqlValue(*linkCount) : localOr("link_count", 0),
                     flagOr(member(row, "stars_wishes_prompted"), 0),
                     stars ? SqlValue(*stars) : localOr("stars_wishes_count", 0));
}

// `stars` holds the server's count if it sent one, and is empty if it did not or did not list the
// session. With 2 stored and 5 sent, the row is written with 5 while its other columns stay local.
void PullApply::writeLocalSession(const RowMap& row, const QString& uuid, std::optional<std::int64_t> stars)
{
    const QString empty;
    m_sessions.write(uuid, orDefault(columnOf(row, "title"), QStringLiteral("Session")),
                     columnOf(row, "starts_at"), columnOf(row, "ends_at"),
                     trimmedOrNull(columnOf(row, "campaign_uuid")), orDefault(columnOf(row, "notes"), empty),
                     orDefault(columnOf(row, "gm_notes"), empty), orDefault(columnOf(row, "summary"), empty),
                     orDefault(columnOf(row, "recap"), empty), orDefault(columnOf(row, "location"), empty),
                     orDefault(columnOf(row, "links_json"), "[]"), orDefault(columnOf(row, "link_count"), 0),
                     orDefault(columnOf(row, "stars_wishes_prompted"), 0),
                     stars ? SqlValue(*stars) : orDefault(columnOf(row, "stars_wishes_count"), 0));
}

// --- Pins, contacts, shared items, notifications ---

void PullApply::pins(const Json& list)
{
    // The list goes to the server whole: the one waiting or taken is newer than the pulled one.
    if (m_pinsKept)
        return;
    WholeTable table(m_db, "entity_pins", {"entity_type", "entity_id", "sort_order"});
    // Counts only the pins added, and doubles as the default sort_order. If the second of three
    // entries has no id and the third has no sort_order, the third gets 1, so skipped entries
    // leave no gap.
    std::int64_t written = 0;
    for (const Json* row : mapList(list)) {
        const QString type = AppDatabase::normalizePinType(textOrEmpty(member(*row, "entity_type")));
        const QString id = identifier(member(*row, "entity_id"));
        if (type.isEmpty() || id.isEmpty())
            continue;
        table.add({type, id, wholeNumberOr(member(*row, "sort_order"), "sort_order", written)});
        ++written;
    }
    table.write();
}

void PullApply::contacts(const Json& list)
{
    WholeTable table(m_db, "contacts", {"uuid", "username", "is_favorite", "is_saved", "data_json"}, 0);
    for (const Json* row : mapList(list)) {
        const QString uuid = identifier(member(*row, "uuid"));
        if (uuid.isEmpty())
            continue;
        // The three lists share one JSON column. A null list is stored as an empty array, so the
        // object always has all three keys, and null and empty come out as the same text.
        Json connections = Json::object();
        for (const char* key : {"campaigns", "shared_out", "shared_in"}) {
            const Json& value = member(*row, key);
            connections[key] = value.is_null() ? Json::array() : value;
        }
        table.add({uuid, text(member(*row, "username"), QStringLiteral("player")),
                   flagOr(member(*row, "is_favorite"), 0), flagOr(member(*row, "is_saved"), 0),
                   compact(connections)});
    }
    table.write();
}

void PullApply::shared(const Json& shared)
{
    // Four lists go into one table and are told apart by `kind`, so the same uuid may appear under
    // several kinds.
    WholeTable table(m_db, "shared_items", {"kind", "uuid", "name", "meta_json", "updated_at"});
    // If the section is not an object, no rows are added but the table is still written, as an
    // empty list would be.
    if (shared.is_object()) {
        addShared(table, "sheet_in", member(shared, "incoming_sheets"));
        addShared(table, "sheet_out", member(shared, "outgoing_sheets"));
        addShared(table, "campaign_joined", member(shared, "joined_campaigns"));
        addShared(table, "campaign_owned", member(shared, "owned_campaigns"));
    }
    table.write();
}

void PullApply::addShared(WholeTable& table, const char* kind, const Json& list)
{
    for (const Json* item : mapList(list)) {
        const QString uuid = identifier(member(*item, "uuid"));
        if (uuid.isEmpty())
            continue;
        const Json& updated = member(*item, "updated_at");
        // The time is taken from updated_at, then shared_at, then the time of this apply.
        const Json& when = updated.is_null() ? member(*item, "shared_at") : updated;
        // The whole item is stored as meta_json, which preserves fields that have no column of
        // their own.
        table.add({kind, uuid, text(member(*item, "name"), QStringLiteral("Shared")), compact(*item),
                   timestamp(when, m_utcNow)});
    }
}

void PullApply::notifications(const Json& list)
{
    WholeTable table(m_db, "notifications",
                     {"remote_id", "type", "title", "body", "link_url", "is_read", "created_at"}, 0);
    const QString empty;
    for (const Json* row : mapList(list)) {
        // A missing id becomes 0 and is dropped below together with zero and negative ids, as such
        // an entry could not be identified by its remote_id.
        const std::int64_t id = wholeNumberOr(member(*row, "id"), "id", 0);
        if (id < 1)
            continue;
        table.add({id, text(member(*row, "type"), empty), text(member(*row, "title"), empty),
                   text(member(*row, "body"), empty), text(member(*row, "link_url"), empty),
                   flagOr(member(*row, "is_read"), 0), timestamp(member(*row, "created_at"), m_utcNow)});
    }
    table.write();
}

} // namespace pull
} // namespace rurevuru
