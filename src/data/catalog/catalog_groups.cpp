/*
 * Holds the table of catalog groups, decides which resource an entry belongs to, and counts
 * entries per resource. CatalogEntryFacts::of() parses an entry's JSON once and keeps the few
 * values the rules need; matching and counting work on those facts, and the overloads taking whole
 * entries convert and forward. Counts rely first on the resource_type an entry names, and fall
 * back to the matching rules for entries that name none. The table also feeds the links, and its
 * keys are what the matching rules and the count keys are built on.
 */
#include "data/catalog/catalog_groups.h"

#include "data/json/json_util.h"

#include <QHash>
#include <QUrl>
#include <cmath>
#include <limits>

namespace rurevuru {
namespace {

// clang-format off
std::vector<CatalogGroup> buildGroups()
{
    // Marks rows without a category. The category given in a row goes into resourceHref(), while
    // entryMatchesResource() has its own category lists chosen by key, so a change to one needs a
    // look at the other.
    const std::optional<QString> none;
    return {
        {"character", "Character", 0xE1A4, {
            //  key                title              icon    kind              category
            {"races",           "Races",           0xE468, "race",           none},
            {"subraces",        "Subraces",        0xE529, "subrace",        "subrace"},
            {"classes",         "Classes",         0xE158, "class",          none},
            {"backgrounds",     "Backgrounds",     0xE54D, "background",     none},
            {"character_names", "Character names", 0xE617, "character_name", none},
        }},
        {"gear", "Gear", 0xE2C8, {
            {"weapons",         "Weapons",         0xE2B4, "item",           "weapon"},
            {"armor",           "Armor",           0xE517, "item",           "armor"},
            {"equipment",       "Equipment",       0xE2C8, "item",           "gear"},
            {"items",           "Items",           0xE129, "item",           "other"},
            {"tools",           "Tools",           0xE1B1, "item",           "tool"},
            {"money",           "Money",           0xE097, "item",           "money"},
        }},
        {"magic", "Magic", 0xE357, {
            {"cantrips",        "Cantrips",        0xE412, "spell",          "cantrip"},
            {"spells",          "Spells",          0xE246, "spell",          "leveled"},
        }},
        {"world", "World", 0xE0E8, {
            {"languages",       "Languages",       0xE0FE, "language",       none},
            {"animals",         "Animals",         0xE4F5, "animal",         none},
            {"creatures",       "Creatures",       0xE20C, "creature",       none},
            {"familiars",       "Familiars",       0xE38C, "familiar",       none},
            {"monsters",        "Monsters",        0xE221, "monster",        none},
            {"deities",         "Deities",         0xE1D6, "deity",          none},
        }},
        {"personality", "Personality", 0xE2AA, {
            {"alignments",      "Alignments",      0xE212, "alignment",      none},
            {"ideals",          "Ideals",          0xE0BE, "ideal",          none},
            {"bonds",           "Bonds",           0xE102, "bond",           none},
            {"flaws",           "Flaws",           0xE0DB, "flaw",           none},
        }},
    };
}
// clang-format on

// The plain text form of a document value; null reads as missing.
std::optional<QString> textForm(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

std::optional<qint64> levelOf(const Json& value)
{
    // is_number_integer() is also true for unsigned numbers, so those are told apart inside. An
    // unsigned value too large for qint64 is capped before the cast, which would otherwise make it
    // negative.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto level = value.get<std::uint64_t>();
            return qint64(std::min<std::uint64_t>(level, std::numeric_limits<qint64>::max()));
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // Drops the fraction toward zero, so 0.5 becomes 0 and 3.7 becomes 3.
        const double level = std::trunc(value.get<double>());
        // Saturate rather than overflow: a level past 64 bits is still "above zero".
        if (std::isnan(level))
            return std::nullopt;
        // 9.2e18 lies just under the qint64 limit of about 9.223e18. Casting a double outside that
        // range is undefined, so both ends are cut off before the cast.
        if (level >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (level <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(level);
    }
    const std::optional<QString> text = textForm(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // The whole text must be a number: "3" gives 3, while "3rd" or an empty text gives no level.
    const qint64 level = text->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(level) : std::nullopt;
}

bool isItemOf(const CatalogEntryFacts& entry, std::initializer_list<const char*> categories)
{
    // The comparison below is case-sensitive and itemCategory is stored in lower case, so the
    // categories passed in must be lower case too.
    if (entry.kind != QLatin1String("item") || !entry.itemCategory)
        return false;
    for (const char* category : categories)
        if (*entry.itemCategory == QLatin1String(category))
            return true;
    return false;
}

} // namespace

const std::vector<CatalogGroup>& catalogGroups()
{
    // Built on the first call and not changed afterwards, so references to it and the pointers
    // from catalogGroupByKey() stay valid while the program runs.
    static const std::vector<CatalogGroup> groups = buildGroups();
    return groups;
}

// Returns null for an unknown key, so the result must be checked before use. The pointer belongs
// to the shared table and must not be deleted.
const CatalogGroup* catalogGroupByKey(const QString& key)
{
    for (const CatalogGroup& group : catalogGroups())
        if (group.key == key)
            return &group;
    return nullptr;
}

CatalogEntryFacts CatalogEntryFacts::of(const CatalogEntry& entry)
{
    return of(entry.kind, entry.isHomebrew, entry.dataJson);
}

CatalogEntryFacts CatalogEntryFacts::of(const QString& kind, bool isHomebrew, const QString& dataJson)
{
    CatalogEntryFacts facts;
    facts.kind = kind;
    facts.isHomebrew = isHomebrew;
    const Json data = json::readObject(dataJson);
    facts.resourceType = textForm(json::member(data, "resource_type"));
    // An empty category is treated like a missing one, and lower case lets "Weapon" match
    // "weapon".
    if (std::optional<QString> category = textForm(json::member(data, "category"));
        category && !category->isEmpty())
        facts.itemCategory = category->toLower();
    facts.spellLevel = levelOf(json::member(data, "level"));
    // Left unset when subraces is not an array, which differs from an empty array's count of 0,
    // though both add nothing when counting.
    if (const Json& subraces = json::member(data, "subraces"); subraces.is_array())
        facts.subraceCount = int(subraces.size());
    return facts;
}

bool entryMatchesResource(const CatalogEntry& entry, const CatalogResource& resource)
{
    return entryMatchesResource(CatalogEntryFacts::of(entry), resource);
}

// Resources that share a kind, such as the item and spell ones, are told apart by their key first;
// the others match on kind alone at the end.
bool entryMatchesResource(const CatalogEntryFacts& entry, const CatalogResource& resource)
{
    const QString& key = resource.key;
    if (key == QLatin1String("subraces"))
        return entry.kind == QLatin1String("subrace") || entry.resourceType == QStringLiteral("subraces");
    // An unset level does not equal 0, so a spell without a readable level is no cantrip.
    if (key == QLatin1String("cantrips"))
        return entry.kind == QLatin1String("spell") && entry.spellLevel == 0;
    // Takes spells above level 0 and those without a level, so a spell is never both here and
    // among the cantrips.
    if (key == QLatin1String("spells"))
        return entry.kind == QLatin1String("spell") && (!entry.spellLevel || *entry.spellLevel > 0);
    if (key == QLatin1String("weapons"))
        return isItemOf(entry, {"weapon"});
    if (key == QLatin1String("armor"))
        return isItemOf(entry, {"armor"});
    if (key == QLatin1String("equipment"))
        return isItemOf(entry, {"gear", "equipment"});
    if (key == QLatin1String("tools"))
        return isItemOf(entry, {"tool", "tools"});
    if (key == QLatin1String("money"))
        return isItemOf(entry, {"money"});
    // Collects what the other item resources leave over, including items with no category. The
    // list must name each category used above, or an entry would match two resources.
    if (key == QLatin1String("items"))
        return entry.kind == QLatin1String("item") &&
               !isItemOf(entry, {"weapon", "armor", "gear", "equipment", "tool", "tools", "money"});
    return entry.kind == resource.kind;
}

int catalogResourceCount(const CatalogResource& resource, const std::vector<CatalogEntry>& entries,
                         bool homebrew)
{
    std::vector<CatalogEntryFacts> facts;
    facts.reserve(entries.size());
    // Filters before converting, so no JSON is parsed for entries the count would skip anyway.
    for (const CatalogEntry& entry : entries)
        if (entry.isHomebrew == homebrew)
            facts.push_back(CatalogEntryFacts::of(entry));
    return catalogResourceCount(resource, facts, homebrew);
}

int catalogResourceCount(const CatalogResource& resource, const std::vector<CatalogEntryFacts>& entries,
                         bool homebrew)
{
    // Entries that name a resource_type are counted by it alone. Untyped ones are set aside, and
    // those naming another resource are in neither group.
    int explicitCount = 0;
    std::vector<const CatalogEntryFacts*> untyped;
    for (const CatalogEntryFacts& entry : entries) {
        if (entry.isHomebrew != homebrew)
            continue;
        if (!entry.resourceType || entry.resourceType->isEmpty())
            untyped.push_back(&entry);
        else if (*entry.resourceType == resource.key)
            ++explicitCount;
    }
    // One typed match is enough to ignore the untyped entries: 3 typed as weapons beside 5 untyped
    // weapons gives 3, not 8. With no typed match, the untyped ones decide.
    if (explicitCount > 0 || untyped.empty())
        return explicitCount;
    int count = 0;
    const bool subraces = resource.key == QLatin1String("subraces");
    // Subraces may be entries of their own or sit inside a race, so both are added up: one subrace
    // entry and a race listing two give 3. This is why subraces do not go through
    // entryMatchesResource() here.
    for (const CatalogEntryFacts* entry : untyped) {
        if (subraces) {
            if (entry->kind == QLatin1String("subrace"))
                ++count;
            else if (entry->kind == QLatin1String("race") && entry->subraceCount)
                count += *entry->subraceCount;
        } else if (entryMatchesResource(*entry, resource)) {
            ++count;
        }
    }
    return count;
}

CatalogTypeCounts catalogTypeCounts(const std::vector<CatalogEntryFacts>& entries)
{
    CatalogTypeCounts counts;
    // Counts typed entries in one pass under keys such as "hb:weapons" or "srd:spells". A
    // resource_type that is not in the group table gets its key as well.
    for (const CatalogEntryFacts& entry : entries)
        if (entry.resourceType && !entry.resourceType->isEmpty())
            ++counts[(entry.isHomebrew ? QStringLiteral("hb:") : QStringLiteral("srd:")) +
                     *entry.resourceType];
    for (const CatalogGroup& group : catalogGroups()) {
        for (const CatalogResource& resource : group.resources) {
            for (const bool homebrew : {true, false}) {
                const QString key =
                    (homebrew ? QStringLiteral("hb:") : QStringLiteral("srd:")) + resource.key;
                // A key already present holds the typed count, which is the final one. A missing
                // key means there were no typed matches, so catalogResourceCount() falls back to
                // the untyped entries. The insert also stores zeros, so each resource in the table
                // ends with both an hb: and an srd: key.
                if (!counts.contains(key))
                    counts.insert(key, catalogResourceCount(resource, entries, homebrew));
            }
        }
    }
    return counts;
}

QString resourceHref(const QString& filter, const CatalogResource& resource)
{
    const QString base = QStringLiteral("/reference?filter=") + filter;
    // Returns early to leave out the category its table row carries, since the kind alone selects
    // subraces.
    if (resource.key == QLatin1String("subraces"))
        return base + QStringLiteral("&kind=subrace");
    QString href = base + QStringLiteral("&kind=") + resource.kind;
    // For the weapons row and the filter "srd" the result is
    // "/reference?filter=srd&kind=item&category=weapon". The category is percent-encoded so that a
    // character such as & cannot split the query.
    if (resource.category)
        href += QStringLiteral("&category=") + QString::fromUtf8(QUrl::toPercentEncoding(*resource.category));
    return href;
}

QString catalogKindLabel(const QString& kind)
{
    struct Label
    {
        const char* kind;
        const char* label;
    };
    // clang-format off
    static constexpr Label labels[] = {
        {"race", "Races"},           {"subrace", "Subraces"},       {"class", "Classes"},
        {"background", "Backgrounds"}, {"character_name", "Character names"}, {"spell", "Spells"},
        {"item", "Items"},           {"monster", "Monsters"},       {"condition", "Conditions"},
        {"skill", "Skills"},         {"language", "Languages"},     {"animal", "Animals"},
        {"creature", "Creatures"},   {"familiar", "Familiars"},     {"deity", "Deities"},
        {"alignment", "Alignments"}, {"ideal", "Ideals"},           {"bond", "Bonds"},
        {"flaw", "Flaws"},
    };
    // clang-format on
    for (const Label& label : labels) {
        if (kind == QLatin1String(label.kind))
            return QString::fromUtf8(label.label);
    }
    if (kind.isEmpty())
        return kind;
    // A kind without a row above only gets a capital first letter and no plural: "vehicle" becomes
    // "Vehicle".
    return kind.left(1).toUpper() + kind.mid(1);
}

} // namespace rurevuru
