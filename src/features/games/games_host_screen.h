#pragma once

#include "ui/route_page.h"

#include <QPointer>

#include <optional>

namespace rurevuru {

// One host for the games hub and every game: the second segment of the path, when there
// is one, is the game shown; otherwise the hub. The game's widget holds the game, so it
// lives only while that game is on screen: the hub, another game or a page outside the
// games area ends it, and coming back starts afresh.
class GamesHostScreen : public RoutePage
{
    Q_OBJECT

public:
    explicit GamesHostScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    std::optional<QString> gameId() const;
    // The object name of what is shown ("GamesHubScreen" or "GamePlayScreen"); empty while
    // the games area is left.
    QString showing() const;
    QWidget* content() const { return m_content; }

protected:
    void routeChanged() override;

private:
    // Shows what the path asks for, keeping the widget on screen when it is the same; on
    // screen, a change shows two turns later.
    void show(const QString& path);
    QWidget* make(const std::optional<QString>& id);
    void place(QWidget* content, const std::optional<QString>& id);
    // Drops the content still being made out of sight.
    void dropComing();
    void clear();

    QWidget* m_content = nullptr;
    std::optional<QString> m_shownGame;
    // What the route asked for while the page showed, made out of sight until it takes the
    // place of the content.
    QPointer<QWidget> m_coming;
    std::optional<QString> m_comingGame;
};

// The game a games path names: its second non-empty segment, decoded; none for the hub.
std::optional<QString> gameIdOfPath(const QString& path);

} // namespace rurevuru
