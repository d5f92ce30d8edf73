/*
 * Checks the catalog rows that a newly created database already holds, by opening one and querying
 * catalog_entries with plain SQL. Calling ready() hands out the SQLite connection, and nothing is
 * inserted by the tests themselves, so whatever they find came from opening the database. The
 * first two tests use the fixture's predictable identifiers to pin down counts, order and exact
 * JSON text; the last uses the system's UUID source on two databases to look for collisions.
 */
#include "data/app_database.h"
#include "data/app_database_test_support.h"
#include "data/platform/uuid_source.h"

#include <QSet>
#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

QString dataOf(sqlite3* db, const char* kind, const char* name)
{
    // Only the first match is read, so the cases below rely on a kind and name picking out one
    // row. The marker for no row keeps an absent entry from looking like one with empty data.
    Statement statement(db, "SELECT data_json FROM catalog_entries WHERE kind = ? AND name = ?");
    statement.bindAll(kind, name);
    return statement.step() ? statement.column(0).toText() : QStringLiteral("<missing>");
}

TEST(SeedCatalog, NewDatabaseHoldsEveryBuiltInRow)
{
    StoreFixture f;
    sqlite3* db = f.db->ready();

    // Ordering by the smallest id lists the kinds in the order they were first inserted, so the
    // expected list fixes the seeding order as well as the counts.
    Statement kinds(db, "SELECT kind, COUNT(*) FROM catalog_entries GROUP BY kind ORDER BY MIN(id)");
    QStringList counts;
    while (kinds.step())
        counts << kinds.column(0).toText() + QLatin1Char('=') + kinds.column(1).textForm();
    EXPECT_EQ(counts, QStringList({"race=9", "class=12", "background=13", "skill=18", "spell=20", "item=13",
                                   "monster=7", "condition=15"}));
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries WHERE source <> 'SRD' OR is_homebrew <> 0"),
              0);

    // Each row drew its own UUID, in insertion order.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(DISTINCT uuid) FROM catalog_entries"), 107);
    EXPECT_EQ(queryText(db, "SELECT uuid FROM catalog_entries ORDER BY id LIMIT 1"),
              "00000000-0000-4000-8000-000000000001");
    // The counts above add up to 9+12+13+18+20+13+7+15 = 107, so the last row carries number 107.
    // A new built-in row changes this, the distinct count and the 214 in the last test.
    EXPECT_EQ(queryText(db, "SELECT uuid FROM catalog_entries ORDER BY id DESC LIMIT 1"),
              "00000000-0000-4000-8000-000000000107");
    EXPECT_EQ(queryText(db, "SELECT name FROM catalog_entries ORDER BY id DESC LIMIT 1"), "Exhaustion");
}

TEST(SeedCatalog, DataTextsAreCompactAndOrdered)
{
    StoreFixture f;
    sqlite3* db = f.db->ready();
    struct Case
    {
        const char* kind;
        const char* name;
        // Compared as text, not as parsed JSON, so a changed key order or an added space fails the
        // case.
        const char* data;
    };
    // clang-format off
    const Case cases[] = {
        {"race", "Elf", R"j({"bonuses":{"dex":2},"speed":30,"size":"Medium","subraces":[{"name":"High Elf","bonuses":{"int":1},"speed":30},{"name":"Wood Elf","bonuses":{"wis":1},"speed":35},{"name":"Drow","bonuses":{"cha":1},"speed":30}]})j"},
        {"race", "Half-Orc", R"j({"bonuses":{"str":2,"con":1},"speed":30,"size":"Medium","subraces":[]})j"},
        {"class", "Barbarian", R"j({"hit_die":12,"saves":["str","con"],"spell_ability":null,"caster_type":"none"})j"},
        {"class", "Monk", R"j({"hit_die":8,"saves":["str","dex"],"spell_ability":null,"caster_type":"none"})j"},
        {"class", "Fighter", R"j({"hit_die":10,"saves":["str","con"],"spell_ability":"int","caster_type":"none"})j"},
        {"class", "Warlock", R"j({"hit_die":8,"saves":["wis","cha"],"spell_ability":"cha","caster_type":"pact"})j"},
        {"skill", "Sleight of Hand", R"j({"key":"sleight_of_hand","ability":"dex"})j"},
        {"background", "Acolyte", "{}"},
        {"spell", "Hunter's Mark", R"j({"level":1,"school":"divination","class":"Ranger"})j"},
        {"spell", "Fire Bolt", R"j({"level":0,"school":"evocation","class":"Wizard"})j"},
        {"item", "Chain Mail", R"j({"category":"armor","detail":"16"})j"},
        {"item", "Thieves' Tools", R"j({"category":"gear","detail":"Dexterity checks"})j"},
        {"monster", "Adult Red Dragon", R"j({"ac":19,"hp":256,"speed":10,"hit_dice":"19d12+133","attack":"Bite +14 (2d10+8)"})j"},
        {"condition", "Exhaustion", "{}"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(dataOf(db, c.kind, c.name), QString::fromUtf8(c.data)) << c.name;

    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries WHERE kind IN ('background', 'condition') "
                           "AND data_json <> '{}'"),
              0);
    // Subraces live inside their race's JSON, as in the Elf case, and have no rows of their own.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries WHERE kind = 'subrace'"), 0);
}

TEST(SeedCatalog, TwoDatabasesShareNoIdentifier)
{
    TempAppSupportFolder folderA;
    TempAppSupportFolder folderB;
    FakeClock clock;
    // The fixture's numbered identifiers would be the same in every database, so this test needs
    // the real source.
    SystemUuidSource uuids;
    AppDatabase a(folderA, clock, uuids);
    AppDatabase b(folderB, clock, uuids);
    QSet<QString> seen;
    for (AppDatabase* db : {&a, &b}) {
        Statement statement(db->ready(), "SELECT uuid FROM catalog_entries");
        while (statement.step())
            seen.insert(statement.column(0).toText());
    }
    // The set drops repeats, so 2 x 107 = 214 is reached only if no identifier occurs twice,
    // within one database or across both.
    EXPECT_EQ(seen.size(), 214);
}

} // namespace
} // namespace rurevuru::test
