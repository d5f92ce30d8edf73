#pragma once

#include "data/store/combatant_changes.h"
#include "data/store/live_query.h"
#include "data/store/models.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for encounters, their combatants and their log, for code that needs
// nothing else of the store (see characters.h). Each does what the store's member of the
// same name does.
namespace store {

Encounter createEncounter(AppDatabase& db, const QString& name, const std::optional<QString>& campaignUuid);
void updateEncounter(AppDatabase& db, const QString& encounterUuid,
                     std::optional<bool> isActive = std::nullopt,
                     std::optional<std::int64_t> round = std::nullopt,
                     std::optional<std::int64_t> turnIndex = std::nullopt);
void setActiveEncounter(AppDatabase& db, const QString& encounterUuid);
void endEncounter(AppDatabase& db, const QString& encounterUuid);
std::optional<Encounter> encounterByUuid(AppDatabase& db, const QString& encounterUuid);
std::unique_ptr<LiveQuery<std::vector<Encounter>>> watchEncounters(AppDatabase& db);

void addCombatant(AppDatabase& db, const QString& encounterUuid, const QString& name,
                  const QString& sourceType, std::int64_t initiative, std::int64_t ac, std::int64_t hp,
                  std::int64_t maxHp, bool isHidden = false,
                  const std::optional<QString>& sourceUuid = std::nullopt);
void addCombatants(AppDatabase& db, const QString& encounterUuid,
                   const std::vector<NewCombatant>& combatants);
void updateCombatant(AppDatabase& db, std::int64_t combatantId, const CombatantChanges& changes);
std::optional<TurnPassed> removeCombatant(AppDatabase& db, std::int64_t combatantId);
std::vector<Combatant> combatantsOf(AppDatabase& db, const QString& encounterUuid);
std::unique_ptr<LiveQuery<std::vector<Combatant>>> watchCombatants(AppDatabase& db,
                                                                   const QString& encounterUuid);
std::unique_ptr<LiveQuery<std::map<QString, std::int64_t>>> watchCombatantCounts(AppDatabase& db);

void logCombat(AppDatabase& db, const QString& encounterUuid, const QString& message);

// Runs the writes as one: they are stored together and announced once, when the last is
// done, as one change to all their tables (a press that adds a whole party would otherwise
// have the page's lists read again for every combatant). What they wrote before a throw
// out of them is undone.
void writeTogether(AppDatabase& db, const std::function<void()>& writes);
std::unique_ptr<LiveQuery<std::vector<CombatLog>>> watchCombatLog(AppDatabase& db,
                                                                  const QString& encounterUuid);

} // namespace store
} // namespace rurevuru
