/*
 * Builds the character class definitions once and shares them by const reference. Each row passes
 * through a small helper that turns positional arguments into a ClassDef, so the table reads in
 * columns.
 */
#include "rules/rules.h"

namespace rurevuru {

namespace {

ClassDef cls(const char* name, int hitDie, QStringList saves, const char* spellAbility, CasterType casterType,
             AbilityValues multiclassPrereqs)
{
    ClassDef def;
    def.name = QString::fromUtf8(name);
    def.hitDie = hitDie;
    def.saves = std::move(saves);
    // A null pointer, as for Barbarian and Monk, leaves the field at its default. A set ability
    // does not imply a caster type: Fighter and Rogue carry "int" with none.
    if (spellAbility)
        def.spellAbility = QString::fromUtf8(spellAbility);
    def.casterType = casterType;
    def.multiclassPrereqs = std::move(multiclassPrereqs);
    return def;
}

// An initializer list has const elements, so the vector copies each ClassDef out of it; this cost
// is paid once.
std::vector<ClassDef> buildClassTable()
{
    using enum CasterType;
    // clang-format off
    return {
        //  Class        Hit die  Saving throws     Spell ability  Caster  Multiclass minimums
        cls("Barbarian", 12,      {"str", "con"},   nullptr,       none,   {{"str", 13}}),
        cls("Bard",       8,      {"dex", "cha"},   "cha",         full,   {{"cha", 13}}),
        cls("Cleric",     8,      {"wis", "cha"},   "wis",         full,   {{"wis", 13}}),
        cls("Druid",      8,      {"int", "wis"},   "wis",         full,   {{"wis", 13}}),
        cls("Fighter",   10,      {"str", "con"},   "int",         none,   {{"str", 13}}),
        cls("Monk",       8,      {"str", "dex"},   nullptr,       none,   {{"dex", 13}, {"wis", 13}}),
        cls("Paladin",   10,      {"wis", "cha"},   "cha",         half,   {{"str", 13}, {"cha", 13}}),
        cls("Ranger",    10,      {"str", "dex"},   "wis",         half,   {{"dex", 13}, {"wis", 13}}),
        cls("Rogue",      8,      {"dex", "int"},   "int",         none,   {{"dex", 13}}),
        cls("Sorcerer",   6,      {"con", "cha"},   "cha",         full,   {{"cha", 13}}),
        cls("Warlock",    8,      {"wis", "cha"},   "cha",         pact,   {{"cha", 13}}),
        cls("Wizard",     6,      {"int", "wis"},   "int",         full,   {{"int", 13}}),
    };
    // clang-format on
}

} // namespace

const std::vector<ClassDef>& classDefs()
{
    // Built on the first call, under the language's thread-safe initialisation, so code running
    // during static start-up also gets a filled table.
    static const std::vector<ClassDef> table = buildClassTable();
    return table;
}

} // namespace rurevuru
