/*
 * Resolves a route's game id once, in the constructor, and fills the screen with either that
 * game's widget or a not-found message with a way back to the hub.
 */
#include "features/games/game_play_screen.h"

#include "features/games/game_catalog.h"
#include "features/games/game_components.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

GamePlayScreen::GamePlayScreen(const QString& id, RandomSource& random, TimerSource& timers,
                               const Clock& clock, QWidget* parent)
    : QWidget(parent), m_id(id)
{
    setObjectName(QStringLiteral("GamePlayScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The match is exact, so "bingo" opens its game while "Bingo" gets the message below; a
    // catalog entry without a dispatcher row still takes this branch and shows UnknownGame.
    if (const std::optional<GameInfo> info = gameById(id)) {
        m_game = makeGameWidget(GameContext{*info, random, timers, clock, this});
        layout->addWidget(m_game);
        return;
    }
    layout->setSpacing(space::lg);
    layout->addStretch(1);
    // Made without a parent: addWidget hands it to this screen, which then owns it.
    auto* message = new TextLabel;
    message->setObjectName(QStringLiteral("game-not-found"));
    applyRole(message, TypeRole::Title);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message->setText(QStringLiteral("Game not found"));
    layout->addWidget(message);
    QPushButton* back =
        appButton(QStringLiteral("Back to Games"), {.name = QStringLiteral("game-not-found-back")});
    connect(back, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/games")); });
    layout->addWidget(back, 0, Qt::AlignHCenter);
    // Equal stretches above and below keep the message and button vertically centred.
    layout->addStretch(1);
}

} // namespace rurevuru

#include "moc_game_play_screen.cpp"
