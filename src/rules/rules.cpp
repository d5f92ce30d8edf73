/*
 * Works out modifiers, proficiency, hit points, skill and spell numbers, and looks up races and
 * classes by name. The score and level formulas share two 64-bit helpers, add their results while
 * still wide, and narrow once at the end through saturate, so extreme inputs stop at the int
 * limits instead of overflowing. Nothing here keeps state; the dice source comes from the caller.
 */
#include "rules/rules.h"

#include "platform/random_source.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rurevuru {

namespace {

// Integer division rounding toward negative infinity.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Division truncates toward zero, so an inexact quotient of mixed signs is one too high: for a
    // score of 7, -3 / 2 gives -1 and becomes -2.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Sums of large scores and levels must not wrap around.
int saturate(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t modifierOf(int score)
{
    return floorDiv(std::int64_t{score} - 10, 2);
}
std::int64_t proficiencyOf(int level)
{
    return floorDiv(std::int64_t{level} - 1, 4) + 2;
}

} // namespace

QString casterTypeName(CasterType type)
{
    switch (type) {
    case CasterType::full:
        return QStringLiteral("full");
    case CasterType::half:
        return QStringLiteral("half");
    case CasterType::pact:
        return QStringLiteral("pact");
    case CasterType::none:
        break;
    }
    return QStringLiteral("none");
}

const RaceDef* raceByName(const QString& name)
{
    const QString wanted = name.toLower();
    for (const RaceDef& race : raceDefs()) {
        if (race.name.toLower() == wanted)
            return &race;
        // Subraces are searched one level deep only.
        for (const RaceDef& sub : race.subraces) {
            if (sub.name.toLower() == wanted)
                return &sub;
        }
    }
    return nullptr;
}

const ClassDef* classByName(const QString& name)
{
    const QString wanted = name.toLower();
    for (const ClassDef& def : classDefs()) {
        if (def.name.toLower() == wanted)
            return &def;
    }
    return nullptr;
}

int abilityModifier(int score)
{
    return saturate(modifierOf(score));
}

int proficiencyBonus(int level)
{
    return saturate(proficiencyOf(level));
}

QString signedNumber(int value)
{
    return value < 0 ? QString::number(value) : QStringLiteral("+") + QString::number(value);
}

int rollHpGain(int hitDie, int conScore, RandomSource& random)
{
    // A die with fewer than one face cannot be rolled; it counts as a one-sided die.
    const int faces = std::max(hitDie, 1);
    const std::int64_t roll = std::int64_t{random.nextInt(faces)} + 1;
    // A low score can outweigh the roll: a 1 with score 6 gives 1 - 2 = -1.
    return saturate(roll + modifierOf(conScore));
}

int averageHpGain(int hitDie, int conScore)
{
    // Die 8 with score 14 gives 4 + 1 + 2 = 7.
    return saturate(floorDiv(hitDie, 2) + 1 + modifierOf(conScore));
}

bool meetsMulticlass(const ClassDef& classDef, const std::map<QString, int>& scores)
{
    for (const auto& [ability, minimum] : classDef.multiclassPrereqs) {
        const auto found = scores.find(ability);
        // An ability missing from the map counts as 10, so it fails a minimum of 13 but passes one
        // of 10.
        const int score = found == scores.end() ? 10 : found->second;
        if (score < minimum)
            return false;
    }
    return true;
}

int skillBonus(int score, bool proficient, bool expertise, int level)
{
    std::int64_t total = modifierOf(score);
    if (proficient)
        total += proficiencyOf(level);
    // Independent of proficient: at level 5 with score 16 both give 3 + 3 + 3 = 9, expertise alone
    // 6.
    if (expertise)
        total += proficiencyOf(level);
    return saturate(total);
}

int spellSaveDc(int score, int level)
{
    return saturate(8 + proficiencyOf(level) + modifierOf(score));
}

int spellAttack(int score, int level)
{
    return saturate(proficiencyOf(level) + modifierOf(score));
}

} // namespace rurevuru
