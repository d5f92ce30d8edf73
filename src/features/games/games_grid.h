#pragma once

#include "features/games/game_catalog.h"

#include <QHash>
#include <QList>
#include <QWidget>

namespace rurevuru {

class GameHubCard;

// One category's cards, flowing left to right and wrapping, 12 apart both ways. The
// number of columns follows the width the grid is given: 5 from 1100, 4 from 880, 3 from
// 640, 2 from 420, else 1; fewer while a card's description would be cut in them, as the
// page has room below for more rows but a card none beside its text.
class GamesGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 12;

    explicit GamesGrid(const QList<GameInfo>& games, QWidget* parent = nullptr);

    // The most columns at a width, and a card's width in them.
    static int columnsFor(int width);
    static qreal cardWidthFor(int width);
    // The columns this grid's cards take at a width: no more than columnsFor, and fewer
    // while a description would be cut.
    int columnsAt(int width) const;
    const QList<GameHubCard*>& cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool apply) const;
    // The height hinted at a width the grid is not laid out at.
    int hintHeight(int width) const;

    QList<GameHubCard*> m_cards;
    // Columns by width: a layout pass asks at a few widths again and again.
    mutable QHash<int, int> m_columns;
};

} // namespace rurevuru
