#include "features/games/games_host_screen.h"

#include "features/games/game_play_screen.h"
#include "features/games/game_random.h"
#include "features/games/games_hub_screen.h"
#include "router/location.h"
#include "state/platform.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <QVBoxLayout>

namespace rurevuru {

namespace {

bool isGamesPath(const QString& path)
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !segments.isEmpty() && segments.first().compare(QLatin1String("games"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> gameIdOfPath(const QString& path)
{
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return std::nullopt;
    return percentDecode(segments.at(1), false);
}

GamesHostScreen::GamesHostScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("GamesHostScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The branch keeps this page while the user is elsewhere; the game must not go on there.
    container.watch(routerProvider, this, [this] {
        const QString path = this->container().read(routerProvider).location().path;
        if (isGamesPath(path))
            show(path);
        else
            clear();
    });
    show(location().path);
}

std::optional<QString> GamesHostScreen::gameId() const
{
    return gameIdOfPath(location().path);
}

QString GamesHostScreen::showing() const
{
    return m_content ? m_content->objectName() : QString();
}

void GamesHostScreen::routeChanged()
{
    show(location().path);
}

void GamesHostScreen::show(const QString& path)
{
    const std::optional<QString> id = gameIdOfPath(path);
    if (m_content && id == m_shownGame)
        return;
    clear();
    m_shownGame = id;
    if (id)
        m_content = new GamePlayScreen(*id, rng(container()), container().read(sessionSeamsProvider).timers(),
                                       container().read(platformProvider).clock());
    else
        m_content = new GamesHubScreen;
    layout()->addWidget(m_content);
}

void GamesHostScreen::clear()
{
    // Deleted later: the change may come from a button inside it, still in its click.
    if (m_content) {
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_shownGame.reset();
}

} // namespace rurevuru

#include "moc_games_host_screen.cpp"
