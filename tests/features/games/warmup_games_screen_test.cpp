/*
 * Plays the five warm-up games through the real window: a test opens a route, clicks widgets by
 * object name, moves the fixture's clock or timers, and compares labels and buttons with the
 * game's state. The deals are random here, so the cells, letters and pads to click are worked out
 * from that state first. Exact rules and delays matter less than the link between state and
 * widgets, such as texts, enabled buttons, tile geometry and clean-up on leaving the page.
 */
#include "features/games/game_tile.h"
#include "features/games/tile_grid.h"
#include "features/games/warmup/hangman_game.h"
#include "features/games/warmup/matching_game.h"
#include "features/games/warmup/puzzle_game.h"
#include "features/games/warmup/simon_game.h"
#include "features/games/warmup/word_scramble_game.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

using std::chrono::milliseconds;

class WarmupGamesScreenTest : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        startSignedIn();
        resizeWindow(1280, 900);
    }
    // Goes to the route, lets the page settle, then looks the game up by its class name without
    // the namespace: "rurevuru::PuzzleGame" gives "PuzzleGame". The result is null when no such
    // widget is found, so callers assert on it before use. Game must carry Q_OBJECT, or the
    // meta-object would name its base class.
    template <typename Game> Game* open(const char* id)
    {
        go(QStringLiteral("/games/") + QLatin1String(id));
        settle();
        return find<Game>(QString::fromLatin1(Game::staticMetaObject.className()).section("::", -1));
    }
    QString text(const QString& name) const
    {
        auto* label = find<TextLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
};

TEST_F(WarmupGamesScreenTest, PuzzleMovesATileAndDealsANewSize)
{
    PuzzleGame* game = open<PuzzleGame>("puzzle-builder");
    ASSERT_NE(game, nullptr);
    const QList<int> tiles = game->state().tiles();
    const int empty = int(tiles.indexOf(0));
    // Picks a cell in the same row: the right one when the empty cell is in column 0, otherwise
    // the left one. Empty 3 gives 4, and empty 8 gives 7.
    const int neighbour = empty % 3 == 0 ? empty + 1 : empty - 1;
    // Picks a cell one row down and one column across, or one row up when the empty cell is in the
    // bottom row. Empty 0 gives 4, empty 5 gives 7, empty 6 gives 4 and empty 8 gives 4, so the
    // result is on the board and never next to the empty cell.
    const int diagonal =
        empty < 6 ? (empty % 3 == 0 ? empty + 4 : empty + 2) : (empty % 3 == 0 ? empty - 2 : empty - 4);
    EXPECT_EQ(text(QStringLiteral("puzzle-status")), QString::fromUtf8("Moves: 0 \u00b7 Elapsed: 0s"));
    click(QStringLiteral("puzzle-tile-%1").arg(diagonal));
    EXPECT_EQ(game->state().moves(), 0);
    // 5.4 seconds must read as 5s, since the status shows whole seconds.
    clock.advanceMillis(5'400);
    click(QStringLiteral("puzzle-tile-%1").arg(neighbour));
    // The tile and the empty cell have changed places, in the state and on the buttons; the empty
    // cell is drawn as a tile without text.
    EXPECT_EQ(game->state().tiles().at(empty), tiles.at(neighbour));
    EXPECT_EQ(game->tile(empty)->text(), QString::number(tiles.at(neighbour)));
    EXPECT_EQ(game->tile(neighbour)->text(), QString());
    EXPECT_EQ(text(QStringLiteral("puzzle-status")), QString::fromUtf8("Moves: 1 \u00b7 Elapsed: 5s"));
    // The board is a square no wider than 420.
    auto* board = get<TileGrid>(QStringLiteral("puzzle-board"));
    // Tiles 0 and 2 are the two ends of the top row in the 3×3 board.
    EXPECT_LE(game->tile(2)->geometry().right() - game->tile(0)->geometry().left(), 420);
    EXPECT_EQ(game->tile(0)->width(), game->tile(0)->height());
    EXPECT_EQ(board->height(), board->heightForWidth(board->width()));

    // Choosing a size deals at once, so the grid must be rebuilt with 16 cells and the status
    // reset without a further click.
    ASSERT_TRUE(choose(QStringLiteral("puzzle-size"), QString::fromUtf8("4\u00d74")));
    settle();
    EXPECT_EQ(game->state().size(), 4);
    EXPECT_EQ(board->cells().size(), 16);
    EXPECT_EQ(game->state().moves(), 0);
    EXPECT_EQ(text(QStringLiteral("puzzle-status")), QString::fromUtf8("Moves: 0 \u00b7 Elapsed: 0s"));
}

TEST_F(WarmupGamesScreenTest, MatchingTurnsAMismatchBackAndNewGameDealsAgain)
{
    MatchingGame* game = open<MatchingGame>("matching");
    ASSERT_NE(game, nullptr);
    const QList<QString> cards = game->state().cards();
    // Card 1 unless it is the twin of card 0; card 2 then holds another word, as a word appears
    // just twice.
    const int other = cards[1] == cards[0] ? 2 : 1;
    EXPECT_EQ(game->card(0)->text(), QStringLiteral("?"));
    click(QStringLiteral("matching-card-0"));
    click(QStringLiteral("matching-card-%1").arg(other));
    EXPECT_EQ(game->card(0)->text(), cards[0]);
    EXPECT_EQ(game->card(other)->text(), cards[other]);
    EXPECT_EQ(text(QStringLiteral("matching-moves")), QStringLiteral("Moves: 1"));
    // Runs the full wait for a mismatch, after which the card must hide its word again. Clicks
    // made before that would be refused.
    advance(milliseconds(650));
    EXPECT_EQ(game->card(0)->text(), QStringLiteral("?"));
    // Cards are 1.15 times as wide as tall, four to a row.
    EXPECT_NEAR(game->card(0)->width() / double(game->card(0)->height()), 1.15, 0.03);
    // Card 4 is the first of the second row, one card height and an 8 pixel gap below card 0.
    EXPECT_EQ(game->card(4)->y(), game->card(0)->y() + game->card(0)->height() + 8);

    // The list names each word twice. The second visit clicks cards that are already matched,
    // which are refused, so the total is 1 mismatch + 8 pairs = 9 moves.
    for (const QString& word : std::as_const(cards)) {
        click(QStringLiteral("matching-card-%1").arg(cards.indexOf(word)));
        click(QStringLiteral("matching-card-%1").arg(cards.lastIndexOf(word)));
    }
    EXPECT_EQ(game->state().moves(), 9);
    // The card's title doubles as the win message, and the same label must return to the game's
    // name after a new deal.
    auto* title = game->findChild<SectionCard*>()->titleLabel();
    EXPECT_EQ(title->text(), QStringLiteral("All matched!"));
    click(QStringLiteral("matching-new"));
    EXPECT_EQ(title->text(), QStringLiteral("Matching game"));
    EXPECT_EQ(text(QStringLiteral("matching-moves")), QStringLiteral("Moves: 0"));
}

TEST_F(WarmupGamesScreenTest, ScrambleChecksOnEnterAndKeepsTheInput)
{
    WordScrambleGame* game = open<WordScrambleGame>("word-scramble");
    ASSERT_NE(game, nullptr);
    auto* field = get<AppTextField>(QStringLiteral("scramble-guess"));
    EXPECT_FALSE(find(QStringLiteral("scramble-feedback"))->isVisible());
    // Checking with nothing typed still gives an answer, and it makes the hidden feedback line
    // appear.
    click(QStringLiteral("scramble-check"));
    EXPECT_EQ(text(QStringLiteral("scramble-feedback")), QString::fromUtf8("Not quite \u2014 try again."));
    const QString word = game->state().word();
    // Lower case and outer spaces must not matter to the check, and the field must afterwards hold
    // the text exactly as typed.
    type(QStringLiteral("scramble-guess"), QStringLiteral(" ") + word.toLower() + QStringLiteral(" "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("scramble-feedback")), QStringLiteral("Correct!"));
    EXPECT_EQ(field->text(), QStringLiteral(" ") + word.toLower() + QStringLiteral(" "));
    EXPECT_EQ(text(QStringLiteral("scramble-letters")), game->state().scrambled());
    // A new word clears both the guess and the feedback, so an old answer cannot seem to belong to
    // it.
    click(QStringLiteral("scramble-new"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(find(QStringLiteral("scramble-feedback"))->isVisible());
}

TEST_F(WarmupGamesScreenTest, WordGuessLosesAtTheSixthMissAndANewWordEnablesTheLetters)
{
    HangmanGame* game = open<HangmanGame>("hangman");
    ASSERT_NE(game, nullptr);
    const QString word = game->state().word();
    int misses = 0;
    // Walks the alphabet and clicks letters that are not in the word, stopping at the sixth miss.
    // This loses the game whatever word was dealt.
    for (char c = 'A'; c <= 'Z' && misses < 6; ++c) {
        const QChar letter = QLatin1Char(c);
        if (word.contains(letter))
            continue;
        click(QStringLiteral("hangman-letter-%1").arg(letter));
        ++misses;
        EXPECT_FALSE(game->letterButton(letter)->isEnabled());
    }
    EXPECT_EQ(text(QStringLiteral("hangman-misses")), QStringLiteral("6 / 6 misses"));
    EXPECT_EQ(text(QStringLiteral("hangman-status")),
              QString::fromUtf8("Out of guesses \u2014 it was %1.").arg(word));
    // Builds the revealed form with spaces between the letters, so CANTRIP becomes "C A N T R I
    // P".
    EXPECT_EQ(text(QStringLiteral("hangman-term")),
              QStringList(word.split(QString(), Qt::SkipEmptyParts)).join(' '));
    // Once the game is lost, letters that were never tried are disabled as well.
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_FALSE(game->letterButton(QLatin1Char(c))->isEnabled());
    click(QStringLiteral("hangman-new"));
    EXPECT_EQ(text(QStringLiteral("hangman-misses")), QStringLiteral("0 / 6 misses"));
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_TRUE(game->letterButton(QLatin1Char(c))->isEnabled());
}

TEST_F(WarmupGamesScreenTest, SequenceMemoryPlaysJudgesAndStopsWhenClosed)
{
    SimonGame* game = open<SimonGame>("simon");
    ASSERT_NE(game, nullptr);
    auto* start = get<QPushButton>(QStringLiteral("simon-start"));
    EXPECT_EQ(text(QStringLiteral("simon-title")), QStringLiteral("Sequence memory"));
    EXPECT_EQ(start->text(), QStringLiteral("Start"));
    click(QStringLiteral("simon-start"));
    EXPECT_EQ(text(QStringLiteral("simon-title")), QString::fromUtf8("Watch\u2026"));
    // The button is locked during playback and opens again on the player's turn, by then labelled
    // as a restart.
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->text(), QStringLiteral("Restart"));
    // One round of playback: 400 ms lead-in, 420 ms lit and 160 ms dark.
    advance(milliseconds(980));
    EXPECT_EQ(text(QStringLiteral("simon-title")), QStringLiteral("Your turn"));
    EXPECT_TRUE(start->isEnabled());
    const int first = game->state().sequence().at(0);
    click(QStringLiteral("simon-pad-%1").arg(first));
    advance(milliseconds(160));
    // The best still reads 0 although one round is complete; it rises to 1 below, once the miss
    // ends the game.
    EXPECT_EQ(text(QStringLiteral("simon-length")), QString::fromUtf8("Length: 1 \u00b7 Best: 0"));
    // 450 ms pause, then 980 ms for the lead-in and first pad, and 580 ms for the second.
    advance(milliseconds(450 + 980 + 580));
    ASSERT_EQ(text(QStringLiteral("simon-title")), QStringLiteral("Your turn"));
    // The second round begins with the same pad as the first, so the next pad along is sure to be
    // wrong; the remainder wraps pad 3 to pad 0.
    click(QStringLiteral("simon-pad-%1").arg((first + 1) % 4));
    advance(milliseconds(160));
    EXPECT_EQ(text(QStringLiteral("simon-title")), QStringLiteral("Missed it!"));
    EXPECT_EQ(text(QStringLiteral("simon-length")), QString::fromUtf8("Length: 1 \u00b7 Best: 1"));
    EXPECT_TRUE(find(QStringLiteral("simon-broke"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("simon-broke")), QStringLiteral("Sequence broke at length 1. Try again."));

    // Leaving during playback: nothing is left running.
    click(QStringLiteral("simon-start"));
    // 50 ms into the first pad's light, so playback timers are pending when the page is left.
    advance(milliseconds(450));
    go(QStringLiteral("/games"));
    settle();
    // The page's widget is gone, so the game and start pointers must not be used from here on.
    EXPECT_EQ(find<SimonGame>(QStringLiteral("SimonGame")), nullptr);
    // Runs well past the rest of the playback, so a timer still tied to the closed game would fire
    // here.
    advance(milliseconds(5000));
}

} // namespace
} // namespace rurevuru
