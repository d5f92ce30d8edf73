/*
 * Forwards encounter, combatant and log calls to the AppDatabase passed in, so their rules stay in
 * that class. The exception is writeTogether, which opens a savepoint on the same store's
 * connection around a callback; callers put several of the other calls inside it to have them
 * stored as one.
 */
#include "data/store/combat.h"

#include "data/store/app_database.h"
#include "data/store/app_database_savepoint.h"

namespace rurevuru::store {

Encounter createEncounter(AppDatabase& db, const QString& name, const std::optional<QString>& campaignUuid)
{
    return db.createEncounter(name, campaignUuid);
}

// Unset fields travel on as nullopt, which is distinct from false or 0: passing only round = 3
// hands over no value for isActive and turnIndex.
void updateEncounter(AppDatabase& db, const QString& encounterUuid, std::optional<bool> isActive,
                     std::optional<std::int64_t> round, std::optional<std::int64_t> turnIndex)
{
    db.updateEncounter(encounterUuid, isActive, round, turnIndex);
}

void setActiveEncounter(AppDatabase& db, const QString& encounterUuid)
{
    db.setActiveEncounter(encounterUuid);
}

void endEncounter(AppDatabase& db, const QString& encounterUuid)
{
    db.endEncounter(encounterUuid);
}

std::optional<Encounter> encounterByUuid(AppDatabase& db, const QString& encounterUuid)
{
    return db.encounterByUuid(encounterUuid);
}

std::unique_ptr<LiveQuery<std::vector<Encounter>>> watchEncounters(AppDatabase& db)
{
    return db.watchEncounters();
}

// initiative, ac, hp and maxHp share one type, so swapped arguments still compile: 15, 12, 7, 9
// means initiative 15, ac 12 and hp 7 with maxHp 9.
void addCombatant(AppDatabase& db, const QString& encounterUuid, const QString& name,
                  const QString& sourceType, std::int64_t initiative, std::int64_t ac, std::int64_t hp,
                  std::int64_t maxHp, bool isHidden, const std::optional<QString>& sourceUuid)
{
    db.addCombatant(encounterUuid, name, sourceType, initiative, ac, hp, maxHp, isHidden, sourceUuid);
}

void addCombatants(AppDatabase& db, const QString& encounterUuid, const std::vector<NewCombatant>& combatants)
{
    db.addCombatants(encounterUuid, combatants);
}

void updateCombatant(AppDatabase& db, std::int64_t combatantId, const CombatantChanges& changes)
{
    db.updateCombatant(combatantId, changes);
}

std::optional<TurnPassed> removeCombatant(AppDatabase& db, std::int64_t combatantId)
{
    return db.removeCombatant(combatantId);
}

std::vector<Combatant> combatantsOf(AppDatabase& db, const QString& encounterUuid)
{
    return db.combatantsOf(encounterUuid);
}

std::unique_ptr<LiveQuery<std::vector<Combatant>>> watchCombatants(AppDatabase& db,
                                                                   const QString& encounterUuid)
{
    return db.watchCombatants(encounterUuid);
}

std::unique_ptr<LiveQuery<std::map<QString, std::int64_t>>> watchCombatantCounts(AppDatabase& db)
{
    return db.watchCombatantCounts();
}

void logCombat(AppDatabase& db, const QString& encounterUuid, const QString& message)
{
    db.logCombat(encounterUuid, message);
}

std::unique_ptr<LiveQuery<std::vector<CombatLog>>> watchCombatLog(AppDatabase& db,
                                                                  const QString& encounterUuid)
{
    return db.watchCombatLog(encounterUuid);
}

void writeTogether(AppDatabase& db, const std::function<void()>& writes)
{
    // The callback must run between opening and release. If it throws, release() is skipped and
    // the destructor meets an unreleased savepoint, which is what undoes the writes made so far;
    // the exception still reaches the caller.
    Savepoint together(db.ready(), "combat_together");
    writes();
    together.release();
}

} // namespace rurevuru::store
