/*
 * Hands each call on to the AppDatabase behind the handle, with the arguments unchanged and the
 * result returned as it came. Nothing is cached, checked or locked here, so what a call does and
 * how it fails is decided by the store alone. The store's full header is included here so that the
 * files using the handle can do without it. A new call needs its declaration in the header and its
 * one-line body here.
 */
#include "support/ui/window_store.h"

#include "data/store/app_database.h"
#include "support/store_fixture.h"

namespace rurevuru::test {

// Only binds the reference; the store is not opened or asked for anything.
WindowStore::WindowStore(AppDatabase& db) : m_db(db) {}

// Passes the store's raw SQLite handle through. The handle class neither keeps nor closes it.
sqlite3* WindowStore::ready() const
{
    return m_db.ready();
}

QString WindowStore::filePath() const
{
    return m_db.filePath();
}

// Asked of the store at each call, as are the three below, so an answer holds for that moment
// only.
bool WindowStore::applyingRemote() const
{
    return m_db.applyingRemote();
}

StoreTables WindowStore::deliveringTables() const
{
    return m_db.deliveringTables();
}

quint64 WindowStore::announcedEvents() const
{
    return m_db.announcedEvents();
}

quint64 WindowStore::deliveringEvent() const
{
    return m_db.deliveringEvent();
}

void WindowStore::notify() const
{
    m_db.notify();
}

// The overload is chosen by the argument: with tables given, the store's own overload for tables
// is called, not the plain one.
void WindowStore::notify(StoreTables tables) const
{
    m_db.notify(tables);
}

// The op is always passed on, so the default that counts is the one in this class's header, not
// one the store may declare. The same goes for the other calls with defaults.
void WindowStore::enqueueOutbox(const QString& entityType, const QString& entityKey, const QString& op) const
{
    m_db.enqueueOutbox(entityType, entityKey, op);
}

std::vector<RowMap> WindowStore::pendingOutbox() const
{
    return m_db.pendingOutbox();
}

// Takes row ids, not the rows that pendingOutbox returns, so the caller has to pick the ids out.
void WindowStore::clearOutboxRows(const std::vector<std::int64_t>& ids) const
{
    m_db.clearOutboxRows(ids);
}

int WindowStore::pendingOutboxCount() const
{
    return m_db.pendingOutboxCount();
}

// The fallback goes along to the store, which decides when to use it; no empty value is replaced
// here.
QString WindowStore::getSetting(const QString& key, const QString& fallback) const
{
    return m_db.getSetting(key, fallback);
}

void WindowStore::setSetting(const QString& key, const QString& value) const
{
    m_db.setSetting(key, value);
}

void WindowStore::setSessionUser() const
{
    m_db.setSessionUser();
}

void WindowStore::clearAccountData() const
{
    m_db.clearAccountData();
}

// The empty optional is passed on as it is, so the caller has to test it before reading the
// character.
std::optional<Character> WindowStore::characterByUuid(const QString& uuid) const
{
    return m_db.characterByUuid(uuid);
}

// The sheet is a reference that can be written to: whatever the store changes in it, the caller
// sees in its own object.
Character WindowStore::createCharacter(bool isNpc, const QString& name, SheetData& sheet) const
{
    return m_db.createCharacter(isNpc, name, sheet);
}

// Here the sheet is const, unlike in createCharacter, so the caller's object stays as it was.
void WindowStore::saveCharacter(const Character& character, const SheetData& sheet) const
{
    m_db.saveCharacter(character, sheet);
}

// Takes no wanted state, unlike archiveCharacter, which is told which way to go.
void WindowStore::toggleFavorite(const Character& character) const
{
    m_db.toggleFavorite(character);
}

void WindowStore::archiveCharacter(const Character& character, bool archived) const
{
    m_db.archiveCharacter(character, archived);
}

void WindowStore::insertCharacterCopy(const RowMap& row) const
{
    m_db.insertCharacterCopy(row);
}

// An empty characterUuid or uuid reaches the store as an empty optional, not as an empty string;
// the two are different values.
Npc WindowStore::createNpc(const QString& name, const QString& dataJson, const std::optional<QString>& characterUuid, bool isLite, const std::optional<QString>& uuid) const
{
    return m_db.createNpc(name, dataJson, characterUuid, isLite, uuid);
}

// The name comes last and is optional, while createNpc takes it first. Both texts are strings, so
// mixing them up still compiles.
void WindowStore::saveNpc(const Npc& npc, const QString& dataJson, const std::optional<QString>& name) const
{
    m_db.saveNpc(npc, dataJson, name);
}

void WindowStore::archiveNpc(const Npc& npc, bool archived) const
{
    m_db.archiveNpc(npc, archived);
}

std::vector<Npc> WindowStore::activeNpcs() const
{
    return m_db.activeNpcs();
}

Campaign WindowStore::createCampaign(const QString& name, const QString& notes, const QString& dataJson) const
{
    return m_db.createCampaign(name, notes, dataJson);
}

void WindowStore::saveCampaign(const Campaign& campaign, const QString& dataJson) const
{
    m_db.saveCampaign(campaign, dataJson);
}

void WindowStore::deleteCampaign(const QString& campaignUuid) const
{
    m_db.deleteCampaign(campaignUuid);
}

// The character stands between two plain strings, and a QString turns into an optional by itself,
// so the compiler does not notice swapped arguments.
void WindowStore::addMember(const QString& campaignUuid, const QString& displayName, const std::optional<QString>& characterUuid, const QString& role) const
{
    m_db.addMember(campaignUuid, displayName, characterUuid, role);
}

std::vector<CampaignMember> WindowStore::allMembers() const
{
    return m_db.allMembers();
}

// Five of the arguments are plain strings: notes, title, gmNotes, location and summary. Their
// order here has to follow the store's, because a swap compiles and only shows in the data.
CalendarSession WindowStore::createSession(const std::optional<QString>& campaignUuid, const std::optional<Timestamp>& endsAt, const QString& notes, const Timestamp& startsAt, const QString& title, const QString& gmNotes, const QString& location, const QString& summary, const std::optional<QString>& uuid) const
{
    return m_db.createSession(campaignUuid, endsAt, notes, startsAt, title, gmNotes, location, summary, uuid);
}

// The optional flag has three states: true, false and not given. Passing false is therefore not
// the same as leaving it out.
void WindowStore::updateSession(std::int64_t id, const QString& uuid, std::optional<bool> starsWishesPrompted, const SessionChanges& changes) const
{
    m_db.updateSession(id, uuid, starsWishesPrompted, changes);
}

// Ownership of the query moves through to the caller; the handle keeps no share in it. That holds
// for each watch call below.
std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> WindowStore::watchSessions() const
{
    return m_db.watchSessions();
}

void WindowStore::pin(const QString& type, const QString& entityId) const
{
    m_db.pin(type, entityId);
}

void WindowStore::unpin(const QString& type, const QString& entityId) const
{
    m_db.unpin(type, entityId);
}

void WindowStore::togglePin(const QString& type, const QString& entityId) const
{
    m_db.togglePin(type, entityId);
}

bool WindowStore::isPinned(const QString& type, const QString& entityId) const
{
    return m_db.isPinned(type, entityId);
}

// Hands over the whole list in the caller's order, without sorting it or dropping duplicates.
void WindowStore::reorderPins(const std::vector<EntityPin>& pins) const
{
    m_db.reorderPins(pins);
}

std::vector<EntityPin> WindowStore::allPins() const
{
    return m_db.allPins();
}

// An empty kind is passed as no value, while the query is a plain string and has no such state.
std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>> WindowStore::watchCatalog(const std::optional<QString>& kind, const QString& query) const
{
    return m_db.watchCatalog(kind, query);
}

// The JSON comes first here, before kind and name, whereas createNpc and createCampaign begin with
// the name.
CatalogEntry WindowStore::addHomebrew(const QString& dataJson, const QString& kind, const QString& name, const QString& source, const std::optional<QString>& uuid) const
{
    return m_db.addHomebrew(dataJson, kind, name, source, uuid);
}

// Takes the wanted state, unlike togglePin and toggleFavorite, which are given none.
void WindowStore::toggleCatalogFavorite(const QString& catalogUuid, bool isFavorite) const
{
    m_db.toggleCatalogFavorite(catalogUuid, isFavorite);
}

std::unique_ptr<LiveQuery<std::vector<CatalogFavorite>>> WindowStore::watchCatalogFavorites() const
{
    return m_db.watchCatalogFavorites();
}

Encounter WindowStore::createEncounter(const QString& name, const std::optional<QString>& campaignUuid) const
{
    return m_db.createEncounter(name, campaignUuid);
}

void WindowStore::setActiveEncounter(const QString& encounterUuid) const
{
    m_db.setActiveEncounter(encounterUuid);
}

void WindowStore::endEncounter(const QString& encounterUuid) const
{
    m_db.endEncounter(encounterUuid);
}

// Each part is optional, so a round or turn of 0 and an isActive of false are real values and
// differ from a part left out.
void WindowStore::updateEncounter(const QString& encounterUuid, std::optional<bool> isActive,
                                  std::optional<std::int64_t> round, std::optional<std::int64_t> turnIndex) const
{
    m_db.updateEncounter(encounterUuid, isActive, round, turnIndex);
}

std::unique_ptr<LiveQuery<std::vector<Encounter>>> WindowStore::watchEncounters() const
{
    return m_db.watchEncounters();
}

// Four integers stand in a row: initiative, ac, hp, maxHp. With 12, 15, 7, 20 a swap of hp and
// maxHp would compile and give 20 of 7.
void WindowStore::addCombatant(const QString& encounterUuid, const QString& name, const QString& sourceType, std::int64_t initiative, std::int64_t ac, std::int64_t hp, std::int64_t maxHp, bool isHidden, const std::optional<QString>& sourceUuid) const
{
    m_db.addCombatant(encounterUuid, name, sourceType, initiative, ac, hp, maxHp, isHidden, sourceUuid);
}

void WindowStore::updateCombatant(std::int64_t combatantId, const CombatantChanges& changes) const
{
    m_db.updateCombatant(combatantId, changes);
}

// The optional result is passed on, so a caller that reads the passed turn has to test for it
// first.
std::optional<TurnPassed> WindowStore::removeCombatant(std::int64_t combatantId) const
{
    return m_db.removeCombatant(combatantId);
}

// Returns a list of its own at once, while watchCombatants below returns a query object for the
// same kind of rows.
std::vector<Combatant> WindowStore::combatantsOf(const QString& encounterUuid) const
{
    return m_db.combatantsOf(encounterUuid);
}

std::unique_ptr<LiveQuery<std::vector<Combatant>>> WindowStore::watchCombatants(const QString& encounterUuid) const
{
    return m_db.watchCombatants(encounterUuid);
}

void WindowStore::logCombat(const QString& encounterUuid, const QString& message) const
{
    m_db.logCombat(encounterUuid, message);
}

std::unique_ptr<LiveQuery<std::vector<CombatLog>>> WindowStore::watchCombatLog(const QString& encounterUuid) const
{
    return m_db.watchCombatLog(encounterUuid);
}

void WindowStore::toggleContactFavorite(const Contact& contact) const
{
    m_db.toggleContactFavorite(contact);
}

void WindowStore::queueAddContact(const QString& username) const
{
    m_db.queueAddContact(username);
}

void WindowStore::queueShareSheet(const QString& sheetUuid, const QString& identity, const QString& permission) const
{
    m_db.queueShareSheet(sheetUuid, identity, permission);
}

void WindowStore::markAllNotificationsRead() const
{
    m_db.markAllNotificationsRead();
}

// The fingerprints go on as a plain pointer, null included; nothing is copied or owned here.
void WindowStore::applyRemotePull(const Json& snapshot, const std::vector<TakenRow>& taken, const pull::PulledFingerprints* fingerprints) const
{
    m_db.applyRemotePull(snapshot, taken, fingerprints);
}

void WindowStore::applyCatalogPull(const Json& reply) const
{
    m_db.applyCatalogPull(reply);
}

// The cast picks the overload for the store itself. Without it the argument would match this
// function exactly, and it would call itself without end.
void letEventsArrive(const WindowStore& db)
{
    letEventsArrive(static_cast<AppDatabase&>(db));
}

} // namespace rurevuru::test
