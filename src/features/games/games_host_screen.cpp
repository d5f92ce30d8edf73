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

#include <QTimer>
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
    // Made, styled, laid out and painted in the turn of the click, the hub takes more than a
    // frame.
    openInSteps();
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
    if (m_coming && id == m_comingGame)
        return;
    dropComing();
    if (m_content && id == m_shownGame)
        return;
    QWidget* made = make(id);
    if (!isVisible() || !m_content) {
        clear();
        place(made, id);
        return;
    }
    // On screen, the page keeps what it shows for two turns more: the new content is made out
    // of sight now, styled by Qt in the next turn and put in place in the one after, so no
    // turn makes, styles, lays out and paints a whole game.
    made->hide();
    m_coming = made;
    m_comingGame = id;
    QTimer::singleShot(0, m_coming, [this, made] {
        QTimer::singleShot(0, made, [this, made] {
            if (m_coming != made)
                return;
            const std::optional<QString> game = m_comingGame;
            m_coming = nullptr;
            m_comingGame.reset();
            clear();
            place(made, game);
        });
    });
}

QWidget* GamesHostScreen::make(const std::optional<QString>& id)
{
    // Made in its place, so that Qt styles it once.
    if (id)
        return new GamePlayScreen(*id, rng(container()), container().read(sessionSeamsProvider).timers(),
                                  container().read(platformProvider).clock(), this);
    return new GamesHubScreen(this);
}

void GamesHostScreen::place(QWidget* content, const std::optional<QString>& id)
{
    m_content = content;
    m_shownGame = id;
    layout()->addWidget(m_content);
    // Made while the page was hidden, the content shows with it: shown now, it would be
    // styled at once, which a page made ahead of its visit leaves to the turn after
    // (RoutePage::openInSteps).
    if (m_content->isHidden() && (isVisible() || m_content->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        m_content->show();
}

void GamesHostScreen::dropComing()
{
    if (m_coming)
        m_coming->deleteLater();
    m_coming = nullptr;
    m_comingGame.reset();
}

void GamesHostScreen::clear()
{
    dropComing();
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
