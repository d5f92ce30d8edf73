/*
 * Checks the rules that turn stored campaign data into the words shown in the hub, without
 * building a widget. Most tests walk a table of inputs and expected texts through static functions
 * of the section bodies, which take a JSON item or a record holding JSON as text. The tables
 * concentrate on missing, null, blank, mistyped and unparsable values, because the sections differ
 * in whether they trim, fall back or keep such a value. Tests that format a time set the local
 * zone first, since the result depends on it.
 */
#include "data/sheet/sheet_data.h"
#include "features/campaigns/hub/sections/achievement_card.h"
#include "features/campaigns/hub/sections/astrology_body.h"
#include "features/campaigns/hub/sections/campaign_notes_hub_body.h"
#include "features/campaigns/hub/sections/characters_hub_body.h"
#include "features/campaigns/hub/sections/entry_list_body.h"
#include "features/campaigns/hub/sections/lore_body.h"
#include "features/campaigns/hub/sections/npcs_hub_body.h"
#include "features/campaigns/hub/sections/places_hub_body.h"
#include "features/campaigns/hub/sections/reminders_hub_body.h"
#include "features/campaigns/hub/sections/safety_hub_body.h"
#include "features/campaigns/hub/sections/sessions_card.h"
#include "features/campaigns/hub/sections/sessions_table.h"
#include "features/campaigns/hub/sections/zodiac_signs.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Takes valid JSON literals only; the malformed texts in this file are put into record fields
// instead, where the function under test has to parse them.
Json doc(const char* text)
{
    return Json::parse(text);
}

TEST(HubBodyRules, SessionStarsTextAndOwnerRole)
{
    struct Case
    {
        bool prompted;
        std::int64_t count;
        const char* text;
    };
    // The count decides before the flag does: two replies are shown even when nobody was prompted.
    // The flag matters only at zero, where it chooses between "Asked" and a dash.
    const Case cases[] = {
        {false, 0, "—"},        {true, 0, "Asked"},      {true, 1, "1 reply"},
        {true, 3, "3 replies"}, {false, 2, "2 replies"},
    };
    for (const Case& c : cases) {
        CalendarSession session;
        session.starsWishesPrompted = c.prompted;
        session.starsWishesCount = c.count;
        EXPECT_EQ(SessionsTable::starsText(session), QString::fromUtf8(c.text)) << c.text;
    }
    // An empty role counts as the owner's. Case is ignored but spaces are not, so " owner" with
    // its leading space is refused.
    EXPECT_TRUE(SessionsCard::isOwnerRole(QString()));
    EXPECT_TRUE(SessionsCard::isOwnerRole(QStringLiteral("OWNER")));
    EXPECT_FALSE(SessionsCard::isOwnerRole(QStringLiteral("Player")));
    EXPECT_FALSE(SessionsCard::isOwnerRole(QStringLiteral(" owner")));
    // The space, the ampersand and the equals sign must be escaped, or the scope would split into
    // further query parameters.
    EXPECT_EQ(SessionsCard::calendarPath(QStringLiteral("a b&c=d")),
              QStringLiteral("/calendar?scope=a%20b%26c%3Dd"));

    test::ScopedTimeZone zone("Etc/GMT-1"); // one hour east of UTC
    // 15:04 UTC is 16:04 in this zone, shown on the twelve-hour clock as 4:04 PM.
    EXPECT_EQ(SessionsTable::whenFmt(*Timestamp::parse(QStringLiteral("2025-03-01T15:04:00Z"))),
              QStringLiteral("Mar 1, 2025 4:04 PM"));
}

TEST(HubBodyRules, EntryAndLoreLabels)
{
    struct Case
    {
        const char* item;
        const char* title;
        const char* subtitle;
    };
    // "Untitled" stands in for a missing or null name, but a name that is present and empty stays
    // empty. Blank notes collapse to nothing, while " padded " keeps its spaces: the text is
    // tested for blankness, not trimmed.
    const Case cases[] = {
        {R"({"notes":"x"})", "Untitled", "x"},
        {R"({"name":null,"notes":"   "})", "Untitled", ""},
        {R"({"name":"","notes":" padded "})", "", " padded "},
        {R"({"name":7,"notes":5})", "7", "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryListBody::titleOf(doc(c.item), QStringLiteral("name")), QString::fromUtf8(c.title))
            << c.item;
        EXPECT_EQ(EntryListBody::subtitleOf(doc(c.item), QStringLiteral("notes")),
                  QString::fromUtf8(c.subtitle))
            << c.item;
    }
    EXPECT_EQ(LoreBody::titleOf(doc("{}")), QStringLiteral("Lore"));
    // Only the JSON boolean true marks an entry secret; the text "true" and the number 1 do not.
    EXPECT_TRUE(LoreBody::isSecret(doc(R"({"secret":true})")));
    EXPECT_FALSE(LoreBody::isSecret(doc(R"({"secret":"true"})")));
    EXPECT_FALSE(LoreBody::isSecret(doc(R"({"secret":1})")));

    // The pairs sit on both sides of each breakpoint: three columns begin at 640 and six at 900,
    // with the limit itself belonging to the wider layout.
    EXPECT_EQ(ZodiacGrid::columnsFor(639), 2);
    EXPECT_EQ(ZodiacGrid::columnsFor(640), 3);
    EXPECT_EQ(ZodiacGrid::columnsFor(899), 3);
    EXPECT_EQ(ZodiacGrid::columnsFor(900), 6);
    // Spot checks at indices 8 and 11, the ninth and twelfth signs, notice a list that has been
    // reordered or shortened.
    EXPECT_EQ(zodiacSigns()[8].name, QStringLiteral("Sagittarius"));
    EXPECT_EQ(zodiacSigns()[11].blurb, QStringLiteral("Dreams leak into daylight."));
}

TEST(HubBodyRules, PeopleLabels)
{
    struct Case
    {
        const char* data;
        const char* acHp;
    };
    // The short keys have longer alternatives, and a null "ac" falls through to "armor_class".
    // Without a usable value armor class is 10 and hit points are 0, which also covers an array
    // and text that doesn't parse.
    const Case npcs[] = {
        {R"({"armor_class":15,"hit_points":22})", "15 / 22"},
        {R"({"ac":null,"armor_class":12})", "12 / 0"},
        {R"({"ac":"14","hp":7})", "14 / 7"},
        {"{}", "10 / 0"},
        {"[1,2]", "10 / 0"},
        {"not json", "10 / 0"},
    };
    for (const Case& c : npcs) {
        Npc npc;
        npc.dataJson = QString::fromUtf8(c.data);
        EXPECT_EQ(NpcsHubBody::acHp(npc), QString::fromUtf8(c.acHp)) << c.data;
    }
    EXPECT_EQ(NpcsHubBody::fullSheetLine(1), QStringLiteral("1 full sheet — manage on NPCs."));
    EXPECT_EQ(NpcsHubBody::fullSheetLine(3), QStringLiteral("3 full sheets — manage on NPCs."));

    struct Sheet
    {
        const char* json;
        const char* race;
        const char* className;
        const char* level;
    };
    // The subrace is shown only beside a race, so a blank race hides "High Elf" too. In the second
    // sheet the blank first class gives a dash although Rogue follows, yet the levels still add
    // up: 2 + 1 = 3. A class name that isn't blank keeps its spaces, and an unparsable sheet gives
    // dashes throughout, the level included.
    const Sheet sheets[] = {
        {R"({"overview":{"race":"Elf","subrace":"High Elf","classes":[{"name":"Wizard","level":3}]}})",
         "Elf (High Elf)", "Wizard", "3"},
        {R"({"overview":{"race":" ","subrace":"High Elf","classes":[{"name":" ","level":2},{"name":"Rogue","level":1}]}})",
         "—", "—", "3"},
        {R"({"overview":{"race":"Dwarf","classes":[{"name":" Cleric ","level":1}]}})", "Dwarf", " Cleric ",
         "1"},
        {"not json", "—", "—", "—"},
    };
    for (const Sheet& s : sheets) {
        Character character;
        character.sheetJson = QString::fromUtf8(s.json);
        const CharactersHubBody::Labels labels = CharactersHubBody::labelsOf(character);
        EXPECT_EQ(labels.race, QString::fromUtf8(s.race)) << s.json;
        EXPECT_EQ(labels.className, QString::fromUtf8(s.className)) << s.json;
        EXPECT_EQ(labels.level, QString::fromUtf8(s.level)) << s.json;
    }
}

TEST(HubBodyRules, PlacesCellsAndSavedPlace)
{
    // The name is no substitute here: a place with nothing but a name gets a dash in both cells.
    EXPECT_EQ(PlacesHubBody::typeCell(doc(R"({"name":"Place","notes":""})")), QStringLiteral("—"));
    EXPECT_EQ(PlacesHubBody::summaryCell(doc(R"({"name":"Place","notes":""})")), QStringLiteral("—"));
    // Without a summary key the notes are used, trimmed.
    EXPECT_EQ(PlacesHubBody::summaryCell(doc(R"({"notes":" Old walls "})")), QStringLiteral("Old walls"));
    // An empty summary that is present does not fall back.
    EXPECT_EQ(PlacesHubBody::summaryCell(doc(R"({"summary":"","notes":"x"})")), QStringLiteral("—"));
    EXPECT_EQ(PlacesHubBody::typeCell(doc(R"({"type":" Region "})")), QStringLiteral("Region"));

    // A blank name yields no place at all, so a caller must test the result before dereferencing
    // it.
    EXPECT_FALSE(PlacesHubBody::savedPlace(QStringLiteral("  "), {}, {}, {}));
    // The blank type becomes "Landmark", while the other fields are merely trimmed.
    const Json saved = *PlacesHubBody::savedPlace(QStringLiteral(" Keep "), QStringLiteral(" "),
                                                  QStringLiteral(" s "), QStringLiteral(" n "));
    // Comparing the dumped text also pins the order of the keys, which a comparison of JSON values
    // might not.
    EXPECT_EQ(saved.dump(), R"({"name":"Keep","type":"Landmark","summary":"s","notes":"n"})");
}

TEST(HubBodyRules, SafetyRemindersAchievementsAndNotes)
{
    EXPECT_EQ(SafetyHubBody::countLine(0), QStringLiteral("No private safety messages yet."));
    EXPECT_EQ(SafetyHubBody::countLine(1), QStringLiteral("1 private message."));
    EXPECT_EQ(SafetyHubBody::countLine(2), QStringLiteral("2 private messages."));
    EXPECT_EQ(SafetyHubBody::signalOf(doc("{}")), QStringLiteral("Note"));
    EXPECT_EQ(SafetyHubBody::textOf(doc(R"({"body":"b"})")), QStringLiteral("b"));
    // A blank reply counts as missing and lets "gm_reply" through; a reply with text wins over it.
    EXPECT_EQ(SafetyHubBody::replyOf(doc(R"({"reply":"  ","gm_reply":"ok"})")), QStringLiteral("ok"));
    EXPECT_EQ(SafetyHubBody::replyOf(doc(R"({"reply":"yes","gm_reply":"ok"})")), QStringLiteral("yes"));

    struct Reminder
    {
        const char* item;
        const char* title;
        const char* subtitle;
        bool done;
    };
    // The body wins over the name as title, and the due text over the notes as subtitle. With none
    // of them the title stays empty but the subtitle is a dash. Done needs the boolean true, so 1
    // and "true" leave a reminder open.
    const Reminder reminders[] = {
        {R"({"name":"n","body":"b","due":" Friday ","notes":"x","done":true})", "b", "Friday", true},
        {R"({"name":"n","notes":"later","done":1})", "n", "later", false},
        {R"({"done":"true"})", "", "—", false},
    };
    for (const Reminder& r : reminders) {
        EXPECT_EQ(RemindersHubBody::titleOf(doc(r.item)), QString::fromUtf8(r.title)) << r.item;
        EXPECT_EQ(RemindersHubBody::subtitleOf(doc(r.item)), QString::fromUtf8(r.subtitle)) << r.item;
        EXPECT_EQ(RemindersHubBody::isDone(doc(r.item)), r.done) << r.item;
    }

    struct Award
    {
        const char* item;
        const char* title;
        const char* status;
        int recipients;
    };
    // Recipients count only when they come as an array: one entry makes the award "Earned", while
    // a plain string gives 0 recipients and leaves it "Open". A status that is present wins over
    // the derived one, and a title wins over a name.
    const Award awards[] = {
        {R"({"name":"Award","notes":""})", "Award", "Open", 0},
        {R"({"title":"Slayer","name":"x","awarded_to":["The party"]})", "Slayer", "Earned", 1},
        {R"({"status":"Pending","awarded_to":"The party"})", "Achievement", "Pending", 0},
        {R"({"awarded_to":"Rin"})", "Achievement", "Open", 0},
    };
    for (const Award& a : awards) {
        EXPECT_EQ(AchievementCard::titleOf(doc(a.item)), QString::fromUtf8(a.title)) << a.item;
        EXPECT_EQ(AchievementCard::statusOf(doc(a.item)), QString::fromUtf8(a.status)) << a.item;
        EXPECT_EQ(AchievementCard::awardedOf(doc(a.item)).size(), a.recipients) << a.item;
    }

    // Stays in force to the end of the test, so the note times below are formatted in it.
    test::ScopedTimeZone zone("Etc/GMT-1"); // one hour east of UTC
    struct Note
    {
        const char* item;
        const char* author;
        const char* time;
    };
    // A time that can't be parsed is shown as written, and a missing one becomes a dash. A missing
    // author reads "Player", while a numeric one is turned into text.
    const Note notes[] = {
        {R"({"author":"Rin","at":"2025-03-01T15:04:00Z"})", "Rin", "Mar 1, 2025 4:04 PM"},
        {R"({"at":"yesterday"})", "Player", "yesterday"},
        {R"({"author":3})", "3", "—"},
    };
    for (const Note& n : notes) {
        EXPECT_EQ(CampaignNotesHubBody::authorOf(doc(n.item)), QString::fromUtf8(n.author)) << n.item;
        EXPECT_EQ(CampaignNotesHubBody::timeOf(doc(n.item)), QString::fromUtf8(n.time)) << n.item;
    }
}

} // namespace
} // namespace rurevuru
