/*
 * Shows sixteen cards as a grid of tiles and passes clicks to MatchingGameState, which holds the
 * rules. A click calls flip() or deal() there; the state then calls the function given to
 * setOnChange(), and refresh() writes the cards, the title and the move count anew. The widget
 * keeps no game data outside the state, so the delayed turn back, which comes from a timer and not
 * a click, reaches the screen the same way.
 */
#include "features/games/warmup/matching_game.h"

#include "features/games/game_colors.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "features/games/game_tile.h"
#include "features/games/tile_grid.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kColumns = 4;
constexpr int kGap = 8;
constexpr qreal kAspect = 1.15;
// The values go into setLook() and are read again as the int in cardColors().
enum Look { FaceDown, FaceUp, Matched };

GameTile::Colors cardColors(const AppTokens& tokens, int look)
{
    switch (look) {
    case Matched:
        return {lerpColor(tokens.card, GameColors::rightAnswer(), 0.20), Qt::transparent};
    case FaceUp:
        return {lerpColor(tokens.card, tokens.primary, 0.18), Qt::transparent};
    default:
        return {lerpColor(tokens.card, tokens.muted, 0.40), Qt::transparent};
    }
}

} // namespace

MatchingGame::MatchingGame(const GameInfo& info, RandomSource& random, TimerSource& timers, QWidget* parent)
    : QWidget(parent), m_state(random, timers)
{
    setObjectName(QStringLiteral("MatchingGame"));
    QPushButton* newGame = appButton(QStringLiteral("New game"),
                                     {.size = ButtonSize::Small, .name = QStringLiteral("matching-new")});
    connect(newGame, &QPushButton::clicked, this, [this] { m_state.deal(); });

    m_grid = new TileGrid(kColumns, kGap, kAspect);
    m_grid->setObjectName(QStringLiteral("matching-grid"));
    QList<QWidget*> cells;
    for (int position = 0; position < MatchingGameState::kCards; ++position) {
        auto* cell = new GameTile(cardColors, 10);
        cell->setObjectName(QStringLiteral("matching-card-%1").arg(position));
        cell->setPadding(space::xs);
        cell->setFocusPolicy(Qt::TabFocus); // a tapped card keeps no ring
        cell->label()->setAlignment(Qt::AlignCenter);
        // The tile is bound to its position, not to a word, so the same tiles serve each new deal.
        connect(cell, &QAbstractButton::clicked, this, [this, position] { m_state.flip(position); });
        cells.append(cell);
    }
    m_grid->setCells(cells, kColumns);
    m_card = gameSectionCard(QStringLiteral("Matching game"), QString(), m_grid);
    m_card->descriptionLabel()->setObjectName(QStringLiteral("matching-moves"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card, {newGame}));
    // The state dealt its first cards in its own constructor, before this function was set, so the
    // first drawing needs the direct refresh() below. That call comes last because it uses m_grid
    // and m_card.
    m_state.setOnChange([this] { refresh(); });
    refresh();
}

GameTile* MatchingGame::card(int position) const
{
    // Null for a position outside the grid. The cast holds because the constructor makes the cells
    // as GameTile objects.
    return static_cast<GameTile*>(m_grid->cells().value(position));
}

void MatchingGame::refresh()
{
    const QFont word = gameFont(13, QFont::Bold);
    const QFont hidden = gameFont(20, QFont::Bold);
    for (int position = 0; position < MatchingGameState::kCards; ++position) {
        GameTile* cell = card(position);
        const bool shown = m_state.faceUp(position) || m_state.matched(position);
        cell->setText(shown ? m_state.cards().at(position) : QStringLiteral("?"));
        cell->label()->setTextFont(shown ? word : hidden);
        cell->label()->setColorToken(shown ? &AppTokens::foreground : &AppTokens::mutedForeground);
        // matched() is asked first, as a found pair keeps its face-up flag and would otherwise be
        // drawn as FaceUp.
        cell->setLook(m_state.matched(position) ? Matched : (shown ? FaceUp : FaceDown));
    }
    m_card->titleLabel()->setText(m_state.won() ? QStringLiteral("All matched!")
                                                : QStringLiteral("Matching game"));
    m_card->setDescription(QStringLiteral("Moves: %1").arg(m_state.moves()));
}

} // namespace rurevuru

#include "moc_matching_game.cpp"
