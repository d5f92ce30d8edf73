/*
 * Checks the games that draw a random entry from a table, together with the tables themselves. The
 * card, name and loot states hold a chosen list and a result that stays empty until something is
 * drawn; choosing a list empties it again. The encounter and oracle states have no list to choose
 * and simply roll. Fake draws pin down which entry comes out and in what order the draws are used,
 * while a long run on the system's randomness shows that every entry can be reached.
 */
#include "features/games/content/encounter_foes.h"
#include "features/games/content/encounter_terrains.h"
#include "features/games/content/encounter_twists.h"
#include "features/games/content/loot_tables.h"
#include "features/games/content/name_lists.h"
#include "features/games/content/oracle_answers.h"
#include "features/games/content/prompt_decks.h"
#include "features/games/randomizer/encounter_builder_game_state.h"
#include "features/games/randomizer/loot_spinner_game_state.h"
#include "features/games/randomizer/name_generator_game_state.h"
#include "features/games/randomizer/oracle_game_state.h"
#include "features/games/randomizer/pick_card_game_state.h"
#include "support/fake_seams.h"

#include <QSet>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Keeps the table's order, so the comparisons below check the order of the lists as well as their
// presence.
QStringList keysOf(const QList<KeyedTexts>& table)
{
    QStringList keys;
    for (const KeyedTexts& list : table)
        keys.append(list.key);
    return keys;
}

TEST(RandomizerContent, TablesHoldTheirListsInOrderWithTheirTypography)
{
    // The order matters beyond looks: the first key of each table is also the list its game starts
    // with, as the test of the starting choices shows.
    EXPECT_EQ(keysOf(promptDecks()), QStringList({"hook", "twist", "npc", "loot"}));
    EXPECT_EQ(keysOf(nameLists()), QStringList({"tavern", "npc", "ship", "place"}));
    EXPECT_EQ(keysOf(lootTables()), QStringList({"common", "uncommon", "story"}));
    // Taking the addresses works only while these functions return references; a return by value
    // would not compile here.
    for (const auto* table : {&promptDecks(), &nameLists(), &lootTables()}) {
        for (const KeyedTexts& list : *table)
            EXPECT_EQ(list.texts.size(), 5) << list.key.toStdString();
    }
    EXPECT_EQ(oracleAnswers().size(), 10);
    EXPECT_EQ(encounterTerrains().size(), 6);
    EXPECT_EQ(encounterFoes().size(), 6);
    EXPECT_EQ(encounterTwists().size(), 6);
    // These entries hold a curly apostrophe or a long dash, which plain ASCII quotes or hyphens
    // would not equal.
    EXPECT_EQ(textsOf(promptDecks(), "hook").at(1),
              QString::fromUtf8("The innkeeper pays in coins stamped with a dead king\u2019s face."));
    EXPECT_EQ(textsOf(promptDecks(), "twist").at(3),
              QString::fromUtf8("The map is a week out of date\u2014and that matters."));
    EXPECT_EQ(oracleAnswers().first(), QString::fromUtf8("Yes \u2014 and fortune rides with you."));
    EXPECT_EQ(textsOf(lootTables(), "common").at(3),
              QString::fromUtf8("A set of thieves\u2019 tools (well used)"));
    // A key that is not in the table gives an empty list and not an error.
    EXPECT_TRUE(textsOf(nameLists(), "dragon").isEmpty());
}

TEST(RandomizerGameStates, ChipLabels)
{
    // The two columns follow different rules. The card game knows hook, twist and npc, and labels
    // everything else "Loot", even "tavern" or an empty key. The other two raise the first letter,
    // so npc becomes "Npc", and an empty key must come back empty.
    const struct
    {
        const char* key;
        const char* deck;  // pick a card
        const char* other; // name generator and loot spinner
    } cases[] = {
        {"hook", "Hook", "Hook"}, {"twist", "Twist", "Twist"},  {"npc", "NPC", "Npc"},
        {"loot", "Loot", "Loot"}, {"tavern", "Loot", "Tavern"}, {"uncommon", "Loot", "Uncommon"},
        {"", "Loot", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickCardGameState::chipLabel(QString::fromLatin1(c.key)), QString::fromLatin1(c.deck))
            << c.key;
        EXPECT_EQ(NameGeneratorGameState::chipLabel(QString::fromLatin1(c.key)), QString::fromLatin1(c.other))
            << c.key;
        EXPECT_EQ(LootSpinnerGameState::chipLabel(QString::fromLatin1(c.key)), QString::fromLatin1(c.other))
            << c.key;
    }
}

TEST(RandomizerGameStates, ChoosingAnyChipClearsTheResultAndEveryEntryCanBeDrawn)
{
    // These states draw from the system's randomness, so the checks below ask whether a result
    // belongs to the right list, never which one it is.
    SystemRandomSource random;
    PickCardGameState cards(random);
    NameGeneratorGameState names(random);
    LootSpinnerGameState loot(random);
    EXPECT_EQ(cards.deck(), QStringLiteral("hook"));
    EXPECT_EQ(names.kind(), QStringLiteral("tavern"));
    EXPECT_EQ(loot.tier(), QStringLiteral("common"));
    EXPECT_FALSE(cards.result() || names.result() || loot.result());

    cards.draw();
    ASSERT_TRUE(cards.result());
    // Choosing the list that is already selected is not a no-op: it drops the result as any other
    // choice does.
    cards.choose(QStringLiteral("hook")); // the chip already selected
    EXPECT_FALSE(cards.result());
    cards.choose(QStringLiteral("npc"));
    QSet<QString> seen;
    // With five entries and even draws, the chance that a given one never shows in 400 is 0.8 to
    // the power 400, about 1 in 10^39, so this does not fail by bad luck.
    for (int i = 0; i < 400; ++i) {
        cards.draw();
        seen.insert(*cards.result());
    }
    const QStringList npcs = textsOf(promptDecks(), "npc");
    // Equality works both ways: every npc entry came up, and nothing from another deck did.
    EXPECT_EQ(seen, QSet<QString>(npcs.begin(), npcs.end()));

    names.choose(QStringLiteral("ship"));
    names.generate();
    EXPECT_TRUE(textsOf(nameLists(), "ship").contains(*names.result()));
    names.choose(QStringLiteral("place"));
    EXPECT_FALSE(names.result());
    loot.choose(QStringLiteral("story"));
    loot.spin();
    EXPECT_TRUE(textsOf(lootTables(), "story").contains(*loot.result()));
    // The same rule holds for loot: choosing "story" again clears what was just spun.
    loot.choose(QStringLiteral("story"));
    EXPECT_FALSE(loot.result());
}

TEST(RandomizerGameStates, TheSameEntryMayComeTwiceInARow)
{
    // One draw is used per card, and both are 2, so an entry may repeat at once. The deck is still
    // the starting one, hook.
    test::FakeRandomSource random({2, 2});
    PickCardGameState cards(random);
    cards.draw();
    const QString first = *cards.result();
    cards.draw();
    EXPECT_EQ(*cards.result(), first);
    EXPECT_EQ(first, textsOf(promptDecks(), "hook").at(2));
}

TEST(RandomizerGameStates, EncounterDrawsTerrainFoeTwistInOrderAndTheOracleAnswers)
{
    // Each roll uses three draws, for terrain, foe and twist: 1, 4, 5 and then 0, 2, 3. The 7 is
    // left for the oracle, which shares the source. Building either state must use no draw, or
    // every later value would shift by one.
    test::FakeRandomSource random({1, 4, 5, 0, 2, 3, 7});
    EncounterBuilderGameState encounter(random);
    EXPECT_FALSE(encounter.rolled());
    // Before the first roll all three parts are empty, not drawn in advance.
    EXPECT_FALSE(encounter.terrain() || encounter.foe() || encounter.twist());
    encounter.roll();
    EXPECT_EQ(encounter.terrain(), encounterTerrains().at(1));
    EXPECT_EQ(encounter.foe(), encounterFoes().at(4));
    EXPECT_EQ(encounter.twist(), encounterTwists().at(5));
    encounter.roll();
    EXPECT_EQ(encounter.terrain(), encounterTerrains().at(0));
    EXPECT_EQ(encounter.foe(), encounterFoes().at(2));
    EXPECT_EQ(encounter.twist(), encounterTwists().at(3));
    OracleGameState oracle(random);
    // The oracle likewise has no omen until it is rolled.
    EXPECT_FALSE(oracle.omen());
    oracle.roll();
    EXPECT_EQ(oracle.omen(), oracleAnswers().at(7));
}

} // namespace
} // namespace rurevuru
