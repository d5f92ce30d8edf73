#include "data/store/app_database.h"

#include "data/store/app_database_rows.h"
#include "data/store/app_database_savepoint.h"
#include "data/store/combat_turn.h"
#include "data/store/rows_changed_here.h"
#include "platform/clock.h"
#include "platform/uuid_source.h"

#include <QByteArray>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string_view>

namespace rurevuru {
namespace {

using rows::campaignType;
using rows::flag;
using rows::readFirst;
using rows::readRecords;
using rows_changed_here::combatantKind;

// The combat tables keep local wall time without a zone.
QString localNowIso(const AppDatabase& store)
{
    return store.clock().localNow().toLocal().toIso();
}

// A campaign identifier as text, trimmed; absent reads as empty.
QString campaignKeyOf(const SqlValue& value)
{
    return value.textForm().trimmed();
}

// Encounters have no outbox type of their own: the campaign's upload carries them. A
// campaign that no longer exists here (it was deleted, its encounters kept) is not queued,
// so that its pending delete is not replaced by an upsert the push would then drop.
void enqueueCampaign(AppDatabase& store, const QString& campaignUuid)
{
    if (campaignUuid.isEmpty())
        return;
    Statement exists(store.ready(), "SELECT 1 FROM campaigns WHERE uuid = ? LIMIT 1");
    exists.bindAll(campaignUuid);
    if (exists.step())
        store.enqueueOutbox(campaignType, campaignUuid);
}

void enqueueCampaignForEncounter(AppDatabase& store, const QString& encounterUuid)
{
    Statement lookup(store.ready(), "SELECT campaign_uuid FROM encounters WHERE uuid = ? LIMIT 1");
    lookup.bindAll(encounterUuid);
    if (!lookup.step())
        return;
    const QString campaignUuid = campaignKeyOf(lookup.column(0));
    enqueueCampaign(store, campaignUuid);
}

void enqueueCampaignForCombatant(AppDatabase& store, std::int64_t combatantId)
{
    Statement lookup(store.ready(), "SELECT e.campaign_uuid FROM combatants c "
                                    "JOIN encounters e ON e.uuid = c.encounter_uuid "
                                    "WHERE c.id = ? LIMIT 1");
    lookup.bindAll(combatantId);
    if (!lookup.step())
        return;
    const QString campaignUuid = campaignKeyOf(lookup.column(0));
    enqueueCampaign(store, campaignUuid);
}

std::optional<QString> encounterOfCombatant(AppDatabase& store, std::int64_t combatantId)
{
    Statement lookup(store.ready(), "SELECT encounter_uuid FROM combatants WHERE id = ? LIMIT 1");
    lookup.bindAll(combatantId);
    if (!lookup.step())
        return std::nullopt;
    return lookup.column(0).textForm();
}

// Whether a turn was passed in the fight: any step leaves it past round 1's first position
// or a turn line in its log (a combatant may have come to the top of round 1 since).
bool fightHasBegun(AppDatabase& store, const Encounter& encounter)
{
    if (encounter.round != 1 || encounter.turnIndex != 0)
        return true;
    Statement turnLine(store.ready(),
                       "SELECT 1 FROM combat_logs WHERE encounter_uuid = ? AND message GLOB ? LIMIT 1");
    turnLine.bindAll(encounter.uuid, combatTurnLinePattern());
    return turnLine.step();
}

// Runs a change to an encounter's roster. While the encounter is live the turn stays with
// whoever has it, and the roster and the turn change in one step, so that no reader ever
// sees the marker on someone else in between.
std::optional<TurnKept> keepingTurn(AppDatabase& store, const std::optional<QString>& encounterUuid,
                                    const std::function<void()>& change)
{
    const std::optional<Encounter> encounter =
        encounterUuid ? store.encounterByUuid(*encounterUuid) : std::nullopt;
    if (!encounter || !encounter->isActive) {
        change();
        return std::nullopt;
    }
    Savepoint step(store.ready(), "combat_turn");
    const std::vector<Combatant> before = store.combatantsOf(encounter->uuid);
    change();
    const std::optional<TurnKept> kept = TurnKept::after(
        *encounter, before, store.combatantsOf(encounter->uuid), fightHasBegun(store, *encounter));
    if (kept)
        store.updateEncounter(encounter->uuid, std::nullopt, kept->round, kept->turnIndex);
    step.release();
    return kept;
}

// An unset change binds NULL, which COALESCE reads as "keep the stored value".
SqlValue changeValue(const std::optional<std::int64_t>& value)
{
    return value ? SqlValue(*value) : SqlValue();
}

SqlValue changeValue(const std::optional<bool>& value)
{
    return value ? SqlValue(flag(*value)) : SqlValue();
}

SqlValue changeValue(const std::optional<QString>& value)
{
    return SqlValue(value);
}

// The last line of a log in its order ("at", then id, as SQLite compares them: text by
// its UTF-8 bytes). Empty while the log has no line.
struct LogEnd
{
    std::optional<QByteArray> at;
    std::int64_t id = 0;

    // Whether a line sorts after this one.
    bool precedes(const QByteArray& lineAt, std::int64_t lineId) const
    {
        return !at || *at < lineAt || (*at == lineAt && id < lineId);
    }
};

std::vector<CombatLog> readLog(sqlite3* db, const QString& encounterUuid, LogEnd& end)
{
    Statement statement(db, "SELECT * FROM combat_logs WHERE encounter_uuid = ? ORDER BY at ASC, id ASC");
    statement.bindAll(encounterUuid);
    std::vector<CombatLog> lines;
    end = LogEnd();
    while (statement.step()) {
        const RowMap row = statement.row();
        lines.push_back(CombatLog::fromMap(row));
        // A line's time always reads as text: CombatLog refuses any other.
        end.at = columnOf(row, "at").toText().toUtf8();
        end.id = lines.back().id;
    }
    return lines;
}

// Adds the lines the changes inserted into this encounter's log; false when one may have
// changed the log otherwise, or would not come last, and the log must be read again.
bool appendLoggedLines(const QString& encounterUuid, std::vector<CombatLog>& lines, LogEnd& end,
                       const StoreChanges& changes)
{
    for (const StoreChange* change : changes) {
        if (!change->inserted || change->written.empty())
            return false;
        const SqlValue& encounter = columnOf(change->written, "encounter_uuid");
        const SqlValue& at = columnOf(change->written, "at");
        if (!encounter.isText() || !at.isText())
            return false;
        if (encounter.toText() != encounterUuid)
            continue;
        CombatLog line;
        try {
            line = CombatLog::fromMap(change->written);
        } catch (const std::exception&) {
            return false; // the loader meets it too, and fails as it should
        }
        const QByteArray lineAt = at.toText().toUtf8();
        if (!end.precedes(lineAt, line.id))
            return false;
        lines.push_back(std::move(line));
        end.at = lineAt;
        end.id = lines.back().id;
    }
    return true;
}

} // namespace

// --- Encounters ---

Encounter AppDatabase::createEncounter(const QString& name, const std::optional<QString>& campaignUuid)
{
    sqlite3* db = ready();
    const QString uuid = m_uuids.newUuid();
    const QString now = localNowIso(*this);
    Statement(db, "INSERT INTO encounters (uuid, name, campaign_uuid, is_active, round, turn_index, "
                  "created_at, updated_at) VALUES (?, ?, ?, 0, 1, 0, ?, ?)")
        .bindAll(uuid, name, campaignUuid, now, now)
        .run();
    notifyRow(StoreTable::encounters, uuid);
    enqueueCampaign(*this, campaignUuid.value_or(QString()).trimmed());
    auto created = readRecords<Encounter>(db, "SELECT * FROM encounters WHERE uuid = ? LIMIT 1", uuid);
    if (created.empty())
        throw DatabaseError("The new encounter could not be read back");
    return created.front();
}

void AppDatabase::updateEncounter(const QString& encounterUuid, std::optional<bool> isActive,
                                  std::optional<std::int64_t> round, std::optional<std::int64_t> turnIndex)
{
    Statement(ready(), "UPDATE encounters SET round = COALESCE(?, round), "
                       "turn_index = COALESCE(?, turn_index), is_active = COALESCE(?, is_active), "
                       "updated_at = ? WHERE uuid = ?")
        .bindAll(changeValue(round), changeValue(turnIndex), changeValue(isActive), localNowIso(*this),
                 encounterUuid)
        .run();
    notify({StoreTable::encounters});
    enqueueCampaignForEncounter(*this, encounterUuid);
}

void AppDatabase::setActiveEncounter(const QString& encounterUuid)
{
    sqlite3* db = ready();
    Statement activeBefore(db, "SELECT campaign_uuid FROM encounters WHERE is_active = 1");
    std::vector<QString> previousCampaigns;
    while (activeBefore.step()) {
        const QString campaignUuid = campaignKeyOf(activeBefore.column(0));
        if (!campaignUuid.isEmpty() && std::find(previousCampaigns.begin(), previousCampaigns.end(),
                                                 campaignUuid) == previousCampaigns.end())
            previousCampaigns.push_back(campaignUuid);
    }
    execSql(db, "UPDATE encounters SET is_active = 0");
    Statement(db, "UPDATE encounters SET is_active = 1, updated_at = ? WHERE uuid = ?")
        .bindAll(localNowIso(*this), encounterUuid)
        .run();
    notify({StoreTable::encounters});
    enqueueCampaignForEncounter(*this, encounterUuid);
    for (const QString& campaignUuid : previousCampaigns)
        enqueueCampaign(*this, campaignUuid);
}

void AppDatabase::endEncounter(const QString& encounterUuid)
{
    updateEncounter(encounterUuid, false);
    logCombat(encounterUuid, QStringLiteral("Encounter ended"));
}

std::optional<Encounter> AppDatabase::encounterByUuid(const QString& encounterUuid)
{
    return readFirst<Encounter>(ready(), "SELECT * FROM encounters WHERE uuid = ? LIMIT 1", encounterUuid);
}

std::unique_ptr<LiveQuery<std::vector<Encounter>>> AppDatabase::watchEncounters()
{
    return watch({StoreTable::encounters}, [this] {
        return readRecords<Encounter>(ready(), "SELECT * FROM encounters ORDER BY updated_at DESC");
    });
}

// --- Combatants ---

void AppDatabase::addCombatant(const QString& encounterUuid, const QString& name, const QString& sourceType,
                               std::int64_t initiative, std::int64_t ac, std::int64_t hp, std::int64_t maxHp,
                               bool isHidden, const std::optional<QString>& sourceUuid)
{
    addCombatants(encounterUuid,
                  {NewCombatant{name, sourceType, initiative, ac, hp, maxHp, isHidden, sourceUuid}});
}

void AppDatabase::addCombatants(const QString& encounterUuid, const std::vector<NewCombatant>& combatants)
{
    if (combatants.empty())
        return;
    keepingTurn(*this, encounterUuid, [&] {
        for (const NewCombatant& c : combatants) {
            const QString uuid = m_uuids.newUuid();
            Statement(ready(),
                      "INSERT INTO combatants (uuid, encounter_uuid, name, source_type, source_uuid, "
                      "initiative, ac, hp, max_hp, conditions, death_saves_success, death_saves_fail, "
                      "is_hidden, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '[]', 0, 0, ?, 0)")
                .bindAll(uuid, encounterUuid, c.name, c.sourceType, c.sourceUuid, c.initiative, c.ac, c.hp,
                         c.maxHp, flag(c.isHidden))
                .run();
            rows_changed_here::note(*this, combatantKind, uuid);
        }
        notify({StoreTable::combatants});
        enqueueCampaignForEncounter(*this, encounterUuid);
    });
}

void AppDatabase::updateCombatant(std::int64_t combatantId, const CombatantChanges& changes)
{
    const bool anyChange = changes.name || changes.initiative || changes.ac || changes.hp || changes.maxHp ||
                           changes.isHidden || changes.deathSavesSuccess || changes.deathSavesFail ||
                           changes.conditions;
    if (!anyChange)
        throw DatabaseError("No combatant column to update");
    // Only a new initiative re-sorts the roster.
    const std::optional<QString> encounterUuid =
        changes.initiative ? encounterOfCombatant(*this, combatantId) : std::nullopt;
    keepingTurn(*this, encounterUuid, [&] { writeCombatant(combatantId, changes); });
}

void AppDatabase::writeCombatant(std::int64_t combatantId, const CombatantChanges& changes)
{
    Statement(ready(), "UPDATE combatants SET name = COALESCE(?, name), "
                       "initiative = COALESCE(?, initiative), ac = COALESCE(?, ac), hp = COALESCE(?, hp), "
                       "max_hp = COALESCE(?, max_hp), is_hidden = COALESCE(?, is_hidden), "
                       "death_saves_success = COALESCE(?, death_saves_success), "
                       "death_saves_fail = COALESCE(?, death_saves_fail), "
                       "conditions = COALESCE(?, conditions) WHERE id = ?")
        .bindAll(changeValue(changes.name), changeValue(changes.initiative), changeValue(changes.ac),
                 changeValue(changes.hp), changeValue(changes.maxHp), changeValue(changes.isHidden),
                 changeValue(changes.deathSavesSuccess), changeValue(changes.deathSavesFail),
                 changeValue(changes.conditions), combatantId)
        .run();
    {
        Statement uuid(ready(), "SELECT uuid FROM combatants WHERE id = ?");
        uuid.bindAll(combatantId);
        if (uuid.step())
            rows_changed_here::note(*this, combatantKind, uuid.column(0).textForm());
    }
    notify({StoreTable::combatants});
    enqueueCampaignForCombatant(*this, combatantId);
}

std::optional<AppDatabase::TurnPassed> AppDatabase::removeCombatant(std::int64_t combatantId)
{
    const std::optional<TurnKept> kept =
        keepingTurn(*this, encounterOfCombatant(*this, combatantId), [&] { deleteCombatant(combatantId); });
    if (!kept || !kept->passedTo)
        return std::nullopt;
    return TurnPassed{kept->round, *kept->passedTo};
}

void AppDatabase::deleteCombatant(std::int64_t combatantId)
{
    // The campaign is found through the row, so it is queued while the row still exists.
    enqueueCampaignForCombatant(*this, combatantId);
    {
        // A backup of unsent changes brought back later must not bring it back.
        Statement row(
            ready(),
            "SELECT uuid, encounter_uuid, name, source_type, source_uuid FROM combatants WHERE id = ?");
        row.bindAll(combatantId);
        if (row.step()) {
            rows_changed_here::noteDeleted(*this, combatantKind, row.column(0).textForm());
            rows_changed_here::noteDeleted(
                *this, rows_changed_here::combatantAsPulledKind,
                rows_changed_here::combatantAsPulled(row.column(1).textForm(), row.column(2).textForm(),
                                                     row.column(3).textForm(), row.column(4).textForm()));
        }
    }
    Statement(ready(), "DELETE FROM combatants WHERE id = ?").bindAll(combatantId).run();
    notify({StoreTable::combatants});
}

// The turn is a position in this order, so equal initiatives must keep one order (the order
// of addition) whatever else is written meanwhile.
std::vector<Combatant> AppDatabase::combatantsOf(const QString& encounterUuid)
{
    return readRecords<Combatant>(ready(),
                                  "SELECT * FROM combatants WHERE encounter_uuid = ? "
                                  "ORDER BY initiative DESC, sort_order ASC, id ASC",
                                  encounterUuid);
}

std::unique_ptr<LiveQuery<std::vector<Combatant>>> AppDatabase::watchCombatants(const QString& encounterUuid)
{
    return watch({StoreTable::combatants}, [this, encounterUuid] { return combatantsOf(encounterUuid); });
}

std::unique_ptr<LiveQuery<std::map<QString, std::int64_t>>> AppDatabase::watchCombatantCounts()
{
    return watch({StoreTable::combatants}, [this] {
        Statement statement(ready(), "SELECT encounter_uuid, COUNT(*) AS c FROM combatants "
                                     "GROUP BY encounter_uuid");
        std::map<QString, std::int64_t> counts;
        while (statement.step()) {
            const SqlValue count = statement.column(1);
            counts[statement.column(0).textForm()] = count.isInt() ? count.toInt() : 0;
        }
        return counts;
    });
}

// --- Combat log ---

void AppDatabase::logCombat(const QString& encounterUuid, const QString& message)
{
    sqlite3* db = ready();
    const QString at = localNowIso(*this);
    Statement(db, "INSERT INTO combat_logs (encounter_uuid, at, message) VALUES (?, ?, ?)")
        .bindAll(encounterUuid, at, message)
        .run();
    const std::int64_t id = sqlite3_last_insert_rowid(db);
    notifyInsert(StoreTable::combatLogs, QString::number(id),
                 rows::writtenAsStored(
                     {{"id", id}, {"encounter_uuid", encounterUuid}, {"at", at}, {"message", message}}));
    enqueueCampaignForEncounter(*this, encounterUuid);
}

std::unique_ptr<LiveQuery<std::vector<CombatLog>>> AppDatabase::watchCombatLog(const QString& encounterUuid)
{
    // A long fight writes a line per turn: each new line is added at the end of the result
    // rather than reading the whole log again. Where the log ends is kept beside it.
    auto end = std::make_shared<LogEnd>();
    return watch(
        {StoreTable::combatLogs},
        [this, encounterUuid, end] { return readLog(ready(), encounterUuid, *end); },
        [encounterUuid, end](std::vector<CombatLog>& lines, const StoreChanges& changes) {
            return appendLoggedLines(encounterUuid, lines, *end, changes);
        });
}

} // namespace rurevuru
