/*
 * Checks the calls that change a SheetData: hit points, hit dice, rests, resources, spell slots,
 * levelling and the changelog. A test builds a sheet from short JSON text or from the defaults,
 * makes its calls, then compares getters or the compact JSON of the touched section. That JSON
 * keeps the stored key order, so a text comparison checks key placement too. Several tests reuse
 * one sheet, clock or die across steps, so statement order matters there.
 */
#include "data/sheet/sheet_data.h"
#include "support/fake_seams.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Goes through decode, so whatever the text omits is filled with defaults. A test that needs a
// section without default keys assigns it through sections instead.
SheetData sheetOf(const char* text)
{
    return SheetData::decode(QString::fromUtf8(text));
}

Json parsed(const char* text)
{
    return json::parse(std::string_view(text));
}

// One changelog entry, its time left out.
std::string entryText(const Json& entry)
{
    return entry.value("summary", "") + " | " + entry.value("details", "");
}

TEST(SheetActions, HitPoints)
{
    struct Case
    {
        const char* combat;
        int delta;
        int hp, temp, success, fail;
    };
    // Temporary points absorb damage first: -7 against 5 temporary and 10 hit points takes 5, then
    // 2, leaving 0 and 8. In these rows the death counts reset only when hit points drop but stay
    // above zero; absorbed damage, a drop to 0 and healing keep them. Healing stops at max_hp, so
    // 8 + 5 gives 10, and a max_hp of -4 caps at 0. The smallest int is there because its negation
    // does not fit in an int.
    const Case cases[] = {
        {R"({"hp":10,"temp_hp":5,"death_success":2,"death_fail":1})", -7, 8, 0, 0, 0},
        {R"({"hp":10,"temp_hp":5,"death_success":2,"death_fail":1})", -3, 10, 2, 2, 1},
        {R"({"hp":10,"temp_hp":5,"death_success":2,"death_fail":1})", -5, 10, 0, 2, 1},
        {R"({"hp":10,"death_success":2,"death_fail":1})", -50, 0, 0, 2, 1},
        {R"({"hp":8,"max_hp":10,"death_success":2})", 5, 10, 0, 2, 0},
        {R"({"hp":12,"max_hp":10})", 1, 10, 0, 0, 0},
        {R"({"hp":10,"max_hp":-4})", 3, 0, 0, 0, 0},
        {R"({"hp":10})", 0, 10, 0, 0, 0},
        {R"({"hp":10,"temp_hp":3})", std::numeric_limits<int>::min(), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SheetData sheet;
        // Merging over the default combat section supplies what a row omits: max_hp 10, temp_hp 0
        // and both death counts 0.
        sheet.apply(Json{{"combat", parsed(c.combat)}});
        sheet.adjustHpBy(c.delta);
        EXPECT_EQ(sheet.hp(), c.hp) << c.combat << " " << c.delta;
        EXPECT_EQ(sheet.tempHp(), c.temp) << c.combat << " " << c.delta;
        // The fallback of -1 keeps a missing key from passing as a count of 0.
        EXPECT_EQ(sheet.combat().value("death_success", -1), c.success) << c.combat << " " << c.delta;
        EXPECT_EQ(sheet.combat().value("death_fail", -1), c.fail) << c.combat << " " << c.delta;
    }

    SheetData sheet;
    EXPECT_EQ(sheet.setHp(12000), 9999);
    EXPECT_EQ(sheet.setHp(-3), 0);
    sheet.combat()["hp"] = 8;
    // A negative heal lowers hit points but stops at zero: 8 - 20 gives 0.
    EXPECT_EQ(sheet.heal(-20), 0);
    sheet.applyDamage(-4);
    EXPECT_EQ(sheet.hp(), 0) << "damage below zero is no damage";

    SheetData broken = sheetOf(R"({"combat":"x"})");
    EXPECT_EQ(broken.heal(5), 0);
    EXPECT_TRUE(broken.sections["combat"].is_object());
}

TEST(SheetActions, HitDiceAndRests)
{
    test::FakeClock clock;
    SheetData sheet = sheetOf(R"({"abilities":{"con":14},"combat":{"hp":1}})");
    // Without an amount, the recovery is the average die plus the constitution modifier: 10 / 2 +
    // 1 = 6 for the default 1d10, plus 2 for constitution 14, so 1 becomes 9.
    EXPECT_TRUE(sheet.spendHitDie(std::nullopt, clock));
    EXPECT_EQ(sheet.hp(), 9);
    EXPECT_EQ(sheet.hitDiceUsed(), 1);
    ASSERT_EQ(sheet.changelog().size(), 1u);
    EXPECT_EQ(entryText(sheet.changelog()[0]), "Hit die | Spent 1 hit die, recovered 8 HP");
    // The default Fighter 1 has a single hit die, spent above, so the call is refused and logs
    // nothing.
    EXPECT_FALSE(sheet.spendHitDie(3, clock));
    EXPECT_EQ(sheet.changelog().size(), 1u);

    SheetData given = sheetOf(R"({"combat":{"hp":9,"hit_dice_max":2}})");
    // An explicit amount replaces the average. Hit points stop at the maximum of 10, while the
    // entry reports the 7 passed in.
    EXPECT_TRUE(given.spendHitDie(7, clock));
    EXPECT_EQ(given.hp(), 10);
    EXPECT_EQ(entryText(given.changelog()[0]), "Hit die | Spent 1 hit die, recovered 7 HP");

    // A long rest halves the spent count and rounds down: 5 gives 2 and 1 gives 0. For -5 that
    // means -3, where plain C++ integer division would truncate to -2.
    for (auto [spent, left] : {std::pair{5, 2}, {1, 0}, {0, 0}, {-5, -3}}) {
        SheetData rest;
        rest.combat()["hit_dice_used"] = spent;
        rest.longRest(clock);
        EXPECT_EQ(rest.hitDiceUsed(), left) << spent;
    }
}

TEST(SheetActions, LongRestRestoresEverything)
{
    test::FakeClock clock;
    // Both stored slot forms are present: an object with max and used, and a plain maximum whose
    // spent count sits in slots_used.
    SheetData sheet = sheetOf(R"({"combat":{"hp":2,"max_hp":20,"temp_hp":4,"death_success":1,"death_fail":2},
        "spellcasting":{"slots":{"1":{"max":3,"used":2},"2":2},"slots_used":{"2":1,"3":"x"},"cast_spells":["Bless"]},
        "resources":{"Rage":{"current":0,"max":3,"reset":"long"},"Ki":{"used":2,"max":2,"reset":"short"},
                     "Luck":{"used":1,"reset":"none"}}})");
    sheet.longRest(clock);
    EXPECT_EQ(sheet.hp(), 20);
    EXPECT_EQ(json::dumpCompact(sheet.combat()),
              R"({"ac":10,"hp":20,"max_hp":20,"temp_hp":0,"speed":30,"initiative":0,"hit_dice":"1d10",)"
              R"("hit_dice_used":0,"inspiration":false,"death_success":0,"death_fail":0})");
    EXPECT_EQ(json::dumpCompact(sheet.spellcasting()["slots"]), R"({"1":{"max":3,"used":0},"2":2})");
    EXPECT_EQ(json::dumpCompact(sheet.spellcasting()["slots_used"]), R"({"2":0,"3":0})");
    EXPECT_EQ(sheet.spellcasting()["cast_spells"], Json::array());
    // A long rest also restores trackers that reset on a short one. It sets current to max or used
    // to 0, depending on which key the tracker holds, and leaves a reset of none alone.
    EXPECT_EQ(json::dumpCompact(sheet.resources()),
              R"({"Rage":{"current":3,"max":3,"reset":"long"},"Ki":{"used":0,"max":2,"reset":"short"},)"
              R"("Luck":{"used":1,"reset":"none"}})");
    EXPECT_EQ(entryText(sheet.changelog()[0]), "Long rest | HP, slots, and resources restored");

    // A long rest on a sheet without the older slot keys adds none.
    SheetData bare = sheetOf(R"({"spellcasting":{"class":"x"}})");
    // decode has filled in slots and slots_used, so the whole section is replaced to get rid of
    // them.
    bare.sections["spellcasting"] = Json{{"ability", "wis"}};
    bare.longRest(clock);
    EXPECT_EQ(json::dumpCompact(bare.spellcasting()), R"({"ability":"wis","cast_spells":[]})");
}

TEST(SheetActions, ShortRestAndResources)
{
    test::FakeClock clock;
    SheetData sheet = sheetOf(R"({"combat":{"hp":3},"resources":[
        {"name":"Second Wind","current":0,"max":2,"reset":"short"},"junk",
        {"name":"Rage","current":0,"max":3,"reset":"long"},
        {"name":"Keep","current":0,"max":null,"reset":"short"}]})");
    sheet.shortRest(clock);
    EXPECT_EQ(sheet.hp(), 3);
    // Trackers skip the text entry, so Rage has index 1 here although it is third in the stored
    // list. Keep has no numeric max to refill to.
    const JsonList trackers = sheet.resourceTrackers();
    EXPECT_EQ(trackers[0]["current"], 2);
    EXPECT_EQ(trackers[1]["current"], 0);
    EXPECT_EQ(trackers[2]["current"], 0);
    EXPECT_EQ(entryText(sheet.changelog()[0]), "Short rest | Recovered 0 HP");

    struct Case
    {
        const char* resources;
        int index, delta;
        const char* after; // the section afterwards, or nullptr when nothing applies
    };
    // A delta counts available uses: +1 raises current but lowers used. The value of current stays
    // within 0 and max, and a missing or negative max acts as 0, which takes 2 to 0 in both such
    // rows. The index counts object entries only, so 1 in the mixed list reaches its fourth
    // element.
    const Case cases[] = {
        {R"([{"current":3,"max":3}])", 0, 1, R"([{"current":3,"max":3}])"},
        {R"([{"used":1,"max":3}])", 0, 1, R"([{"used":0,"max":3}])"},
        {R"([{"used":1,"max":3}])", 0, -1, R"([{"used":2,"max":3}])"},
        {R"([{"current":2}])", 0, -1, R"([{"current":0}])"},
        {R"([{"current":2,"max":-3}])", 0, 1, R"([{"current":0,"max":-3}])"},
        {R"(["x",{"current":1,"max":2},7,{"current":1,"max":2}])", 1, 1,
         R"(["x",{"current":1,"max":2},7,{"current":2,"max":2}])"},
        {R"([{"current":1,"max":2}])", 1, 1, nullptr},
        {R"([{"current":1,"max":2}])", -1, 1, nullptr},
        {R"({"Rage":{"current":2,"max":3}})", 0, -1, R"({"Rage":{"name":"Rage","current":1,"max":3}})"},
        {R"({"Old":{"name":"New","used":0,"max":3}})", 0, -1,
         R"({"Old":{"name":"New","used":0,"max":3},"New":{"name":"New","used":1,"max":3}})"},
        {R"({"Ki":5})", 0, 1, nullptr},
        {R"(5)", 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SheetData one;
        one.sections["resources"] = parsed(c.resources);
        EXPECT_EQ(one.adjustResource(c.index, c.delta), c.after != nullptr) << c.resources;
        // When nothing applies, the section must still equal the text it was built from.
        EXPECT_EQ(json::dumpCompact(one.sections["resources"]), c.after ? c.after : c.resources)
            << c.resources;
    }
}

TEST(SheetActions, SpellSlotsAndCastSpells)
{
    struct Case
    {
        const char* spellcasting;
        int level;
        bool spend;
        bool applied;
        const char* slotsAfter;
        const char* usedAfter;
    };
    // Spent counts stay within 0 and the maximum, and a call stopped by that limit still returns
    // true. A plain number takes its count from slots_used, where an array gives way to an object.
    // A level without a slot has a maximum of 0, so spending at level 4 records 0.
    const Case cases[] = {
        {R"({"slots":{"1":{"max":2,"used":2}}})", 1, true, true, R"({"1":{"max":2,"used":2}})", "{}"},
        {R"({"slots":{"1":{"max":2,"used":0}}})", 1, false, true, R"({"1":{"max":2,"used":0}})", "{}"},
        {R"({"slots":{"1":{"max":2,"used":0}}})", 1, true, true, R"({"1":{"max":2,"used":1}})", "{}"},
        {R"({"slots":{"2":3},"slots_used":{"2":1}})", 2, true, true, R"({"2":3})", R"({"2":2})"},
        {R"({"slots":{"2":3},"slots_used":[1]})", 2, false, true, R"({"2":3})", R"({"2":0})"},
        {R"({"slots":{}})", 4, true, true, "{}", R"({"4":0})"},
        {R"({"slots":[1]})", 1, true, false, "[1]", "{}"},
    };
    for (const Case& c : cases) {
        SheetData sheet;
        // Assigned directly so that no default slots_used appears; the fallback below covers the
        // absent key.
        sheet.sections["spellcasting"] = parsed(c.spellcasting);
        EXPECT_EQ(sheet.adjustSpellSlot(c.level, c.spend), c.applied) << c.spellcasting;
        EXPECT_EQ(json::dumpCompact(sheet.spellcasting()["slots"]), c.slotsAfter) << c.spellcasting;
        const Json used = sheet.spellcasting().value("slots_used", Json::object());
        EXPECT_EQ(json::dumpCompact(used), c.usedAfter) << c.spellcasting;
    }

    // Without a slots object nothing applies and the stored document stays as it was.
    for (const char* text : {R"({"spellcasting":5})", R"({"spellcasting":{"slots":null}})"}) {
        SheetData noSlots = sheetOf(text);
        const QString before = noSlots.encode();
        EXPECT_FALSE(noSlots.adjustSpellSlot(1, true)) << text;
        // Comparing whole documents also catches a repair of the section, which the false result
        // alone would not show.
        EXPECT_EQ(noSlots.encode(), before) << text;
    }

    SheetData sheet;
    EXPECT_FALSE(sheet.toggleSpellCast("   "));
    // The default section has no cast_spells, and a blank label must not create it.
    EXPECT_FALSE(sheet.spellcasting().contains("cast_spells"));
    EXPECT_TRUE(sheet.toggleSpellCast(" Fireball 3 "));
    EXPECT_EQ(json::dumpCompact(sheet.spellcasting()["cast_spells"]), R"(["Fireball 3"])");
    // The stored label is found despite the different capitals and removed, leaving an empty list.
    EXPECT_TRUE(sheet.toggleSpellCast("fireball 3"));
    EXPECT_EQ(sheet.spellcasting()["cast_spells"], Json::array());
}

TEST(SheetActions, LevelUp)
{
    test::FakeClock clock;
    SheetData sheet;
    test::FakeRandomSource dice({0});
    // A d10 averages 6 and constitution 10 adds nothing, so both values go from 10 to 16. The hit
    // dice text joins the total level with the die of the class gained.
    EXPECT_TRUE(sheet.levelUp(true, std::nullopt, dice, clock));
    EXPECT_EQ(sheet.classLine(), "Fighter 2");
    EXPECT_EQ(sheet.maxHp(), 16);
    EXPECT_EQ(sheet.hp(), 16);
    EXPECT_EQ(sheet.hitDiceType(), "2d10");
    EXPECT_EQ(entryText(sheet.changelog()[0]), "Level up to 2 | Gained 6 HP");

    SheetData multi;
    EXPECT_TRUE(multi.levelUp(true, QStringLiteral("Wizard"), dice, clock));
    EXPECT_EQ(multi.classLine(), "Fighter 1 / Wizard 1");
    EXPECT_EQ(multi.maxHp(), 14);
    EXPECT_EQ(multi.hitDiceType(), "2d6");
    EXPECT_EQ(entryText(multi.changelog()[0]), "Level up to 2 | Added Wizard, gained 4 HP");
    // The name matches the existing class whatever its capitals. The class line keeps the stored
    // spelling, the entry the typed one.
    EXPECT_TRUE(multi.levelUp(true, QStringLiteral("WIZARD"), dice, clock));
    EXPECT_EQ(multi.classLine(), "Fighter 1 / Wizard 2");
    EXPECT_EQ(entryText(multi.changelog()[0]), "Level up to 3 | Added WIZARD, gained 4 HP");

    // A roll: the scripted die shows 12 on a d12 of a class outside the table.
    SheetData rolled = sheetOf(R"({"overview":{"classes":[{"name":"Artificer","level":1,"subclass":"x"}]},
                                   "abilities":{"con":8},"combat":{"hp":3,"max_hp":5}})");
    test::FakeRandomSource twelve({11});
    // The scripted 11 is a zero-based draw, so the roll is 12. Constitution 8 takes off 1, and the
    // gain of 11 moves 5 to 16 and 3 to 14.
    EXPECT_TRUE(rolled.levelUp(false, std::nullopt, twelve, clock));
    EXPECT_EQ(json::dumpCompact(rolled.overview()["classes"]), R"([{"name":"Artificer","level":2}])");
    EXPECT_EQ(rolled.maxHp(), 16);
    EXPECT_EQ(rolled.hp(), 14);
    EXPECT_EQ(rolled.hitDiceType(), "2d12");

    // A negative gain lowers both values without clamping.
    SheetData weak = sheetOf(R"({"overview":{"classes":[{"name":"Wizard","level":1}]},"abilities":{"con":1},
                                 "combat":{"hp":1,"max_hp":1}})");
    // Constitution 1 gives a modifier of -5, as (1 - 10) / 2 is rounded down, and the d6 average
    // of 4 leaves -1.
    EXPECT_TRUE(weak.levelUp(true, std::nullopt, dice, clock));
    EXPECT_EQ(weak.maxHp(), 0);
    EXPECT_EQ(weak.hp(), 0);
    EXPECT_EQ(entryText(weak.changelog()[0]), "Level up to 2 | Gained -1 HP");

    // A class level that is not a number reads as 1.
    SheetData textual = sheetOf(R"({"overview":{"classes":[{"name":"Rogue","level":"abc"}]}})");
    EXPECT_TRUE(textual.levelUp(true, std::nullopt, dice, clock));
    EXPECT_EQ(json::dumpCompact(textual.overview()["classes"]), R"([{"name":"Rogue","level":2}])");
}

TEST(SheetActions, LevelUpWithoutAnyClassLeavesTheSheetAlone)
{
    test::FakeClock clock;
    test::FakeRandomSource dice;
    // Entries that are not objects count as no class, and an empty QString counts as no name, so
    // neither call finds a class to raise.
    for (const char* text : {R"({"overview":{"classes":[]}})", R"({"overview":{"classes":[1,"x",null]}})"}) {
        SheetData sheet = sheetOf(text);
        const QString before = sheet.encode();
        EXPECT_FALSE(sheet.levelUp(true, std::nullopt, dice, clock)) << text;
        EXPECT_FALSE(sheet.levelUp(false, QString(), dice, clock)) << text;
        EXPECT_EQ(sheet.encode(), before) << text;
    }
    SheetData named = sheetOf(R"({"overview":{"classes":[]}})");
    // A name is enough to start from an empty list. The class begins at level 1, so the total
    // becomes 1, not 2.
    EXPECT_TRUE(named.levelUp(true, QStringLiteral("Cleric"), dice, clock));
    EXPECT_EQ(named.classLine(), "Cleric 1");
    EXPECT_EQ(named.hitDiceType(), "1d8");
    EXPECT_EQ(entryText(named.changelog()[0]), "Level up to 1 | Added Cleric, gained 5 HP");
}

TEST(SheetActions, ChangelogTimesAreLocalWithMilliseconds)
{
    // The clock takes microseconds. This value ends in .123000 seconds and is written with three
    // digits; the later .124007 needs six.
    test::FakeClock clock(1'735'732'800'123'000);
    SheetData sheet = sheetOf(R"({"changelog":["text",{"summary":"a"},{"summary":"b"}]})");
    sheet.addChange("First", "one", clock);
    const std::string firstAt = clock.localNow().toIso().toStdString();
    clock.setMicros(1'735'732'800'124'007);
    sheet.shortRest(clock);

    const JsonList entries = sheet.changelog();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(sheet.sections["changelog"].size(), 4u) << "the non-object entry is dropped";
    // Entries are newest first, so the short rest holds index 0 and this earlier change index 1.
    EXPECT_EQ(json::dumpCompact(entries[1]),
              R"({"at":")" + firstAt + R"(","summary":"First","details":"one"})");
    static const QRegularExpression millis(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    static const QRegularExpression micros(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}$"));
    EXPECT_TRUE(millis.match(QString::fromStdString(entries[1]["at"])).hasMatch());
    EXPECT_TRUE(micros.match(QString::fromStdString(entries[0]["at"])).hasMatch());
    EXPECT_EQ(QString::fromStdString(entries[0]["at"]), clock.localNow().toIso());
    EXPECT_EQ(entries[2]["summary"], "a");
    EXPECT_EQ(entries[3]["summary"], "b");
}

TEST(SheetActions, Setters)
{
    SheetData sheet;
    sheet.inspiration(true);
    EXPECT_TRUE(sheet.inspiration());
    sheet.weapons({Json{{"name", "Axe"}, {"attack", "+5"}, {"damage", "1d8+3 slashing"}}});
    EXPECT_EQ(sheet.weapons()[0]["damage"], "1d8+3 slashing");
    sheet.unknownKeys["treasure"] = "gold";
    sheet.setImages({Json{{"id", "1"}, {"name", "a.png"}}});
    sheet.setImages({Json{{"id", "2"}}});
    EXPECT_EQ(sheet.images().size(), 1u);
    EXPECT_EQ(sheet.images()[0]["id"], "2");
    const Json document = sheet.toJson();
    // Neither key is a section, so both are written ahead of the sections, in the order they were
    // added.
    EXPECT_EQ(document.begin().key(), "treasure");
    EXPECT_EQ(std::next(document.begin()).key(), "images");
}

} // namespace
} // namespace rurevuru
