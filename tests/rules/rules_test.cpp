/*
 * Pins the rules tables and formulas to literal values, so a changed row, order or rounding fails
 * here. The table tests read whole lists and single rows, the lookup tests cover how a name is
 * matched, and the formula tests work outwards from ordinary scores to the limits of int. Hit
 * point rolls take their randomness as an argument, which lets a scripted source fix the result
 * before a real one is checked by range.
 */
#include "rules/rules.h"
#include "support/fake_seams.h"

#include <gtest/gtest.h>
#include <limits>

namespace rurevuru {
namespace {

TEST(RulesTables, SizesAndOrder)
{
    EXPECT_EQ(abilityKeys, (QStringList{"str", "dex", "con", "int", "wis", "cha"}));
    EXPECT_EQ(abilityNames.size(), 6);
    // Names run parallel to the keys above: index 3 is "int" there and "Intelligence" here.
    EXPECT_EQ(abilityNames.at(3), "Intelligence");

    // Sizes are asserted rather than expected, because front() and back() on an empty table would
    // be undefined.
    ASSERT_EQ(raceDefs().size(), 9u);
    int subraces = 0;
    for (const RaceDef& race : raceDefs()) {
        subraces += int(race.subraces.size());
        EXPECT_EQ(race.size, "Medium");
    }
    EXPECT_EQ(subraces, 9);
    EXPECT_EQ(raceDefs().front().name, "Human");
    EXPECT_EQ(raceDefs().back().name, "Tiefling");
    // Bonus entries keep the table's order.
    const AbilityValues tiefling{{"int", 1}, {"cha", 2}};
    EXPECT_EQ(raceDefs().back().bonuses, tiefling);

    ASSERT_EQ(classDefs().size(), 12u);
    EXPECT_EQ(classDefs().front().name, "Barbarian");
    EXPECT_EQ(classDefs().back().name, "Wizard");

    ASSERT_EQ(skillDefs().size(), 18u);
    EXPECT_EQ(skillDefs().at(15).key, "sleight_of_hand");
    EXPECT_EQ(skillDefs().at(15).label, "Sleight of Hand");
    EXPECT_EQ(skillDefs().at(15).ability, "dex");

    ASSERT_EQ(backgroundNames().size(), 13);
    EXPECT_EQ(backgroundNames().at(4), "Folk Hero");
    EXPECT_EQ(backgroundNames().back(), "Urchin");
}

TEST(RulesTables, ClassRows)
{
    const ClassDef* fighter = classByName("Fighter");
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->hitDie, 10);
    // A spell ability does not make a caster: Fighter has "int" with CasterType::none, while Monk
    // has no ability at all. Neither field can be derived from the other.
    EXPECT_EQ(fighter->spellAbility, QString("int"));
    EXPECT_EQ(fighter->casterType, CasterType::none);

    const ClassDef* monk = classByName("Monk");
    ASSERT_NE(monk, nullptr);
    EXPECT_FALSE(monk->spellAbility.has_value());
    const AbilityValues monkPrereqs{{"dex", 13}, {"wis", 13}};
    EXPECT_EQ(monk->multiclassPrereqs, monkPrereqs);

    EXPECT_EQ(classByName("Warlock")->casterType, CasterType::pact);
    EXPECT_EQ(classByName("Ranger")->casterType, CasterType::half);
    EXPECT_EQ(casterTypeName(CasterType::full), "full");
    EXPECT_EQ(casterTypeName(CasterType::none), "none");
    EXPECT_EQ(casterTypeName(CasterType::half), "half");
    EXPECT_EQ(casterTypeName(CasterType::pact), "pact");
}

TEST(RulesLookup, RaceByName)
{
    // Subraces are found by the same call as races, in any letter case. The row found carries its
    // own speed, 30 here against 25 for Dwarf.
    const RaceDef* hill = raceByName("hill dwarf");
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->name, "Hill Dwarf");
    EXPECT_EQ(hill->speed, 30);
    EXPECT_EQ(hill->bonuses, (AbilityValues{{"wis", 1}}));

    const RaceDef* dwarf = raceByName("DWARF");
    ASSERT_NE(dwarf, nullptr);
    EXPECT_EQ(dwarf->speed, 25);
    EXPECT_EQ(dwarf->subraces.size(), 2u);

    EXPECT_EQ(raceByName("Wood Elf")->speed, 35);
    // Names are not trimmed, and an empty name finds nothing.
    EXPECT_EQ(raceByName("Elf "), nullptr);
    EXPECT_EQ(raceByName(""), nullptr);
    EXPECT_EQ(raceByName("Orc"), nullptr);
}

TEST(RulesLookup, ClassByName)
{
    const ClassDef* wizard = classByName("WIZARD");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->hitDie, 6);
    EXPECT_EQ(classByName("Artificer"), nullptr);
    EXPECT_EQ(classByName(" Wizard"), nullptr);
}

TEST(RulesFormulas, ModifierAndProficiency)
{
    // Half of score minus 10, rounded down. For 9 that is -0.5, so -1, where plain int division
    // would give 0; for -1 it is -5.5, so -6.
    const std::pair<int, int> modifiers[] = {{10, 0}, {11, 0},  {9, -1}, {8, -1}, {7, -2},
                                             {1, -5}, {30, 10}, {0, -5}, {-1, -6}};
    for (auto [score, mod] : modifiers)
        EXPECT_EQ(abilityModifier(score), mod) << score;

    // The bonus is 2 plus (level - 1) / 4 rounded down, with no clamp at either end: 21 gives 2 +
    // 5 = 7 and -4 gives 2 - 2 = 0.
    const std::pair<int, int> bonuses[] = {{1, 2},  {4, 2},  {5, 3},  {8, 3},  {9, 4}, {12, 4}, {13, 5},
                                           {16, 5}, {17, 6}, {20, 6}, {21, 7}, {0, 1}, {-3, 1}, {-4, 0}};
    for (auto [level, bonus] : bonuses)
        EXPECT_EQ(proficiencyBonus(level), bonus) << level;

    constexpr int maxInt = std::numeric_limits<int>::max();
    constexpr int minInt = std::numeric_limits<int>::min();
    // Subtracting 10 from minInt would overflow an int, yet the exact result is expected.
    EXPECT_EQ(abilityModifier(minInt), -1073741829);
    EXPECT_EQ(abilityModifier(maxInt), 1073741818);
    // By the formulas above, the modifier -1073741829 plus twice -536870911 is -2147483651, three
    // below minInt, so the sum must stop at minInt. The largest inputs give 2147483644, which
    // still fits; a wrapped sum would be negative.
    EXPECT_EQ(skillBonus(minInt, true, true, minInt), minInt);
    EXPECT_GT(skillBonus(maxInt, true, true, maxInt), 0);
}

TEST(RulesFormulas, SignedNumber)
{
    EXPECT_EQ(signedNumber(0), "+0");
    EXPECT_EQ(signedNumber(-1), "-1");
    EXPECT_EQ(signedNumber(12), "+12");
}

TEST(RulesFormulas, HitPointGains)
{
    struct Case
    {
        // The average is half the die plus 1 plus the modifier: 10 and 14 give 5 + 1 + 2 = 8.
        // There is no floor, so 6 and 1 give 4 - 5 = -1.
        int hitDie, con, average;
    };
    const Case cases[] = {{10, 14, 8}, {12, 8, 6},  {6, 1, -1}, {6, 10, 4},
                          {8, 10, 5},  {10, 10, 6}, {12, 10, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(averageHpGain(c.hitDie, c.con), c.average) << c.hitDie << " " << c.con;

    // Scripted numbers count from zero: 0 is a rolled 1, and with con 3 the gain is 1 - 4 = -3.
    test::FakeRandomSource lowest({0});
    EXPECT_EQ(rollHpGain(6, 3, lowest), -3);
    test::FakeRandomSource highest({7});
    EXPECT_EQ(rollHpGain(8, 10, highest), 8);
    // A die without sides still counts as a rolled 1.
    test::FakeRandomSource any({0});
    EXPECT_EQ(rollHpGain(0, 10, any), 1);

    SystemRandomSource real;
    for (int i = 0; i < 200; ++i) {
        const int gain = rollHpGain(8, 10, real);
        EXPECT_GE(gain, 1);
        EXPECT_LE(gain, 8);
    }
}

TEST(RulesFormulas, Multiclass)
{
    const ClassDef& paladin = *classByName("Paladin");
    EXPECT_FALSE(meetsMulticlass(paladin, {{"str", 13}}));
    EXPECT_TRUE(meetsMulticlass(paladin, {{"str", 13}, {"cha", 13}}));
    EXPECT_FALSE(meetsMulticlass(paladin, {{"str", 13}, {"cha", 12}}));
    EXPECT_TRUE(meetsMulticlass(*classByName("Monk"), {{"dex", 13}, {"wis", 13}}));
    // With no scores given no class may be entered, so a class row whose prerequisites were left
    // empty would show up here if it let everyone in.
    for (const ClassDef& def : classDefs())
        EXPECT_FALSE(meetsMulticlass(def, {})) << def.name.toStdString();
}

TEST(RulesFormulas, SkillsAndSpellcasting)
{
    struct Case
    {
        int score;
        bool proficient, expertise;
        int level, bonus;
    };
    // Expertise doubles proficiency only when both flags are set: at level 5 the score 14 gives 2
    // + 6 = 8, but expertise alone gives 2 + 3 = 5.
    const Case cases[] = {{14, false, false, 1, 2},
                          {14, true, false, 1, 4},
                          {14, true, true, 5, 8},
                          {14, false, true, 5, 5},
                          {8, true, false, 17, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(skillBonus(c.score, c.proficient, c.expertise, c.level), c.bonus);

    // The save adds 8 to the attack bonus: 8 + 3 + 2 = 13 against 3 + 2 = 5.
    EXPECT_EQ(spellSaveDc(16, 1), 13);
    EXPECT_EQ(spellAttack(16, 1), 5);
    EXPECT_EQ(spellSaveDc(10, 17), 14);
    EXPECT_EQ(spellAttack(9, 0), 0);
}

} // namespace
} // namespace rurevuru
