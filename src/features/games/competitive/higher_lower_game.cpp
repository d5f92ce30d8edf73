/*
 * Shows the current rank, two guess buttons and a line about the last guess. Each button passes
 * its direction to m_state and then calls refresh(), which copies the new rank, streak and message
 * into the labels. The rules, the draw and the wording of the message all sit in the state object.
 */
#include "features/games/competitive/higher_lower_game.h"

#include "features/games/competitive/card_rank.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

HigherLowerGame::HigherLowerGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("HigherLowerGame"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    m_rank = new TextLabel;
    m_rank->setObjectName(QStringLiteral("higher-lower-rank"));
    m_rank->setTextFont(gameFont(48, QFont::Bold));
    column->addWidget(m_rank);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(space::md);
    // One loop makes both buttons. The direction is captured by value in each handler, so the
    // label and the guess it sends come from the same flag.
    for (const bool higher : {true, false}) {
        const QString label = higher ? QStringLiteral("Higher") : QStringLiteral("Lower");
        // The object name follows the label, giving "higher-lower-higher" and
        // "higher-lower-lower"; changing a label changes the name as well.
        QPushButton* button = appButton(label, {.variant = ButtonVariant::Filled,
                                                .name = QStringLiteral("higher-lower-") + label.toLower()});
        connect(button, &QPushButton::clicked, this, [this, higher] {
            m_state.guess(higher);
            refresh();
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    m_message = new TextLabel;
    m_message->setObjectName(QStringLiteral("higher-lower-message"));
    m_message->setTextFont(gameFont(14, QFont::DemiBold));
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    // The description starts empty because refresh() writes it, and refresh() can only run once
    // the card and both labels exist.
    m_card = gameSectionCard(QStringLiteral("Higher or lower?"), QString(), content);
    m_card->descriptionLabel()->setObjectName(QStringLiteral("higher-lower-status"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card));
    refresh();
}

void HigherLowerGame::refresh()
{
    const QString current = rankLabel(m_state.current());
    m_card->setDescription(
        QString::fromUtf8("Current card: %1 \u00b7 Streak %2").arg(current).arg(m_state.streak()));
    m_rank->setText(current);
    // There is no message before the first guess, so the label is emptied and hidden until then
    // and takes no room in the column.
    m_message->setText(m_state.message().value_or(QString()));
    m_message->setVisible(m_state.message().has_value());
}

} // namespace rurevuru

#include "moc_higher_lower_game.cpp"
