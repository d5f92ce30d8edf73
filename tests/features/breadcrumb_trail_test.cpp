/*
 * Checks the trail of crumbs built for a location, the records a location asks for, and the two
 * tables that supply labels for the settings and games pages. The trail tests put known records
 * into Names, which hands them out as lookup functions; trailOf then parses the location, builds
 * the trail and renders it as one string to compare with the expected text. A record left out of
 * Names shows what the trail says while a name is unknown. The last two tests read the settings
 * and games tables directly, without a location.
 */
#include "features/games/game_catalog.h"
#include "features/settings/settings_sections.h"
#include "features/shell/breadcrumb_trail.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace rurevuru {
namespace {

// Names the lookups know; a record missing here has not loaded or does not exist.
struct Names
{
    // Keyed by record identifier, with the display name as the value. An identifier that is absent
    // makes the lookup return nullopt, and the trail then shows a general word: "/characters/gone"
    // ends in "Sheet".
    std::map<QString, QString> campaigns, npcs, sessions, characters, entries;
    // The campaign's identifier first, then its name. While it is empty, the combat trail has no
    // crumb for a campaign.
    std::optional<std::pair<QString, QString>> combatCampaign;

    // The returned functions refer to this object's maps and to the object itself, so the Names
    // must outlive them. They read at call time and therefore also see records added after this
    // call.
    BreadcrumbLookups lookups() const
    {
        // The map has to come in by reference: the inner lambda keeps that reference after this
        // one has returned, and a copy taken as a parameter would be gone by then.
        const auto from = [](const std::map<QString, QString>& names) {
            return [&names](const QString& key) -> std::optional<QString> {
                auto it = names.find(key);
                // The second branch names the optional type because nullopt and a plain QString
                // have no common type for the conditional.
                return it == names.end() ? std::nullopt : std::optional<QString>(it->second);
            };
        };
        BreadcrumbLookups lookups;
        lookups.campaignName = from(campaigns);
        lookups.npcName = from(npcs);
        lookups.sessionTitle = from(sessions);
        lookups.characterName = from(characters);
        lookups.entryName = from(entries);
        lookups.combatCampaign = [this] { return combatCampaign; };
        return lookups;
    }
};

// Writes a crumb as its label followed by its path in angle brackets, so one string comparison
// covers labels, paths, order and number of crumbs. Two crumbs come out as "Dashboard </> >
// Calendar </calendar>".
QString render(const QList<Crumb>& trail)
{
    QStringList parts;
    for (const Crumb& crumb : trail)
        parts << crumb.label + QStringLiteral(" <") + crumb.path + QStringLiteral(">");
    return parts.join(QStringLiteral(" > "));
}

// With the default names no record is known. The temporary Names lives until the whole call is
// finished, and the trail is already text by then, so the references inside the lookups stay
// valid.
QString trailOf(const QString& location, const Names& names = {}, bool compact = false)
{
    return render(breadcrumbTrail(Location::parse(location), names.lookups(), compact));
}

// Unknown identifiers such as "gone" and "zz" stand beside known ones to cover the fallback
// labels. Fixed words under an area, such as "new" and "builder", name pages and not records,
// while "archived" under "/npcs" is treated like an unknown NPC.
TEST(BreadcrumbTrail, EveryAreaAndRecordPage)
{
    // One record of each kind is enough, since the routes differ in which lookup they use and not
    // in how many records there are.
    Names names;
    names.campaigns[QStringLiteral("c1")] = QStringLiteral("Curse of the Fen");
    names.npcs[QStringLiteral("n1")] = QStringLiteral("Old Mara");
    names.sessions[QStringLiteral("s1")] = QStringLiteral("Session 12");
    names.characters[QStringLiteral("h1")] = QStringLiteral("Ilsa");
    names.entries[QStringLiteral("e1")] = QStringLiteral("Fireball");

    // For reference lists the filter decides how deep the trail goes: "srd" and "homebrew" add a
    // crumb for the kind, "favorites" ignores the kind, and a missing or unknown filter leaves
    // just "Reference". An entry opened with a kind but no filter links its kind crumb to the
    // homebrew list. An unknown settings section falls back to "Account", whereas an unknown game
    // adds no crumb after "Games".
    const struct
    {
        // The route as typed, with its query where it has one.
        const char* location;
        // The expected trail in the form that render writes.
        const char* trail;
    } cases[] = {
        {"/", "Dashboard </>"},
        {"/nowhere/else", "Dashboard </>"},
        {"/characters", "Dashboard </> > Characters </characters>"},
        {"/characters/new", "Dashboard </> > Characters </characters> > New </characters/new>"},
        {"/characters/builder",
         "Dashboard </> > Experimental </characters/builder> > Character builder </characters/builder>"},
        {"/characters/action-guild?id=x",
         "Dashboard </> > Experimental </characters/action-guild> > Action Guild "
         "</characters/action-guild>"},
        {"/characters/h1", "Dashboard </> > Characters </characters> > Ilsa </characters/h1>"},
        {"/characters/gone", "Dashboard </> > Characters </characters> > Sheet </characters/gone>"},
        {"/campaigns/c1", "Dashboard </> > Campaigns </campaigns> > Curse of the Fen </campaigns/c1>"},
        {"/campaigns/zz", "Dashboard </> > Campaigns </campaigns> > Campaign </campaigns/zz>"},
        {"/one-shot", "Dashboard </> > One Shot </one-shot>"},
        {"/npcs/n1", "Dashboard </> > NPCs </npcs> > Old Mara </npcs/n1>"},
        {"/npcs/archived", "Dashboard </> > NPCs </npcs> > NPC </npcs/archived>"},
        {"/calendar", "Dashboard </> > Calendar </calendar>"},
        {"/calendar/sessions/s1",
         "Dashboard </> > Calendar </calendar> > Session 12 </calendar/sessions/s1>"},
        {"/calendar/sessions/zz", "Dashboard </> > Calendar </calendar> > Session </calendar/sessions/zz>"},
        {"/contacts", "Dashboard </> > Contacts </contacts>"},
        {"/shared", "Dashboard </> > Shared </shared>"},
        {"/notifications", "Dashboard </> > Notifications </notifications>"},
        {"/apps", "Dashboard </> > Apps </apps>"},
        {"/docs", "Dashboard </> > Docs </docs>"},
        {"/pledge", "Dashboard </> > Pledge </pledge>"},
        {"/terms", "Dashboard </> > Terms of Service </terms>"},
        {"/privacy", "Dashboard </> > Privacy Policy </privacy>"},
        {"/help", "Dashboard </> > Help </help>"},
        // Reference: hub and lists.
        {"/reference", "Dashboard </> > Reference </reference>"},
        {"/reference?kind=spell", "Dashboard </> > Reference </reference>"},
        {"/reference?filter=srd&kind=spell",
         "Dashboard </> > Reference </reference> > 5th Edition "
         "</reference?filter=srd> > Spells </reference?filter=srd&kind=spell>"},
        {"/reference?filter=homebrew&kind=weapon",
         "Dashboard </> > Reference </reference> > Homebrew </reference?filter=homebrew> > Weapon "
         "</reference?filter=homebrew&kind=weapon>"},
        {"/reference?filter=favorites&kind=spell",
         "Dashboard </> > Reference </reference> > Favorites </reference?filter=favorites>"},
        {"/reference?filter=other&kind=spell", "Dashboard </> > Reference </reference>"},
        {"/reference?filter=srd&kind=",
         "Dashboard </> > Reference </reference> > 5th Edition </reference?filter=srd>"},
        // Reference: one entry.
        {"/reference/entry/e1?kind=monster", "Dashboard </> > Reference </reference> > Monsters "
                                             "</reference?filter=homebrew&kind=monster> > Fireball "
                                             "</reference/entry/e1>"},
        {"/reference/entry/e1?filter=srd&kind=spell",
         "Dashboard </> > Reference </reference> > 5th Edition </reference?filter=srd> > Spells "
         "</reference?filter=srd&kind=spell> > Fireball </reference/entry/e1>"},
        {"/reference/entry/zz?filter=odd",
         "Dashboard </> > Reference </reference> > Entry </reference/entry/zz>"},
        // Settings.
        {"/settings", "Dashboard </> > Settings </settings/account>"},
        {"/settings/account", "Dashboard </> > Settings </settings/account> > Account </settings/account>"},
        {"/settings/sheet-layout",
         "Dashboard </> > Settings </settings/account> > Sheet layout </settings/sheet-layout>"},
        {"/settings/nothing", "Dashboard </> > Settings </settings/account> > Account </settings/account>"},
        {"/settings/Account", "Dashboard </> > Settings </settings/account> > Account </settings/account>"},
        // Games.
        {"/games", "Dashboard </> > Experimental </games> > Games </games>"},
        {"/games/bingo",
         "Dashboard </> > Experimental </games> > Games </games> > Session bingo </games/bingo>"},
        {"/games/Bingo", "Dashboard </> > Experimental </games> > Games </games>"},
        {"/games/puzzle", "Dashboard </> > Experimental </games> > Games </games>"},
    };
    // A failed row does not stop the loop, and the location is printed because the line number is
    // the same for every row.
    for (const auto& c : cases)
        EXPECT_EQ(trailOf(QString::fromUtf8(c.location), names), QString::fromUtf8(c.trail)) << c.location;
}

// The path "/combat" carries no identifier, so the campaign has to come from the combatCampaign
// lookup. The campaigns map stays empty here, which shows that the name is taken from the pair
// itself.
TEST(BreadcrumbTrail, CombatNamesTheCampaignOfTheShownEncounter)
{
    Names names;
    EXPECT_EQ(trailOf(QStringLiteral("/combat"), names),
              QStringLiteral("Dashboard </> > Campaigns </campaigns> > Combat </combat>"));
    // Setting the pair puts one more crumb between "Campaigns" and "Combat", linked to
    // "/campaigns/c1".
    names.combatCampaign = std::pair(QStringLiteral("c1"), QStringLiteral("Curse of the Fen"));
    EXPECT_EQ(
        trailOf(QStringLiteral("/combat"), names),
        QStringLiteral("Dashboard </> > Campaigns </campaigns> > Curse of the Fen </campaigns/c1> > Combat "
                       "</combat>"));
}

// The last crumb keeps its own label and path. At the root the sole crumb is also the last, so the
// compact trail still shows "Dashboard".
TEST(BreadcrumbTrail, CompactKeepsOnlyTheLastCrumb)
{
    Names names;
    names.characters[QStringLiteral("h1")] = QStringLiteral("Ilsa");
    EXPECT_EQ(trailOf(QStringLiteral("/characters/h1"), names, true),
              QStringLiteral("Ilsa </characters/h1>"));
    EXPECT_EQ(trailOf(QStringLiteral("/"), names, true), QStringLiteral("Dashboard </>"));
}

// The kind arrives escaped and is decoded for the label, giving "A&filter=x#y/z", but must be
// escaped again in the path. Otherwise its "&" would start a second filter parameter and its "#"
// would end the query.
TEST(BreadcrumbTrail, StoredTextCannotStepIntoAnotherRoute)
{
    // Kinds and identifiers come from synced or imported data.
    EXPECT_EQ(trailOf(QStringLiteral("/reference?filter=srd&kind=a%26filter%3Dx%23y%2Fz")),
              QStringLiteral("Dashboard </> > Reference </reference> > 5th Edition </reference?filter=srd> > "
                             "A&filter=x#y/z </reference?filter=srd&kind=a%26filter%3Dx%23y%2Fz>"));
    Names names;
    // As a raw path segment this identifier would climb out of "/campaigns" and add a query.
    // Escaping "/", "?" and "#" keeps it one segment; the dots may stay, since ".." followed by
    // "%2F" is no segment of its own.
    names.combatCampaign = std::pair(QStringLiteral("../settings?x#"), QStringLiteral("Odd"));
    // Index 2 is the campaign's crumb, after "Dashboard" and "Campaigns" and before "Combat".
    EXPECT_EQ(breadcrumbTrail(Location::parse(QStringLiteral("/combat")), names.lookups(), false)[2].path,
              QStringLiteral("/campaigns/..%2Fsettings%3Fx%23"));
    // Hexadecimal digits and hyphens need no escaping, so an ordinary identifier passes through
    // unchanged.
    EXPECT_EQ(pathSegment(QStringLiteral("3f2c1a9e-0b7d-4c1e-9a55-0d6f2b8e7c41")),
              QStringLiteral("3f2c1a9e-0b7d-4c1e-9a55-0d6f2b8e7c41"));
}

// Characters, campaigns and entries are asked for by identifier, while NPCs, sessions and combat
// are plain flags.
TEST(BreadcrumbTrail, NeedsOnlyWhatThePathNames)
{
    const auto needs = [](const char* location) {
        return breadcrumbNeeds(Location::parse(QString::fromUtf8(location)));
    };
    EXPECT_EQ(needs("/"), BreadcrumbNeeds{});
    // "new" is a page, so it must not be taken for the identifier of a character to load.
    EXPECT_EQ(needs("/characters/new"), BreadcrumbNeeds{});
    EXPECT_EQ(needs("/characters/h1").character, QStringLiteral("h1"));
    EXPECT_EQ(needs("/campaigns/c1").campaign, QStringLiteral("c1"));
    EXPECT_TRUE(needs("/npcs/n1").npcs);
    EXPECT_TRUE(needs("/calendar/sessions/s1").sessions);
    // The calendar's own crumb has a fixed label; sessions are needed once the path names one.
    EXPECT_FALSE(needs("/calendar").sessions);
    EXPECT_EQ(needs("/reference/entry/e1").entry, QStringLiteral("e1"));
    const BreadcrumbNeeds combat = needs("/combat");
    EXPECT_TRUE(combat.combat);
    // An optional counts as true here when it holds a value, so this one line covers flags and
    // identifiers alike.
    EXPECT_FALSE(combat.npcs || combat.sessions || combat.campaign || combat.character || combat.entry);
}

TEST(SettingsSections, TableAndLookup)
{
    QStringList ids;
    for (const SettingsSection& section : settingsSections())
        ids << section.id;
    // Lists compare element by element, so this fixes the order of the sections as well as their
    // identifiers. A section added to the table has to be added here too.
    EXPECT_EQ(ids, QStringList({"account", "password", "security", "appearance", "language", "mobile",
                                "sheet-layout", "sidebar", "archive", "export", "import", "about"}));
    // A set keeps a repeated icon once, so two sections sharing an icon would make it smaller than
    // the table.
    QSet<QString> icons;
    for (const SettingsSection& section : settingsSections())
        icons.insert(section.icon);
    EXPECT_EQ(icons.size(), settingsSections().size()) << "each section has an icon of its own";
    EXPECT_EQ(settingsSectionById(QStringLiteral("sheet-layout")).label, QStringLiteral("Sheet layout"));
    // The lookup hands back a section even for an unknown identifier, so its result is used
    // without a check, unlike that of gameById.
    for (const char* id : {"", "nothing", "Account", " account"})
        EXPECT_EQ(settingsSectionById(QString::fromUtf8(id)).id, QStringLiteral("account")) << id;
}

TEST(GameCatalog, TableAndLookup)
{
    // The four category counts below add up to this total, 5 + 5 + 5 + 4 = 19, which leaves no
    // game in a further category.
    ASSERT_EQ(gameCatalog().size(), 19);
    EXPECT_EQ(gameCatalog().front().id, QStringLiteral("jeopardy"));
    EXPECT_EQ(gameCatalog().back().id, QStringLiteral("dice-poker"));
    EXPECT_EQ(gameById(QStringLiteral("puzzle-builder"))->title, QStringLiteral("Puzzle builder"));
    // The page name need not follow the identifier: "puzzle-builder" opens puzzle.php, and
    // "puzzle" alone is not a known game.
    EXPECT_EQ(gameById(QStringLiteral("puzzle-builder"))->webPath,
              QStringLiteral("experimental/games/puzzle.php"));
    EXPECT_EQ(gameById(QStringLiteral("war"))->webPath, QStringLiteral("experimental/games/war.php"));
    // Identifiers match exactly, so a capital letter or a leading blank finds nothing.
    for (const char* id : {"puzzle", "Jeopardy", " bingo", ""})
        EXPECT_FALSE(gameById(QString::fromUtf8(id)).has_value()) << id;
    QMap<QString, int> perCategory;
    // Indexing the map with a new category inserts a zero first, so the count starts correctly.
    for (const GameInfo& game : gameCatalog())
        ++perCategory[game.category];
    EXPECT_EQ(perCategory.value(QStringLiteral("Party")), 5);
    EXPECT_EQ(perCategory.value(QStringLiteral("Warm-up")), 5);
    EXPECT_EQ(perCategory.value(QStringLiteral("Randomizers")), 5);
    EXPECT_EQ(perCategory.value(QStringLiteral("Competitive")), 4);
}

} // namespace
} // namespace rurevuru
