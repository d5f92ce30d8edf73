/*
 * Checks the rules of the quiz board without any widgets: dealing, opening and scoring clues, the
 * turn, the final round and the winner line. The state takes its randomness from a fake source,
 * and its first two draws fix the column and row of the daily double, so each test decides where
 * that cell lies. A clue is opened and then awarded or closed; an award empties the cell, and
 * emptying the last one starts the final round. Helpers at the top build such boards and bring
 * scores or the whole board to a given point.
 */
#include "features/games/content/jeopardy_categories.h"
#include "features/games/jeopardy/jeopardy_game_state.h"
#include "support/fake_seams.h"

#include <gtest/gtest.h>

#include <deque>

namespace rurevuru {
namespace {

// The daily double is drawn column first, then row.
JeopardyGameState boardWithDoubleAt(test::FakeRandomSource& random, int column, int row)
{
    // The constructor draws at once, so both values must be queued before the state is built, and
    // in this order.
    random.push(column);
    random.push(row);
    return JeopardyGameState(random);
}

// Brings a player's score to target with plain (not daily double) cells still on the board,
// taking the first that fit.
void scoreTo(JeopardyGameState& state, int player, int target)
{
    // Goes down each column and takes any cell that still fits, so the score never passes the
    // target. From 0 to 1200 on a full board it takes 200, 400 and 600 from the first column. A
    // next player going to 1200 finds 800 there, then 200 in each of the two columns after it.
    for (int c = 0; c < 6 && state.score(player) != target; ++c) {
        for (int r = 0; r < 5 && state.score(player) != target; ++r) {
            const std::optional<JeopardyClue>& cell = state.cell(c, r);
            const int left = target - state.score(player);
            // Skips emptied cells, the daily double, which would count twice its value, and cells
            // larger than what is left. The smallest cell is 200, so a target that is not a
            // multiple of 200 cannot be met.
            if (!cell || cell->dailyDouble || cell->value > std::abs(left))
                continue;
            state.openClue(c, r);
            // A negative remainder is made up with wrong answers, each of which takes the cell's
            // value off.
            state.award(left > 0, player);
        }
    }
}

// Every award is a right answer by the first player. The defaults of -1 match no cell, so without
// arguments the whole board is scored; with a cell named, 29 of the 30 are.
void scoreEveryCell(JeopardyGameState& state, int skipColumn = -1, int skipRow = -1)
{
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 5; ++r) {
            if (c == skipColumn && r == skipRow)
                continue;
            state.openClue(c, r);
            state.award(true, 0);
        }
    }
}

TEST(JeopardyGameState, DealsTheContentWithOneDailyDoubleWhereItWasDrawn)
{
    test::FakeRandomSource random(std::deque<int>{}); // draws pushed below
    JeopardyGameState state = boardWithDoubleAt(random, 4, 3);
    int doubles = 0;
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 5; ++r) {
            const std::optional<JeopardyClue>& cell = state.cell(c, r);
            ASSERT_TRUE(cell.has_value());
            // Values depend on the row alone: 200 in the top row up to 1000 in the fifth.
            EXPECT_EQ(cell->value, (r + 1) * 200);
            EXPECT_EQ(cell->clue, jeopardyCategories().at(c).pairs.at(r).clue);
            EXPECT_TRUE(cell->answer.startsWith("What") || cell->answer.startsWith("Who"))
                << cell->answer.toStdString();
            doubles += cell->dailyDouble ? 1 : 0;
        }
    }
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(state.cell(4, 3)->dailyDouble);
    EXPECT_EQ(state.remaining(), 30);
    EXPECT_EQ(state.name(0), QStringLiteral("Player 1"));
    EXPECT_EQ(state.name(2), QStringLiteral("Player 3"));
}

TEST(JeopardyGameState, ScoresEachAwardAndMovesTheTurn)
{
    // A right answer gives the turn to whoever answered. A wrong one passes it to the seat after
    // that player, with seat 2 wrapping to 0. The daily double turns 400 into 800, for a gain and
    // for a loss alike.
    const struct
    {
        bool correct;
        bool dailyDouble;
        int player;
        int scoreChange;
        int turn;
    } cases[] = {
        {true, false, 0, 400, 0},   {true, false, 1, 400, 1},   {true, false, 2, 400, 2},
        {false, false, 0, -400, 1}, {false, false, 1, -400, 2}, {false, false, 2, -400, 0},
        {true, true, 1, 800, 1},    {false, true, 2, -800, 0},
    };
    for (const auto& c : cases) {
        test::FakeRandomSource random(std::deque<int>{}); // draws pushed below
        // The 400 cell of the first category; the daily double lands on it or elsewhere.
        JeopardyGameState state = boardWithDoubleAt(random, c.dailyDouble ? 0 : 5, c.dailyDouble ? 1 : 4);
        state.openClue(0, 1);
        state.award(c.correct, c.player);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(state.score(p), p == c.player ? c.scoreChange : 0)
                << c.player << c.correct << c.dailyDouble;
        EXPECT_EQ(state.turn(), c.turn);
        EXPECT_TRUE(state.answered(0, 1));
        // Scoring empties the cell itself, so its value and clue can no longer be read from the
        // board afterwards.
        EXPECT_FALSE(state.cell(0, 1).has_value());
        EXPECT_FALSE(state.activeClue().has_value());
        EXPECT_EQ(state.remaining(), 29);
        // A scored cell does not open again.
        state.openClue(0, 1);
        EXPECT_FALSE(state.activeClue().has_value());
    }
}

TEST(JeopardyGameState, OpensOneClueAtATimeAndClosesItUnscored)
{
    test::FakeRandomSource random(std::deque<int>{}); // draws pushed below
    JeopardyGameState state = boardWithDoubleAt(random, 0, 0);
    state.award(true, 0); // nothing is open
    EXPECT_EQ(state.score(0), 0);
    state.openClue(2, 2);
    state.openClue(3, 3); // ignored: a clue is open
    // Column 2 shows that the second call neither replaced nor closed the clue already open.
    EXPECT_EQ(state.activeColumn(), 2);
    state.reveal();
    EXPECT_TRUE(state.revealed());
    // Closing without an award keeps the cell in play, so remaining stays at 30 and the same cell
    // opens again below, with its answer hidden once more.
    state.closeClue();
    EXPECT_FALSE(state.activeClue().has_value());
    EXPECT_FALSE(state.revealed());
    EXPECT_EQ(state.remaining(), 30);
    state.openClue(2, 2);
    EXPECT_EQ(state.activeClue()->value, 600);
    EXPECT_FALSE(state.revealed());
}

TEST(JeopardyGameState, ScoringTheLastCellOpensTheFinalRound)
{
    test::FakeRandomSource random(std::deque<int>{}); // draws pushed below
    JeopardyGameState state = boardWithDoubleAt(random, 5, 4);
    scoreEveryCell(state, 5, 4);
    EXPECT_FALSE(state.finalActive());
    // The last cell is the daily double and is answered wrongly: the final round depends on the
    // board being empty, not on how the last clue went.
    state.openClue(5, 4);
    state.award(false, 1);
    EXPECT_EQ(state.remaining(), 0);
    EXPECT_TRUE(state.finalActive());
    EXPECT_FALSE(state.finalResolved());
}

TEST(JeopardyGameState, FinalRoundClosesTheClueAndGoesBackOnlyBeforeTheAward)
{
    test::FakeRandomSource random(std::deque<int>{}); // draws pushed below
    JeopardyGameState state = boardWithDoubleAt(random, 0, 0);
    state.openClue(1, 1);
    // The open clue is closed without being scored, which is why all 30 cells are still there
    // after leaving the final round.
    state.startFinal();
    EXPECT_FALSE(state.activeClue().has_value());
    EXPECT_TRUE(state.finalActive());
    state.openClue(1, 1); // ignored while the final round shows
    EXPECT_FALSE(state.activeClue().has_value());
    state.leaveFinal();
    EXPECT_FALSE(state.finalActive());
    EXPECT_EQ(state.remaining(), 30);

    state.startFinal();
    state.resolveFinal(2);
    // The award is a flat 1000, added to a score of 0 here.
    EXPECT_EQ(state.score(2), 1000);
    EXPECT_EQ(state.finalAnswer(), QStringLiteral("Who is Mystra?"));
    state.resolveFinal(1); // one award per round
    EXPECT_EQ(state.score(1), 0);
    state.leaveFinal(); // no way back once awarded
    EXPECT_TRUE(state.finalActive());

    // Starting it again clears the result and allows another award; scores stay.
    state.startFinal();
    EXPECT_FALSE(state.finalResolved());
    EXPECT_FALSE(state.finalAnswer().has_value());
    state.resolveFinal(2);
    EXPECT_EQ(state.score(2), 2000);
}

TEST(JeopardyGameState, NewGameKeepsTheNamesAndStartsOver)
{
    // The first pair of draws puts the daily double at 0, 0 for the constructor, and the second
    // puts it at 3, 2 for newBoard, which goes on drawing from the same source.
    test::FakeRandomSource random({0, 0, 3, 2});
    JeopardyGameState state(random);
    state.setName(1, QStringLiteral("Mira"));
    state.openClue(0, 4);
    // The wrong answer moves the turn to the second player, so the later check for turn 0 shows a
    // real reset.
    state.award(false, 0);
    state.startFinal();
    state.resolveFinal(0);
    state.newBoard();
    EXPECT_EQ(state.name(1), QStringLiteral("Mira"));
    EXPECT_EQ(state.score(0), 0);
    EXPECT_EQ(state.turn(), 0);
    EXPECT_EQ(state.remaining(), 30);
    EXPECT_FALSE(state.finalActive());
    EXPECT_FALSE(state.finalResolved());
    EXPECT_TRUE(state.cell(3, 2)->dailyDouble);
}

TEST(JeopardyGameState, WinnerLineNamesTheBestScoresByDisplayName)
{
    // The final award of 1000 is added before the scores are compared. In the first case Cy goes
    // from 400 to 1400 and passes 1200; in the second Cy gets to just 1000 and the other two tie.
    // In the fourth, -1400 becomes -400 and all three are level, so the best score may be
    // negative. Names are trimmed, and blank ones show as the seat.
    const struct
    {
        std::array<int, 3> before; // scored on the board: each a multiple of 200
        std::array<const char*, 3> names;
        int finalTo;
        const char* line;
    } cases[] = {
        {{1200, 1200, 400}, {"Ada", "Bo", "Cy"}, 2, "Cy wins!"},
        {{1200, 1200, 0}, {"Ada", "Bo", "Cy"}, 2, "Tie: Ada, Bo"},
        {{0, 0, 0}, {"  ", "  Bo  ", ""}, 1, "Bo wins!"},
        {{-400, -400, -1400}, {"", "\t", "Cy"}, 2, "Tie: Player 1, Player 2, Cy"},
        {{-1000, 0, 0}, {"Ada", "Bo", "Cy"}, 0, "Tie: Ada, Bo, Cy"},
    };
    for (const auto& c : cases) {
        // Puts the daily double in the very last cell, out of the way of scoreTo, which starts at
        // the first column.
        test::FakeRandomSource random({5, 4});
        JeopardyGameState state(random);
        for (int p = 0; p < 3; ++p) {
            state.setName(p, QString::fromUtf8(c.names[p]));
            scoreTo(state, p, c.before[p]);
        }
        // scoreTo stops quietly if no fitting cell is left, so the starting scores are confirmed
        // before the final round builds on them.
        for (int p = 0; p < 3; ++p)
            ASSERT_EQ(state.score(p), c.before[p]);
        EXPECT_EQ(state.winnerLine(), QString()); // nothing before the award
        state.startFinal();
        state.resolveFinal(c.finalTo);
        EXPECT_EQ(state.winnerLine(), QString::fromUtf8(c.line));
    }
}

TEST(JeopardyGameState, DisplayNamesFallBackToTheSeat)
{
    test::FakeRandomSource random;
    JeopardyGameState state(random);
    // setName accepts blank text; the fallback to "Player 1" and the trimming happen when the
    // display name is asked for.
    state.setName(0, QStringLiteral("   "));
    state.setName(1, QStringLiteral("  Mira "));
    EXPECT_EQ(state.displayName(0), QStringLiteral("Player 1"));
    EXPECT_EQ(state.displayName(1), QStringLiteral("Mira"));
    EXPECT_EQ(state.displayName(2), QStringLiteral("Player 3"));
}

} // namespace
} // namespace rurevuru
