#include "features/games/games_grid.h"

#include "features/games/game_hub_card.h"

#include <algorithm>
#include <cmath>

namespace rurevuru {

GamesGrid::GamesGrid(const QList<GameInfo>& games, QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const GameInfo& info : games)
        m_cards.append(new GameHubCard(info, this));
}

int GamesGrid::columnsFor(int width)
{
    if (width >= 1100)
        return 5;
    if (width >= 880)
        return 4;
    if (width >= 640)
        return 3;
    if (width >= 420)
        return 2;
    return 1;
}

namespace {

qreal cardWidthIn(int width, int columns)
{
    if (columns <= 1)
        return width;
    return (width - (columns - 1) * GamesGrid::kGap) / qreal(columns);
}

} // namespace

qreal GamesGrid::cardWidthFor(int width)
{
    return cardWidthIn(width, columnsFor(width));
}

int GamesGrid::columnsAt(int width) const
{
    const auto known = m_columns.constFind(width);
    if (known != m_columns.cend())
        return *known;
    int columns = columnsFor(width);
    const auto cut = [&](int count) {
        const int w = std::max(1, int(std::floor(cardWidthIn(width, count))));
        return std::any_of(m_cards.begin(), m_cards.end(),
                           [w](const GameHubCard* card) { return !card->readsWholeAt(w); });
    };
    while (columns > 1 && cut(columns))
        --columns;
    if (m_columns.size() >= 16)
        m_columns.clear();
    m_columns.insert(width, columns);
    return columns;
}

int GamesGrid::arrange(int width, bool apply) const
{
    if (m_cards.isEmpty())
        return 0;
    const int columns = columnsAt(width);
    const qreal cardWidth = cardWidthIn(width, columns);
    const int w = std::max(1, int(std::floor(cardWidth)));
    // Every card of the grid takes the tallest card's height, so rows line up.
    int cardHeight = 0;
    for (const GameHubCard* card : m_cards)
        cardHeight = std::max(cardHeight, card->heightForWidth(w));
    const int rows = int((m_cards.size() + columns - 1) / columns);
    for (int i = 0; apply && i < m_cards.size(); ++i) {
        const qreal x = (i % columns) * (cardWidth + kGap);
        const int y = (i / columns) * (cardHeight + kGap);
        m_cards[i]->setGeometry(int(std::round(x)), y, w, cardHeight);
    }
    return rows * cardHeight + (rows - 1) * kGap;
}

// The most columns the width takes, each card as tall as two lines of description make it,
// without laying a text out: the hints are asked for while the page is made, at widths it is
// never shown at, and laying every description out there took longer than the real widths.
int GamesGrid::hintHeight(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_cards.size() + columns - 1) / columns);
    return rows * m_cards.first()->tallestHeight() + (rows - 1) * kGap;
}

QSize GamesGrid::sizeHint() const
{
    return {1100, hintHeight(1100)};
}

QSize GamesGrid::minimumSizeHint() const
{
    return {160, hintHeight(160)};
}

void GamesGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

} // namespace rurevuru

#include "moc_games_grid.cpp"
