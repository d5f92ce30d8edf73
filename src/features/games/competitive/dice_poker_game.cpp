/*
 * Shows a hand of five dice as tiles with a result line and two buttons. A click changes m_state
 * first and then calls refresh(), which rewrites the texts, looks and enabled state from it, so
 * the widgets hold no game data of their own. The tiles in m_dice stand in the same order as the
 * dice in the state, and one index serves both.
 */
#include "features/games/competitive/dice_poker_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "features/games/game_tile.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kDieSide = 52;
enum Look { Free, Held };

// A held die leans towards the primary colour and takes a primary border; a free one is a muted
// mix with the plain border.
GameTile::Colors dieColors(const AppTokens& tokens, int look)
{
    if (look == Held)
        return {lerpColor(tokens.card, tokens.primary, 0.20), tokens.primary};
    return {lerpColor(tokens.card, tokens.muted, 0.40), tokens.border};
}

} // namespace

DicePokerGame::DicePokerGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("DicePokerGame"));
    // buildContent() runs before m_card is set, so it must not touch the card. It fills m_dice,
    // m_result and m_reroll, which refresh() needs at the end of the constructor.
    m_card = gameSectionCard(QStringLiteral("Dice poker"), QString(), buildContent());
    m_card->descriptionLabel()->setObjectName(QStringLiteral("dice-rerolls"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card));
    refresh();
}

QWidget* DicePokerGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* dice = new QHBoxLayout;
    dice->setSpacing(space::md);
    for (int i = 0; i < DicePokerGameState::kDice; ++i) {
        auto* die = new GameTile(dieColors, 10);
        die->setObjectName(QStringLiteral("dice-die-%1").arg(i));
        die->setFixedSize(kDieSide, kDieSide);
        die->setPadding(space::xs);
        die->setFocusPolicy(Qt::TabFocus); // a tapped die keeps no ring
        die->label()->setTextFont(gameFont(22, QFont::Bold));
        die->label()->setAlignment(Qt::AlignCenter);
        // The index is captured by value, so each tile keeps its own number after the loop ends.
        connect(die, &QAbstractButton::clicked, this, [this, i] {
            m_state.toggle(i);
            refresh();
        });
        m_dice.append(die);
        dice->addWidget(die);
    }
    dice->addStretch(1);
    column->addLayout(dice);
    m_result = new TextLabel;
    m_result->setObjectName(QStringLiteral("dice-result"));
    m_result->setTextFont(gameFont(16, QFont::DemiBold));
    column->addWidget(m_result);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(space::md);
    m_reroll = appButton(QStringLiteral("Reroll free"),
                         {.variant = ButtonVariant::Filled, .name = QStringLiteral("dice-reroll")});
    connect(m_reroll, &QPushButton::clicked, this, [this] {
        // Rolling leaves the held marks alone, so the same dice stay kept for the next reroll
        // until they are tapped again.
        m_state.roll();
        refresh();
    });
    QPushButton* newHand = appButton(QStringLiteral("New hand"), {.name = QStringLiteral("dice-new-hand")});
    connect(newHand, &QPushButton::clicked, this, [this] {
        m_state.newHand();
        refresh();
    });
    buttons->addWidget(m_reroll);
    buttons->addWidget(newHand);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return content;
}

// Can be called at any time after construction, as it reads the whole state and adds nothing to
// it. The state has rolled its first hand in its own constructor, so there are faces to show from
// the start.
void DicePokerGame::refresh()
{
    const int left = m_state.rerollsLeft();
    // The second argument is the plural ending: 1 gives "1 reroll left.", while 2 and 0 give
    // "rerolls".
    m_card->setDescription(QStringLiteral("Tap dice to keep. %1 reroll%2 left.")
                               .arg(left)
                               .arg(left == 1 ? QString() : QStringLiteral("s")));
    for (int i = 0; i < m_dice.size(); ++i) {
        m_dice[i]->setText(QString::number(m_state.dice()[i]));
        m_dice[i]->setLook(m_state.held(i) ? Held : Free);
    }
    m_result->setText(m_state.result());
    m_result->setVisible(!m_state.result().isEmpty());
    // Mirrors the check in the state's roll(), which ignores a call with no rerolls left. A new
    // hand enables the button again.
    m_reroll->setEnabled(left >= 1);
}

} // namespace rurevuru

#include "moc_dice_poker_game.cpp"
