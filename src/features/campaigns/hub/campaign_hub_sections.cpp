#include "features/campaigns/hub/campaign_hub_sections.h"

namespace rurevuru {

const std::array<CampaignHubSection, 24>& campaignHubSections()
{
    // clang-format off
    static const std::array<CampaignHubSection, 24> sections = {{
        {QStringLiteral("sessions"),       QStringLiteral("Sessions"),             QStringLiteral("Session logs with summary, recap, Stars & Wishes, and linked characters, NPCs, and items.")},
        {QStringLiteral("music"),          QStringLiteral("Music"),                QStringLiteral("Spotify or YouTube Music playlists for the table. Paste a share link to embed the player.")},
        {QStringLiteral("maps"),           QStringLiteral("Maps"),                 QStringLiteral("Upload a map or image, then drop place names on it. Named pins are added to Places when you save. Scroll or use the buttons to zoom.")},
        {QStringLiteral("places"),         QStringLiteral("Places"),               QStringLiteral("Settlements, dungeons, landmarks, and regions. Add a place here, then pin it on a map.")},
        {QStringLiteral("where"),          QStringLiteral("Where are we"),         QStringLiteral("The party’s current stop and the route they have taken. Click the map to drop a marker, or add a named stop to the list.")},
        {QStringLiteral("society"),        QStringLiteral("Society"),              QStringLiteral("Families, organizations, and governments.")},
        {QStringLiteral("law"),            QStringLiteral("Law"),                  QStringLiteral("Rules, laws, and municipal code.")},
        {QStringLiteral("lore"),           QStringLiteral("Lore"),                 QStringLiteral("Factions, faiths, history, and other campaign knowledge.")},
        {QStringLiteral("timeline"),       QStringLiteral("Timeline"),             QStringLiteral("Ordered history of the campaign world — eras, wars, and turning points.")},
        {QStringLiteral("quests"),         QStringLiteral("Quests"),               QStringLiteral("Open and closed objectives for the table. Link them to sessions, places, lore, or NPCs.")},
        {QStringLiteral("achievements"),   QStringLiteral("Achievements"),         QStringLiteral("Create custom awards for this table, then grant them to the party or a linked sheet.")},
        {QStringLiteral("reminders"),      QStringLiteral("Reminders"),            QStringLiteral("Table to-dos and upcoming beats. Anyone can add one; mark them done as you play.")},
        {QStringLiteral("gm-questions"),   QStringLiteral("Questions for the GM"), QStringLiteral("Ask the campaign owner between sessions. They get a notification when you post.")},
        {QStringLiteral("safety"),         QStringLiteral("Safety tools"),         QStringLiteral("Private player → GM messages for pause, ouch, redo, fade to black, and check-ins.")},
        {QStringLiteral("scholarships"),   QStringLiteral("Scholarships"),         QStringLiteral("In-world patronage, stipends, and academic awards for the party.")},
        {QStringLiteral("botany"),         QStringLiteral("Botany"),               QStringLiteral("Plants and herbs found, harvested, or studied in this campaign.")},
        {QStringLiteral("horoscopes"),     QStringLiteral("Horoscopes"),           QStringLiteral("Personal readings for characters or signs.")},
        {QStringLiteral("astrology"),      QStringLiteral("Astrology"),            QStringLiteral("Omens, star signs, and notes about the sky.")},
        {QStringLiteral("personal-notes"), QStringLiteral("My notes"),             QStringLiteral("Private to you — secrets and prep you don’t want the whole table to see.")},
        {QStringLiteral("notes"),          QStringLiteral("Campaign notes"),       QStringLiteral("Shared log for the whole table — plot threads and session recaps.")},
        {QStringLiteral("members"),        QStringLiteral("Members"),              QStringLiteral("Players at this table")},
        {QStringLiteral("characters"),     QStringLiteral("Characters"),           QStringLiteral("Linked player sheets")},
        {QStringLiteral("npcs"),           QStringLiteral("NPCs"),                 QStringLiteral("NPC sheets and lite cards")},
        {QStringLiteral("activity"),       QStringLiteral("Activity"),             QStringLiteral("Recent changes at this table.")},
    }};
    // clang-format on
    return sections;
}

} // namespace rurevuru
