/*
 * Holds the rules of the game without any widgets: the board, scores, turn, open clue and final
 * round. A clue goes from openClue through reveal to award, which scores it, removes it from the
 * board and passes the turn; closeClue puts it back unscored. The final round starts on request or
 * when the last clue is scored, and ends with resolveFinal. Calls that do not fit the current
 * stage mostly return without changing anything.
 */
#include "features/games/jeopardy/jeopardy_game_state.h"

#include "features/games/content/jeopardy_categories.h"
#include "platform/random_source.h"

#include <QStringList>

#include <algorithm>

namespace rurevuru {

namespace {

// Rows count from 0, so row 0 is worth 200 and row 4 is worth 1000.
int rowValue(int row)
{
    return (row + 1) * 200;
}

} // namespace

JeopardyGameState::JeopardyGameState(RandomSource& random) : m_random(random)
{
    // Names are set here and not in newBoard, so a new game keeps what the players typed.
    for (int p = 0; p < kPlayers; ++p)
        m_names.at(p) = QStringLiteral("Player %1").arg(p + 1);
    newBoard();
}

void JeopardyGameState::newBoard()
{
    // Drawn once before the loops, so no more than one cell can match both numbers.
    const int doubleColumn = m_random.nextInt(kColumns);
    const int doubleRow = m_random.nextInt(kRows);
    const QList<JeopardyCategory>& categories = jeopardyCategories();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // The content needs at least kColumns categories with kRows pairs each, since at()
            // does not allow an index past the end.
            const JeopardyPair& pair = categories.at(c).pairs.at(r);
            m_board.at(c).at(r) =
                JeopardyClue{pair.clue, pair.response, rowValue(r), c == doubleColumn && r == doubleRow};
        }
    }
    m_answered.fill(false);
    m_scores.fill(0);
    m_turn = 0;
    m_activeClue.reset();
    m_revealed = false;
    m_finalActive = false;
    m_finalResolved = false;
    m_finalAnswer.reset();
}

void JeopardyGameState::openClue(int column, int row)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return;
    if (answered(column, row) || m_activeClue || m_finalActive)
        return;
    m_activeClue = m_board.at(column).at(row);
    m_activeColumn = column;
    m_activeRow = row;
    m_revealed = false;
}

// The cell is not marked answered, so the same clue can be opened again.
void JeopardyGameState::closeClue()
{
    m_activeClue.reset();
    m_revealed = false;
}

void JeopardyGameState::reveal()
{
    if (m_activeClue)
        m_revealed = true;
}

void JeopardyGameState::award(bool correct, int player)
{
    if (!m_activeClue || player < 0 || player >= kPlayers)
        return;
    const int amount = m_activeClue->dailyDouble ? m_activeClue->value * 2 : m_activeClue->value;
    m_scores.at(player) += correct ? amount : -amount;
    // Answers are stored column by column: with five rows, column 2, row 3 is index 13.
    m_answered.at(m_activeColumn * kRows + m_activeRow) = true;
    m_board.at(m_activeColumn).at(m_activeRow).reset();
    // A correct player takes the turn; after a wrong answer it goes to the player after the one
    // scored, wrapping from the last to the first.
    m_turn = correct ? player : (player + 1) % kPlayers;
    // Closing comes last because the lines above still read the open clue and its position.
    closeClue();
    if (remaining() == 0)
        m_finalActive = true;
}

int JeopardyGameState::remaining() const
{
    return int(std::count(m_answered.begin(), m_answered.end(), false));
}

void JeopardyGameState::startFinal()
{
    // An open clue is dropped unscored and its cell stays on the board.
    closeClue();
    m_finalActive = true;
    m_finalResolved = false;
    m_finalAnswer.reset();
}

void JeopardyGameState::resolveFinal(int player)
{
    if (!m_finalActive || m_finalResolved || player < 0 || player >= kPlayers)
        return;
    m_finalResolved = true;
    m_finalAnswer = jeopardyFinal().response;
    m_scores.at(player) += jeopardyFinal().award;
}

void JeopardyGameState::leaveFinal()
{
    // A resolved round stays on show, so its award and winner line are not lost by going back.
    if (m_finalResolved)
        return;
    m_finalActive = false;
    m_finalResolved = false;
}

QString JeopardyGameState::displayName(int player) const
{
    const QString trimmed = m_names.at(player).trimmed();
    // A name of nothing but spaces falls back to its number, so player 0 reads "Player 1".
    return trimmed.isEmpty() ? QStringLiteral("Player %1").arg(player + 1) : trimmed;
}

QString JeopardyGameState::winnerLine() const
{
    if (!m_finalResolved)
        return {};
    // Scores may be negative, so the best is taken from the scores themselves rather than starting
    // at 0. With 400, 400 and -200 the first two tie.
    const int best = *std::max_element(m_scores.begin(), m_scores.end());
    QStringList winners;
    for (int p = 0; p < kPlayers; ++p) {
        if (m_scores.at(p) == best)
            winners.append(displayName(p));
    }
    if (winners.size() == 1)
        return winners.first() + QStringLiteral(" wins!");
    return QStringLiteral("Tie: ") + winners.join(QStringLiteral(", "));
}

} // namespace rurevuru
