#pragma once

#include "features/games/game_catalog.h"

#include <QList>

class QWidget;

namespace rurevuru {

class Clock;
class RandomSource;
class TimerSource;

// What a game's widget is made with: its catalog entry, the games' one random source, and
// the timers and clock that the timed games wait and measure with.
struct GameContext
{
    GameInfo info;
    RandomSource& random;
    TimerSource& timers;
    const Clock& clock;
    // Where the game's widget is made: made in its place, it is styled once.
    QWidget* parent = nullptr;
};

// One row of the dispatcher: a game id and how its widget is made. A game keeps all its
// state in that widget, so a new widget is a new game.
struct GameComponent
{
    const char* id;
    QWidget* (*make)(const GameContext& context);
};

// Every game that has a widget, in catalog order.
const QList<GameComponent>& gameComponents();

// The widget of a catalog entry: its game, or UnknownGame when it has none yet.
QWidget* makeGameWidget(const GameContext& context);

} // namespace rurevuru
