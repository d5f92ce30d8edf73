/*
 * Pins the rules behind a combatant card, first as plain functions from text and numbers to
 * results, then as writes against a real store. The first group covers how stored conditions,
 * typed numbers and HP are read, bounded and worded. The second, built on CombatantCardStoreTest,
 * checks what adjusting, death saves, removal, pushing HP back to a character or NPC and adding a
 * party leave in the rows and the combat log. Combatants are copies there, so the tests read them
 * again after each write that matters. Failure cases also check that the log gained no line.
 */
#include "data/store/app_database.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/combat/combatant_card_state.h"
#include "features/combat/combatant_push.h"
#include "features/combat/party_roster.h"
#include "support/fake_seams.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace rurevuru {
namespace {

// The ends of the 64-bit range, where a plain addition or negation would overflow.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// The largest 64-bit value has 19 digits, so these 25 cannot be read as one. They stand for input
// that is all digits and still no usable number.
const QString k25Digits = QStringLiteral("1234567890123456789012345");

using test::readNow;

// The order is part of the contract: both ends, the size and index 11 are pinned, so a name added,
// dropped or moved past Prone shows up here.
TEST(CombatantCardRules, ConditionNamesAreTheFifteenInTableOrder)
{
    const QStringList& names = CombatantCardState::combatConditionNames();
    ASSERT_EQ(names.size(), 15);
    EXPECT_EQ(names.first(), QStringLiteral("Blinded"));
    EXPECT_EQ(names.at(11), QStringLiteral("Prone"));
    EXPECT_EQ(names.last(), QStringLiteral("Unconscious"));
}

// Anything but a JSON list reads as no conditions, be it an object, a bare string, broken text or
// an empty string. Within a list nothing is dropped: 1 and null become the texts "1" and "null",
// and unknown names and duplicates stay in their order.
TEST(CombatantCardRules, ConditionsReadOnlyAList)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("[]"), {}},
        {QStringLiteral(R"(["Prone","Stunned"])"), {"Prone", "Stunned"}},
        {QStringLiteral(R"([1, null, "Prone"])"), {"1", "null", "Prone"}},
        {QStringLiteral(R"(["Hexed by Baba","Prone","Prone"])"), {"Hexed by Baba", "Prone", "Prone"}},
        {QStringLiteral("{}"), {}},
        {QStringLiteral(R"("Prone")"), {}},
        {QStringLiteral("not json"), {}},
        {QString(), {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CombatantCardState::conditions(text), expected) << text.toStdString();
}

// The stored text is read by the same rules as above and written out again as a list of strings.
// That is why [1, null, "Prone"] without Prone comes back as ["1","null"]. Of two equal names only
// the first goes, so ["Prone","Hexed","Prone"] still ends in Prone, and a new name goes to the
// end.
TEST(CombatantCardRules, ToggleRemovesTheFirstOccurrenceOrAppends)
{
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("[]"), QStringLiteral("Prone"), QStringLiteral(R"(["Prone"])")},
        {QStringLiteral(R"(["Prone"])"), QStringLiteral("Prone"), QStringLiteral("[]")},
        {QStringLiteral(R"(["Prone","Hexed","Prone"])"), QStringLiteral("Prone"),
         QStringLiteral(R"(["Hexed","Prone"])")},
        // Unknown names stay, and a toggle of a known one keeps them.
        {QStringLiteral(R"(["Hexed"])"), QStringLiteral("Stunned"), QStringLiteral(R"(["Hexed","Stunned"])")},
        // What is not a list is replaced by a list of the toggled name.
        {QStringLiteral("{}"), QStringLiteral("Prone"), QStringLiteral(R"(["Prone"])")},
        {QStringLiteral("not json"), QStringLiteral("Prone"), QStringLiteral(R"(["Prone"])")},
        {QStringLiteral(R"([1, null, "Prone"])"), QStringLiteral("Prone"), QStringLiteral(R"(["1","null"])")},
    };
    for (const auto& [text, name, expected] : cases)
        EXPECT_EQ(CombatantCardState::toggledConditions(text, name), expected) << text.toStdString();
    // Twice is as before.
    const QString start = QStringLiteral(R"(["Stunned"])");
    // Holds here because Prone is appended after Stunned and then removed as the only match. With
    // Prone already in front of another name, two toggles would move it to the end.
    EXPECT_EQ(
        CombatantCardState::toggledConditions(
            CombatantCardState::toggledConditions(start, QStringLiteral("Prone")), QStringLiteral("Prone")),
        start);
}

// The result is held within 0 to 9999 and the sum must not wrap. In kMax + 1 a wrapped sum would
// turn negative and be stored as 0 instead of 9999; kMin - kMax is the same trap at the other end.
// The bounds apply even to an amount of 0, so 20000 becomes 9999, and -4 + 1 is -3, which becomes
// 0.
TEST(CombatantCardRules, HpMovesSaturatedAndClamped)
{
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> cases = {
        {3, -5, 0},       {9998, 1, 9999},    {9999, 1, 9999},  {5, 3, 8},       {-4, 1, 0},
        {20000, 0, 9999}, {kMax, kMax, 9999}, {kMin, -kMax, 0}, {kMax, 1, 9999}, {0, kMax, 9999},
    };
    for (const auto& [hp, amount, expected] : cases)
        EXPECT_EQ(CombatantCardState::adjustedHp(hp, amount), expected) << hp << " + " << amount;
}

// Spaces around the number are ignored. Zero, signs on their own, negative numbers and digits
// beyond the 64-bit range give no amount, so a press has nothing to apply. The largest 64-bit
// value still counts, which is why adjustedHp has to cope with it.
TEST(CombatantCardRules, PressAmountIsAWholeNumberAboveZero)
{
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> cases = {
        {QString(), std::nullopt},
        {QStringLiteral("0"), std::nullopt},
        {QStringLiteral("5"), 5},
        {QStringLiteral(" 7 "), 7},
        {QStringLiteral("+"), std::nullopt},
        {QStringLiteral("\u22125"), std::nullopt},
        {QStringLiteral("-5"), std::nullopt},
        {k25Digits, std::nullopt},
        {QStringLiteral("9223372036854775807"), kMax},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CombatantCardState::pressAmount(text), expected) << text.toStdString();
}

// An empty result means there is nothing to write, either because the text is no number or because
// it equals the stored 12, with or without spaces. Zero and negative numbers are valid
// initiatives, so 0 must come back as a value and not be taken for "nothing".
TEST(CombatantCardRules, InitiativeBoxStoresOnlyANewNumber)
{
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> cases = {
        {QString(), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral("12"), std::nullopt}, // the stored value
        {QStringLiteral(" 12 "), std::nullopt},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("0"), 0},
        {QStringLiteral("20"), 20},
        {k25Digits, std::nullopt},
        {QStringLiteral("-") + k25Digits, std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CombatantCardState::initiativeToStore(text, 12), expected) << text.toStdString();
}

// Each field falls back on its own: one that does not read keeps the stored value while the others
// still change. The texts are given in the order name, initiative, AC, HP, maximum HP, followed by
// the hidden flag.
TEST(CombatantCardRules, DialogKeepsWhatDoesNotRead)
{
    Combatant stored;
    stored.name = QStringLiteral("Goblin");
    stored.initiative = 12;
    stored.ac = 13;
    stored.hp = 7;
    stored.maxHp = 7;
    // A name of spaces keeps Goblin, "+5" reads as 5 and " 15 " as 15. The empty HP and the
    // 25-digit maximum both keep 7.
    const auto changes =
        CombatantCardState::editedChanges(stored, {QStringLiteral("   "), QStringLiteral("+5"),
                                                   QStringLiteral(" 15 "), QString(), k25Digits, true});
    EXPECT_EQ(changes.name, QStringLiteral("Goblin"));
    EXPECT_EQ(changes.initiative, 5);
    EXPECT_EQ(changes.ac, 15);
    EXPECT_EQ(changes.hp, 7);
    EXPECT_EQ(changes.maxHp, 7);
    EXPECT_EQ(changes.isHidden, true);
    // The dialog has no say over conditions and death saves. They must stay unset in the changes,
    // or saving the dialog would overwrite them.
    EXPECT_FALSE(changes.conditions || changes.deathSavesFail || changes.deathSavesSuccess);

    // The initiative uses the typographic minus (U+2212), which does not read as a number, so 12
    // stays. The plain hyphen in "-12" does read. The name is trimmed at its ends only, so the
    // line break inside it survives.
    const auto other = CombatantCardState::editedChanges(
        stored, {QStringLiteral(" Boss <b>\nline "), QStringLiteral("\u22125"), QStringLiteral("+"),
                 QStringLiteral("-12"), QStringLiteral("20000"), false});
    EXPECT_EQ(other.name, QStringLiteral("Boss <b>\nline"));
    EXPECT_EQ(other.initiative, 12);
    EXPECT_EQ(other.ac, 13);
    EXPECT_EQ(other.hp, -12) << "no bounds through the dialog";
    EXPECT_EQ(other.maxHp, 20000);
}

// The label depends on the type alone, and a type that is neither character nor npc reads as
// Custom. A push also needs a source uuid that is present and not empty, and a custom combatant
// cannot push even when it has one.
TEST(CombatantCardRules, SourceLabelAndPushTarget)
{
    Combatant c;
    for (const auto& [type, source, label, push] :
         std::vector<std::tuple<QString, std::optional<QString>, QString, bool>>{
             {"character", QStringLiteral("c1"), "Sheet", true},
             {"npc", QStringLiteral("n1"), "Lite NPC", true},
             {"npc", std::nullopt, "Lite NPC", false},
             {"npc", QString(), "Lite NPC", false},
             {"custom", QStringLiteral("x"), "Custom", false},
             {"", std::nullopt, "Custom", false}}) {
        c.sourceType = type;
        c.sourceUuid = source;
        EXPECT_EQ(CombatantCardState::sourceLabel(type), label);
        EXPECT_EQ(CombatantCardState::canPush(c), push) << type.toStdString();
    }
}

// The share is HP over maximum, held within 0 and 1. A maximum of zero or less gives 0 and not a
// division, so 5/0 and 5/-3 are both empty; 20/10 is held at 1 and -2/10 at 0.
TEST(CombatantCardRules, HpShareIsEmptyWithoutAMaximum)
{
    Combatant c;
    for (const auto& [hp, max, share] : std::vector<std::tuple<std::int64_t, std::int64_t, double>>{
             {5, 10, 0.5}, {5, 0, 0.0}, {5, -3, 0.0}, {20, 10, 1.0}, {-2, 10, 0.0}, {kMax, kMax, 1.0}}) {
        c.hp = hp;
        c.maxHp = max;
        EXPECT_DOUBLE_EQ(CombatantCardState::hpShare(c), share) << hp << "/" << max;
    }
}

// One set of inputs is checked against the painted texts and the spoken one, so the two cannot
// drift apart. The spoken text goes in a fixed order: Turn, Hidden, source, AC, HP, then the death
// saves or the conditions where there are any.
TEST(CombatantCardRules, WhatTheCardPaintsIsWhatItSays)
{
    struct Case
    {
        // Names the case in a failure message through SCOPED_TRACE; it takes no part in the check.
        const char* what;
        const char* name;
        QString sourceType;
        std::int64_t ac, hp, maxHp, successes, failures;
        bool hidden, current;
        const char* conditions;
        QString shownName, acText, hpText, spoken;
    };
    // Death saves are spoken in the cases with HP at 0 or below, even with no marks yet, and the
    // marks are held at three, so 5 failures read as 3. Each line break character becomes one
    // space, so the \r and U+2028 in a row leave two spaces before Boss. Conditions that are not a
    // list add nothing to the spoken text.
    const std::vector<Case> cases = {
        {"plain", "Goblin", "custom", 12, 7, 7, 0, 0, false, false, "[]", "Goblin", "AC 12", "HP 7 / 7",
         "Custom, AC 12, HP 7 / 7"},
        {"with the turn, hidden", "Ada", "character", 15, 9, 12, 0, 0, true, true, "[]", "Ada", "AC 15",
         "HP 9 / 12", "Turn, Hidden, Sheet, AC 15, HP 9 / 12"},
        {"down, marks kept within three", "Orc", "npc", 13, 0, 15, 1, 5, false, false, "[]", "Orc", "AC 13",
         "HP 0 / 15", "Lite NPC, AC 13, HP 0 / 15, Death saves: 1 successes, 3 failures"},
        {"conditions in stored order", "Bram", "custom", 10, 5, 10, 0, 0, false, true, R"(["Prone","Hexed"])",
         "Bram", "AC 10", "HP 5 / 10", "Turn, Custom, AC 10, HP 5 / 10, Conditions: Prone, Hexed"},
        {"line breaks on one line", "Big\nBad\r\u2028Boss", "custom", -1, -4, 0, 0, 0, false, false,
         "not a list", "Big Bad  Boss", "AC -1", "HP -4 / 0",
         "Custom, AC -1, HP -4 / 0, Death saves: 0 successes, 0 failures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Combatant combatant;
        combatant.name = QString::fromUtf8(c.name);
        combatant.sourceType = c.sourceType;
        combatant.ac = c.ac;
        combatant.hp = c.hp;
        combatant.maxHp = c.maxHp;
        combatant.deathSavesSuccess = c.successes;
        combatant.deathSavesFail = c.failures;
        combatant.isHidden = c.hidden;
        combatant.conditions = QString::fromUtf8(c.conditions);
        EXPECT_EQ(CombatantCardState::shownName(combatant.name), c.shownName);
        EXPECT_EQ(CombatantCardState::acText(combatant), c.acText);
        EXPECT_EQ(CombatantCardState::hpText(combatant), c.hpText);
        EXPECT_EQ(CombatantCardState::spokenDetails(combatant, c.current), c.spoken);
    }
}

// --- Writes against a real store ---

class CombatantCardStoreTest : public ::testing::Test
{
protected:
    // The encounter is a plain copy. The store is told that the fight is active, while the copy's
    // flag and round are set by hand to go with it. Round 3 is not written to the store, so the
    // "R3" the tests expect in the log comes from this copy being passed along.
    void SetUp() override
    {
        encounter = db().createEncounter(QStringLiteral("Bridge"), std::nullopt);
        db().setActiveEncounter(encounter.uuid);
        encounter.isActive = true;
        encounter.round = 3;
    }
    AppDatabase& db() { return store.db; }
    // The new row is found again by name and the first match wins, so names within one test have
    // to differ. Initiative is 10 and AC 12 for each combatant added here, values that later
    // expectations rely on. A miss is reported but does not stop the test, which goes on with a
    // default Combatant.
    Combatant add(const QString& name, std::int64_t hp, std::int64_t maxHp, const QString& type = "custom",
                  const std::optional<QString>& source = std::nullopt)
    {
        db().addCombatant(encounter.uuid, name, type, 10, 12, hp, maxHp, false, source);
        for (const Combatant& c : roster()) {
            if (c.name == name)
                return c;
        }
        ADD_FAILURE() << "not added";
        return {};
    }
    std::vector<Combatant> roster() { return db().combatantsOf(encounter.uuid); }
    // Looks the combatant up by id, since a Combatant held by a test does not follow later writes.
    // If the row is gone the result is a default Combatant, not an error.
    Combatant reread(const Combatant& c)
    {
        for (const Combatant& each : roster()) {
            if (each.id == c.id)
                return each;
        }
        return {};
    }
    // The messages come in the order the query lists them, and the tests take last() as the newest
    // line.
    QStringList log()
    {
        QStringList lines;
        for (const CombatLog& line : readNow(db().watchCombatLog(encounter.uuid)))
            lines << line.message;
        return lines;
    }
    // Replaces the combat part of an otherwise default sheet, so a test states just the combat
    // values it cares about.
    Character character(const QString& name, const Json& combat)
    {
        SheetData sheet;
        sheet.combat() = combat;
        return db().createCharacter(false, name, sheet);
    }
    // Reads the active NPCs afresh for each push, so an NPC archived or saved a moment earlier is
    // seen as it is now.
    CombatantPush::Outcome push(const Combatant& c)
    {
        return CombatantPush::push(db(), store.clock, db().activeNpcs(), encounter, c);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own store and an
    // empty roster.
    test::OpenStore store;
    Encounter encounter;
};

// HP is stored bounded while the log keeps the amount asked for. The goblin has 3 HP and takes 5:
// the row says 0 and the line says "took 5 (HP 0/10)". A heal at the 9999 cap changes nothing but
// still writes its line.
TEST_F(CombatantCardStoreTest, AdjustStoresTheClampAndLogsTheAsk)
{
    Combatant goblin = add(QStringLiteral("Goblin"), 3, 10);
    CombatantCardState::adjust(db(), encounter, goblin, -5, CombatantCardState::took);
    goblin = reread(goblin);
    EXPECT_EQ(goblin.hp, 0);
    Combatant giant = add(QStringLiteral("Giant"), 9998, 9999);
    CombatantCardState::adjust(db(), encounter, giant, 1, CombatantCardState::healed);
    // The first heal brought the row to 9999, so the second has to start from a fresh read and not
    // from the copy that still says 9998.
    CombatantCardState::adjust(db(), encounter, reread(giant), 1, CombatantCardState::healed);
    EXPECT_EQ(reread(giant).hp, 9999);
    CombatantCardState::adjust(db(), encounter, reread(giant), -kMax, CombatantCardState::took);
    EXPECT_EQ(log(), (QStringList{"R3 Goblin took 5 (HP 0/10)", "R3 Giant healed 1 (HP 9999/9999)",
                                  "R3 Giant healed 1 (HP 9999/9999)",
                                  "R3 Giant took 9223372036854775807 (HP 0/9999)"}));
}

// The fourth failure leaves the count at 3. Healing does not clear the marks, which takes
// resetSaves, and neither marks nor the reset write to the log.
TEST_F(CombatantCardStoreTest, SavesStayWithinThreeAndWriteNoLine)
{
    Combatant c = add(QStringLiteral("Bram"), 0, 10);
    const qsizetype lines = log().size();
    // Each call gets the combatant as stored by the one before, so the marks add up from call to
    // call.
    for (int i = 0; i < 4; ++i)
        CombatantCardState::addFailure(db(), reread(c));
    CombatantCardState::addSuccess(db(), reread(c));
    EXPECT_EQ(reread(c).deathSavesFail, 3);
    EXPECT_EQ(reread(c).deathSavesSuccess, 1);
    CombatantCardState::adjust(db(), encounter, reread(c), 4, CombatantCardState::healed);
    EXPECT_EQ(reread(c).deathSavesFail, 3) << "healing keeps the marks";
    CombatantCardState::resetSaves(db(), reread(c));
    EXPECT_EQ(reread(c).deathSavesFail, 0);
    EXPECT_EQ(reread(c).deathSavesSuccess, 0);
    EXPECT_EQ(log().size(), lines + 1) << "only the healing line";
}

// Unlike the HP lines, the removal line has no round in front of it.
TEST_F(CombatantCardStoreTest, RemoveLogsWithoutRound)
{
    const Combatant c = add(QStringLiteral("Bram"), 5, 10);
    CombatantCardState::remove(db(), encounter, c);
    EXPECT_TRUE(roster().empty());
    EXPECT_EQ(log().last(), QStringLiteral("Removed Bram"));
}

// The sheet gets the HP held within 0 to 9999, while its changelog keeps the number the combatant
// had: 20000 is stored as 9999 but noted as "HP set to 20000". The combatant's AC of 12 must not
// reach the sheet, which keeps its 15.
TEST_F(CombatantCardStoreTest, CharacterPushChangesOnlyTheCurrentHp)
{
    const Character ada = character(QStringLiteral("Ada"), {{"hp", 12}, {"max_hp", 31}, {"ac", 15}});
    // INT_MAX + 10 does not fit an int, so narrowing it before the bounds are applied could turn
    // it into a negative number and then 0. The value is put into the name as well, since add()
    // finds its row by name and all five combatants stay in the roster.
    for (const auto& [combatHp, sheetHp] : std::vector<std::pair<std::int64_t, int>>{
             {20000, 9999}, {std::int64_t(INT_MAX) + 10, 9999}, {kMax, 9999}, {-7, 0}, {17, 17}}) {
        Combatant c =
            add(QStringLiteral("Ada %1").arg(combatHp), 1, 31, QStringLiteral("character"), ada.uuid);
        db().updateCombatant(c.id, [&] {
            AppDatabase::CombatantChanges changes;
            changes.hp = combatHp;
            return changes;
        }());
        c = reread(c);
        ASSERT_EQ(push(c), CombatantPush::Outcome::pushed);
        // Decoded from the stored text, so the check covers what was saved and not an object in
        // memory.
        const SheetData sheet = SheetData::decode(db().characterByUuid(ada.uuid)->sheetJson);
        const Json combat = sheet.toJson()["combat"];
        EXPECT_EQ(combat["hp"], sheetHp) << combatHp;
        EXPECT_EQ(combat["max_hp"], 31);
        EXPECT_EQ(combat["ac"], 15);
        const JsonList changes = sheet.changelog();
        // The same character takes all five pushes, so a front entry that matches the current
        // value each time shows that the changelog has its newest entry first.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front()["summary"], "Combat HP push");
        EXPECT_EQ(json::stringOr(changes.front()["details"]),
                  QStringLiteral("HP set to ") + QString::number(combatHp));
        EXPECT_EQ(log().last(), QStringLiteral("Pushed HP to ") + c.name);
    }
}

// Two ways for a source to be missing: a uuid that matches no character, and an NPC that was
// archived after joining. Both give nothingToPush and no log line.
TEST_F(CombatantCardStoreTest, PushToWhatIsGoneDoesNothing)
{
    Combatant gone =
        add(QStringLiteral("Ghost"), 4, 10, QStringLiteral("character"), QStringLiteral("no-such"));
    const Npc npc = db().createNpc(QStringLiteral("Orc"), QStringLiteral(R"({"hp":15,"ac":13})"));
    Combatant orc = add(QStringLiteral("Orc"), 4, 15, QStringLiteral("npc"), npc.uuid);
    db().archiveNpc(npc);
    const qsizetype lines = log().size();
    EXPECT_EQ(push(gone), CombatantPush::Outcome::nothingToPush);
    EXPECT_EQ(push(orc), CombatantPush::Outcome::nothingToPush);
    EXPECT_EQ(log().size(), lines);
    // Archiving keeps the NPC's row, so its data can still be counted to show that the push left
    // it untouched.
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM npcs WHERE data_json = '{\"hp\":15,\"ac\":13}'"), 1);
}

// An NPC takes both HP and AC from the combatant, unlike a character, which takes HP only. The
// expected value is compared as text, so the order of the keys counts too: hp and ac change in
// place, and max_hp and notes stay where they were.
TEST_F(CombatantCardStoreTest, NpcPushKeepsEveryOtherKey)
{
    const Npc npc = db().createNpc(
        QStringLiteral("Orc"), QStringLiteral(R"({"name":"Orc","max_hp":15,"hp":15,"ac":13,"notes":"x"})"));
    Combatant orc = add(QStringLiteral("Orc"), 4, 15, QStringLiteral("npc"), npc.uuid);
    db().updateCombatant(orc.id, [] {
        AppDatabase::CombatantChanges changes;
        changes.ac = 16;
        return changes;
    }());
    // The copy in hand still has AC 12; only the reread one carries the 16 just stored.
    ASSERT_EQ(push(reread(orc)), CombatantPush::Outcome::pushed);
    const std::vector<Npc> npcs = db().activeNpcs();
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs.front().dataJson,
              QStringLiteral(R"({"name":"Orc","max_hp":15,"hp":4,"ac":16,"notes":"x"})"));

    // JSON that is not an object counts as an empty one.
    db().saveNpc(npcs.front(), QStringLiteral("[1,2]"));
    ASSERT_EQ(push(reread(orc)), CombatantPush::Outcome::pushed);
    // Nothing of the list [1,2] is kept: the new object holds the two pushed values and no other
    // key.
    EXPECT_EQ(db().activeNpcs().front().dataJson, QStringLiteral(R"({"hp":4,"ac":16})"));
}

// Text that does not parse at all is treated differently from valid JSON that is not an object.
// The latter is replaced, while broken text is reported as unreadableNpc and kept as it is, so its
// content is not lost.
TEST_F(CombatantCardStoreTest, UnreadableNpcIsLeftAsItIs)
{
    const Npc npc = db().createNpc(QStringLiteral("Orc"), QStringLiteral("{\"hp\": 15, broken"));
    const Combatant orc = add(QStringLiteral("Orc"), 4, 15, QStringLiteral("npc"), npc.uuid);
    const qsizetype lines = log().size();
    EXPECT_EQ(push(orc), CombatantPush::Outcome::unreadableNpc);
    EXPECT_EQ(db().activeNpcs().front().dataJson, QStringLiteral("{\"hp\": 15, broken"));
    EXPECT_EQ(log().size(), lines);
}

// A broken character sheet ends in an exception, where a broken NPC gives an outcome. A caller of
// push therefore has to be ready for both. Neither the sheet nor the log may have changed by then.
TEST_F(CombatantCardStoreTest, UnreadableSheetFailsWithNothingWritten)
{
    const Character ada = character(QStringLiteral("Ada"), {{"hp", 12}});
    // Written with plain SQL because createCharacter takes a SheetData and so offers no way to
    // store broken text.
    Statement(db().ready(), "UPDATE characters SET sheet_json = '{oops' WHERE uuid = ?")
        .bindAll(ada.uuid)
        .run();
    const Combatant c = add(QStringLiteral("Ada"), 4, 31, QStringLiteral("character"), ada.uuid);
    const qsizetype lines = log().size();
    EXPECT_ANY_THROW(push(c));
    EXPECT_EQ(db().characterByUuid(ada.uuid)->sheetJson, QStringLiteral("{oops"));
    EXPECT_EQ(log().size(), lines);
}

// A whole party joins in one write: the page's lists hear of it once, the roster is complete
// in roster order and the log has each one's line in the order they joined; a character
// that fails ends the press with the ones before it kept, still as one write.
TEST_F(CombatantCardStoreTest, APartyJoinsInOneWrite)
{
    // Already in the fight with initiative 10, so the newcomers have to be sorted around it and
    // not just appended.
    add(QStringLiteral("Scout"), 7, 7);
    PartyRoster::Sources sources;
    for (const char* name : {"Ada", "Bram", "Cyl"})
        sources.characters.push_back(character(QLatin1String(name), Json::object()));
    for (const char* name : {"Ogre", "Pixie"})
        sources.npcs.push_back(db().createNpc(QLatin1String(name), QStringLiteral(R"({"hp":9,"ac":11})")));
    store.settle();
    // take() hands over the events counted so far and starts again from zero. Emptying it after
    // settle() leaves the next count to the party alone.
    store.events.take();
    // d20 faces 4, 18, 9, then 2 and 15 for the NPCs; the sheets add nothing.
    test::FakeRandomSource random({3, 17, 8, 1, 14});
    // Characters draw first and NPCs after them, each in list order, so the random values below 20
    // have to be given in that order too.
    const std::optional<int> added = PartyRoster::add(db(), random, encounter, roster(), sources);
    store.settle();
    EXPECT_EQ(added, 5);
    EXPECT_EQ(store.events.take(), 1);
    QStringList order;
    for (const Combatant& c : roster())
        order << c.name + QLatin1Char('/') + QString::number(c.initiative);
    // Roster order is by falling initiative. Scout's 10 lands between Pixie's 15 and Cyl's 9,
    // while the log below keeps the order of joining.
    EXPECT_EQ(order, (QStringList{"Bram/18", "Pixie/15", "Scout/10", "Cyl/9", "Ada/4", "Ogre/2"}));
    // A character with an empty combat part joins with 10/10, and an NPC that has hp but no max_hp
    // takes its hp of 9 for both numbers.
    EXPECT_EQ(log(), (QStringList{
                         "R3 Ada joined (Initiative 4, HP 10/10)", "R3 Bram joined (Initiative 18, HP 10/10)",
                         "R3 Cyl joined (Initiative 9, HP 10/10)", "R3 Ogre joined (Initiative 2, HP 9/9)",
                         "R3 Pixie joined (Initiative 15, HP 9/9)"}));

    PartyRoster::Sources failing;
    failing.characters.push_back(character(QStringLiteral("Dana"), Json::object()));
    // Eel's AC is a text where a number is needed, which makes this character the one that fails,
    // between one that works and one that is not reached.
    failing.characters.push_back(
        character(QStringLiteral("Eel"), json::parse(std::string_view(R"({"ac":"x"})"))));
    failing.characters.push_back(character(QStringLiteral("Fay"), Json::object()));
    store.settle();
    store.events.take();
    EXPECT_EQ(PartyRoster::add(db(), random, encounter, roster(), failing), std::nullopt);
    store.settle();
    EXPECT_EQ(store.events.take(), 1);
    // The six from before and Dana. Fay would make eight, so the count shows that the press ended
    // at Eel.
    EXPECT_EQ(roster().size(), 7u);
    // Dana's line is the last one, so Eel left nothing in the log. The five values given to the
    // fake are spent by now, and her 15 matches the last of them.
    EXPECT_EQ(log().last(), QStringLiteral("R3 Dana joined (Initiative 15, HP 10/10)"));
}

} // namespace
} // namespace rurevuru
