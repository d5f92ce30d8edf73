/*
 * Checks the values a sheet computes from its stored sections, such as levels, skill and spell
 * totals, slots, hit dice and text lists. A test decodes short JSON, in some cases patches it with
 * apply, and reads the getters. Level feeds proficiency, which feeds the skill, save and spell
 * totals, so one input shows up in several results. Many rows hold incomplete or wrongly typed
 * values and state the fallback expected for them.
 */
#include "data/sheet/sheet_data.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

SheetData derivedSheetOf(const char* text)
{
    return SheetData::decode(QString::fromUtf8(text));
}

// Throws on an unknown key, so a misspelt one ends the test instead of checking another skill. The
// reference points into the list from skillDefs(), which has to outlive this call.
const SkillDef& skill(const char* key)
{
    for (const SkillDef& def : skillDefs()) {
        if (def.key == QLatin1String(key))
            return def;
    }
    throw std::logic_error("unknown skill");
}

TEST(SheetDerived, DefaultSheet)
{
    const SheetData sheet;
    EXPECT_EQ(sheet.level(), 1);
    EXPECT_EQ(sheet.proficiency(), 2);
    for (const QString& key : abilityKeys) {
        EXPECT_EQ(sheet.mod(key), 0);
        EXPECT_EQ(sheet.abilityScores().at(key), 10);
    }
    EXPECT_EQ(sheet.initiative(), 0);
    EXPECT_EQ(sheet.passivePerception(), 10);
    EXPECT_EQ(sheet.spellAbility(), "int");
    // 8 plus proficiency 2 plus modifier 0; the attack bonus below leaves out the 8.
    EXPECT_EQ(sheet.spellDc(), 10);
    EXPECT_EQ(sheet.spellAtk(), 2);
    EXPECT_EQ(sheet.hitDiceType(), "1d10");
    EXPECT_EQ(sheet.hitDieSize(), 10);
    EXPECT_EQ(sheet.hitDiceMax(), 1);
    EXPECT_EQ(sheet.hitDiceUsed(), 0);
    EXPECT_EQ(sheet.hitDiceLeft(), 1);
    EXPECT_TRUE(sheet.activeSpellSlots().empty());
    EXPECT_TRUE(sheet.resourceTrackers().empty());
    EXPECT_EQ(sheet.hp(), 10);
    EXPECT_EQ(sheet.maxHp(), 10);
    EXPECT_EQ(sheet.tempHp(), 0);
    EXPECT_EQ(sheet.ac(), 10);
    EXPECT_EQ(sheet.speed(), 30);
    EXPECT_FALSE(sheet.inspiration());
    EXPECT_EQ(sheet.classLine(), "Fighter 1");
    EXPECT_EQ(sheet.raceLine(), "Fighter 1");
    EXPECT_EQ(sheet.saveTotal("str"), 0);
    EXPECT_TRUE(sheet.languages().isEmpty());
    EXPECT_EQ(sheet.alliesText(), "");
}

TEST(SheetDerived, ClassesAndLines)
{
    struct Case
    {
        const char* text;
        int level;
        QString classLine, raceLine;
    };
    // Levels add up, and null or unreadable ones count as 1: 2 + 1 - 5 gives -2, which is kept,
    // while a sum of 0 or an empty list gives 1. The lines show each class's own level, hence A 0
    // at level 1. A missing name becomes Fighter, but an empty one stays empty, which leaves two
    // spaces before its 1. A null classes value switches to the single class and level keys. A
    // race without any class keeps the joining space.
    const Case cases[] = {
        {R"({"overview":{"classes":[{"name":"Fighter","level":3},{"name":"Wizard","level":2}]}})", 5,
         "Fighter 3 / Wizard 2", "Fighter 3 / Wizard 2"},
        {R"({"overview":{"classes":[],"race":"Dwarf"}})", 1, "", "Dwarf "},
        {R"({"overview":{"race":" Elf ","subrace":"High Elf","background":"Sage",
             "classes":[{"name":"Wizard","level":3}]}})",
         3, "Wizard 3", "Elf (High Elf) Wizard 3 - Sage"},
        {R"({"overview":{"race":"Human"}})", 1, "Fighter 1", "Human Fighter 1"},
        {R"({"overview":{"classes":null,"class":"Bard","level":4}})", 4, "Bard 4", "Bard 4"},
        {R"({"overview":{"classes":"x"}})", 1, "Fighter 1", "Fighter 1"},
        {R"({"overview":{"classes":[{"level":2},{"name":"","level":null},7,{"name":"Monk","level":-5}]}})",
         -2, "Fighter 2 /  1 / Monk -5", "Fighter 2 /  1 / Monk -5"},
        {R"({"overview":{"classes":[{"name":"Rogue","level":"x"}]}})", 1, "Rogue 1", "Rogue 1"},
        {R"({"overview":{"classes":[{"name":"A","level":0}]}})", 1, "A 0", "A 0"},
    };
    for (const Case& c : cases) {
        const SheetData sheet = derivedSheetOf(c.text);
        EXPECT_EQ(sheet.level(), c.level) << c.text;
        EXPECT_EQ(sheet.classLine(), c.classLine) << c.text;
        EXPECT_EQ(sheet.raceLine(), c.raceLine) << c.text;
    }
    EXPECT_EQ(
        derivedSheetOf(R"({"overview":{"classes":[{"name":"Fighter","level":3},{"name":"Wizard","level":2}]}})")
            .proficiency(),
        3);
}

TEST(SheetDerived, SkillsInitiativeAndSpellcasting)
{
    SheetData sheet = derivedSheetOf(R"({"overview":{"classes":[{"name":"Cleric","level":5}]},
        "abilities":{"wis":14,"dex":8,"cha":"16"},"combat":{"initiative":2},
        "skills_saves":{"proficiencies":["perception"],"saves":["wis"]},
        "spellcasting":{"ability":"wis"}})");
    // Level 5 gives proficiency 3 and wisdom 14 gives +2. Perception gets both, while insight
    // below gets the modifier alone.
    EXPECT_EQ(sheet.skillTotal(skill("perception")), 5);
    EXPECT_EQ(sheet.passivePerception(), 15);
    EXPECT_EQ(sheet.skillTotal(skill("insight")), 2);
    EXPECT_EQ(sheet.saveTotal("wis"), 5);
    // Dexterity 8 gives -1, and the stored initiative of 2 is a bonus added to it.
    EXPECT_EQ(sheet.initiative(), 1);
    EXPECT_EQ(sheet.spellDc(), 13);
    EXPECT_EQ(sheet.spellAtk(), 5);
    EXPECT_EQ(sheet.abilityScore("cha"), 16);

    // The patch leaves the proficiencies in place, so expertise adds the 3 a second time: 2 + 3 +
    // 3.
    sheet.apply(json::parse(std::string_view(R"({"skills_saves":{"expertise":["perception"]}})")));
    EXPECT_EQ(sheet.skillTotal(skill("perception")), 8);
    EXPECT_EQ(sheet.passivePerception(), 18);

    sheet.apply(json::parse(std::string_view(R"({"skills_saves":{"proficiencies":["Perception"]}})")));
    // The capitalised entry no longer matches; the 3 still added comes from expertise, which this
    // patch did not touch.
    EXPECT_EQ(sheet.skillTotal(skill("perception")), 5) << "keys compare case-sensitively";

    sheet.apply(json::parse(std::string_view(R"({"spellcasting":{"ability":""}})")));
    EXPECT_EQ(sheet.spellAbility(), "");
    // An empty ability key contributes a modifier of 0, leaving 8 + 3.
    EXPECT_EQ(sheet.spellDc(), 11);

    // The key is read as typed: padding and capitals still name the ability.
    for (const char* key : {" wis ", "WIS", "\tWis\n"}) {
        sheet.spellcasting()["ability"] = key;
        EXPECT_EQ(sheet.spellAbility(), QString::fromUtf8(key)) << "stored as it is";
        EXPECT_EQ(sheet.spellDc(), 13) << key;
        EXPECT_EQ(sheet.spellAtk(), 5) << key;
    }
}

TEST(SheetDerived, SpellLabelsAndCastSpells)
{
    // A label is the trimmed name, followed by the level unless that is 0, blank or null. Entries
    // with an empty name are dropped, and the bare 5 becomes a label of its own.
    const SheetData sheet = derivedSheetOf(R"({"spellcasting":{
        "spells":["  Shield ",{"name":" Bless ","level":"1"},{"name":"","level":2},{"name":"Fireball","level":3},
                  {"name":"Light","level":0},{"name":"Mend","level":" "},{"name":"Aid","level":null},"",5],
        "cantrips":[{"name":"Fire Bolt","level":0}],
        "cast_spells":["Fireball 3","  ",7]}})");
    EXPECT_EQ(sheet.knownSpells(),
              (QStringList{"Shield", "Bless 1", "Fireball 3", "Light", "Mend", "Aid", "5"}));
    EXPECT_EQ(sheet.knownCantrips(), QStringList{"Fire Bolt"});
    EXPECT_EQ(sheet.castSpellsToday(), (QStringList{"Fireball 3", "7"}));
    EXPECT_TRUE(sheet.isSpellCastToday("  fireball 3 "));
    // The whole label is compared, so the name without its level does not match.
    EXPECT_FALSE(sheet.isSpellCastToday("Fireball"));
    EXPECT_TRUE(derivedSheetOf(R"({"spellcasting":{"spells":{"a":1}}})").knownSpells().isEmpty());
}

TEST(SheetDerived, SpellSlots)
{
    // Used counts are held within 0 and the maximum, so 6 of 4 reads 4 and -2 reads 0. The plain 3
    // at level 2 takes its count from slots_used. Levels whose maximum is 0 or null are left out,
    // and so is level 10.
    const SheetData sheet = derivedSheetOf(R"({"spellcasting":{
        "slots":{"1":{"max":4,"used":6},"2":3,"3":{"max":0,"used":0},"4":{"used":-2,"max":2},"10":5,"5":null},
        "slots_used":{"2":1}}})");
    const SpellSlots expected{{1, {4, 4}}, {2, {3, 1}}, {4, {2, 0}}};
    EXPECT_EQ(sheet.activeSpellSlots(), expected);
    EXPECT_TRUE(derivedSheetOf(R"({"spellcasting":{"slots":[1,2]}})").activeSpellSlots().empty());
    const SpellSlots older{{2, {3, 0}}};
    EXPECT_EQ(derivedSheetOf(R"({"spellcasting":{"slots":{"2":3},"slots_used":[1]}})").activeSpellSlots(), older);
}

TEST(SheetDerived, HitDice)
{
    struct Case
    {
        const char* combat;
        int size, max, used, left;
    };
    // The maximum is the class level of 4 unless hit_dice_max is set; the 5 in 5d10 has no say.
    // The size is the number after a lower-case d, so 2D6 and empty text fall back to 8, and a
    // number too large for int stops at its limit. The dice left are maximum minus used, held
    // within 0 and 999: 0 - 7 gives 0, 5000 gives 999, and 4 + 3 gives 7.
    const Case cases[] = {
        {R"({"hit_dice":"5d10"})", 10, 4, 0, 4},
        {R"({"hit_dice":"2D6"})", 8, 4, 0, 4},
        {R"({"hit_dice":""})", 8, 4, 0, 4},
        {R"({"hit_dice":"1d99999999999999999999"})", 2147483647, 4, 0, 4},
        {R"({"hit_dice_max":0,"hit_dice_used":7})", 10, 4, 7, 0},
        {R"({"hit_dice_max":5000})", 10, 5000, 0, 999},
        {R"({"hit_dice_used":-3})", 10, 4, -3, 7},
    };
    for (const Case& c : cases) {
        SheetData sheet = derivedSheetOf(R"({"overview":{"classes":[{"name":"Fighter","level":4}]}})");
        sheet.apply(Json{{"combat", json::parse(std::string_view(c.combat))}});
        EXPECT_EQ(sheet.hitDieSize(), c.size) << c.combat;
        EXPECT_EQ(sheet.hitDiceMax(), c.max) << c.combat;
        EXPECT_EQ(sheet.hitDiceUsed(), c.used) << c.combat;
        EXPECT_EQ(sheet.hitDiceLeft(), c.left) << c.combat;
    }
    SheetData noDice = derivedSheetOf(R"({"combat":{"hit_dice":null}})");
    EXPECT_EQ(noDice.hitDiceType(), "1d8");
}

TEST(SheetDerived, ResourceTrackers)
{
    // In the object form the key serves as the name, written first, unless the tracker has its
    // own, as Lucky does. Ki holds a plain number and is skipped.
    const JsonList fromObject = derivedSheetOf(R"({"resources":{"Rage":{"current":2,"max":3,"reset":"long"},
                                                         "Ki":4,"Luck":{"name":"Lucky","max":3}}})")
                                    .resourceTrackers();
    ASSERT_EQ(fromObject.size(), 2u);
    EXPECT_EQ(json::dumpCompact(fromObject[0]), R"({"name":"Rage","current":2,"max":3,"reset":"long"})");
    EXPECT_EQ(fromObject[1]["name"], "Lucky");

    const JsonList fromArray = derivedSheetOf(R"({"resources":[1,{"name":"Ki","max":2},"x"]})").resourceTrackers();
    ASSERT_EQ(fromArray.size(), 1u);
    EXPECT_EQ(fromArray[0]["name"], "Ki");

    SheetData broken = derivedSheetOf(R"({"resources":5})");
    EXPECT_TRUE(broken.resourceTrackers().empty());
    EXPECT_EQ(broken.toJson()["resources"], 5) << "trackers are read without repair";
}

TEST(SheetDerived, ListsAndTexts)
{
    // Commas, semicolons and line breaks separate languages, and empty parts are dropped. The \n
    // is a JSON escape that decodes to a real line break.
    EXPECT_EQ(derivedSheetOf(R"({"languages":"Common,,Elvish\n"})").languages(), (QStringList{"Common", "Elvish"}));
    EXPECT_EQ(derivedSheetOf(R"({"languages":"Common, Elvish;Dwarvish"})").languages(),
              (QStringList{"Common", "Elvish", "Dwarvish"}));
    EXPECT_EQ(derivedSheetOf(R"({"languages":[" Common ","",3]})").languages(), (QStringList{"Common", "3"}));
    EXPECT_TRUE(derivedSheetOf(R"({"languages":5})").languages().isEmpty());

    // The description wins over allies unless it is blank, as it is here; the chosen text is
    // trimmed.
    EXPECT_EQ(derivedSheetOf(R"({"appearance":{"description":"  "},"allies":"  The Order  "})").alliesText(),
              "The Order");
    EXPECT_EQ(derivedSheetOf(R"({"appearance":{"description":" Guild "},"allies":"x"})").alliesText(), "Guild");
    // With no text in the other places, the values nested under _php are used.
    EXPECT_EQ(derivedSheetOf(R"({"_php":{"allies":"P","treasure":"T","additional_features":"F"}})").alliesText(),
              "P");
    EXPECT_EQ(derivedSheetOf(R"({"_php":{"treasure":"T"}})").treasureText(), "T");
    EXPECT_EQ(derivedSheetOf(R"({"_php":{"additional_features":" F "}})").additionalFeaturesText(), "F");
    EXPECT_EQ(derivedSheetOf(R"({"_php":"x","treasure":""})").treasureText(), "");

    const SheetData withImages = derivedSheetOf(R"({"images":[{"id":"1"},"x"],"weapons":[{"name":"Axe"},3],
                                            "combat":{"inspiration":1}})");
    EXPECT_EQ(withImages.images().size(), 1u);
    EXPECT_EQ(withImages.weapons().size(), 1u);
    EXPECT_FALSE(withImages.inspiration()) << "only the boolean true counts";
}

} // namespace
} // namespace rurevuru
