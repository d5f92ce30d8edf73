/*
 * Shows the action guild's placeholder page, adding the id chosen by the route, or "none", to its
 * rows.
 */
#include "features/characters/action_guild_screen.h"

namespace rurevuru {

ActionGuildScreen::ActionGuildScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : PlaceholderPage(container, std::move(route), QStringLiteral("ActionGuildScreen"),
                      {QStringLiteral("id")}, parent)
{
    // A virtual call during the base constructor cannot reach this class's extraValues().
    refreshRows();
}

std::optional<QString> ActionGuildScreen::selectedId() const
{
    if (!params().id)
        return std::nullopt;
    // " a1 " gives "a1"; blanks alone count as no selection.
    const QString trimmed = params().id->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QList<QPair<QString, QString>> ActionGuildScreen::extraValues() const
{
    return {{QStringLiteral("selected"), selectedId().value_or(QStringLiteral("none"))}};
}

} // namespace rurevuru

#include "moc_action_guild_screen.cpp"
