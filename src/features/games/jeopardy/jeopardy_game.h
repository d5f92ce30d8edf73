#pragma once

#include "features/games/jeopardy/jeopardy_game_state.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class JeopardyBoard;
class JeopardyClueCard;
class JeopardyFinalCard;
class JeopardyPlayerCard;
class RandomSource;

// The quiz board game: its own header, the three players, and one of the board, the open
// clue or the final round. Every change updates the widgets in place, so a name being typed
// keeps its field, focus and caret.
class JeopardyGame : public QWidget
{
    Q_OBJECT

public:
    explicit JeopardyGame(RandomSource& random, QWidget* parent = nullptr);

    const JeopardyGameState& state() const { return m_state; }
    JeopardyPlayerCard* playerCard(int player) const { return m_players.value(player); }
    JeopardyBoard* board() const { return m_board; }
    // Null until the board has painted or a clue or the final round opened.
    JeopardyClueCard* clueCard() const { return m_clue; }
    JeopardyFinalCard* finalCard() const { return m_final; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    // Shows the board once the rest of the game has painted.
    void showBoard();
    // The cards of the open clue and of the final round, hidden; made once.
    void makeHiddenCards();
    QWidget* buildPlayers();
    QWidget* wrapInCard(QWidget* content);
    // Runs a change of the state, then shows the result.
    template <typename Change> void change(Change&& apply)
    {
        apply();
        refresh();
    }
    void refresh();
    void nameEdited(int player, const QString& name);

    JeopardyGameState m_state;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<JeopardyPlayerCard*> m_players;
    JeopardyBoard* m_board = nullptr;
    JeopardyClueCard* m_clue = nullptr;
    JeopardyFinalCard* m_final = nullptr;
    QWidget* m_boardCard = nullptr;
    QWidget* m_clueCard = nullptr;
    QWidget* m_finalCard = nullptr;
    // Until the game's first paint: the board's card waits for a turn of its own.
    bool m_boardHeld = true;
};

} // namespace rurevuru
