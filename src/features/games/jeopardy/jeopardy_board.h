#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class JeopardyGameState;
class TextLabel;

// The board card: its heading and note, a row of category tiles and five rows of value
// cells. Sizes follow the width the grid is given: a cell is (W − 40) / 6 wide.
class JeopardyBoard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 8;
    static constexpr int kCategoryHeight = 52;
    // Below this cell width the board's texts get smaller.
    static constexpr int kLargeTextFrom = 90;

    explicit JeopardyBoard(QWidget* parent = nullptr);

    // Shows which cells are left.
    void showState(const JeopardyGameState& state);

    static qreal cellWidthFor(int gridWidth) { return (gridWidth - 5.0 * kGap) / 6.0; }
    static int cellHeightFor(qreal cellWidth);
    // The grid of tiles and cells; its width is W.
    QWidget* grid() const { return m_grid; }
    QWidget* cell(int column, int row) const;
    TextLabel* categoryLabel(int column) const;

signals:
    void cellClicked(int column, int row);

private:
    QWidget* m_grid;
};

} // namespace rurevuru
