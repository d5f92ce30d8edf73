/*
 * Derives the breadcrumb trail from a location alone, with names supplied by the caller's lookups.
 * breadcrumbTrail() starts at the dashboard, picks the area by the start of the path and lets that
 * area's helper add its crumbs. breadcrumbNeeds() runs the same code with lookups that only record
 * what they are asked for, so a caller can learn which data a trail takes before loading it.
 */
#include "features/shell/breadcrumb_trail.h"

#include "data/remote/api_config.h"
#include "data/catalog/catalog_groups.h"
#include "features/games/game_catalog.h"
#include "features/settings/settings_sections.h"

#include <QUrl>

namespace rurevuru {

namespace {

using Crumbs = QList<Crumb>;

// The path's parts split at "/", the empty part before the first "/" counted as the first
// segment, as the route rules count them.
struct PathParts
{
    // "/characters/abc" gives an empty part, "characters" and "abc": the count is 3 and the id is
    // at index 2. A bare "/characters" counts 2, which is why the helpers test for 3 before they
    // read an id.
    QString path;
    QStringList segments;

    explicit PathParts(const Location& location) : path(location.path)
    {
        segments = location.segments();
        segments.prepend(QString());
    }
    int count() const { return int(segments.size()); }
    // Past the end this gives an empty string, so a short path needs no check before a comparison.
    QString at(int index) const { return index < count() ? segments[index] : QString(); }
};

// Encodes a value for use in a link's query; filter and kind come from the location and may hold
// any text.
QString query(const QString& text)
{
    return QString::fromLatin1(ApiConfig::formEncode(text));
}

QString referenceList(const QString& filter, const QString& kind)
{
    return QStringLiteral("/reference?filter=") + query(filter) + QStringLiteral("&kind=") + query(kind);
}

// An unknown filter gives no crumb, and the callers then leave that step out of the trail.
std::optional<Crumb> filterCrumb(const QString& filter)
{
    if (filter == QLatin1String("favorites"))
        return Crumb{QStringLiteral("Favorites"), QStringLiteral("/reference?filter=favorites")};
    if (filter == QLatin1String("homebrew"))
        return Crumb{QStringLiteral("Homebrew"), QStringLiteral("/reference?filter=homebrew")};
    if (filter == QLatin1String("srd"))
        return Crumb{QStringLiteral("5th Edition"), QStringLiteral("/reference?filter=srd")};
    return std::nullopt;
}

// Tests the function before calling it, because calling an empty std::function throws. The
// fallback stands in both when no lookup was given and when the lookup has no name.
QString lookedUp(const std::function<std::optional<QString>(const QString&)>& lookup, const QString& key,
                 const char* fallback)
{
    std::optional<QString> name = lookup ? lookup(key) : std::nullopt;
    return name ? *name : QString::fromUtf8(fallback);
}

void addCharacters(Crumbs& crumbs, const PathParts& p, const BreadcrumbLookups& lookups)
{
    const QString third = p.at(2);
    // The fixed words are tested before the third part is taken for a character's id. These two
    // pages stand under "Experimental" in place of "Characters", and both of their crumbs lead to
    // the page itself.
    if (p.count() >= 3 && third == QLatin1String("builder")) {
        crumbs << Crumb{QStringLiteral("Experimental"), QStringLiteral("/characters/builder")}
               << Crumb{QStringLiteral("Character builder"), QStringLiteral("/characters/builder")};
        return;
    }
    if (p.count() >= 3 && third == QLatin1String("action-guild")) {
        crumbs << Crumb{QStringLiteral("Experimental"), QStringLiteral("/characters/action-guild")}
               << Crumb{QStringLiteral("Action Guild"), QStringLiteral("/characters/action-guild")};
        return;
    }
    crumbs << Crumb{QStringLiteral("Characters"), QStringLiteral("/characters")};
    if (p.count() >= 3 && third == QLatin1String("new"))
        crumbs << Crumb{QStringLiteral("New"), QStringLiteral("/characters/new")};
    else if (p.count() >= 3)
        crumbs << Crumb{lookedUp(lookups.characterName, third, "Sheet"), p.path};
}

// Handles two shapes: the page of one entry, and the list narrowed by filter and kind from the
// query.
void addReference(Crumbs& crumbs, const Location& location, const PathParts& p,
                  const BreadcrumbLookups& lookups)
{
    crumbs << Crumb{QStringLiteral("Reference"), QStringLiteral("/reference")};
    const std::optional<QString> filter = location.queryValue(QStringLiteral("filter"));
    const std::optional<QString> kind = location.queryValue(QStringLiteral("kind"));
    const bool hasKind = kind && !kind->isEmpty();
    if (p.path.startsWith(QLatin1String("/reference/entry/"))) {
        if (filter)
            if (std::optional<Crumb> crumb = filterCrumb(*filter))
                crumbs << *crumb;
        // The kind crumb needs a filter for its link and falls back to homebrew: an entry opened
        // with kind=x and no filter links to "/reference?filter=homebrew&kind=x".
        if (hasKind)
            crumbs << Crumb{catalogKindLabel(*kind),
                            referenceList(filter.value_or(QStringLiteral("homebrew")), *kind)};
        crumbs << Crumb{lookedUp(lookups.entryName, p.segments.last(), "Entry"), p.path};
        return;
    }
    // In the list a kind counts only together with a known filter; otherwise the trail ends at
    // "Reference".
    if (!filter)
        return;
    if (std::optional<Crumb> crumb = filterCrumb(*filter)) {
        crumbs << *crumb;
        // The favorites list gets no crumb for a kind, even when the query names one.
        if (*filter != QLatin1String("favorites") && hasKind)
            crumbs << Crumb{catalogKindLabel(*kind), referenceList(*filter, *kind)};
    }
}

// Combat has no id in its path, so the campaign comes from the lookup as a pair of id and name.
// Without one the trail goes straight from "Campaigns" to "Combat".
void addCombat(Crumbs& crumbs, const BreadcrumbLookups& lookups)
{
    crumbs << Crumb{QStringLiteral("Campaigns"), QStringLiteral("/campaigns")};
    if (lookups.combatCampaign)
        if (std::optional<std::pair<QString, QString>> campaign = lookups.combatCampaign())
            crumbs << Crumb{campaign->second, QStringLiteral("/campaigns/") + pathSegment(campaign->first)};
    crumbs << Crumb{QStringLiteral("Combat"), QStringLiteral("/combat")};
}

// "/settings" ends at the first crumb, while "/settings/account" adds a second one with the same
// link. For other pages both label and link come from the section found by the last part of the
// path.
void addSettings(Crumbs& crumbs, const PathParts& p)
{
    crumbs << Crumb{QStringLiteral("Settings"), QStringLiteral("/settings/account")};
    if (p.path == QLatin1String("/settings"))
        return;
    if (p.path == QLatin1String("/settings/account")) {
        crumbs << Crumb{QStringLiteral("Account"), QStringLiteral("/settings/account")};
        return;
    }
    const SettingsSection& section = settingsSectionById(p.segments.last());
    crumbs << Crumb{section.label, QStringLiteral("/settings/") + section.id};
}

void addGames(Crumbs& crumbs, const PathParts& p)
{
    crumbs << Crumb{QStringLiteral("Experimental"), QStringLiteral("/games")}
           << Crumb{QStringLiteral("Games"), QStringLiteral("/games")};
    QStringList pieces = p.segments;
    // Dropping the empty parts moves the indexes: pieces[0] is "games" and pieces[1] the game's
    // id. An id that gameById() does not know adds no crumb.
    pieces.removeAll(QString());
    if (pieces.size() >= 2)
        if (std::optional<GameInfo> game = gameById(pieces[1]))
            crumbs << Crumb{game->title, QStringLiteral("/games/") + game->id};
}

struct Area
{
    // Serves both as the start to match and as the crumb's link, so a deeper path in the area
    // links back to its root.
    const char* prefix;
    const char* label;
};

// Areas whose trail is one fixed crumb.
constexpr Area kPlainAreas[] = {
    {"/one-shot", "One Shot"},
    {"/contacts", "Contacts"},
    {"/shared", "Shared"},
    {"/notifications", "Notifications"},
    {"/apps", "Apps"},
    {"/docs", "Docs"},
    {"/pledge", "Pledge"},
    {"/terms", "Terms of Service"},
    {"/privacy", "Privacy Policy"},
    {"/help", "Help"},
};

} // namespace

// The first area that matches the start of the path wins. A path that matches none keeps the
// dashboard crumb alone.
QList<Crumb> breadcrumbTrail(const Location& location, const BreadcrumbLookups& lookups, bool compact)
{
    const PathParts p(location);
    const auto starts = [&p](const char* prefix) { return p.path.startsWith(QLatin1String(prefix)); };
    Crumbs crumbs{{QStringLiteral("Dashboard"), QStringLiteral("/")}};

    if (starts("/characters")) {
        addCharacters(crumbs, p, lookups);
    } else if (starts("/campaigns")) {
        crumbs << Crumb{QStringLiteral("Campaigns"), QStringLiteral("/campaigns")};
        if (p.count() >= 3)
            crumbs << Crumb{lookedUp(lookups.campaignName, p.at(2), "Campaign"), p.path};
    } else if (starts("/one-shot")) {
        crumbs << Crumb{QStringLiteral("One Shot"), QStringLiteral("/one-shot")};
    } else if (starts("/npcs")) {
        crumbs << Crumb{QStringLiteral("NPCs"), QStringLiteral("/npcs")};
        if (p.count() >= 3 && !p.at(2).isEmpty())
            crumbs << Crumb{lookedUp(lookups.npcName, p.at(2), "NPC"), p.path};
    } else if (starts("/calendar")) {
        crumbs << Crumb{QStringLiteral("Calendar"), QStringLiteral("/calendar")};
        // "/calendar/sessions/abc" counts 4 parts, with the session's id at index 3.
        if (p.count() >= 4 && p.at(2) == QLatin1String("sessions"))
            crumbs << Crumb{lookedUp(lookups.sessionTitle, p.at(3), "Session"), p.path};
    } else if (starts("/reference")) {
        addReference(crumbs, location, p, lookups);
    } else if (starts("/combat")) {
        addCombat(crumbs, lookups);
    } else if (starts("/settings")) {
        addSettings(crumbs, p);
    } else if (starts("/games")) {
        addGames(crumbs, p);
    } else {
        for (const Area& area : kPlainAreas) {
            if (starts(area.prefix)) {
                crumbs << Crumb{QString::fromUtf8(area.label), QString::fromUtf8(area.prefix)};
                break;
            }
        }
    }
    // The dashboard crumb is there from the start, so there is always a last one to take.
    if (compact)
        return {crumbs.last()};
    return crumbs;
}

// Each lookup notes the request and answers that it has no name, and the trail built on the way is
// thrown away. "/campaigns/abc" sets needs.campaign to "abc"; NPCs and sessions raise a flag
// without their id. A new lookup in the trail must get a recorder here too, or its need goes
// unreported.
BreadcrumbNeeds breadcrumbNeeds(const Location& location)
{
    BreadcrumbNeeds needs;
    BreadcrumbLookups lookups;
    // The recorders hold a reference to the local needs, which is sound because lookups does not
    // outlive this function.
    lookups.campaignName = [&needs](const QString& uuid) {
        needs.campaign = uuid;
        return std::nullopt;
    };
    lookups.npcName = [&needs](const QString&) {
        needs.npcs = true;
        return std::nullopt;
    };
    lookups.sessionTitle = [&needs](const QString&) {
        needs.sessions = true;
        return std::nullopt;
    };
    lookups.characterName = [&needs](const QString& uuid) {
        needs.character = uuid;
        return std::nullopt;
    };
    lookups.entryName = [&needs](const QString& uuid) {
        needs.entry = uuid;
        return std::nullopt;
    };
    lookups.combatCampaign = [&needs]() -> std::optional<std::pair<QString, QString>> {
        needs.combat = true;
        return std::nullopt;
    };
    breadcrumbTrail(location, lookups, false);
    return needs;
}

} // namespace rurevuru
