/*
 * Stores characters, NPCs, campaigns and campaign members in SQLite and serves them back as
 * one-off reads or live queries. A write runs its statement, then announces the change by row or
 * by table, then in nearly every case queues an outbox entry for the same uuid. Live queries pair
 * a loader with, for characters and campaigns, a function that patches the held result from the
 * announced columns and returns false when only a fresh read will do. The columns a writer
 * announces, the patch functions and the ORDER BY clauses therefore depend on one another and have
 * to change together.
 */
#include "data/store/app_database.h"

#include "data/sheet/sheet_data.h"
#include "data/store/app_database_rows.h"
#include "data/store/list_read_ahead.h"
#include "data/store/rows_changed_here.h"
#include "platform/uuid_source.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace rurevuru {
namespace {

using rows::campaignType;
using rows::characterType;
using rows::flag;
using rows::npcType;
using rows::readFirst;
using rows::readRecords;
using rows::writtenAsStored;

// Inserts an imported row as it stands. Only the table's own column names ever reach the
// statement text; a key the table does not have fails like SQLite's own check would.
template <std::size_t N>
void insertRowCopy(sqlite3* db, std::string_view table, const std::array<std::string_view, N>& columns,
                   const RowMap& row)
{
    std::string names;
    std::string marks;
    std::vector<const SqlValue*> values;
    for (const auto& [key, value] : row) {
        // Points into the fixed column list, not at the row's key, so the text joined into the SQL
        // is never the caller's.
        std::string_view column;
        for (std::string_view known : columns) {
            if (known == key)
                column = known;
        }
        // Thrown before the statement is prepared, so a row with one unknown key inserts nothing.
        if (column.empty())
            throw DatabaseError("table " + std::string(table) + " has no column named " + key);
        // Names, marks and values grow in step: a row with two known keys ends with two names, "?,
        // ?" and two pointers, which keeps the nth mark paired with the nth value.
        names += names.empty() ? "" : ", ";
        names += column;
        marks += marks.empty() ? "?" : ", ?";
        // Pointers avoid copying large documents; they stay valid because the row outlives this
        // call.
        values.push_back(&value);
    }
    // An empty row needs its own form, since SQLite does not accept an empty column list with
    // empty VALUES.
    const std::string sql =
        values.empty() ? "INSERT INTO " + std::string(table) + " DEFAULT VALUES"
                       : "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")";
    Statement statement(db, sql);
    // SQLite numbers parameters from 1, the vector from 0.
    for (std::size_t i = 0; i < values.size(); ++i)
        statement.bind(int(i) + 1, *values[i]);
    statement.run();
}

// The columns an imported character may carry. A column added to the table has to be added here
// too, or rows holding it are refused. "id" is listed, so a copy that carries one keeps its row
// id.
constexpr std::array<std::string_view, 9> characterColumns = {
    "id", "uuid", "name", "is_npc", "is_favorite", "is_archived", "sheet_json", "created_at", "updated_at"};
constexpr std::array<std::string_view, 7> campaignColumns = {"id",        "uuid",       "name",      "notes",
                                                             "data_json", "created_at", "updated_at"};

// Where each character of a listed result is, by uuid (unique in the table): made once per
// loaded list, so that a save finds its row without looking at the others, and a list that
// does not hold the saved character learns it at once.
struct CharacterPlaces
{
    // Starts true, so the index is built on the first change that needs it and not at load time.
    bool stale = true;
    // Maps uuid to position in the list; the positions mean nothing while stale is set.
    QHash<QString, std::size_t> at;
};

// SQLite's NOCASE order: UTF-8 bytes with only ASCII letters folded, a prefix first.
bool nocaseBefore(const QString& a, const QString& b)
{
    // Compared as UTF-8 because QString orders by UTF-16 units, which puts characters beyond
    // U+FFFF before some lower ones; UTF-8 bytes follow code point order, as SQLite's comparison
    // does.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const auto fold = [](char c) {
        // Unsigned, so bytes of non-ASCII letters sort after ASCII: "É" starts with 0xC3 (195),
        // above 'z' (122). As a signed char it would be negative and sort first.
        const auto byte = static_cast<unsigned char>(c);
        // 'B' (66) becomes 98, the same as 'b'; bytes outside A to Z pass unchanged.
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : int(byte);
    };
    const qsizetype common = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (fold(x[i]) != fold(y[i]))
            return fold(x[i]) < fold(y[i]);
    }
    // With the shared part equal the shorter name wins, so "Ann" precedes "anna". Equal lengths
    // give false both ways, which the binary search needs to see a tie.
    return x.size() < y.size();
}

// A favourite toggled: the list lists favourites first, then by name (NOCASE), so the row
// moves to where a fresh read would put it, after the rows it ties with.
void placeFavorite(std::vector<Character>& characters, std::size_t at)
{
    // Taken out before searching, because the row with its new flag may break the order and the
    // binary search needs the remaining rows sorted.
    Character moved = std::move(characters[at]);
    characters.erase(characters.begin() + std::ptrdiff_t(at));
    // With favourites Ann and Cid followed by Bob and Dan, toggling Bob on removes him from index
    // 2; the first row that sorts after him is Cid at index 1, giving Ann, Bob, Cid, Dan.
    const auto to = std::upper_bound(characters.begin(), characters.end(), moved,
                                     [](const Character& a, const Character& b) {
                                         if (a.isFavorite != b.isFavorite)
                                             return a.isFavorite;
                                         return nocaseBefore(a.name, b.name);
                                     });
    characters.insert(to, std::move(moved));
}

// The favourite flag a change wrote, when that is all it wrote.
std::optional<bool> writtenFavorite(const RowMap& written)
{
    // A sheet save writes three columns and an announcement without values has none, so neither is
    // mistaken for a toggle.
    if (written.size() != 1)
        return std::nullopt;
    const SqlValue& value = columnOf(written, "is_favorite");
    if (!value.isInt())
        return std::nullopt;
    // The result has three states: a favourite switched off is a present false, which callers must
    // not confuse with an empty optional.
    return value.toInt() != 0;
}

// A sheet save rewrites one row's name, sheet and time; a list filtered on the flags keeps
// its other rows, leaves out the row if it did so before, and keeps its order (by name)
// while the name stays. A favourite toggled moves its row in a list that puts favourites
// first and stays in place in one that does not.
bool takeSavedCharacters(std::vector<Character>& characters, const StoreChanges& changes,
                         CharacterPlaces& places, bool favoritesFirst)
{
    for (const StoreChange* change : changes) {
        const std::optional<bool> favorite = writtenFavorite(change->written);
        // Tried on a throwaway character before the lookup, so a change of the wrong kind is
        // refused even when its row is not in this list; a new character has to be noticed
        // although no position exists for it yet.
        if (Character probe; !favorite && !probe.takeWritten(change->written))
            return false; // an insert, a delete, or columns the lists filter or sort on
        // The size check also catches a list whose length no longer matches the index, besides the
        // explicit stale mark.
        if (places.stale || places.at.size() != qsizetype(characters.size())) {
            places.at.clear();
            places.at.reserve(qsizetype(characters.size()));
            for (std::size_t i = 0; i < characters.size(); ++i)
                places.at.insert(characters[i].uuid, i);
            places.stale = false;
        }
        // A row missing here was filtered out, and the columns accepted above cannot bring it in,
        // so there is nothing to patch.
        const auto found = places.at.constFind(change->key);
        if (found == places.at.constEnd())
            continue;
        // This reference does not survive placeFavorite, which erases and inserts in the same
        // vector; the toggle branch leaves the loop body right after that call.
        Character& character = characters[*found];
        if (favorite) {
            character.isFavorite = *favorite;
            if (favoritesFirst) {
                placeFavorite(characters, *found);
                // The move shifts the positions of the rows between the old and new place, so a
                // further change, even in the same batch, rebuilds the index first.
                places.stale = true;
            }
            continue;
        }
        // The comparison is exact: a rename from "ann" to "Ann" also gives up, although NOCASE
        // sorts them alike. Changes earlier in the batch are already applied by then, so after
        // false the list must not be treated as untouched.
        const SqlValue& name = columnOf(change->written, "name");
        if (name.isText() && name.toText() != character.name)
            return false;
        if (!character.takeWritten(change->written))
            return false;
    }
    return true;
}

// A list of characters that follows sheet saves through an index of its rows.
template <typename Loader> auto watchCharacterList(AppDatabase& db, bool favoritesFirst, Loader loader)
{
    // Shared by both lambdas, so a reload by one invalidates the index the other uses, and it
    // lives as long as either of them.
    auto places = std::make_shared<CharacterPlaces>();
    return db.watch(
        {StoreTable::characters},
        [places, loader = std::move(loader)] {
            // A list read afresh may hold other rows in other places.
            places->stale = true;
            return loader();
        },
        [places, favoritesFirst](std::vector<Character>& characters, const StoreChanges& changes) {
            return takeSavedCharacters(characters, changes, *places, favoritesFirst);
        });
}

// Patches a single watched character, skipping changes to other uuids. An empty value stays empty
// when an ordinary save is announced for its uuid.
bool takeSavedCharacter(const QString& uuid, std::optional<Character>& character, const StoreChanges& changes)
{
    for (const StoreChange* change : changes) {
        if (change->key != uuid)
            continue;
        // Checked even when no character is held: creating the watched uuid must be refused here,
        // or the query would go on showing nothing.
        if (Character probe; !probe.takeWritten(change->written))
            return false;
        if (character && !character->takeWritten(change->written))
            return false;
    }
    return true;
}

// Used by both the read-ahead and the normal load, so the two give the same order. placeFavorite
// repeats this order in memory and has to follow any change to it.
constexpr std::string_view kCharacterOrderSql =
    "SELECT id FROM characters WHERE is_npc = ? AND is_archived = 0 "
    "ORDER BY is_favorite DESC, name COLLATE NOCASE ASC";

} // namespace

// --- Characters ---

bool AppDatabase::readCharactersAhead(int rows)
{
    // Reads only rows with is_npc = 0, the one list watchCharacters takes from here. "id > ?" with
    // a LIMIT lets each batch resume after the last id instead of counting past rows already read.
    return readListAhead(ready(), inTransaction(), m_charactersAhead,
                         {"SELECT id, is_npc FROM characters WHERE id > ? ORDER BY id LIMIT ?",
                          kCharacterOrderSql,
                          "SELECT * FROM characters WHERE is_npc = ? AND is_archived = 0 AND id > ? "
                          "ORDER BY id LIMIT ?",
                          flag(false)},
                         rows);
}

// Gives an empty optional when no row has the uuid, which createCharacter turns into an error and
// watchCharacter passes on as its value.
std::optional<Character> AppDatabase::characterByUuid(const QString& uuid)
{
    return readFirst<Character>(ready(), "SELECT * FROM characters WHERE uuid = ? LIMIT 1", uuid);
}

Character AppDatabase::createCharacter(bool isNpc, const QString& name, SheetData& sheet)
{
    sqlite3* db = ready();
    // Changes the caller's sheet, and must come before encode() so that the stored JSON and the
    // name column agree.
    sheet.overview()["name"] = name.toStdString();
    const QString now = utcNowIso();
    const QString uuid = m_uuids.newUuid();
    Statement(db, "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, sheet_json, "
                  "created_at, updated_at) VALUES (?, ?, ?, 0, 0, ?, ?, ?)")
        .bindAll(uuid, name, flag(isNpc), sheet.encode(), now, now)
        .run();
    // Announced without written values, so the patch functions refuse it and lists pick up the new
    // row by reading again.
    notifyRow(StoreTable::characters, uuid);
    enqueueOutbox(characterType, uuid);
    // Read back to return the row as stored, including the id SQLite assigned.
    auto created = characterByUuid(uuid);
    if (!created)
        throw DatabaseError("The new character could not be read back");
    return *created;
}

void AppDatabase::saveCharacter(const Character& character, const SheetData& sheet)
{
    sqlite3* db = ready();
    const QString sheetName = sheet.name();
    // The name typed in the sheet wins; with an empty sheet name, a record called "Mira" stays
    // "Mira". The reference may bind to sheetName, so that local has to stay in scope until the
    // last use.
    const QString& name = sheetName.isEmpty() ? character.name : sheetName;
    const QString sheetJson = sheet.encode();
    const QString now = utcNowIso();
    Statement(db, "UPDATE characters SET name = ?, sheet_json = ?, updated_at = ? WHERE uuid = ?")
        .bindAll(name, sheetJson, now, character.uuid)
        .run();
    // Lists the same three columns as the UPDATE. A column added to one belongs in the other, or
    // patched results drift from the table.
    notifyRow(StoreTable::characters, character.uuid,
              writtenAsStored({{"name", name}, {"sheet_json", sheetJson}, {"updated_at", now}}));
    enqueueOutbox(characterType, character.uuid);
}

void AppDatabase::toggleFavorite(const Character& character)
{
    sqlite3* db = ready();
    // Derived from the record passed in, not from the row, so calling twice with the same record
    // writes the same value twice. The row's updated_at stays as it was.
    const std::int64_t favorite = flag(!character.isFavorite);
    Statement(db, "UPDATE characters SET is_favorite = ? WHERE id = ?").bindAll(favorite, character.id).run();
    // Addressed by row id: the record's uuid need not be the row's, so the row is named by
    // its own uuid, and a row without one is announced as a change to the table.
    std::optional<QString> uuid;
    {
        Statement row(db, "SELECT uuid FROM characters WHERE id = ?");
        row.bindAll(character.id);
        if (row.step() && row.column(0).isText())
            uuid = row.column(0).toText();
    }
    // The single column is what writtenFavorite recognises; announcing a second one would stop
    // lists from treating this as a toggle.
    if (uuid)
        notifyRow(StoreTable::characters, *uuid, RowMap{{"is_favorite", favorite}});
    else
        notify({StoreTable::characters});
    enqueueOutbox(characterType, character.uuid);
}

void AppDatabase::archiveCharacter(const Character& character, bool archived)
{
    Statement(ready(), "UPDATE characters SET is_archived = ? WHERE id = ?")
        .bindAll(flag(archived), character.id)
        .run();
    // Archiving moves the row between the active and archived lists, which a patch of one row
    // cannot express, so the whole table is announced.
    notify({StoreTable::characters});
    enqueueOutbox(characterType, character.uuid);
}

// Inserts with the uuid and times the row brings; nothing is generated or filled in here, unlike
// createCharacter.
void AppDatabase::insertCharacterCopy(const RowMap& row)
{
    insertRowCopy(ready(), "characters", characterColumns, row);
    notify({StoreTable::characters});
    enqueueOutbox(characterType, columnOf(row, "uuid").textForm());
}

std::unique_ptr<LiveQuery<std::vector<Character>>> AppDatabase::watchCharacters(bool npcs)
{
    // The true must match the is_favorite DESC in kCharacterOrderSql; it tells the patch to move a
    // toggled row.
    return watchCharacterList(*this, true, [this, npcs] {
        sqlite3* db = ready();
        // Read ahead whole, with nothing written since: taken once, as it is.
        if (!npcs) {
            if (std::optional<std::vector<Character>> ahead =
                    takeListAhead(db, inTransaction(), m_charactersAhead))
                return std::move(*ahead);
        }
        // The first query yields only ids in display order, the second the full rows in no set
        // order, and readSorted combines them. Both need the same filter.
        return readSorted<Character>(db, kCharacterOrderSql,
                                     "SELECT * FROM characters WHERE is_npc = ? AND is_archived = 0",
                                     flag(npcs));
    });
}

std::unique_ptr<LiveQuery<std::vector<Character>>> AppDatabase::watchArchivedCharacters(bool npcs)
{
    // False because this order ignores favourites: a toggle changes the flag and the row keeps its
    // place.
    return watchCharacterList(*this, false, [this, npcs] {
        return readSorted<Character>(ready(),
                                     "SELECT id FROM characters WHERE is_npc = ? AND is_archived = 1 "
                                     "ORDER BY name COLLATE NOCASE ASC",
                                     "SELECT * FROM characters WHERE is_npc = ? AND is_archived = 1",
                                     flag(npcs));
    });
}

std::unique_ptr<LiveQuery<std::optional<Character>>> AppDatabase::watchCharacter(const QString& uuid)
{
    // The uuid is captured by value, since the lambdas outlive this call and the caller's string
    // may not.
    return watch(
        {StoreTable::characters}, [this, uuid] { return characterByUuid(uuid); },
        [uuid](std::optional<Character>& character, const StoreChanges& changes) {
            return takeSavedCharacter(uuid, character, changes);
        });
}

// --- NPCs ---

Npc AppDatabase::createNpc(const QString& name, const QString& dataJson,
                           const std::optional<QString>& characterUuid, bool isLite,
                           const std::optional<QString>& uuid)
{
    sqlite3* db = ready();
    // A given uuid is used as it is, even an empty one; only an absent optional gets a new one.
    const QString key = uuid ? *uuid : m_uuids.newUuid();
    const QString now = utcNowIso();
    Statement(db, "INSERT INTO npcs (uuid, name, is_lite, is_archived, character_uuid, data_json, "
                  "created_at, updated_at) VALUES (?, ?, ?, 0, ?, ?, ?, ?)")
        .bindAll(key, name, flag(isLite), characterUuid, dataJson, now, now)
        .run();
    notifyRow(StoreTable::npcs, key);
    enqueueOutbox(npcType, key);
    auto created = readFirst<Npc>(db, "SELECT * FROM npcs WHERE uuid = ? LIMIT 1", key);
    if (!created)
        throw DatabaseError("The new NPC could not be read back");
    return *created;
}

void AppDatabase::saveNpc(const Npc& npc, const QString& dataJson, const std::optional<QString>& name)
{
    sqlite3* db = ready();
    const QString now = utcNowIso();
    // An absent name leaves the column alone and is left out of the announcement as well; a
    // present but empty name is written as empty, with no fallback such as saveCharacter has.
    if (name) {
        Statement(db, "UPDATE npcs SET name = ?, data_json = ?, updated_at = ? WHERE uuid = ?")
            .bindAll(*name, dataJson, now, npc.uuid)
            .run();
        notifyRow(StoreTable::npcs, npc.uuid,
                  writtenAsStored({{"name", *name}, {"data_json", dataJson}, {"updated_at", now}}));
    } else {
        Statement(db, "UPDATE npcs SET data_json = ?, updated_at = ? WHERE uuid = ?")
            .bindAll(dataJson, now, npc.uuid)
            .run();
        notifyRow(StoreTable::npcs, npc.uuid,
                  writtenAsStored({{"data_json", dataJson}, {"updated_at", now}}));
    }
    enqueueOutbox(npcType, npc.uuid);
}

void AppDatabase::archiveNpc(const Npc& npc, bool archived)
{
    // Archiving counts as an update because watchArchivedNpcs sorts by updated_at descending: an
    // NPC archived at 10:00 is listed above one archived at 09:00.
    const QString now = utcNowIso();
    Statement(ready(), "UPDATE npcs SET is_archived = ?, updated_at = ? WHERE uuid = ?")
        .bindAll(flag(archived), now, npc.uuid)
        .run();
    notifyRow(StoreTable::npcs, npc.uuid, RowMap{{"is_archived", flag(archived)}, {"updated_at", now}});
    enqueueOutbox(npcType, npc.uuid);
}

std::vector<Npc> AppDatabase::activeNpcs()
{
    return readSorted<Npc>(ready(),
                           "SELECT id FROM npcs WHERE is_archived = 0 ORDER BY name COLLATE NOCASE ASC",
                           "SELECT * FROM npcs WHERE is_archived = 0");
}

std::unique_ptr<LiveQuery<std::vector<Npc>>> AppDatabase::watchNpcs()
{
    // No patch function is given, unlike the character lists, so NPC saves are not folded into the
    // held list.
    return watch({StoreTable::npcs}, [this] { return activeNpcs(); });
}

std::unique_ptr<LiveQuery<std::vector<Npc>>> AppDatabase::watchArchivedNpcs()
{
    return watch({StoreTable::npcs}, [this] {
        return readSorted<Npc>(ready(),
                               "SELECT id FROM npcs WHERE is_archived = 1 "
                               "ORDER BY updated_at DESC, name COLLATE NOCASE ASC",
                               "SELECT * FROM npcs WHERE is_archived = 1");
    });
}

// --- Campaigns and members ---

Campaign AppDatabase::createCampaign(const QString& name, const QString& notes, const QString& dataJson)
{
    sqlite3* db = ready();
    const QString uuid = m_uuids.newUuid();
    const QString now = utcNowIso();
    Statement(db, "INSERT INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) "
                  "VALUES (?, ?, ?, ?, ?, ?)")
        .bindAll(uuid, name, notes, dataJson, now, now)
        .run();
    notifyRow(StoreTable::campaigns, uuid);
    enqueueOutbox(campaignType, uuid);
    // The new row comes back the way every screen sees it: as the first value of its watch.
    const auto query = watchCampaign(uuid);
    query->start();
    // A failed load is kept in the query instead of leaving start(), so it is rethrown here to
    // reach the caller as an exception.
    if (query->error())
        std::rethrow_exception(query->error());
    // Two separate cases: the query has produced no value at all, or it has produced one that says
    // no such row exists.
    if (!query->hasResult() || !query->result())
        throw DatabaseError("The new campaign could not be read back");
    // Copied out, because the query and the result it holds end with this function.
    return *query->result();
}

void AppDatabase::saveCampaign(const Campaign& campaign, const QString& dataJson)
{
    const QString now = utcNowIso();
    Statement(ready(), "UPDATE campaigns SET data_json = ?, updated_at = ? WHERE uuid = ?")
        .bindAll(dataJson, now, campaign.uuid)
        .run();
    // Name and notes are not written, so the name order of watchCampaigns holds and the change can
    // be patched in place.
    notifyRow(StoreTable::campaigns, campaign.uuid,
              writtenAsStored({{"data_json", dataJson}, {"updated_at", now}}));
    enqueueOutbox(campaignType, campaign.uuid);
}

void AppDatabase::deleteCampaign(const QString& campaignUuid)
{
    sqlite3* db = ready();
    // Members go first, so no point between the two statements leaves member rows naming a
    // campaign that is gone.
    Statement(db, "DELETE FROM campaign_members WHERE campaign_uuid = ?").bindAll(campaignUuid).run();
    Statement(db, "DELETE FROM campaigns WHERE uuid = ?").bindAll(campaignUuid).run();
    // A backup of unsent changes brought back later must not bring it back.
    rows_changed_here::noteDeleted(*this, rows_changed_here::campaignKind, campaignUuid);
    unpin(campaignType, campaignUuid);
    notify({StoreTable::campaignMembers, StoreTable::campaigns});
    // The explicit operation sets this entry apart from the other writers, which rely on the
    // default argument.
    enqueueOutbox(campaignType, campaignUuid, QStringLiteral("delete"));
}

void AppDatabase::addMember(const QString& campaignUuid, const QString& displayName,
                            const std::optional<QString>& characterUuid, const QString& role)
{
    Statement(ready(), "INSERT INTO campaign_members (campaign_uuid, character_uuid, display_name, role) "
                       "VALUES (?, ?, ?, ?)")
        .bindAll(campaignUuid, characterUuid, displayName, role)
        .run();
    // The one writer here that queues no outbox entry; it only announces the table, which makes
    // watchAllMembers current.
    notify({StoreTable::campaignMembers});
}

// The campaign counterpart of insertCharacterCopy: the row's own uuid names the outbox entry, and
// an unknown column throws before anything is announced or queued.
void AppDatabase::insertCampaignCopy(const RowMap& row)
{
    insertRowCopy(ready(), "campaigns", campaignColumns, row);
    notify({StoreTable::campaigns});
    enqueueOutbox(campaignType, columnOf(row, "uuid").textForm());
}

std::unique_ptr<LiveQuery<std::vector<Campaign>>> AppDatabase::watchCampaigns()
{
    return watch(
        {StoreTable::campaigns},
        [this] {
            return readSorted<Campaign>(ready(), "SELECT id FROM campaigns ORDER BY name COLLATE NOCASE ASC",
                                        "SELECT * FROM campaigns");
        },
        // A hub's edit rewrites one document: the other rows, and the order (by name), stay.
        [](std::vector<Campaign>& campaigns, const StoreChanges& changes) {
            for (const StoreChange* change : changes) {
                bool found = false;
                for (Campaign& campaign : campaigns) {
                    if (campaign.uuid != change->key)
                        continue;
                    if (!campaign.takeWritten(change->written))
                        return false;
                    found = true;
                }
                // This list has no filter, so an unknown uuid means a campaign it should hold but
                // does not, such as a new one. The character lists can skip such a row; this one
                // has to be read again.
                if (!found)
                    return false;
            }
            return true;
        });
}

std::unique_ptr<LiveQuery<std::optional<Campaign>>> AppDatabase::watchCampaign(const QString& uuid)
{
    return watch(
        {StoreTable::campaigns},
        [this, uuid] {
            return readFirst<Campaign>(ready(), "SELECT * FROM campaigns WHERE uuid = ? LIMIT 1", uuid);
        },
        [uuid](std::optional<Campaign>& campaign, const StoreChanges& changes) {
            for (const StoreChange* change : changes) {
                if (change->key != uuid)
                    continue;
                // An empty value is refused as well: a change to the watched uuid may be its
                // creation, which only a read can show.
                if (!campaign || !campaign->takeWritten(change->written))
                    return false;
            }
            return true;
        });
}

// There is no ORDER BY, so callers must not rely on the order of the members.
std::vector<CampaignMember> AppDatabase::allMembers()
{
    return readRecords<CampaignMember>(ready(), "SELECT * FROM campaign_members");
}

std::unique_ptr<LiveQuery<std::vector<CampaignMember>>> AppDatabase::watchAllMembers()
{
    return watch({StoreTable::campaignMembers}, [this] { return allMembers(); });
}

} // namespace rurevuru
