/*
 * Checks the functions that turn a catalog entry into paths, kind labels, field texts and a markup
 * model, without opening a window. Most tests run a table of inputs against exact expected texts.
 * Three helpers carry them: entryOf builds an entry around raw JSON text, shown picks one field by
 * its label and returns what it displays, and outline writes a parsed markup model as a single
 * string so that a whole parse can be compared at once. The tests share no state.
 */
#include "data/json/json_util.h"
#include "features/reference/catalog_entry_paths.h"
#include "features/reference/catalog_view_fields.h"
#include "features/reference/markdownish_model.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace rurevuru {
namespace {

using rurevuru::test::q;

// The JSON is stored as text and not parsed here, so broken documents can be passed too. The
// source matters even when a test does not name it: a race's Source field falls back to it.
CatalogEntry entryOf(const char* kind, const char* dataJson, const char* source = "SRD")
{
    CatalogEntry entry;
    entry.uuid = QStringLiteral("e1");
    entry.kind = q(kind);
    entry.name = QStringLiteral("Fireball");
    entry.source = q(source);
    entry.dataJson = q(dataJson);
    return entry;
}

// The value a kind's field shows, the field named by its label.
QString shown(const CatalogEntry& entry, const QString& kind, const char* label)
{
    // An unknown label is reported as a failure besides returning an empty text; otherwise a row
    // that expects an empty value would pass on a misspelt label.
    for (const CatalogViewField& field : catalogViewFieldsForKind(kind)) {
        if (field.label == q(label))
            return catalogViewFieldValue(entry, field);
    }
    ADD_FAILURE() << "no field " << label;
    return {};
}

TEST(CatalogEntryPaths, EntryAndListPaths)
{
    struct Case
    {
        const char* uuid;
        const char* filter;
        const char* kind;
        const char* expected;
    };
    // The identifier and the query follow different encoding rules: a space becomes %20 in the
    // path segment ("100% fire" gives 100%25%20fire) but a plus in the query ("magic item" gives
    // magic+item). An empty filter or kind is left out, and with both empty the question mark goes
    // too.
    const Case entries[] = {
        {"abc", "srd", "spell", "/reference/entry/abc?filter=srd&kind=spell"},
        {"abc", "", "", "/reference/entry/abc"},
        {"abc", "", "item", "/reference/entry/abc?kind=item"},
        {"u1", "srd", "", "/reference/entry/u1?filter=srd"},
        {"u1", "srd", "magic item", "/reference/entry/u1?filter=srd&kind=magic+item"},
        {"u1", "home brew&more", "épée", "/reference/entry/u1?filter=home+brew%26more&kind=%C3%A9p%C3%A9e"},
        // Identifiers stay one segment: nothing in them leads to another page.
        {"0b6c2d9e-3f1a-4c5b-9d8e-7f6a5b4c3d2e", "", "",
         "/reference/entry/0b6c2d9e-3f1a-4c5b-9d8e-7f6a5b4c3d2e"},
        {"a/b", "srd", "", "/reference/entry/a%2Fb?filter=srd"},
        {"x?kind=monster#top", "", "", "/reference/entry/x%3Fkind%3Dmonster%23top"},
        {"100% fire", "", "", "/reference/entry/100%25%20fire"},
    };
    for (const Case& c : entries)
        EXPECT_EQ(catalogEntryPath(q(c.uuid), q(c.filter), q(c.kind)), q(c.expected)) << c.uuid;

    // Unlike an entry path, a list path keeps both parameters when they are empty.
    EXPECT_EQ(catalogListPath(QString(), QString()), QStringLiteral("/reference?filter=&kind="));
    EXPECT_EQ(catalogListPath(QStringLiteral("srd"), QStringLiteral("magic item")),
              QStringLiteral("/reference?filter=srd&kind=magic+item"));
    EXPECT_EQ(catalogListPath(QStringLiteral("homebrew"), q("sort/ü")),
              QStringLiteral("/reference?filter=homebrew&kind=sort%2F%C3%BC"));
}

TEST(CatalogEntryPaths, KindLabels)
{
    struct Case
    {
        const char* kind;
        const char* plural;
        const char* singular;
    };
    // An empty kind reads as Homebrew in the plural and Entry in the singular. A kind without a
    // label of its own gets its first character in upper case, and an s for the plural: "magic
    // item" gives "Magic items". The last row starts with a character of two UTF-16 units, so the
    // pair has to be raised as a whole; upper-casing the first unit alone would change nothing.
    const Case cases[] = {
        {"race", "Races", "Race"},
        {"class", "Classes", "Class"},
        {"background", "Backgrounds", "Background"},
        {"spell", "Spells", "Spell"},
        {"item", "Items", "Item"},
        {"monster", "Monsters", "Monster"},
        {"condition", "Conditions", "Condition"},
        {"skill", "Skills", "Skill"},
        {"", "Homebrew", "Entry"},
        {"feat", "Feats", "Feat"},
        {"magic item", "Magic items", "Magic item"},
        {"Spell", "Spells", "Spell"}, // compared exactly: an unknown kind, capitalised
        {"élan", "Élans", "Élan"},
        {"𐐨x", "𐐀xs", "𐐀x"}, // a first character outside the basic plane
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogKindPlural(q(c.kind)), q(c.plural)) << c.kind;
        EXPECT_EQ(catalogKindSingular(q(c.kind)), q(c.singular)) << c.kind;
    }
}

TEST(CatalogViewFields, EveryKindListsItsFieldsInOrder)
{
    // Writes a field list as one line: a star marks a wide field, and the keys after ">" are its
    // fallbacks in the order they are tried. So "description*>notes,body" is a wide field that
    // reads description, then notes, then body.
    auto keys = [](const QString& kind) {
        QStringList list;
        for (const CatalogViewField& field : catalogViewFieldsForKind(kind))
            list << field.key + (field.wide ? QStringLiteral("*") : QString()) +
                        (field.fallbacks.isEmpty()
                             ? QString()
                             : QLatin1Char('>') + field.fallbacks.join(QLatin1Char(',')));
        return list.join(QLatin1Char(' '));
    };
    EXPECT_EQ(keys(QStringLiteral("race")),
              QStringLiteral("name size speed darkvision ability_bonuses>bonuses languages "
                             "source_book>source description*>notes traits*"));
    EXPECT_EQ(
        keys(QStringLiteral("class")),
        QStringLiteral(
            "name hit_die primary_ability>spell_ability saving_throws>saves armor_proficiencies "
            "weapon_proficiencies skill_choices spellcasting_ability>spell_ability description*>notes"));
    EXPECT_EQ(keys(QStringLiteral("spell")),
              QStringLiteral("name level>spell_level school casting_time range_area "
                             "components duration class>available_for "
                             "description*>notes,body"));
    EXPECT_EQ(keys(QStringLiteral("item")),
              QStringLiteral("name category>item_category detail rarity cost weight "
                             "description*>notes,body"));
    EXPECT_EQ(keys(QStringLiteral("monster")),
              QStringLiteral("name size monster_type challenge ac>armor_class "
                             "hp>hit_points hit_dice speed attack*>actions traits* "
                             "description*>notes"));
    EXPECT_EQ(keys(QStringLiteral("background")),
              QStringLiteral("name skill_proficiencies tool_proficiencies languages equipment* feature_name "
                             "feature_text* description*>notes"));
    EXPECT_EQ(keys(QStringLiteral("feat")), QStringLiteral("name description*>notes,body,summary"));
    // An empty kind gets the same short list as feat.
    EXPECT_EQ(keys(QString()), keys(QStringLiteral("feat")));
    // The index counts from the name at 0, so 7 is the field with the key class and, for a
    // monster, 4 is ac. Their labels differ from their keys.
    EXPECT_EQ(catalogViewFieldsForKind(QStringLiteral("spell"))[7].label, QStringLiteral("Available for"));
    EXPECT_EQ(catalogViewFieldsForKind(QStringLiteral("monster"))[4].label, QStringLiteral("Armor class"));
}

TEST(CatalogViewFields, FieldValuesTryTheKeyThenItsFallbacks)
{
    struct Case
    {
        const char* kind;
        const char* data;
        const char* label;
        const char* source;
        const char* expected;
    };
    // Null, empty and blank values count as missing and pass the turn to the next key. With a
    // blank description and a null notes, the third key, body, supplies the text. The entry's
    // source column comes last, and only for the Source field: a blank source_book gives way to
    // source, "Volo", before "SRD" is considered. Numbers keep the form they were written in, so
    // 30.0 does not become 30.
    const Case cases[] = {
        {"race", "{}", "Source", " PHB ", "PHB"}, // the source column, trimmed
        {"race", R"({"source": "Volo"})", "Source", "SRD", "Volo"},
        {"race", R"({"source_book": " ", "source": "Volo"})", "Source", "SRD", "Volo"},
        {"race", "[1, 2]", "Source", "SRD", "SRD"}, // a list is no document
        {"spell", R"({"spell_level": 3})", "Level", "SRD", "3"},
        {"spell", R"({"level": "", "spell_level": 3})", "Level", "SRD", "3"},
        {"spell", R"({"level": "three"})", "Level", "SRD", "three"},
        {"spell", R"({"level": 2.7})", "Level", "SRD", "2.7"},
        {"spell", R"({"level": 30.0})", "Level", "SRD", "30.0"},
        {"spell", R"({"description": "  ", "notes": null, "body": "From the body"})", "Description", "SRD",
         "From the body"},
        {"spell", R"({"description": "  "})", "Description", "SRD", ""},
        {"spell", "not json", "Level", "SRD", ""},
        {"feat", R"({"summary": "Short"})", "Description", "SRD", "Short"},
        {"class", R"({"spell_ability": "Wisdom"})", "Spellcasting ability", "SRD", "Wisdom"},
        {"monster", R"({"actions": ["Bite", "Claw"]})", "Actions", "SRD", "Bite, Claw"},
    };
    for (const Case& c : cases) {
        const CatalogEntry entry = entryOf(c.kind, c.data, c.source);
        EXPECT_EQ(shown(entry, q(c.kind), c.label), q(c.expected)) << c.kind << " " << c.data;
    }
    // A spell has no Source field at all; the name is the entry's own, as stored.
    for (const CatalogViewField& field : catalogViewFieldsForKind(QStringLiteral("spell")))
        EXPECT_NE(field.label, QStringLiteral("Source"));
    // The name comes from the entry and not from the "name" in its document, and it keeps its
    // outer spaces, while the source column above is trimmed.
    CatalogEntry named = entryOf("spell", R"({"name": "Other"})");
    named.name = QStringLiteral(" <b>Fire</b> ");
    EXPECT_EQ(catalogViewFieldValue(named, catalogViewFieldsForKind(QStringLiteral("spell"))[0]), named.name);
}

TEST(CatalogViewFields, FormatValueByJsonType)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Strings are trimmed, and list items are joined by commas with the empty ones dropped. In an
    // object a numeric value becomes a signed modifier before its capitalised key, so {"str": 2,
    // "dex": -1} gives "+2 Str, -1 Dex"; other values follow the key and a colon. Text that reads
    // as a number counts as one, and "+1" does not get a second sign, but "+ 2" with its space
    // stays text. A member with a blank key or an empty value is dropped. A number outside an
    // object gets no sign.
    const Case cases[] = {
        {"null", ""},
        {R"("  Common  ")", "Common"},
        {"30", "30"},
        {"1.5", "1.5"},
        {"30.0", "30.0"},
        {"-2", "-2"},
        {"true", "true"},
        {"false", "false"},
        {R"(["  Common ", "", "Elvish"])", "Common, Elvish"},
        {R"([null, [], {}, " "])", ""},
        {R"({"str": 2, "dex": -1})", "+2 Str, -1 Dex"},
        {R"({"str": "2", "wis": "+1", "note": "only at night"})", "+2 Str, +1 Wis, Note: only at night"},
        {R"({"con": 0, "cha": "0"})", "+0 Con, +0 Cha"},
        {R"({"str": 1.5})", "+1.5 Str"},
        {R"({"range": "60 ft"})", "Range: 60 ft"},
        {R"({"": "x"})", ""},
        {R"({"   ": 3, " dex ": 1, "wis": "", "int": null})", "+1 Dex"},
        {R"({"ärger": "1", "flag": true, "1.5": "x"})", "+1 Ärger, Flag: true, 1.5: x"},
        {R"({"saves": "+ 2", "speed": "30 ft."})", "Saves: + 2, Speed: 30 ft."},
        {R"([{"str": 2}, {"range": "5 ft"}, [" a ", ["b"]]])", "+2 Str, Range: 5 ft, a, b"},
        {R"({"zeta": 1, "alpha": 2})", "+1 Zeta, +2 Alpha"}, // document order
        {R"({"nested": {"str": 2}})", "Nested: +2 Str"},
        {R"("<b>bold</b> &amp; <img src=x>")", "<b>bold</b> &amp; <img src=x>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(json::parse(std::string(c.json))), q(c.expected)) << c.json;
}

TEST(CatalogViewFields, HostileDocumentsGiveTextOrNothing)
{
    // Lists, numbers and broken text are no document: every field reads as missing.
    for (const char* data : {"[1,2]", "42", "\"text\"", "{\"unclosed\": ", ""})
        EXPECT_TRUE(entryData(entryOf("spell", data)).empty()) << data;

    // Deep nesting is read without running out of stack; a text of 2 MB comes through whole.
    std::string deep;
    // A list of one item formats as that item, so 400 lists around "core" come down to "core"
    // alone.
    for (int i = 0; i < 400; ++i)
        deep += "[";
    deep += "\"core\"";
    for (int i = 0; i < 400; ++i)
        deep += "]";
    const std::string doc = "{\"description\": " + deep + "}";
    EXPECT_EQ(shown(entryOf("spell", doc.c_str()), QStringLiteral("spell"), "Description"),
              QStringLiteral("core"));
    // Built from the inside out. Each object puts its key in front of the text of what it holds,
    // so the result is a long row of "K: " and only its end is checked.
    std::string nestedObjects = "\"x\"";
    for (int i = 0; i < 400; ++i)
        nestedObjects = "{\"k\": " + nestedObjects + "}";
    EXPECT_TRUE(formatValue(json::parse(nestedObjects)).endsWith(QStringLiteral("K: x")));

    // 2 * 1024 * 1024 is 2097152 letters. Each is one byte here and one UTF-16 unit in a QString,
    // so the two sizes can be compared directly.
    const std::string big(2 * 1024 * 1024, 'a');
    const std::string longDoc = "{\"description\": \"" + big + "\"}";
    EXPECT_EQ(shown(entryOf("spell", longDoc.c_str()), QStringLiteral("spell"), "Description").size(),
              qsizetype(big.size()));
}

// The markup model of a text, written out: "#2[Traits]" a heading, "*x*" bold, "/" a line
// break, "|" between paragraphs.
QString outline(const MarkdownishModel& model)
{
    // A slash or an asterisk in the text itself comes out just like a break or bold, so the
    // outline alone cannot tell them apart. Where that matters a test has to look at the span's
    // kind.
    auto spans = [](const QList<MarkdownSpan>& list) {
        QString out;
        for (const MarkdownSpan& span : list) {
            if (span.kind == MarkdownSpan::Kind::lineBreak)
                out += QLatin1Char('/');
            else if (span.kind == MarkdownSpan::Kind::bold)
                out += QLatin1Char('*') + span.text + QLatin1Char('*');
            else
                out += span.text;
        }
        return out;
    };
    // A text of nothing but white space yields no blocks; the model then keeps the raw text in
    // asReceived, and the prefix makes that case visible.
    if (model.blocks.isEmpty())
        return QStringLiteral("as received: ") + model.asReceived;
    QStringList blocks;
    for (const MarkdownBlockModel& block : model.blocks) {
        QString text;
        // Level 0 is a plain paragraph. A heading and the lines right below it form one block,
        // which is why "## Traits" followed by "Keen senses" gives "#2[Traits]Keen senses" with no
        // bar between.
        if (block.headingLevel > 0)
            text = QStringLiteral("#%1[%2]").arg(block.headingLevel).arg(spans(block.heading));
        text += spans(block.body);
        blocks << text;
    }
    return blocks.join(QLatin1Char('|'));
}

TEST(MarkdownishModel, BlocksHeadingsBoldAndBreaks)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Blank lines part the blocks, with either kind of line ending. A heading counts only on the
    // first line of a block, with one to three hash signs and a space after them; "####", "#Word"
    // and a later "# Not a heading" stay text. Surplus asterisks next to a bold pair are
    // swallowed, so ***ice*** gives bold "ice". A pair that is never closed, or that would close
    // on another line, stays as typed.
    const Case cases[] = {
        {"Line one\nline two\n\n## Traits\nKeen senses", "Line one/line two|#2[Traits]Keen senses"},
        {"a\r\nb\r\n\r\nc", "a/b|c"},
        {"\n\n  first  \n\n\n\n second \n\n", "first|second"},
        {"   ", "as received:    "},
        {"\n\n\n", "as received: \n\n\n"},
        {"# One", "#1[One]"},
        {"### Three\n\nafter", "#3[Three]|after"},
        {"#### Four words", "#### Four words"},
        {"#Word", "#Word"},
        {"Intro\n# Not a heading", "Intro/# Not a heading"},
        {"#   Spaced   \n  rest  ", "#1[Spaced]rest"},
        {"## **Bold** title", "#2[*Bold* title]"},
        {"**fire** and ***ice***", "*fire* and *ice*"},
        {"**mixed***", "*mixed*"},
        {"**open only", "**open only"},
        {"**two\nlines**", "**two/lines**"},
        {"a\n**b**\nc", "a/*b*/c"},
        {"*single*", "*single*"}, // one asterisk is text: outline writes it as is
        {"<b>x</b> &amp; <img src=y> <", "<b>x</b> &amp; <img src=y> <"},
        {"**<i>&lt;</i>**", "*<i>&lt;</i>*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outline(parseMarkdownish(q(c.text))), q(c.expected)) << c.text;

    // A single asterisk pair is plain text, not bold.
    const QList<MarkdownSpan> single = markdownInlineSpans(QStringLiteral("*single*"));
    // The kind is read directly because outline would write "*single*" for bold "single" as well
    // as for plain text with its asterisks.
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single[0].kind, MarkdownSpan::Kind::plain);
}

} // namespace
} // namespace rurevuru
