#include "features/characters/character_creator_route_page.h"

#include <QTimer>

namespace rurevuru {

CharacterCreatorRoutePage::CharacterCreatorRoutePage(StateContainer& container, PageRoute route,
                                                     QWidget* parent)
    : PlaceholderPage(container, std::move(route), QStringLiteral("CharacterCreatorRoutePage"),
                      {QStringLiteral("asNpc")}, parent)
{}

QString CharacterCreatorRoutePage::closeLocation() const
{
    return m_request && m_request->asNpc ? QStringLiteral("/npcs") : QStringLiteral("/characters");
}

void CharacterCreatorRoutePage::showEvent(QShowEvent* event)
{
    PlaceholderPage::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The creator opens over the page once the page itself is on screen.
    QTimer::singleShot(0, this, [this] { readRequest(); });
}

void CharacterCreatorRoutePage::readRequest()
{
    const Location& shown = location();
    CreatorRequest request;
    request.asNpc = params().asNpc || shown.queryValue(QStringLiteral("as")) == QStringLiteral("npc");
    request.race = shown.queryValue(QStringLiteral("race"));
    request.characterClass = shown.queryValue(QStringLiteral("class"));
    request.background = shown.queryValue(QStringLiteral("background"));
    m_request = request;
    refreshRows();
}

QList<QPair<QString, QString>> CharacterCreatorRoutePage::extraValues() const
{
    if (!m_request)
        return {};
    const auto text = [](const std::optional<QString>& value) {
        return value ? *value : QStringLiteral("none");
    };
    return {{QStringLiteral("creator for"),
             m_request->asNpc ? QStringLiteral("NPC") : QStringLiteral("character")},
            {QStringLiteral("race"), text(m_request->race)},
            {QStringLiteral("class"), text(m_request->characterClass)},
            {QStringLiteral("background"), text(m_request->background)}};
}

} // namespace rurevuru

#include "moc_character_creator_route_page.cpp"
