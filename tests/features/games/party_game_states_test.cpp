/*
 * Checks the rules of four party games through their state classes alone: bingo, two truths,
 * trivia and would you rather. Each state is built on a random source and draws its first round
 * from it. Where the exact outcome matters the test queues the draws in a fake source, and where
 * the spread matters it deals many times from the system's randomness.
 */
#include "features/games/content/bingo_prompts.h"
#include "features/games/content/trivia_questions.h"
#include "features/games/content/two_truths_sets.h"
#include "features/games/content/would_you_rather_pairs.h"
#include "features/games/party/bingo_game_state.h"
#include "features/games/party/trivia_lightning_game_state.h"
#include "features/games/party/two_truths_game_state.h"
#include "features/games/party/would_you_rather_game_state.h"
#include "support/fake_seams.h"

#include <QSet>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(BingoGameState, EveryCardHoldsEachPromptOnceAndOnlyTheFreeCentreMarked)
{
    // Leaves out the last entry of the list, which is not dealt to an ordinary square. The other
    // 24 fill the card around the centre.
    const QSet<QString> prompts(bingoPrompts().begin(), bingoPrompts().end() - 1);
    ASSERT_EQ(prompts.size(), 24);
    SystemRandomSource random;
    BingoGameState state(random);
    QSet<QString> firstRows;
    for (int deal = 0; deal < 300; ++deal) {
        state.deal();
        QSet<QString> seen;
        for (int i = 0; i < 25; ++i) {
            if (i == 12)
                continue;
            seen.insert(state.cell(i));
            EXPECT_FALSE(state.marked(i));
        }
        // The sets are equal only if 24 different prompts were seen, and there are just 24 squares
        // to hold them, so no prompt can appear twice.
        ASSERT_EQ(seen, prompts) << "deal " << deal;
        EXPECT_EQ(state.cell(12), QStringLiteral("FREE"));
        EXPECT_TRUE(state.marked(12));
        // Collects the text of square 0 from each deal, not a whole row. Over 300 deals nearly all
        // 24 prompts should turn up there, so asking for more than 10 leaves ample room for
        // chance.
        firstRows.insert(state.cell(0));
    }
    // The order is drawn anew each time.
    EXPECT_GT(firstRows.size(), 10);
}

TEST(BingoGameState, TogglesSquaresButNeverTheCentre)
{
    test::FakeRandomSource random;
    BingoGameState state(random);
    state.toggle(12);
    EXPECT_TRUE(state.marked(12));
    for (int i : {0, 1, 2, 3, 4})
        state.toggle(i);
    // A second toggle takes the mark off again.
    state.toggle(3);
    EXPECT_TRUE(state.marked(0));
    EXPECT_FALSE(state.marked(3));
    // -1 and 25 lie just outside the squares 0 to 24 and must be ignored.
    state.toggle(-1);
    state.toggle(25);
    // A new deal clears the marks on squares 0, 1, 2 and 4 and leaves the centre marked.
    state.deal();
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(state.marked(i), i == 12);
    EXPECT_EQ(QString::fromUtf8("\u201cI attack\u201d"), bingoPrompts().at(19));
}

TEST(TwoTruthsGameState, FindsTheLieInEveryShownOrder)
{
    // Fisher–Yates of {0, 1, 2}: the draw below 3, then the draw below 2.
    const struct
    {
        int first;
        int second;
        int lieIndex; // where claim 2, the stored lie, lands
    } orders[] = {
        {2, 1, 2}, // 0 1 2
        {2, 0, 2}, // 1 0 2
        {0, 1, 0}, // 2 1 0
        {0, 0, 1}, // 1 2 0
        {1, 1, 1}, // 0 2 1
        {1, 0, 0}, // 2 0 1
    };
    QSet<QList<QString>> seen;
    for (const auto& o : orders) {
        // The leading 1 chooses the set; the two draws after it shuffle its claims.
        test::FakeRandomSource random({1, o.first, o.second});
        TwoTruthsGameState state(random);
        const TwoTruthsSet& set = twoTruthsSets().at(1);
        EXPECT_EQ(state.lieIndex(), o.lieIndex);
        EXPECT_EQ(state.claims().at(state.lieIndex()), set.claims.at(set.lieIndex));
        seen.insert(QList<QString>(state.claims().begin(), state.claims().end()));
        EXPECT_FALSE(state.picked().has_value());
        // Picks a truth: claim 0, or claim 1 when the lie itself is at 0.
        state.choose(o.lieIndex == 0 ? 1 : 0);
        state.choose(o.lieIndex); // a second pick does not count
        EXPECT_NE(state.picked(), o.lieIndex);
    }
    // Three claims have 3 × 2 × 1 = 6 orders, so all of them were shown.
    EXPECT_EQ(seen.size(), 6);
}

TEST(TriviaLightningGameState, ScoresAnswersOncePerQuestionAndRepeatsItsOrder)
{
    test::FakeRandomSource random({3, 1, 4, 1, 5, 2, 0});
    TriviaLightningGameState state(random);
    EXPECT_EQ(state.correctCount(), 0);
    EXPECT_EQ(state.askedCount(), 0);
    QList<int> sorted = state.order();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));

    // A copy, because current() moves on with next() and the question is compared again after the
    // wrap.
    const TriviaQuestion first = state.current();
    state.answer(first.right);
    EXPECT_EQ(state.correctCount(), 1);
    EXPECT_EQ(state.askedCount(), 1);
    state.answer((first.right + 1) % 4); // a second tap changes nothing
    EXPECT_EQ(state.picked(), first.right);
    EXPECT_EQ(state.askedCount(), 1);

    state.next();
    EXPECT_FALSE(state.locked());
    // A wrong answer raises the count of questions asked but not the count of right ones.
    state.answer((state.current().right + 1) % 4);
    EXPECT_EQ(state.correctCount(), 1);
    EXPECT_EQ(state.askedCount(), 2);

    // The ninth question is the first one again.
    for (int i = 1; i < 8; ++i)
        state.next();
    // One next above and seven in the loop make 8, which wraps to place 0 in an order of eight
    // questions. The index itself keeps counting and does not wrap.
    EXPECT_EQ(state.questionIndex(), 8);
    EXPECT_EQ(state.current().question, first.question);

    state.reshuffle();
    EXPECT_EQ(state.correctCount(), 0);
    EXPECT_EQ(state.askedCount(), 0);
    EXPECT_EQ(state.questionIndex(), 0);
    EXPECT_FALSE(state.picked().has_value());
}

TEST(WouldYouRatherGameState, DrawsEachPairIndependently)
{
    // One draw is used per pair: the constructor takes the first 4, and each showNext takes one
    // more. Nothing stops the same pair from coming twice.
    test::FakeRandomSource random({4, 4, 1});
    WouldYouRatherGameState state(random);
    EXPECT_EQ(state.pair().at(0), wouldYouRatherPairs().at(4).optionA);
    state.showNext();
    EXPECT_EQ(state.pair().at(1), wouldYouRatherPairs().at(4).optionB); // the same pair again
    state.showNext();
    EXPECT_EQ(state.pair().at(1), QString::fromUtf8("Trust the rival party completely"));
}

} // namespace
} // namespace rurevuru
