/*
 * Checks the lookup and formatting behind pinned entries without opening a window. World holds a
 * small table of entities, and its lists() bundles them for pinView(), which turns a pin's type
 * and id into a title, subtitle, kind and route. The remaining tests need no World: they feed
 * plain values to isPinActive(), droppedPins(), PinsTimerBlock::fmt() and PinAvatar. The cases sit
 * in local tables walked by a loop, so another case is one more row.
 */
#include "features/shell/pin_avatar.h"
#include "features/shell/pin_view.h"
#include "features/shell/pins_timer_block.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// EntityPin is filled by position here, with the row id moved behind type and id. Just the drop
// test passes distinct row ids; elsewhere 1 will do.
EntityPin pin(const QString& type, const QString& id, std::int64_t rowId = 1)
{
    return EntityPin{rowId, type, id, 0};
}

Character sheet(const QString& uuid, const QString& name, bool npc, const QString& json)
{
    Character c;
    c.uuid = uuid;
    c.name = name;
    c.isNpc = npc;
    c.sheetJson = json;
    return c;
}

// A small table with one of every kind of entity.
struct World
{
    // The two class levels add up, so "pc" reads "Wizard / Cleric · Lv 5" (3 + 2). The sheet of
    // "bad" does not parse: its name still shows, with an empty subtitle.
    std::vector<Character> characters = {
        sheet(QStringLiteral("pc"), QStringLiteral("Ilsa"), false,
              QStringLiteral(
                  R"({"overview":{"classes":[{"name":"Wizard","level":3},{"name":"Cleric","level":2}]}})")),
        sheet(QStringLiteral("bad"), QStringLiteral("Broken"), false, QStringLiteral("{not json")),
    };
    // An empty class list counts as level 1 ("NPC · Lv 1"), while a sheet that does not parse
    // gives plain "NPC" with no level at all.
    std::vector<Character> sheetNpcs = {
        sheet(QStringLiteral("ns"), QStringLiteral("Mara"), true,
              QStringLiteral(R"({"overview":{"classes":[]}})")),
        sheet(QStringLiteral("badnpc"), QStringLiteral("Vex"), true, QStringLiteral("[[[")),
    };
    // "c3" exists but has no name, so its title is empty. That differs from the unknown id "zz",
    // whose title falls back to "Campaign".
    std::vector<Campaign> campaigns = {
        {QStringLiteral("c1"), QStringLiteral("Fen"), {}, {}, {}, {}, {}, {}},
        {QStringLiteral("c2"), QStringLiteral("Duo"), {}, {}, {}, {}, {}, {}},
        {QStringLiteral("c3"), QString(), {}, {}, {}, {}, {}, {}},
    };
    std::vector<Npc> npcs;
    // The role in the subtitle comes from these rows. "c2" has two players and reads "Player · 2
    // members"; "c1" holds an "OWNER" after a player and keeps that spelling. "c3" has no rows and
    // reads "Owner" without a count.
    std::vector<CampaignMember> members = {
        {QStringLiteral("c2"), std::nullopt, QStringLiteral("A"), QStringLiteral("player")},
        {QStringLiteral("c2"), std::nullopt, QStringLiteral("B"), QStringLiteral("player")},
        {QStringLiteral("c1"), std::nullopt, QStringLiteral("C"), QStringLiteral("player")},
        {QStringLiteral("c1"), std::nullopt, QStringLiteral("D"), QStringLiteral("OWNER")},
    };
    std::vector<Encounter> encounters;
    std::vector<CalendarSession> sessions;

    // One local object is pushed twice per list, so a field that is not set again carries over:
    // "e2" is also called "Ambush". Order matters for the sessions, as "s1" must be pushed before
    // campaignUuid is set or it would stop being a personal one.
    World()
    {
        Npc card;
        card.uuid = QStringLiteral("n1");
        card.name = QStringLiteral("Old Tom");
        // The spaces around "Guard" are trimmed and the null npc_type adds nothing, which leaves
        // "Lite NPC · Guard · Fighter".
        card.dataJson = QStringLiteral(R"({"type":" Guard ","npc_type":null,"class":"Fighter"})");
        npcs.push_back(card);
        card.uuid = QStringLiteral("n2");
        card.name = QStringLiteral("Glitch");
        card.dataJson = QStringLiteral("oops");
        npcs.push_back(card);
        Encounter fight;
        fight.uuid = QStringLiteral("e1");
        fight.name = QStringLiteral("Ambush");
        fight.campaignUuid = QStringLiteral("c1");
        fight.isActive = true;
        fight.round = 3;
        encounters.push_back(fight);
        fight.uuid = QStringLiteral("e2");
        // The campaign of this fight has an empty name, so the subtitle skips that part and reads
        // "Combat · R0". Round 0 is still shown.
        fight.campaignUuid = QStringLiteral("c3");
        fight.isActive = false;
        fight.round = 0;
        encounters.push_back(fight);
        CalendarSession lone;
        lone.uuid = QStringLiteral("s1");
        lone.title = QStringLiteral("Prep");
        lone.startsAt = *Timestamp::parse(QStringLiteral("2026-03-07T19:30:00"));
        sessions.push_back(lone);
        lone.uuid = QStringLiteral("s2");
        lone.title = QStringLiteral("Night 4");
        lone.campaignUuid = QStringLiteral("c1");
        // November 12 tells month from day: the subtitle must end in "11/12". The earlier March 7
        // shows that there are no leading zeros ("3/7").
        lone.startsAt = *Timestamp::parse(QStringLiteral("2026-11-12T19:30:00"));
        sessions.push_back(lone);
    }

    // Filled by position, so this order has to match the declaration of PinLists.
    PinLists lists() const { return {characters, sheetNpcs, campaigns, npcs, members, encounters, sessions}; }
};

TEST(PinView, EveryTypeWithFoundAndMissingEntities)
{
    const World world;
    const QString dot = QStringLiteral(" \u00B7 ");
    const struct
    {
        EntityPin pin;
        const char* title;
        const char* subtitle;
        const char* kind;
        // The id is percent-encoded into a single path segment: "../x y" becomes "..%2Fx%20y", so
        // a slash inside an id cannot add a level to the route.
        const char* route;
    } cases[] = {
        {pin("character", "pc"), "Ilsa", "Wizard / Cleric · Lv 5", "character", "/characters/pc"},
        {pin("Character", "ns"), "Mara", "NPC · Lv 1", "npc", "/characters/ns"},
        {pin("character", "bad"), "Broken", "", "character", "/characters/bad"},
        {pin("character", "badnpc"), "Vex", "NPC", "npc", "/characters/badnpc"},
        {pin("character", "gone"), "Character", "Missing sheet", "character", "/characters/gone"},
        {pin("character", "../x y"), "Character", "Missing sheet", "character", "/characters/..%2Fx%20y"},
        {pin("campaign", "c3"), "", "Campaign · Owner", "campaign", "/campaigns/c3"},
        {pin("campaign", "c2"), "Duo", "Campaign · Player · 2 members", "campaign", "/campaigns/c2"},
        {pin("campaign", "c1"), "Fen", "Campaign · OWNER · 2 members", "campaign", "/campaigns/c1"},
        {pin("campaign", "zz"), "Campaign", "Campaign · Owner", "campaign", "/campaigns/zz"},
        {pin("npc", "n1"), "Old Tom", "Lite NPC · Guard · Fighter", "npc", "/npcs/n1"},
        {pin("npc", "n2"), "Glitch", "Lite NPC", "npc", "/npcs/n2"},
        {pin("npc", "zz"), "NPC", "Lite NPC", "npc", "/npcs/zz"},
        {pin("combat", "e1"), "Ambush", "Live combat · Fen · R3", "combat", "/combat"},
        {pin("encounter", "e2"), "Ambush", "Combat · R0", "combat", "/combat"},
        {pin("encounter", "zz"), "Encounter", "Combat", "combat", "/combat"},
        {pin("calendar_session", "s1"), "Prep", "Session · Personal · 3/7", "session",
         "/calendar/sessions/s1"},
        {pin("session", "s2"), "Night 4", "Session · Fen · 11/12", "session", "/calendar/sessions/s2"},
        {pin("session", "zz"), "Session", "Session · Personal", "session", "/calendar/sessions/zz"},
        {pin("Spellbook", "x"), "Spellbook", "Spellbook", "Spellbook", "/"},
    };
    for (const auto& c : cases) {
        EntityPin p = c.pin;
        const PinView view = pinView(p, world.lists());
        SCOPED_TRACE(p.entityType.toStdString() + " " + p.entityId.toStdString());
        EXPECT_EQ(view.title, QString::fromUtf8(c.title));
        // The table's separator is swapped for the one spelled by code point, so the comparison is
        // made against U+00B7.
        EXPECT_EQ(view.subtitle, QString::fromUtf8(c.subtitle).replace(QStringLiteral(" · "), dot));
        EXPECT_EQ(view.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(view.route, QString::fromUtf8(c.route));
        // An encounter id is present exactly for the kind "combat", even when the pinned encounter
        // "zz" is not found.
        EXPECT_EQ(view.encounterUuid.has_value(), view.kind == QLatin1String("combat"));
    }
}

TEST(PinView, ActiveRowsAndTheDropRule)
{
    // All rows use the id "a". For characters the match ends at a segment border:
    // "/characters/a/edit" is active, "/characters/ab" is not. Combat and session routes match as
    // bare prefixes, so "/combatlog" and "/calendar/sessions/ab" count as active.
    const struct
    {
        const char* type;
        const char* path;
        bool active;
    } cases[] = {
        {"character", "/characters/a", true},
        {"character", "/characters/a/edit", true},
        {"character", "/characters/ab", false},
        {"campaign", "/campaigns/a", true},
        {"npc", "/npcs/a/x", true},
        {"encounter", "/combat", true},
        {"combat", "/combatlog", true},
        {"encounter", "/campaigns/a", false},
        {"session", "/calendar/sessions/ab", true},
        {"calendar_sessions", "/calendar", false},
        {"other", "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPinActive(pin(c.type, "a"), QString::fromUtf8(c.path)), c.active)
            << c.type << " " << c.path;

    const std::vector<EntityPin> three = {pin("npc", "1", 1), pin("npc", "2", 2), pin("npc", "3", 3)};
    // The target is a gap between rows, counted before the dragged row is taken out. For {0, 2},
    // removing "1" leaves "23" and gap 2 becomes 1, giving "213". For {0, 1} the gap becomes 0 and
    // nothing moves.
    const struct
    {
        int from;
        int to;
        const char* order;
    } drops[] = {{0, 3, "231"}, {0, 2, "213"}, {0, 1, "123"}, {0, 0, "123"},
                 {2, 0, "312"}, {2, 1, "132"}, {1, 3, "132"}, {2, 3, "123"}};
    for (const auto& d : drops) {
        QString order;
        for (const EntityPin& p : droppedPins(three, d.from, d.to))
            order += p.entityId;
        EXPECT_EQ(order, QString::fromLatin1(d.order)) << d.from << " to " << d.to;
    }
}

TEST(PinView, TimerDisplayAndAvatar)
{
    // Milliseconds are cut, not rounded, so 3'599'999 is still "59:59". Hours appear from one hour
    // on and do not wrap at a day: 360'000'000 ms is 100 hours. A negative time shows as zero.
    const struct
    {
        std::int64_t ms;
        const char* text;
    } cases[] = {{0, "00:00"},
                 {999, "00:00"},
                 {65'000, "01:05"},
                 {3'599'999, "59:59"},
                 {3'600'000, "01:00:00"},
                 {36'610'000, "10:10:10"},
                 {360'000'000, "100:00:00"},
                 {-5, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(PinsTimerBlock::fmt(c.ms), QString::fromLatin1(c.text)) << c.ms;

    EXPECT_EQ(PinAvatar::letterOf(QStringLiteral("  ilsa")), QStringLiteral("I"));
    EXPECT_EQ(PinAvatar::letterOf(QStringLiteral("   ")), QStringLiteral("?"));
    // This letter lies outside the basic plane and takes two UTF-16 units, so taking the first
    // QChar would return half a character.
    EXPECT_EQ(PinAvatar::letterOf(QStringLiteral("\U0001D4D0bc")), QStringLiteral("\U0001D4D0"));
    EXPECT_EQ(PinAvatar::letterOf(QStringLiteral("\u05E9\u05DC")), QStringLiteral("\u05E9"));
    const AppTokens& tokens = AppTokens::light();
    // Combat blends two theme colours at 0.28, while a kind without a colour of its own gets
    // sidebarPrimary unmixed.
    EXPECT_EQ(PinAvatar::fillFor(QStringLiteral("combat"), tokens),
              lerpColor(tokens.destructive, tokens.sidebarPrimary, 0.28));
    EXPECT_EQ(PinAvatar::fillFor(QStringLiteral("Spellbook"), tokens), tokens.sidebarPrimary);
}

} // namespace
} // namespace rurevuru
