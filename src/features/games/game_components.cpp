#include "features/games/game_components.h"

#include "features/games/competitive/dice_poker_game.h"
#include "features/games/competitive/higher_lower_game.h"
#include "features/games/competitive/reaction_duel_game.h"
#include "features/games/competitive/war_game.h"
#include "features/games/jeopardy/jeopardy_game.h"
#include "features/games/party/bingo_game.h"
#include "features/games/party/trivia_lightning_game.h"
#include "features/games/party/two_truths_game.h"
#include "features/games/party/would_you_rather_game.h"
#include "features/games/randomizer/encounter_builder_game.h"
#include "features/games/randomizer/loot_spinner_game.h"
#include "features/games/randomizer/name_generator_game.h"
#include "features/games/randomizer/oracle_game.h"
#include "features/games/randomizer/pick_card_game.h"
#include "features/games/unknown_game.h"
#include "features/games/warmup/hangman_game.h"
#include "features/games/warmup/matching_game.h"
#include "features/games/warmup/puzzle_game.h"
#include "features/games/warmup/simon_game.h"
#include "features/games/warmup/word_scramble_game.h"

namespace rurevuru {

namespace {

// The usual shape of a game's widget: made with its entry, which it hands to GameScaffold,
// and the random source it draws from.
template <typename Game> QWidget* framed(const GameContext& context)
{
    return new Game(context.info, context.random, context.parent);
}

// The games that wait or measure time: made with the games' timers and clock as well.
template <typename Game> QWidget* withTimers(const GameContext& context)
{
    return new Game(context.info, context.random, context.timers, context.parent);
}

template <typename Game> QWidget* withClock(const GameContext& context)
{
    return new Game(context.info, context.random, context.clock, context.parent);
}

template <typename Game> QWidget* withTimersAndClock(const GameContext& context)
{
    return new Game(context.info, context.random, context.timers, context.clock, context.parent);
}

QWidget* jeopardy(const GameContext& context)
{
    // The quiz board draws its own header instead of the common frame.
    return new JeopardyGame(context.random, context.parent);
}

} // namespace

const QList<GameComponent>& gameComponents()
{
    // To add a game: give it a widget with the constructor (const GameInfo&, RandomSource&,
    // QWidget* parent = nullptr) that puts its body in a GameScaffold, and add its row here.
    // clang-format off
    static const QList<GameComponent> components = {
        {"jeopardy",         jeopardy},
        {"bingo",            framed<BingoGame>},
        {"would-you-rather", framed<WouldYouRatherGame>},
        {"two-truths",       framed<TwoTruthsGame>},
        {"trivia-lightning", framed<TriviaLightningGame>},
        {"puzzle-builder",   withClock<PuzzleGame>},
        {"matching",         withTimers<MatchingGame>},
        {"word-scramble",    framed<WordScrambleGame>},
        {"hangman",          framed<HangmanGame>},
        {"simon",            withTimers<SimonGame>},
        {"pick-card",         framed<PickCardGame>},
        {"oracle",            framed<OracleGame>},
        {"encounter-builder", framed<EncounterBuilderGame>},
        {"name-generator",    framed<NameGeneratorGame>},
        {"loot-spinner",      framed<LootSpinnerGame>},
        {"war",               framed<WarGame>},
        {"higher-lower",      framed<HigherLowerGame>},
        {"reaction-duel",     withTimersAndClock<ReactionDuelGame>},
        {"dice-poker",        framed<DicePokerGame>},
    };
    // clang-format on
    return components;
}

QWidget* makeGameWidget(const GameContext& context)
{
    for (const GameComponent& component : gameComponents()) {
        if (context.info.id == QLatin1String(component.id))
            return component.make(context);
    }
    return new UnknownGame(context.info, context.parent);
}

} // namespace rurevuru
