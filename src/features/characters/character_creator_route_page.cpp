#include "features/characters/character_creator_route_page.h"

#include "features/characters/character_creator_dialog.h"
#include "features/characters/creator/character_creator_screen.h"

#include <QTimer>

namespace rurevuru {

CharacterCreatorRoutePage::CharacterCreatorRoutePage(StateContainer& container, PageRoute route,
                                                     QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("CharacterCreatorRoutePage"));
}

QString CharacterCreatorRoutePage::closeLocation() const
{
    return m_request && m_request->asNpc ? QStringLiteral("/npcs") : QStringLiteral("/characters");
}

CharacterCreatorScreen* CharacterCreatorRoutePage::creator() const
{
    return static_cast<CharacterCreatorScreen*>(m_creator.data());
}

void CharacterCreatorRoutePage::showEvent(QShowEvent* event)
{
    RoutePage::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The creator opens over the page once the page itself is on screen.
    QTimer::singleShot(0, this, [this] { open(); });
}

void CharacterCreatorRoutePage::open()
{
    const Location& shown = location();
    CreatorRequest request;
    request.asNpc = params().asNpc || shown.queryValue(QStringLiteral("as")) == QStringLiteral("npc");
    request.race = shown.queryValue(QStringLiteral("race"));
    request.characterClass = shown.queryValue(QStringLiteral("class"));
    request.background = shown.queryValue(QStringLiteral("background"));
    m_request = request;

    CharacterCreatorOptions options;
    options.asNpc = request.asNpc;
    options.initialRace = request.race;
    options.initialClass = request.characterClass;
    options.initialBackground = request.background;
    QPointer<CharacterCreatorRoutePage> self(this);
    // After Create the creator has already asked for the new sheet, which replaces this
    // page; the page still exists until the event loop deletes it, so a creation started
    // here ends on the list, as a cancelled one does.
    m_creator = showCharacterCreator(this, container(), options, [self](std::optional<bool>) {
        if (self)
            self->go(self->closeLocation());
    });
}

} // namespace rurevuru

#include "moc_character_creator_route_page.cpp"
