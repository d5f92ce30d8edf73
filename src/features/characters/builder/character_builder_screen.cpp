/*
 * Connects the builder's state to its header, map card and panel. Signals from the widgets and
 * changes in the followed lists alter m_state and request a render; render then derives one view
 * from the state and pushes it to all three widgets, so handlers do not update the widgets'
 * contents themselves. Zooming and resetting bypass this and act on the map directly. Saving
 * either writes the loaded character back to the store or, with no character, opens the creator
 * with the picks filled in.
 */
#include "features/characters/builder/character_builder_screen.h"

#include "data/store/characters.h"
#include "features/characters/builder/builder_header.h"
#include "features/characters/builder/builder_map.h"
#include "features/characters/builder/builder_panel.h"
#include "features/characters/builder/map_card.h"
#include "features/characters/builder/option_map_page.h"
#include "features/characters/character_creator_dialog.h"
#include "router/location.h"
#include "state/catalog_providers.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/run_guarded.h"
#include "widgets/app_select.h"
#include "widgets/snack_bar.h"
#include "widgets/zoom_viewport.h"

#include <QBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace rurevuru {

using namespace builder;

namespace {

// The map card over the panel, in the narrow column.
const QMargins kPageMargins(space::xl, space::xl, space::xl, space::xl);

// Gives an empty list while the member follows nothing or its stream has no data yet, so callers
// need no separate loading case. The data is copied.
template <typename T> std::vector<T> listOf(const WatchMember<StreamValue<std::vector<T>>>& member)
{
    return member && member->state().hasData() ? member->state().data() : std::vector<T>();
}

} // namespace

CharacterBuilderScreen::CharacterBuilderScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("CharacterBuilderScreen"));
    m_header = new BuilderHeader;
    // Starts from the state's own source, so the card and the state agree before the first render.
    m_mapCard = new MapCard(m_state.source);
    m_panel = new BuilderPanel;
    m_panel->setFixedWidth(kPanelWidth);

    QVBoxLayout* page = scrollingPageLayout(this);
    page->setContentsMargins(kPageMargins);
    page->setSpacing(space::lg);
    page->addWidget(m_header);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(space::lg);
    m_body->addWidget(m_mapCard, 1);
    m_body->addWidget(m_panel, 0);
    page->addLayout(m_body, 1);

    // The "Catalog only" entry carries an empty id, which becomes "no character" here.
    connect(m_header, &BuilderHeader::characterChosen, this, [this](const QString& uuid) {
        loadCharacter(uuid.isEmpty() ? std::nullopt : std::optional<QString>(uuid));
    });
    connect(m_header, &BuilderHeader::newCharacterClicked, this, [this] { openCreator({}); });
    // The id is added to the address only while a character is loaded.
    connect(m_header, &BuilderHeader::actionGuildClicked, this, [this] {
        Location guild;
        guild.path = QStringLiteral("/characters/action-guild");
        if (m_state.characterUuid)
            guild.query.append({QStringLiteral("id"), *m_state.characterUuid});
        go(guild.toString());
    });
    connect(m_header, &BuilderHeader::saveClicked, this, &CharacterBuilderScreen::save);
    connect(m_mapCard, &MapCard::sourceChosen, this, &CharacterBuilderScreen::setSource);
    // The reciprocal of the zoom-in step, so one step out undoes one step in when neither is
    // refused.
    connect(m_mapCard, &MapCard::zoomOutClicked, this, [this] { zoomBy(1 / BuilderMap::kZoomStep); });
    connect(m_mapCard, &MapCard::zoomInClicked, this, [this] { zoomBy(BuilderMap::kZoomStep); });
    connect(m_mapCard, &MapCard::resetClicked, this, &CharacterBuilderScreen::resetView);
    // Taps on the map and clicks in the panel end in the same setters, so a pick behaves alike
    // wherever it was made.
    connect(map(), &BuilderMap::hubTapped, this, &CharacterBuilderScreen::openHub);
    connect(map(), &BuilderMap::optionPicked, this,
            [this](const QString& name) { setPick(m_state.activeHub, name); });
    connect(map(), &BuilderMap::subraceTapped, this, &CharacterBuilderScreen::setSubrace);
    // Only the state is changed; the narrowed list comes from derive at the next render.
    connect(m_panel, &BuilderPanel::filterEdited, this, [this](const QString& text) {
        m_state.filter = text;
        requestRender();
    });
    connect(m_panel, &BuilderPanel::optionTapped, this,
            [this](const QString& name) { setPick(m_state.activeHub, name); });

    // Runs before the first render so that lists which are already available appear at once.
    followLists();
    renderNow();
}

CharacterBuilderScreen::~CharacterBuilderScreen() = default;

// Follows the character list and one catalog per hub. Each list is copied into m_state twice over:
// once right away, for data the provider already holds, and again from the callback whenever it is
// called.
void CharacterBuilderScreen::followLists()
{
    StateContainer& state = container();
    m_characters.follow(state, charactersProvider, this, [this] {
        m_state.setCharacters(listOf(m_characters));
        requestRender();
    });
    m_state.setCharacters(listOf(m_characters));
    // m_catalogs has six slots, one for each row of builderHubs(), and slot i belongs to row i.
    // Adding a hub means enlarging both.
    for (std::size_t i = 0; i < builderHubs().size(); ++i) {
        const QString kind = builderHubs()[i].catalogKind;
        // i and kind are captured by value because the callback outlives this loop.
        m_catalogs[i].follow(state, catalogProvider(CatalogQuery{kind, QString()}), this, [this, i, kind] {
            m_state.setCatalog(kind, listOf(m_catalogs[i]));
            requestRender();
        });
        m_state.setCatalog(kind, listOf(m_catalogs[i]));
    }
}

BuilderMap* CharacterBuilderScreen::map() const
{
    return m_mapCard->map();
}

// The filter text is left as it is, so it also narrows the options of the newly opened hub.
void CharacterBuilderScreen::openHub(const QString& hubId)
{
    m_state.activeHub = hubId;
    requestRender();
}

void CharacterBuilderScreen::setSource(const QString& source)
{
    m_state.source = source;
    requestRender();
}

// The state's setPick also makes hubId the active hub, so picking opens that hub.
void CharacterBuilderScreen::setPick(const QString& hubId, const QString& name)
{
    m_state.setPick(hubId, name);
    requestRender();
}

// Unlike setPick, this leaves the active hub unchanged.
void CharacterBuilderScreen::setSubrace(const QString& name)
{
    m_state.subracePick = name;
    requestRender();
}

void CharacterBuilderScreen::loadCharacter(const std::optional<QString>& uuid)
{
    m_state.loadCharacter(uuid);
    requestRender();
}

void CharacterBuilderScreen::save()
{
    // Only race, class and background are handed to the creator; the other picks are not passed
    // on.
    if (!m_state.characterUuid) {
        CharacterCreatorOptions options;
        options.initialRace = m_state.racePick;
        options.initialClass = m_state.classPick;
        options.initialBackground = m_state.backgroundPick;
        openCreator(options);
        return;
    }
    // A chosen character that is gone, or whose sheet cannot be read, is left alone.
    const std::optional<BuilderSave> plan = m_state.saveFor();
    if (!plan)
        return;
    // The success notice depends on runGuarded returning true, so a save it reports as failed
    // shows no such message.
    const bool saved = runGuarded(this, [&] {
        store::saveCharacter(container().read(databaseProvider).get(), plan->character, plan->sheet);
    });
    if (saved)
        showSnackBar(this, QStringLiteral("Character builder picks saved"));
}

void CharacterBuilderScreen::openCreator(const CharacterCreatorOptions& options)
{
    // Not waited for: the creator goes its own way once it closes.
    showCharacterCreator(this, container(), options);
}

bool CharacterBuilderScreen::zoomBy(double factor)
{
    return map()->viewport()->zoomBy(factor);
}

void CharacterBuilderScreen::resetView()
{
    map()->fitView();
}

QTransform CharacterBuilderScreen::transform() const
{
    return map()->viewport()->transform();
}

// Building a subtitle parses the entry's JSON, so the text is cached by uuid and rebuilt only when
// a field that optionSubtitle reads has changed: dataJson, kind, name or source. If optionSubtitle
// starts using another field, add it to the comparison. The reference points into the hash and may
// not survive the next insertion, so the caller must copy it at once.
const QString& CharacterBuilderScreen::subtitleOf(const CatalogEntry& entry)
{
    auto kept = m_subtitles.find(entry.uuid);
    const auto same = [&entry](const CatalogEntry& other) {
        return other.dataJson == entry.dataJson && other.kind == entry.kind && other.name == entry.name &&
               other.source == entry.source;
    };
    // Inserting under an existing uuid replaces the outdated pair.
    if (kept == m_subtitles.end() || !same(kept->first))
        kept = m_subtitles.insert(entry.uuid, {entry, CharacterBuilderScreenState::optionSubtitle(entry)});
    return kept->second;
}

void CharacterBuilderScreen::render()
{
    // Derived once per render, so header, map and panel all show the same moment of the state.
    const BuilderView view = m_state.derive();

    // The first entry, with an empty id, stands for no character; it is also the value passed
    // below when characterUuid is unset.
    QList<AppSelectOption> characters{{QString(), QStringLiteral("Catalog only")}};
    for (const Character& character : view.characters)
        characters.append({character.uuid, character.name});
    m_header->setCharacters(characters, m_state.characterUuid.value_or(QString()));

    m_mapCard->setHint(view.activeHub.hub.hint);
    m_mapCard->setSource(m_state.source);
    map()->setInput(m_state.mapInput(view));

    std::vector<BuilderOption> options;
    options.reserve(view.panelOptions.size());
    // The uuid becomes the row's key, which keeps entries with equal names apart. The subtitle is
    // copied into the option before the next subtitleOf call can change the hash.
    for (const CatalogEntry& entry : view.panelOptions)
        options.push_back({entry.uuid, entry.name, subtitleOf(entry)});
    m_panel->show(view.activeHub, options, view.pick);
}

void CharacterBuilderScreen::resizeEvent(QResizeEvent* event)
{
    RoutePage::resizeEvent(event);
    placePanel();
}

void CharacterBuilderScreen::placePanel()
{
    // The previous placement is passed in and the result stored for the next call as well as for
    // panelBeside().
    m_beside =
        builder::placeMapAndPanel({this, m_header, m_body, m_mapCard, m_panel, kPageMargins}, m_beside);
}

} // namespace rurevuru

#include "moc_character_builder_screen.cpp"
