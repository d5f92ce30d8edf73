/*
 * Checks how an address of the reference section turns into what is shown: the mode, the catalog
 * query, the rows left after narrowing, the labels and the inputs of the table. Addresses are
 * parsed from text by addressAt, so decoding and repeated keys are tested along with the rules.
 * The entries are built in memory, and the functions under test are called directly, without a
 * store or a window. Expected rows are compared as uuids in order, so both the choice and the
 * order of rows count.
 */
#include "features/reference/catalog_table_columns.h"
#include "features/reference/reference_query.h"
#include "theme/icons.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The source label and the homebrew flag both follow from one argument, so they can't disagree.
// Without data the document is an empty object.
CatalogEntry entry(const QString& uuid, const QString& kind, const QString& name, bool homebrew = false,
                   const QString& data = QStringLiteral("{}"))
{
    return {uuid, kind, name, homebrew ? QStringLiteral("Homebrew") : QStringLiteral("SRD"), data, homebrew};
}

QStringList uuids(const std::vector<CatalogEntry>& rows)
{
    QStringList list;
    for (const CatalogEntry& row : rows)
        list << row.uuid;
    return list;
}

// Takes the same two steps for every test address, parsing the location and then reading the
// reference parts from it, so that escapes such as "%20" are written as in a real address.
ReferenceAddress addressAt(const QString& address)
{
    return ReferenceAddress::of(Location::parse(address));
}

TEST(ReferenceModes, EveryAddressPicksItsModeAndQuery)
{
    struct Case
    {
        const char* address;
        ReferenceMode mode;
        std::optional<QString> kind;
    };
    const std::optional<QString> none;
    // The cases follow a few rules. "homebrew" and "srd" give the table whatever else is present.
    // "favorites" gives its hub until a kind or a group asks for a list. Without a filter, a kind
    // or a group gives the list, and a category or uuid alone leaves the hub. Any other filter
    // value gives the list, and "SRD" shows that case matters.
    const Case cases[] = {
        {"/reference", ReferenceMode::Hub, none},
        {"/reference?category=weapon&uuid=x", ReferenceMode::Hub, none},
        {"/reference?filter=favorites", ReferenceMode::FavoritesHub, none},
        {"/reference?filter=favorites&category=weapon", ReferenceMode::FavoritesHub, none},
        {"/reference?filter=homebrew", ReferenceMode::Table, none},
        {"/reference?filter=srd&kind=spell", ReferenceMode::Table, QStringLiteral("spell")},
        {"/reference?filter=srd&group=magic", ReferenceMode::Table, none},
        {"/reference?kind=spell", ReferenceMode::List, QStringLiteral("spell")},
        {"/reference?filter=favorites&kind=spell", ReferenceMode::List, QStringLiteral("spell")},
        {"/reference?filter=favorites&group=magic", ReferenceMode::List, none},
        {"/reference?group=magic", ReferenceMode::List, none},
        {"/reference?filter=other", ReferenceMode::List, none},
        {"/reference?filter=SRD", ReferenceMode::List, none},
        // An empty kind is present, so the mode follows it, but it reads every kind.
        {"/reference?kind=", ReferenceMode::List, none},
        {"/reference?filter=homebrew&kind=", ReferenceMode::Table, none},
        // "+" reads as a space, "%2B" as a plus: neither is a known filter.
        {"/reference?filter=s+rd", ReferenceMode::List, none},
        {"/reference?filter=srd%2B", ReferenceMode::List, none},
        // The first of repeated keys holds.
        {"/reference?filter=srd&filter=favorites", ReferenceMode::Table, none},
    };
    for (const Case& c : cases) {
        const ReferenceAddress address = addressAt(QString::fromLatin1(c.address));
        EXPECT_EQ(address.mode(), c.mode) << c.address;
        // The same search text is offered in every mode, but only the list passes it on to the
        // query; the hubs and the table get an empty one. A QString compares equal whether it is
        // null or empty, so the check accepts both.
        const CatalogQuery query = address.catalogQuery(QStringLiteral("fire"));
        EXPECT_EQ(query.kind, c.kind) << c.address;
        EXPECT_EQ(query.query, c.mode == ReferenceMode::List ? QStringLiteral("fire") : QString())
            << c.address;
    }
}

TEST(ReferenceRows, FilterGroupAndCategoryNarrowTheList)
{
    // The rows vary on purpose: a level as number and as string, "Weapon" with a capital, "
    // weapon" with a leading space. b and f are both the homebrew entries and the favorites, so
    // those two filters give equal lists by different routes.
    const std::vector<CatalogEntry> entries{
        entry("a", "spell", "Acid Splash", false, R"({"level": 0})"),
        entry("b", "spell", "Bless", true, R"({"level": "1"})"),
        entry("c", "item", "Club", false, R"({"category": "Weapon"})"),
        entry("d", "item", "Potion", false, R"({"category": "potion"})"),
        entry("e", "item", "Lute", false, R"({"category": " weapon"})"),
        entry("f", "monster", "Goblin", true),
    };
    const QSet<QString> favorites{"b", "f"};
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, {}, {})),
              (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, "favorites", {})), (QStringList{"b", "f"}));
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, "homebrew", {})), (QStringList{"b", "f"}));
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, "srd", {})), (QStringList{"a", "c", "d", "e"}));
    // An unknown filter, group or category narrows nothing, so the six rows remain instead of an
    // empty list.
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, "unknown", {})).size(), 6);
    // Filter and group apply together: "srd" leaves a, c, d and e, and "magic" keeps only the
    // spell among them.
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, "srd", "magic")), (QStringList{"a"}));
    EXPECT_EQ(uuids(filteredRows(entries, {}, favorites, {}, "nowhere")).size(), 6);
    // The category ignores case, so "Weapon" matches, but not the space before the word in e. That
    // entry therefore falls under "other" in the next check, beside the potion, while the spell a
    // is left out of it.
    EXPECT_EQ(uuids(filteredRows(entries, "weapon", favorites, {}, {})), (QStringList{"c"}));
    EXPECT_EQ(uuids(filteredRows(entries, "other", favorites, "srd", {})), (QStringList{"d", "e"}));
    // Level 0 makes a cantrip. The string "1" in entry b counts as a level too, so b is found as
    // leveled.
    EXPECT_EQ(uuids(filteredRows(entries, "cantrip", favorites, {}, {})), (QStringList{"a"}));
    EXPECT_EQ(uuids(filteredRows(entries, "leveled", favorites, {}, {})), (QStringList{"b"}));
    EXPECT_EQ(uuids(filteredRows(entries, "unknown", favorites, {}, {})).size(), 6);
}

TEST(ReferenceLabels, KindsAddLabelsTitlesAndHints)
{
    EXPECT_EQ(kindLabel(QStringLiteral("spell")), QStringLiteral("Spells"));
    EXPECT_EQ(kindLabel(QString()), QStringLiteral("Catalog"));
    EXPECT_EQ(kindLabel(QStringLiteral("feat")), QStringLiteral("Feats"));
    EXPECT_EQ(kindSingular(QString()), QStringLiteral("Entry"));
    EXPECT_EQ(kindSingular(QStringLiteral("class")), QStringLiteral("Class"));
    EXPECT_EQ(kindSingular(QStringLiteral("potion")), QStringLiteral("Potion"));
    // Each kind that can be added as homebrew must have an icon, so a kind newly added to
    // homebrewKinds() fails here until it gets one.
    for (const QString& kind : homebrewKinds())
        EXPECT_FALSE(referenceKindIcon(kind).isNull()) << kind.toStdString();
    EXPECT_FALSE(referenceKindIcon(QStringLiteral("feat")).isNull());
    EXPECT_NE(referenceKindIcon(QStringLiteral("spell")), referenceKindIcon(QStringLiteral("item")));

    EXPECT_EQ(catalogAddLabel(QStringLiteral("spell")), QStringLiteral("Add spell"));
    // A subrace gets the same general label as no kind at all, not "Add subrace".
    EXPECT_EQ(catalogAddLabel(QStringLiteral("subrace")), QStringLiteral("Add homebrew"));
    EXPECT_EQ(catalogAddLabel(QString()), QStringLiteral("Add homebrew"));

    EXPECT_EQ(catalogKindTitle(QStringLiteral("spell"), true), QStringLiteral("Homebrew Spells"));
    EXPECT_EQ(catalogKindTitle(QString(), true), QStringLiteral("Homebrew"));
    EXPECT_EQ(catalogKindTitle(QString(), false), QStringLiteral("5th Edition"));
    // "potion" stays singular in titles and hints, while "deity" gets a proper plural. In the hint
    // for "character_name" the underscore turns into a space.
    EXPECT_EQ(catalogKindTitle(QStringLiteral("potion"), false), QStringLiteral("Potion"));
    EXPECT_EQ(catalogKindTitle(QStringLiteral("potion"), true), QStringLiteral("Homebrew Potion"));
    EXPECT_EQ(catalogKindTitle(QStringLiteral("deity"), false), QStringLiteral("Deities"));
    EXPECT_EQ(catalogFilterHint(QStringLiteral("potion")), QStringLiteral("Filter potion\u2026"));
    EXPECT_EQ(catalogFilterHint(QStringLiteral("character_name")),
              QStringLiteral("Filter character names\u2026"));
    EXPECT_EQ(catalogFilterHint(QString()), QStringLiteral("Filter catalog entries\u2026"));
    EXPECT_EQ(catalogFilterHint(QString(), true), QStringLiteral("Filter homebrew entries\u2026"));
    // Homebrew changes the hint only when there is no kind; with a kind, the kind's own words are
    // used.
    EXPECT_EQ(catalogFilterHint(QStringLiteral("spell"), true), QStringLiteral("Filter spells\u2026"));
}

TEST(ReferenceColumns, ColumnsHiddenDefaultsAndCells)
{
    const auto& monster = catalogColumnsForKind(QStringLiteral("monster"));
    // ASSERT stops the test if the number of columns is wrong, before the later checks rely on
    // this list.
    ASSERT_EQ(monster.size(), 4u);
    EXPECT_EQ(catalogDefaultHiddenColumns(monster), (QStringList{"description", "attack"}));
    EXPECT_EQ(catalogColumnsForKind(QString()).front().label, QStringLiteral("Type"));
    EXPECT_EQ(catalogColumnsForKind(QStringLiteral("condition")).size(), 1u);
    EXPECT_EQ(catalogColumnsForKind(QStringLiteral("potion")),
              catalogColumnsForKind(QStringLiteral("condition")));

    // The description cell takes the notes first and the detail when the notes are blank. Notes of
    // two spaces count as blank, so " 50 ft " is used, trimmed to "50 ft".
    const CatalogEntry blankNotes =
        entry("x", "item", "Rope", false, R"({"notes": "  ", "detail": " 50 ft "})");
    EXPECT_EQ(catalogCellValue(blankNotes, QStringLiteral("description")), QStringLiteral("50 ft"));
    const CatalogEntry bothBlank = entry("y", "item", "Rope", false, R"({"notes": "", "detail": " "})");
    EXPECT_EQ(catalogCellValue(bothBlank, QStringLiteral("description")), QString());
    const CatalogEntry notes = entry("z", "item", "Rope", false, R"({"notes": " Hemp ", "detail": "x"})");
    EXPECT_EQ(catalogCellValue(notes, QStringLiteral("description")), QStringLiteral("Hemp"));
    // A number becomes its text, while a null and a missing key both give an empty cell. The
    // "kind" cell comes from the entry itself, since this document has no such key.
    const CatalogEntry numbers = entry("n", "monster", "Ogre", false, R"({"ac": 11, "hp": null, "x": [1]})");
    EXPECT_EQ(catalogCellValue(numbers, QStringLiteral("ac")), QStringLiteral("11"));
    EXPECT_EQ(catalogCellValue(numbers, QStringLiteral("hp")), QString());
    EXPECT_EQ(catalogCellValue(numbers, QStringLiteral("missing")), QString());
    EXPECT_EQ(catalogCellValue(numbers, QStringLiteral("kind")), QStringLiteral("monster"));
    // A document that is not an object reads as an empty one.
    for (const char* data : {"[1, 2]", "not json", "\"text\"", ""}) {
        const CatalogEntry odd = entry("o", "monster", "Odd", false, QString::fromLatin1(data));
        EXPECT_TRUE(catalogEntryData(odd).is_object()) << data;
        EXPECT_EQ(catalogCellValue(odd, QStringLiteral("ac")), QString()) << data;
    }
}

TEST(ReferenceTableInputs, TheAddressShapesTheTable)
{
    const std::vector<CatalogEntry> entries{
        entry("s1", "spell", "Bless", false, R"({"level": 1})"),
        entry("s2", "spell", "Cure Wounds", false, R"({"level": 1})"),
        entry("h1", "spell", "Hex", true, R"({"level": 1})"),
        entry("c1", "spell", "Light", false, R"({"level": 0})"),
    };
    const QSet<QString> none;
    // The rows are the three built-in spells although none contains "fire": the search text
    // doesn't narrow them but is handed on, trimmed, as the initial filter of the table.
    CatalogTableInputs srd =
        catalogTableInputs(addressAt("/reference?filter=srd&kind=spell&q=%20fire%20"), entries, none);
    EXPECT_EQ(srd.title, QStringLiteral("Spells"));
    EXPECT_EQ(srd.kind, std::optional<QString>(QStringLiteral("spell")));
    EXPECT_EQ(uuids(srd.rows), (QStringList{"s1", "s2", "c1"}));
    EXPECT_FALSE(srd.canAdd);
    EXPECT_EQ(srd.subtitleNote, QStringLiteral(" \u00b7 read-only reference"));
    EXPECT_EQ(srd.initialFilter, std::optional<QString>(QStringLiteral("fire")));

    // No entry is a subrace, yet adding is allowed, because that depends on the homebrew filter
    // and not on the rows. Without "q" the initial filter is absent, which differs from an empty
    // one.
    CatalogTableInputs subrace =
        catalogTableInputs(addressAt("/reference?filter=homebrew&kind=subrace"), entries, none);
    EXPECT_TRUE(subrace.canAdd);
    EXPECT_EQ(subrace.addLabel, QStringLiteral("Add homebrew"));
    EXPECT_TRUE(subrace.subtitleNote.isEmpty());
    EXPECT_FALSE(subrace.initialFilter.has_value());

    // An entry named by the address is put first when its category hides it, but never
    // across sources.
    CatalogTableInputs cantrips = catalogTableInputs(
        addressAt("/reference?filter=srd&kind=spell&category=leveled&uuid=%20c1%20"), entries, none);
    EXPECT_EQ(cantrips.uuid, QStringLiteral("c1"));
    EXPECT_EQ(uuids(cantrips.rows), (QStringList{"c1", "s1", "s2"}));
    // h1 is homebrew, so naming it under "srd" doesn't bring it in, and the built-in rows keep
    // their order.
    CatalogTableInputs other = catalogTableInputs(addressAt("/reference?filter=srd&uuid=h1"), entries, none);
    EXPECT_EQ(uuids(other.rows), (QStringList{"s1", "s2", "c1"}));
    // A uuid of spaces only is trimmed to nothing and then counts as none given.
    CatalogTableInputs blank =
        catalogTableInputs(addressAt("/reference?filter=srd&uuid=%20%20"), entries, none);
    EXPECT_TRUE(blank.uuid.isEmpty());
    EXPECT_EQ(blank.rows.size(), 3u);
}

// The empty state names what the list holds: entries of a kind, of the homebrew or of the
// catalog, never "catalogs".
TEST(ReferenceTableInputs, TheEmptyStateNamesTheEntries)
{
    // Entries and favorites are passed in empty, so the text can depend on the address alone. A
    // kind, when given, decides the wording: both "homebrew" with monsters and "srd" with spells
    // name just the kind.
    const struct
    {
        const char* address;
        const char* text;
    } cases[] = {
        {"/reference?filter=homebrew", "No homebrew entries yet."},
        {"/reference?filter=srd", "No catalog entries yet."},
        {"/reference?filter=homebrew&kind=monster", "No monsters yet."},
        {"/reference?filter=srd&kind=spell", "No spells yet."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogTableInputs(addressAt(c.address), {}, {}).emptyText, QString::fromUtf8(c.text))
            << c.address;
}

} // namespace
} // namespace rurevuru
