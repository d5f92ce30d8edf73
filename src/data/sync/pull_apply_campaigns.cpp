// The campaign step of the account pull: hub documents, and the encounters that travel
// inside them.
#include "data/sync/pull_apply.h"
#include "data/sync/pull_values.h"
#include "platform/uuid_source.h"

#include <algorithm>

namespace rurevuru::pull {

using json::member;

namespace {

// The "encounters" list of a pulled hub document, without copying the document.
const Json& encountersOf(const Json& dataJson, Json& parsed)
{
    if (dataJson.is_object())
        return member(dataJson, "encounters");
    parsed = asJsonObject(dataJson);
    return member(parsed, "encounters");
}

QString trimmedColumn(const RowMap& row, std::string_view column)
{
    return columnOf(row, column).textForm().trimmed();
}

using RowGroups = QHash<QString, std::vector<const RowMap*>>;

RowGroups groupByEncounter(const std::vector<RowMap>& rows)
{
    RowGroups groups;
    for (const RowMap& row : rows) {
        const QString encounter = trimmedColumn(row, "encounter_uuid");
        if (!encounter.isEmpty())
            groups[encounter].push_back(&row);
    }
    return groups;
}

const std::vector<const RowMap*>& groupOf(const RowGroups& groups, const QString& encounter)
{
    static const std::vector<const RowMap*> none;
    const auto it = groups.constFind(encounter);
    return it == groups.cend() ? none : *it;
}

} // namespace

// --- Campaigns and their hub documents ---

static const char* const insertCampaignSql =
    "INSERT OR REPLACE INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) "
    "VALUES (?, ?, ?, ?, ?, ?)";

void PullApply::campaigns(const Json& list)
{
    mergeWithQueued(
        list, m_queuedCampaigns, m_local.campaigns,
        [this](const Json& row, const QString& uuid) {
            const QString localDocument = m_local.campaignDocuments.value(uuid, QStringLiteral("{}"));
            writeCampaign(
                row, uuid,
                storedHubText(preserveCampaignFlags(localDocument, hubObject(member(row, "data_json")))));
        },
        [this](const RowMap& local, const Json* row, const QString& uuid) {
            const QString localDocument = orDefaultText(columnOf(local, "data_json"));
            if (row) // the user's own sections stay; only the ones still empty here are filled
                writeLocalCampaign(local, uuid,
                                   storedHubText(mergeCampaignHub(localDocument, member(*row, "data_json"))));
            else
                writeLocalCampaign(local, uuid, storedHubText(asJsonObject(localDocument)));
        });
}

void PullApply::writeCampaign(const Json& row, const QString& uuid, const QString& dataJson)
{
    statement(m_insertCampaign, insertCampaignSql)
        .bindAll(uuid, text(member(row, "name"), QStringLiteral("Campaign")),
                 text(member(row, "notes"), QString()), dataJson,
                 timestamp(member(row, "created_at"), m_utcNow),
                 timestamp(member(row, "updated_at"), m_utcNow))
        .run();
}

void PullApply::writeLocalCampaign(const RowMap& row, const QString& uuid, const QString& dataJson)
{
    const SqlValue& name = columnOf(row, "name");
    const SqlValue& notes = columnOf(row, "notes");
    statement(m_insertCampaign, insertCampaignSql)
        .bindAll(uuid, name.isNull() ? SqlValue("Campaign") : name, notes.isNull() ? SqlValue("") : notes,
                 dataJson, columnOf(row, "created_at"), columnOf(row, "updated_at"))
        .run();
}

QString PullApply::orDefaultText(const SqlValue& value)
{
    return value.isNull() ? QStringLiteral("{}") : value.textForm();
}

// --- Encounters ---

void PullApply::applyPulledEncounters(const std::vector<const Json*>& campaigns)
{
    const RowGroups combatantGroups = groupByEncounter(m_local.combatants);
    const RowGroups logGroups = groupByEncounter(m_local.logs);
    QSet<QString> seen;
    for (const Json* campaign : campaigns) {
        const QString uuid = identifier(member(*campaign, "uuid"));
        if (uuid.isEmpty())
            continue;
        const bool firstListing = !seen.contains(uuid);
        seen.insert(uuid);
        Json parsed;
        const std::vector<const Json*> serverEncounters =
            mapList(encountersOf(member(*campaign, "data_json"), parsed));
        if (m_queuedCampaigns.contains(uuid)) {
            bool hasLocal = false;
            for (const RowMap& encounter : m_local.encounters)
                hasLocal = hasLocal || trimmedColumn(encounter, "campaign_uuid") == uuid;
            // A campaign listed twice must not get its local log lines written twice.
            if (firstListing)
                restoreLocal(uuid, combatantGroups, logGroups);
            if (hasLocal)
                continue;
        }
        for (const Json* encounter : serverEncounters)
            insertPulledEncounter(uuid, *encounter);
    }
    for (const QString& uuid : m_queuedCampaigns.order)
        if (!seen.contains(uuid))
            restoreLocal(uuid, combatantGroups, logGroups);
    // Encounters without a campaign never reach the server, so they always stay.
    restoreLocal(std::nullopt, combatantGroups, logGroups);
}

void PullApply::restoreLocal(const std::optional<QString>& campaignUuid, const RowGroups& combatantGroups,
                             const RowGroups& logGroups)
{
    for (const RowMap& encounter : m_local.encounters) {
        const QString campaign = trimmedColumn(encounter, "campaign_uuid");
        if (campaignUuid ? campaign != *campaignUuid : !campaign.isEmpty())
            continue;
        const QString uuid = trimmedColumn(encounter, "uuid");
        if (uuid.isEmpty())
            continue;
        insertEncounterRow(encounter, groupOf(combatantGroups, uuid), groupOf(logGroups, uuid));
    }
}

static const char* const insertEncounterSql =
    "INSERT OR REPLACE INTO encounters (uuid, name, campaign_uuid, is_active, round, turn_index, created_at, "
    "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
static const char* const insertCombatantSql =
    "INSERT OR REPLACE INTO combatants (uuid, encounter_uuid, name, source_type, source_uuid, initiative, "
    "ac, hp, "
    "max_hp, conditions, death_saves_success, death_saves_fail, is_hidden, sort_order) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
static const char* const insertLogSql =
    "INSERT INTO combat_logs (encounter_uuid, at, message) VALUES (?, ?, ?)";

void PullApply::insertEncounterRow(const RowMap& encounter, const std::vector<const RowMap*>& combatants,
                                   const std::vector<const RowMap*>& logs)
{
    const QString encounterUuid = trimmedColumn(encounter, "uuid");
    statement(m_insertEncounter, insertEncounterSql)
        .bindAll(columnOf(encounter, "uuid"), columnOf(encounter, "name"),
                 columnOf(encounter, "campaign_uuid"), columnOf(encounter, "is_active"),
                 columnOf(encounter, "round"), columnOf(encounter, "turn_index"),
                 columnOf(encounter, "created_at"), columnOf(encounter, "updated_at"))
        .run();
    for (const RowMap* row : combatants) {
        QString uuid = trimmedColumn(*row, "uuid");
        SqlValue stored = columnOf(*row, "uuid");
        if (uuid.isEmpty())
            stored = m_uuids.newUuid();
        const RowMap& c = *row;
        statement(m_insertCombatant, insertCombatantSql)
            .bindAll(stored, encounterUuid, columnOf(c, "name"), columnOf(c, "source_type"),
                     columnOf(c, "source_uuid"), columnOf(c, "initiative"), columnOf(c, "ac"),
                     columnOf(c, "hp"), columnOf(c, "max_hp"), columnOf(c, "conditions"),
                     columnOf(c, "death_saves_success"), columnOf(c, "death_saves_fail"),
                     columnOf(c, "is_hidden"), columnOf(c, "sort_order"))
            .run();
    }
    for (const RowMap* row : logs)
        statement(m_insertLog, insertLogSql)
            .bindAll(encounterUuid, columnOf(*row, "at"), columnOf(*row, "message"))
            .run();
}

// Encounter and log times are local wall time, like every other time in the combat
// tables, so that the tracker's orderings on these texts stay true after a pull.
QString PullApply::combatTime(const Json& value)
{
    return localTimestamp(value, m_localNow, m_localTimes);
}

void PullApply::insertPulledEncounter(const QString& campaignUuid, const Json& encounter)
{
    const QString uuid = identifier(member(encounter, "uuid"));
    if (uuid.isEmpty())
        return;
    const std::int64_t round =
        std::max<std::int64_t>(1, wholeNumberOr(member(encounter, "round"), "round", 1));
    statement(m_insertEncounter, insertEncounterSql)
        .bindAll(uuid, text(member(encounter, "name"), QStringLiteral("Encounter")), campaignUuid,
                 flagOr(member(encounter, "is_active"), 0), round,
                 wholeNumberOr(member(encounter, "turn_index"), "turn_index", 0),
                 combatTime(member(encounter, "created_at")), combatTime(member(encounter, "updated_at")))
        .run();

    std::int64_t written = 0;
    for (const Json* combatant : mapList(member(encounter, "combatants"))) {
        const QString name = identifier(member(*combatant, "name"));
        if (name.isEmpty())
            continue;
        const Json& c = *combatant;
        // The server keeps no combatant identifier: every pull makes new ones.
        statement(m_insertCombatant, insertCombatantSql)
            .bindAll(m_uuids.newUuid(), uuid, name, text(member(c, "source_type"), QStringLiteral("custom")),
                     optionalIdentifier(member(c, "source_uuid")),
                     wholeNumberOr(member(c, "initiative"), "initiative", 0),
                     wholeNumberOr(member(c, "ac"), "ac", 10), wholeNumberOr(member(c, "hp"), "hp", 0),
                     wholeNumberOr(member(c, "max_hp"), "max_hp", 0), conditionsText(member(c, "conditions")),
                     wholeNumberOr(member(c, "death_saves_success"), "death_saves_success", 0),
                     wholeNumberOr(member(c, "death_saves_fail"), "death_saves_fail", 0),
                     flagOr(member(c, "is_hidden"), 0),
                     wholeNumberOr(member(c, "sort_order"), "sort_order", written))
            .run();
        ++written;
    }

    for (const Json* line : mapList(member(encounter, "log"))) {
        const QString message = identifier(member(*line, "message"));
        if (message.isEmpty())
            continue;
        statement(m_insertLog, insertLogSql)
            .bindAll(uuid, combatTime(member(*line, "at")), roundPrefixed(message, round))
            .run();
    }
}

} // namespace rurevuru::pull
