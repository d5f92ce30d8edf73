/*
 * Holds the builder's picks, filter and lists without any widget code, and computes what the page
 * shows from them. Lists come in through setCatalog and setCharacters, user choices through
 * setPick, loadCharacter and the public fields. derive then gathers the active hub's items, the
 * filtered options, the map's options and the counts into a BuilderView, and mapInput turns that
 * view into the map layout's input. Picks are stored as names, not uuids, since the sheet stores
 * names too; saveFor merges them into a copy of the stored sheet and leaves the writing to the
 * caller.
 */
#include "features/characters/builder/character_builder_screen_state.h"

#include "data/json/json_util.h"

#include <algorithm>

namespace rurevuru {

namespace {

// Treats null and blank text alike as no value: " Elf " becomes "Elf", while a text of spaces
// becomes none.
std::optional<QString> trimmedOrNone(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    const QString text = json::textOf(value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The stored sheet as a document, none when the text is not a JSON object: such a sheet
// is neither read nor overwritten.
std::optional<SheetData> sheetOf(const Character& character)
{
    const std::optional<Json> document = json::tryParse(character.sheetJson);
    if (!document || !document->is_object())
        return std::nullopt;
    return SheetData(*document);
}

// Returns a value only for a JSON object, so callers can look up members without checking the type
// again.
std::optional<Json> dataObject(const CatalogEntry& entry)
{
    const std::optional<Json> data = json::tryParse(entry.dataJson);
    if (!data || !data->is_object())
        return std::nullopt;
    return data;
}

} // namespace

// The one table of hubs, built on first use. The order counts: the map takes each hub's angle from
// its position, and mapInput and the screen's catalog slots use the same positions. The last value
// of a row is the catalog kind, which differs from the hub id for gear ("item") and magic
// ("spell").
const std::array<BuilderHubRow, 6>& builderHubs()
{
    static const std::array<BuilderHubRow, 6> hubs = {{
        // clang-format off
        {{QStringLiteral("race"),       QStringLiteral("Race"),       QStringLiteral("Ancestry, size, and traits")},   QStringLiteral("race")},
        {{QStringLiteral("class"),      QStringLiteral("Class"),      QStringLiteral("What you train to do")},         QStringLiteral("class")},
        {{QStringLiteral("background"), QStringLiteral("Background"), QStringLiteral("Where you came from")},          QStringLiteral("background")},
        {{QStringLiteral("skill"),      QStringLiteral("Skills"),     QStringLiteral("See who trains each skill")},    QStringLiteral("skill")},
        {{QStringLiteral("gear"),       QStringLiteral("Gear"),       QStringLiteral("Weapons, armor, and kits")},     QStringLiteral("item")},
        {{QStringLiteral("magic"),      QStringLiteral("Magic"),      QStringLiteral("Spells and who can cast them")}, QStringLiteral("spell")},
        // clang-format on
    }};
    return hubs;
}

void CharacterBuilderScreenState::setCatalog(const QString& kind, std::vector<CatalogEntry> entries)
{
    m_catalogs[kind] = std::move(entries);
}

void CharacterBuilderScreenState::setCharacters(const std::vector<Character>& characters)
{
    // Leaves out NPCs and archived characters, so chosen() cannot find them either. Rebuilding the
    // list invalidates pointers returned earlier by chosen().
    m_characters.clear();
    std::copy_if(characters.begin(), characters.end(), std::back_inserter(m_characters),
                 [](const Character& character) { return !character.isNpc && !character.isArchived; });
    // Sorted without regard to case; the stable sort keeps characters whose names compare equal in
    // their incoming order.
    std::stable_sort(m_characters.begin(), m_characters.end(), [](const Character& a, const Character& b) {
        return a.name.toLower() < b.name.toLower();
    });
}

// Expects a hub id, not a catalog kind: "gear" finds a pick, "item" gives none.
std::optional<QString> CharacterBuilderScreenState::selectedForHub(const QString& hubId) const
{
    if (hubId == QLatin1String("race"))
        return racePick;
    if (hubId == QLatin1String("class"))
        return classPick;
    if (hubId == QLatin1String("background"))
        return backgroundPick;
    if (hubId == QLatin1String("skill"))
        return skillPick;
    if (hubId == QLatin1String("gear"))
        return gearPick;
    if (hubId == QLatin1String("magic"))
        return magicPick;
    return std::nullopt;
}

// The source "both" keeps everything, "homebrew" keeps homebrew entries, and any other value keeps
// the entries that are not homebrew. A kind whose catalog has not been set gives an empty list.
std::vector<CatalogEntry> CharacterBuilderScreenState::catalogOf(const QString& kind) const
{
    const auto list = m_catalogs.find(kind);
    if (list == m_catalogs.end())
        return {};
    if (source == QLatin1String("both"))
        return list->second;
    const bool homebrew = source == QLatin1String("homebrew");
    std::vector<CatalogEntry> kept;
    std::copy_if(list->second.begin(), list->second.end(), std::back_inserter(kept),
                 [homebrew](const CatalogEntry& entry) { return entry.isHomebrew == homebrew; });
    return kept;
}

// Applies the same source rule as catalogOf but counts without copying the entries. The two must
// stay in step, or a hub's number would differ from the list it opens.
int CharacterBuilderScreenState::countOf(const QString& kind) const
{
    const auto list = m_catalogs.find(kind);
    if (list == m_catalogs.end())
        return 0;
    if (source == QLatin1String("both"))
        return int(list->second.size());
    const bool homebrew = source == QLatin1String("homebrew");
    return int(std::count_if(list->second.begin(), list->second.end(),
                             [homebrew](const CatalogEntry& entry) { return entry.isHomebrew == homebrew; }));
}

// Translates the hub id into its catalog kind first, so "magic" lists the "spell" catalog. An
// unknown id gives an empty list.
std::vector<CatalogEntry> CharacterBuilderScreenState::hubItems(const QString& hubId) const
{
    for (const BuilderHubRow& row : builderHubs()) {
        if (row.hub.id == hubId)
            return catalogOf(row.catalogKind);
    }
    return {};
}

// Accepts subraces written either as plain strings or as objects with a name, even mixed in one
// array. For example ["Hill", {"name": " Mountain "}, 5] gives Hill and Mountain: names are
// trimmed and other item types skipped. Order and duplicates are kept. A missing entry, unreadable
// data or a value that is not an array gives an empty list.
QStringList CharacterBuilderScreenState::subracesOf(const std::optional<CatalogEntry>& entry)
{
    if (!entry)
        return {};
    const std::optional<Json> data = dataObject(*entry);
    if (!data)
        return {};
    const Json& list = json::member(*data, "subraces");
    if (!list.is_array())
        return {};
    QStringList names;
    for (const Json& item : list) {
        if (item.is_object()) {
            const QString name = json::textOf(json::member(item, "name")).trimmed();
            // Null is tested on the value itself, so a null name is dropped whatever text textOf
            // makes of it.
            if (!json::member(item, "name").is_null() && !name.isEmpty())
                names.append(name);
        } else if (item.is_string()) {
            const QString name = json::stringOr(item).trimmed();
            if (!name.isEmpty())
                names.append(name);
        }
    }
    return names;
}

// Falls back to the entry's source when the data cannot be read or its kind has no special line.
// The screen caches the result, so it must depend on nothing but the entry's own fields.
QString CharacterBuilderScreenState::optionSubtitle(const CatalogEntry& entry)
{
    const std::optional<Json> data = dataObject(entry);
    if (!data)
        return entry.source;
    if (entry.kind == QLatin1String("race")) {
        const Json& size = json::member(*data, "size");
        const Json& speed = json::member(*data, "speed");
        // A race named Elf with neither size nor speed reads "Elf / Medium · 30 ft.". The defaults
        // stand in for absent keys only; a key that is present is shown with its own value.
        return entry.name + QStringLiteral(" / ") +
               (data->contains("size") ? json::textOf(size) : QStringLiteral("Medium")) +
               QStringLiteral(" · ") +
               (data->contains("speed") ? json::textOf(speed) : QStringLiteral("30")) +
               QStringLiteral(" ft.");
    }
    // A class without hit_die skips this branch and shows its source alone.
    if (entry.kind == QLatin1String("class") && data->contains("hit_die"))
        return QStringLiteral("Hit die d") + json::textOf(json::member(*data, "hit_die")) +
               QStringLiteral(" · ") + entry.source;
    if (entry.kind == QLatin1String("skill")) {
        // abilityLabel is consulted only when the ability key is absent. The text is shown in
        // capitals, so "dex" reads "DEX"; a blank one falls through to the source.
        const Json& ability =
            data->contains("ability") ? json::member(*data, "ability") : json::member(*data, "abilityLabel");
        const QString text = ability.is_null() ? QString() : json::textOf(ability).trimmed();
        if (!text.isEmpty())
            return text.toUpper();
    }
    return entry.source;
}

void CharacterBuilderScreenState::setPick(const QString& hubId, const QString& name)
{
    if (hubId == QLatin1String("race")) {
        racePick = name;
        // Subraces belong to a race, so each race pick drops the subrace, even when the same race
        // is picked again.
        subracePick.reset();
    } else if (hubId == QLatin1String("class")) {
        classPick = name;
    } else if (hubId == QLatin1String("background")) {
        backgroundPick = name;
    } else if (hubId == QLatin1String("skill")) {
        skillPick = name;
    } else if (hubId == QLatin1String("gear")) {
        gearPick = name;
    } else if (hubId == QLatin1String("magic")) {
        magicPick = name;
    }
    // The picked hub becomes the active one, so the next derive shows its items and its pick.
    activeHub = hubId;
}

// Returns null when no character is selected or when it is no longer in the filtered list. The
// pointer refers into m_characters, so do not keep it across setCharacters.
const Character* CharacterBuilderScreenState::chosen() const
{
    if (!characterUuid)
        return nullptr;
    const auto found =
        std::find_if(m_characters.begin(), m_characters.end(),
                     [this](const Character& character) { return character.uuid == *characterUuid; });
    return found == m_characters.end() ? nullptr : &*found;
}

void CharacterBuilderScreenState::loadCharacter(const std::optional<QString>& uuid)
{
    // Set before chosen() is called below, because chosen() searches by this field.
    characterUuid = uuid;
    // Choosing no character clears the four picks that a sheet can hold. The skill, gear and magic
    // picks are not read from a sheet and stay.
    if (!uuid || uuid->isEmpty()) {
        characterUuid.reset();
        racePick.reset();
        subracePick.reset();
        classPick.reset();
        backgroundPick.reset();
        return;
    }
    const Character* character = chosen();
    if (!character)
        return;
    const std::optional<SheetData> sheet = sheetOf(*character);
    if (!sheet)
        return;
    // Kept in a named variable because overview and classes below are references into it.
    const Json document = sheet->toJson();
    const Json& overview = json::member(document, "overview");
    if (!overview.is_object())
        return;
    racePick = trimmedOrNone(json::member(overview, "race"));
    subracePick = trimmedOrNone(json::member(overview, "subrace"));
    backgroundPick = trimmedOrNone(json::member(overview, "background"));
    const Json& classes = json::member(overview, "classes");
    // Only the first class is read, which is also the one saveFor renames.
    if (classes.is_array() && !classes.empty() && classes.front().is_object())
        classPick = trimmedOrNone(json::member(classes.front(), "name"));
}

// Builds the character and sheet to store without changing this state. It starts from the stored
// overview and overwrites only the fields that have a pick, so everything else in the sheet
// survives. The result is none when no listed character is chosen or its sheet is not a JSON
// object.
std::optional<BuilderSave> CharacterBuilderScreenState::saveFor() const
{
    const Character* character = chosen();
    if (!character)
        return std::nullopt;
    std::optional<SheetData> sheet = sheetOf(*character);
    if (!sheet)
        return std::nullopt;
    const Json stored = sheet->toJson();
    const Json& storedOverview = json::member(stored, "overview");
    // A copy to edit; a sheet without an overview object starts from an empty one.
    Json overview = storedOverview.is_object() ? storedOverview : Json::object();
    if (racePick) {
        // A new race with no subrace picked must not keep the old race's subrace.
        const bool otherRace = json::textOf(json::member(overview, "race")).trimmed() != *racePick;
        // The comparison above has to read the stored race before it is overwritten here. If Dwarf
        // is stored and Dwarf is picked again with no subrace, the stored subrace is left as it
        // is; picking Elf instead resets it.
        overview["race"] = racePick->toStdString();
        if (otherRace && !subracePick)
            overview["subrace"] = "";
    }
    // Comes after the race step, so a picked subrace is written whether or not the race changed.
    if (subracePick)
        overview["subrace"] = subracePick->toStdString();
    if (backgroundPick)
        overview["background"] = backgroundPick->toStdString();
    if (classPick) {
        const Json& classes = json::member(overview, "classes");
        // Only the first class's name changes; its level and any further classes stay. Fighter 5
        // and Rogue 2 with Wizard picked become Wizard 5 and Rogue 2.
        if (classes.is_array() && !classes.empty() && classes.front().is_object()) {
            Json next = classes;
            next[0]["name"] = classPick->toStdString();
            overview["classes"] = std::move(next);
        } else {
            // Without a usable first class the list is replaced by a single entry for the pick at
            // level 1.
            overview["classes"] = Json::array({Json{{"name", classPick->toStdString()}, {"level", 1}}});
        }
    }
    sheet->overview() = std::move(overview);
    // The character is copied, so the result does not depend on m_characters staying unchanged.
    return BuilderSave{*character, std::move(*sheet)};
}

// Computes the whole view from the current fields and stores nothing, so it can be called again
// after any change.
BuilderView CharacterBuilderScreenState::derive() const
{
    BuilderView view;
    view.characters = m_characters;
    // The first hub is the default, so the view has a title and hint even if activeHub matches no
    // row.
    view.activeHub = builderHubs().front();
    for (const BuilderHubRow& row : builderHubs()) {
        if (row.hub.id == activeHub)
            view.activeHub = row;
    }
    view.items = hubItems(activeHub);
    // The filter ignores case and outer spaces: " ELF " finds "Half-Elf". It narrows the panel's
    // options only; the map's options are taken from the unfiltered items.
    const QString needle = filter.trimmed().toLower();
    if (needle.isEmpty()) {
        view.panelOptions = view.items;
    } else {
        std::copy_if(view.items.begin(), view.items.end(), std::back_inserter(view.panelOptions),
                     [&needle](const CatalogEntry& entry) { return entry.name.toLower().contains(needle); });
    }
    view.pick = selectedForHub(activeHub);
    // The picked name goes in first, so it stays on the map even when it is the last item of a
    // long catalog. If several entries share the name, the first becomes selectedEntry and
    // supplies the subraces.
    for (const CatalogEntry& entry : view.items) {
        if (!view.pick || entry.name != *view.pick)
            continue;
        if (!view.selectedEntry)
            view.selectedEntry = entry;
        view.mapOptions.append(entry.name);
    }
    // Fills the remaining places in catalog order, skipping the pick that is already there.
    for (const CatalogEntry& entry : view.items) {
        if (view.mapOptions.size() >= kMapOptions)
            break;
        if (!view.pick || entry.name != *view.pick)
            view.mapOptions.append(entry.name);
    }
    // The first loop has no limit of its own, so many entries with the picked name could exceed
    // kMapOptions; this cuts the list back.
    view.mapOptions = view.mapOptions.mid(0, kMapOptions);
    const Character* character = chosen();
    view.centreLabel = character ? character->name : QStringLiteral("You");
    for (const BuilderHubRow& row : builderHubs())
        view.hubCounts[row.hub.id] = countOf(row.catalogKind);
    // Empty when nothing is picked or the pick is not among the items of the current source.
    view.subraces = subracesOf(view.selectedEntry);
    return view;
}

// Combines the derived view with the picks and active hub held here, so pass a view derived from
// the same state.
builder::BuilderMapInput CharacterBuilderScreenState::mapInput(const BuilderView& view) const
{
    builder::BuilderMapInput input;
    input.youLabel = view.centreLabel;
    input.activeHub = activeHub;
    for (const BuilderHubRow& row : builderHubs())
        input.hubs.push_back(row.hub);
    input.hubCounts = view.hubCounts;
    input.options = view.mapOptions;
    // The picks are copied into the function, so it keeps working after this state changes or is
    // gone. Their order must match builderHubs(): the hub at index 4 is gear, so gearPick has to
    // be fifth.
    input.selectedForHub = [picks = std::array<std::optional<QString>, 6>{racePick, classPick, backgroundPick,
                                                                          skillPick, gearPick, magicPick}](
                               const QString& hubId) -> std::optional<QString> {
        for (std::size_t i = 0; i < builderHubs().size(); ++i) {
            if (builderHubs()[i].hub.id == hubId)
                return picks[i];
        }
        return std::nullopt;
    };
    input.subraces = view.subraces;
    input.selectedSubrace = subracePick;
    return input;
}

} // namespace rurevuru
