/*
 * Builds the fixed table that drives a campaign's hub, tying each section's texts to the functions
 * that fill its body and, where it has them, run its button or count its subtitle. The functions
 * are plain pointers to members of the bodies and actions classes, so a row holds no state and
 * receives the hub and its own row as arguments when called. That lets one function serve several
 * rows: the generic entry list reads its field names from the row, and the generic add action
 * takes its JSON template from there. The hub walks the table by index, so the order of the rows
 * is also the order in which section cards are made.
 */
#include "features/campaigns/hub/campaign_hub_sections.h"

#include "features/campaigns/hub/hub_section_actions.h"
#include "features/campaigns/hub/hub_section_bodies.h"

namespace rurevuru {

namespace {

using Bodies = HubSectionBodies;
using Actions = HubSectionActions;

// An add button that appends `entry` to the section's list.
HubSectionAction adds(const QString& label, const char* entry)
{
    // The values are matched by position to label, icon, run and entry, so reordering the fields
    // of HubSectionAction would break this line. Only the pointer to the JSON text is stored, not
    // a copy, and the table outlives every call, so callers must pass a string literal or other
    // text that lasts as long as the program. The compiler does not check the JSON inside it. For
    // "Add quest" the text is {"title":"Quest","status":"open"}, which makes a new quest start
    // with the status "open".
    return {label, "plus", &Actions::addEntry, entry};
}

} // namespace

// The table is built on the first call and the same array is returned from then on, so references
// to its rows stay valid until the program ends. Designated initializers must follow the field
// order of CampaignHubSection, and omitted fields keep their defaults: no document key, no button,
// the accordion place. An id may differ from its document key, as "where" stores under "travel",
// so neither can stand in for the other. The entryList values go by position: empty text, title,
// subtitle, date. Timeline thus shows "title", "body" and "date", names its add template must use
// too. A new row needs the array size raised here and in the header.
const std::array<CampaignHubSection, 24>& campaignHubSections()
{
    // clang-format off
    static const std::array<CampaignHubSection, 24> sections = {{
        {.id = QStringLiteral("sessions"), .label = QStringLiteral("Sessions"),
         .desc = QStringLiteral("Session logs with summary, recap, Stars & Wishes, and linked characters, NPCs, and items."),
         .body = &Bodies::sessions, .place = HubSectionPlace::card},
        {.id = QStringLiteral("music"), .label = QStringLiteral("Music"),
         .desc = QStringLiteral("Spotify or YouTube Music playlists for the table. Paste a share link to embed the player."),
         .documentKey = "music", .body = &Bodies::music},
        {.id = QStringLiteral("maps"), .label = QStringLiteral("Maps"),
         .desc = QStringLiteral("Upload a map or image, then drop place names on it. Named pins are added to Places when you save. Scroll or use the buttons to zoom."),
         .documentKey = "maps", .body = &Bodies::maps,
         .trailing = HubSectionAction{QStringLiteral("Add map"), "upload", &Actions::addMap}},
        {.id = QStringLiteral("places"), .label = QStringLiteral("Places"),
         .desc = QStringLiteral("Settlements, dungeons, landmarks, and regions. Add a place here, then pin it on a map."),
         .documentKey = "places", .body = &Bodies::places,
         .trailing = adds(QStringLiteral("Add place"), R"({"name":"Place","notes":""})")},
        {.id = QStringLiteral("where"), .label = QStringLiteral("Where are we"),
         .desc = QStringLiteral("The party’s current stop and the route they have taken. Click the map to drop a marker, or add a named stop to the list."),
         .documentKey = "travel", .body = &Bodies::where,
         .trailing = HubSectionAction{QStringLiteral("Add stop"), "plus", &Actions::addStop}},
        {.id = QStringLiteral("society"), .label = QStringLiteral("Society"),
         .desc = QStringLiteral("Families, organizations, and governments."),
         .documentKey = "society", .body = &Bodies::entryList,
         .trailing = adds(QStringLiteral("Add entry"), R"({"name":"Entry","notes":""})"),
         .entryList = {QStringLiteral("No society entries yet. Use Add to create one."), QStringLiteral("name"), QStringLiteral("notes"), QString()}},
        {.id = QStringLiteral("law"), .label = QStringLiteral("Law"),
         .desc = QStringLiteral("Rules, laws, and municipal code."),
         .documentKey = "law", .body = &Bodies::entryList,
         .trailing = adds(QStringLiteral("Add entry"), R"({"name":"Entry","notes":""})"),
         .entryList = {QStringLiteral("No laws or rules yet. Use Add to create one."), QStringLiteral("name"), QStringLiteral("notes"), QString()}},
        {.id = QStringLiteral("lore"), .label = QStringLiteral("Lore"),
         .desc = QStringLiteral("Factions, faiths, history, and other campaign knowledge."),
         .documentKey = "lore", .body = &Bodies::lore,
         .trailing = adds(QStringLiteral("Add lore"), R"({"title":"Lore","body":"","secret":false})")},
        {.id = QStringLiteral("timeline"), .label = QStringLiteral("Timeline"),
         .desc = QStringLiteral("Ordered history of the campaign world — eras, wars, and turning points."),
         .documentKey = "timeline", .body = &Bodies::entryList,
         .trailing = adds(QStringLiteral("Add event"), R"({"date":"","title":"Event","body":"","secret":false})"),
         .entryList = {QStringLiteral("No timeline events yet. Add world history in chronological order."), QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("date")}},
        {.id = QStringLiteral("quests"), .label = QStringLiteral("Quests"),
         .desc = QStringLiteral("Open and closed objectives for the table. Link them to sessions, places, lore, or NPCs."),
         .documentKey = "quests", .body = &Bodies::entryList,
         .trailing = adds(QStringLiteral("Add quest"), R"({"title":"Quest","status":"open"})"),
         .entryList = {QStringLiteral("No quests yet. Track party goals and mark them done as you play."), QStringLiteral("title"), QStringLiteral("status"), QString()}},
        {.id = QStringLiteral("achievements"), .label = QStringLiteral("Achievements"),
         .desc = QStringLiteral("Create custom awards for this table, then grant them to the party or a linked sheet."),
         .documentKey = "achievements", .body = &Bodies::achievements,
         .trailing = adds(QStringLiteral("Add achievement"), R"({"name":"Award","notes":""})")},
        {.id = QStringLiteral("reminders"), .label = QStringLiteral("Reminders"),
         .desc = QStringLiteral("Table to-dos and upcoming beats. Anyone can add one; mark them done as you play."),
         .documentKey = "reminders", .body = &Bodies::reminders},
        {.id = QStringLiteral("gm-questions"), .label = QStringLiteral("Questions for the GM"),
         .desc = QStringLiteral("Ask the campaign owner between sessions. They get a notification when you post."),
         .documentKey = "gm_questions", .body = &Bodies::questions},
        {.id = QStringLiteral("safety"), .label = QStringLiteral("Safety tools"),
         .desc = QStringLiteral("Private player → GM messages for pause, ouch, redo, fade to black, and check-ins."),
         .documentKey = "safety_messages", .body = &Bodies::safety},
        {.id = QStringLiteral("scholarships"), .label = QStringLiteral("Scholarships"),
         .desc = QStringLiteral("In-world patronage, stipends, and academic awards for the party."),
         .documentKey = "scholarships", .body = &Bodies::entryList,
         .trailing = adds(QStringLiteral("Add scholarship"), R"({"name":"Scholarship","notes":""})"),
         .entryList = {QStringLiteral("Nothing logged yet."), QStringLiteral("name"), QStringLiteral("notes"), QString()}},
        {.id = QStringLiteral("botany"), .label = QStringLiteral("Botany"),
         .desc = QStringLiteral("Plants and herbs found, harvested, or studied in this campaign."),
         .documentKey = "botany", .body = &Bodies::botany,
         .trailing = adds(QStringLiteral("Add plant"), R"({"name":"Plant","rarity":"Common"})")},
        {.id = QStringLiteral("horoscopes"), .label = QStringLiteral("Horoscopes"),
         .desc = QStringLiteral("Personal readings for characters or signs."),
         .documentKey = "horoscopes", .body = &Bodies::entryList,
         .trailing = adds(QStringLiteral("Add horoscope"), R"({"name":"Horoscope","notes":""})"),
         .entryList = {QStringLiteral("Nothing logged yet."), QStringLiteral("name"), QStringLiteral("notes"), QString()}},
        {.id = QStringLiteral("astrology"), .label = QStringLiteral("Astrology"),
         .desc = QStringLiteral("Omens, star signs, and notes about the sky."),
         .documentKey = "astrology", .body = &Bodies::astrology},
        {.id = QStringLiteral("personal-notes"), .label = QStringLiteral("My notes"),
         .desc = QStringLiteral("Private to you — secrets and prep you don’t want the whole table to see."),
         .documentKey = "personal_notes", .body = &Bodies::personalNotes},
        {.id = QStringLiteral("notes"), .label = QStringLiteral("Campaign notes"),
         .desc = QStringLiteral("Shared log for the whole table — plot threads and session recaps."),
         .documentKey = "campaign_notes", .body = &Bodies::campaignNotes},
        {.id = QStringLiteral("members"), .label = QStringLiteral("Members"),
         .desc = QStringLiteral("Players at this table"),
         .body = &Bodies::members,
         .trailing = HubSectionAction{QStringLiteral("Invite"), "user-plus", &Actions::invite},
         .subtitle = &Bodies::playerCount},
        {.id = QStringLiteral("characters"), .label = QStringLiteral("Characters"),
         .desc = QStringLiteral("Linked player sheets"),
         .body = &Bodies::characters,
         .trailing = HubSectionAction{QStringLiteral("Connections"), "link", &Actions::showCharacters},
         .subtitle = &Bodies::linkedSheetCount},
        {.id = QStringLiteral("npcs"), .label = QStringLiteral("NPCs"),
         .desc = QStringLiteral("NPC sheets and lite cards"),
         .body = &Bodies::npcs,
         .trailing = HubSectionAction{QStringLiteral("Manage NPCs"), "users", &Actions::showNpcs},
         .subtitle = &Bodies::npcCount},
        {.id = QStringLiteral("activity"), .label = QStringLiteral("Activity"),
         .desc = QStringLiteral("Recent changes at this table."),
         .documentKey = "activity", .body = &Bodies::activity},
    }};
    // clang-format on
    return sections;
}

} // namespace rurevuru
