/*
 * Holds the text of the user guide as data: fourteen sections with an id, a title, an intro,
 * bullets or steps, and an optional note and buttons. Small functions return the lists,
 * buildSections puts them together in a fixed order, and docsGuideSections keeps the result for
 * the life of the program. docsTocItems takes its ids and titles from that same list but pairs the
 * icons by position. Links are written as a label and a path in double brackets with a bar between
 * them, and double asterisks mark key words; this code passes both on unchanged.
 */
#include "features/docs/docs_guide_section.h"

namespace rurevuru {

namespace {

// Each step is a title and a text, in the order a new user would follow them. Neighbouring
// literals are joined by the compiler with nothing in between, so a fragment has to end in its own
// space: the link label cut after "New " comes out as "New character", and would be "Newcharacter"
// without it.
QList<DocsStep> gettingStartedSteps()
{
    return {
        {QStringLiteral("Create an account"),
         QStringLiteral(
             "Sign up, then confirm your email. Until you do, the account is pending (an admin can "
             "approve it).")},
        {QStringLiteral("Create a character"),
         QStringLiteral(
             "Explore races, classes, skills, and gear on the [[Character builder|/characters/builder]] "
             "map — pick one of your characters to see their path, or use [[New "
             "character|/characters/new]] to roll abilities and build a full sheet. You can also "
             "[[Import JSON|/characters]] from a Fifth Edition Character Sheet export.")},
        {QStringLiteral("Join or create a campaign"),
         QStringLiteral(
             "On [[Campaigns|/campaigns]], start a full table or accept an invite. For a single night, "
             "use [[One Shot|/one-shot]] to launch a hub, quest, calendar slot, and optional party "
             "links in one pass.")},
        {QStringLiteral("Schedule a session"),
         QStringLiteral(
             "Open the [[Calendar|/calendar]], add an event, then write notes and link characters, "
             "NPCs, or loot after you play. Campaign sessions also share a **Table timer**, private "
             "**Safety tools**, and party **Polls**.")},
        {QStringLiteral("Warm up the table"),
         QStringLiteral(
             "Under Experimental → [[Games|/games]], open light table games (Jeopardy, bingo, "
             "randomizers, and more) for downtime or party nights — they run in the desktop app.")},
    };
}

// The statement that a JSON import creates a new sheet comes back in the settings and tips lists,
// where imports arrive as new copies. A change to importing therefore means editing all three.
QStringList characterBullets()
{
    return {
        QStringLiteral(
            "Explore races, classes, skills, and gear on the [[Character builder|/characters/builder]] "
            "map. Pick one of your characters to light up the path they took."),
        QStringLiteral(
            "The [[Action Guild|/characters/action-guild]] map lays out what a character can do on a "
            "turn, and each sheet carries a **turn flowchart** you can follow at the table."),
        QStringLiteral(
            "Browse owned and shared sheets on [[Characters|/characters]]. Under **My characters**, a "
            "heatmap shows sheet edits over the past year. See every share in one place on "
            "[[Shared|/shared]]. Import JSON creates a new sheet from a Fifth Edition Character Sheet "
            "export."),
        QStringLiteral(
            "Star favorite sheets and pin them to the right sidebar, where the **timer** waits too; the "
            "calculator sits in the top bar for quick sums."),
        QStringLiteral(
            "On a sheet, **Level up** or multiclass, revert a level from the change log, keep the play "
            "panel open during a session, switch to play mode, or print the sheet."),
        QStringLiteral(
            "Arrange a sheet's sections to suit your table, use jump-to for long sheets, and track "
            "**achievements** as the character grows."),
    };
}

// The last bullet only names the Table timer, Safety tools, Polls and Stars & Wishes;
// calendarBullets explains them, so the names have to match there. The One Shot link in the second
// bullet is cut inside its brackets, which makes the space at the end of the first literal part of
// the label.
QStringList campaignBullets()
{
    return {
        QStringLiteral(
            "Invite players by username, email, or an invite link; the hub's heatmap shows when the "
            "table was active."),
        QStringLiteral("A badge tells a one-shot from a full campaign; start a single night from [[One "
                       "Shot|/one-shot]]."),
        QStringLiteral("Owners can **transfer ownership** to another member when someone else takes over the "
                       "table."),
        QStringLiteral("Link characters and NPC sheets so the party and its cast live in one place."),
        QStringLiteral(
            "Keep **maps**, places, lore, and a timeline; mark an entry GM-only to keep it from the "
            "players."),
        QStringLiteral("Track **quests** with their goals, status, and who gave them."),
        QStringLiteral("Award campaign **achievements** when the party earns them."),
        QStringLiteral("Draw **connections** between people, places, and factions."),
        QStringLiteral(
            "The campaign menu holds settings, members, export, and leaving or deleting the table."),
        QStringLiteral(
            "Cross-link entries — a quest to a place, an NPC to a faction — and follow the links from "
            "either side."),
        QStringLiteral("The activity feed shows what changed and who changed it."),
        QStringLiteral(
            "Run **combat** from a campaign and push hit points back to a character's sheet when the "
            "fight ends."),
        QStringLiteral("Record the party's travel stops as they move across the map."),
        QStringLiteral("Label a map with pins and notes so everyone finds the way."),
        QStringLiteral("Add table music from playlist links; the player opens them for the room."),
        QStringLiteral("Write **shared notes** for the whole party and personal notes only you can read."),
        QStringLiteral(
            "Campaign sessions bring the **Table timer**, private **Safety tools**, **Polls**, **Stars "
            "& Wishes**, and rewards for the party."),
    };
}

// Follows the setup from opening the page to launching, so the bullets depend on their order. The
// results of a launch, namely the hub, quest, calendar session and party links, are listed again
// in the section's intro and in the campaign step of gettingStartedSteps.
QStringList oneShotBullets()
{
    return {
        QStringLiteral("Open [[One Shot|/one-shot]] from the sidebar to set up a short table in one pass."),
        QStringLiteral("Name the table and choose who runs it."),
        QStringLiteral(
            "Pick a **hook** from the presets or write your own; it becomes the first quest, with its "
            "hook NPC."),
        QStringLiteral("Choose a **session slot** so the night lands on the calendar."),
        QStringLiteral("Add the party: link existing characters or leave seats open for invites."),
        QStringLiteral(
            "Launch creates the campaign hub, the quest, the calendar session, and the party links; "
            "find the hub under [[Campaigns|/campaigns]]."),
        QStringLiteral("The page's **Campaigns** and **Calendar** buttons take you to what was just made."),
    };
}

// The second bullet counts and names four groups, and the next four explain them in the same
// order. A new group therefore touches the count, the names and a bullet of its own. The arrow in
// the first bullet is not ASCII: QStringLiteral stores it as UTF-16 at compile time, so the source
// has to be read as UTF-8.
QStringList gameBullets()
{
    return {
        QStringLiteral("Find them under Experimental → [[Games|/games]]."),
        QStringLiteral(
            "Games come in four groups: **Party**, **Warm-up**, **Randomizers**, and **Competitive**."),
        QStringLiteral("**Party**: Jeopardy, session bingo, would you rather, and two truths and a lie."),
        QStringLiteral("**Warm-up**: trivia lightning, word scramble, word guess, and sequence memory."),
        QStringLiteral("**Randomizers**: names, loot, weather, and other rolls for when the table needs an "
                       "answer fast."),
        QStringLiteral("**Competitive**: head-to-head games for two players or two teams."),
        QStringLiteral("Every game plays right here in the program; no account or download is needed."),
    };
}

// The first two bullets tell the full sheet from the lite card, the same two tools the section's
// intro announces. The section gets no buttons, so the link in the second bullet is its one way to
// the page.
QStringList npcBullets()
{
    return {
        QStringLiteral("A **full NPC sheet** works like a character sheet: stats, actions, and notes."),
        QStringLiteral("A **lite NPC card** keeps a name, a role, and a few lines; find both on "
                       "[[NPCs|/npcs]]."),
        QStringLiteral("Pin the NPCs you need this session so they stay at the top."),
        QStringLiteral("Archive an NPC you are done with and restore it later from the archive."),
        QStringLiteral("Attach NPCs to a campaign so the whole table sees its cast."),
    };
}

// The timer, safety tools and polls go by the same names here as in the campaign list and the
// getting-started steps, so renaming one means changing every list that mentions it.
QStringList calendarBullets()
{
    return {
        QStringLiteral("The filter shows personal plans, campaign events, or both."),
        QStringLiteral("Schedule an event with a time and a colour so sessions stand out."),
        QStringLiteral("After you play, write **session notes** and link characters, NPCs, or loot."),
        QStringLiteral("The **Table timer** is shared with everyone at a campaign session."),
        QStringLiteral("**Safety tools** let players flag a line or a veil privately."),
        QStringLiteral("Run **Polls** to settle the next date or the next destination."),
        QStringLiteral("Campaign events add extra sections for the party, such as recaps and shared notes."),
        QStringLiteral("Give items and boons to characters straight from the session."),
        QStringLiteral("Close the night with **Stars & Wishes**: what shone and what players hope for next."),
    };
}

// The last bullet makes a promise about privacy, and the section's intro repeats it by calling the
// list private. Both texts would have to change if contacts could ever see who added them.
QStringList contactBullets()
{
    return {
        QStringLiteral("Keep the players you know on [[Contacts|/contacts]]."),
        QStringLiteral("Star favorites and use the favorites filter to find them quickly."),
        QStringLiteral("Add a contact by username and remove one at any time."),
        QStringLiteral("Your list is private: contacts never see that you added them."),
    };
}

// The number of filters and their names are plain text, so they have to be edited by hand when the
// filters change. The third bullet gives the way out for each direction: unshare what is yours,
// leave what is not.
QStringList sharedBullets()
{
    return {
        QStringLiteral("See everything you share and everything shared with you on [[Shared|/shared]]."),
        QStringLiteral("Two filters split the list into **Shared by me** and **Shared with me**."),
        QStringLiteral("Unshare a sheet you shared, or leave something others shared with you."),
    };
}

// The homebrew bullet belongs with the section's second button, which opens the same page with a
// filter in its path.
QStringList referenceBullets()
{
    return {
        QStringLiteral("Browse spells, items, monsters, and rules on [[Reference|/reference]]."),
        QStringLiteral("Star entries and use the favorites filter to keep them close."),
        QStringLiteral("Add **homebrew** entries anyone on this install can read and use."),
        QStringLiteral("The search in the top bar finds catalog entries from any page."),
        QStringLiteral("Attach catalog entries to a calendar session so the table has them at hand."),
    };
}

// Each bullet opens with the name of a settings area, and the last one covers two, Export and
// Import. The note of the games section sends readers to the Sidebar entry, so a new name for it
// has to be carried over there.
QStringList settingsBullets()
{
    return {
        QStringLiteral("**Account**: change your username, email, or password."),
        QStringLiteral("**Security**: turn on two-factor sign-in for your account."),
        QStringLiteral("**Appearance**: pick light or dark and an accent colour."),
        QStringLiteral("**Language**: choose the language of the sign-in pages."),
        QStringLiteral("**Mobile**: tune how the program behaves on a narrow window."),
        QStringLiteral("**Sheet layout**: choose which sheet sections show and in what order."),
        QStringLiteral("**Sidebar**: show or hide pages, experimental tools included."),
        QStringLiteral("**Archive**: restore or remove archived characters, NPCs, and campaigns."),
        QStringLiteral("**Export** and **Import**: save JSON backups and bring them back as new copies."),
    };
}

// Downloads are worded as depending on the install, and the section's intro sets the same
// condition. Dropping it in one place would promise packages that an install may not have.
QStringList appBullets()
{
    return {
        QStringLiteral(
            "Download packages for Windows, macOS, Linux, and Android from the Apps page when this "
            "install publishes them."),
        QStringLiteral("The web version works in any modern browser, no download needed."),
    };
}

// The first bullet speaks of the desktop app and the last of the browser, so they should not be
// merged. The count on the pill and the queue in the third bullet are two views of one thing:
// edits held back until the connection returns.
QStringList offlineBullets()
{
    return {
        QStringLiteral("The desktop app keeps your sheets, campaigns, calendar, contacts, shared items, and "
                       "notifications in a local database and syncs with the server when you are online."),
        QStringLiteral(
            "The **online/offline pill** in the top bar shows the connection and how many changes are "
            "waiting to sync."),
        QStringLiteral("Edits made offline are queued and sent in order once the connection is back."),
        QStringLiteral(
            "In the browser, install the web version from the address bar to open it like an app."),
    };
}

// Gathers advice that partly repeats other lists, such as One Shot's single pass and imports
// making copies, so a change to those features reaches this list as well.
QStringList tipBullets()
{
    return {
        QStringLiteral(
            "Start from the **Dashboard**: recent sheets, upcoming sessions, and pins in one place."),
        QStringLiteral("For a quick night, [[One Shot|/one-shot]] sets everything up in one pass."),
        QStringLiteral("Open [[Games|/games]] while people arrive to warm the table up."),
        QStringLiteral("Collapse the sidebar for more room on a small screen."),
        QStringLiteral("As GM, keep the session page open so notes and the timer are one click away."),
        QStringLiteral("Lock the **Table timer** so nobody stops it by accident."),
        QStringLiteral("Export a sheet or campaign before big edits; import always makes a new copy."),
        QStringLiteral("Put table events on the campaign so the whole party sees them."),
        QStringLiteral(
            "On weak wifi, open sheets and combat once before the session so they are stored on this "
            "device."),
    };
}

// Makes a button whose third value, the filled flag, is false. The parameters are pointers, and
// QStringLiteral accepts only a literal, so the text is converted at run time. No length is
// passed, so both strings have to end in a null character, as u"" literals do.
DocsCtaButton outlined(const char16_t* label, const char16_t* path)
{
    return {QString::fromUtf16(label), QString::fromUtf16(path), false};
}

// The counterpart with the flag set to true. The sections that use it do so for their first
// button, the one that opens the page they describe.
DocsCtaButton filled(const char16_t* label, const char16_t* path)
{
    return {QString::fromUtf16(label), QString::fromUtf16(path), true};
}

// Appends the sections one after another. The values are matched by position: id, title, intro,
// bullets, steps, note, buttons. The order of the calls also decides which icon a section gets in
// docsTocItems, so a section added or moved here needs the same change in the icon list.
QList<DocsGuideSection> buildSections()
{
    QList<DocsGuideSection> s;
    // The one section with steps, so its bullet list stays empty. Its DocsCta has no buttons and
    // gives a second value, true, which the other sections leave out.
    s.append({QStringLiteral("getting-started"),
              QStringLiteral("Getting started"),
              QStringLiteral("A short path from signup to your first session."),
              {},
              gettingStartedSteps(),
              std::nullopt,
              DocsCta{{}, true}});
    // Has a note but no buttons, since the bullets already link to the pages they mention.
    s.append({QStringLiteral("characters"), QStringLiteral("Characters"),
              QStringLiteral("Full sheets you own, plus sheets shared with you."), characterBullets(),
              std::nullopt,
              QStringLiteral(
                  "Public links use stable IDs (UUIDs), so sheet URLs stay usable when you share them."),
              std::nullopt});
    // All three buttons are outlined, so none stands out as the main one.
    s.append({QStringLiteral("campaigns"), QStringLiteral("Campaigns"),
              QStringLiteral("Tables for your party: members, linked sheets, notes, and sessions."),
              campaignBullets(), std::nullopt, std::nullopt,
              DocsCta{{outlined(u"Go to campaigns", u"/campaigns"), outlined(u"One Shot", u"/one-shot"),
                       outlined(u"Notifications", u"/notifications")}}});
    // Pairs one filled button for the page itself with an outlined one for the campaigns, where
    // the hub can be found after a launch.
    s.append({QStringLiteral("one-shot"), QStringLiteral("One Shot"),
              QStringLiteral(
                  "Launch a short table in one pass: campaign hub, quest, calendar session, and optional "
                  "party links."),
              oneShotBullets(), std::nullopt,
              QStringLiteral(
                  "One-shots use the same campaign hub as full campaigns — invite players, add maps, and "
                  "run combat as usual."),
              DocsCta{{filled(u"Open One Shot", u"/one-shot"), outlined(u"Campaigns", u"/campaigns")}}});
    s.append(
        {QStringLiteral("games"), QStringLiteral("Games"),
         QStringLiteral("Light table games for downtime, warm-ups, and party nights. Experimental — expect "
                        "rough edges."),
         gameBullets(), std::nullopt,
         QStringLiteral("Experimental tools can also be shown or hidden under Settings → Sidebar."),
         DocsCta{{filled(u"Open Games", u"/games")}}});
    // The three empty values at the end stand for steps, note and buttons, in that order.
    s.append({QStringLiteral("npcs"), QStringLiteral("NPCs"),
              QStringLiteral("Two tools for cast members: full sheets and lite cards."), npcBullets(),
              std::nullopt, std::nullopt, std::nullopt});
    s.append({QStringLiteral("calendar"), QStringLiteral("Calendar"),
              QStringLiteral("Personal plans stay private; campaign events are shared with the party."),
              calendarBullets(), std::nullopt, std::nullopt,
              DocsCta{{outlined(u"Open calendar", u"/calendar")}}});
    s.append({QStringLiteral("contacts"), QStringLiteral("Contacts"),
              QStringLiteral("A private list of players you know, with stars for favorites."),
              contactBullets(), std::nullopt, std::nullopt,
              DocsCta{{outlined(u"Open contacts", u"/contacts")}}});
    s.append({QStringLiteral("shared"), QStringLiteral("Shared"),
              QStringLiteral("One list of sheets and campaigns you share, or that others share with you."),
              sharedBullets(), std::nullopt, std::nullopt, DocsCta{{outlined(u"Open shared", u"/shared")}}});
    // The second path carries a query, so whatever opens these paths has to cope with more than a
    // bare page name.
    s.append({QStringLiteral("reference"), QStringLiteral("Reference"),
              QStringLiteral("Catalogs for sheets and sessions, plus community homebrew anyone can add."),
              referenceBullets(), std::nullopt, std::nullopt,
              DocsCta{{outlined(u"Open reference", u"/reference"),
                       outlined(u"Open homebrew", u"/reference?filter=homebrew")}}});
    // Neither the bullets nor the section offer a link, so readers have to find the settings page
    // themselves.
    s.append({QStringLiteral("settings"), QStringLiteral("Settings"),
              QStringLiteral(
                  "Your account and security, how the app looks and feels, and backups through archive, "
                  "export, and import."),
              settingsBullets(), std::nullopt, std::nullopt, std::nullopt});
    s.append({QStringLiteral("apps"), QStringLiteral("Apps"),
              QStringLiteral("Desktop and mobile packages when builds are published for this install."),
              appBullets(), std::nullopt, std::nullopt, DocsCta{{outlined(u"Open apps", u"/apps")}}});
    s.append({QStringLiteral("offline"), QStringLiteral("Offline / install"),
              QStringLiteral("Use Rurevuru at the table even when wifi is flaky."), offlineBullets(),
              std::nullopt, std::nullopt, std::nullopt});
    // Without buttons, but two of its bullets carry links of their own.
    s.append({QStringLiteral("tips"), QStringLiteral("Tips"),
              QStringLiteral("Small habits that make the app smoother at the table."), tipBullets(),
              std::nullopt, std::nullopt, std::nullopt});
    return s;
}

} // namespace

// The returned reference stays valid until the program shuts down, so callers can keep it or point
// into the list without copying.
const QList<DocsGuideSection>& docsGuideSections()
{
    // Built on the first call and then reused. The language guarantees that this happens once,
    // even if two threads arrive together.
    static const QList<DocsGuideSection> sections = buildSections();
    return sections;
}

// Gives one entry for each guide section, in the same order, with the id and title copied from it.
const QList<DocsTocItem>& docsTocItems()
{
    static const QList<DocsTocItem> items = [] {
        // Matched to the sections by index alone: position 4 is "gamepad-2" because the games
        // section is the fifth one appended. There are fourteen names for fourteen sections.
        const char* const icons[] = {"rocket",   "user",     "swords",   "zap",      "gamepad-2",
                                     "users",    "calendar", "contact",  "share-2",  "book-open",
                                     "settings", "download", "wifi-off", "lightbulb"};
        QList<DocsTocItem> out;
        // Calling the function rather than touching a global makes sure the sections exist before
        // they are read, whichever of the two lists is asked for first.
        const QList<DocsGuideSection>& sections = docsGuideSections();
        // The loop is bounded by the sections, not by the icons, so a section without an icon of
        // its own would make it read past the end of the array.
        for (qsizetype i = 0; i < sections.size(); ++i)
            out.append({sections[i].id, sections[i].title, IconId(icons[i])});
        return out;
    }();
    return items;
}

} // namespace rurevuru
