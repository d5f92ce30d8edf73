/*
 * Checks the parts of the games feature that can be called without building a screen: the catalog
 * and its icons, the game id taken from a path, the grid's sizes and the random draws. The lookup,
 * path and size tests run tables of inputs through one or two functions and print the input on
 * failure, so the broken row can be told. The random test uses scripted draws where it expects an
 * exact result, and the system source where it checks only a property that holds for any draw.
 */
#include "features/games/game_catalog.h"
#include "features/games/game_random.h"
#include "features/games/games_grid.h"
#include "features/games/games_host_screen.h"
#include "support/fake_seams.h"
#include "theme/icons.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(GameCatalog, LooksGamesUpByTheirExactId)
{
    const struct
    {
        const char* id;
        const char* title; // null: no game
    } cases[] = {
        {"puzzle-builder", "Puzzle builder"},
        {"jeopardy", "Jeopardy"},
        {"dice-poker", "Dice poker"},
        {"puzzle", nullptr},    // the file name of its web page, not its id
        {"Jeopardy", nullptr},  // case matters
        {" jeopardy", nullptr}, // nothing is trimmed
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<GameInfo> info = gameById(QString::fromUtf8(c.id));
        if (c.title) {
            // An assert rather than an expect, as the next line dereferences the optional.
            ASSERT_TRUE(info.has_value()) << c.id;
            EXPECT_EQ(info->title, QString::fromUtf8(c.title)) << c.id;
        } else {
            EXPECT_FALSE(info.has_value()) << c.id;
        }
    }
}

TEST(GameCatalog, GroupsGamesByCategoryInTheHubsOrder)
{
    const InsertionOrderedMap<QList<GameInfo>> byCategory = gamesByCategory();
    QStringList labels;
    QList<int> counts;
    QStringList ids;
    for (const auto& [label, games] : byCategory) {
        labels.append(label);
        counts.append(int(games.size()));
        for (const GameInfo& info : games)
            ids.append(info.id);
    }
    EXPECT_EQ(labels, QStringList({"Party", "Warm-up", "Randomizers", "Competitive"}));
    EXPECT_EQ(counts, QList<int>({5, 5, 5, 4}));
    QStringList catalogIds;
    for (const GameInfo& info : gameCatalog())
        catalogIds.append(info.id);
    // Reading the groups in turn must give the catalog's own order, so a game listed outside its
    // category's run fails here even when the counts are right.
    EXPECT_EQ(ids, catalogIds);
}

TEST(GameCatalog, ThreePairsShareAnIconAndEveryOtherGameHasItsOwn)
{
    // Keyed by code point, not by icon name, so two names that draw the same glyph count as
    // shared. Ids join in catalog order, which fixes the order inside each expected pair.
    QMap<char32_t, QStringList> byGlyph;
    for (const GameInfo& info : gameCatalog()) {
        const char32_t glyph = Icons::codepoint(info.icon);
        EXPECT_NE(glyph, 0u) << info.id.toStdString() << " names no icon of the font";
        byGlyph[glyph].append(info.id);
    }
    QSet<QStringList> shared;
    for (const QStringList& ids : byGlyph) {
        EXPECT_LE(ids.size(), 2);
        if (ids.size() == 2)
            shared.insert(ids);
    }
    EXPECT_EQ(shared, (QSet<QStringList>{{"trivia-lightning", "reaction-duel"},
                                         {"word-scramble", "oracle"},
                                         {"higher-lower", "dice-poker"}}));
    EXPECT_EQ(Icons::codepoint(gameById(QStringLiteral("jeopardy"))->icon), char32_t(58227));
}

TEST(GamesHost, TakesTheGameFromTheSecondPieceOfThePath)
{
    // Empty pieces are skipped, later ones ignored and %2D decoded to a hyphen. Case is kept and
    // the catalog is not consulted: "Jeopardy" comes back though no game has that id.
    const struct
    {
        const char* path;
        std::optional<QString> id;
    } cases[] = {
        {"/games", std::nullopt},
        {"/games/", std::nullopt},
        {"/games/jeopardy", QStringLiteral("jeopardy")},
        {"/games/Jeopardy", QStringLiteral("Jeopardy")},
        {"/games/bingo/x", QStringLiteral("bingo")},
        {"//games//bingo", QStringLiteral("bingo")},
        {"/games/two%2Dtruths", QStringLiteral("two-truths")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gameIdOfPath(QString::fromUtf8(c.path)), c.id) << c.path;
}

TEST(GamesGrid, ColumnsAndCardWidthFollowTheWidthItIsGiven)
{
    // Each pair of rows sits on both sides of a breakpoint. Gaps are 12 wide and lie only between
    // columns: at 1100, five columns leave four gaps, so a card is (1100 - 48) / 5 = 210.4.
    const struct
    {
        int width;
        int columns;
        qreal cardWidth;
    } cases[] = {
        {1100, 5, (1100 - 48) / 5.0}, {1099, 4, (1099 - 36) / 4.0},
        {880, 4, (880 - 36) / 4.0},   {879, 3, (879 - 24) / 3.0},
        {640, 3, (640 - 24) / 3.0},   {639, 2, (639 - 12) / 2.0},
        {420, 2, (420 - 12) / 2.0},   {419, 1, 419.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GamesGrid::columnsFor(c.width), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(GamesGrid::cardWidthFor(c.width), c.cardWidth) << c.width;
    }
}

TEST(GameRandom, PickAndShuffledDrawFromTheOneSource)
{
    // The calls share these draws in order: pick takes 2, the index of "c", and the shuffle goes
    // on with 0 and 1.
    test::FakeRandomSource random({2, 0, 1, 0});
    const QList<QString> items = {"a", "b", "c"};
    EXPECT_EQ(pick(random, items), QStringLiteral("c"));
    // Fisher–Yates from the back: swap 2 with 0, then 1 with 1.
    const QList<QString> copy = shuffled(random, items);
    EXPECT_EQ(copy, QList<QString>({"c", "b", "a"}));
    EXPECT_EQ(items, QList<QString>({"a", "b", "c"}));

    // Every draw is a permutation of the same elements.
    SystemRandomSource system;
    const QList<int> numbers = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 200; ++i) {
        QList<int> drawn = shuffled(system, numbers);
        // The numbers start out sorted and distinct, so sorting a draw restores them exactly
        // unless an element was lost or repeated.
        std::sort(drawn.begin(), drawn.end());
        ASSERT_EQ(drawn, numbers);
    }
}

} // namespace
} // namespace rurevuru
