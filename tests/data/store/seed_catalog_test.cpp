/*
 * Checks what a newly opened store puts into catalog_entries: the number of rows of each kind,
 * their exact order, names and JSON text, and the identifiers given to them. The first two tests
 * use StoreFixture, whose UUIDs are numbered and so predictable; the last builds two stores by
 * hand on SystemUuidSource to see that real identifiers do not collide. In all three, ready()
 * returns the sqlite3 handle with the rows already in place, and plain SQL reads them back. Adding
 * a built-in row means changing everyRow, the count of its kind and the totals 107 and 214.
 */
#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"
#include "platform/uuid_source.h"

#include <QSet>
#include <gtest/gtest.h>
#include <string_view>

namespace rurevuru::test {
namespace {

// Several figures must agree: the counts by kind add up to 9+12+13+18+20+13+7+15 = 107, which is
// also the number of distinct UUIDs and the number at the end of the last one.
TEST(SeedCatalog, NewDatabaseHoldsEveryBuiltInRow)
{
    StoreFixture f;
    // The handle belongs to the store inside f, so f must outlive its use. Statements declared
    // after f are destroyed before it, while the connection is still there.
    sqlite3* db = f.db->ready();

    // GROUP BY alone promises no order of groups. Sorting by the smallest id in each puts the
    // kinds in the order they were first inserted, race before class, so the result can be
    // compared position by position.
    Statement kinds(db, "SELECT kind, COUNT(*) FROM catalog_entries GROUP BY kind ORDER BY MIN(id)");
    QStringList counts;
    // Each group becomes one string such as "race=9". The count is an integer column, hence
    // textForm() here where the kind uses toText().
    while (kinds.step())
        counts << kinds.column(0).toText() + QLatin1Char('=') + kinds.column(1).textForm();
    EXPECT_EQ(counts, QStringList({"race=9", "class=12", "background=13", "skill=18", "spell=20", "item=13",
                                   "monster=7", "condition=15"}));
    // Counts the rows that break the rule, so the expected 0 stays right however many built-in
    // rows are added.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries WHERE source <> 'SRD' OR is_homebrew <> 0"),
              0);

    // Each row drew its own UUID, in insertion order.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(DISTINCT uuid) FROM catalog_entries"), 107);
    // The first row must hold number 1, so nothing may draw from the fixture's UUID source ahead
    // of the catalog; an earlier draw would shift this number and the last one.
    EXPECT_EQ(queryText(db, "SELECT uuid FROM catalog_entries ORDER BY id LIMIT 1"),
              "00000000-0000-4000-8000-000000000001");
    // The ending is in decimal digits: the 107th draw ends in 107, where hexadecimal would give
    // 6b. With 107 distinct values running from 1 to 107, no draw in between went to anything
    // else.
    EXPECT_EQ(queryText(db, "SELECT uuid FROM catalog_entries ORDER BY id DESC LIMIT 1"),
              "00000000-0000-4000-8000-000000000107");
    // Ties the highest number to a known row, the last line of everyRow.
    EXPECT_EQ(queryText(db, "SELECT name FROM catalog_entries ORDER BY id DESC LIMIT 1"), "Exhaustion");
}

// Every built-in row in insertion order as kind|name|data, the data as stored: compact,
// keys in their fixed order.
constexpr std::string_view everyRow = R"rows(
race|Human|{"bonuses":{"str":1,"dex":1,"con":1,"int":1,"wis":1,"cha":1},"speed":30,"size":"Medium","subraces":[]}
race|Elf|{"bonuses":{"dex":2},"speed":30,"size":"Medium","subraces":[{"name":"High Elf","bonuses":{"int":1},"speed":30},{"name":"Wood Elf","bonuses":{"wis":1},"speed":35},{"name":"Drow","bonuses":{"cha":1},"speed":30}]}
race|Dwarf|{"bonuses":{"con":2},"speed":25,"size":"Medium","subraces":[{"name":"Hill Dwarf","bonuses":{"wis":1},"speed":30},{"name":"Mountain Dwarf","bonuses":{"str":2},"speed":30}]}
race|Halfling|{"bonuses":{"dex":2},"speed":25,"size":"Medium","subraces":[{"name":"Lightfoot","bonuses":{"cha":1},"speed":30},{"name":"Stout","bonuses":{"con":1},"speed":30}]}
race|Dragonborn|{"bonuses":{"str":2,"cha":1},"speed":30,"size":"Medium","subraces":[]}
race|Gnome|{"bonuses":{"int":2},"speed":25,"size":"Medium","subraces":[{"name":"Forest Gnome","bonuses":{"dex":1},"speed":30},{"name":"Rock Gnome","bonuses":{"con":1},"speed":30}]}
race|Half-Elf|{"bonuses":{"cha":2},"speed":30,"size":"Medium","subraces":[]}
race|Half-Orc|{"bonuses":{"str":2,"con":1},"speed":30,"size":"Medium","subraces":[]}
race|Tiefling|{"bonuses":{"int":1,"cha":2},"speed":30,"size":"Medium","subraces":[]}
class|Barbarian|{"hit_die":12,"saves":["str","con"],"spell_ability":null,"caster_type":"none"}
class|Bard|{"hit_die":8,"saves":["dex","cha"],"spell_ability":"cha","caster_type":"full"}
class|Cleric|{"hit_die":8,"saves":["wis","cha"],"spell_ability":"wis","caster_type":"full"}
class|Druid|{"hit_die":8,"saves":["int","wis"],"spell_ability":"wis","caster_type":"full"}
class|Fighter|{"hit_die":10,"saves":["str","con"],"spell_ability":"int","caster_type":"none"}
class|Monk|{"hit_die":8,"saves":["str","dex"],"spell_ability":null,"caster_type":"none"}
class|Paladin|{"hit_die":10,"saves":["wis","cha"],"spell_ability":"cha","caster_type":"half"}
class|Ranger|{"hit_die":10,"saves":["str","dex"],"spell_ability":"wis","caster_type":"half"}
class|Rogue|{"hit_die":8,"saves":["dex","int"],"spell_ability":"int","caster_type":"none"}
class|Sorcerer|{"hit_die":6,"saves":["con","cha"],"spell_ability":"cha","caster_type":"full"}
class|Warlock|{"hit_die":8,"saves":["wis","cha"],"spell_ability":"cha","caster_type":"pact"}
class|Wizard|{"hit_die":6,"saves":["int","wis"],"spell_ability":"int","caster_type":"full"}
background|Acolyte|{}
background|Charlatan|{}
background|Criminal|{}
background|Entertainer|{}
background|Folk Hero|{}
background|Guild Artisan|{}
background|Hermit|{}
background|Noble|{}
background|Outlander|{}
background|Sage|{}
background|Sailor|{}
background|Soldier|{}
background|Urchin|{}
skill|Acrobatics|{"key":"acrobatics","ability":"dex"}
skill|Animal Handling|{"key":"animal_handling","ability":"wis"}
skill|Arcana|{"key":"arcana","ability":"int"}
skill|Athletics|{"key":"athletics","ability":"str"}
skill|Deception|{"key":"deception","ability":"cha"}
skill|History|{"key":"history","ability":"int"}
skill|Insight|{"key":"insight","ability":"wis"}
skill|Intimidation|{"key":"intimidation","ability":"cha"}
skill|Investigation|{"key":"investigation","ability":"int"}
skill|Medicine|{"key":"medicine","ability":"wis"}
skill|Nature|{"key":"nature","ability":"int"}
skill|Perception|{"key":"perception","ability":"wis"}
skill|Performance|{"key":"performance","ability":"cha"}
skill|Persuasion|{"key":"persuasion","ability":"cha"}
skill|Religion|{"key":"religion","ability":"int"}
skill|Sleight of Hand|{"key":"sleight_of_hand","ability":"dex"}
skill|Stealth|{"key":"stealth","ability":"dex"}
skill|Survival|{"key":"survival","ability":"wis"}
spell|Fire Bolt|{"level":0,"school":"evocation","class":"Wizard"}
spell|Ray of Frost|{"level":0,"school":"evocation","class":"Wizard"}
spell|Sacred Flame|{"level":0,"school":"evocation","class":"Cleric"}
spell|Vicious Mockery|{"level":0,"school":"enchantment","class":"Bard"}
spell|Eldritch Blast|{"level":0,"school":"evocation","class":"Warlock"}
spell|Cure Wounds|{"level":1,"school":"evocation","class":"Cleric"}
spell|Healing Word|{"level":1,"school":"evocation","class":"Cleric"}
spell|Shield|{"level":1,"school":"abjuration","class":"Wizard"}
spell|Magic Missile|{"level":1,"school":"evocation","class":"Wizard"}
spell|Burning Hands|{"level":1,"school":"evocation","class":"Wizard"}
spell|Bless|{"level":1,"school":"enchantment","class":"Cleric"}
spell|Hunter's Mark|{"level":1,"school":"divination","class":"Ranger"}
spell|Hex|{"level":1,"school":"enchantment","class":"Warlock"}
spell|Misty Step|{"level":2,"school":"conjuration","class":"Wizard"}
spell|Scorching Ray|{"level":2,"school":"evocation","class":"Wizard"}
spell|Hold Person|{"level":2,"school":"enchantment","class":"Cleric"}
spell|Fireball|{"level":3,"school":"evocation","class":"Wizard"}
spell|Counterspell|{"level":3,"school":"abjuration","class":"Wizard"}
spell|Spirit Guardians|{"level":3,"school":"conjuration","class":"Cleric"}
spell|Dimension Door|{"level":4,"school":"conjuration","class":"Wizard"}
item|Longsword|{"category":"weapon","detail":"1d8 slashing"}
item|Shortsword|{"category":"weapon","detail":"1d6 piercing"}
item|Rapier|{"category":"weapon","detail":"1d8 piercing"}
item|Greataxe|{"category":"weapon","detail":"1d12 slashing"}
item|Longbow|{"category":"weapon","detail":"1d8 piercing"}
item|Dagger|{"category":"weapon","detail":"1d4 piercing"}
item|Quarterstaff|{"category":"weapon","detail":"1d6 bludgeoning"}
item|Shield|{"category":"armor","detail":"+2 AC"}
item|Leather Armor|{"category":"armor","detail":"11+Dex"}
item|Chain Mail|{"category":"armor","detail":"16"}
item|Healer's Kit|{"category":"gear","detail":"10 uses"}
item|Thieves' Tools|{"category":"gear","detail":"Dexterity checks"}
item|Potion of Healing|{"category":"potion","detail":"2d4+2 HP"}
monster|Goblin|{"ac":15,"hp":7,"speed":15,"hit_dice":"2d6","attack":"Scimitar +4 (1d6+2)"}
monster|Orc|{"ac":13,"hp":15,"speed":13,"hit_dice":"2d8+6","attack":"Greataxe +5 (1d12+3)"}
monster|Skeleton|{"ac":13,"hp":13,"speed":14,"hit_dice":"2d8+4","attack":"Shortsword +4 (1d6+2)"}
monster|Zombie|{"ac":8,"hp":22,"speed":6,"hit_dice":"3d8+9","attack":"Slam +3 (1d6+1)"}
monster|Wolf|{"ac":13,"hp":11,"speed":13,"hit_dice":"2d8+2","attack":"Bite +4 (2d4+2)"}
monster|Owlbear|{"ac":13,"hp":59,"speed":12,"hit_dice":"7d10+21","attack":"Beak +7 (1d10+5)"}
monster|Adult Red Dragon|{"ac":19,"hp":256,"speed":10,"hit_dice":"19d12+133","attack":"Bite +14 (2d10+8)"}
condition|Blinded|{}
condition|Charmed|{}
condition|Deafened|{}
condition|Frightened|{}
condition|Grappled|{}
condition|Incapacitated|{}
condition|Invisible|{}
condition|Paralyzed|{}
condition|Petrified|{}
condition|Poisoned|{}
condition|Prone|{}
condition|Restrained|{}
condition|Stunned|{}
condition|Unconscious|{}
condition|Exhaustion|{}
)rows";

// The JSON is compared as text, so another key order or an added space fails even though it would
// parse to the same value. The raw string everyRow needs its own delimiter, rows, because the
// monster data has a closing parenthesis right before a quote, as in "Scimitar +4 (1d6+2)", and
// that pair would end a plain raw string early.
TEST(SeedCatalog, EveryRowInOrderWithItsDataText)
{
    StoreFixture f;
    sqlite3* db = f.db->ready();
    Statement statement(db, "SELECT kind, name, data_json FROM catalog_entries ORDER BY id");
    QStringList stored;
    // Joined with the same bar as in everyRow. The expected lines are not split at the bar, so one
    // inside the data would do no harm, while a newline would cut a row in two.
    while (statement.step())
        stored << statement.column(0).toText() + QLatin1Char('|') + statement.column(1).toText() +
                      QLatin1Char('|') + statement.column(2).toText();
    // The literal begins and ends with a newline, so a plain split would yield an empty piece at
    // both ends, 109 in place of 107. SkipEmptyParts drops them.
    const QStringList expected = QString::fromUtf8(everyRow.data(), qsizetype(everyRow.size()))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Has to be an ASSERT: the loop runs to expected.size() and indexes stored with the same i, so
    // a shorter stored list would be read past its end.
    ASSERT_EQ(stored.size(), expected.size());
    // EXPECT lets the loop go on, so one run reports all rows that differ. Rows are numbered from
    // 1 in the message: row 1 is Human, row 10 is Barbarian.
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored[i], expected[i]) << "row " << i + 1;
}

TEST(SeedCatalog, TwoDatabasesShareNoIdentifier)
{
    // Separate folders keep the two stores apart. Folders, clock and UUID source are declared
    // before a and b, so they are destroyed after the databases that were given them.
    TempAppSupportFolder folderA;
    TempAppSupportFolder folderB;
    FakeClock clock;
    // The fixture's numbered source would not do here: two stores that both count from 1 would
    // hold the same 107 values.
    SystemUuidSource uuids;
    AppDatabase a(folderA, clock, uuids);
    AppDatabase b(folderB, clock, uuids);
    QSet<QString> seen;
    // Looping over pointers visits both databases without copying them. The statement lives for
    // one pass, so it is gone before either database is destroyed.
    for (AppDatabase* db : {&a, &b}) {
        Statement statement(db->ready(), "SELECT uuid FROM catalog_entries");
        while (statement.step())
            seen.insert(statement.column(0).toText());
    }
    // 2 × 107 = 214. The set swallows repeats, so a UUID used twice, within one database or across
    // both, makes it smaller.
    EXPECT_EQ(seen.size(), 214);
}

} // namespace
} // namespace rurevuru::test
