/*
 * Draws the sliding puzzle and turns clicks into calls on PuzzleGameState, which owns the tiles,
 * the times and the rules. A tapped tile and Shuffle keep the present cells and call refresh(),
 * while a new size goes through rebuildBoard(), since the number of cells changes. The state
 * reports nothing by itself, so code here that changes it has to redraw afterwards. refresh()
 * looks up one cell for each tile of the state, and thus the grid must already have the state's
 * size.
 */
#include "features/games/warmup/puzzle_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "features/games/game_tile.h"
#include "features/games/tile_grid.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kBoardMax = 420;
constexpr int kGap = 6;
enum Look { Numbered, Empty };

GameTile::Colors tileColors(const AppTokens& tokens, int look)
{
    // The empty cell stays a widget like the others but is drawn without colour.
    if (look == Empty)
        return {Qt::transparent, Qt::transparent};
    return {lerpColor(tokens.card, tokens.primary, 0.18), Qt::transparent};
}

QList<AppSelectOption> sizeOptions()
{
    return {{3, QString::fromUtf8("3\u00d73")}, {4, QString::fromUtf8("4\u00d74")}};
}

} // namespace

PuzzleGame::PuzzleGame(const GameInfo& info, RandomSource& random, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_state(random, clock)
{
    setObjectName(QStringLiteral("PuzzleGame"));
    AppSelect::Options options;
    options.value = m_state.size();
    options.width = 110;
    m_select = new AppSelect(sizeOptions(), options);
    m_select->setObjectName(QStringLiteral("puzzle-size"));
    connect(m_select, &AppSelect::changed, this, [this](const QVariant& value) {
        // An invalid value would read as 0, which setSize() ignores, yet the board would still be
        // rebuilt.
        if (!value.isValid())
            return;
        // The state goes first: setSize() deals the new tiles, and rebuildBoard() reads the size
        // from it.
        m_state.setSize(value.toInt());
        rebuildBoard();
    });
    QPushButton* shuffle = appButton(QStringLiteral("Shuffle"),
                                     {.size = ButtonSize::Small, .name = QStringLiteral("puzzle-shuffle")});
    connect(shuffle, &QPushButton::clicked, this, [this] {
        m_state.deal();
        refresh();
    });
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    row->addWidget(m_select);
    row->addWidget(shuffle, 0, Qt::AlignVCenter);

    m_board = new TileGrid(m_state.size(), kGap, 1.0, kBoardMax);
    m_board->setObjectName(QStringLiteral("puzzle-board"));
    m_card = gameSectionCard(QStringLiteral("Slide puzzle"), QString(), m_board);
    m_card->descriptionLabel()->setObjectName(QStringLiteral("puzzle-status"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card, {actions}));
    // Makes the first cells; the state has already dealt a board in its constructor.
    rebuildBoard();
}

GameTile* PuzzleGame::tile(int position) const
{
    // Null when the position lies outside the present grid.
    return static_cast<GameTile*>(m_board->cells().value(position));
}

void PuzzleGame::rebuildBoard()
{
    // Tiles are made per size; a move only changes their numbers.
    const int size = m_state.size();
    const QFont font = gameFont(size == 3 ? 28 : 22, QFont::Bold);
    QList<QWidget*> cells;
    for (int position = 0; position < size * size; ++position) {
        auto* cell = new GameTile(tileColors, 10);
        cell->setObjectName(QStringLiteral("puzzle-tile-%1").arg(position));
        cell->setPadding(space::xs);
        cell->label()->setTextFont(font);
        cell->label()->setColorToken(&AppTokens::primary);
        cell->label()->setAlignment(Qt::AlignCenter);
        connect(cell, &QAbstractButton::clicked, this, [this, position] {
            // The position stays with the cell while the numbers travel between cells, so a slide
            // needs no new connections. tap() returns false for a tile that cannot move, which
            // saves the redraw.
            if (m_state.tap(position))
                refresh();
        });
        cells.append(cell);
    }
    m_board->setCells(cells, size);
    refresh();
}

void PuzzleGame::refresh()
{
    const QList<int>& tiles = m_state.tiles();
    for (int position = 0; position < tiles.size(); ++position) {
        GameTile* cell = tile(position);
        const int value = tiles[position];
        cell->setText(value == 0 ? QString() : QString::number(value));
        cell->setLook(value == 0 ? Empty : Numbered);
        // The empty cell and a finished board take no moves in tap() either.
        cell->setReactive(value != 0 && !m_state.finished());
        // Reached by Tab only: a tapped tile must not keep a ring that reads as a selection.
        cell->setFocusPolicy(value == 0 ? Qt::NoFocus : Qt::TabFocus);
    }
    m_select->setValue(m_state.size());
    m_card->titleLabel()->setText(m_state.finished() ? QStringLiteral("Solved!")
                                                     : QStringLiteral("Slide puzzle"));
    // The arg() calls fill %1 and then %2: 31 moves and 42 seconds read "Finished in 31 moves
    // (42s)."
    if (m_state.finished())
        m_card->setDescription(
            QStringLiteral("Finished in %1 moves (%2).").arg(m_state.moves()).arg(m_state.elapsed()));
    else
        m_card->setDescription(
            QString::fromUtf8("Moves: %1 \u00b7 Elapsed: %2").arg(m_state.moves()).arg(m_state.elapsed()));
}

} // namespace rurevuru

#include "moc_puzzle_game.cpp"
