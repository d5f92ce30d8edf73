/*
 * Checks the form state behind the character creator without a window: moving between steps,
 * deriving combat values, rolling scores, filtering the pickers and building the finished sheet.
 * Tests either set public fields directly, which derives nothing, or call the choose, edit and
 * apply methods, which also bring dependent values up to date. goTo() guards the way between
 * steps, beginFinish() guards Create, and finishedSheet() turns the form's text into typed sheet
 * values. Dice and clock come from fakes, so results are fixed.
 */
#include "features/characters/creator/character_creator_screen_state.h"

#include "data/sheet/sheet_data.h"
#include "support/fake_seams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rurevuru {
namespace {

using State = CharacterCreatorScreenState;
using test::FakeClock;
using test::FakeRandomSource;

CharacterCreatorOptions picked(std::optional<QString> race, std::optional<QString> className = {},
                               std::optional<QString> background = {}, bool asNpc = false)
{
    CharacterCreatorOptions options;
    options.asNpc = asNpc;
    options.initialRace = std::move(race);
    options.initialClass = std::move(className);
    options.initialBackground = std::move(background);
    return options;
}

std::string str(const QString& text)
{
    return text.toStdString();
}

// A form that passes the check of the first step.
State filled()
{
    State state;
    state.name = QStringLiteral("  Ilsa Quickhand ");
    state.level = QStringLiteral("3");
    state.className = QStringLiteral("Wizard");
    state.race = QStringLiteral("Elf");
    state.subrace = QStringLiteral("High Elf");
    state.background = QStringLiteral("Sage");
    state.alignment = QStringLiteral("Neutral Good");
    return state;
}

CatalogEntry entry(const QString& kind, const QString& name, bool homebrew)
{
    CatalogEntry made;
    made.kind = kind;
    made.name = name;
    made.isHomebrew = homebrew;
    return made;
}

// Each case changes a form that would pass and names the message it must then get, if any. A form
// with several faults reports the earliest check alone.
TEST(CharacterCreatorState, TheFirstStepIsCheckedInItsOrder)
{
    struct Case
    {
        const char* what;
        std::function<void(State&)> change;
        const char* message; // "" when the check passes
    };
    const std::vector<Case> cases = {
        {"a name of blanks", [](State& s) { s.name = QStringLiteral("   "); }, "Character name is required."},
        {"level 0", [](State& s) { s.level = QStringLiteral("0"); }, "Level must be between 1 and 20."},
        {"level 21", [](State& s) { s.level = QStringLiteral("21"); }, "Level must be between 1 and 20."},
        {"an empty level", [](State& s) { s.level.clear(); }, "Level must be between 1 and 20."},
        {"a level past 64 bits", [](State& s) { s.level = QStringLiteral("99999999999999999999"); },
         "Level must be between 1 and 20."},
        {"a level with blanks around it", [](State& s) { s.level = QStringLiteral(" 20 "); }, ""},
        {"no class, race, background or alignment",
         [](State& s) {
             // With four choices missing the class message wins, so class is checked before race,
             // background and alignment.
             s.className.reset();
             s.race.reset();
             s.background.reset();
             s.alignment.reset();
         },
         "Class is required."},
        {"an empty class", [](State& s) { s.className = QString(); }, "Class is required."},
        {"no race", [](State& s) { s.race.reset(); }, "Race is required."},
        {"no background", [](State& s) { s.background.reset(); }, "Background is required."},
        {"no alignment", [](State& s) { s.alignment.reset(); }, "Alignment is required."},
        {"a homebrew class the rules do not know",
         [](State& s) { s.className = QStringLiteral("Gunslinger"); }, ""},
        {"an NPC without a name",
         [](State& s) {
             // Replaces the whole form rather than one field. Nothing is picked in it, so the name
             // message also shows that the name is checked ahead of the class.
             s = State(picked({}, {}, {}, true));
             s.level = QStringLiteral("1");
         },
         "Character name is required."},
    };
    for (const Case& c : cases) {
        State state = filled();
        c.change(state);
        const bool passed = state.validateBasics();
        EXPECT_EQ(passed, std::string(c.message).empty()) << c.what;
        EXPECT_EQ(str(state.error.value_or(QString())), c.message) << c.what;
    }
}

TEST(CharacterCreatorState, OnlyAForwardMoveOffTheFirstStepIsChecked)
{
    State state;
    state.name = QStringLiteral("   ");
    EXPECT_FALSE(state.goTo(5)) << "a chip straight to the last step runs the check";
    EXPECT_EQ(state.step, 0);
    EXPECT_EQ(state.error, QStringLiteral("Character name is required."));
    EXPECT_TRUE(state.goTo(0)) << "the current chip clears the notice without a check";
    EXPECT_EQ(state.error, std::nullopt);

    state = filled();
    // Written straight into the fields, so nothing is derived yet. goTo(1) then replaces the typed
    // 17 by the default, 10 plus the dexterity modifier: (14 - 10) / 2 = 2 gives 12.
    state.ac = QStringLiteral("17");
    state.scores["dex"] = 14;
    ASSERT_TRUE(state.goTo(1));
    EXPECT_EQ(state.ac, QStringLiteral("12")) << "leaving the first step forward brings the defaults";
    // An empty name would fail the check if it ran, so the two moves below show that it is skipped
    // away from the first step.
    state.name.clear();
    EXPECT_TRUE(state.goTo(2));
    EXPECT_TRUE(state.goTo(5)) << "moves that start on another step are not checked";
    EXPECT_EQ(state.step, 5);
    // Differs from the default of 12, so a refused move that still brought in the defaults would
    // show.
    state.ac = QStringLiteral("18");
    EXPECT_TRUE(state.goTo(0));
    EXPECT_FALSE(state.goTo(1)) << "back on the first step the check holds again";
    EXPECT_EQ(state.ac, QStringLiteral("18")) << "a failed move changes nothing";
}

// The limit is that of a signed 32-bit integer: 2147483647 is the largest that fits, so one more,
// or one less than -2147483648, holds the form on its step. Text that is no number, such as 12abc,
// does not hold it.
TEST(CharacterCreatorState, ANumberPastTheSheetHoldsItsStepUntilItFits)
{
    struct Case
    {
        const char* what;
        int step;
        QString State::*field; // null for a coin
    };
    const Case cases[] = {
        {"hp max", 2, &State::hpMax},
        {"temp hp", 2, &State::hpTemp},
        {"speed", 2, &State::speed},
        {"xp", 2, &State::xp},
        {"gold", 5, nullptr},
        {"spell save DC", 5, &State::spellSaveDc},
        {"attack bonus", 5, &State::spellAttackBonus},
    };
    const std::pair<const char*, bool> typed[] = {
        {"2147483648", true}, {"-2147483649", true}, {"2147483647", false}, {"12abc", false}};
    for (const Case& c : cases) {
        for (const auto& [text, holds] : typed) {
            State state = filled();
            // This first move brings in the defaults, so the value to restore later is read after
            // it, not before.
            ASSERT_TRUE(state.goTo(c.step));
            QString& value = c.field ? state.*c.field : state.currency[QStringLiteral("gp")];
            const QString before = value;
            value = QString::fromLatin1(text);
            state.afterEdit();
            // Next, where there is a next step (the last one has Create instead).
            const int next = std::min(c.step + 1, State::kStepCount - 1);
            // On step 5 next is again 5, and a move to the current step is accepted whatever the
            // fields hold. On step 2 next is 3, and a number past the limit refuses it.
            EXPECT_EQ(state.goTo(next), !holds || next == c.step) << c.what << " " << text;
            if (!holds)
                continue;
            EXPECT_EQ(state.step, c.step) << c.what;
            // Accepting a move to the current step clears the notice, so on the last step the
            // words are expected only after Create is tried.
            if (next != c.step) {
                EXPECT_EQ(state.error, State::kNumberPastSheet) << c.what;
            }
            EXPECT_FALSE(state.beginFinish()) << c.what;
            EXPECT_EQ(state.step, c.step) << "Create comes back to the step: " << c.what;
            EXPECT_EQ(state.error, State::kNumberPastSheet) << c.what;
            value = before;
            state.afterEdit();
            EXPECT_EQ(state.error, std::nullopt) << "the words go once it fits: " << c.what;
        }
    }
}

TEST(CharacterCreatorState, OpeningTrimsThePickedValuesAndTakesTheFirstSubrace)
{
    State wizard(picked({}, QStringLiteral("  Wizard "), QStringLiteral("   ")));
    EXPECT_EQ(wizard.className, QStringLiteral("Wizard"));
    EXPECT_EQ(wizard.background, std::nullopt) << "a value of blanks is ignored";
    EXPECT_EQ(State(picked(QStringLiteral(" Elf"))).subrace, "High Elf");
    EXPECT_EQ(State(picked(QStringLiteral("Human"))).subrace, "");
    EXPECT_EQ(State(picked(QStringLiteral("Kenku"))).subrace, "");

    // The speed is that of Hill Dwarf, the first subrace, and not the 25 of a Dwarf without one.
    State dwarf(picked(QStringLiteral("Dwarf")));
    dwarf.afterFirstFrame(QStringLiteral("gamemaster"));
    EXPECT_EQ(dwarf.player, QStringLiteral("gamemaster"));
    EXPECT_EQ(dwarf.speed, QStringLiteral("30")) << "the pre-filled race brings its speed";
    State named;
    named.player = QStringLiteral("Rin");
    named.speed = QStringLiteral("40");
    named.afterFirstFrame(QStringLiteral("gamemaster"));
    EXPECT_EQ(named.player, QStringLiteral("Rin"));
    EXPECT_EQ(named.speed, QStringLiteral("40")) << "nothing pre-filled, nothing derived";
    State signedOut;
    signedOut.afterFirstFrame(std::nullopt);
    EXPECT_EQ(signedOut.player, QString());
}

TEST(CharacterCreatorState, CombatDefaultsFollowClassRaceLevelAndScores)
{
    State barbarian;
    // Applied before a class is chosen, so the class choice must pick up the score: the 12 of a
    // d12 plus the modifier (14 - 10) / 2 = 2 gives 14 hit points.
    barbarian.applyScore(QStringLiteral("con"), 14);
    barbarian.chooseClass(QStringLiteral("Barbarian"));
    EXPECT_EQ(barbarian.hpMax, QStringLiteral("14"));
    EXPECT_EQ(barbarian.hpCurrent, QStringLiteral("14"));
    EXPECT_EQ(barbarian.hitDice, QStringLiteral("1d12"));
    EXPECT_EQ(barbarian.profBonus, QStringLiteral("2"));
    EXPECT_EQ(barbarian.saves, QStringList({"str", "con"}));
    // The proficiency bonus is 2 + (level - 1) / 4 in whole numbers, so level 5 gives 2 + 1 = 3.
    barbarian.editLevel(QStringLiteral("5"));
    EXPECT_EQ(barbarian.hpMax, QStringLiteral("14")) << "hit points are the first level's";
    EXPECT_EQ(barbarian.hitDice, QStringLiteral("5d12"));
    EXPECT_EQ(barbarian.profBonus, QStringLiteral("3"));
    // The bonus takes the level clamped to 20, 2 + 19 / 4 = 6, where 25 would give 8.
    barbarian.editLevel(QStringLiteral("25"));
    EXPECT_EQ(barbarian.hitDice, QStringLiteral("25d12")) << "hit dice take the level unclamped";
    EXPECT_EQ(barbarian.profBonus, QStringLiteral("6"));
    barbarian.editLevel(QString());
    EXPECT_EQ(barbarian.hitDice, QStringLiteral("1d12")) << "an empty level counts as 1";
    EXPECT_EQ(barbarian.profBonus, QStringLiteral("2"));
    // The first class choice filled an empty list of saves. Once the list holds something it
    // counts as marked, even though a class put it there, so a second class leaves it alone.
    barbarian.chooseClass(QStringLiteral("Wizard"));
    EXPECT_EQ(barbarian.saves, QStringList({"str", "con"})) << "marked saves are never replaced";

    State wizard;
    // The modifier rounds down: 9 gives -1, not 0, so a d6 class starts with 6 - 1 = 5 hit points.
    // Rounding toward zero, as C++ division does, would give 6.
    wizard.editScore(QStringLiteral("con"), QStringLiteral("9"));
    wizard.chooseClass(QStringLiteral("Wizard"));
    EXPECT_EQ(wizard.hpMax, QStringLiteral("5"));
    // The blanks are trimmed before reading; 15 gives +2 by rounding down, hence 12, and the 8
    // that follows gives -1, hence 9.
    wizard.editScore(QStringLiteral("dex"), QStringLiteral(" 15 "));
    EXPECT_EQ(wizard.ac, QStringLiteral("12"));
    wizard.editScore(QStringLiteral("dex"), QStringLiteral("8"));
    EXPECT_EQ(wizard.ac, QStringLiteral("9"));

    State homebrew;
    // Values a class would derive are typed first. The rules know no hit die for Gunslinger, so
    // hit points and hit dice stay, while the armour class needs only dexterity and becomes 10
    // from the score a form starts with.
    homebrew.hpMax = QStringLiteral("33");
    homebrew.hitDice = QStringLiteral("2d7");
    homebrew.ac = QStringLiteral("19");
    homebrew.chooseClass(QStringLiteral("Gunslinger"));
    EXPECT_EQ(homebrew.hpMax, QStringLiteral("33"));
    EXPECT_EQ(homebrew.hitDice, QStringLiteral("2d7"));
    EXPECT_TRUE(homebrew.saves.isEmpty());
    EXPECT_EQ(homebrew.ac, QStringLiteral("10")) << "armour class is set without a class too";
}

// chooseRace() takes the race's first subrace and sets the speed; chooseSubrace() then derives the
// speed again. A race the rules do not know, such as Kenku, gets 30.
TEST(CharacterCreatorState, SpeedComesFromTheSubraceThenTheRace)
{
    struct Case
    {
        const char* race;
        // No value and an empty string differ: the first skips chooseSubrace(), the second calls
        // it to drop the subrace. For Dwarf that is 30 with Hill Dwarf left in place against 25.
        std::optional<const char*> subrace; // none: as the race choice leaves it
        const char* subraceAfter;
        const char* speed;
    };
    const Case cases[] = {
        {"Dwarf", std::nullopt, "Hill Dwarf", "30"}, {"Dwarf", "", "", "25"},
        {"Elf", "Wood Elf", "Wood Elf", "35"},       {"Kenku", std::nullopt, "", "30"},
        {"Human", std::nullopt, "", "30"},
    };
    for (const Case& c : cases) {
        State state;
        state.chooseRace(QString::fromLatin1(c.race));
        if (c.subrace)
            state.chooseSubrace(QString::fromLatin1(*c.subrace));
        EXPECT_EQ(str(state.subrace), c.subraceAfter) << c.race;
        EXPECT_EQ(str(state.speed), c.speed) << c.race << " / " << c.subraceAfter;
    }
}

TEST(CharacterCreatorState, TypedAndRolledScores)
{
    State state;
    // The class comes first so that each score change also shows in the hit points: a d10 with
    // constitution clamped to 30, modifier +10, gives 20.
    state.chooseClass(QStringLiteral("Fighter"));
    state.editScore(QStringLiteral("con"), QStringLiteral("45"));
    EXPECT_EQ(state.score(QStringLiteral("con")), 30);
    EXPECT_EQ(state.scoreCtrls[QStringLiteral("con")], QStringLiteral("45")) << "the field keeps the text";
    EXPECT_EQ(state.hpMax, QStringLiteral("20"));
    state.editScore(QStringLiteral("con"), QString());
    EXPECT_EQ(state.score(QStringLiteral("con")), 30) << "an emptied field changes nothing";
    EXPECT_EQ(state.hpMax, QStringLiteral("20"));
    // The lower bound: a typed 0 is brought up to 1, while an empty field is not read as 0 and
    // keeps the last score.
    state.editScore(QStringLiteral("con"), QStringLiteral("0"));
    EXPECT_EQ(state.score(QStringLiteral("con")), 1);
    state.editScore(QStringLiteral("con"), QStringLiteral("99999999999999999999"));
    EXPECT_EQ(state.score(QStringLiteral("con")), 30) << "digits past any integer are still above 30";

    // The source hands out numbers from 0 and a die adds 1: 0 5 2 3 is read as 1 6 3 4, and
    // without the lowest that is 13.
    FakeRandomSource dice({0, 5, 2, 3});
    EXPECT_EQ(State::roll4d6DropLowest(dice), 6 + 3 + 4) << "the 1 is dropped";
    // Each ability draws four dice: 6 6 6 1 for str, then 1 1 1 1 for every other.
    FakeRandomSource rolls({5, 5, 5, 0, 0});
    state.rollAll(rolls);
    EXPECT_EQ(state.score(QStringLiteral("str")), 18);
    EXPECT_EQ(state.scoreCtrls[QStringLiteral("str")], QStringLiteral("18"));
    for (const QString& key : QStringList({"dex", "con", "int", "wis", "cha"}))
        EXPECT_EQ(state.score(key), 3) << str(key);
    // A constitution of 3 gives (3 - 10) / 2 = -3.5, which rounds down to -4; dexterity is 3 too,
    // so the armour class falls by the same amount.
    EXPECT_EQ(state.hpMax, QStringLiteral("6")) << "the combat values follow the roll: 10 - 4";
    EXPECT_EQ(state.ac, QStringLiteral("6"));
}

// The lists come from the catalog entries that the source filter lets through, and from the rules'
// own names when there are none.
TEST(CharacterCreatorState, PickersOfferTheFilteredCatalogOrTheRules)
{
    State state;
    EXPECT_EQ(state.raceNames().size(), 9) << "nothing loaded yet: the rules' races";
    EXPECT_EQ(state.classNames().front(), QStringLiteral("Barbarian"));
    EXPECT_EQ(state.backgroundNames().size(), 13);

    state.setCatalog(QStringLiteral("class"), {entry("class", "Bard", false), entry("class", "Bard", true),
                                               entry("class", "Gunslinger", true)});
    EXPECT_EQ(state.classNames(), QStringList({"Bard", "Bard", "Gunslinger"})) << "duplicates stay";
    state.className = QStringLiteral("Bard");
    state.source = QStringLiteral("homebrew");
    EXPECT_EQ(state.classNames(), QStringList({"Bard", "Gunslinger"}));
    EXPECT_EQ(state.catalogOf(QStringLiteral("class")).size(), 2u);
    state.source = QStringLiteral("srd");
    EXPECT_EQ(state.classNames(), QStringList({"Bard"}));
    EXPECT_EQ(state.className, QStringLiteral("Bard")) << "a filter change keeps the choice";
    // The filter still stands at srd, so the lone homebrew race is left out and the list comes up
    // empty, though the catalog is not.
    state.setCatalog(QStringLiteral("race"), {entry("race", "Kenku", true)});
    EXPECT_EQ(state.raceNames().size(), 9) << "an empty filtered list falls back to the rules";
}

TEST(CharacterCreatorState, TheNewSheetHoldsEveryField)
{
    State state = filled();
    state.player = QStringLiteral(" Rin ");
    // Digits followed by letters do not count as a number: the sheet gets 0, not 12.
    state.xp = QStringLiteral("12x");
    state.speed.clear();
    state.hitDice = QStringLiteral("   ");
    state.hpMax = QStringLiteral(" 9 ");
    state.hpCurrent = QStringLiteral("8");
    state.hpTemp = QStringLiteral("2");
    state.ac = QStringLiteral("13");
    state.initiative = QStringLiteral("-1");
    state.profBonus = QStringLiteral("7");
    state.inspiration = true;
    // Applied after the combat fields are typed. The checks below still expect 9 hit points and
    // armour class 13, so this score must not bring the defaults back.
    state.applyScore(QStringLiteral("int"), 17);
    state.skills = {QStringLiteral("arcana"), QStringLiteral("history")};
    // Not in alphabetical order, so the list in the sheet shows that the order of marking is kept.
    state.saves = {QStringLiteral("wis"), QStringLiteral("int")};
    state.ideal = QStringLiteral("Knowledge");
    state.traits = QStringLiteral(" curious ");
    state.languages = {QStringLiteral("Elvish"), QStringLiteral("Common")};
    state.currency[QStringLiteral("gp")] = QStringLiteral("15");
    state.currency[QStringLiteral("sp")] = QStringLiteral("lots");
    state.allies = QStringLiteral(" The Harpers ");
    state.treasure = QStringLiteral(" a silver key ");
    state.backstory = QStringLiteral("Raised in a library.");
    state.eyes = QStringLiteral(" grey ");
    state.spellSaveDc = QStringLiteral("13");
    state.spellAttackBonus = QStringLiteral("+5");

    FakeClock clock;
    SheetData sheet = state.finishedSheet(clock);
    const Json& overview = sheet.overview();
    EXPECT_EQ(overview["name"], "Ilsa Quickhand");
    EXPECT_EQ(overview["player"], "Rin");
    EXPECT_EQ(overview["race"], "Elf");
    EXPECT_EQ(overview["subrace"], "High Elf");
    EXPECT_EQ(overview["background"], "Sage");
    EXPECT_EQ(overview["alignment"], "Neutral Good");
    EXPECT_EQ(overview["xp"], 0) << "letters store the default";
    EXPECT_EQ(overview["classes"], Json::parse(R"([{"name":"Wizard","level":3}])"));
    EXPECT_EQ(sheet.abilities()["int"], 17);
    EXPECT_EQ(sheet.abilities()["str"], 10);
    const Json& combat = sheet.combat();
    EXPECT_EQ(combat["hp"], 8);
    EXPECT_EQ(combat["max_hp"], 9);
    EXPECT_EQ(combat["temp_hp"], 2);
    EXPECT_EQ(combat["ac"], 13);
    EXPECT_EQ(combat["initiative"], -1);
    EXPECT_EQ(combat["speed"], 30) << "an empty speed stores 30";
    EXPECT_EQ(combat["hit_dice"], "1d8");
    EXPECT_EQ(combat["inspiration"], true);
    EXPECT_EQ(sheet.skillsSaves()["saves"], Json::parse(R"(["wis","int"])"));
    EXPECT_EQ(sheet.skillsSaves()["proficiencies"], Json::parse(R"(["arcana","history"])"));
    EXPECT_EQ(sheet.personality()["ideals"], "Knowledge");
    EXPECT_EQ(sheet.personality()["bonds"], "");
    EXPECT_EQ(sheet.personality()["traits"], "curious");
    EXPECT_EQ(sheet.features()["gp"], 15);
    EXPECT_EQ(sheet.features()["sp"], 0);
    EXPECT_EQ(sheet.appearance()["eyes"], "grey");
    EXPECT_EQ(sheet.alliesText(), QStringLiteral("The Harpers")) << "the sheet finds the allies";
    EXPECT_EQ(sheet.story()["text"], "Raised in a library.");
    EXPECT_EQ(sheet.spellcasting()["class"], "Wizard");
    // No spell ability was typed, so it comes from the class.
    EXPECT_EQ(sheet.spellcasting()["ability"], "int");
    EXPECT_EQ(sheet.spellcasting()["save_dc"], 13);
    EXPECT_EQ(sheet.spellcasting()["attack_bonus"], 5);
    EXPECT_EQ(sheet.languages(), QStringList({"Elvish", "Common"}));
    EXPECT_EQ(sheet.treasureText(), QStringLiteral("a silver key"));

    // Reads the encoded text back, so the checks below hold for what is written out and not just
    // for the sheet's own readers.
    const Json document = Json::parse(sheet.encode().toStdString());
    EXPECT_EQ(document["languages"], Json::parse(R"(["Elvish","Common"])")) << "kept at the top level";
    EXPECT_EQ(document["treasure"], "a silver key");
    EXPECT_EQ(document.dump().find("profBonus"), std::string::npos);
    // The search is for 9 without quotes: the value must be written as a number, not as text.
    EXPECT_NE(document["combat"].dump().find("\"max_hp\":9"), std::string::npos);

    const JsonList changes = sheet.changelog();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front()["summary"], "Created");
    EXPECT_EQ(changes.front()["details"], "Level 3 Wizard (Elf)");
}

TEST(CharacterCreatorState, SpellAbilityAndLevelFallBackWhenLeftOpen)
{
    FakeClock clock;
    const auto abilityFor = [&](const char* className, const char* typed) {
        State state = filled();
        state.className = QString::fromLatin1(className);
        state.spellAbility = QString::fromLatin1(typed);
        return state.finishedSheet(clock).spellcasting()["ability"].get<std::string>();
    };
    EXPECT_EQ(abilityFor("Cleric", ""), "wis");
    EXPECT_EQ(abilityFor("Barbarian", "  "), "int") << "a class without spells";
    EXPECT_EQ(abilityFor("Gunslinger", ""), "int") << "a class the rules do not know";
    EXPECT_EQ(abilityFor("Wizard", " cha "), "cha");

    State state = filled();
    // Unlike the hit dice, which take 25 as typed, the stored level is brought into 1 to 20, and
    // text that is no number counts as 1.
    state.level = QStringLiteral("x");
    EXPECT_EQ(state.finalLevel(), 1);
    state.level = QStringLiteral("40");
    EXPECT_EQ(state.finalLevel(), 20);
    State empty;
    EXPECT_EQ(State(empty).languages, QStringList({"Common"}));
    // An emptied list stays empty in the sheet: Common is what a new form starts with, not a
    // default filled in at the end.
    empty.languages.clear();
    EXPECT_EQ(empty.finishedSheet(clock).languages(), QStringList());
}

} // namespace
} // namespace rurevuru
