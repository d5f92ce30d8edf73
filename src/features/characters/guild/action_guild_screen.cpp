/*
 * Connects the action guild's map card and side panel to one state object. User input and new list
 * data both change m_state and then ask for a render, which derives a single GuildView and hands
 * it to both widgets, so map and panel show the same data. Zooming and resetting the view bypass
 * that cycle and act on the map's viewport directly. The route supplies the initial character, and
 * a route change replaces it.
 */
#include "features/characters/guild/action_guild_screen.h"

#include "features/characters/builder/option_map_page.h"
#include "features/characters/guild/guild_map.h"
#include "features/characters/guild/guild_map_card.h"
#include "features/characters/guild/guild_panel.h"
#include "state/catalog_providers.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_select.h"
#include "widgets/zoom_viewport.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace rurevuru {

using namespace guild;

namespace {

// The map card over the panel, in the narrow column.
const QMargins kPageMargins(space::xl, space::lg, space::xl, space::xl);
constexpr double kTitleSpacing = -0.3;

// The order is tied to m_catalogs: followLists stores the list of kind i in member i, so a further
// kind also needs a larger array in the header.
const std::array<QString, 2>& catalogKinds()
{
    static const std::array<QString, 2> kinds = {QStringLiteral("item"), QStringLiteral("spell")};
    return kinds;
}

// Gives an empty list while the member is unset or its stream has no data, so loading and failure
// look like an empty catalog to the state.
template <typename T> std::vector<T> listOf(const WatchMember<StreamValue<std::vector<T>>>& member)
{
    return member && member->state().hasData() ? member->state().data() : std::vector<T>();
}

} // namespace

ActionGuildScreen::ActionGuildScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("ActionGuildScreen"));
    // The route's id is taken before the first render, so the page opens on that character.
    m_state.characterUuid = selectedId();
    m_mapCard = new GuildMapCard(m_state.source);
    m_panel = new GuildPanel;
    m_panel->setFixedWidth(kPanelWidth);

    QVBoxLayout* page = builder::scrollingPageLayout(this);
    page->setContentsMargins(kPageMargins);
    page->setSpacing(space::lg);
    m_title = buildTitle();
    page->addWidget(m_title);
    // Left to right matches the initial true of m_beside; placePanel takes over from the first
    // resize event on.
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(space::lg);
    m_body->addWidget(m_mapCard, 1);
    m_body->addWidget(m_panel, 0);
    page->addLayout(m_body, 1);

    connectParts();
    followLists();
    // Rendering comes last, since render needs the widgets built above and the lists that
    // followLists has put into the state.
    renderNow();
}

ActionGuildScreen::~ActionGuildScreen() = default;

QWidget* ActionGuildScreen::buildTitle()
{
    auto* title = new TextLabel(QStringLiteral("Action Guild"), TextRole::HeadlineSmall);
    title->setObjectName(QStringLiteral("guildTitle"));
    QFont font = title->textFont();
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTitleSpacing);
    title->setTextFont(font);
    TextLabel* description = mutedText(
        QStringLiteral("Pick a character for their weapons, spells, and class features — or browse the "
                       "catalog. Pin tags as you go; you can keep more than one path."),
        TypeRole::Body, QStringLiteral("guildDescription"));
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::sm);
    column->addWidget(title);
    column->addWidget(description);
    return box;
}

void ActionGuildScreen::connectParts()
{
    connect(m_mapCard, &GuildMapCard::sourceChosen, this, &ActionGuildScreen::setSource);
    // Zooming out uses the reciprocal of the zoom-in factor, so one step each way returns to the
    // same scale, provided neither step was refused at a limit.
    connect(m_mapCard, &GuildMapCard::zoomOutClicked, this, [this] { zoomBy(1 / GuildMap::kZoomStep); });
    connect(m_mapCard, &GuildMapCard::zoomInClicked, this, [this] { zoomBy(GuildMap::kZoomStep); });
    connect(m_mapCard, &GuildMapCard::resetClicked, this, &ActionGuildScreen::resetView);
    connect(map(), &GuildMap::hubTapped, this, &ActionGuildScreen::openHub);
    connect(map(), &GuildMap::optionToggled, this,
            [this](const QString& itemId) { togglePin(m_state.activeHub, itemId); });
    connect(m_panel, &GuildPanel::characterChosen, this, &ActionGuildScreen::chooseCharacter);
    // The path is built at click time and so carries the character chosen at that moment.
    connect(m_panel, &GuildPanel::builderClicked, this, [this] { go(m_state.builderPath().toString()); });
    connect(m_panel, &GuildPanel::filterEdited, this, [this](const QString& text) {
        // The raw text is kept; trimming and lower-casing happen where the state applies the
        // filter.
        m_state.filter = text;
        requestRender();
    });
    connect(m_panel, &GuildPanel::optionTapped, this,
            [this](const QString& itemId) { togglePin(m_state.activeHub, itemId); });
}

void ActionGuildScreen::followLists()
{
    StateContainer& state = container();
    m_characters.follow(state, charactersProvider, this, [this] {
        m_state.setCharacters(listOf(m_characters));
        requestRender();
    });
    // Reads whatever the member already holds, so the first render need not wait for the callback.
    // The catalogs below do the same.
    m_state.setCharacters(listOf(m_characters));
    for (std::size_t i = 0; i < catalogKinds().size(); ++i) {
        const QString& kind = catalogKinds()[i];
        // i and kind are copied into the callback because it outlives this loop pass.
        m_catalogs[i].follow(state, catalogProvider(CatalogQuery{kind, QString()}), this, [this, i, kind] {
            m_state.setCatalog(kind, listOf(m_catalogs[i]));
            requestRender();
        });
        m_state.setCatalog(kind, listOf(m_catalogs[i]));
    }
}

// Reads the route, not the current choice: after chooseCharacter this still gives the id the page
// was opened with, while m_state.characterUuid holds the new one.
std::optional<QString> ActionGuildScreen::selectedId() const
{
    if (!params().id)
        return std::nullopt;
    const QString trimmed = params().id->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

GuildMap* ActionGuildScreen::map() const
{
    return m_mapCard->map();
}

void ActionGuildScreen::openHub(const QString& hubId)
{
    m_state.activeHub = hubId;
    requestRender();
}

void ActionGuildScreen::setSource(const QString& source)
{
    m_state.source = source;
    requestRender();
}

// The state also opens hubId, so pinning in another hub switches the page to it.
void ActionGuildScreen::togglePin(const QString& hubId, const QString& itemId)
{
    m_state.togglePin(hubId, itemId);
    requestRender();
}

void ActionGuildScreen::chooseCharacter(const QString& uuid)
{
    m_state.chooseCharacter(uuid);
    requestRender();
}

bool ActionGuildScreen::zoomBy(double factor)
{
    return map()->viewport()->zoomBy(factor);
}

void ActionGuildScreen::resetView()
{
    map()->fitView();
}

QTransform ActionGuildScreen::transform() const
{
    return map()->viewport()->transform();
}

// Only the character is taken from the new route, overriding a choice made in the panel; the pins,
// filter, source and open hub stay as they were.
void ActionGuildScreen::routeChanged()
{
    m_state.characterUuid = selectedId();
    renderNow();
}

void ActionGuildScreen::render()
{
    // One derived view feeds both widgets below, which keeps the panel's list and the map's items
    // in step.
    const GuildView view = m_state.derive();

    // The first entry has an empty id, which chooseCharacter turns into no character; the same
    // empty string selects this entry below when none is chosen.
    QList<AppSelectOption> characters{{QString(), QStringLiteral("Catalog only")}};
    for (const Character& character : view.characters)
        characters.append({character.uuid, character.name});
    m_panel->setCharacters(characters, m_state.characterUuid.value_or(QString()));

    m_mapCard->setHubLabel(view.activeHub.label);
    m_mapCard->setSource(m_state.source);
    // The map gets the shortened mapItems through mapInput, whereas the panel below lists all of
    // the hub's items.
    map()->setInput(m_state.mapInput(view));
    m_panel->show(view.activeHub, view.items, view.pinned);
}

void ActionGuildScreen::resizeEvent(QResizeEvent* event)
{
    RoutePage::resizeEvent(event);
    placePanel();
}

void ActionGuildScreen::placePanel()
{
    // The previous placement goes in and the new one comes back, so m_beside has to be stored on
    // each call for panelBeside to stay right.
    m_beside = builder::placeMapAndPanel({this, m_title, m_body, m_mapCard, m_panel, kPageMargins}, m_beside);
}

} // namespace rurevuru

#include "moc_action_guild_screen.cpp"
