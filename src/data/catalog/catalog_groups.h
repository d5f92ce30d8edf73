#pragma once

#include "data/store/models.h"

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// One browsable list of the reference catalog: the entries of one kind, narrowed by a
// category where one kind is split into several lists. The icon is a code point of the
// Lucide icon font.
struct CatalogResource
{
    QString key;
    QString title;
    char32_t icon = 0;
    QString kind;
    std::optional<QString> category;
};

// A heading over several resources.
struct CatalogGroup
{
    QString key;
    QString title;
    char32_t icon = 0;
    std::vector<CatalogResource> resources;
};

// The five groups in order (character, gear, magic, world, personality), 23 resources in all.
const std::vector<CatalogGroup>& catalogGroups();

// Nothing for a key of no group.
const CatalogGroup* catalogGroupByKey(const QString& key);

// What the lists and counts read from one entry's data document, read once.
struct CatalogEntryFacts
{
    QString kind;
    bool isHomebrew = false;
    // The resource key the entry names for itself; none when the document has none.
    std::optional<QString> resourceType;
    // "category", lower-cased but not trimmed; none when missing or empty.
    std::optional<QString> itemCategory;
    std::optional<qint64> spellLevel;
    // The length of a "subraces" list, when the document holds one.
    std::optional<int> subraceCount;

    static CatalogEntryFacts of(const CatalogEntry& entry);
    static CatalogEntryFacts of(const QString& kind, bool isHomebrew, const QString& dataJson);
    bool operator==(const CatalogEntryFacts&) const = default;
};

// Whether the entry is listed under the resource. Only the subraces list looks at the
// entry's own resource type.
bool entryMatchesResource(const CatalogEntry& entry, const CatalogResource& resource);
bool entryMatchesResource(const CatalogEntryFacts& entry, const CatalogResource& resource);

// How many of the entries of one source (homebrew or built-in) the resource counts. Entries
// that name their resource type win over the membership rule: once one entry of the source
// names this resource, only entries naming it count.
int catalogResourceCount(const CatalogResource& resource, const std::vector<CatalogEntry>& entries,
                         bool homebrew);
int catalogResourceCount(const CatalogResource& resource, const std::vector<CatalogEntryFacts>& entries,
                         bool homebrew);

// Counts per source and resource: "hb:<resource key>" for homebrew, "srd:<resource key>" for
// built-in entries, both for every resource, plus one key per other resource type found.
using CatalogTypeCounts = QMap<QString, int>;
CatalogTypeCounts catalogTypeCounts(const std::vector<CatalogEntryFacts>& entries);

// The reference screen's list of a resource for one source ("srd" or "homebrew").
QString resourceHref(const QString& filter, const CatalogResource& resource);

// The plural label of a catalog kind ("spell" gives "Spells"); an unknown kind is shown with
// its first character in upper case.
QString catalogKindLabel(const QString& kind);

} // namespace rurevuru
