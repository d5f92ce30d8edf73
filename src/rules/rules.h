#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace rurevuru {

class RandomSource;

// The six ability keys in their fixed order, and their display names.
extern const QStringList abilityKeys;
extern const QStringList abilityNames;

enum class CasterType { none, full, half, pact };

// The member's name as stored in documents ("none", "full", "half", "pact").
QString casterTypeName(CasterType type);

// Ordered (ability key, value) pairs: the order of a table row is kept.
using AbilityValues = std::vector<std::pair<QString, int>>;

struct RaceDef
{
    QString name;
    AbilityValues bonuses;
    int speed = 30;
    std::vector<RaceDef> subraces;
    QString size = QStringLiteral("Medium");
};

struct ClassDef
{
    QString name;
    int hitDie = 8;
    QStringList saves;
    std::optional<QString> spellAbility;
    CasterType casterType = CasterType::none;
    AbilityValues multiclassPrereqs;
};

struct SkillDef
{
    QString key;
    QString label;
    QString ability;
};

struct ClassLevel
{
    QString name = QStringLiteral("Fighter");
    int level = 1;
};

const std::vector<RaceDef>& raceDefs();
const std::vector<ClassDef>& classDefs();
const std::vector<SkillDef>& skillDefs();
const QStringList& backgroundNames();

// Case-insensitive, untrimmed look-ups; a race's subraces are searched right after it.
const RaceDef* raceByName(const QString& name);
const ClassDef* classByName(const QString& name);

// floor((score - 10) / 2) and floor((level - 1) / 4) + 2, both rounding toward -infinity.
int abilityModifier(int score);
int proficiencyBonus(int level);

// The value with its sign: "+0", "+12", "-1". ("signed" itself is a C++ keyword.)
QString signedNumber(int value);

int rollHpGain(int hitDie, int conScore, RandomSource& random);
int averageHpGain(int hitDie, int conScore);
bool meetsMulticlass(const ClassDef& classDef, const std::map<QString, int>& scores);
int skillBonus(int score, bool proficient, bool expertise, int level);
int spellSaveDc(int score, int level);
int spellAttack(int score, int level);

} // namespace rurevuru
