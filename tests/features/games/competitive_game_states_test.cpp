/*
 * Plays the rules of four small games without a window, on scripted random numbers and, for the
 * duel, a fake clock and fake timers. A script lists the draws in the order the game makes them,
 * so a game that draws once more, once less or in another order shifts the later values and fails
 * the checks. A card's rank is its draw plus 2 and a die's face is its draw plus 1. The duel tests
 * move time by hand, so their delays and reaction times are exact.
 */
#include "features/games/competitive/card_rank.h"
#include "features/games/competitive/dice_poker_game_state.h"
#include "features/games/competitive/higher_lower_game_state.h"
#include "features/games/competitive/reaction_duel_game_state.h"
#include "features/games/competitive/war_game_state.h"
#include "features/games/content/duel_symbols.h"
#include "support/fake_seams.h"
#include "support/fake_timer_source.h"

#include <gtest/gtest.h>

#include <memory>

namespace rurevuru {
namespace {

using std::chrono::milliseconds;

TEST(CardRank, LabelsAndDraws)
{
    const struct
    {
        int rank;
        const char* label;
    } cases[] = {{2, "2"}, {9, "9"}, {10, "10"}, {11, "J"}, {12, "Q"}, {13, "K"}, {14, "A"}};
    for (const auto& c : cases)
        EXPECT_EQ(rankLabel(c.rank), QString::fromLatin1(c.label)) << c.rank;
    test::FakeRandomSource random({0, 12, 13});
    EXPECT_EQ(drawRank(random), 2);
    EXPECT_EQ(drawRank(random), 14);
    EXPECT_EQ(drawRank(random), 2); // 13 is past the last rank and wraps
}

TEST(WarGameState, MessagesForEachOutcomeAndTheReset)
{
    // The player's rank is drawn first, then the foe's.
    test::FakeRandomSource random({12, 0, 3, 9, 8, 8});
    WarGameState war(random);
    war.flip();
    EXPECT_EQ(war.message(), QStringLiteral("You A beats 2"));
    war.flip();
    EXPECT_EQ(war.message(), QStringLiteral("Foe J beats 5"));
    war.flip();
    EXPECT_EQ(war.message(), QStringLiteral("War! Both 10"));
    // The tie scored for neither side: three flips gave one win each.
    EXPECT_EQ(war.youScore(), 1);
    EXPECT_EQ(war.foeScore(), 1);
    war.resetScore();
    EXPECT_EQ(war.youScore(), 0);
    EXPECT_EQ(war.foeScore(), 0);
    // The reset drops the last message too, not only the scores.
    EXPECT_FALSE(war.message().has_value());
}

TEST(HigherLowerGameState, RightWrongAndTiesWithScriptedDraws)
{
    // The rows are one running game, so their order matters: each guess is judged against the card
    // the row before it left. From J, the draw 2 gives a 4, so "lower" is right and the streak
    // goes from 1 to 2. From 4, the draw 0 gives a 2, so "higher" is wrong and the streak falls to
    // 0.
    const struct
    {
        int next; // the draw below 13
        bool higher;
        const char* message;
        int streak;
    } steps[] = {
        {9, true, "Yes! J — streak 1.", 1},            // 7 then J
        {9, false, "Tie (J) — streak holds at 1.", 1}, // a tie holds for either button
        {9, true, "Tie (J) — streak holds at 1.", 1},
        {2, false, "Yes! 4 — streak 2.", 2},
        {0, true, "Nope — 2. Streak reset.", 0},
        {0, false, "Tie (2) — streak holds at 0.", 0},
        {12, false, "Nope — A. Streak reset.", 0},
    };
    // The opening card takes the first draw, 5, which is a 7. After it each guess takes one draw.
    std::deque<int> draws = {5};
    for (const auto& s : steps)
        draws.push_back(s.next);
    test::FakeRandomSource random(draws);
    HigherLowerGameState game(random);
    EXPECT_EQ(game.current(), 7);
    EXPECT_FALSE(game.message().has_value());
    for (const auto& s : steps) {
        game.guess(s.higher);
        EXPECT_EQ(game.message(), QString::fromUtf8(s.message)) << s.message;
        EXPECT_EQ(game.streak(), s.streak) << s.message;
        // The drawn card becomes the current one after a right guess, a wrong one and a tie alike.
        EXPECT_EQ(game.current(), s.next + 2);
    }
}

TEST(DicePokerGameState, ScoresEveryHand)
{
    // Five different faces leave out one of the six. Without the 1 or the 6 the hand is a
    // straight; the four "High card" rows leave out 5, 4, 3 and 2 in turn. The row 5 4 3 2 1 shows
    // that the order of the dice does not count.
    const struct
    {
        std::array<int, 5> dice;
        const char* hand;
    } cases[] = {
        {{4, 4, 4, 4, 4}, "Five of a kind"}, {{2, 5, 5, 5, 5}, "Four of a kind"},
        {{1, 1, 1, 2, 2}, "Full house"},     {{2, 3, 4, 5, 6}, "Straight"},
        {{5, 4, 3, 2, 1}, "Straight"},       {{6, 6, 6, 1, 3}, "Three of a kind"},
        {{3, 3, 5, 5, 6}, "Two pair"},       {{2, 2, 1, 4, 6}, "Pair"},
        {{1, 2, 3, 4, 6}, "High card"},      {{1, 2, 3, 5, 6}, "High card"},
        {{1, 2, 4, 5, 6}, "High card"},      {{1, 3, 4, 5, 6}, "High card"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DicePokerGameState::score(c.dice), QString::fromLatin1(c.hand)) << c.hand;
}

TEST(DicePokerGameState, HeldDiceKeepTheirValuesThroughTwoRerolls)
{
    // Opening hand 1 2 3 4 5; each reroll draws the free dice in die order.
    test::FakeRandomSource random({0, 1, 2, 3, 4, 5, 5, 5, 0, 0, 0, 2});
    DicePokerGameState game(random);
    EXPECT_EQ(game.dice(), (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(game.result(), QStringLiteral("Straight"));
    EXPECT_EQ(game.rerollsLeft(), 2);
    game.toggle(0);
    game.toggle(1);
    // Dice 0 and 1 are held, so only three numbers are drawn: 5, 5, 5 become three sixes.
    game.roll();
    EXPECT_EQ(game.dice(), (std::array<int, 5>{1, 2, 6, 6, 6}));
    EXPECT_EQ(game.result(), QStringLiteral("Three of a kind"));
    game.toggle(1); // freed again
    // Die 0 alone is held now, so the last four draws, 0, 0, 0, 2, give 1, 1, 1, 3 to dice 1 to 4.
    game.roll();
    EXPECT_EQ(game.dice(), (std::array<int, 5>{1, 1, 1, 1, 3}));
    EXPECT_EQ(game.result(), QStringLiteral("Four of a kind"));
    EXPECT_EQ(game.rerollsLeft(), 0);
    game.roll(); // none left
    EXPECT_EQ(game.dice(), (std::array<int, 5>{1, 1, 1, 1, 3}));
    game.toggle(4); // held still toggles with no rerolls left
    EXPECT_TRUE(game.held(4));
    // A new hand gives back both rerolls and frees the dice, die 4 among them, which was held just
    // above.
    game.newHand();
    EXPECT_EQ(game.rerollsLeft(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(game.held(i));
}

// -- Reaction duel ----------------------------------------------------------------------

struct DuelRig
{
    explicit DuelRig(std::deque<int> draws) : random(std::move(draws)) { timers.moveAlong(clock); }
    test::FakeRandomSource random;
    test::FakeClock clock;
    test::FakeTimerSource timers;
    ReactionDuelGameState duel{random, timers, clock};
    void wait(int ms) { timers.advance(milliseconds(ms)); }
};

TEST(ReactionDuelGameState, OpensWaitingAndTheFirstStepComesIn600To1999ms)
{
    // The lowest and the highest spread: 600 + 0 and 600 + 1399 give the two ends, 600 and 1999
    // ms.
    for (const int spread : {0, 1399}) {
        // Target, shown, then the delay's spread.
        DuelRig rig({2, 4, spread, 0});
        EXPECT_EQ(rig.duel.message(), QStringLiteral("Press Start. Tap when the matching icon appears."));
        EXPECT_FALSE(rig.duel.running());
        // Building the duel uses no draw: the target is Sword until startRound takes the script's
        // first number, 2, which is Flame.
        EXPECT_EQ(duelSymbol(rig.duel.target()).name, QStringLiteral("Sword"));
        rig.duel.tap(true); // no round: nothing
        EXPECT_EQ(rig.duel.scoreA(), 0);
        rig.duel.startRound();
        EXPECT_EQ(rig.duel.target(), 2);
        EXPECT_EQ(rig.duel.shown(), 4);
        EXPECT_TRUE(rig.duel.running());
        EXPECT_EQ(rig.duel.message(), QString::fromUtf8("Wait for Flame\u2026"));
        EXPECT_EQ(rig.timers.pendingDelays(), std::vector<std::int64_t>({600 + spread}));
    }
}

TEST(ReactionDuelGameState, ADecoySkipsTheTargetAndAnEarlyTapCostsOnePointNotBelowZero)
{
    // Target 5, shown 5, delay 600; the step: decoy (9 of 20 or more), symbol 5 → wraps to 0.
    DuelRig rig({5, 5, 0, 9, 5, 0});
    rig.duel.startRound();
    rig.wait(600);
    EXPECT_EQ(rig.duel.shown(), 0);
    EXPECT_FALSE(rig.duel.live());
    EXPECT_EQ(rig.duel.message(), QString::fromUtf8("Not yet\u2026"));
    // A decoy does not end the round: one more step is waiting.
    EXPECT_EQ(rig.timers.pendingDelays().size(), 1u);
    // The early tap ends the round and cancels that step. Player B has no point to lose, so the
    // score stays at 0.
    rig.duel.tap(false);
    EXPECT_EQ(rig.duel.message(), QString::fromUtf8("Player B jumped early (\u22121)."));
    EXPECT_EQ(rig.duel.scoreB(), 0);
    EXPECT_FALSE(rig.duel.running());
    EXPECT_TRUE(rig.timers.pendingDelays().empty());
    rig.duel.tap(true); // the round is over
    EXPECT_EQ(rig.duel.message(), QString::fromUtf8("Player B jumped early (\u22121)."));
}

TEST(ReactionDuelGameState, AHitIsTimedInWholeMillisecondsAndAHighScoreLosesOnlyOnePoint)
{
    // First round: target 1, shown 3, delay 850. Every later draw is 6: target and shown 0,
    // delay 606, and the step brings the target (6 of 20 is below 9).
    DuelRig rig({1, 3, 250, 6});
    rig.duel.startRound();
    rig.duel.tap(true); // on the symbol shown at the start: early
    EXPECT_EQ(rig.duel.scoreA(), 0);
    EXPECT_EQ(rig.duel.message(), QString::fromUtf8("Player A jumped early (\u22121)."));
    for (int round = 0; round < 150; ++round) {
        rig.duel.startRound();
        // The delay is 600 + 6 ms: at 605 the round is not live yet, and one millisecond later it
        // is.
        rig.wait(605);
        ASSERT_FALSE(rig.duel.live());
        rig.wait(1);
        ASSERT_TRUE(rig.duel.live());
        ASSERT_EQ(rig.duel.shown(), 0);
        ASSERT_EQ(rig.duel.message(), QStringLiteral("Tap now!"));
        // Once the target is up no further step is due, so it stays until someone taps.
        ASSERT_TRUE(rig.timers.pendingDelays().empty());
        // Even rounds are hit after 187 ms and odd ones at once. The last round is number 149, an
        // odd one, hence the 0ms in the message below.
        rig.wait(round % 2 == 0 ? 187 : 0);
        rig.duel.tap(true);
    }
    EXPECT_EQ(rig.duel.scoreA(), 150);
    EXPECT_EQ(rig.duel.message(), QStringLiteral("Player A hits in 0ms!"));
    rig.duel.startRound();
    rig.wait(606);
    // Moves the clock alone, without the timers. With the 999 microseconds added next, 187.999 ms
    // have passed, and the message drops the fraction.
    rig.clock.advanceMillis(187);
    rig.clock.setMicros(rig.clock.wallMillis() * 1000 + 999); // a fraction of a millisecond more
    rig.duel.tap(false);
    EXPECT_EQ(rig.duel.message(), QStringLiteral("Player B hits in 187ms!"));
    EXPECT_FALSE(rig.duel.running());
    rig.duel.startRound();
    // The symbol shown at the start is already the target here, yet the tap is early: what counts
    // is whether the round is live. Player A goes from 150 to 149 and player B keeps the one
    // point.
    rig.duel.tap(true);
    EXPECT_EQ(rig.duel.scoreA(), 149);
    EXPECT_EQ(rig.duel.scoreB(), 1);
}

TEST(ReactionDuelGameState, RestartCancelsTheStepAndClosingRunsNothing)
{
    // The first round takes 1, 2, 100 (delay 700 ms) and the restart takes 3, 4, 700 (delay 1300
    // ms).
    test::FakeRandomSource random({1, 2, 100, 3, 4, 700, 8});
    test::FakeClock clock;
    test::FakeTimerSource timers;
    timers.moveAlong(clock);
    int changes = 0;
    auto duel = std::make_unique<ReactionDuelGameState>(random, timers, clock);
    duel->setOnChange([&changes] { ++changes; });
    duel->startRound();
    timers.advance(milliseconds(500));
    duel->startRound(); // restart while waiting
    EXPECT_EQ(duel->target(), 3);
    EXPECT_EQ(duel->shown(), 4);
    // Only the new round's step is left; the first one, which had 200 ms to go, was cancelled.
    EXPECT_EQ(timers.pendingDelays(), std::vector<std::int64_t>({1300}));
    EXPECT_EQ(duel->scoreA() + duel->scoreB(), 0);
    // Counted before the duel is destroyed, so a change reported by its destruction or by a step
    // that outlived it would show. The 5000 ms go well past the 1300 ms the step was due in.
    const int before = changes;
    duel.reset();
    timers.advance(milliseconds(5000));
    EXPECT_EQ(changes, before);
}

} // namespace
} // namespace rurevuru
