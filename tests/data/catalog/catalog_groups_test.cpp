/*
 * Pins down how catalog entries are sorted into the table of groups and resources, and how they
 * are counted, linked and labelled. The tests build small entries from a kind and raw JSON, then
 * run them through the matching and counting calls against the real table. The single-resource
 * count takes whole entries, while the count over all resources takes facts drawn from them first.
 * Adding, removing or reordering resources therefore changes expected totals and lists here.
 */
#include "data/catalog/catalog_groups.h"

#include <QSet>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The JSON is stored as given, so a case can pass malformed text on purpose. The name merely
// repeats the kind.
CatalogEntry entry(const QString& kind, const QString& data, bool homebrew = false)
{
    // Shared by all tests in the process, so a uuid is unique but its value depends on which tests
    // ran earlier.
    static int next = 0;
    CatalogEntry e;
    e.uuid = QString::number(++next);
    e.kind = kind;
    e.name = kind;
    e.dataJson = data;
    e.isHomebrew = homebrew;
    return e;
}

// Returns a reference into the table that catalogGroups() yields, so that table has to outlive the
// call. An unknown key throws, which fails the test instead of comparing against a wrong resource.
const CatalogResource& resource(const QString& key)
{
    for (const CatalogGroup& group : catalogGroups())
        for (const CatalogResource& r : group.resources)
            if (r.key == key)
                return r;
    throw std::logic_error("no such resource");
}

// The resources of every group that list the entry.
QStringList listsOf(const CatalogEntry& e)
{
    // Keys come out in table order, so an expected list must use that order too, such as "races"
    // before "subraces".
    QStringList keys;
    for (const CatalogGroup& group : catalogGroups())
        for (const CatalogResource& r : group.resources)
            if (entryMatchesResource(e, r))
                keys << r.key;
    return keys;
}

TEST(CatalogGroups, TableShapeAndLookup)
{
    QStringList groups;
    QSet<QString> keys;
    QSet<QString> categories;
    int resources = 0;
    for (const CatalogGroup& group : catalogGroups()) {
        groups << group.key;
        EXPECT_NE(group.icon, 0u) << group.key.toStdString();
        for (const CatalogResource& r : group.resources) {
            ++resources;
            // The set drops duplicates while the counter does not, so both reaching 23 proves that
            // no key repeats across groups.
            keys.insert(r.key);
            EXPECT_NE(r.icon, 0u) << r.key.toStdString();
            // The check has to come before the insert, or each category would find itself.
            if (r.category) {
                EXPECT_FALSE(categories.contains(*r.category)) << "a category names one resource";
            }
            if (r.category)
                categories.insert(*r.category);
        }
    }
    EXPECT_EQ(groups, QStringList({"character", "gear", "magic", "world", "personality"}));
    EXPECT_EQ(resources, 23);
    EXPECT_EQ(keys.size(), 23);
    EXPECT_EQ(catalogGroupByKey("gear")->icon, resource("equipment").icon);
    // Stops the test on null, since the next line dereferences the result.
    ASSERT_NE(catalogGroupByKey("magic"), nullptr);
    EXPECT_EQ(catalogGroupByKey("magic")->resources.size(), 2u);
    // Group lookup is case-sensitive, unlike the item category match below, where "Weapon" counts
    // as a weapon.
    EXPECT_EQ(catalogGroupByKey("Magic"), nullptr);
    EXPECT_EQ(catalogGroupByKey(""), nullptr);
}

TEST(CatalogGroups, MembershipReadsKindCategoryAndLevel)
{
    struct Case
    {
        const char* kind;
        const char* data;
        QStringList lists;
    };
    // Items fall back to "items" when the category is missing, empty or unmatched, and a leading
    // space is enough to prevent a match. A level of "0" or 0.9 counts as zero and gives a
    // cantrip, an absent or unreadable level gives a spell, and -1 gives neither. A resource_type
    // can add a list, as for the race, but "monsters" does not add one for the creature.
    const Case cases[] = {
        {"item", R"({"category":"Weapon"})", {"weapons"}},
        {"item", R"({"category":" weapon"})", {"items"}},
        {"item", R"({"category":"potion"})", {"items"}},
        {"item", R"({})", {"items"}},
        {"item", R"({"category":""})", {"items"}},
        {"item", R"({"category":"Equipment"})", {"equipment"}},
        {"item", R"({"category":"tools"})", {"tools"}},
        {"spell", R"({"level":"0"})", {"cantrips"}},
        {"spell", R"({"level":0.9})", {"cantrips"}},
        {"spell", R"({})", {"spells"}},
        {"spell", R"({"level":null})", {"spells"}},
        {"spell", R"({"level":"three"})", {"spells"}},
        {"spell", R"({"level":3})", {"spells"}},
        {"spell", R"({"level":-1})", {}},
        {"spell", "not json", {"spells"}},
        {"subrace", R"({})", {"subraces"}},
        {"race", R"({"resource_type":"subraces"})", {"races", "subraces"}},
        {"creature", R"({"resource_type":"monsters"})", {"creatures"}},
        {"condition", R"({})", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listsOf(entry(c.kind, c.data)), c.lists) << c.kind << " " << c.data;
}

TEST(CatalogGroups, CountsPreferEntriesThatNameTheirResource)
{
    const std::vector<CatalogEntry> entries = {
        entry("item", R"({"category":"weapon"})"),
        entry("item", R"({"category":"weapon"})"),
        entry("spell", R"({"resource_type":"weapons"})"),
        entry("race", R"({"subraces":[{},{},{}]})"),
        entry("creature", R"({"resource_type":"monsters"})"),
        entry("item", R"({"category":"weapon"})", true),
    };
    // Once one built-in entry names "weapons", only such entries count, whatever their kind.
    EXPECT_EQ(catalogResourceCount(resource("weapons"), entries, false), 1);
    // Each source is judged separately: no homebrew entry names "weapons", so the homebrew item
    // counts by its category.
    EXPECT_EQ(catalogResourceCount(resource("weapons"), entries, true), 1);
    // No entry is a subrace or names "subraces", so the three elements of the race's array are
    // counted.
    EXPECT_EQ(catalogResourceCount(resource("subraces"), entries, false), 3);
    EXPECT_EQ(catalogResourceCount(resource("monsters"), entries, false), 1);
    // The only creature names "monsters", so it is left out here even though membership would list
    // it under "creatures".
    EXPECT_EQ(catalogResourceCount(resource("creatures"), entries, false), 0);
    EXPECT_EQ(catalogResourceCount(resource("races"), entries, false), 1);

    // Entries all typed for another resource leave nothing untyped to count.
    EXPECT_EQ(catalogResourceCount(resource("races"), {entry("race", R"({"resource_type":"bonds"})")}, false),
              0);
}

std::vector<CatalogEntryFacts> factsOf(const std::vector<CatalogEntry>& entries)
{
    std::vector<CatalogEntryFacts> facts;
    for (const CatalogEntry& e : entries)
        facts.push_back(CatalogEntryFacts::of(e));
    return facts;
}

TEST(CatalogGroups, TypeCountsHoldEveryResourceForBothSources)
{
    const CatalogTypeCounts empty = catalogTypeCounts({});
    // 23 resources times two sources, with zero counts stored too.
    EXPECT_EQ(empty.size(), 46);
    for (int count : empty)
        EXPECT_EQ(count, 0);

    const CatalogTypeCounts counts = catalogTypeCounts(factsOf({
        entry("creature", R"({"resource_type":"monsters"})"),
        entry("item", R"({"resource_type":"relics"})", true),
        entry("item", R"({"resource_type":""})", true),
        entry("race", R"({"subraces":[{},{}]})"),
    }));
    // 46 plus "hb:relics"; the unknown type gets a key only for the source that used it.
    EXPECT_EQ(counts.size(), 47) << "one key for the unknown type";
    EXPECT_EQ(counts.value("srd:monsters"), 1);
    // value() also gives 0 for an absent key, so the size checks are what show that zero entries
    // are present.
    EXPECT_EQ(counts.value("srd:creatures"), 0);
    EXPECT_EQ(counts.value("hb:relics"), 1);
    EXPECT_EQ(counts.value("hb:items"), 1) << "an empty type counts as untyped";
    EXPECT_EQ(counts.value("srd:subraces"), 2);
    EXPECT_EQ(counts.value("srd:races"), 1);
}

TEST(CatalogGroups, ResourceHrefs)
{
    struct Case
    {
        const char* filter;
        const char* key;
        const char* href;
    };
    const Case cases[] = {
        {"srd", "weapons", "/reference?filter=srd&kind=item&category=weapon"},
        {"homebrew", "races", "/reference?filter=homebrew&kind=race"},
        {"srd", "cantrips", "/reference?filter=srd&kind=spell&category=cantrip"},
        {"homebrew", "subraces", "/reference?filter=homebrew&kind=subrace"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourceHref(c.filter, resource(c.key)), c.href);
    // Built by hand to force escaping: a raw "&" would end the category and start another query
    // parameter.
    CatalogResource spaced{"x", "X", 1, "item", "a b&c"};
    EXPECT_EQ(resourceHref("srd", spaced), "/reference?filter=srd&kind=item&category=a%20b%26c");
}

TEST(CatalogKindLabel, KnownKindsAndTheRest)
{
    // Paired by position with the labels below, so both lists must be edited together.
    const QStringList kinds = {"race",      "subrace", "class",    "background", "character_name",
                               "spell",     "item",    "monster",  "condition",  "skill",
                               "language",  "animal",  "creature", "familiar",   "deity",
                               "alignment", "ideal",   "bond",     "flaw"};
    const QStringList labels = {"Races",      "Subraces", "Classes",   "Backgrounds", "Character names",
                                "Spells",     "Items",    "Monsters",  "Conditions",  "Skills",
                                "Languages",  "Animals",  "Creatures", "Familiars",   "Deities",
                                "Alignments", "Ideals",   "Bonds",     "Flaws"};
    // Halts before the loop could index past the shorter list.
    ASSERT_EQ(kinds.size(), labels.size());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(catalogKindLabel(kinds[i]), labels[i]);
    // An unlisted kind only gets its first letter capitalised, and the underscore stays. "Spell"
    // takes this path as well, because the lookup is case-sensitive, and so does not become
    // "Spells".
    EXPECT_EQ(catalogKindLabel(QStringLiteral("weapon")), QStringLiteral("Weapon"));
    EXPECT_EQ(catalogKindLabel(QStringLiteral("magic_item")), QStringLiteral("Magic_item"));
    EXPECT_EQ(catalogKindLabel(QStringLiteral("Spell")), QStringLiteral("Spell"));
    EXPECT_EQ(catalogKindLabel(QString()), QString());
}

} // namespace
} // namespace rurevuru
