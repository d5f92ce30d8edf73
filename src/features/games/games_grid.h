#pragma once

#include "features/games/game_catalog.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

class GameHubCard;

// One category's cards, flowing left to right and wrapping, 12 apart both ways. The
// number of columns follows the width the grid is given: 5 from 1100, 4 from 880, 3 from
// 640, 2 from 420, else 1.
class GamesGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 12;

    explicit GamesGrid(const QList<GameInfo>& games, QWidget* parent = nullptr);

    static int columnsFor(int width);
    static qreal cardWidthFor(int width);
    const QList<GameHubCard*>& cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool apply) const;

    QList<GameHubCard*> m_cards;
};

} // namespace rurevuru
