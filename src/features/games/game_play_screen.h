#pragma once

#include <QString>
#include <QWidget>

namespace rurevuru {

class Clock;
class RandomSource;
class TimerSource;

// The page of one game: the game of that id from the catalog (exact, case-sensitive), or
// "Game not found" with the way back to the hub.
class GamePlayScreen : public QWidget
{
    Q_OBJECT

public:
    GamePlayScreen(const QString& id, RandomSource& random, TimerSource& timers, const Clock& clock,
                   QWidget* parent = nullptr);

    const QString& gameId() const { return m_id; }
    bool found() const { return m_game != nullptr; }
    // The game's widget; null when the id is not a game.
    QWidget* game() const { return m_game; }

private:
    QString m_id;
    QWidget* m_game = nullptr;
};

} // namespace rurevuru
