/*
 * Shows a game's frame with a notice and a button that leads back to the games list. It keeps no
 * state and needs no random source; everything is built once in the constructor.
 */
#include "features/games/unknown_game.h"

#include "features/games/game_scaffold.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

UnknownGame::UnknownGame(const GameInfo& info, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UnknownGame"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    QPushButton* back =
        appButton(QStringLiteral("Back to Games"), {.name = QStringLiteral("unknown-game-back")});
    // The widget passes itself to goTo() as the starting point, and being the context object it
    // also ends the connection when it is destroyed.
    connect(back, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/games")); });
    column->addWidget(back, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content has to be filled before this only for readability of the order; the card wraps
    // it, the scaffold wraps the card, and the layout makes the scaffold a child of this widget.
    layout->addWidget(
        new GameScaffold(info, gameSectionCard(QStringLiteral("Unavailable"),
                                               QStringLiteral("This game is not available yet."), content)));
}

} // namespace rurevuru

#include "moc_unknown_game.cpp"
