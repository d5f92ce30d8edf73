/*
 * Checks the rules of the combat page that need neither window nor database: which encounter is on
 * screen and for which campaign, whose turn comes next, how log lines are written, split and
 * saved, and how a sheet or typed text becomes numbers. Short builders fill just the fields a test
 * needs, and tables run many inputs through the same function, several of them with SCOPED_TRACE
 * to name the failing row.
 */
#include "features/combat/combat_derived.h"
#include "features/combat/combat_log_text.h"
#include "features/combat/party_roster.h"
#include "features/combat/turn_step.h"
#include "support/fake_seams.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The uuid doubles as the name. The defaults, round 1 and turn 0, stand for a fight at its first
// combatant.
Encounter encounter(const QString& uuid, bool active, std::optional<QString> campaign = std::nullopt,
                    std::int64_t round = 1, std::int64_t turn = 0)
{
    Encounter e;
    e.uuid = uuid;
    e.name = uuid;
    e.isActive = active;
    e.campaignUuid = std::move(campaign);
    e.round = round;
    e.turnIndex = turn;
    return e;
}

Campaign campaign(const QString& uuid, const QString& name)
{
    Campaign c;
    c.uuid = uuid;
    c.name = name;
    return c;
}

EntityPin pinOf(const QString& type, const QString& id)
{
    EntityPin p;
    p.entityType = type;
    p.entityId = id;
    return p;
}

Combatant combatant(const QString& name)
{
    Combatant c;
    c.uuid = name;
    c.name = name;
    return c;
}

QStringList uuidsOf(const std::vector<Encounter>& list)
{
    QStringList out;
    for (const Encounter& e : list)
        out << e.uuid;
    return out;
}

// A selected encounter that exists is shown; otherwise the active one is, otherwise none. The
// scope is the campaign of what is shown, or the first campaign when that gives none, and the
// others are the remaining ended encounters of that scope. With no campaigns, every ended
// encounter is listed.
TEST(CombatDerived, ShownScopeAndOthers)
{
    const std::vector<Campaign> campaigns = {campaign("c-a", "Ashes"), campaign("c-b", "Brine")};
    // Newest first, as the store delivers them.
    const std::vector<Encounter> encounters = {
        encounter("live-b", true, "c-b"), encounter("old-a", false, "c-a"),  encounter("old-b", false, "c-b"),
        encounter("loose", false),        encounter("old-b2", false, "c-b"),
    };
    struct Case
    {
        const char* name;
        std::vector<Encounter> encounters;
        std::vector<Campaign> campaigns;
        std::optional<QString> selected;
        std::optional<QString> shown;
        QString campaignName;
        std::optional<QString> scope;
        QStringList others;
        // True where the list holds an active encounter, whichever one is shown: with "old-a"
        // selected it is still true because of live-b.
        bool live;
    };
    // In the first row live-b sets the scope c-b, so old-b and old-b2 are listed, while old-a
    // belongs to c-a and loose to none. The rows that start at begin() + 1 leave out live-b, the
    // one active encounter, so that nothing is shown.
    const std::vector<Case> cases = {
        {"the active one shows and scopes to its campaign",
         encounters,
         campaigns,
         std::nullopt,
         "live-b",
         "Brine",
         "c-b",
         {"old-b", "old-b2"},
         true},
        {"a saved selection shows whatever its state",
         encounters,
         campaigns,
         "old-a",
         "old-a",
         "Ashes",
         "c-a",
         {},
         true},
        {"a selection naming nothing falls back",
         encounters,
         campaigns,
         "gone",
         "live-b",
         "Brine",
         "c-b",
         {"old-b", "old-b2"},
         true},
        {"an encounter without campaign scopes to the first campaign",
         encounters,
         campaigns,
         "loose",
         "loose",
         "Ashes",
         "c-a",
         {"old-a"},
         true},
        {"nothing shown: the first campaign by name",
         {encounters.begin() + 1, encounters.end()},
         campaigns,
         std::nullopt,
         std::nullopt,
         "Ashes",
         "c-a",
         {"old-a"},
         false},
        {"no campaign at all: every ended one",
         {encounters.begin() + 1, encounters.end()},
         {},
         std::nullopt,
         std::nullopt,
         "your campaign",
         std::nullopt,
         {"old-a", "old-b", "loose", "old-b2"},
         false},
        {"a blank campaign name reads as yours",
         {encounter("x", true, "c-blank")},
         {campaign("c-blank", "  ")},
         std::nullopt,
         "x",
         "your campaign",
         "c-blank",
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CombatDerived d = CombatDerived::derive(c.encounters, c.campaigns, {}, c.selected);
        EXPECT_EQ(d.shown ? std::optional<QString>(d.shown->uuid) : std::nullopt, c.shown);
        EXPECT_EQ(d.campaignName(), c.campaignName);
        EXPECT_EQ(d.scopeId, c.scope);
        QStringList expected = c.others;
        expected.removeAll(c.shown.value_or(QString()));
        EXPECT_EQ(uuidsOf(d.others), expected);
        EXPECT_EQ(d.liveAvailable, c.live);
    }
}

// Opened from a session, the page works for that session's campaign while no encounter of
// another campaign is on screen; opened any other way it keeps to the first by name.
TEST(CombatDerived, TheCampaignThePageWasOpenedFor)
{
    const std::vector<Campaign> campaigns = {campaign("c-a", "Ashes"), campaign("c-b", "Brine")};
    struct Case
    {
        const char* name;
        std::vector<Encounter> encounters;
        std::optional<QString> selected;
        // The campaign the page was opened for, passed as the last argument of derive(). It is a
        // wish: a chosen encounter goes before it, and so does a live encounter of another
        // campaign when the asked one has none.
        std::optional<QString> asked;
        std::optional<QString> shown;
        std::optional<QString> scope;
        QStringList others;
    };
    const std::vector<Encounter> ended = {encounter("old-a", false, "c-a"), encounter("old-b", false, "c-b")};
    // With live-a and live-b both active, asking for c-b shows live-b although live-a stands
    // first. "gone" matches no stored campaign and falls to c-a. loose has no campaign, so here
    // the scope is the asked c-b, where the test above fell back to the first.
    const std::vector<Case> cases = {
        {"nothing shown: the asked campaign", ended, std::nullopt, "c-b", std::nullopt, "c-b", {"old-b"}},
        {"not asked: the first by name", ended, std::nullopt, std::nullopt, std::nullopt, "c-a", {"old-a"}},
        {"asked for a campaign not stored: the first by name",
         ended,
         std::nullopt,
         "gone",
         std::nullopt,
         "c-a",
         {"old-a"}},
        {"another campaign's live encounter shows and scopes",
         {encounter("live-a", true, "c-a"), encounter("old-b", false, "c-b")},
         std::nullopt,
         "c-b",
         "live-a",
         "c-a",
         {}},
        {"the asked campaign's live encounter shows before a newer one",
         {encounter("live-a", true, "c-a"), encounter("live-b", true, "c-b")},
         std::nullopt,
         "c-b",
         "live-b",
         "c-b",
         {}},
        {"a chosen encounter still wins", ended, "old-a", "c-b", "old-a", "c-a", {}},
        {"an encounter of no campaign leaves the asked one",
         {encounter("loose", true), encounter("old-b", false, "c-b")},
         std::nullopt,
         "c-b",
         "loose",
         "c-b",
         {"old-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CombatDerived d = CombatDerived::derive(c.encounters, campaigns, {}, c.selected, c.asked);
        EXPECT_EQ(d.shown ? std::optional<QString>(d.shown->uuid) : std::nullopt, c.shown);
        EXPECT_EQ(d.scopeId, c.scope);
        EXPECT_EQ(d.scopeCampaign ? std::optional<QString>(d.scopeCampaign->uuid) : std::nullopt, c.scope);
        EXPECT_EQ(uuidsOf(d.others), c.others);
    }
}

TEST(CombatDerived, PinnedAfterNormalisingTheType)
{
    const std::vector<Encounter> list = {encounter("e1", true)};
    // "combat" counts as another word for an encounter, and the type is trimmed and compared
    // without regard to case.
    EXPECT_TRUE(CombatDerived::derive(list, {}, {pinOf("combat", "e1")}, std::nullopt).pinned);
    EXPECT_TRUE(CombatDerived::derive(list, {}, {pinOf(" Encounter ", "e1")}, std::nullopt).pinned);
    EXPECT_FALSE(
        CombatDerived::derive(list, {}, {pinOf("npc", "e1"), pinOf("encounter", "e2")}, std::nullopt).pinned);
}

TEST(CombatDerived, EndedDateIsShortUsEnglishInLocalTime)
{
    // The zone must be fixed because the text follows local time: 05:00 UTC less eight hours is
    // 21:00 on March 3. Held in a named variable, it lasts to the end of the test.
    const test::ScopedTimeZone zone("America/Los_Angeles");
    // 2025-03-04 05:00 UTC is still March 3 in California.
    EXPECT_EQ(endedFmt(Timestamp::fromUtcMicros(1'741'064'400'000'000)), QStringLiteral("Mar 3"));
    EXPECT_EQ(combatantCountText(1), QStringLiteral("1 combatant"));
    EXPECT_EQ(combatantCountText(0), QStringLiteral("0 combatants"));
}

TEST(TurnStep, StepsAndWraps)
{
    const std::vector<Combatant> three = {combatant("Ada"), combatant("Bram"), combatant("Cyl")};
    struct Case
    {
        std::int64_t round, turn;
        std::int64_t newRound, newTurn;
        const char* line;
    };
    // The next index is turn + 1 while that names a combatant: 1 becomes 2 of three. Past the end
    // the turn goes to 0 and the round up by one, so turn 2 in round 1 gives round 2, and turn 7
    // in round 4 gives round 5. INT64_MAX is there because adding one to it would overflow.
    const std::vector<Case> cases = {
        {1, 0, 1, 1, "R1 Bram\u2019s turn"},
        {1, 1, 1, 2, "R1 Cyl\u2019s turn"},
        {1, 2, 2, 0, "R2 Ada\u2019s turn"},
        {4, 7, 5, 0, "R5 Ada\u2019s turn"},  // left past the end by a removal
        {2, -9, 3, 0, "R3 Ada\u2019s turn"}, // nonsense from elsewhere never indexes outside
        {3, INT64_MAX, 4, 0, "R4 Ada\u2019s turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        const std::optional<TurnStep> step =
            TurnStep::next(encounter("e", true, std::nullopt, c.round, c.turn), three);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->round, c.newRound);
        EXPECT_EQ(step->turnIndex, c.newTurn);
        EXPECT_EQ(step->line, QString::fromUtf8(c.line));
    }
    // Without combatants there is no next turn, and the caller gets an empty optional instead of
    // an index.
    EXPECT_FALSE(TurnStep::next(encounter("e", true), {}));
}

TEST(CombatLogText, SplitsLines)
{
    struct Case
    {
        const char* message;
        const char* label;
        const char* text;
    };
    // A label is a capital R, digits, blank space and then some text; the blanks around both are
    // dropped. If a part is missing, as in "R5" or "R Ada", the label comes from the round passed
    // in, here 7, and the message stays untouched, outer blanks included.
    const std::vector<Case> cases = {
        {"R1 Encounter started", "R1", "Encounter started"},
        {"R12    Ada\u2019s turn", "R12", "Ada\u2019s turn"},
        {"  R3 spaced  ", "R3", "spaced"},
        {"R2 first\nsecond", "R2", "first\nsecond"},
        {"Encounter ended", "R7", "Encounter ended"},
        {"R Ada", "R7", "R Ada"},
        {"R5", "R7", "R5"},
        {"r5 lower", "R7", "r5 lower"},
        {"  Removed Orc ", "R7", "  Removed Orc "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const LogSplit split = splitLog(QString::fromUtf8(c.message), 7);
        EXPECT_EQ(split.label, QString::fromUtf8(c.label));
        EXPECT_EQ(split.text, QString::fromUtf8(c.text));
    }
}

TEST(CombatLogText, WholeTextAndFileNames)
{
    std::vector<CombatLog> lines(3);
    lines[0].message = "R1 Encounter started";
    lines[1].message = "R1 two\nlines";
    lines[2].message = "Encounter ended";
    EXPECT_EQ(logText(lines), QStringLiteral("R1 Encounter started\nR1 two\nlines\nEncounter ended"));
    EXPECT_EQ(logText({}), QString());

    // Letters outside ASCII and punctuation other than underscore and hyphen are dropped, not
    // replaced, so a name with slashes and a colon between its letters closes up to "abcd". If
    // nothing is left, the name is "combat".
    const std::vector<std::pair<QString, QString>> names = {
        {"Goblin Ambush", "Goblin Ambush-log.txt"},
        {"?!.,;", "combat-log.txt"},
        {"", "combat-log.txt"},
        {"Bridge fight!", "Bridge fight-log.txt"},
        {QStringLiteral("Caf\u00e9 brawl"), "Caf brawl-log.txt"},
        {"a/b\\c:d", "abcd-log.txt"},
        {"keep_under-score 2", "keep_under-score 2-log.txt"},
    };
    for (const auto& [name, file] : names)
        EXPECT_EQ(combatLogFileName(name), file) << name.toStdString();
}

TEST(CombatLogText, LineForms)
{
    // These lines begin with R, the round and a space, the form splitLog takes apart again.
    EXPECT_EQ(combatLine::started(), QStringLiteral("R1 Encounter started"));
    EXPECT_EQ(combatLine::joined(2, "Orc", -1, 15, 20),
              QStringLiteral("R2 Orc joined (Initiative -1, HP 15/20)"));
    // Names are text, never patterns: a "%1" in a name stays as typed.
    EXPECT_EQ(combatLine::joined(1, "%1 <b>x</b>", 3, 7, 7),
              QStringLiteral("R1 %1 <b>x</b> joined (Initiative 3, HP 7/7)"));
    EXPECT_EQ(combatLine::note(3, "flanked"), QStringLiteral("R3 flanked"));
    EXPECT_EQ(combatLine::turn(1, "Ada"), QString::fromUtf8("R1 Ada\u2019s turn"));
}

TEST(PartyRoster, TypedNumbers)
{
    // Blanks at the ends and a leading sign are accepted, but a digit must follow and nothing else
    // may. Thirty digits exceed 64 bits and give no value instead of a clipped one, and U+0663, a
    // digit outside ASCII, is refused.
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> cases = {
        {"14", 14},
        {" -3 ", -3},
        {"+2", 2},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
        {QStringLiteral("\u0663"), std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(typedWholeNumber(text), value) << text.toStdString();
}

// Initiative is the roll plus the Dexterity modifier plus the bonus: the first row gives 11 + 2 +
// 2 = 15.
TEST(PartyRoster, CharacterEntriesFromSheets)
{
    struct Case
    {
        const char* name;
        const char* sheet;
        // Missing values and nulls differ: absent hp and max_hp give 10, null ones 0, while AC is
        // 10 in both cases. Fractions are cut, not rounded: max_hp 8.9 gives 8.
        std::int64_t initiative, ac, hp, maxHp;
        // Text that is not JSON, or text where a number belongs, makes characterEntry throw; a
        // list or a blank sheet is read as a sheet without entries. The numbers of failing rows
        // are not compared.
        bool fails;
    };
    // Every roll is 11 (the fake answers 10, plus one).
    const std::vector<Case> cases = {
        {"dex 14, bonus 2",
         R"({"abilities":{"dex":14},"combat":{"initiative":2,"ac":15,"hp":9,"max_hp":12}})", 15, 15, 9, 12,
         false},
        {"no combat section", R"({"abilities":{"dex":10}})", 11, 10, 10, 10, false},
        {"blank sheet", "", 11, 10, 10, 10, false},
        {"nulls", R"({"combat":{"initiative":null,"ac":null,"hp":null,"max_hp":null}})", 11, 10, 0, 0, false},
        {"fractions dropped", R"({"combat":{"initiative":1.9,"ac":13.7,"hp":8.2,"max_hp":8.9}})", 12, 13, 8,
         8, false},
        {"a list is no sheet", "[1,2]", 11, 10, 10, 10, false},
        {"not JSON", "{oops", 0, 0, 0, 0, true},
        {"ac as text", R"({"combat":{"ac":"x"}})", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so an earlier roll cannot shift the next one.
        test::FakeRandomSource random({10});
        Character character;
        character.name = "Ada";
        character.sheetJson = c.sheet;
        if (c.fails) {
            EXPECT_ANY_THROW(PartyRoster::characterEntry(character, random));
            continue;
        }
        const RosterEntry e = PartyRoster::characterEntry(character, random);
        EXPECT_EQ(e.initiative, c.initiative);
        EXPECT_EQ(e.ac, c.ac);
        EXPECT_EQ(e.hp, c.hp);
        EXPECT_EQ(e.maxHp, c.maxHp);
    }
}

} // namespace
} // namespace rurevuru
