#include "features/games/content/trivia_questions.h"
#include "features/games/jeopardy/jeopardy_game.h"
#include "features/games/party/trivia_lightning_game.h"
#include "features/games/party/two_truths_game.h"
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
    void SetUp() override { startSignedIn(); }

    void grabBoth(const QString& name, int width, int height, const QString& location,
                  const std::function<void()>& arrange = {})
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            resizeWindow(width, height);
            go(QStringLiteral("/"));
            go(location); // each visit starts the game afresh
            settle();
            if (arrange)
                arrange();
            test::finishAnimations(&window());
            grab(QStringLiteral("games_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }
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
    grabBoth(QStringLiteral("not_found"), 1100, 700, QStringLiteral("/games/Jeopardy"));
    grabBoth(QStringLiteral("unknown"), 1100, 700, QStringLiteral("/games/war"));
}

TEST_F(GamesPictures, JeopardyGallery)
{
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
    grabBoth(QStringLiteral("final_resolved"), 1100, 900, QStringLiteral("/games/jeopardy"), [this, played] {
        played();
        click(QStringLiteral("jeopardy-start-final"));
        click(QStringLiteral("jeopardy-final-award-1"));
    });
}

TEST_F(GamesPictures, PartyGallery)
{
    grabBoth(QStringLiteral("bingo_marked"), 1100, 900, QStringLiteral("/games/bingo"), [this] {
        for (int i : {0, 6, 18, 24, 3})
            click(QStringLiteral("bingo-square-%1").arg(i));
    });
    grabBoth(QStringLiteral("bingo_narrow"), 420, 800, QStringLiteral("/games/bingo"));
    grabBoth(QStringLiteral("trivia_answered"), 1100, 900, QStringLiteral("/games/trivia-lightning"), [this] {
        auto* trivia = find<TriviaLightningGame>(QStringLiteral("TriviaLightningGame"));
        click(QStringLiteral("trivia-option-%1").arg((trivia->state().current().right + 1) % 4));
    });
    grabBoth(QStringLiteral("two_truths_answered"), 1100, 900, QStringLiteral("/games/two-truths"), [this] {
        auto* truths = find<TwoTruthsGame>(QStringLiteral("TwoTruthsGame"));
        click(QStringLiteral("two-truths-claim-%1").arg((truths->state().lieIndex() + 1) % 3));
    });
    grabBoth(QStringLiteral("would_you_rather"), 1100, 700, QStringLiteral("/games/would-you-rather"));
}

} // namespace
} // namespace rurevuru
