/*
 * Checks the palette's text search: how names are scored, how hits from five lists are merged,
 * sorted and cut, and when catalog entries are also matched by kind, source or data. Most tests
 * build small records with character() and entry(), run a query and compare titles, scores, routes
 * or meta lines. The catalog functions are also called directly, for deep matches, blurbs, links
 * and the lower-case text taken from an entry's JSON.
 */
#include "features/search/catalog_text_cache.h"
#include "features/search/palette_search.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The lists a palette searches, filled by each test.
struct Lists
{
    std::vector<Character> characters;
    std::vector<Campaign> campaigns;
    std::vector<Npc> npcs;
    std::vector<CatalogEntry> catalog;
    std::vector<Contact> contacts;

    PaletteLists view() const { return {characters, campaigns, npcs, catalog, contacts}; }
    std::vector<Hit> search(const QString& query) const { return hits(query, view()); }
};

// The uuid is the same by default, so tests that add several characters rely on hits with equal
// uuids being kept apart: eight ogres with uuid "c" give eight hits.
Character character(const QString& name, const QString& uuid = QStringLiteral("c"))
{
    Character c;
    c.uuid = uuid;
    c.name = name;
    return c;
}

// The uuid follows from the name: entry("a") gets "u-a", which lets the expected links be written
// out by hand.
CatalogEntry entry(const QString& name, const QString& data = QStringLiteral("{}"), bool homebrew = false,
                   const QString& kind = QStringLiteral("spell"),
                   const QString& source = QStringLiteral("SRD"))
{
    CatalogEntry e;
    e.uuid = QStringLiteral("u-") + name;
    e.kind = kind;
    e.name = name;
    e.source = source;
    e.dataJson = data;
    e.isHomebrew = homebrew;
    return e;
}

QStringList titles(const std::vector<Hit>& list)
{
    QStringList out;
    for (const Hit& hit : list)
        out << hit.title;
    return out;
}

// A name scores 300 when it equals the query apart from case, 200 when it starts with it, 100 when
// it holds it further on and 0 otherwise. The query passed in is already lower case.
TEST(PaletteSearch, NameScoreAndEmptyQueries)
{
    const struct
    {
        const char* name;
        int score;
    } cases[] = {{"Fire", 300}, {"FIRE", 300}, {"Fireball", 200}, {"Wall of fire", 100}, {"Frost", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(nameScore(QString::fromUtf8(c.name), QStringLiteral("fire")), c.score) << c.name;

    Lists lists;
    lists.characters = {character(QStringLiteral("Ann"))};
    for (const char* query : {"", "   ", "\t"})
        EXPECT_EQ(lists.search(QString::fromUtf8(query)), defaultPageHits()) << query;
    EXPECT_EQ(defaultPageHits().size(), 6u);
    EXPECT_EQ(defaultPageHits()[3].route, QStringLiteral("/reference?filter=homebrew"));
}

// Each group shifts the name score by a fixed amount: characters +40, campaigns +30, NPCs +20,
// contacts +15, homebrew entries -5. The shifts order hits of equal match quality and never lift a
// weaker match over a stronger one: the campaign holds the word in the middle, gets 100 + 30 = 130
// and stays below Fireball Plus at 200.
TEST(PaletteSearch, RanksAcrossGroupsWithFixedScores)
{
    Lists lists;
    lists.characters = {character(QStringLiteral("Fireball"), QStringLiteral("ch1"))};
    lists.catalog = {entry(QStringLiteral("Fireball")),
                     entry(QStringLiteral("fireball"), QStringLiteral("{}"), true),
                     entry(QStringLiteral("Fireball Plus"))};
    Campaign campaign;
    campaign.uuid = QStringLiteral("cp1");
    campaign.name = QStringLiteral("The fireball years");
    campaign.notes = QStringLiteral("  Long\n\nnotes  ");
    lists.campaigns = {campaign};
    Contact contact;
    contact.username = QStringLiteral("fireballfan");
    lists.contacts = {contact};
    Npc npc;
    npc.uuid = QStringLiteral("n1");
    npc.name = QStringLiteral("Fireball Fred");
    npc.isLite = true;
    lists.npcs = {npc};

    const std::vector<Hit> found = lists.search(QStringLiteral("  FIREBALL "));
    std::vector<std::pair<QString, int>> ranked;
    for (const Hit& hit : found)
        ranked.emplace_back(hit.title, hit.score);
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("Fireball"), 340},           {QStringLiteral("Fireball"), 300},
        {QStringLiteral("fireball"), 295},           {QStringLiteral("Fireball Fred"), 220},
        {QStringLiteral("fireballfan"), 215},        {QStringLiteral("Fireball Plus"), 200},
        {QStringLiteral("The fireball years"), 130},
    };
    EXPECT_EQ(ranked, expected);
    EXPECT_EQ(found[0].route, QStringLiteral("/characters/ch1"));
    EXPECT_EQ(found[0].meta, QStringLiteral("Character \u00B7 Owned character"));
    EXPECT_EQ(found[2].meta, QStringLiteral("Homebrew \u00B7 Spells \u00B7 SRD"));
    EXPECT_EQ(found[3].meta, QStringLiteral("NPC \u00B7 Lite NPC"));
    EXPECT_EQ(found[3].route, QStringLiteral("/npcs/n1"));
    EXPECT_EQ(found[4].route, QStringLiteral("/contacts"));
    EXPECT_EQ(found[6].meta, QStringLiteral("Campaign \u00B7 Long notes"));
}

// Characters are cut to eight in list order, before sorting, and the merged list is cut to 28
// after sorting. A strong match late in a long list can therefore be left out.
TEST(PaletteSearch, GroupsAreCutInListOrderAndTheWholeListAt28)
{
    Lists lists;
    // The last two would score highest, but only the first eight matches are taken.
    for (int i = 0; i < 10; ++i)
        lists.characters.push_back(
            character(i < 8 ? QStringLiteral("Ogre %1").arg(i) : QStringLiteral("ogre")));
    // The eight numbered ogres score 200 + 40 = 240 each; the two plain ones would have scored
    // 340.
    EXPECT_EQ(titles(lists.search(QStringLiteral("ogre"))),
              QStringList({"Ogre 0", "Ogre 1", "Ogre 2", "Ogre 3", "Ogre 4", "Ogre 5", "Ogre 6", "Ogre 7"}));

    // Equal scores sort by the lower-case title in code-unit order.
    lists.characters = {character(QStringLiteral("b ogre")), character(QStringLiteral("A ogre")),
                        character(QStringLiteral("C ogre"))};
    // Sorting the titles as written would put "C ogre" before "b ogre", since capitals have lower
    // code units.
    EXPECT_EQ(titles(lists.search(QStringLiteral("ogre"))), QStringList({"A ogre", "b ogre", "C ogre"}));

    lists.characters.clear();
    for (int i = 0; i < 8; ++i)
        lists.characters.push_back(character(QStringLiteral("x%1").arg(i)));
    for (int i = 0; i < 6; ++i) {
        Campaign c;
        c.name = QStringLiteral("x campaign %1").arg(i);
        lists.campaigns.push_back(c);
        Npc n;
        n.name = QStringLiteral("x npc %1").arg(i);
        lists.npcs.push_back(n);
        Contact contact;
        contact.username = QStringLiteral("x contact %1").arg(i);
        lists.contacts.push_back(contact);
    }
    for (int i = 0; i < 16; ++i)
        lists.catalog.push_back(entry(QStringLiteral("x entry %1").arg(i, 2, 10, QLatin1Char('0'))));
    // 8 characters at 240, 6 campaigns at 230, 6 NPCs at 220 and 6 contacts at 215 make 26 hits.
    // That leaves room for two of the 16 entries at 200; equal scores sort by title, so 00 and 01
    // stay.
    const std::vector<Hit> found = lists.search(QStringLiteral("x"));
    ASSERT_EQ(found.size(), 28u);
    EXPECT_EQ(found.back().title, QStringLiteral("x entry 01")) << "the lowest scores are cut";
}

TEST(PaletteSearch, DeepMatchesFillOnlyWhenFewNamesMatch)
{
    const auto catalogWith = [](int nameMatches) {
        std::vector<CatalogEntry> list;
        for (int i = 0; i < nameMatches; ++i)
            list.push_back(entry(QStringLiteral("Bolt %1").arg(i, 2, 10, QLatin1Char('0'))));
        for (int i = 0; i < 10; ++i)
            list.push_back(
                entry(QStringLiteral("Other %1").arg(i), QStringLiteral(R"({"desc":"a bolt of light"})")));
        return list;
    };
    EXPECT_EQ(catalogHits(catalogWith(12), QStringLiteral("bolt")).size(), 12u);
    const std::vector<Hit> filled = catalogHits(catalogWith(11), QStringLiteral("bolt"));
    // Twelve name matches came back alone, but eleven are filled up to 16 with 5 of the 10 deep
    // matches. Those follow the name hits, so index 11 is the first of them.
    ASSERT_EQ(filled.size(), 16u);
    EXPECT_EQ(filled[11].score, 50);
    EXPECT_EQ(filled[11].meta, QStringLiteral("Spells \u00B7 a bolt of light"));

    // Kind, then source, then data: the first that holds decides, homebrew takes 5 off.
    const struct
    {
        CatalogEntry entry;
        int score;
    } cases[] = {
        {entry(QStringLiteral("A"), QStringLiteral(R"({"d":"spell"})"), false, QStringLiteral("spell")), 40},
        {entry(QStringLiteral("B"), QStringLiteral(R"({"d":"spell"})"), false, QStringLiteral("item"),
               QStringLiteral("Spellbook")),
         30},
        {entry(QStringLiteral("C"), QStringLiteral(R"({"d":"SPELL"})"), true, QStringLiteral("item")), 45},
        {entry(QStringLiteral("D"), QStringLiteral(R"({"spell":1})"), false, QStringLiteral("item")), 0},
        {entry(QStringLiteral("E"), QStringLiteral("not json spell"), false, QStringLiteral("item")), 0},
    };
    // A matches by kind and by data and gets 40, not the 50 for data, because the kind is asked
    // first. C gets 50 - 5 = 45. D holds the word as a key, which is not searched, and E is not
    // JSON, so both get 0.
    for (const auto& c : cases)
        EXPECT_EQ(catalogScoreDeep(c.entry, QStringLiteral("spell")), c.score) << c.entry.name.toStdString();

    // The deep pass stops at 48 matches in list order, before a better one further on.
    std::vector<CatalogEntry> many;
    // These match by source for 30 each, and no name holds the query, so the name pass finds
    // nothing. Late would get 40 for its kind but stands 49th, behind the stop.
    for (int i = 0; i < 48; ++i)
        many.push_back(entry(QStringLiteral("S%1").arg(i), QStringLiteral("{}"), false,
                             QStringLiteral("item"), QStringLiteral("Tome")));
    many.push_back(entry(QStringLiteral("Late"), QStringLiteral("{}"), false, QStringLiteral("tome")));
    const std::vector<Hit> stopped = catalogHits(many, QStringLiteral("tome"));
    EXPECT_EQ(stopped.size(), 16u);
    EXPECT_FALSE(titles(stopped).contains(QStringLiteral("Late")));
}

// The query is literal text. As a pattern, ".*" would match all four names; here it finds the one
// that holds those two characters. Letters from the middle of a right-to-left name and a character
// of two UTF-16 units are found as well.
TEST(PaletteSearch, QueriesArePlainText)
{
    Lists lists;
    lists.characters = {character(QStringLiteral("a.*b")), character(QStringLiteral("axxb")),
                        character(QStringLiteral("\u05E9\u05DC\u05D5\u05DD")),
                        character(QStringLiteral("Zed \U0001F409"))};
    EXPECT_EQ(titles(lists.search(QStringLiteral(".*"))), QStringList({"a.*b"}));
    EXPECT_EQ(titles(lists.search(QStringLiteral("\u05DC\u05D5"))).size(), 1);
    EXPECT_EQ(titles(lists.search(QStringLiteral("\U0001F409"))),
              QStringList({QStringLiteral("Zed \U0001F409")}));
}

// The searchable text is the values of a JSON object in document order, lower-cased and joined by
// spaces. Top-level keys and nulls are left out, while nested objects and arrays go in as compact
// JSON. Data that is no object, cannot be parsed or nests 600 deep gives empty text.
TEST(PaletteSearch, DataTextOfDocuments)
{
    const QString deep = QString(600, QLatin1Char('[')) + QString(600, QLatin1Char(']'));
    const QString big =
        QStringLiteral(R"({"desc":")") + QString(1 << 20, QLatin1Char('x')) + QStringLiteral("\"}");
    const struct
    {
        QString data;
        QString text;
    } cases[] = {
        {QStringLiteral(R"({"b":"Fire","a":null,"n":1.5,"f":false,"o":{"K":"V"},"l":[1,"X"]})"),
         QStringLiteral(R"(fire 1.5 false {"k":"v"} [1,"x"])")},
        {QStringLiteral("[1,2]"), QString()},
        {QStringLiteral("\"text\""), QString()},
        {QStringLiteral("{not json"), QString()},
        {QStringLiteral(R"({"a":)") + deep + QStringLiteral("}"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataText(entry(QStringLiteral("e"), c.data)), c.text) << c.data.left(40).toStdString();
    EXPECT_EQ(dataText(entry(QStringLiteral("e"), big)).size(), 1 << 20);

    // The uuid stays the same while the data changes, so a cache that looked at the uuid alone
    // would still answer "one".
    CatalogTextCache cache;
    CatalogEntry e = entry(QStringLiteral("e"), QStringLiteral(R"({"a":"One"})"));
    EXPECT_EQ(cache.dataText(e), QStringLiteral("one"));
    e.dataJson = QStringLiteral(R"({"a":"Two"})");
    EXPECT_EQ(cache.dataText(e), QStringLiteral("two")) << "a changed document is read again";
    cache.retainOnly({});
    EXPECT_EQ(cache.size(), 0);
}

// A text field such as summary makes the blurb; without one, known fields are listed with their
// names. Values are trimmed and null or empty ones skipped. The order is fixed, not the
// document's: level comes first in the data but last in the blurb.
TEST(PaletteSearch, BlurbAndMeta)
{
    const struct
    {
        QString data;
        QString blurb;
    } cases[] = {
        {QStringLiteral(R"({"summary":"Sum","desc":"  ","description":7,"body":"Body"})"),
         QStringLiteral("Sum")},
        {QStringLiteral(R"({"level":3,"school":" Evocation ","type":null,"size":""})"),
         QStringLiteral("school Evocation, level 3")},
        {QStringLiteral(R"({"other":"x"})"), QString()},
        {QStringLiteral("[]"), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogBlurb(entry(QStringLiteral("e"), c.data)), c.blurb) << c.data.toStdString();

    EXPECT_EQ(
        catalogHit(entry(QStringLiteral("e"), QStringLiteral("{}"), false, QString(), QStringLiteral(" ")), 1)
            .meta,
        QStringLiteral("Reference"));
    EXPECT_EQ(meta(QStringLiteral("L"), QStringLiteral("  d ")), QStringLiteral("L \u00B7 d"));
    EXPECT_EQ(kindIcon(QStringLiteral("subrace")), 58101u);
    EXPECT_EQ(kindIcon(QStringLiteral("Spell")), 57439u);
}

// The limit is 80 UTF-16 units, counted after white space is reduced to single spaces. 81 letters
// become 79 and the ellipsis. In the fourth text the first 79 units end in a space, which is
// dropped, so 78 letters and the ellipsis remain.
TEST(PaletteSearch, Truncate)
{
    const QString pair = QStringLiteral("\U0001F409");
    const struct
    {
        QString text;
        QString result;
    } cases[] = {
        {QStringLiteral("  a \n\t b  "), QStringLiteral("a b")},
        {QString(80, QLatin1Char('a')), QString(80, QLatin1Char('a'))},
        {QString(81, QLatin1Char('a')), QString(79, QLatin1Char('a')) + QChar(0x2026)},
        {QString(78, QLatin1Char('a')) + QStringLiteral("   ") + QString(9, QLatin1Char('c')),
         QString(78, QLatin1Char('a')) + QChar(0x2026)},
        // The 79th unit would be the first half of a pair: the whole pair goes.
        {QString(78, QLatin1Char('a')) + pair + QStringLiteral("zz"),
         QString(78, QLatin1Char('a')) + QChar(0x2026)},
        {QString(77, QLatin1Char('a')) + pair + QStringLiteral("zz"),
         QString(77, QLatin1Char('a')) + pair + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncate(c.text), c.result) << c.text.toStdString();
        EXPECT_LE(truncate(c.text).size(), 80);
    }
}

// The category is trimmed, and left out when it is blank or null or the data is not JSON. Spaces
// become plus signs and & and = are percent-encoded, so a uuid such as "u-d&e=f" cannot end its
// own parameter.
TEST(PaletteSearch, CatalogPath)
{
    const struct
    {
        CatalogEntry entry;
        QString path;
    } cases[] = {
        {entry(QStringLiteral("a"), QStringLiteral(R"({"category":" Martial weapon "})")),
         QStringLiteral("/reference?filter=srd&kind=spell&uuid=u-a&category=Martial+weapon")},
        {entry(QStringLiteral("b c"), QStringLiteral(R"({"category":"  "})"), true,
               QStringLiteral("magic item")),
         QStringLiteral("/reference?filter=homebrew&kind=magic+item&uuid=u-b+c")},
        {entry(QStringLiteral("d&e=f"), QStringLiteral(R"({"category":null})")),
         QStringLiteral("/reference?filter=srd&kind=spell&uuid=u-d%26e%3Df")},
        {entry(QStringLiteral("g"), QStringLiteral("not json")),
         QStringLiteral("/reference?filter=srd&kind=spell&uuid=u-g")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogPath(c.entry), c.path);
}

} // namespace
} // namespace rurevuru
