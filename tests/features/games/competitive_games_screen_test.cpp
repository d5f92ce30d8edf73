/*
 * Plays the same four games through their pages: a test opens a game by its address, clicks its
 * buttons and compares the visible labels with the game's own state. War, higher-lower and dice
 * poker run on draws the tests do not script, so the expected texts are built from the state after
 * the click. The duel scripts its draws and moves time by hand, so its texts are fixed.
 */
#include "features/games/competitive/card_rank.h"
#include "features/games/competitive/dice_poker_game.h"
#include "features/games/competitive/higher_lower_game.h"
#include "features/games/competitive/reaction_duel_game.h"
#include "features/games/competitive/war_game.h"
#include "features/games/game_tile.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"

#include <QPushButton>

namespace rurevuru {
namespace {

using std::chrono::milliseconds;

class CompetitiveGamesScreenTest : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        startSignedIn();
        resizeWindow(1280, 900);
    }
    void open(const char* id)
    {
        go(QStringLiteral("/games/") + QLatin1String(id));
        settle();
    }
    // Gives an empty string for a label that is missing, hidden or blank, so a check against
    // QString() passes for each of these. A check for a text also proves that the label is
    // visible.
    QString shown(const QString& name) const
    {
        auto* label = find<TextLabel>(name);
        return label && label->isVisible() ? label->text() : QString();
    }
    // The button must exist, since the result of get is used without a check.
    bool enabled(const QString& name) const { return get<QPushButton>(name)->isEnabled(); }
};

TEST_F(CompetitiveGamesScreenTest, WarFlipsAndResets)
{
    open("war");
    EXPECT_EQ(shown("war-score"), QString::fromUtf8("You 0 \u2014 Foe 0"));
    EXPECT_EQ(shown("war-message"), QString());
    click(QStringLiteral("war-flip"));
    // Read after the flip, whose outcome is not known beforehand; the message is set by then, so
    // it can be dereferenced.
    const WarGameState& war = find<WarGame>(QStringLiteral("WarGame"))->state();
    EXPECT_EQ(shown("war-message"), *war.message());
    EXPECT_EQ(shown("war-score"),
              QString::fromUtf8("You %1 \u2014 Foe %2").arg(war.youScore()).arg(war.foeScore()));
    click(QStringLiteral("war-reset"));
    EXPECT_EQ(shown("war-score"), QString::fromUtf8("You 0 \u2014 Foe 0"));
    EXPECT_EQ(shown("war-message"), QString());
}

TEST_F(CompetitiveGamesScreenTest, HigherLowerShowsTheNextCardAndTheStreak)
{
    open("higher-lower");
    const HigherLowerGameState& game = find<HigherLowerGame>(QStringLiteral("HigherLowerGame"))->state();
    EXPECT_EQ(shown("higher-lower-message"), QString());
    click(QStringLiteral("higher-lower-higher"));
    EXPECT_EQ(shown("higher-lower-message"), *game.message());
    EXPECT_EQ(shown("higher-lower-rank"), rankLabel(game.current()));
    // Only the end of the status is compared; the text before the streak is left open.
    EXPECT_TRUE(
        shown("higher-lower-status").endsWith(QString::fromUtf8("\u00b7 Streak %1").arg(game.streak())));
}

TEST_F(CompetitiveGamesScreenTest, DuelRoundFromStartToAHitAndClosingInAWait)
{
    open("reaction-duel");
    // Refers to state inside the game widget, so it must not be read once the page has been left
    // below.
    const ReactionDuelGameState& duel = find<ReactionDuelGame>(QStringLiteral("ReactionDuelGame"))->state();
    auto* start = get<QPushButton>(QStringLiteral("duel-start"));
    EXPECT_EQ(start->text(), QStringLiteral("Start"));
    EXPECT_EQ(shown("duel-score"), QString::fromUtf8("A: 0 \u00b7 B: 0 \u2014 Target: Sword"));
    EXPECT_FALSE(enabled("duel-player-a") || enabled("duel-player-b"));
    // Every step brings the target once the round has begun.
    random = test::FakeRandomSource({3, 1, 400, 0});
    click(QStringLiteral("duel-start"));
    EXPECT_EQ(start->text(), QStringLiteral("Restart round"));
    EXPECT_TRUE(enabled("duel-player-a") && enabled("duel-player-b"));
    EXPECT_EQ(shown("duel-message"), QString::fromUtf8("Wait for Water\u2026"));
    advance(milliseconds(999));
    EXPECT_FALSE(duel.live());
    advance(milliseconds(1));
    EXPECT_TRUE(duel.live());
    EXPECT_EQ(shown("duel-message"), QStringLiteral("Tap now!"));
    // The time from the target's appearance to the click, which the message must give exactly.
    advance(milliseconds(245));
    click(QStringLiteral("duel-player-b"));
    EXPECT_EQ(shown("duel-message"), QStringLiteral("Player B hits in 245ms!"));
    EXPECT_EQ(shown("duel-score"), QString::fromUtf8("A: 0 \u00b7 B: 1 \u2014 Target: Water"));
    EXPECT_FALSE(enabled("duel-player-a") || enabled("duel-player-b"));
    EXPECT_EQ(start->text(), QStringLiteral("Start"));

    // Starts a second round and leaves the page while its step is still waiting. The game must be
    // gone, and the 5000 ms, longer than the longest delay of 1999 ms, must then pass without its
    // step running.
    click(QStringLiteral("duel-start"));
    go(QStringLiteral("/games"));
    settle();
    EXPECT_EQ(find<ReactionDuelGame>(QStringLiteral("ReactionDuelGame")), nullptr);
    advance(milliseconds(5000));
}

TEST_F(CompetitiveGamesScreenTest, DicePokerHoldsDiceAndRunsOutOfRerolls)
{
    open("dice-poker");
    DicePokerGame* game = find<DicePokerGame>(QStringLiteral("DicePokerGame"));
    EXPECT_EQ(shown("dice-rerolls"), QStringLiteral("Tap dice to keep. 2 rerolls left."));
    EXPECT_EQ(shown("dice-result"), game->state().result());
    click(QStringLiteral("dice-die-1"));
    EXPECT_TRUE(game->state().held(1));
    EXPECT_EQ(game->die(1)->look(), 1);
    // The faces are not scripted, so the held die's value is remembered here and compared after
    // both rerolls.
    const int kept = game->state().dice()[1];
    click(QStringLiteral("dice-reroll"));
    EXPECT_EQ(shown("dice-rerolls"), QStringLiteral("Tap dice to keep. 1 reroll left."));
    click(QStringLiteral("dice-reroll"));
    EXPECT_EQ(shown("dice-rerolls"), QStringLiteral("Tap dice to keep. 0 rerolls left."));
    EXPECT_EQ(game->state().dice()[1], kept);
    EXPECT_EQ(game->die(1)->text(), QString::number(kept));
    EXPECT_FALSE(enabled("dice-reroll"));
    // With no rerolls left the reroll button is off, but a die can still be freed.
    click(QStringLiteral("dice-die-1"));
    EXPECT_FALSE(game->state().held(1));
    click(QStringLiteral("dice-new-hand"));
    // The new hand brings back both rerolls, and the button with them.
    EXPECT_TRUE(enabled("dice-reroll"));
    EXPECT_EQ(shown("dice-rerolls"), QStringLiteral("Tap dice to keep. 2 rerolls left."));
}

} // namespace
} // namespace rurevuru
