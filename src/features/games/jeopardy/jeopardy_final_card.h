#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class JeopardyGameState;
class JeopardyPanel;
class TextLabel;

// The final round: its category (or, once awarded, the response), the clue, a button per
// player to award it, and the winner line once it is awarded.
class JeopardyFinalCard : public QWidget
{
    Q_OBJECT

public:
    // The longest a player's name runs in an award button before it is cut.
    static constexpr int kNameWidth = 220;

    explicit JeopardyFinalCard(QWidget* parent = nullptr);

    void showState(const JeopardyGameState& state);
    // The players' names only, as they are typed.
    void showNames(const JeopardyGameState& state);

    TextLabel* line() const { return m_line; }
    TextLabel* winnerLine() const { return m_winner; }
    QPushButton* awardButton(int player) const { return m_awards.value(player); }

signals:
    void resolved(int player);
    void backRequested();

private:
    TextLabel* m_line;
    JeopardyPanel* m_panel;
    QWidget* m_buttons;
    QList<QPushButton*> m_awards;
    TextLabel* m_winner;
};

} // namespace rurevuru
