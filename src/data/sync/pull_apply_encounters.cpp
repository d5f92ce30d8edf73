// The encounter step of the account pull: each campaign's encounters, combatants and log
// lines are compared, as one whole, with what is stored for that campaign, and written
// only when they differ.
#include "data/sync/pull_apply.h"
#include "data/sync/pull_values.h"
#include "platform/uuid_source.h"

#include <algorithm>
#include <array>

namespace rurevuru::pull {

using json::member;

namespace {

// Turns the encounters in pulled campaign documents into rows shaped like the stored ones, then
// decides campaign by campaign whether to leave, tidy or replace what is stored.
// applyPulledEncounters drives it: it reads the combat rows into m_local, groups them by trimmed
// parent identifier, and collects pulledEncounter's rows per campaign. writeEncounters then
// handles the campaigns that follow the server, tidyLocalEncounters those that keep their local
// rows, and deleteUnlinkedCombatRows runs last. The groups hold pointers into m_local, so its row
// lists must stay unchanged until that last step. The column lists here, the values built in
// pulledEncounter and the insert statements share one column order and must change together.
constexpr std::array<std::string_view, 8> encounterColumns = {
    "uuid", "name", "campaign_uuid", "is_active", "round", "turn_index", "created_at", "updated_at"};
// Every combatant column but its uuid: the server keeps none, so a pull makes new ones.
constexpr std::array<std::string_view, 13> combatantColumns = {"encounter_uuid",
                                                               "name",
                                                               "source_type",
                                                               "source_uuid",
                                                               "initiative",
                                                               "ac",
                                                               "hp",
                                                               "max_hp",
                                                               "conditions",
                                                               "death_saves_success",
                                                               "death_saves_fail",
                                                               "is_hidden",
                                                               "sort_order"};
// No row id is listed, so a log line is compared by its encounter, time and message alone.
constexpr std::array<std::string_view, 3> logColumns = {"encounter_uuid", "at", "message"};

// The "encounters" list of a pulled hub document, without copying the document.
const Json& encountersOf(const Json& dataJson, Json& parsed)
{
    // An object is read in place and the result points into it. Any other value is parsed into the
    // caller's `parsed`, which therefore has to outlive the returned reference.
    if (dataJson.is_object())
        return member(dataJson, "encounters");
    parsed = asJsonObject(dataJson);
    return member(parsed, "encounters");
}

QString trimmedColumn(const RowMap& row, std::string_view column)
{
    return columnOf(row, column).textForm().trimmed();
}

RowGroups groupBy(const std::vector<RowMap>& rows, std::string_view column)
{
    // Rows keep their input order inside a group, which the position-by-position comparison relies
    // on. Keys are trimmed, so " a1 " and "a1" fall into one group, and rows with a blank column
    // gather under the empty key.
    RowGroups groups;
    for (const RowMap& row : rows)
        groups[trimmedColumn(row, column)].push_back(&row);
    return groups;
}

const std::vector<const RowMap*>& groupOf(const RowGroups& groups, const QString& key)
{
    // Static, so that the reference returned for a missing key stays valid after the call.
    static const std::vector<const RowMap*> none;
    const auto it = groups.constFind(key);
    return it == groups.cend() ? none : *it;
}

bool sameRows(const std::vector<const RowMap*>& stored, const std::vector<RowValues>& pulled,
              std::span<const std::string_view> columns)
{
    // Order counts: stored rows A, B against pulled rows B, A are different, even though the sets
    // are equal. The size check also keeps the index below within both lists.
    if (stored.size() != pulled.size())
        return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (valuesOf(*stored[i], columns) != pulled[i])
            return false;
    return true;
}

bool sameEncounters(const std::vector<const RowMap*>& stored, const std::vector<EncounterRows>& pulled,
                    const RowGroups& combatants, const RowGroups& logs)
{
    if (stored.size() != pulled.size())
        return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Children were grouped under the trimmed identifier, so the lookup has to trim as well.
        const QString uuid = trimmedColumn(*stored[i], "uuid");
        if (valuesOf(*stored[i], encounterColumns) != pulled[i].encounter ||
            !sameRows(groupOf(combatants, uuid), pulled[i].combatants, combatantColumns) ||
            !sameRows(groupOf(logs, uuid), pulled[i].logs, logColumns))
            return false;
    }
    return true;
}

// Binds the values from `firstIndex` on and runs; the caller has reset the statement.
void insertRow(Statement& statement, const RowValues& values, int firstIndex = 1)
{
    // Parameters in SQLite count from 1. With firstIndex 2, values[0] goes to parameter 2, leaving
    // parameter 1 to the caller.
    for (std::size_t i = 0; i < values.size(); ++i)
        statement.bind(firstIndex + int(i), values[i]);
    statement.run();
}

} // namespace

void PullApply::applyPulledEncounters(const std::vector<const Json*>& campaigns)
{
    readCombatRows();
    const RowGroups stored = groupBy(m_local.encounters, "campaign_uuid");
    const RowGroups combatants = groupBy(m_local.combatants, "encounter_uuid");
    const RowGroups logs = groupBy(m_local.logs, "encounter_uuid");
    // Encounters without a campaign never reach the server, a campaign still queued here
    // keeps the encounters it has, and one a push took or whose delete waits or was taken keeps
    // what it has, none included: none of them is touched.
    const auto keepsLocal = [&](const QString& campaign) {
        // The last case needs stored encounters: a queued campaign that has none here still takes
        // the pulled ones.
        const QueuedSet& queued = m_queuedCampaigns;
        return campaign.isEmpty() || queued.isTaken(campaign) || queued.isDeleted(campaign) ||
               (queued.contains(campaign) && stored.contains(campaign));
    };

    QHash<QString, std::vector<EncounterRows>> pulled;
    std::vector<QString> order;
    for (const Json* campaign : campaigns) {
        const QString uuid = identifier(member(*campaign, "uuid"));
        if (uuid.isEmpty() || keepsLocal(uuid))
            continue;
        // A campaign listed twice enters `order` once, and the encounters of both entries are
        // gathered in the same list.
        if (!pulled.contains(uuid))
            order.push_back(uuid);
        std::vector<EncounterRows>& rows = pulled[uuid];
        // Declared outside the inner loop because the encounters walked there may point into it.
        Json parsed;
        for (const Json* encounter : mapList(encountersOf(member(*campaign, "data_json"), parsed)))
            if (std::optional<EncounterRows> one = pulledEncounter(uuid, *encounter))
                rows.push_back(std::move(*one));
    }
    // Campaigns the server no longer lists lose their encounters.
    for (const RowMap& encounter : m_local.encounters) {
        // An empty pulled list makes writeEncounters delete whatever the campaign has stored.
        // Inserting it also stops the campaign's next encounter from adding it to `order` again.
        const QString campaign = trimmedColumn(encounter, "campaign_uuid");
        if (!keepsLocal(campaign) && !pulled.contains(campaign)) {
            order.push_back(campaign);
            pulled.insert(campaign, {});
        }
    }
    // Walks `order` rather than the hash, so that campaigns are written in the order they were
    // met. Each name in it has an entry in `pulled`, so the lookup cannot fail.
    for (const QString& campaign : order)
        writeEncounters(groupOf(stored, campaign), *pulled.constFind(campaign), combatants, logs);
    // This includes the group under the empty key, the encounters without a campaign.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (keepsLocal(it.key()))
            tidyLocalEncounters(it.value(), combatants, logs);
    // Works from the groups read at the start, so combatants and log lines inserted above are not
    // among its candidates.
    deleteUnlinkedCombatRows(combatants, logs);
}

// A kept encounter needs an identifier to keep its combatants and log lines; they name it
// trimmed, and each combatant has an identifier of its own. Only rows that lack one are
// written.
void PullApply::tidyLocalEncounters(const std::vector<const RowMap*>& encounters, const RowGroups& combatants,
                                    const RowGroups& logs)
{
    std::vector<std::int64_t> unnamed;
    for (const RowMap* encounter : encounters) {
        const QString uuid = trimmedColumn(*encounter, "uuid");
        // Nothing can name an encounter whose identifier is blank, so it is deleted at the end.
        // Its identifier is not looked up: the empty key would fetch the unlinked rows of the
        // whole store.
        if (uuid.isEmpty()) {
            unnamed.push_back(columnOf(*encounter, "id").toInt());
            continue;
        }
        for (const RowMap* row : groupOf(combatants, uuid)) {
            const SqlValue& stored = columnOf(*row, "uuid");
            // An existing identifier is written back as it is; only a null or blank one is
            // replaced by a new one. A row that is named but holds " a1 " as its encounter is
            // still updated, to "a1".
            const bool named = !stored.textForm().trimmed().isEmpty();
            if (named && columnOf(*row, "encounter_uuid") == SqlValue(uuid))
                continue;
            Statement(m_db, "UPDATE combatants SET uuid = ?, encounter_uuid = ? WHERE id = ?")
                .bindAll(named ? stored : SqlValue(m_uuids.newUuid()), uuid, columnOf(*row, "id"))
                .run();
        }
        for (const RowMap* row : groupOf(logs, uuid))
            if (columnOf(*row, "encounter_uuid") != SqlValue(uuid))
                Statement(m_db, "UPDATE combat_logs SET encounter_uuid = ? WHERE id = ?")
                    .bindAll(uuid, columnOf(*row, "id"))
                    .run();
    }
    deleteRows(m_db, "encounters", unnamed);
}

static const char* const insertEncounterSql =
    "INSERT OR REPLACE INTO encounters (uuid, name, campaign_uuid, is_active, round, turn_index, created_at, "
    "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
// The identifier comes first, followed by the columns of combatantColumns in their order, which is
// why the pulled values are bound from parameter 2.
static const char* const insertCombatantSql =
    "INSERT OR REPLACE INTO combatants (uuid, encounter_uuid, name, source_type, source_uuid, initiative, "
    "ac, hp, max_hp, conditions, death_saves_success, death_saves_fail, is_hidden, sort_order) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
static const char* const insertLogSql =
    "INSERT INTO combat_logs (encounter_uuid, at, message) VALUES (?, ?, ?)";

// One campaign's encounters: left alone when the pulled ones match the stored ones, else
// replaced whole.
void PullApply::writeEncounters(const std::vector<const RowMap*>& stored,
                                const std::vector<EncounterRows>& pulled, const RowGroups& combatants,
                                const RowGroups& logs)
{
    // Returning here also preserves the combatants' identifiers, which a rewrite would replace
    // with new ones.
    if (sameEncounters(stored, pulled, combatants, logs))
        return;
    // Ids are gathered from the rows read earlier, so the deletes hit exactly those rows and
    // nothing inserted since.
    std::vector<std::int64_t> encounterIds, combatantIds, logIds;
    for (const RowMap* encounter : stored) {
        encounterIds.push_back(columnOf(*encounter, "id").toInt());
        const QString uuid = trimmedColumn(*encounter, "uuid");
        for (const RowMap* row : groupOf(combatants, uuid))
            combatantIds.push_back(columnOf(*row, "id").toInt());
        for (const RowMap* row : groupOf(logs, uuid))
            logIds.push_back(columnOf(*row, "id").toInt());
    }
    // Log lines and combatants go before the encounters they name, and all of it before the
    // inserts, so that old and new rows of one encounter never mix.
    deleteRows(m_db, "combat_logs", logIds);
    deleteRows(m_db, "combatants", combatantIds);
    deleteRows(m_db, "encounters", encounterIds);

    Statement encounter(m_db, insertEncounterSql);
    Statement combatant(m_db, insertCombatantSql);
    Statement log(m_db, insertLogSql);
    for (const EncounterRows& rows : pulled) {
        // insertRow binds and runs without resetting, so each reuse of a prepared statement needs
        // this first.
        encounter.reset();
        insertRow(encounter, rows.encounter);
        for (const RowValues& values : rows.combatants) {
            combatant.reset();
            combatant.bind(1, m_uuids.newUuid());
            insertRow(combatant, values, 2);
        }
        for (const RowValues& values : rows.logs) {
            log.reset();
            insertRow(log, values);
        }
    }
}

// Combatants and log lines only ever stay with their encounter.
void PullApply::deleteUnlinkedCombatRows(const RowGroups& combatants, const RowGroups& logs)
{
    QSet<QString> encounters;
    for (const RowMap& encounter : m_local.encounters)
        encounters.insert(trimmedColumn(encounter, "uuid"));
    // A null QString equals an empty one, so this drops blank identifiers too. Rows that name no
    // encounter then count as unlinked and are deleted.
    encounters.remove(QString());
    for (const auto& [groups, table] :
         {std::pair{&combatants, "combatants"}, std::pair{&logs, "combat_logs"}}) {
        std::vector<std::int64_t> ids;
        // Encounters replaced or removed in this apply are still in the set, since it comes from
        // the rows read at the start; writeEncounters has already deleted their children.
        for (auto it = groups->cbegin(); it != groups->cend(); ++it)
            if (!encounters.contains(it.key()))
                for (const RowMap* row : it.value())
                    ids.push_back(columnOf(*row, "id").toInt());
        deleteRows(m_db, table, ids);
    }
}

// Encounter and log times are local wall time, like every other time in the combat
// tables, so that the tracker's orderings on these texts stay true after a pull.
QString PullApply::combatTime(const Json& value)
{
    return localTimestamp(value, m_localNow, m_localTimes);
}

std::optional<EncounterRows> PullApply::pulledEncounter(const QString& campaignUuid, const Json& encounter)
{
    const QString uuid = identifier(member(encounter, "uuid"));
    // Without an identifier neither combatants nor log lines could be linked, so the caller skips
    // the whole encounter.
    if (uuid.isEmpty())
        return std::nullopt;
    // Rounds start at 1: a pulled 0 or -3 becomes 1. The log messages below are prefixed with this
    // same clamped value.
    const std::int64_t round =
        std::max<std::int64_t>(1, wholeNumberOr(member(encounter, "round"), "round", 1));
    EncounterRows rows;
    rows.encounter = {uuid,
                      text(member(encounter, "name"), QStringLiteral("Encounter")),
                      campaignUuid,
                      flagOr(member(encounter, "is_active"), 0),
                      round,
                      wholeNumberOr(member(encounter, "turn_index"), "turn_index", 0),
                      combatTime(member(encounter, "created_at")),
                      combatTime(member(encounter, "updated_at"))};

    // Counts the combatants kept so far and serves as the fallback sort order. Of three combatants
    // without a sort_order whose second has no name, the first gets 0 and the third gets 1,
    // leaving no gap.
    std::int64_t written = 0;
    for (const Json* combatant : mapList(member(encounter, "combatants"))) {
        const QString name = identifier(member(*combatant, "name"));
        if (name.isEmpty())
            continue;
        const Json& c = *combatant;
        // The values follow combatantColumns, starting with the encounter's identifier; the
        // combatant's own is added only on insert, so it plays no part in the comparison.
        rows.combatants.push_back(
            {uuid, name, text(member(c, "source_type"), QStringLiteral("custom")),
             optionalIdentifier(member(c, "source_uuid")),
             wholeNumberOr(member(c, "initiative"), "initiative", 0),
             wholeNumberOr(member(c, "ac"), "ac", 10), wholeNumberOr(member(c, "hp"), "hp", 0),
             wholeNumberOr(member(c, "max_hp"), "max_hp", 0), conditionsText(member(c, "conditions")),
             wholeNumberOr(member(c, "death_saves_success"), "death_saves_success", 0),
             wholeNumberOr(member(c, "death_saves_fail"), "death_saves_fail", 0),
             flagOr(member(c, "is_hidden"), 0),
             wholeNumberOr(member(c, "sort_order"), "sort_order", written)});
        ++written;
    }

    for (const Json* line : mapList(member(encounter, "log"))) {
        const QString message = identifier(member(*line, "message"));
        if (message.isEmpty())
            continue;
        // The message is stored in its prefixed form, so the comparison with stored log lines sees
        // the same text that an insert would write.
        rows.logs.push_back({uuid, combatTime(member(*line, "at")), roundPrefixed(message, round)});
    }
    return rows;
}

} // namespace rurevuru::pull
