#pragma once

#include "data/json/json_util.h"
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "data/store/store_change.h"
#include "data/sync/pull_fingerprint.h"
#include "data/sync/pull_memory.h"
#include "data/sync/pull_rows.h"
#include "data/sync/pull_values.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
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

// Identifiers of one entity type whose local version wins over the snapshot's: those still
// waiting in the outbox, and those a push took after the snapshot may have been made (the
// server holds them as they are here), in queue order.
struct QueuedSet
{
    std::vector<QString> order;
    QSet<QString> ids;
    // Taken by a push and not queued again since.
    QSet<QString> taken;
    // The latest request for it, waiting or taken, is a delete.
    QSet<QString> deleted;

    // Taken rows first, then the outbox's: a later request stands over an earlier one.
    void add(const QString& id, bool isDelete, bool isTaken)
    {
        if (!ids.contains(id)) {
            ids.insert(id);
            order.push_back(id);
        }
        if (isTaken)
            taken.insert(id);
        else
            taken.remove(id);
        if (isDelete)
            deleted.insert(id);
        else
            deleted.remove(id);
    }
    bool contains(const QString& id) const { return ids.contains(id); }
    bool isTaken(const QString& id) const { return taken.contains(id); }
    bool isDeleted(const QString& id) const { return deleted.contains(id); }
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

// The rows one campaign's pulled encounters come to: each encounter with its combatants
// (without their uuid, which the server does not keep) and its log lines.
struct EncounterRows
{
    RowValues encounter;
    std::vector<RowValues> combatants;
    std::vector<RowValues> logs;
};

// Stored combat rows by the trimmed uuid of their encounter.
using RowGroups = QHash<QString, std::vector<const RowMap*>>;

// One account snapshot written into the open transaction. A row is written only where what
// the server sent differs from what is stored, and a stored row the server no longer lists
// is deleted; a snapshot that brings nothing new writes nothing.
class PullApply
{
public:
    PullApply(sqlite3* db, UuidSource& uuids, QString utcNow, QString localNow);
    ~PullApply();
    PullApply(const PullApply&) = delete;
    PullApply& operator=(const PullApply&) = delete;

    // Returns the tables it wrote (none when the store already held the snapshot). `taken`:
    // the rows pushes took since the pull was sent. With `memory` and the reply's
    // `fingerprints`, a list the store holds as the last apply left it is passed over, and
    // each list applied is kept in `memory` as it was written.
    StoreTables run(const Json& snapshot, const std::vector<TakenRow>& taken = {},
                    PullMemory* memory = nullptr, const PulledFingerprints* fingerprints = nullptr);
    // Whether rows of the list's kind waited here or were taken: the apply then kept some
    // of this device's own, and what it wrote is not the server's list alone.
    bool keptLocal(PulledList list) const;

private:
    template <typename Step> void step(StoreTables tables, Step write);
    void readQueued(const std::vector<TakenRow>& taken);
    void readLocal();
    void readCampaignDocuments();
    void readSessionFallbacks();
    void readCombatRows();

    // The rows of a list the store holds as the last apply left it, before and now.
    struct KnownRows
    {
        const RowFingerprints& before;
        const RowFingerprints& now;

        bool unchanged(const QString& uuid) const;
        // Whether the rows stored are all listed again, so that none is to be deleted.
        bool noneGone(const KeyedRows& rows) const;
    };

    void characters(const Json& list, const std::optional<KnownRows>& known);
    // `whole`: the row is known to differ from the stored one, and is written whole.
    void writeCharacter(const Json& row, const QString& uuid, bool whole);
    void writeLocalCharacter(const RowMap& row, const QString& uuid);

    void campaigns(const Json& list);
    void writeCampaign(const Json& row, const QString& uuid);
    void writeLocalCampaign(const RowMap& row, const QString& uuid, const QString& dataJson);

    // Seats (pull_apply_members.cpp): the server's beside the ones added here.
    void members(const Json& list);
    // Campaigns this apply deleted, by trimmed uuid.
    const QSet<QString>& campaignsGone();

    void npcs(const Json& list, const std::optional<KnownRows>& known);
    void writeNpc(const Json& row, const QString& uuid, bool whole);
    void writeLocalNpc(const RowMap& row, const QString& uuid);

    void sessions(const Json& list);
    void writeSession(const Json& row, const QString& uuid);
    void writeLocalSession(const RowMap& row, const QString& uuid, std::optional<std::int64_t> stars);

    void pins(const Json& list);
    void contacts(const Json& list);
    void shared(const Json& shared);
    void addShared(WholeTable& table, const char* kind, const Json& list);
    void notifications(const Json& list);

    // Encounters, combatants and log lines (pull_apply_encounters.cpp).
    void applyPulledEncounters(const std::vector<const Json*>& campaigns);
    std::optional<EncounterRows> pulledEncounter(const QString& campaignUuid, const Json& encounter);
    void writeEncounters(const std::vector<const RowMap*>& stored, const std::vector<EncounterRows>& pulled,
                         const RowGroups& combatants, const RowGroups& logs);
    void tidyLocalEncounters(const std::vector<const RowMap*>& encounters, const RowGroups& combatants,
                             const RowGroups& logs);
    void deleteUnlinkedCombatRows(const RowGroups& combatants, const RowGroups& logs);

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
    // The pin list waits in the outbox or a push took it: the local one stands.
    bool m_pinsKept = false;
    LocalCopies m_local;
    LocalTimeWriter m_localTimes;
    StoreTables m_written;
    PullMemory* m_memory = nullptr;
    std::optional<QSet<QString>> m_campaignsGone;
    // The seats the members step stored as the server's, to be kept once the step is done.
    std::optional<QSet<QString>> m_serverSeats;

    KeyedRows m_characters;
    KeyedRows m_campaigns;
    KeyedRows m_npcs;
    KeyedRows m_sessions;
};

// Walks a pulled list against the rows still queued here. A listed row that is queued and
// still stored here goes to `keepLocal` with the local row and the server's; a row whose
// delete is queued or taken is not written; any other listed row goes to `takeServer`.
// Queued local rows the server did not list go to `keepLocal` afterwards, in queue order,
// with no server row.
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
        if (queued.isDeleted(uuid))
            continue;
        const auto stored = local.constFind(uuid);
        if (queued.contains(uuid) && stored != local.cend())
            keepLocal(*stored, row, uuid);
        else
            takeServer(*row, uuid);
    }
    for (const QString& uuid : queued.order) {
        const auto stored = local.constFind(uuid);
        if (!seen.contains(uuid) && !queued.isDeleted(uuid) && stored != local.cend())
            keepLocal(*stored, nullptr, uuid);
    }
}

} // namespace pull
} // namespace rurevuru
