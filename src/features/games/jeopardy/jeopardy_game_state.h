#pragma once

#include <QString>

#include <array>
#include <optional>

namespace rurevuru {

class RandomSource;

// One square of the board.
struct JeopardyClue
{
    QString clue;
    QString answer;
    int value = 0;
    bool dailyDouble = false;
    friend bool operator==(const JeopardyClue&, const JeopardyClue&) = default;
};

// A quiz board of six categories by five values run by a host for three players: which
// squares are left, the scores, whose turn is highlighted, the open clue and the final round.
// Plain state, so that the rules are testable without a screen.
class JeopardyGameState
{
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 5;
    static constexpr int kPlayers = 3;

    explicit JeopardyGameState(RandomSource& random);

    // A fresh board with one hidden daily double; scores to zero, names kept.
    void newBoard();
    void openClue(int column, int row);
    void closeClue();
    void reveal();
    void award(bool correct, int player);
    int remaining() const;
    void startFinal();
    void resolveFinal(int player);
    // Back from an unresolved final round to the board.
    void leaveFinal();

    void setName(int player, const QString& name) { m_names.at(player) = name; }
    const QString& name(int player) const { return m_names.at(player); }
    // The name without surrounding blanks, or "Player N" when nothing is left.
    QString displayName(int player) const;
    int score(int player) const { return m_scores.at(player); }
    int turn() const { return m_turn; }

    const std::optional<JeopardyClue>& cell(int column, int row) const { return m_board.at(column).at(row); }
    bool answered(int column, int row) const { return m_answered.at(column * kRows + row); }
    const std::optional<JeopardyClue>& activeClue() const { return m_activeClue; }
    int activeColumn() const { return m_activeColumn; }
    int activeRow() const { return m_activeRow; }
    bool revealed() const { return m_revealed; }
    bool finalActive() const { return m_finalActive; }
    bool finalResolved() const { return m_finalResolved; }
    const std::optional<QString>& finalAnswer() const { return m_finalAnswer; }
    // "<name> wins!" or "Tie: <names>"; empty until the final round is awarded.
    QString winnerLine() const;

private:
    RandomSource& m_random;
    std::array<std::array<std::optional<JeopardyClue>, kRows>, kColumns> m_board;
    std::array<bool, kColumns * kRows> m_answered{};
    std::array<QString, kPlayers> m_names;
    std::array<int, kPlayers> m_scores{};
    int m_turn = 0;
    std::optional<JeopardyClue> m_activeClue;
    int m_activeColumn = 0;
    int m_activeRow = 0;
    bool m_revealed = false;
    bool m_finalActive = false;
    bool m_finalResolved = false;
    std::optional<QString> m_finalAnswer;
};

} // namespace rurevuru
