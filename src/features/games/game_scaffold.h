#pragma once

#include "features/games/game_catalog.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace rurevuru {

class AppIconButton;
class SectionCard;
class TextLabel;

// The body card of a game: a section card whose content sits the design system's padding
// inside it.
SectionCard* gameSectionCard(const QString& title, const QString& description, QWidget* content);

// The frame of a game's page: a back arrow to the hub, the game's title and description,
// the game's own actions at the end of that row, and the game's body below; the page
// scrolls vertically. The scaffold takes ownership of body and actions.
class GameScaffold : public QWidget
{
    Q_OBJECT

public:
    GameScaffold(const GameInfo& info, QWidget* body, const QList<QWidget*>& actions = {},
                 QWidget* parent = nullptr);

    AppIconButton* backButton() const { return m_back; }
    TextLabel* titleLabel() const { return m_title; }
    QWidget* body() const { return m_body; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QScrollArea* m_scroll;
    AppIconButton* m_back;
    TextLabel* m_title;
    QWidget* m_body;
};

} // namespace rurevuru
