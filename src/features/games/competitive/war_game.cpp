/*
 * Builds the war game's widget over a WarGameState that it owns. The constructor stacks a message
 * line and two buttons in a section card, then puts the card in a scaffold. A click first changes
 * the state and then calls refresh(), which copies scores and message into the labels; the state
 * sends no signal of its own, so a change without refresh() stays off the screen.
 */
#include "features/games/competitive/war_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

WarGame::WarGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("WarGame"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    m_message = new TextLabel;
    m_message->setObjectName(QStringLiteral("war-message"));
    m_message->setTextFont(gameFont(18, QFont::DemiBold));
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    QPushButton* flip = appButton(QStringLiteral("Flip"),
                                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("war-flip")});
    // Passing this as the context ends the connection when the widget is destroyed, so the lambda
    // can't run on a dead m_state.
    connect(flip, &QPushButton::clicked, this, [this] {
        m_state.flip();
        refresh();
    });
    column->addWidget(flip, 0, Qt::AlignLeft);
    QPushButton* reset = appButton(QStringLiteral("Reset score"), {.name = QStringLiteral("war-reset")});
    connect(reset, &QPushButton::clicked, this, [this] {
        m_state.resetScore();
        refresh();
    });
    column->addWidget(reset, 0, Qt::AlignLeft);
    m_card = gameSectionCard(QStringLiteral("War"), QString(), content);
    m_card->descriptionLabel()->setObjectName(QStringLiteral("war-score"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card));
    // Must come last, since refresh() uses both m_card and m_message.
    refresh();
}

void WarGame::refresh()
{
    m_card->setDescription(
        QString::fromUtf8("You %1 \u2014 Foe %2").arg(m_state.youScore()).arg(m_state.foeScore()));
    // Without a message, before the first flip and after a reset, the label is emptied and hidden.
    m_message->setText(m_state.message().value_or(QString()));
    m_message->setVisible(m_state.message().has_value());
}

} // namespace rurevuru

#include "moc_war_game.cpp"
