/*
 * Checks the route table and match(), which turns a Location into a stack of pages, the shell
 * branch that holds them, and the parameters and key of each page. The first two tests hold the
 * table to the order and coverage it needs. The others send locations through matchText() and each
 * look at one side of the result: stack and branch, parameters, keys, or the error. Session state
 * plays no part here, so "/settings" is matched as it stands, without a redirect.
 */
#include "router/route_match.h"
#include "support/test_helpers.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace rurevuru;

namespace {

using rurevuru::test::q;

// Parses before matching, so trailing slashes and fragments are already gone when match() sees the
// location.
RouteResult matchText(const char* location)
{
    return match(Location::parse(q(location)));
}

// Lists component names from the bottom page to the top one, so that a failed comparison prints
// readable names. An error result has no pages and gives an empty list.
QStringList stackOf(const RouteResult& result)
{
    QStringList names;
    for (const PageEntry& page : result.pages) {
        names.append(componentName(page.component));
    }
    return names;
}

} // namespace

TEST(RouteTable, EveryComponentHasItsOwnNameAndARoute)
{
    QSet<QString> names;
    QSet<int> routed;
    // Routed components are collected first so the loop below can look each one up. Several rows
    // may share a component, as the settings pages do, and the set folds them into one.
    for (const RouteRow& row : routeTable())
        routed.insert(int(row.component));
    for (std::size_t i = 0; i < kPageComponents.size(); ++i) {
        const PageComponent component = kPageComponents[i];
        // Entry i must hold the component whose value is i. A component inserted in the middle of
        // the enum but appended at the end of this list fails here.
        EXPECT_EQ(int(component), int(i));
        const QString name = componentName(component);
        EXPECT_FALSE(name.isEmpty()) << i;
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        EXPECT_TRUE(routed.contains(int(component))) << name.toStdString();
    }
    // The loop proves only that names are present and distinct; this pins one actual spelling.
    EXPECT_EQ(componentName(PageComponent::CharacterSheetScreen), q("CharacterSheetScreen"));
}

TEST(RouteTable, ChildrenFollowTheirParentInTheSameBranch)
{
    QSet<int> branches;
    int lastBranch = kOutsideShell;
    const auto table = routeTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const RouteRow& row = table[i];
        // Branch numbers never fall from one row to the next, which keeps the rows of a branch
        // together. As the scan starts at kOutsideShell, no row may have a smaller number.
        EXPECT_GE(row.branch, lastBranch) << row.path;
        lastBranch = row.branch;
        if (row.branch != kOutsideShell) {
            branches.insert(row.branch);
        }
        if (!row.parent) {
            continue;
        }
        bool found = false;
        // Only rows above the current one are searched, so a child placed before its parent counts
        // as not found. The parent must share the child's branch and have no parent itself, which
        // limits a stack to two pages.
        for (std::size_t j = 0; j < i; ++j) {
            if (qstrcmp(table[j].path, row.parent) == 0) {
                found = true;
                EXPECT_EQ(table[j].branch, row.branch) << row.path;
                EXPECT_EQ(table[j].parent, nullptr) << row.path;
            }
        }
        EXPECT_TRUE(found) << row.path;
    }
    // Distinct numbers are counted without the full-window rows, so a branch that loses its last
    // row is noticed.
    EXPECT_EQ(branches.size(), kBranchCount);
}

TEST(RouteMatch, BuildsTheStackAndBranchOfEachLocation)
{
    struct Case
    {
        const char* location;
        int branch; // kOutsideShell for full-window pages
        QStringList stack;
    };
    // A child may add two segments at once: "/calendar/sessions/abc" lies directly on
    // CalendarScreen, with no page for "/calendar/sessions". "/settings/password" stacks
    // SettingsScreen on itself, whereas "/games/trivia" is a single page. Segments are compared
    // after decoding, so "ne%77" equals "new" and wins over :uuid.
    const Case cases[] = {
        {"/login", kOutsideShell, {q("LoginScreen")}},
        {"/signup", kOutsideShell, {q("SignupScreen")}},
        {"/forgot", kOutsideShell, {q("ForgotPasswordScreen")}},
        {"/", 0, {q("DashboardScreen")}},
        {"/characters", 1, {q("CharactersScreen")}},
        {"/characters/new", 1, {q("CharactersScreen"), q("CharacterCreatorRoutePage")}},
        {"/characters/builder", 1, {q("CharactersScreen"), q("CharacterBuilderScreen")}},
        {"/characters/action-guild", 1, {q("CharactersScreen"), q("ActionGuildScreen")}},
        {"/characters/abc", 1, {q("CharactersScreen"), q("CharacterSheetScreen")}},
        {"/campaigns/abc", 2, {q("CampaignsScreen"), q("CampaignDetailScreen")}},
        {"/one-shot", 3, {q("OneShotScreen")}},
        {"/combat", 4, {q("CombatScreen")}},
        {"/npcs/abc", 5, {q("NpcsScreen"), q("NpcDetailScreen")}},
        {"/calendar/sessions/abc", 6, {q("CalendarScreen"), q("SessionDetailScreen")}},
        {"/reference/entry/abc", 7, {q("ReferenceScreen"), q("CatalogEntryRoutePage")}},
        {"/settings/password", 8, {q("SettingsScreen"), q("SettingsScreen")}},
        {"/contacts", 9, {q("ContactsScreen")}},
        {"/shared", 10, {q("SharedScreen")}},
        {"/notifications", 11, {q("NotificationsScreen")}},
        {"/games", 12, {q("GamesHostScreen")}},
        {"/games/trivia", 12, {q("GamesHostScreen")}},
        {"/apps", 13, {q("AppsScreen")}},
        {"/docs", 13, {q("DocsScreen")}},
        {"/pledge", 13, {q("PledgeScreen")}},
        {"/terms", 13, {q("LegalScreen")}},
        {"/privacy", 13, {q("LegalScreen")}},
        {"/help", 13, {q("HelpScreen")}},
        // Letter case and trailing slashes do not matter; fixed segments win over :uuid.
        {"/CHARACTERS/New", 1, {q("CharactersScreen"), q("CharacterCreatorRoutePage")}},
        {"/Characters/Action-Guild/", 1, {q("CharactersScreen"), q("ActionGuildScreen")}},
        {"/characters/", 1, {q("CharactersScreen")}},
        {"/Calendar/SESSIONS/x", 6, {q("CalendarScreen"), q("SessionDetailScreen")}},
        {"/characters/ne%77", 1, {q("CharactersScreen"), q("CharacterCreatorRoutePage")}},
    };
    for (const Case& c : cases) {
        const RouteResult result = matchText(c.location);
        ASSERT_FALSE(result.isError()) << c.location << ": " << result.errorText.toStdString();
        EXPECT_EQ(stackOf(result), c.stack) << c.location;
        // Full-window pages have no branch; value_or maps that to kOutsideShell so one column of
        // the table covers both kinds.
        EXPECT_EQ(result.branch.value_or(kOutsideShell), c.branch) << c.location;
        EXPECT_EQ(result.insideShell(), c.branch != kOutsideShell) << c.location;
    }
}

TEST(RouteMatch, DerivesPageParametersFromPathAndQuery)
{
    struct Case
    {
        const char* location;
        PageParams params; // of the top page
    };
    // Starts from default parameters and lets `fill` change them by reference. A row names only
    // the fields it expects to be set, and the comparison also proves that the others keep their
    // defaults.
    auto p = [](auto fill) {
        PageParams params;
        fill(params);
        return params;
    };
    // Flags need the exact text: "NPC", "npc+" (decoded to "npc" and a space), "true" and "01" all
    // leave them off. Values are not trimmed, so "+g7+" gives " g7 ". Items a route does not use
    // are ignored, as with race, with kind on "/reference", or with uuid in the query of
    // "/combat". A section keeps its letter case and falls back to "account" when the path has
    // none.
    const Case cases[] = {
        {"/characters/new?as=npc", p([](PageParams& x) { x.asNpc = true; })},
        {"/characters/new?as=NPC", p([](PageParams&) {})},
        {"/characters/new?as=npc+", p([](PageParams&) {})},
        {"/characters/new?race=Elf", p([](PageParams&) {})},
        {"/npcs/n1?edit=1", p([](PageParams& x) { x.uuid = q("n1"), x.editing = true; })},
        {"/npcs/n1?edit=true", p([](PageParams& x) { x.uuid = q("n1"); })},
        {"/npcs/n1?edit=01", p([](PageParams& x) { x.uuid = q("n1"); })},
        {"/characters/action-guild", p([](PageParams&) {})},
        {"/characters/action-guild?id=+g7+", p([](PageParams& x) { x.id = q(" g7 "); })},
        {"/calendar", p([](PageParams&) {})},
        {"/calendar?scope=c1", p([](PageParams& x) { x.scope = q("c1"); })},
        {"/reference/entry/e1?filter=srd&kind=spell&group=x",
         p([](PageParams& x) { x.uuid = q("e1"), x.filter = q("srd"), x.kind = q("spell"); })},
        {"/reference?kind=spell", p([](PageParams&) {})},
        {"/settings", p([](PageParams& x) { x.section = q("account"); })},
        {"/settings/Security", p([](PageParams& x) { x.section = q("Security"); })},
        {"/terms", p([](PageParams& x) { x.doc = LegalDoc::terms; })},
        {"/privacy", p([](PageParams& x) { x.doc = LegalDoc::privacy; })},
        {"/characters/AbC%20d", p([](PageParams& x) { x.uuid = q("AbC d"); })},
        {"/games/trivia", p([](PageParams&) {})},
        {"/combat?uuid=x&scope=y", p([](PageParams&) {})},
    };
    for (const Case& c : cases) {
        const RouteResult result = matchText(c.location);
        ASSERT_FALSE(result.pages.isEmpty()) << c.location;
        EXPECT_TRUE(result.pages.last().params == c.params) << c.location;
    }
    // The parent page underneath takes only what its own route passes.
    const RouteResult child = matchText("/calendar/sessions/s1?scope=c1");
    EXPECT_EQ(child.pages.first().params.scope, q("c1"));
    EXPECT_EQ(child.pages.last().params.scope, std::nullopt);
    EXPECT_EQ(child.pages.last().pathParams, (QueryItems{{q("uuid"), q("s1")}}));
}

TEST(RouteMatch, ComponentKeysDecideWhichPagesAreShared)
{
    struct Case
    {
        const char* location;
        QStringList keys; // bottom first
    };
    // Equal keys mark pages that count as the same one. Pages with an id in their key, such as
    // "character-c1", differ from one entry to the next, while "/settings/password" and
    // "/settings/account" share their route pattern. The calendar is keyed by scope, so no scope
    // and "all" coincide, but the untrimmed " c1" is not "c1". Pattern keys ignore the typed
    // letter case: "/Characters/New" gives "/characters/new".
    const Case cases[] = {
        {"/characters/c1", {q("/characters"), q("character-c1")}},
        {"/campaigns/k1", {q("/campaigns"), q("campaign-k1")}},
        {"/npcs/n1?edit=1", {q("/npcs"), q("npc-n1")}},
        {"/calendar", {q("all")}},
        {"/calendar?scope=all", {q("all")}},
        {"/calendar?scope=c1", {q("c1")}},
        {"/calendar?scope=+c1", {q(" c1")}},
        {"/calendar/sessions/s1", {q("all"), q("/calendar/sessions/:uuid")}},
        {"/games", {q("games-host")}},
        {"/games/trivia", {q("games-host")}},
        {"/settings/password", {q("/settings"), q("/settings/:section")}},
        {"/settings/account", {q("/settings"), q("/settings/:section")}},
        {"/Characters/New", {q("/characters"), q("/characters/new")}},
    };
    for (const Case& c : cases) {
        QStringList keys;
        for (const PageEntry& page : matchText(c.location).pages) {
            keys.append(page.componentKey);
        }
        EXPECT_EQ(keys, c.keys) << c.location;
    }
}

TEST(RouteMatch, UnmatchedLocationNamesItself)
{
    // Near misses: paths with a segment too many, an empty segment that still counts, and
    // "/calendar/sessions", which begins a route but is not one.
    const char* const unmatched[] = {
        "/characters/c1/extra", "/nowhere",       "/games/trivia/round",
        "/settings/a/b",        "/characters//x", "/calendar/sessions",
    };
    for (const char* location : unmatched) {
        const RouteResult result = matchText(location);
        EXPECT_TRUE(result.isError()) << location;
        EXPECT_TRUE(result.pages.isEmpty()) << location;
        EXPECT_FALSE(result.insideShell()) << location;
        // The message shows the location after parsing and writing back, so the expected text
        // takes the same way.
        EXPECT_EQ(result.errorText, q("no routes for location: ") + Location::parse(q(location)).toString());
    }
    // The query is part of the message too.
    EXPECT_EQ(matchText("/characters/c1/extra?x=1").errorText,
              q("no routes for location: /characters/c1/extra?x=1"));
}
