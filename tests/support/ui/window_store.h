/*
 * Declares a thin handle on the store and a pointer-like holder for it, so that test code can call
 * the store while seeing only a forward declaration of it. WindowStore keeps a reference and
 * passes calls on; WindowStorePointer wraps an optional WindowStore, which is made anew whenever a
 * store pointer is assigned. Neither owns the store, which has to outlive both. The included
 * headers supply the types that the signatures use, and the store's own stays out.
 */
#pragma once

#include "data/json/json_fwd.h"
#include "data/store/combatant_changes.h"
#include "data/store/live_query.h"
#include "data/store/models.h"
#include "data/store/outbox_taken.h"
#include "data/store/session_changes.h"
#include "data/store/store_change.h"
#include "platform/timestamp.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Declared outside the namespace, where SQLite has its type; inside it would be a different one. A
// pointer needs no more than this.
struct sqlite3;

namespace rurevuru {

// A reference is all that this header needs. Including the store's header instead would undo the
// saving in rebuilds.
class AppDatabase;
// Passed by reference only; a file that makes a sheet includes the sheet's own header.
class SheetData;

namespace pull {
struct PulledFingerprints;
} // namespace pull

namespace test {

// The window's store as a screen test reaches it (ScreenFixture::db()), and a screen
// benchmark its container's: the calls those make, each handed on to the store as it is. A
// file that only makes them compiles without the store's header, so a change to that header
// rebuilds none of them. It turns into the store itself wherever a function takes an
// AppDatabase&.
class WindowStore
{
public:
    // Explicit, so a store does not turn into a handle unasked; the way back is the implicit one.
    explicit WindowStore(AppDatabase& db);

    // Gives a store that can be changed even from a const handle. The conversion works for
    // arguments but not for a member call: a store call that is not listed below needs a cast to
    // AppDatabase& first, and the store's header with it.
    operator AppDatabase&() const { return m_db; }

    sqlite3* ready() const;
    QString filePath() const;
    bool applyingRemote() const;
    StoreTables deliveringTables() const;
    quint64 announcedEvents() const;
    quint64 deliveringEvent() const;
    // Const like every method here, although the store may change: const covers the reference, not
    // the store behind it. That lets a const handle do everything.
    void notify() const;
    void notify(StoreTables tables) const;

    // The defaults in this class are the ones its callers get, whatever the store declares. Where
    // the two should agree, a change on one side has to be made on the other.
    void enqueueOutbox(const QString& entityType, const QString& entityKey,
                       const QString& op = QStringLiteral("upsert")) const;
    std::vector<RowMap> pendingOutbox() const;
    void clearOutboxRows(const std::vector<std::int64_t>& ids) const;
    int pendingOutboxCount() const;

    QString getSetting(const QString& key, const QString& fallback = QString()) const;
    void setSetting(const QString& key, const QString& value) const;
    void setSessionUser() const;
    void clearAccountData() const;

    std::optional<Character> characterByUuid(const QString& uuid) const;
    Character createCharacter(bool isNpc, const QString& name, SheetData& sheet) const;
    void saveCharacter(const Character& character, const SheetData& sheet) const;
    void toggleFavorite(const Character& character) const;
    // Left out, the flag means archive; false has to be written to pass the opposite. archiveNpc
    // works the same way.
    void archiveCharacter(const Character& character, bool archived = true) const;
    void insertCharacterCopy(const RowMap& row) const;

    // The uuid comes after isLite, so a caller that gives one has to spell out the two arguments
    // before it.
    Npc createNpc(const QString& name, const QString& dataJson,
                  const std::optional<QString>& characterUuid = std::nullopt, bool isLite = true,
                  const std::optional<QString>& uuid = std::nullopt) const;
    void saveNpc(const Npc& npc, const QString& dataJson,
                 const std::optional<QString>& name = std::nullopt) const;
    void archiveNpc(const Npc& npc, bool archived = true) const;
    std::vector<Npc> activeNpcs() const;

    Campaign createCampaign(const QString& name, const QString& notes,
                            const QString& dataJson = QStringLiteral("{}")) const;
    void saveCampaign(const Campaign& campaign, const QString& dataJson) const;
    void deleteCampaign(const QString& campaignUuid) const;
    // The role comes last, so giving one means giving the character too, with std::nullopt for
    // none.
    void addMember(const QString& campaignUuid, const QString& displayName,
                   const std::optional<QString>& characterUuid = std::nullopt,
                   const QString& role = QStringLiteral("player")) const;
    std::vector<CampaignMember> allMembers() const;

    // The end comes before the start, with the notes between them, and both are Timestamps. The
    // start is required, the end may be std::nullopt.
    CalendarSession createSession(const std::optional<QString>& campaignUuid,
                                  const std::optional<Timestamp>& endsAt, const QString& notes,
                                  const Timestamp& startsAt, const QString& title,
                                  const QString& gmNotes = QString(), const QString& location = QString(),
                                  const QString& summary = QString(),
                                  const std::optional<QString>& uuid = std::nullopt) const;
    // The flag has no default, so a caller with nothing to say about it writes std::nullopt. The
    // default for changes builds a SessionChanges here, which is why its full type is included.
    void updateSession(std::int64_t id, const QString& uuid, std::optional<bool> starsWishesPrompted,
                       const SessionChanges& changes = SessionChanges()) const;
    // The caller owns the query: a result that is not kept is destroyed at the end of the
    // statement.
    std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> watchSessions() const;

    void pin(const QString& type, const QString& entityId) const;
    void unpin(const QString& type, const QString& entityId) const;
    void togglePin(const QString& type, const QString& entityId) const;
    bool isPinned(const QString& type, const QString& entityId) const;
    void reorderPins(const std::vector<EntityPin>& pins) const;
    std::vector<EntityPin> allPins() const;

    std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>> watchCatalog(const std::optional<QString>& kind,
                                                                       const QString& query) const;
    CatalogEntry addHomebrew(const QString& dataJson, const QString& kind, const QString& name,
                             const QString& source = QStringLiteral("Homebrew"),
                             const std::optional<QString>& uuid = std::nullopt) const;
    void toggleCatalogFavorite(const QString& catalogUuid, bool isFavorite) const;
    std::unique_ptr<LiveQuery<std::vector<CatalogFavorite>>> watchCatalogFavorites() const;

    Encounter createEncounter(const QString& name, const std::optional<QString>& campaignUuid) const;
    void setActiveEncounter(const QString& encounterUuid) const;
    void endEncounter(const QString& encounterUuid) const;
    // With all three defaults a call names an encounter and gives no values; to reach turnIndex,
    // pass std::nullopt for the parts before it.
    void updateEncounter(const QString& encounterUuid, std::optional<bool> isActive = std::nullopt,
                         std::optional<std::int64_t> round = std::nullopt,
                         std::optional<std::int64_t> turnIndex = std::nullopt) const;
    std::unique_ptr<LiveQuery<std::vector<Encounter>>> watchEncounters() const;
    void addCombatant(const QString& encounterUuid, const QString& name, const QString& sourceType,
                      std::int64_t initiative, std::int64_t ac, std::int64_t hp, std::int64_t maxHp,
                      bool isHidden = false, const std::optional<QString>& sourceUuid = std::nullopt) const;
    void updateCombatant(std::int64_t combatantId, const CombatantChanges& changes) const;
    std::optional<TurnPassed> removeCombatant(std::int64_t combatantId) const;
    std::vector<Combatant> combatantsOf(const QString& encounterUuid) const;
    std::unique_ptr<LiveQuery<std::vector<Combatant>>> watchCombatants(const QString& encounterUuid) const;
    void logCombat(const QString& encounterUuid, const QString& message) const;
    std::unique_ptr<LiveQuery<std::vector<CombatLog>>> watchCombatLog(const QString& encounterUuid) const;

    void toggleContactFavorite(const Contact& contact) const;
    void queueAddContact(const QString& username) const;
    void queueShareSheet(const QString& sheetUuid, const QString& identity, const QString& permission) const;
    void markAllNotificationsRead() const;

    // An omitted taken is an empty list and an omitted fingerprints a null pointer, both handed to
    // the store as such.
    void applyRemotePull(const Json& snapshot, const std::vector<TakenRow>& taken = {},
                         const pull::PulledFingerprints* fingerprints = nullptr) const;
    void applyCatalogPull(const Json& reply) const;

private:
    // Not owned, and bound for life: a handle can be copied, and the copy reaches the same store,
    // but it cannot be assigned to another one.
    AppDatabase& m_db;
};

// letEventsArrive (support/store_fixture.h) for a file that holds the store as a WindowStore.
void letEventsArrive(const WindowStore& db);

// The handle where the store is held by pointer, as the screen benchmarks' scenes hold it:
// `db->call()` and `*db` read as they would with the store itself.
class WindowStorePointer
{
public:
    WindowStorePointer() = default;
    // Not explicit, so a plain AppDatabase* can initialise it. The optional is already empty when
    // the assignment runs, and a null pointer leaves it so.
    WindowStorePointer(AppDatabase* db) { *this = db; }
    WindowStorePointer& operator=(AppDatabase* db)
    {
        // Emptied first, so that assigning null drops the former handle. The store itself is not
        // touched.
        m_store.reset();
        // A new handle is built in place, because a WindowStore holds a reference and cannot be
        // assigned.
        if (db != nullptr)
            m_store.emplace(*db);
        return *this;
    }

    // A non-null store must have been assigned before; reading an empty optional is undefined. The
    // pointer leads into this object, so it is good only until the next assignment.
    const WindowStore* operator->() const { return &*m_store; }
    const WindowStore& operator*() const { return *m_store; }

private:
    // Optional because a WindowStore cannot exist without a store, while this holder can start
    // empty and be filled later.
    std::optional<WindowStore> m_store;
};

} // namespace test
} // namespace rurevuru
