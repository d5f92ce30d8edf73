/*
 * Reads the keys of a reference address into a mode, a catalog query and the inputs of the table
 * page. The mode comes first: it decides which kind and search text the catalog is read with, and
 * so which entries come back. Those entries then pass through filteredRows, which lists and tables
 * share, to be narrowed by source, group and category. The table inputs add to these rows the
 * texts for the kind and source, and the entry the address links to. Nothing here keeps state
 * between calls.
 */
#include "features/reference/reference_query.h"

#include "data/catalog/catalog_groups.h"
#include "features/reference/catalog_entry_paths.h"
#include "features/reference/catalog_table_columns.h"

#include <array>

namespace rurevuru {

namespace {

const QString kFavorites = QStringLiteral("favorites");
const QString kHomebrew = QStringLiteral("homebrew");
const QString kSrd = QStringLiteral("srd");

// Plain character pointers let the table below be constexpr, which QString members would not.
struct KindIcon
{
    const char* kind;
    const char* icon;
};

// clang-format off
constexpr std::array<KindIcon, 8> kKindIcons{{
    {"race",       "users"},
    {"class",      "shield"},
    {"background", "scroll-text"},
    {"spell",      "sparkles"},
    {"item",       "package"},
    {"monster",    "skull"},
    {"condition",  "activity"},
    {"skill",      "target"},
}};
// clang-format on

bool keepsSource(const CatalogEntry& entry, const QString& filter, const QSet<QString>& favorites)
{
    if (filter == kFavorites)
        return favorites.contains(entry.uuid);
    if (filter == kHomebrew)
        return entry.isHomebrew;
    if (filter == kSrd)
        return !entry.isHomebrew;
    // An empty or unknown filter hides nothing.
    return true;
}

// The result points into the list catalogGroups() gives, so that list has to outlive its use. The
// first resource with the category wins, and null means no resource has it.
const CatalogResource* resourceOfCategory(const QString& category)
{
    for (const CatalogGroup& group : catalogGroups()) {
        for (const CatalogResource& resource : group.resources) {
            if (resource.category && *resource.category == category)
                return &resource;
        }
    }
    return nullptr;
}

} // namespace

ReferenceAddress ReferenceAddress::of(const Location& location)
{
    // The values fill the struct by position. All six fields have the same type, so a changed
    // order here or in the struct would still compile and mix up the keys.
    return {location.queryValue(QStringLiteral("filter")), location.queryValue(QStringLiteral("kind")),
            location.queryValue(QStringLiteral("group")),  location.queryValue(QStringLiteral("category")),
            location.queryValue(QStringLiteral("uuid")),   location.queryValue(QStringLiteral("q"))};
}

ReferenceMode ReferenceAddress::mode() const
{
    // Presence counts, not content: "kind=" already leaves the hub for the list, while category,
    // uuid or q alone do not.
    if (!kind && !filter && !group)
        return ReferenceMode::Hub;
    if (filter == kFavorites && !kind && !group)
        return ReferenceMode::FavoritesHub;
    // Tested before the list, so a kind or group beside these two filters still gives the table.
    // Favorites with a kind falls through to the list.
    if (filter == kHomebrew || filter == kSrd)
        return ReferenceMode::Table;
    return ReferenceMode::List;
}

std::optional<QString> ReferenceAddress::queryKind() const
{
    if (!kind || kind->isEmpty())
        return std::nullopt;
    return kind;
}

CatalogQuery ReferenceAddress::catalogQuery(const QString& searchText) const
{
    switch (mode()) {
    case ReferenceMode::Hub:
    case ReferenceMode::FavoritesHub:
        return {std::nullopt, QString()};
    // The search text is left out, so typing in the list's field does not change what a table
    // reads.
    case ReferenceMode::Table:
        return {queryKind(), QString()};
    case ReferenceMode::List:
        break;
    }
    return {queryKind(), searchText};
}

QString ReferenceAddress::knownFilter() const
{
    if (filter == kFavorites || filter == kHomebrew || filter == kSrd)
        return *filter;
    return QString();
}

std::vector<CatalogEntry> filteredRows(const std::vector<CatalogEntry>& entries, const QString& category,
                                       const QSet<QString>& favorites, const QString& filter,
                                       const QString& group)
{
    // A group whose lookup gives null narrows nothing, just like an empty one; the same holds for
    // a category without a resource.
    const CatalogGroup* byGroup = group.isEmpty() ? nullptr : catalogGroupByKey(group);
    QSet<QString> groupKinds;
    if (byGroup) {
        for (const CatalogResource& resource : byGroup->resources)
            groupKinds.insert(resource.kind);
    }
    const CatalogResource* byCategory = category.isEmpty() ? nullptr : resourceOfCategory(category);
    std::vector<CatalogEntry> rows;
    rows.reserve(entries.size());
    // An entry has to pass all three tests, and the rows keep the order of the entries. With
    // filter "srd" and a group of spells only, a homebrew spell fails the first test, an SRD item
    // the second, and an SRD spell stays.
    for (const CatalogEntry& entry : entries) {
        if (!keepsSource(entry, filter, favorites))
            continue;
        if (byGroup && !groupKinds.contains(entry.kind))
            continue;
        if (byCategory && !entryMatchesResource(entry, *byCategory))
            continue;
        rows.push_back(entry);
    }
    return rows;
}

const QStringList& homebrewKinds()
{
    // Built on the first call and kept from then on, so the returned reference stays valid.
    static const QStringList kinds{QStringLiteral("race"),       QStringLiteral("class"),
                                   QStringLiteral("background"), QStringLiteral("skill"),
                                   QStringLiteral("spell"),      QStringLiteral("item"),
                                   QStringLiteral("monster"),    QStringLiteral("condition")};
    return kinds;
}

QString kindLabel(const QString& kind)
{
    // The whole catalog, not one source of it.
    if (kind.isEmpty())
        return QStringLiteral("Catalog");
    return catalogKindPlural(kind);
}

QString kindSingular(const QString& kind)
{
    return catalogKindSingular(kind);
}

IconId referenceKindIcon(const QString& kind)
{
    // The match is case-sensitive; the empty kind and any unlisted one get the book.
    for (const KindIcon& named : kKindIcons) {
        if (kind == QLatin1String(named.kind))
            return IconId(named.icon);
    }
    return IconId("book-open");
}

QString catalogAddLabel(const QString& kind)
{
    if (kind.isEmpty())
        return QStringLiteral("Add homebrew");
    // The label takes the kind as written, so only listed kinds get in: an unknown kind from an
    // address never shows on the button.
    if (homebrewKinds().contains(kind))
        return QStringLiteral("Add ") + kind;
    return QStringLiteral("Add homebrew");
}

CatalogTableInputs catalogTableInputs(const ReferenceAddress& address,
                                      const std::vector<CatalogEntry>& entries,
                                      const QSet<QString>& favorites)
{
    const QString filter = address.filter.value_or(QString());
    const bool homebrew = filter == kHomebrew;
    const QString kind = address.kind.value_or(QString());
    CatalogTableInputs inputs;
    inputs.title = catalogKindTitle(kind, homebrew);
    // None for a kind written empty, while the texts here take absent and empty alike as the empty
    // kind.
    inputs.kind = address.queryKind();
    inputs.rows = filteredRows(entries, address.category.value_or(QString()), favorites, filter,
                               address.group.value_or(QString()));
    inputs.uuid = address.uuid.value_or(QString()).trimmed();
    if (!inputs.uuid.isEmpty()) {
        const auto listed = std::find_if(inputs.rows.begin(), inputs.rows.end(),
                                         [&](const CatalogEntry& row) { return row.uuid == inputs.uuid; });
        if (listed == inputs.rows.end()) {
            // An entry linked from elsewhere shows even when the group or category hides it,
            // but never on the other source's table.
            const auto found = std::find_if(entries.begin(), entries.end(), [&](const CatalogEntry& entry) {
                return entry.uuid == inputs.uuid && entry.isHomebrew == homebrew;
            });
            // The linked entry goes in front of the narrowed rows. On a homebrew table, a homebrew
            // uuid hidden by the group becomes row 0, while an SRD uuid adds no row, though the
            // uuid is still handed on.
            if (found != entries.end())
                inputs.rows.insert(inputs.rows.begin(), *found);
        }
    }
    inputs.canAdd = homebrew;
    // Without a kind the table lists entries of every kind, not catalogs.
    inputs.emptyText = QStringLiteral("No ") +
                       (!kind.isEmpty() ? catalogKindPluralText(kind)
                        : homebrew      ? QStringLiteral("homebrew entries")
                                        : QStringLiteral("catalog entries")) +
                       QStringLiteral(" yet.");
    inputs.filterHint = catalogFilterHint(kind, homebrew);
    inputs.addLabel = catalogAddLabel(kind);
    if (filter == kSrd)
        inputs.subtitleNote = QStringLiteral(" \u00b7 read-only reference");
    // Without q the initial filter stays none, while "q=" sets it to the empty text.
    if (address.q)
        inputs.initialFilter = address.q->trimmed();
    return inputs;
}

} // namespace rurevuru
