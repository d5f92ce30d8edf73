/*
 * Tests the rules of the five warm-up games on their state objects alone, with no widgets.
 * Randomness, time and timers are passed in: scripted draws fix a board, word or pad sequence, and
 * a fake clock or timer source moves only when a test advances it, so delays are checked to the
 * millisecond. Where a test needs no particular deal it uses the system random source and works
 * out positions from the dealt cards. In the tests, random and timer sources are declared before
 * the state built on them, so they outlive it.
 */
#include "features/games/content/hangman_words.h"
#include "features/games/content/matching_words.h"
#include "features/games/content/scramble_words.h"
#include "features/games/content/simon_pads.h"
#include "features/games/warmup/hangman_game_state.h"
#include "features/games/warmup/matching_game_state.h"
#include "features/games/warmup/puzzle_game_state.h"
#include "features/games/warmup/simon_game_state.h"
#include "features/games/warmup/word_scramble_game_state.h"
#include "support/fake_seams.h"
#include "support/fake_timer_source.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace rurevuru {
namespace {

using std::chrono::milliseconds;

// Counts the draws it hands out, each the largest value below the bound (a shuffle that
// leaves every element where it was).
class CountingRandom final : public RandomSource
{
public:
    explicit CountingRandom(int first) : m_first(first) {}
    // The count goes up before the comparison, so the first call sees 1 and returns the chosen
    // value. With first = 4 and a bound of 10 it gives 4; later calls with bounds 4, 3 and 2 give
    // 3, 2 and 1, which makes a back-to-front shuffle swap each letter with itself.
    int nextInt(int bound) override
    {
        ++draws;
        return draws == 1 ? m_first % bound : bound - 1;
    }
    int draws = 0;

private:
    int m_first;
};

// -- Sliding puzzle ---------------------------------------------------------------------

TEST(PuzzleGameState, SolvableFollowsTheParityRule)
{
    // Swapping two tiles while the empty cell stays in its goal corner leaves one inversion, 2
    // before 1. No series of slides can produce that on either width, so both boards must be
    // judged unsolvable.
    QList<int> swapped3 = PuzzleGameState::goal(3);
    std::swap(swapped3[0], swapped3[1]);
    QList<int> swapped4 = PuzzleGameState::goal(4);
    std::swap(swapped4[0], swapped4[1]);
    // Takes the 0 off the end of the goal and puts it at the start of the given row. Row 1 gives 1
    // 2 3 4 0 5 6 …, with no inversions, so the row of the empty cell alone decides the answer.
    const auto emptyOnRow = [](int row) {
        QList<int> tiles = PuzzleGameState::goal(4);
        tiles.removeLast();
        tiles.insert(row * 4, 0);
        return tiles;
    };
    const struct
    {
        const char* name;
        QList<int> tiles;
        int size;
        bool solvable;
    } cases[] = {
        {"goal 3", PuzzleGameState::goal(3), 3, true},
        {"goal 4", PuzzleGameState::goal(4), 4, true},
        {"one swap 3", swapped3, 3, false},
        {"one swap 4", swapped4, 4, false},
        // Tiles in order, the empty cell at the start of each row: reachable from the goal
        // only when it sits an even number of rows above the bottom one.
        {"4 empty on row 0", emptyOnRow(0), 4, false},
        {"4 empty on row 1", emptyOnRow(1), 4, true},
        {"4 empty on row 2", emptyOnRow(2), 4, false},
        {"4 empty on row 3", emptyOnRow(3), 4, true},
        {"3 empty first", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 3, true},
        {"3 one inversion", {2, 1, 3, 4, 5, 6, 7, 8, 0}, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PuzzleGameState::solvable(c.tiles, c.size), c.solvable) << c.name;
}

// Uses the real random source, so these checks are rules that hold for whatever board comes up: a
// permutation of 0 to size² − 1, solvable, not already solved, and with the move count at zero.
TEST(PuzzleGameState, EveryDealIsSolvableAndUnsolved)
{
    SystemRandomSource random;
    test::FakeClock clock;
    PuzzleGameState state(random, clock);
    for (const int size : {3, 4}) {
        state.setSize(size);
        QSet<QList<int>> boards;
        for (int deal = 0; deal < 1000; ++deal) {
            state.deal();
            // Asserts rather than expects, since the checks that follow depend on a board of the
            // right length.
            ASSERT_EQ(state.tiles().size(), size * size);
            QList<int> sorted = state.tiles();
            std::sort(sorted.begin(), sorted.end());
            QList<int> expected;
            for (int i = 0; i < size * size; ++i)
                expected.append(i);
            ASSERT_EQ(sorted, expected);
            ASSERT_TRUE(PuzzleGameState::solvable(state.tiles(), size)) << size << " deal " << deal;
            ASSERT_FALSE(state.solved()) << size << " deal " << deal;
            EXPECT_EQ(state.moves(), 0);
            EXPECT_FALSE(state.finished());
            boards.insert(state.tiles());
        }
        // Guards against a shuffle that reaches few boards. A 3×3 puzzle has 9!/2 = 181,440
        // solvable boards, so 1000 even draws should repeat only about three times, far inside the
        // limit of 100.
        EXPECT_GT(boards.size(), 900) << size;
    }
    // An unsupported size is ignored, so the 4 from the last pass of the loop stays.
    state.setSize(5); // not a size the game offers
    EXPECT_EQ(state.size(), 4);
}

// The goal with the empty cell slid one step left: 1 … 7, empty, 8. Fisher–Yates from the
// back swaps the last two cells (7 below 9) and then leaves every cell in place.
std::deque<int> emptyBeforeLast()
{
    // Eight draws for nine cells, with bounds 9 down to 2. The first 7 swaps cells 8 and 7; the
    // second 7 is the largest value below 8, so cell 7 stays, as do the cells after it.
    return {7, 7, 6, 5, 4, 3, 2, 1};
}

TEST(PuzzleGameState, OnlyANeighbourOfTheEmptyCellMoves)
{
    const struct
    {
        int tap;
        bool moves;
    } cases[] = {
        {8, true},   // right of the empty cell
        {6, true},   // left of it
        {4, true},   // above it
        {3, false},  // diagonal
        {5, false},  // diagonal
        {1, false},  // two above
        {7, false},  // the empty cell itself
        {-1, false}, // off the board
        {9, false},
    };
    test::FakeClock clock;
    for (const auto& c : cases) {
        // Each case deals its own board, since an accepted tap moves the empty cell and would
        // change which cells neighbour it in the next case.
        test::FakeRandomSource random(emptyBeforeLast());
        PuzzleGameState state(random, clock);
        ASSERT_EQ(state.tiles(), QList<int>({1, 2, 3, 4, 5, 6, 7, 0, 8}));
        EXPECT_EQ(state.tap(c.tap), c.moves) << c.tap;
        EXPECT_EQ(state.moves(), c.moves ? 1 : 0) << c.tap;
        if (c.moves) {
            // Cell 7 was empty and now holds the tile that slid in: 8 from cell 8, 7 from cell 6,
            // or 5 from cell 4.
            EXPECT_EQ(state.tiles().at(7), c.tap == 8 ? 8 : (c.tap == 6 ? 7 : 5)) << c.tap;
        }
    }
    // Two away in the same row: the empty cell at the row's start, the tile at its end.
    test::FakeRandomSource random(emptyBeforeLast());
    PuzzleGameState state(random, clock);
    // The empty cell is now 6, in column 0 of the bottom row. Cell 8 shares that row but is two
    // columns away, so a tap there must not slide the row or count as a move.
    ASSERT_TRUE(state.tap(6));
    EXPECT_FALSE(state.tap(8));
    EXPECT_EQ(state.moves(), 1);
}

TEST(PuzzleGameState, TheFinishingMoveStopsPlayAndTheClock)
{
    test::FakeRandomSource random(emptyBeforeLast());
    test::FakeClock clock;
    PuzzleGameState state(random, clock);
    EXPECT_EQ(state.elapsed(), QStringLiteral("0s"));
    // Elapsed time is cut down to whole seconds, not rounded: 41,999 ms still reads 41s, and one
    // more millisecond makes it 42s.
    clock.advanceMillis(41'999);
    EXPECT_EQ(state.elapsed(), QStringLiteral("41s"));
    clock.advanceMillis(1);
    // Sliding the 8 left puts the empty cell in the last corner, which is the goal.
    ASSERT_TRUE(state.tap(8));
    EXPECT_TRUE(state.finished());
    EXPECT_TRUE(state.solved());
    EXPECT_EQ(state.moves(), 1);
    // An hour passes, yet the time stays at that of the winning move.
    clock.advanceMillis(3'600'000);
    EXPECT_EQ(state.elapsed(), QStringLiteral("42s"));
    // Cell 7 is next to the empty cell 8, so only the finished state can be the reason for
    // refusing this tap.
    EXPECT_FALSE(state.tap(7));
    EXPECT_EQ(state.tiles(), PuzzleGameState::goal(3));
    // A new size deals a fresh board at once.
    state.setSize(4);
    EXPECT_EQ(state.tiles().size(), 16);
    EXPECT_FALSE(state.finished());
    EXPECT_EQ(state.moves(), 0);
    EXPECT_EQ(state.elapsed(), QStringLiteral("0s"));
}

// -- Matching ---------------------------------------------------------------------------

struct MatchingRig
{
    // Members are built in this order and destroyed in reverse, so the random and timer sources
    // must stay above the state that is constructed from them.
    SystemRandomSource random;
    test::FakeTimerSource timers;
    MatchingGameState state{random, timers};
    int changes = 0;
    MatchingRig()
    {
        // The callback captures this, so a rig has to stay where it was built; the callback of a
        // copied or moved rig would still count on the old one.
        state.setOnChange([this] { ++changes; });
    }
    // Two positions holding the same word, and one holding another.
    std::array<int, 3> pairAndOther() const
    {
        const QList<QString>& cards = state.cards();
        const int first = 0;
        // The search starts at 1 to skip the first card itself and find its twin.
        const int twin = int(cards.indexOf(cards[0], 1));
        // A word is dealt exactly twice, so when card 1 is the twin of card 0, card 2 must hold a
        // different word.
        const int other = cards[1] == cards[0] ? 2 : 1;
        return {first, twin, other};
    }
};

TEST(MatchingGameState, DealsEachWordTwiceFaceDown)
{
    MatchingRig rig;
    // Sorting both lists compares them as multisets, so the check does not depend on the order of
    // the deal.
    QList<QString> sorted = rig.state.cards();
    std::sort(sorted.begin(), sorted.end());
    QList<QString> expected = matchingWords() + matchingWords();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(rig.state.faceUp(i) || rig.state.matched(i));
    EXPECT_EQ(matchingWords().size(), 8);
}

TEST(MatchingGameState, AnEqualPairStaysUpAtOnceAndRefusedTurnsCountNothing)
{
    MatchingRig rig;
    const auto [first, twin, other] = rig.pairAndOther();
    rig.state.flip(first);
    rig.state.flip(first); // already face up
    EXPECT_EQ(rig.state.openCards(), QList<int>({first}));
    // One card up is not yet a move; the count rises when a second card completes the turn.
    EXPECT_EQ(rig.state.moves(), 0);
    rig.state.flip(twin);
    EXPECT_TRUE(rig.state.matched(first) && rig.state.matched(twin));
    EXPECT_FALSE(rig.state.busy());
    EXPECT_TRUE(rig.state.openCards().isEmpty());
    EXPECT_EQ(rig.state.moves(), 1);
    // A matching pair is settled inside flip() itself, so no timer is left that could later turn
    // the cards down.
    EXPECT_TRUE(rig.timers.pendingDelays().empty());
    rig.state.flip(first); // matched
    // -1 and 16 lie just outside the sixteen positions, 0 to 15, and must be ignored.
    rig.state.flip(-1);
    rig.state.flip(16);
    EXPECT_TRUE(rig.state.openCards().isEmpty());
    EXPECT_EQ(rig.state.moves(), 1);
    (void)other;
}

TEST(MatchingGameState, AMismatchTurnsBackAfter650ms)
{
    MatchingRig rig;
    const auto [first, twin, other] = rig.pairAndOther();
    rig.state.flip(first);
    rig.state.flip(other);
    EXPECT_TRUE(rig.state.busy());
    EXPECT_EQ(rig.state.moves(), 1);
    // The twin would match the first card, so accepting it here would turn a mismatch that is
    // still showing into a pair.
    rig.state.flip(twin); // refused while the pair shows
    EXPECT_FALSE(rig.state.faceUp(twin));
    // Stops one millisecond short of the 650 ms wait, so the next step pins the exact moment the
    // cards turn back.
    rig.timers.advance(milliseconds(649));
    EXPECT_TRUE(rig.state.faceUp(first) && rig.state.faceUp(other));
    rig.timers.advance(milliseconds(1));
    EXPECT_FALSE(rig.state.faceUp(first) || rig.state.faceUp(other));
    EXPECT_FALSE(rig.state.busy());
    EXPECT_TRUE(rig.state.openCards().isEmpty());
    rig.state.flip(twin);
    EXPECT_TRUE(rig.state.faceUp(twin));
}

TEST(MatchingGameState, NewGameDuringTheWaitIsLeftAlone)
{
    MatchingRig rig;
    const auto [first, twin, other] = rig.pairAndOther();
    rig.state.flip(first);
    rig.state.flip(other);
    rig.timers.advance(milliseconds(300));
    // The old mismatch still has 350 ms to run. A new deal must also drop that wait, or it would
    // act on the new board.
    rig.state.deal();
    EXPECT_FALSE(rig.state.busy());
    EXPECT_EQ(rig.state.moves(), 0);
    rig.state.flip(5);
    // Taken after the flip, so a later rise could come only from the abandoned wait; the 1000 ms
    // below runs well past its due time.
    const int changes = rig.changes;
    rig.timers.advance(milliseconds(1000));
    EXPECT_TRUE(rig.state.faceUp(5));
    EXPECT_EQ(rig.state.openCards(), QList<int>({5}));
    EXPECT_EQ(rig.changes, changes);
    (void)twin;
}

TEST(MatchingGameState, EightPairsWin)
{
    MatchingRig rig;
    const QList<QString> cards = rig.state.cards();
    // The first and last positions of a word are its two cards. The win is checked as still false
    // before each pair, so it must come with the eighth and not sooner.
    for (const QString& word : matchingWords()) {
        EXPECT_FALSE(rig.state.won());
        rig.state.flip(int(cards.indexOf(word)));
        rig.state.flip(int(cards.lastIndexOf(word)));
    }
    EXPECT_TRUE(rig.state.won());
    EXPECT_EQ(rig.state.moves(), 8);
}

TEST(MatchingGameState, ClosingDuringTheWaitRunsNothing)
{
    SystemRandomSource random;
    test::FakeTimerSource timers;
    int changes = 0;
    // Held by pointer so the test can destroy the state while its timer is pending and the timer
    // source lives on.
    auto state = std::make_unique<MatchingGameState>(random, timers);
    state->setOnChange([&changes] { ++changes; });
    const QList<QString> cards = state->cards();
    state->flip(0);
    // Picks a card that differs from card 0, to start the mismatch wait: card 1, or card 2 when
    // card 1 is the twin.
    state->flip(int(cards.indexOf(cards[0] == cards[1] ? cards[2] : cards[1])));
    const int before = changes;
    // The count is read before this, and the timers then run past the 650 ms wait, so a callback
    // that outlived the state would show up as a change.
    state.reset();
    timers.advance(milliseconds(2000));
    EXPECT_EQ(changes, before);
}

// -- Word scramble ----------------------------------------------------------------------

TEST(WordScrambleGameState, ChecksGuessesWithoutCaseOrSpaces)
{
    // The first draw picks the word; the other six make one shuffle of its seven letters, one draw
    // fewer than there are letters.
    test::FakeRandomSource random({5, 3, 1, 4, 1, 5, 0});
    WordScrambleGameState state(random);
    ASSERT_EQ(state.word(), QStringLiteral("OWLBEAR"));
    EXPECT_NE(state.scrambled(), state.word());
    // Sorted letters show that scrambling neither loses nor repeats a letter.
    QString sortedLetters = state.scrambled();
    std::sort(sortedLetters.begin(), sortedLetters.end());
    EXPECT_EQ(sortedLetters, QStringLiteral("ABELORW"));
    const QString wrong = QString::fromUtf8("Not quite \u2014 try again.");
    // White space is dropped anywhere in the guess, not just at its ends, and the rest must match
    // in full: "owlbears" fails although it starts with the word. A blank guess counts as wrong,
    // not as no guess.
    const struct
    {
        QString guess;
        QString feedback;
    } cases[] = {
        {QStringLiteral("owl bear"), QStringLiteral("Correct!")},
        {QStringLiteral("  Owl\tBear \n"), QStringLiteral("Correct!")},
        {QStringLiteral("OWLBEAR"), QStringLiteral("Correct!")},
        {QString(), wrong},
        {QStringLiteral("   "), wrong},
        {QStringLiteral("beholder"), wrong},
        {QString(10'000, QLatin1Char('x')), wrong},
        {QString::fromUtf8("\u0441\u043e\u0432\u0430"), wrong},
        {QStringLiteral("owlbears"), wrong},
    };
    // All guesses go to one state, so a wrong guess after a right one must replace the feedback,
    // and no guess may change the word.
    for (const auto& c : cases) {
        state.check(c.guess);
        EXPECT_EQ(state.feedback(), c.feedback) << c.guess.left(20).toStdString();
        EXPECT_EQ(state.word(), QStringLiteral("OWLBEAR"));
    }
    state.deal();
    EXPECT_FALSE(state.feedback().has_value());
}

TEST(WordScrambleGameState, ShowsTheWordInOrderOnlyAfterTwentyShufflesGaveItBack)
{
    CountingRandom random(4); // LICH, then every shuffle leaves the letters in place
    WordScrambleGameState state(random);
    EXPECT_EQ(state.word(), QStringLiteral("LICH"));
    // The limit on retries ends a search that might otherwise never stop; the unscrambled word is
    // then shown as it is.
    EXPECT_EQ(state.scrambled(), QStringLiteral("LICH"));
    // One pick, then 20 shuffles of 3 draws each (not 21).
    EXPECT_EQ(random.draws, 1 + 20 * 3);
    EXPECT_EQ(scrambleWords().size(), 10);
}

// -- Word guess -------------------------------------------------------------------------

TEST(HangmanGameState, GuessesCountOnceAndTheSixthMissReveals)
{
    test::FakeRandomSource random({0});
    HangmanGameState state(random);
    ASSERT_EQ(state.word(), QStringLiteral("CANTRIP"));
    EXPECT_EQ(state.display(), QStringLiteral("_ _ _ _ _ _ _"));
    EXPECT_EQ(state.status(), QStringLiteral("Pick a letter"));
    state.guess(QLatin1Char('A'));
    // A repeated letter, whether right like A or wrong like Z below, changes nothing the second
    // time.
    state.guess(QLatin1Char('A'));
    EXPECT_EQ(state.misses(), 0);
    EXPECT_EQ(state.display(), QStringLiteral("_ A _ _ _ _ _"));
    state.guess(QLatin1Char('Z'));
    state.guess(QLatin1Char('Z'));
    EXPECT_EQ(state.misses(), 1);
    // None of these letters is in CANTRIP, so the misses go from 1 to 5, one short of losing.
    for (const char c : {'B', 'D', 'E', 'F'})
        state.guess(QLatin1Char(c));
    EXPECT_EQ(state.misses(), 5);
    EXPECT_FALSE(state.lost());
    EXPECT_TRUE(state.canGuess(QLatin1Char('C')));
    state.guess(QLatin1Char('G'));
    EXPECT_TRUE(state.lost());
    EXPECT_EQ(state.display(), QStringLiteral("C A N T R I P"));
    EXPECT_EQ(state.status(), QString::fromUtf8("Out of guesses \u2014 it was CANTRIP."));
    // C is in the word, but after the loss a guess is not even recorded, so the set of guessed
    // letters still shows what the player tried.
    state.guess(QLatin1Char('C'));
    EXPECT_FALSE(state.guessed().contains(QLatin1Char('C')));
    EXPECT_EQ(state.misses(), 6);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_FALSE(state.canGuess(QLatin1Char(c)));
}

TEST(HangmanGameState, GuessingEveryLetterWinsAndANewWordStartsOver)
{
    test::FakeRandomSource random({7, 1});
    HangmanGameState state(random);
    ASSERT_EQ(state.word(), QStringLiteral("CRITICAL"));
    state.guess(QLatin1Char('X'));
    for (const char c : {'C', 'R', 'I', 'T', 'A', 'L'})
        state.guess(QLatin1Char(c));
    EXPECT_TRUE(state.won());
    EXPECT_EQ(state.status(), QStringLiteral("You got it!"));
    EXPECT_EQ(state.display(), QStringLiteral("C R I T I C A L"));
    // A wrong letter after the win is refused, so the single miss from X stays.
    state.guess(QLatin1Char('Z'));
    EXPECT_EQ(state.misses(), 1);
    EXPECT_FALSE(state.canGuess(QLatin1Char('Z')));
    // The second scripted draw, 1, picks the new word, and both the misses and the guessed letters
    // are cleared.
    state.deal();
    EXPECT_EQ(state.word(), QStringLiteral("INITIATIVE"));
    EXPECT_EQ(state.misses(), 0);
    EXPECT_TRUE(state.guessed().isEmpty());
    EXPECT_EQ(hangmanWords().size(), 8);
}

// -- Sequence memory --------------------------------------------------------------------

struct SimonRig
{
    // The pads are drawn one per round and appended to the sequence: {2, 0, 3} plays 2, then 2 0.
    explicit SimonRig(std::deque<int> pads) : random(std::move(pads)) {}
    test::FakeRandomSource random;
    test::FakeTimerSource timers;
    SimonGameState state{random, timers};
    void wait(int ms) { timers.advance(milliseconds(ms)); }
};

TEST(SimonGameState, PlaysBackThenJudgesThePlayersPresses)
{
    SimonRig rig({2, 0, 3});
    EXPECT_FALSE(rig.state.playing());
    rig.state.press(2); // nothing before Start
    EXPECT_EQ(rig.state.litPad(), -1);
    rig.state.start();
    EXPECT_TRUE(rig.state.playing());
    EXPECT_EQ(rig.state.sequence(), QList<int>({2}));
    // Playback starts with 400 ms of dark; the pad lights on the 400th millisecond, not before.
    rig.wait(399);
    EXPECT_EQ(rig.state.litPad(), -1);
    rig.wait(1);
    EXPECT_EQ(rig.state.litPad(), 2);
    // Must be ignored: the light still goes out after its full 420 ms, and the player's turn later
    // starts at index 0.
    rig.state.press(2); // during playback
    rig.wait(419);
    EXPECT_EQ(rig.state.litPad(), 2);
    rig.wait(1);
    EXPECT_EQ(rig.state.litPad(), -1);
    EXPECT_TRUE(rig.state.playing());
    rig.wait(160);
    EXPECT_FALSE(rig.state.playing());
    EXPECT_TRUE(rig.state.awaitingInput());

    rig.state.press(2);
    EXPECT_EQ(rig.state.litPad(), 2);
    // A press lights its pad at once but is judged when the light goes out 160 ms later, so the
    // index has not moved yet.
    EXPECT_EQ(rig.state.inputIndex(), 0);
    rig.wait(160);
    EXPECT_EQ(rig.state.litPad(), -1);
    EXPECT_EQ(rig.state.completedLength(), 1);
    EXPECT_FALSE(rig.state.awaitingInput());
    // The next round starts 450 ms after the last right press was judged; until then the sequence
    // keeps its length and input is closed.
    rig.wait(449);
    EXPECT_EQ(rig.state.sequence().size(), 1);
    rig.wait(1);
    EXPECT_EQ(rig.state.sequence(), QList<int>({2, 0}));
    EXPECT_TRUE(rig.state.playing());
    // Two pads: 400 lead-in, then 420 lit and 160 dark for each.
    rig.wait(400 + 580);
    // 980 ms in, the first pad has had its 580 ms and the second lights at that very moment.
    EXPECT_EQ(rig.state.litPad(), 0);
    rig.wait(420 + 159);
    EXPECT_FALSE(rig.state.awaitingInput());
    rig.wait(1);
    EXPECT_TRUE(rig.state.awaitingInput());
}

TEST(SimonGameState, QuickPressesAreJudgedInOrderAndAMissKeepsTheBest)
{
    SimonRig rig({1, 3, 0});
    rig.state.start();
    rig.wait(980);
    rig.state.press(1);
    rig.wait(610); // judged at 160, next round at 610
    ASSERT_EQ(rig.state.sequence(), QList<int>({1, 3}));
    rig.wait(400 + 2 * 580);
    ASSERT_TRUE(rig.state.awaitingInput());
    rig.state.press(1);
    rig.wait(50);
    // Pressed 50 ms after the first, so its own judgement falls due at 210 ms. At 160 ms just the
    // first press has been judged, and the index is 1 with no failure yet.
    rig.state.press(2); // wrong, judged after the first
    rig.wait(110);
    EXPECT_EQ(rig.state.inputIndex(), 1);
    EXPECT_FALSE(rig.state.failed());
    rig.wait(50);
    EXPECT_TRUE(rig.state.failed());
    EXPECT_FALSE(rig.state.awaitingInput());
    // The failed round does not count: the length stays at the one round completed, and that
    // becomes the best.
    EXPECT_EQ(rig.state.completedLength(), 1);
    EXPECT_EQ(rig.state.best(), 1);
    rig.state.press(3); // after a miss
    EXPECT_EQ(rig.state.litPad(), -1);
    // A restart clears the length, the failure and the old sequence but keeps the best.
    rig.state.start();
    EXPECT_EQ(rig.state.best(), 1);
    EXPECT_EQ(rig.state.completedLength(), 0);
    EXPECT_FALSE(rig.state.failed());
    EXPECT_EQ(rig.state.sequence().size(), 1);
}

TEST(SimonGameState, ARestartInThePauseDropsThePendingRound)
{
    SimonRig rig({0});
    rig.state.start();
    rig.wait(980);
    rig.state.press(0);
    rig.wait(160 + 200);
    ASSERT_EQ(rig.state.completedLength(), 1);
    // The next round was due in 250 ms. If the restart left that wait alive, it would add a second
    // pad to the new game.
    rig.state.start();
    EXPECT_EQ(rig.state.sequence().size(), 1);
    rig.wait(5000);
    EXPECT_EQ(rig.state.sequence().size(), 1);
    EXPECT_TRUE(rig.state.awaitingInput());
    EXPECT_EQ(rig.timers.pendingDelays().size(), 0u);
}

TEST(SimonGameState, APressFromAnEarlierRoundIsNotJudged)
{
    SimonRig rig({0, 0});
    rig.state.start();
    rig.wait(980);
    rig.state.press(0);
    rig.wait(100);
    // The first press ends the round at 160 ms, while this one is due at 260 ms, after input has
    // closed. Judged then, it would count against a round it does not belong to.
    rig.state.press(0); // extra press after the last right one
    rig.wait(60);
    EXPECT_EQ(rig.state.completedLength(), 1);
    rig.wait(100);
    EXPECT_FALSE(rig.state.failed());
    rig.wait(350); // 450 after the first press was judged
    EXPECT_EQ(rig.state.sequence().size(), 2);
    EXPECT_FALSE(rig.state.failed());
}

TEST(SimonGameState, ClosingDuringPlaybackRunsNothing)
{
    test::FakeRandomSource random({1});
    test::FakeTimerSource timers;
    int changes = 0;
    auto state = std::make_unique<SimonGameState>(random, timers);
    state->setOnChange([&changes] { ++changes; });
    state->start();
    // 100 ms into the first pad's light, so further playback steps are still to come when the
    // state is destroyed.
    timers.advance(milliseconds(500));
    const int before = changes;
    state.reset();
    timers.advance(milliseconds(5000));
    EXPECT_EQ(changes, before);
    EXPECT_EQ(simonPads().size(), 4);
}

} // namespace
} // namespace rurevuru
