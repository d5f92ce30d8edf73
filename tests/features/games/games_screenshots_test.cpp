/*
 * Drives the games' screens through the app window and takes a picture of each in both themes. A
 * test hands grabBoth a picture name, a window size, a location and often a callback; grabBoth
 * opens the location afresh, runs the callback to bring the game to the wanted moment, and then
 * grabs the window. The callbacks click and type by widget name, and where a right or wrong move
 * depends on the deal they read the game's state first. The random source and the clock belong to
 * the fixture, so draws that a callback replaces stay in place for later pictures of the same test
 * unless it puts them back.
 */
#include "features/games/competitive/reaction_duel_game.h"
#include "features/games/content/trivia_questions.h"
#include "features/games/jeopardy/jeopardy_game.h"
#include "features/games/party/trivia_lightning_game.h"
#include "features/games/party/two_truths_game.h"
#include "features/games/warmup/hangman_game.h"
#include "features/games/warmup/matching_game.h"
#include "features/games/warmup/puzzle_game.h"
#include "features/games/warmup/simon_game.h"
#include "state/preference_controllers.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/widget_driver.h"

#include <functional>

namespace rurevuru {
namespace {

// Pictures of the games area for a person to look at, light and dark.
class GamesPictures : public test::ScreenFixture
{
protected:
    // GoogleTest builds a new fixture for each test and calls this first, so draws or clock time
    // changed in one gallery do not reach the next.
    void SetUp() override { startSignedIn(); }

    // The arrange callback runs twice, once per theme, each time on a newly opened screen. It must
    // therefore not count on anything it did in the first pass.
    void grabBoth(const QString& name, int width, int height, const QString& location,
                  const std::function<void()>& arrange = {})
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            resizeWindow(width, height);
            // In the dark pass the window still shows the location with the light pass's moves
            // made, so it has to leave before coming back.
            go(QStringLiteral("/"));
            go(location); // each visit starts the game afresh
            settle();
            // The quiz board shows a turn after the rest of its game.
            if (auto* board = find<QWidget>(QStringLiteral("jeopardy-board"))) {
                // A failed ASSERT returns from grabBoth alone: this picture and any theme still to
                // come are dropped, but the calling test goes on with its next grabBoth.
                ASSERT_TRUE(waitUntil([board] { return board->isVisible(); }));
            }
            // The default argument is an empty std::function, and calling one would throw, hence
            // the test. Without a callback the picture shows the screen as it opens.
            if (arrange)
                arrange();
            // Clicks in the callback may have started animations; ending them here keeps
            // half-finished frames out of the picture.
            test::finishAnimations(&window());
            // The name gains a prefix and the theme, so "hub_1280" gives games_hub_1280_light and
            // games_hub_1280_dark.
            grab(QStringLiteral("games_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }
    // Stops with the answer showing and nobody awarded, so the cell is still unscored in the
    // picture.
    void openRevealed()
    {
        click(QStringLiteral("jeopardy-cell-1-2"));
        click(QStringLiteral("jeopardy-reveal"));
    }
};

TEST_F(GamesPictures, HubGallery)
{
    grabBoth(QStringLiteral("hub_1280"), 1280, 900, QStringLiteral("/games"));
    grabBoth(QStringLiteral("hub_500"), 500, 900, QStringLiteral("/games"));
    // This path differs from the working /games/jeopardy by its capital J alone, which is enough
    // to reach the not-found page.
    grabBoth(QStringLiteral("not_found"), 1100, 700, QStringLiteral("/games/Jeopardy"));
}

TEST_F(GamesPictures, JeopardyGallery)
{
    // Puts one loss and one gain on the board. Cell 0-1 is worth 400 and cell 2-3 is worth 800, so
    // when neither is the daily double the third player stands at -400 and the first at 800. Each
    // clue has to be awarded before the next cell is clicked, because a second clue does not open
    // over the first.
    const auto played = [this] {
        type(QStringLiteral("jeopardy-name-input-0"), QStringLiteral(" the Bold"));
        click(QStringLiteral("jeopardy-cell-0-1"));
        click(QStringLiteral("jeopardy-reveal"));
        click(QStringLiteral("jeopardy-incorrect-2"));
        click(QStringLiteral("jeopardy-cell-2-3"));
        click(QStringLiteral("jeopardy-reveal"));
        click(QStringLiteral("jeopardy-correct-0"));
    };
    grabBoth(QStringLiteral("board_1440"), 1440, 900, QStringLiteral("/games/jeopardy"), played);
    grabBoth(QStringLiteral("board_1100"), 1100, 900, QStringLiteral("/games/jeopardy"), played);
    grabBoth(QStringLiteral("board_600"), 600, 1000, QStringLiteral("/games/jeopardy"), played);
    grabBoth(QStringLiteral("clue"), 1100, 900, QStringLiteral("/games/jeopardy"),
             [this] { click(QStringLiteral("jeopardy-cell-1-2")); });
    grabBoth(QStringLiteral("clue_revealed"), 1100, 900, QStringLiteral("/games/jeopardy"),
             [this] { openRevealed(); });
    // The final award adds 1000 to the second player, who has 0 after the moves above, so with
    // plain cells the result is 1000 against 800 and -400.
    grabBoth(QStringLiteral("final_resolved"), 1100, 900, QStringLiteral("/games/jeopardy"), [this, played] {
        played();
        click(QStringLiteral("jeopardy-start-final"));
        click(QStringLiteral("jeopardy-final-award-1"));
    });
}

TEST_F(GamesPictures, PartyGallery)
{
    // Squares 0, 6, 18 and 24 lie on the diagonal of the 5 by 5 card and the free centre, 12, is
    // already marked, so they complete a line. Square 3 is a mark outside it.
    grabBoth(QStringLiteral("bingo_marked"), 1100, 900, QStringLiteral("/games/bingo"), [this] {
        for (int i : {0, 6, 18, 24, 3})
            click(QStringLiteral("bingo-square-%1").arg(i));
    });
    grabBoth(QStringLiteral("bingo_narrow"), 420, 800, QStringLiteral("/games/bingo"));
    grabBoth(QStringLiteral("trivia_answered"), 1100, 900, QStringLiteral("/games/trivia-lightning"), [this] {
        auto* trivia = find<TriviaLightningGame>(QStringLiteral("TriviaLightningGame"));
        // Picks a wrong option whatever the question: the one after the right answer, wrapping at
        // four, so a right answer of 3 gives option 0.
        click(QStringLiteral("trivia-option-%1").arg((trivia->state().current().right + 1) % 4));
    });
    grabBoth(QStringLiteral("two_truths_answered"), 1100, 900, QStringLiteral("/games/two-truths"), [this] {
        auto* truths = find<TwoTruthsGame>(QStringLiteral("TwoTruthsGame"));
        // Picks a truth and so a wrong guess: with the lie at 2, (2 + 1) % 3 gives claim 0.
        click(QStringLiteral("two-truths-claim-%1").arg((truths->state().lieIndex() + 1) % 3));
    });
    grabBoth(QStringLiteral("would_you_rather"), 1100, 700, QStringLiteral("/games/would-you-rather"));
}

TEST_F(GamesPictures, WarmupGallery)
{
    const auto solve4 = [this] {
        // The 4 × 4 goal with the empty cell one step left of its corner: Fisher–Yates swaps
        // the last two cells and then leaves every cell in place.
        const test::FakeRandomSource saved = random;
        // This must be set before the size is chosen, since that choice deals the board. The draw
        // of 14 swaps the cells at index 15 and 14, which leaves the gap at 14 and tile 15 in the
        // corner, so a single click on tile 15 solves the puzzle.
        random = test::FakeRandomSource({14, -1});
        choose(QStringLiteral("puzzle-size"), QString::fromUtf8("4\u00d74"));
        random = saved; // a board that deals in order forever would never be dealt
        // Lets 37 seconds pass on the fixture's clock between the deal and the winning move.
        clock.advanceMillis(37'000);
        click(QStringLiteral("puzzle-tile-15"));
    };
    for (const int width : {1280, 500}) {
        // The width goes into every picture name in this loop, so the wide and narrow versions do
        // not share a name.
        const QString w = QString::number(width);
        grabBoth(QStringLiteral("puzzle_3_") + w, width, 900, QStringLiteral("/games/puzzle-builder"));
        grabBoth(QStringLiteral("puzzle_4_solved_") + w, width, 900, QStringLiteral("/games/puzzle-builder"),
                 solve4);
        grabBoth(QStringLiteral("matching_mid_") + w, width, 900, QStringLiteral("/games/matching"), [this] {
            auto* game = find<MatchingGame>(QStringLiteral("MatchingGame"));
            const QList<QString> cards = game->state().cards();
            // A word lies on two cards, so its first and last positions are the two halves of a
            // pair. This matches the pair that card 3 belongs to.
            click(QStringLiteral("matching-card-%1").arg(cards.indexOf(cards[3])));
            click(QStringLiteral("matching-card-%1").arg(cards.lastIndexOf(cards[3])));
            click(QStringLiteral("matching-card-0"));
            // Turns up a card that does not match card 0. If cards 0 and 1 share a word, card 2
            // must carry another one, as a word has just two cards.
            click(QStringLiteral("matching-card-%1").arg(cards[1] == cards[0] ? 2 : 1));
        });
        grabBoth(QStringLiteral("matching_won_") + w, width, 900, QStringLiteral("/games/matching"), [this] {
            auto* game = find<MatchingGame>(QStringLiteral("MatchingGame"));
            const QList<QString> cards = game->state().cards();
            // Every word comes round twice in the list, so its pair is clicked a second time after
            // it has been matched. The loop needs those extra clicks to change nothing.
            for (const QString& word : cards) {
                click(QStringLiteral("matching-card-%1").arg(cards.indexOf(word)));
                click(QStringLiteral("matching-card-%1").arg(cards.lastIndexOf(word)));
            }
        });
        grabBoth(QStringLiteral("scramble_feedback_") + w, width, 700, QStringLiteral("/games/word-scramble"),
                 [this] {
                     type(QStringLiteral("scramble-guess"), QStringLiteral("owl bear"));
                     click(QStringLiteral("scramble-check"));
                 });
        grabBoth(QStringLiteral("hangman_lost_") + w, width, 800, QStringLiteral("/games/hangman"), [this] {
            const QString word = find<HangmanGame>(QStringLiteral("HangmanGame"))->state().word();
            int misses = 0;
            // Walks back from Z until six wrong letters have been guessed. For a word without any
            // of U to Z, the guesses are Z, Y, X, W, V and U.
            for (char c = 'Z'; c >= 'A' && misses < 6; --c) {
                if (word.contains(QLatin1Char(c))) {
                    // Of the letters in the word, the first one alone is guessed, and only if the
                    // walk gets to it before the sixth miss. The others are passed over so that
                    // the word stays incomplete.
                    if (c == word.at(0))
                        click(QStringLiteral("hangman-letter-%1").arg(QLatin1Char(c)));
                    continue;
                }
                click(QStringLiteral("hangman-letter-%1").arg(QLatin1Char(c)));
                ++misses;
            }
        });
        grabBoth(QStringLiteral("simon_lit_") + w, width, 700, QStringLiteral("/games/simon"), [this] {
            click(QStringLiteral("simon-start"));
            advance(std::chrono::milliseconds(400));
        });
        grabBoth(QStringLiteral("simon_missed_") + w, width, 700, QStringLiteral("/games/simon"), [this] {
            click(QStringLiteral("simon-start"));
            advance(std::chrono::milliseconds(980));
            // The sequence is random, so its first step is read from the state once the game has
            // started.
            const int pad = find<SimonGame>(QStringLiteral("SimonGame"))->state().sequence().at(0);
            click(QStringLiteral("simon-pad-%1").arg(pad));
            advance(std::chrono::milliseconds(160 + 450 + 980 + 580));
            // The sequence is repeated from its first step, so any pad other than that one is a
            // miss. The next pad, wrapping at four, always differs: pad 3 gives pad 0.
            click(QStringLiteral("simon-pad-%1").arg((pad + 1) % 4));
            advance(std::chrono::milliseconds(160));
        });
    }
}

TEST_F(GamesPictures, RandomizerGallery)
{
    for (const int width : {1280, 500}) {
        const QString w = QString::number(width);
        grabBoth(QStringLiteral("pick_card_") + w, width, 700, QStringLiteral("/games/pick-card"), [this] {
            // The chip comes before the draw because choosing a chip clears the result.
            click(QStringLiteral("pick-card-chip-twist"));
            click(QStringLiteral("pick-card-draw"));
        });
        grabBoth(QStringLiteral("oracle_") + w, width, 700, QStringLiteral("/games/oracle"), [this] {
            type(QStringLiteral("oracle-question"), QStringLiteral("Will the duke honor the bargain?"));
            click(QStringLiteral("oracle-ask"));
        });
        grabBoth(QStringLiteral("encounter_") + w, width, 800, QStringLiteral("/games/encounter-builder"),
                 [this] { click(QStringLiteral("encounter-roll")); });
        grabBoth(QStringLiteral("name_generator_") + w, width, 700, QStringLiteral("/games/name-generator"),
                 [this] {
                     // As with the cards, choosing the kind afterwards would wipe the generated
                     // name.
                     click(QStringLiteral("name-generator-chip-npc"));
                     click(QStringLiteral("name-generator-generate"));
                 });
        grabBoth(QStringLiteral("loot_spinner_") + w, width, 700, QStringLiteral("/games/loot-spinner"),
                 [this] { click(QStringLiteral("loot-spinner-spin")); });
    }
}

TEST_F(GamesPictures, CompetitiveGallery)
{
    // Replaces the draws before the start click, so both duel pictures in both themes and widths
    // begin from the same list, however many draws earlier pictures used up.
    const auto live = [this] {
        random = test::FakeRandomSource({2, 4, 400, 0, 3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3});
        click(QStringLiteral("duel-start"));
        advance(std::chrono::milliseconds(1000));
    };
    for (const int width : {1280, 500}) {
        const QString w = QString::number(width);
        grabBoth(QStringLiteral("war_") + w, width, 700, QStringLiteral("/games/war"), [this] {
            click(QStringLiteral("war-flip"));
            click(QStringLiteral("war-flip"));
        });
        grabBoth(QStringLiteral("higher_lower_") + w, width, 700, QStringLiteral("/games/higher-lower"),
                 [this] { click(QStringLiteral("higher-lower-lower")); });
        grabBoth(QStringLiteral("duel_live_") + w, width, 700, QStringLiteral("/games/reaction-duel"), live);
        grabBoth(QStringLiteral("duel_hit_") + w, width, 700, QStringLiteral("/games/reaction-duel"),
                 [this, live] {
                     live();
                     // The click comes 212 ms after the moment shown in the duel_live picture,
                     // that is 1212 ms after the start.
                     advance(std::chrono::milliseconds(212));
                     click(QStringLiteral("duel-player-a"));
                 });
        grabBoth(QStringLiteral("dice_held_") + w, width, 700, QStringLiteral("/games/dice-poker"), [this] {
            click(QStringLiteral("dice-die-0"));
            click(QStringLiteral("dice-die-3"));
            click(QStringLiteral("dice-reroll"));
        });
    }
}

} // namespace
} // namespace rurevuru
