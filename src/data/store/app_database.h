#pragma once

#include "data/store/combatant_changes.h"
#include "data/store/live_query.h"
#include "data/store/models.h"
#include "data/store/outbox_taken.h"
#include "data/store/pin_type.h"
#include "data/store/session_changes.h"
#include "data/store/sqlite_statement.h"
#include "data/store/store_change.h"

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

struct sqlite3;
template <typename T> class QFuture;

namespace rurevuru {

namespace pull {
struct ApplyInputs;
struct PulledFingerprints;
struct PullMemory;
} // namespace pull

class AppSupportFolder;
class AsideWork;
struct AsideWorks;
template <typename Record> struct ListReadAhead;
class Clock;
class SheetData;
class StatementCache;
class UuidSource;

// Where an account pull's apply on a worker stands, for a hook that may hold it there.
enum class PullApplyStage {
    opened,  // its connection is open, the write lock not yet asked for
    locked,  // inside its transaction, nothing written yet
    written, // its rows written, not yet committed
};
using PullApplyHook = std::function<void(PullApplyStage, const std::atomic<bool>& abandoned)>;

// The program's one local store: the SQLite file app.sqlite in the folder "rurevuru" of
// the application-support folder, its change stream and its sync outbox. Used only on
// the interface thread, except that an account pull's apply runs on a worker with a
// connection of its own to the same file (applyRemotePullAside).
class AppDatabase : public QObject
{
    Q_OBJECT

public:
    AppDatabase(const AppSupportFolder& folder, const Clock& clock, UuidSource& uuids,
                QObject* parent = nullptr);
    ~AppDatabase() override;

    // The open connection. The first call opens (creating, seeding or upgrading) the file;
    // after a failed open every call throws that same failure, and after `close` every
    // call throws.
    sqlite3* ready();
    // Closes the connection and ends every live query. No change event is delivered after.
    void close();
    bool isClosed() const { return m_closed; }
    // <application-support folder>/rurevuru/app.sqlite; empty when there is no folder.
    QString filePath() const;

    const Clock& clock() const { return m_clock; }
    UuidSource& uuids() { return m_uuids; }
    // The current time as UTC ISO-8601 text.
    QString utcNowIso() const;

    // True while a pulled snapshot or catalog is applied: outbox requests are dropped.
    bool applyingRemote() const { return m_applyingRemote; }
    void setApplyingRemote(bool applying) { m_applyingRemote = applying; }

    // Called after every stored outbox request.
    std::function<void()> onOutboxChanged;

    // Announces a change to anything: `changed` is emitted once for it from the event loop,
    // and every live query reads again. Only writes that cannot tell what they touched use
    // it (an import, the account clear); the account pull names the tables it wrote.
    void notify();
    // Announces a write to these tables; only live queries over one of them run again. A
    // write inside an open transaction is announced once the transaction commits, together
    // with every other write made in it, as one change to all their tables; nothing is
    // announced when it rolls back.
    void notify(StoreTables tables);
    // The same for a write to one row of `table`, keyed by its uuid, that set exactly the
    // `written` columns to those values (every column it set, as stored; none when the row
    // may have changed in any way, as on an insert or a delete).
    void notifyRow(StoreTable table, const QString& key, RowMap written = {});
    // The same for an insert of one row whose every column is in `row`, as stored (none when
    // a value would not come back as written): a query may add the row without reading.
    void notifyInsert(StoreTable table, const QString& key, RowMap row);
    // The changes announced after `event`, up to the latest; none when one of them is too
    // old to be remembered.
    std::optional<StoreChanges> changesSince(quint64 event) const;
    // Change events announced so far, and the one `changed` is being emitted for, with the
    // tables it touched.
    quint64 announcedEvents() const { return m_announced; }
    quint64 deliveringEvent() const { return m_delivering; }
    StoreTables deliveringTables() const { return m_deliveringTables; }
    // Whether a change to one of these tables (or to anything) is announced but not yet
    // delivered.
    bool awaitsDelivery(StoreTables tables) const;

    // A live query over `loader` (any callable returning the result) that reads `tables`
    // and nothing else; a loader that also reads the time declares the clock among them.
    // It is not started.
    template <typename Loader> auto watch(StoreTables tables, Loader loader)
    {
        using Result = std::decay_t<std::invoke_result_t<Loader&>>;
        return std::make_unique<LiveQuery<Result>>(*this, tables,
                                                   typename LiveQuery<Result>::Loader(std::move(loader)));
    }
    // The same, bringing its result up to date through `refresher` (a callable taking the
    // result and the changes to its tables) when every such change since it last ran names
    // its row.
    template <typename Loader, typename Refresher>
    auto watch(StoreTables tables, Loader loader, Refresher refresher)
    {
        using Result = std::decay_t<std::invoke_result_t<Loader&>>;
        return std::make_unique<LiveQuery<Result>>(
            *this, tables, typename LiveQuery<Result>::Loader(std::move(loader)),
            typename LiveQuery<Result>::Refresher(std::move(refresher)));
    }

    // Queues one row for the server, replacing an earlier row of the same type and key.
    // Does nothing while applying a pull, or when the trimmed type or key is empty.
    void enqueueOutbox(const QString& entityType, const QString& entityKey,
                       const QString& op = QStringLiteral("upsert"));
    // Every outbox row (id, entity_type, entity_uuid, op, queued_at), oldest first.
    std::vector<RowMap> pendingOutbox();
    // Deletes the rows with these ids (the server took them, or they name nothing to push);
    // ids of 0 or below are ignored. While a pull window is open they are remembered for it.
    void clearOutboxRows(const std::vector<std::int64_t>& ids);
    // A pull's snapshot may be older than a push the server takes after the pull was sent:
    // from the opening of a window to its close, the rows pushes take are kept for the pull
    // sent in it, whose apply keeps this device's version of them (outbox_taken.h).
    OutboxTaken::Window openPullWindow() { return m_taken.open(); }
    void closePullWindow(OutboxTaken::Window window) { m_taken.close(window); }
    std::vector<TakenRow> takenSince(OutboxTaken::Window window) const { return m_taken.since(window); }
    std::unique_ptr<LiveQuery<int>> watchPendingOutboxCount();
    // The number of outbox rows, set-aside ones included.
    int pendingOutboxCount();

    // The stored value, or the fallback when the key was never written.
    QString getSetting(const QString& key, const QString& fallback = QString());
    // Stores the value; announces no change and queues nothing.
    void setSetting(const QString& key, const QString& value);
    void setSessionUser();
    void logOut();
    // Removes the signed-in account's rows (keeping settings, the non-homebrew catalog and
    // local users), empties the outbox and resets the catalog revision.
    void clearAccountData();

    // --- Characters, NPCs and campaigns ---

    std::optional<Character> characterByUuid(const QString& uuid);
    // Writes the name into the sheet's overview first (the caller's sheet changes too).
    Character createCharacter(bool isNpc, const QString& name, SheetData& sheet);
    // The row's name follows the sheet's name unless that is empty.
    void saveCharacter(const Character& character, const SheetData& sheet);
    // Flips the flag the record holds, not the stored one.
    void toggleFavorite(const Character& character);
    void archiveCharacter(const Character& character, bool archived = true);
    // Inserts an imported row as it is and queues it like a new character (or campaign, below).
    void insertCharacterCopy(const RowMap& row);
    std::unique_ptr<LiveQuery<std::vector<Character>>> watchCharacters(bool npcs = false);
    // Reads the list watchCharacters() loads (the characters, not the NPCs) ahead of its first
    // load, about `rows` rows a call, so that no one turn reads every sheet: that load then
    // takes what was read, unless the store was written since. True once all is read.
    bool readCharactersAhead(int rows);
    std::unique_ptr<LiveQuery<std::vector<Character>>> watchArchivedCharacters(bool npcs = false);
    std::unique_ptr<LiveQuery<std::optional<Character>>> watchCharacter(const QString& uuid);

    Npc createNpc(const QString& name, const QString& dataJson,
                  const std::optional<QString>& characterUuid = std::nullopt, bool isLite = true,
                  const std::optional<QString>& uuid = std::nullopt);
    void saveNpc(const Npc& npc, const QString& dataJson, const std::optional<QString>& name = std::nullopt);
    void archiveNpc(const Npc& npc, bool archived = true);
    // The NPCs not archived, by name: what watchNpcs gives first.
    std::vector<Npc> activeNpcs();
    std::unique_ptr<LiveQuery<std::vector<Npc>>> watchNpcs();
    std::unique_ptr<LiveQuery<std::vector<Npc>>> watchArchivedNpcs();

    Campaign createCampaign(const QString& name, const QString& notes,
                            const QString& dataJson = QStringLiteral("{}"));
    // Replaces the hub document only.
    void saveCampaign(const Campaign& campaign, const QString& dataJson);
    // Removes the campaign, its members and its pin; its encounters and sessions stay.
    void deleteCampaign(const QString& campaignUuid);
    // Members stay on this device: nothing is queued.
    void addMember(const QString& campaignUuid, const QString& displayName,
                   const std::optional<QString>& characterUuid = std::nullopt,
                   const QString& role = QStringLiteral("player"));
    void insertCampaignCopy(const RowMap& row);
    std::unique_ptr<LiveQuery<std::vector<Campaign>>> watchCampaigns();
    std::unique_ptr<LiveQuery<std::optional<Campaign>>> watchCampaign(const QString& uuid);
    std::vector<CampaignMember> allMembers();
    std::unique_ptr<LiveQuery<std::vector<CampaignMember>>> watchAllMembers();

    // --- Calendar sessions, pins and catalog ---

    // Times are stored as the caller's texts: local without a zone, UTC with "Z".
    CalendarSession createSession(const std::optional<QString>& campaignUuid,
                                  const std::optional<Timestamp>& endsAt, const QString& notes,
                                  const Timestamp& startsAt, const QString& title,
                                  const QString& gmNotes = QString(), const QString& location = QString(),
                                  const QString& summary = QString(),
                                  const std::optional<QString>& uuid = std::nullopt);
    using SessionChanges = rurevuru::SessionChanges;
    // Finds the row by the uuid (else by the row id); writes nothing when nothing is given.
    void updateSession(std::int64_t id, const QString& uuid, std::optional<bool> starsWishesPrompted,
                       const SessionChanges& changes = SessionChanges());
    // Adds the text at the end of the session's notes, a blank line after what they held,
    // as a notes edit of updateSession; false when no session has the uuid.
    bool appendSessionNotes(const QString& uuid, const QString& text);
    std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> watchSessions();
    // Reads the list watchSessions() loads ahead of its first load, as readCharactersAhead()
    // reads the characters.
    bool readSessionsAhead(int rows);

    // Trimmed and lower-cased, with older type names mapped to the current ones.
    static QString normalizePinType(const QString& type) { return rurevuru::normalizePinType(type); }
    void pin(const QString& type, const QString& entityId);
    void unpin(const QString& type, const QString& entityId);
    void togglePin(const QString& type, const QString& entityId);
    bool isPinned(const QString& type, const QString& entityId);
    // Gives every pin its position in the list as its order, all or nothing.
    void reorderPins(const std::vector<EntityPin>& pins);
    std::vector<EntityPin> allPins();
    std::unique_ptr<LiveQuery<std::vector<EntityPin>>> watchPins();

    std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>> watchCatalog(const std::optional<QString>& kind,
                                                                       const QString& query);
    std::optional<CatalogEntry> catalogEntryByUuid(const QString& uuid);
    std::vector<CatalogEntry> allHomebrew();
    // Homebrew entries and favourites stay on this device: nothing is queued.
    CatalogEntry addHomebrew(const QString& dataJson, const QString& kind, const QString& name,
                             const QString& source = QStringLiteral("Homebrew"),
                             const std::optional<QString>& uuid = std::nullopt);
    // Trusts the flag handed in: set means remove every star of the entry, else add one.
    void toggleCatalogFavorite(const QString& catalogUuid, bool isFavorite);
    std::unique_ptr<LiveQuery<std::vector<CatalogFavorite>>> watchCatalogFavorites();

    // --- Combat ---

    // Combat writes queue the owning campaign, and only while that campaign exists here.
    // Times in the combat tables are local, without a zone.
    Encounter createEncounter(const QString& name, const std::optional<QString>& campaignUuid);
    // Always refreshes updated_at; the other columns only when given.
    void updateEncounter(const QString& encounterUuid, std::optional<bool> isActive = std::nullopt,
                         std::optional<std::int64_t> round = std::nullopt,
                         std::optional<std::int64_t> turnIndex = std::nullopt);
    // Makes this the only active encounter; the campaigns of those active before are queued too.
    void setActiveEncounter(const QString& encounterUuid);
    void endEncounter(const QString& encounterUuid);
    std::optional<Encounter> encounterByUuid(const QString& encounterUuid);
    std::unique_ptr<LiveQuery<std::vector<Encounter>>> watchEncounters();

    // While an encounter is live, a change to its roster (an addition, a removal, a new
    // initiative) keeps the turn with the combatant who has it: the stored turn index, a
    // position in the roster's order, moves in the same step as the change.
    void addCombatant(const QString& encounterUuid, const QString& name, const QString& sourceType,
                      std::int64_t initiative, std::int64_t ac, std::int64_t hp, std::int64_t maxHp,
                      bool isHidden = false, const std::optional<QString>& sourceUuid = std::nullopt);
    // Several at once, in one step: the roster is read once before and once after them all.
    void addCombatants(const QString& encounterUuid, const std::vector<NewCombatant>& combatants);
    using CombatantChanges = rurevuru::CombatantChanges;
    // Throws before writing anything when no change is given.
    void updateCombatant(std::int64_t combatantId, const CombatantChanges& changes);
    using TurnPassed = rurevuru::TurnPassed;
    std::optional<TurnPassed> removeCombatant(std::int64_t combatantId);
    // The encounter's combatants in turn order: what watchCombatants gives first.
    std::vector<Combatant> combatantsOf(const QString& encounterUuid);
    std::unique_ptr<LiveQuery<std::vector<Combatant>>> watchCombatants(const QString& encounterUuid);
    // Encounter uuid to its number of combatants; encounters without any are absent.
    std::unique_ptr<LiveQuery<std::map<QString, std::int64_t>>> watchCombatantCounts();

    // The message is stored as given (any round prefix is the caller's).
    void logCombat(const QString& encounterUuid, const QString& message);
    std::unique_ptr<LiveQuery<std::vector<CombatLog>>> watchCombatLog(const QString& encounterUuid);

    // --- Contacts, shares and notifications ---

    // These tables are refilled by the account pull; the writes below change the local copy
    // at once and tell the server through the outbox.
    void removeContact(const Contact& contact);
    // Flips the flag the record holds, not the stored one.
    void toggleContactFavorite(const Contact& contact);
    // Only queues the request; the contact arrives with a later pull. A blank name queues nothing.
    void queueAddContact(const QString& username);
    std::unique_ptr<LiveQuery<std::vector<Contact>>> watchContacts();

    // Only queues the request. A blank sheet uuid or identity queues nothing.
    void queueShareSheet(const QString& sheetUuid, const QString& identity, const QString& permission);
    // Removes the outgoing shares of the sheet whose details name the recipient.
    void unshareSheet(const QString& sheetUuid, const QString& recipientUuid);
    void leaveSharedCampaign(const QString& campaignUuid);
    std::unique_ptr<LiveQuery<std::vector<SharedItem>>> watchSharedItems();

    // Does nothing for a notification the record already shows as read.
    void markNotificationRead(const AppNotification& notification);
    void deleteNotification(const AppNotification& notification);
    void markAllNotificationsRead();
    std::unique_ptr<LiveQuery<std::vector<AppNotification>>> watchNotifications();

    // --- Pull apply ---

    // Makes the account's tables mirror a pulled snapshot in one transaction, keeping the
    // local version of what still waits in the outbox and of what a push took after the
    // snapshot may have been made (`taken`); a delete waiting or taken stays a delete. One
    // change event when it has committed. On failure (a whole number sent as anything but a
    // number, a database error) nothing changes, no event is sent and the error is thrown on.
    // `fingerprints`, made by the worker that read the reply (pull::prepareSnapshot), let a
    // list the store still holds as the last apply left it be passed over whole.
    void applyRemotePull(const Json& snapshot, const std::vector<TakenRow>& taken = {},
                         const pull::PulledFingerprints* fingerprints = nullptr);
    // The same apply on a worker, with a connection of its own to the store's file, so that
    // no turn of the interface thread pays for it: reads made meanwhile see the rows as they
    // were, and a write made meanwhile waits for its commit (and so is newer, and stands).
    // The future settles on the interface thread once the apply has committed and been
    // announced here; it fails as applyRemotePull throws, and when it was abandoned.
    // What pushes took is read from the pull's `window` once the apply holds the write lock.
    QFuture<StoreTables> applyRemotePullAside(std::shared_ptr<const Json> snapshot,
                                              OutboxTaken::Window window,
                                              std::shared_ptr<const pull::PulledFingerprints> fingerprints);
    // The session the applies on workers were for ended: one that has not yet taken the
    // write lock writes nothing, one that has is interrupted and rolls back. Whatever writes
    // next here waits for an apply that was already committing.
    void abandonRemotePulls();
    // Called on the worker at each stage of an apply there (tests hold it).
    PullApplyHook pullApplyHook;
    // Replaces the catalog with a pulled one unless the reply says it is unchanged; the
    // homebrew entries and stars made on this device stay. The revision is stored after
    // the commit.
    void applyCatalogPull(const Json& reply);
    // The same on a worker, as applyRemotePullAside: the revision is stored here once the
    // catalog is in, unless the apply was abandoned.
    QFuture<StoreTables> applyCatalogPullAside(std::shared_ptr<const Json> reply);

    // How many rows of each table this connection wrote (as SQLite's update hook reports
    // them), how many it wrote in all (the hook leaves out a table's wholesale clear without
    // triggers), and how many changes were announced as touching anything: for tests and
    // benches that count what an operation wrote.
    struct WriteCounts
    {
        std::array<std::uint64_t, std::size_t(StoreTable::clock) + 1> rows{};
        std::uint64_t hooked = 0;
        std::int64_t total = 0;
        std::uint64_t anything = 0;
    };
    WriteCounts writeCounts() const;
    // Counts one row written to `table`, as the update hook does.
    static void countWrite(WriteCounts& counts, const char* table);

    // --- Session ---

    // Deletes the setting row, so the key reads as never written; announces no change.
    void removeSetting(const QString& key);

signals:
    // One emission per announced change, from the event loop.
    void changed();
    // The store was closed; live queries end.
    void closed();

private:
    sqlite3* open();
    // Runs `write` on a worker with a connection of its own, then `committed` and the
    // announcement of its tables here (pull_apply_aside.cpp).
    using AsideWrite = std::function<StoreTables(sqlite3*, AsideWork&, const PullApplyHook&)>;
    QFuture<StoreTables> writeAside(AsideWrite write, std::function<void()> committed);
    // What an account pull's apply reads besides the store, taken here (pull_apply_aside.cpp).
    pull::ApplyInputs pullInputs(std::shared_ptr<const Json> snapshot, std::vector<TakenRow> taken,
                                 std::shared_ptr<const pull::PulledFingerprints> fingerprints);
    // The writes of updateCombatant and removeCombatant, without keeping the turn.
    void writeCombatant(std::int64_t combatantId, const CombatantChanges& changes);
    void deleteCombatant(std::int64_t combatantId);
    bool inTransaction() const;
    // Adds one change to the stream and posts its delivery.
    void announce(StoreChange change);
    // A change naming one row: announced now, or folded into the open transaction's tables.
    void announceRow(StoreChange change);
    // The writes of a transaction, once it commits.
    void announcePending();
    void deliver(quint64 event, StoreTables tables);
    static int onCommit(void* self);
    static void onRollback(void* self);
    static void onUpdate(void* self, int operation, const char* database, const char* table,
                         std::int64_t rowId);

    const AppSupportFolder& m_folder;
    const Clock& m_clock;
    UuidSource& m_uuids;
    sqlite3* m_db = nullptr;
    std::exception_ptr m_openFailure;
    bool m_closed = false;
    bool m_applyingRemote = false;
    std::unique_ptr<StatementCache> m_statements;
    quint64 m_announced = 0;
    quint64 m_delivering = 0;
    StoreTables m_deliveringTables;
    // The tables written in the open transaction, announced when it commits.
    StoreTables m_pending;
    // The latest announced changes, the last one being event `m_announced`.
    std::deque<StoreChange> m_recentChanges;
    OutboxTaken m_taken;
    WriteCounts m_writes;
    // What the last apply of a pull left each list as, read from the file (pull_memory.cpp).
    std::shared_ptr<pull::PullMemory> m_pullMemory;
    // The character list read ahead of its first load (app_database_characters.cpp).
    std::shared_ptr<ListReadAhead<Character>> m_charactersAhead;
    // The sessions read ahead of their first load (app_database_sessions.cpp).
    std::shared_ptr<ListReadAhead<CalendarSession>> m_sessionsAhead;
    // The account pulls applied on workers that have not yet ended (pull_apply_aside.cpp).
    std::unique_ptr<AsideWorks> m_asideWorks;
};

} // namespace rurevuru
