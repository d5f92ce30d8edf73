#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace rurevuru {

// The columns AppDatabase::updateCombatant may change; an unset one is left as stored.
struct CombatantChanges
{
    std::optional<QString> name;
    std::optional<std::int64_t> initiative;
    std::optional<std::int64_t> ac;
    std::optional<std::int64_t> hp;
    std::optional<std::int64_t> maxHp;
    std::optional<bool> isHidden;
    std::optional<std::int64_t> deathSavesSuccess;
    std::optional<std::int64_t> deathSavesFail;
    std::optional<QString> conditions;
};

// One combatant joining an encounter, as AppDatabase::addCombatants stores it.
struct NewCombatant
{
    QString name;
    QString sourceType;
    std::int64_t initiative = 0;
    std::int64_t ac = 10;
    std::int64_t hp = 10;
    std::int64_t maxHp = 10;
    bool isHidden = false;
    std::optional<QString> sourceUuid;
};

// Whom the turn passed to, and in which round, when the combatant whose turn it was left.
struct TurnPassed
{
    std::int64_t round = 1;
    QString name;
};

} // namespace rurevuru
