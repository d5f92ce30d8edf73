/*
 * Turns the guild's filters, pins and lists into what the page shows, without touching a widget. A
 * hub's options come from one of two places: a fixed rules table, filtered by text only, or a
 * catalog list, filtered by source and text. The setters only store, and derive recomputes the
 * whole view from the stored values, so there is no cached result to refresh. A new hub id has to
 * be known to tableOf or catalogKindOf, or its hub stays empty.
 */
#include "features/characters/guild/action_guild_screen_state.h"

#include "rules/guild_row.h"

#include <algorithm>

namespace rurevuru {

namespace {

// Null means the hub has no fixed table; callers then try catalogKindOf.
const std::vector<GuildRow>* tableOf(const QString& hubId)
{
    if (hubId == QLatin1String("timing"))
        return &guildTimingRows();
    if (hubId == QLatin1String("move"))
        return &guildMoveRows();
    if (hubId == QLatin1String("scene"))
        return &guildSituationRows();
    if (hubId == QLatin1String("condition"))
        return &guildConditionRows();
    return nullptr;
}

std::optional<QString> catalogKindOf(const QString& hubId)
{
    if (hubId == QLatin1String("weapon"))
        return QStringLiteral("item");
    if (hubId == QLatin1String("spell"))
        return QStringLiteral("spell");
    return std::nullopt;
}

// limit counts ids, not labels: an id without a label is skipped but still uses up a place, so
// with a limit of 3 and an unknown second id, two labels come out.
QString moveLabels(const QStringList& ids, qsizetype limit)
{
    QStringList labels;
    for (qsizetype i = 0; i < ids.size() && i < limit; ++i) {
        const QString label = guildMoveLabel(ids[i]);
        if (!label.isEmpty())
            labels.append(label);
    }
    return labels.join(QStringLiteral(", "));
}

// The option's second line, from the ids its row lists.
QString metaOf(const QString& hubId, const GuildRow& row)
{
    if (hubId == QLatin1String("timing"))
        return QString::number(row.moveIds.size()) + QStringLiteral(" actions");
    if (hubId == QLatin1String("move"))
        return row.timingIds.join(QStringLiteral(", "));
    if (hubId == QLatin1String("scene"))
        return moveLabels(row.moveIds, 3);
    // Of the hubs with a table only "condition" gets here, and it lists all its moves, where
    // "scene" stops after three ids.
    return moveLabels(row.moveIds, row.moveIds.size());
}

// needle must already be trimmed and in lower case, as only text is lowered here; an empty needle
// keeps everything.
bool keeps(const QString& needle, const QString& text)
{
    return needle.isEmpty() || text.toLower().contains(needle);
}

} // namespace

void ActionGuildScreenState::setCatalog(const QString& kind, std::vector<CatalogEntry> entries)
{
    m_catalogs[kind] = std::move(entries);
}

void ActionGuildScreenState::setCharacters(const std::vector<Character>& characters)
{
    // The old list is dropped first, so each call replaces the characters instead of adding to
    // them.
    m_characters.clear();
    std::copy_if(characters.begin(), characters.end(), std::back_inserter(m_characters),
                 [](const Character& character) { return !character.isNpc && !character.isArchived; });
    // The sort is stable, so names that differ only in case keep the order they arrived in.
    std::stable_sort(m_characters.begin(), m_characters.end(), [](const Character& a, const Character& b) {
        return a.name.toLower() < b.name.toLower();
    });
}

std::vector<CatalogEntry> ActionGuildScreenState::catalogOf(const QString& kind) const
{
    const auto list = m_catalogs.find(kind);
    if (list == m_catalogs.end())
        return {};
    if (source == QLatin1String("both"))
        return list->second;
    // Any source other than "both" or "homebrew", the default "srd" included, keeps the entries
    // that are not homebrew.
    const bool homebrew = source == QLatin1String("homebrew");
    std::vector<CatalogEntry> kept;
    std::copy_if(list->second.begin(), list->second.end(), std::back_inserter(kept),
                 [homebrew](const CatalogEntry& entry) { return entry.isHomebrew == homebrew; });
    return kept;
}

// Table rows ignore the source filter, since they carry no homebrew flag that is tested here. The
// text filter looks at the label or name only, not at the second line.
std::vector<GuildItem> ActionGuildScreenState::hubItems(const QString& hubId) const
{
    const QString needle = filter.trimmed().toLower();
    std::vector<GuildItem> items;
    if (const std::vector<GuildRow>* table = tableOf(hubId)) {
        for (const GuildRow& row : *table) {
            if (keeps(needle, row.label))
                items.push_back({row.rule, row.id, metaOf(hubId, row), row.label});
        }
        return items;
    }
    if (const std::optional<QString> kind = catalogKindOf(hubId)) {
        const QString srd = QStringLiteral("5th Edition");
        const QString homebrew = QStringLiteral("Homebrew");
        for (const CatalogEntry& entry : catalogOf(*kind)) {
            if (keeps(needle, entry.name))
                items.push_back({QString(), entry.uuid, entry.isHomebrew ? homebrew : srd, entry.name});
        }
    }
    return items;
}

// Repeats the conditions of hubItems to avoid copying entries and building items for every hub on
// each render. A change to either filter has to be made in both methods, or a hub's count will
// disagree with its list.
int ActionGuildScreenState::hubCount(const QString& hubId) const
{
    const QString needle = filter.trimmed().toLower();
    if (const std::vector<GuildRow>* table = tableOf(hubId))
        return int(std::count_if(table->begin(), table->end(),
                                 [&needle](const GuildRow& row) { return keeps(needle, row.label); }));
    const std::optional<QString> kind = catalogKindOf(hubId);
    // An unknown hub and a kind whose list was not set yet both end up as end(), so one check
    // covers the two.
    const auto list = kind ? m_catalogs.find(*kind) : m_catalogs.end();
    if (list == m_catalogs.end())
        return 0;
    const bool both = source == QLatin1String("both");
    const bool homebrew = source == QLatin1String("homebrew");
    return int(std::count_if(list->second.begin(), list->second.end(), [&](const CatalogEntry& entry) {
        return (both || entry.isHomebrew == homebrew) && keeps(needle, entry.name);
    }));
}

void ActionGuildScreenState::togglePin(const QString& hubId, const QString& itemId)
{
    QSet<QString>& pins = m_pins[hubId];
    // remove reports whether the id was there, so a single lookup decides: a pinned item is
    // unpinned, and one that was not there is inserted.
    if (!pins.remove(itemId))
        pins.insert(itemId);
    activeHub = hubId;
}

// Looks up with find because this method is const and operator[] would add an empty set for a hub
// without pins.
QSet<QString> ActionGuildScreenState::pinsOf(const QString& hubId) const
{
    const auto pins = m_pins.find(hubId);
    return pins == m_pins.end() ? QSet<QString>() : pins->second;
}

void ActionGuildScreenState::chooseCharacter(const QString& uuid)
{
    const QString trimmed = uuid.trimmed();
    characterUuid = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

Location ActionGuildScreenState::builderPath() const
{
    // The id came from an address: as a query value it is encoded, so no "&" or "#" in it
    // can reach another key or route.
    Location builder;
    builder.path = QStringLiteral("/characters/builder");
    if (characterUuid)
        builder.query.append({QStringLiteral("id"), *characterUuid});
    return builder;
}

// A chosen id that is not in the list, such as an archived character's or one whose list is still
// loading, falls back to the general label.
QString ActionGuildScreenState::centreLabel() const
{
    if (characterUuid) {
        for (const Character& character : m_characters) {
            if (character.uuid == *characterUuid)
                return character.name;
        }
    }
    return QStringLiteral("Your turn");
}

GuildView ActionGuildScreenState::derive() const
{
    GuildView view;
    view.characters = m_characters;
    // The first hub stands in when activeHub matches none, so the view always has a hub to name.
    // The items and pins below still go by activeHub itself, so an unknown id shows that hub's
    // label over an empty list.
    view.activeHub = guildHubs().front();
    for (const GuildHub& hub : guildHubs()) {
        if (hub.id == activeHub)
            view.activeHub = hub;
        // The text filter applies to all hubs, not just the open one, so typing changes every
        // count.
        view.hubCounts[hub.id] = hubCount(hub.id);
    }
    view.items = hubItems(activeHub);
    // Taking the smaller of the two keeps the end iterator below inside the list when the hub has
    // fewer items than the map can show.
    const auto shown = std::min<std::size_t>(view.items.size(), guild::kMapItems);
    view.mapItems.assign(view.items.begin(), view.items.begin() + std::ptrdiff_t(shown));
    view.centreLabel = centreLabel();
    view.pinned = pinsOf(activeHub);
    return view;
}

// view should come from derive on this same state, because activeHub is read from the state while
// the items and pins come from the view.
guild::GuildMapInput ActionGuildScreenState::mapInput(const GuildView& view) const
{
    guild::GuildMapInput input;
    input.youLabel = view.centreLabel;
    input.activeHub = activeHub;
    input.hubs.assign(guildHubs().begin(), guildHubs().end());
    input.hubCounts = view.hubCounts;
    input.items = view.mapItems;
    input.pinned = view.pinned;
    return input;
}

} // namespace rurevuru
