#include "app/router_host.h"
#include "features/games/breakpoint_layout.h"
#include "features/games/content/trivia_questions.h"
#include "features/games/game_hub_card.h"
#include "features/games/game_play_screen.h"
#include "features/games/game_tile.h"
#include "features/games/games_grid.h"
#include "features/games/games_host_screen.h"
#include "features/games/games_hub_screen.h"
#include "features/games/jeopardy/jeopardy_board.h"
#include "features/games/jeopardy/jeopardy_clue_card.h"
#include "features/games/jeopardy/jeopardy_final_card.h"
#include "features/games/jeopardy/jeopardy_game.h"
#include "features/games/jeopardy/jeopardy_player_card.h"
#include "features/games/party/bingo_game.h"
#include "features/games/party/trivia_lightning_game.h"
#include "features/games/party/two_truths_game.h"
#include "state/preference_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace rurevuru {
namespace {

class GamesScreenTest : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        startSignedIn();
        resizeWindow(1440, 900);
    }
    GamesHostScreen* host() const { return qobject_cast<GamesHostScreen*>(currentPage()); }
    template <typename Game> Game* game() const
    {
        return find<Game>(QString::fromLatin1(Game::staticMetaObject.className()).section("::", -1));
    }
    QString text(const QString& name) const
    {
        auto* label = find<TextLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    int score(int player) const { return text(QStringLiteral("jeopardy-score-%1").arg(player)).toInt(); }
    // The board shows a turn after the rest of the game.
    void clickCell(int column, int row)
    {
        const QString name = QStringLiteral("jeopardy-cell-%1-%2").arg(column).arg(row);
        ASSERT_TRUE(waitUntil([&] { return get(name)->isVisible(); }));
        click(name);
    }
    void openAndAward(int column, int row, bool correct, int player)
    {
        clickCell(column, row);
        click(QStringLiteral("jeopardy-reveal"));
        click(QStringLiteral("jeopardy-%1-%2").arg(correct ? "correct" : "incorrect").arg(player));
    }
};

// The descriptions read whole: a grid takes fewer columns than its width allows rather
// than cut them, as the page has room below for more rows. With both rails open at 1440,
// and at 1024, 800 and 500.
TEST_F(GamesScreenTest, HubCardDescriptionsReadWholeWithBothRailsOpen)
{
    go(QStringLiteral("/games"));
    struct Case
    {
        int width;
        bool pinsOpen;
    };
    for (const Case c :
         {Case{1440, true}, Case{1440, false}, Case{1024, false}, Case{800, false}, Case{500, false}}) {
        SCOPED_TRACE(c.width);
        state().read(sidebarCollapsedProvider).setCollapsed(false);
        state().read(pinsRailCollapsedProvider).set(!c.pinsOpen);
        resizeWindow(c.width, 900);
        settle();
        int most = 0;
        for (GamesGrid* grid : get<GamesHubScreen>(QStringLiteral("GamesHubScreen"))->grids()) {
            most = std::max(most, grid->columnsAt(grid->width()));
            for (GameHubCard* card : grid->cards())
                EXPECT_FALSE(card->cutsText()) << card->info().id.toStdString();
        }
        if (c.width >= 1024) {
            EXPECT_GE(most, 2) << "a wide page keeps its cards side by side";
        }
        if (c.width == 1440 && c.pinsOpen)
            grabThemes(QStringLiteral("games_hub_1440_both_rails"));
        if (c.width == 1024)
            grabThemes(QStringLiteral("games_hub_1024"));
    }
}

// A card answers its height and whether its description reads whole without laying the
// text out where its length on one line settles it: the answers are the ones the text's
// lines give, at every width from the narrowest column to the widest.
TEST(GameHubCardText, HeightsAndWholeReadingFollowTheTextsLines)
{
    const QFont font = roleFont(TypeRole::Caption);
    for (const GameInfo& info : gameCatalog()) {
        const GameHubCard card(info);
        const int oneLine = card.heightForWidth(100000);
        int twoLines = -1;
        for (int width = 120; width <= 1100; width += 3) {
            const qsizetype lines =
                breakTextLines(info.description, font, GameHubCard::textWidthAt(width)).size();
            ASSERT_EQ(card.readsWholeAt(width), lines <= 2) << info.id.toStdString() << " at " << width;
            if (lines == 1) {
                ASSERT_EQ(card.heightForWidth(width), oneLine) << info.id.toStdString() << " at " << width;
            } else {
                if (twoLines < 0)
                    twoLines = card.heightForWidth(width);
                ASSERT_EQ(card.heightForWidth(width), twoLines) << info.id.toStdString() << " at " << width;
            }
        }
        EXPECT_GT(twoLines, oneLine) << info.id.toStdString();
    }
}

TEST_F(GamesScreenTest, HubCardsOpenGamesAndTheBackArrowReturns)
{
    go(QStringLiteral("/games"));
    ASSERT_NE(host(), nullptr);
    EXPECT_EQ(host()->showing(), QStringLiteral("GamesHubScreen"));
    EXPECT_EQ(window().findChildren<GameHubCard*>().size(), 19);
    // Each category's grid gets the height its cards need at the width it is given.
    for (const int windowWidth : {1440, 1000, 500}) {
        resizeWindow(windowWidth, 900);
        settle();
        for (GamesGrid* grid : get<GamesHubScreen>(QStringLiteral("GamesHubScreen"))->grids()) {
            EXPECT_EQ(grid->height(), grid->heightForWidth(grid->width())) << windowWidth;
            const GameHubCard* last = grid->cards().last();
            EXPECT_LE(last->geometry().bottom(), grid->height()) << windowWidth;
            const int columns = grid->columnsAt(grid->width());
            EXPECT_LE(columns, GamesGrid::columnsFor(grid->width())) << windowWidth;
            EXPECT_EQ(last->width(), int((grid->width() - (columns - 1) * GamesGrid::kGap) / qreal(columns)))
                << windowWidth;
        }
    }
    resizeWindow(1440, 900);

    click(QStringLiteral("game-card-bingo"));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/games/bingo"));
    EXPECT_EQ(host()->showing(), QStringLiteral("GamePlayScreen"));
    ASSERT_NE(game<BingoGame>(), nullptr);
    EXPECT_EQ(text(QStringLiteral("game-title")), QStringLiteral("Session bingo"));

    click(QStringLiteral("game-back"));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/games"));
    EXPECT_EQ(host()->showing(), QStringLiteral("GamesHubScreen"));

    // The card is one control: Enter opens it from the keyboard.
    auto* card = get<GameHubCard>(QStringLiteral("game-card-two-truths"));
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/games/two-truths"); }));
}

// The hub is laid out once, at the width its scroll bar leaves: a card gets one size as the
// page opens, not a first without the bar and a second with it. Once painted, the bar stays
// where the page is taller than the window and goes where it is not.
TEST_F(GamesScreenTest, TheHubLaysItsCardsOutOnceAndItsBarSettles)
{
    struct Case
    {
        int height;
        bool bar;
    };
    for (const Case c : {Case{900, true}, Case{2400, false}}) {
        SCOPED_TRACE(c.height);
        resizeWindow(1440, c.height);
        go(QStringLiteral("/"));
        settle();
        // Counts the sizes the first card is given, from the turn that makes it on.
        struct Sizes : QObject
        {
            QList<QSize> seen;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Resize &&
                    watched->objectName() == QStringLiteral("game-card-jeopardy"))
                    seen.append(static_cast<QResizeEvent*>(event)->size());
                return false;
            }
        } sizes;
        qApp->installEventFilter(&sizes);
        go(QStringLiteral("/games"));
        auto* hub = find<GamesHubScreen>(QStringLiteral("GamesHubScreen"));
        ASSERT_NE(hub, nullptr);
        QScrollArea* scroll = hub->scrollArea();
        ASSERT_TRUE(
            waitUntil([scroll] { return scroll->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded; }));
        settle();
        qApp->removeEventFilter(&sizes);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.bar);
        if (c.bar) {
            EXPECT_EQ(sizes.seen.size(), 1) << "a card laid out again as the bar came";
        }
        const auto* card = get<GameHubCard>(QStringLiteral("game-card-jeopardy"));
        ASSERT_FALSE(sizes.seen.isEmpty());
        EXPECT_EQ(sizes.seen.last(), card->size());
        EXPECT_FALSE(card->cutsText());
    }
    resizeWindow(1440, 900);
}

// A card at rest, under the pointer and ringed by the keyboard, in both themes: each look is its
// own, and a card the pointer leaves or the focus goes from looks as it did at rest.
TEST_F(GamesScreenTest, HubCardLooksFollowThePointerTheFocusAndTheTheme)
{
    go(QStringLiteral("/games"));
    settle();
    QImage lightRest;
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        SCOPED_TRACE(int(mode));
        setTheme(mode);
        settle();
        auto* card = get<GameHubCard>(QStringLiteral("game-card-oracle"));
        const auto look = [card] { return card->grab().toImage(); };
        const QImage rest = look();
        if (mode == ThemeMode::light)
            lightRest = rest;
        else
            EXPECT_NE(rest, lightRest) << "the dark card kept the light one's box";

        QEnterEvent enter(QPointF(10, 10), card->mapToGlobal(QPointF(10, 10)),
                          card->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(card, &enter);
        EXPECT_NE(look(), rest) << "hover";
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        EXPECT_EQ(look(), rest) << "after hover";

        // Tab from the card before it: a ring is for the keyboard's focus alone.
        auto* before = get<GameHubCard>(QStringLiteral("game-card-pick-card"));
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([card] { return card->hasFocus(); }));
        settle();
        EXPECT_NE(look(), rest) << "keyboard focus";
        card->clearFocus();
        settle();
        EXPECT_EQ(look(), rest) << "after focus";
    }
    setTheme(ThemeMode::light);
}

// A card's game is made out of sight while the hub stays on screen, and takes its place a
// few turns later, its board a turn after the rest of it. The quiz board's cards for an open
// clue and the final round come once the board has painted, chained in Tab order after its
// cells; a clue opened before then shows.
TEST_F(GamesScreenTest, AGameOpensInStepsAndEndsWholeInTabOrder)
{
    for (const bool clueAtOnce : {true, false}) {
        SCOPED_TRACE(clueAtOnce);
        go(QStringLiteral("/games"));
        QPointer<QWidget> hub = host()->content();
        ASSERT_NE(hub, nullptr);
        auto* card = get<GameHubCard>(QStringLiteral("game-card-jeopardy"));
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        auto* made = window().findChild<JeopardyGame*>();
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(made->isVisible());
        EXPECT_TRUE(hub->isVisible());
        ASSERT_TRUE(waitUntil([made] { return made->isVisible(); }));
        EXPECT_EQ(host()->showing(), QStringLiteral("GamePlayScreen"));
        // The board comes once the rest of the game has painted.
        ASSERT_TRUE(waitUntil([made] { return made->board()->isVisible(); }));
        if (clueAtOnce) {
            // Before the board has painted.
            made->board()->cell(1, 2)->setFocus();
            QTest::keyClick(made->board()->cell(1, 2), Qt::Key_Space);
            ASSERT_NE(made->clueCard(), nullptr);
            settle();
            EXPECT_TRUE(made->clueCard()->isVisible());
            EXPECT_FALSE(made->board()->isVisible());
            click(QStringLiteral("jeopardy-reveal"));
            click(QStringLiteral("jeopardy-correct-0"));
            EXPECT_GT(score(0), 0);
            EXPECT_TRUE(made->board()->isVisible());
        }
        ASSERT_TRUE(
            waitUntil([made] { return made->clueCard() != nullptr && made->finalCard() != nullptr; }));
        settle();
        EXPECT_TRUE(hub.isNull());

        // Tab reaches the game's controls in the column's order, none of another part between.
        QList<QWidget*> chain;
        QWidget* start = get(QStringLiteral("jeopardy-games"));
        for (QWidget* next = start; chain.isEmpty() || next != start; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
                chain.append(next);
        }
        const auto at = [&chain](const QWidget* widget) {
            return chain.indexOf(const_cast<QWidget*>(widget));
        };
        int last = 0;
        for (QWidget* part :
             {static_cast<QWidget*>(made->playerCard(0)), static_cast<QWidget*>(made->board()),
              static_cast<QWidget*>(made->clueCard()), static_cast<QWidget*>(made->finalCard())}) {
            QList<int> places;
            for (QWidget* widget : chain) {
                if (part->isAncestorOf(widget))
                    places.append(at(widget));
            }
            ASSERT_FALSE(places.isEmpty()) << part->objectName().toStdString();
            EXPECT_GT(places.front(), last) << part->objectName().toStdString();
            EXPECT_EQ(places.back() - places.front() + 1, places.size()) << part->objectName().toStdString();
            last = places.back();
        }
        go(QStringLiteral("/characters"));
    }
}

TEST_F(GamesScreenTest, ShowsTheGameOfTheSecondPieceOrGameNotFound)
{
    const struct
    {
        const char* location;
        const char* game; // null: "Game not found"; empty: the hub
    } cases[] = {
        {"/games/", ""},
        {"/games/jeopardy", "JeopardyGame"},
        {"/games/Jeopardy", nullptr},
        {"/games/nope", nullptr},
        {"/games/bingo%20", nullptr},
        {"/games/two%2Dtruths", "TwoTruthsGame"},
        {"/games/trivia-lightning", "TriviaLightningGame"},
        {"/games/would-you-rather", "WouldYouRatherGame"},
        {"/games/war", "WarGame"},
        {"/games/dice-poker", "DicePokerGame"},
    };
    for (const auto& c : cases) {
        go(QString::fromUtf8(c.location));
        settle();
        ASSERT_NE(host(), nullptr) << c.location;
        if (c.game && !*c.game) {
            EXPECT_EQ(host()->showing(), QStringLiteral("GamesHubScreen")) << c.location;
            continue;
        }
        auto* play = qobject_cast<GamePlayScreen*>(host()->content());
        ASSERT_NE(play, nullptr) << c.location;
        if (!c.game) {
            EXPECT_FALSE(play->found()) << c.location;
            EXPECT_TRUE(find(QStringLiteral("game-not-found"))->isVisible()) << c.location;
        } else {
            ASSERT_TRUE(play->found()) << c.location;
            EXPECT_EQ(play->game()->objectName(), QString::fromUtf8(c.game)) << c.location;
        }
    }
    go(QStringLiteral("/games/Jeopardy"));
    settle();
    click(QStringLiteral("game-not-found-back"));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/games"));
}

TEST_F(GamesScreenTest, AGameStartsAfreshAfterTheHubOrAnotherPage)
{
    go(QStringLiteral("/games/bingo"));
    click(QStringLiteral("bingo-square-0"));
    click(QStringLiteral("bingo-square-12")); // the free centre ignores taps
    ASSERT_NE(game<BingoGame>(), nullptr);
    EXPECT_TRUE(game<BingoGame>()->state().marked(0));
    EXPECT_TRUE(game<BingoGame>()->state().marked(12));
    go(QStringLiteral("/games"));
    go(QStringLiteral("/games/bingo"));
    settle();
    EXPECT_FALSE(game<BingoGame>()->state().marked(0));

    go(QStringLiteral("/games/jeopardy"));
    openAndAward(2, 0, true, 1);
    EXPECT_EQ(score(1), 200);
    GamesHostScreen* games = host();
    go(QStringLiteral("/characters"));
    settle();
    // Nothing of the game runs while the user is elsewhere.
    EXPECT_EQ(games->showing(), QString());
    EXPECT_TRUE(window().findChildren<JeopardyGame*>().isEmpty());
    go(QStringLiteral("/games/jeopardy"));
    settle();
    EXPECT_EQ(score(1), 0);
}

TEST_F(GamesScreenTest, TheBingoCardFitsTheWindowAndStaysSquare)
{
    const QSize windows[] = {{1440, 878}, {1920, 900}, {700, 900}};
    for (const QSize& size : windows) {
        resizeWindow(size.width(), size.height());
        go(QStringLiteral("/games/bingo"));
        settle();
        auto* first = get<QWidget>(QStringLiteral("bingo-square-0"));
        auto* last = get<QWidget>(QStringLiteral("bingo-square-24"));
        const QRect card(first->mapTo(&window(), QPoint(0, 0)),
                         last->mapTo(&window(), QPoint(last->width(), last->height())));
        EXPECT_TRUE(window().rect().contains(card)) << size.width() << ": " << card.bottom();
        EXPECT_NEAR(card.width(), card.height(), 2) << size.width();
        EXPECT_NEAR(first->width(), first->height(), 1) << size.width();
        // Centred in the card it stands in.
        auto* grid = get<QWidget>(QStringLiteral("bingo-grid"));
        const int left = first->x();
        const int right = grid->width() - (last->x() + last->width());
        EXPECT_NEAR(left, right, 2) << size.width();
    }
    grab(QStringLiteral("bingo_1440"));
}

// The clue's heading is read on the page's card, not on the board's navy: it takes the
// theme's readable amber, at least 4.5:1 against the card in both themes.
TEST_F(GamesScreenTest, TheClueHeadingReadsOnItsCardInBothThemes)
{
    go(QStringLiteral("/games/jeopardy"));
    ASSERT_NE(game<JeopardyGame>(), nullptr);
    clickCell(1, 1);
    auto* heading = get<TextLabel>(QStringLiteral("jeopardy-clue-heading"));
    const auto luminance = [](const QColor& c) {
        const auto channel = [](qreal v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        SCOPED_TRACE(mode == ThemeMode::light ? "light" : "dark");
        setTheme(mode);
        const QColor text = heading->currentColor();
        EXPECT_EQ(text, favoriteTone(heading));
        const QColor card = tokensFor(heading).card;
        const qreal lighter = std::max(luminance(text), luminance(card));
        const qreal darker = std::min(luminance(text), luminance(card));
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << text.name().toStdString();
        grab(QStringLiteral("jeopardy_clue_heading_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
}

TEST_F(GamesScreenTest, JeopardyPlaysThroughByClicksAndTyping)
{
    go(QStringLiteral("/games/jeopardy"));
    auto* jeopardy = game<JeopardyGame>();
    ASSERT_NE(jeopardy, nullptr);
    // The fake random source draws 0: the daily double is Monsters for $200.
    ASSERT_TRUE(jeopardy->state().cell(0, 0)->dailyDouble);
    EXPECT_TRUE(jeopardy->playerCard(0)->isHighlighted());

    // Typing a name shows it at once where names show, in the same field, keeping focus.
    auto* field = get<QLineEdit>(QStringLiteral("jeopardy-name-input-1"));
    clear(QStringLiteral("jeopardy-name-input-1"));
    type(QStringLiteral("jeopardy-name-input-1"), QStringLiteral("Mira"));
    clickCell(1, 1);
    EXPECT_EQ(text(QStringLiteral("jeopardy-clue-heading")), QString::fromUtf8("Spells \u2014 $400"));
    EXPECT_FALSE(jeopardy->playerCard(0)->isHighlighted()); // no turn outline while a clue is open
    click(QStringLiteral("jeopardy-reveal"));
    EXPECT_EQ(text(QStringLiteral("jeopardy-score-name-1")), QStringLiteral("Mira"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(text(QStringLiteral("jeopardy-score-name-1")), QStringLiteral("Miraa"));
    EXPECT_EQ(get<QLineEdit>(QStringLiteral("jeopardy-name-input-1")), field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 5);
    QTest::keyClick(field, Qt::Key_Backspace);

    // Player 3 is wrong: minus 400, and the turn moves to player 1.
    click(QStringLiteral("jeopardy-incorrect-2"));
    EXPECT_EQ(score(2), -400);
    EXPECT_EQ(text(QStringLiteral("jeopardy-score-2")), QStringLiteral("-400"));
    EXPECT_TRUE(jeopardy->playerCard(0)->isHighlighted());
    EXPECT_FALSE(get(QStringLiteral("jeopardy-cell-1-1"))->isEnabled());

    // "Back to board" leaves the clue unscored; the daily double doubles its value.
    clickCell(3, 3);
    click(QStringLiteral("jeopardy-clue-back"));
    EXPECT_TRUE(get(QStringLiteral("jeopardy-cell-3-3"))->isEnabled());
    clickCell(0, 0);
    EXPECT_EQ(text(QStringLiteral("jeopardy-clue-heading")), QString::fromUtf8("Daily Double \u2014 $400"));
    click(QStringLiteral("jeopardy-reveal"));
    click(QStringLiteral("jeopardy-correct-1"));
    EXPECT_EQ(score(1), 400);
    EXPECT_TRUE(jeopardy->playerCard(1)->isHighlighted());

    // The final round early, and back to the board with its cells still open.
    click(QStringLiteral("jeopardy-start-final"));
    EXPECT_TRUE(find(QStringLiteral("jeopardy-final-card"))->isVisible());
    EXPECT_EQ(get<QPushButton>(QStringLiteral("jeopardy-final-award-1"))->text(),
              QStringLiteral("Mira correct"));
    click(QStringLiteral("jeopardy-final-back"));
    EXPECT_TRUE(find(QStringLiteral("jeopardy-board"))->isVisible());
    EXPECT_EQ(jeopardy->state().remaining(), 28);

    // Scoring the thirtieth cell opens the final round by itself.
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 5; ++r) {
            if (!jeopardy->state().answered(c, r))
                openAndAward(c, r, false, 0);
        }
    }
    EXPECT_TRUE(find(QStringLiteral("jeopardy-final-card"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("jeopardy-board"))->isVisible());
    click(QStringLiteral("jeopardy-final-award-1"));
    EXPECT_EQ(text(QStringLiteral("jeopardy-winner")), QStringLiteral("Mira wins!"));
    EXPECT_EQ(text(QStringLiteral("jeopardy-final-line")), QStringLiteral("Answer: Who is Mystra?"));
    EXPECT_FALSE(find(QStringLiteral("jeopardy-final-back"))->isVisible());

    // Renaming after the award changes the winner line too; "New game" keeps the names only.
    clear(QStringLiteral("jeopardy-name-input-1"));
    type(QStringLiteral("jeopardy-name-input-1"), QStringLiteral("   "));
    EXPECT_EQ(text(QStringLiteral("jeopardy-winner")), QStringLiteral("Player 2 wins!"));
    click(QStringLiteral("jeopardy-new-game"));
    EXPECT_EQ(score(0), 0);
    EXPECT_EQ(score(1), 0);
    EXPECT_EQ(field->text(), QStringLiteral("   "));
    EXPECT_TRUE(find(QStringLiteral("jeopardy-board"))->isVisible());
}

TEST_F(GamesScreenTest, JeopardyPartsFollowTheirOwnWidths)
{
    go(QStringLiteral("/games/jeopardy"));
    for (const int windowWidth : {1440, 1100, 900, 760, 600, 400, 360}) {
        resizeWindow(windowWidth, 900);
        settle();
        for (const auto& [name, breakpoint] :
             {std::pair{"jeopardy-header", 720}, std::pair{"jeopardy-players", 700}}) {
            QWidget* part = get(QString::fromLatin1(name));
            auto* layout = static_cast<BreakpointLayout*>(part->layout());
            EXPECT_EQ(layout->isSideBySide(), part->width() >= breakpoint) << name << " at " << windowWidth;
        }
        auto* board = get<JeopardyBoard>(QStringLiteral("jeopardy-board"));
        const qreal c = JeopardyBoard::cellWidthFor(board->grid()->width());
        EXPECT_NEAR(board->cell(2, 0)->width(), c, 1.0) << windowWidth;
        EXPECT_EQ(board->cell(2, 0)->height(), JeopardyBoard::cellHeightFor(c));
        EXPECT_EQ(board->categoryLabel(0)->textFont().pixelSize(), c >= 90 ? 12 : 10) << windowWidth;
        // The page scrolls rather than squeeze the board.
        EXPECT_EQ(board->grid()->height(), board->grid()->heightForWidth(board->grid()->width()))
            << windowWidth;
        EXPECT_LE(board->cell(5, 4)->geometry().bottom(), board->grid()->height()) << windowWidth;
        QScrollArea* scroll = game<JeopardyGame>()->scrollArea();
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << windowWidth;
    }
}

// The board's open cells copy faces drawn once per value, size and look: each shows its own
// value, and the keyboard's ring while Tab has brought it there, and not after.
TEST_F(GamesScreenTest, BoardCellsShowTheirOwnValueAndRing)
{
    go(QStringLiteral("/games/jeopardy"));
    JeopardyBoard* board = game<JeopardyGame>()->board();
    ASSERT_TRUE(waitUntil([board] { return board->isVisible(); }));
    settle();
    QWidget* first = board->cell(0, 0);
    const QImage plain = first->grab().toImage();
    EXPECT_NE(board->cell(0, 1)->grab().toImage(), plain);
    EXPECT_EQ(board->cell(0, 1)->size(), first->size());

    QWidget* name = get(QStringLiteral("jeopardy-name-input-2"));
    name->setFocus(Qt::TabFocusReason);
    for (int tab = 0; tab < 6 && QApplication::focusWidget() != first; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_NE(first->grab().toImage(), plain);
    name->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(first->grab().toImage(), plain);
}

TEST_F(GamesScreenTest, LongAndForeignNamesNeverWidenThePage)
{
    resizeWindow(700, 900);
    go(QStringLiteral("/games/jeopardy"));
    auto* jeopardy = game<JeopardyGame>();
    ASSERT_NE(jeopardy, nullptr);
    const QString names[] = {
        QString(1000, QLatin1Char('W')),
        QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ").repeated(60),
        QString::fromUtf8("\U0001F409\U0001F3B2").repeated(300)};
    for (int p = 0; p < 3; ++p) {
        clear(QStringLiteral("jeopardy-name-input-%1").arg(p));
        type(QStringLiteral("jeopardy-name-input-%1").arg(p), names[p]);
    }
    QScrollArea* scroll = jeopardy->scrollArea();
    const auto fits = [&] {
        settle();
        return scroll->widget()->width() <= scroll->viewport()->width();
    };
    EXPECT_TRUE(fits());
    clickCell(0, 1);
    click(QStringLiteral("jeopardy-reveal"));
    EXPECT_TRUE(fits());
    EXPECT_TRUE(get<TextLabel>(QStringLiteral("jeopardy-score-name-0"))->isCut());
    click(QStringLiteral("jeopardy-start-final"));
    EXPECT_TRUE(fits());
    click(QStringLiteral("jeopardy-final-award-2"));
    EXPECT_TRUE(fits());
    EXPECT_EQ(jeopardy->state().winnerLine(), names[2] + QStringLiteral(" wins!"));
}

TEST_F(GamesScreenTest, PartyGamesAnswerOnceAndDealAgain)
{
    resizeWindow(1100, 900);
    go(QStringLiteral("/games/two-truths"));
    auto* truths = game<TwoTruthsGame>();
    ASSERT_NE(truths, nullptr);
    // A short game does not scroll.
    settle();
    EXPECT_EQ(truths->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
    const int lie = truths->state().lieIndex(); // the fake source puts the lie first
    const int other = (lie + 1) % 3;
    click(QStringLiteral("two-truths-claim-%1").arg(other));
    EXPECT_EQ(text(QStringLiteral("two-truths-result")),
              QString::fromUtf8("Not quite \u2014 claim %1 was the lie.").arg(lie + 1));
    click(QStringLiteral("two-truths-claim-%1").arg(lie)); // no claim reacts after a pick
    EXPECT_EQ(truths->state().picked(), other);
    click(QStringLiteral("two-truths-another"));
    EXPECT_FALSE(truths->state().picked().has_value());
    EXPECT_FALSE(find(QStringLiteral("two-truths-result"))->isVisible());
    click(QStringLiteral("two-truths-claim-%1").arg(truths->state().lieIndex()));
    EXPECT_EQ(text(QStringLiteral("two-truths-result")),
              QString::fromUtf8("Correct \u2014 that was the lie."));

    go(QStringLiteral("/games/trivia-lightning"));
    auto* trivia = game<TriviaLightningGame>();
    ASSERT_NE(trivia, nullptr);
    EXPECT_EQ(text(QStringLiteral("trivia-score")), QStringLiteral("Score 0 / 0"));
    const int right = trivia->state().current().right;
    click(QStringLiteral("trivia-option-%1").arg((right + 1) % 4));
    EXPECT_EQ(text(QStringLiteral("trivia-score")), QStringLiteral("Score 0 / 1"));
    click(QStringLiteral("trivia-option-%1").arg(right));
    EXPECT_EQ(text(QStringLiteral("trivia-score")), QStringLiteral("Score 0 / 1"));
    click(QStringLiteral("trivia-next"));
    click(QStringLiteral("trivia-option-%1").arg(trivia->state().current().right));
    EXPECT_EQ(text(QStringLiteral("trivia-score")), QStringLiteral("Score 1 / 2"));
    click(QStringLiteral("trivia-reset"));
    EXPECT_EQ(text(QStringLiteral("trivia-score")), QStringLiteral("Score 0 / 0"));
    EXPECT_TRUE(trivia->option(0)->isReactive());
}

} // namespace
} // namespace rurevuru
