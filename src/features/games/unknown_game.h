#pragma once

#include "features/games/game_catalog.h"

#include <QWidget>

namespace rurevuru {

// A listed game that has no component in this build: its frame with a way back.
class UnknownGame : public QWidget
{
    Q_OBJECT

public:
    explicit UnknownGame(const GameInfo& info, QWidget* parent = nullptr);
};

} // namespace rurevuru
