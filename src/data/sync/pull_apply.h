#pragma once

#include "data/store/app_database.h"
#include "data/json/json_util.h"
#include "data/sync/pull_values.h"
#include "data/store/sqlite_statement.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace rurevuru {

class UuidSource;

namespace pull {

// Marks a pulled snapshot or catalog as being applied for as long as it lives, so that
// nothing the apply writes is queued back to the server; cleared on every way out.
class ApplyingRemoteScope
{
public:
    explicit ApplyingRemoteScope(AppDatabase& db) : m_db(db) { m_db.setApplyingRemote(true); }
    ~ApplyingRemoteScope() { m_db.setApplyingRemote(false); }
    ApplyingRemoteScope(const ApplyingRemoteScope&) = delete;
    ApplyingRemoteScope& operator=(const ApplyingRemoteScope&) = delete;

private:
    AppDatabase& m_db;
};

// Identifiers of one entity type still waiting in the outbox, in queue order.
struct QueuedSet
{
    std::vector<QString> order;
    QSet<QString> ids;

    void add(const QString& id)
    {
        if (!ids.contains(id)) {
            ids.insert(id);
            order.push_back(id);
        }
    }
    bool contains(const QString& id) const { return ids.contains(id); }
};

// The rows the apply may have to write back, read before anything is deleted.
struct LocalCopies
{
    QHash<QString, RowMap> characters;         // queued only, by trimmed uuid
    QHash<QString, RowMap> npcs;               // queued only
    QHash<QString, RowMap> campaigns;          // queued only
    QHash<QString, RowMap> sessions;           // queued only
    QHash<QString, QString> campaignDocuments; // every campaign's data_json
    QHash<QString, RowMap> sessionFallbacks;   // every session's links_json and counts
    std::vector<RowMap> encounters;
    std::vector<RowMap> combatants;
    std::vector<RowMap> logs;
};

// One account snapshot written into the open transaction. Each write step reuses one
// prepared statement per table.
class PullApply
{
public:
    PullApply(sqlite3* db, UuidSource& uuids, QString utcNow, QString localNow);
    ~PullApply();
    PullApply(const PullApply&) = delete;
    PullApply& operator=(const PullApply&) = delete;

    void run(const Json& snapshot);

private:
    void readQueued();
    void readLocal();
    void deleteAccountRows();

    void characters(const Json& list);
    void writeCharacter(const Json& row, const QString& uuid);
    void writeLocalCharacter(const RowMap& row, const QString& uuid);

    void campaigns(const Json& list);
    void writeCampaign(const Json& row, const QString& uuid, const QString& dataJson);
    void writeLocalCampaign(const RowMap& row, const QString& uuid, const QString& dataJson);

    void members(const Json& list);

    void npcs(const Json& list);
    void writeNpc(const Json& row, const QString& uuid);
    void writeLocalNpc(const RowMap& row, const QString& uuid);

    void sessions(const Json& list);
    void writeSession(const Json& row, const QString& uuid);
    void writeLocalSession(const RowMap& row, const QString& uuid, std::optional<std::int64_t> stars);

    void pins(const Json& list);
    void contacts(const Json& list);
    void shared(const Json& shared);
    void insertShared(const char* kind, const Json& list);
    void notifications(const Json& list);

    // Encounters, combatants and log lines (pull_apply_campaigns.cpp).
    void applyPulledEncounters(const std::vector<const Json*>& campaigns);
    void restoreLocal(const std::optional<QString>& campaignUuid,
                      const QHash<QString, std::vector<const RowMap*>>& combatantGroups,
                      const QHash<QString, std::vector<const RowMap*>>& logGroups);
    void insertEncounterRow(const RowMap& encounter, const std::vector<const RowMap*>& combatants,
                            const std::vector<const RowMap*>& logs);
    void insertPulledEncounter(const QString& campaignUuid, const Json& encounter);

    Statement& statement(std::unique_ptr<Statement>& slot, const char* sql);
    static QString orDefaultText(const SqlValue& value);
    QString combatTime(const Json& value);

    sqlite3* m_db;
    UuidSource& m_uuids;
    const QString m_utcNow;
    const QString m_localNow;
    QueuedSet m_queuedCharacters;
    QueuedSet m_queuedCampaigns;
    QueuedSet m_queuedNpcs;
    QueuedSet m_queuedSessions;
    LocalCopies m_local;
    LocalTimeWriter m_localTimes;

    std::unique_ptr<Statement> m_insertCharacter;
    std::unique_ptr<Statement> m_insertCampaign;
    std::unique_ptr<Statement> m_insertMember;
    std::unique_ptr<Statement> m_insertNpc;
    std::unique_ptr<Statement> m_insertSession;
    std::unique_ptr<Statement> m_insertPin;
    std::unique_ptr<Statement> m_insertContact;
    std::unique_ptr<Statement> m_insertShared;
    std::unique_ptr<Statement> m_insertNotification;
    std::unique_ptr<Statement> m_insertEncounter;
    std::unique_ptr<Statement> m_insertCombatant;
    std::unique_ptr<Statement> m_insertLog;
};

// Walks a pulled list against the rows still queued here. A listed row that is queued and
// still stored here goes to `keepLocal` with the local row and the server's; any other
// listed row goes to `takeServer`. Queued local rows the server did not list go to
// `keepLocal` afterwards, in queue order, with no server row.
template <typename TakeServer, typename KeepLocal>
void mergeWithQueued(const Json& list, const QueuedSet& queued, const QHash<QString, RowMap>& local,
                     TakeServer takeServer, KeepLocal keepLocal)
{
    QSet<QString> seen;
    for (const Json* row : mapList(list)) {
        const QString uuid = identifier(json::member(*row, "uuid"));
        if (uuid.isEmpty())
            continue;
        seen.insert(uuid);
        const auto stored = local.constFind(uuid);
        if (queued.contains(uuid) && stored != local.cend())
            keepLocal(*stored, row, uuid);
        else
            takeServer(*row, uuid);
    }
    for (const QString& uuid : queued.order) {
        const auto stored = local.constFind(uuid);
        if (!seen.contains(uuid) && stored != local.cend())
            keepLocal(*stored, nullptr, uuid);
    }
}

} // namespace pull
} // namespace rurevuru
