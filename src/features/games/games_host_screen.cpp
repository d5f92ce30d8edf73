#include "features/games/games_host_screen.h"

namespace rurevuru {

GamesHostScreen::GamesHostScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : PlaceholderPage(container, std::move(route), QStringLiteral("GamesHostScreen"), {}, parent)
{
    refreshRows();
}

std::optional<QString> GamesHostScreen::gameId() const
{
    const QStringList segments = location().path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return std::nullopt;
    return percentDecode(segments.at(1), false);
}

QList<QPair<QString, QString>> GamesHostScreen::extraValues() const
{
    if (const auto id = gameId())
        return {{QStringLiteral("showing"), QStringLiteral("GamePlayScreen")}, {QStringLiteral("game"), *id}};
    return {{QStringLiteral("showing"), QStringLiteral("GamesHubScreen")}};
}

} // namespace rurevuru

#include "moc_games_host_screen.cpp"
