/*
 * Lists the application's page routes in one compile-time array and gives read access to it,
 * together with text names for page components. Row order carries meaning because rows are tried
 * from the top: a literal path such as "/characters/new" must stand above "/characters/:uuid",
 * whose last segment would otherwise take "new" as a uuid. The `using enum` lines put three enums
 * into one scope, so an enumerator name shared by two of them would not compile. Parameter bits
 * combine within a row: uuid | filter | kind is 1 | 64 | 128 = 193.
 */
#include "router/route_table.h"

namespace rurevuru {

namespace {

using enum PageComponent;
using enum RouteParam;
using enum KeyRule;
// Stands for -1 in the branch column. Shell branches count from 0, so a row outside the shell
// cannot be confused with branch 0, which "/" uses.
constexpr int out = kOutsideShell;

// clang-format off
constexpr RouteRow kRoutes[] = {
//   branch path                        parent         page                       passes                key
    {out, "/login",                   nullptr,       LoginScreen,               none,                 route},
    {out, "/signup",                  nullptr,       SignupScreen,              none,                 route},
    {out, "/forgot",                  nullptr,       ForgotPasswordScreen,      none,                 route},
    {0,   "/",                        nullptr,       DashboardScreen,           none,                 route},
    {1,   "/characters",              nullptr,       CharactersScreen,          none,                 route},
    {1,   "/characters/new",          "/characters", CharacterCreatorRoutePage, asNpc,                route},
    {1,   "/characters/builder",      "/characters", CharacterBuilderScreen,    none,                 route},
    {1,   "/characters/action-guild", "/characters", ActionGuildScreen,         id,                   route},
    {1,   "/characters/:uuid",        "/characters", CharacterSheetScreen,      uuid,                 character},
    {2,   "/campaigns",               nullptr,       CampaignsScreen,           none,                 route},
    {2,   "/campaigns/:uuid",         "/campaigns",  CampaignDetailScreen,      uuid,                 campaign},
    {3,   "/one-shot",                nullptr,       OneShotScreen,             none,                 route},
    {4,   "/combat",                  nullptr,       CombatScreen,              none,                 route},
    {5,   "/npcs",                    nullptr,       NpcsScreen,                none,                 route},
    {5,   "/npcs/:uuid",              "/npcs",       NpcDetailScreen,           uuid | editing,       npc},
    {6,   "/calendar",                nullptr,       CalendarScreen,            scope,                calendarScope},
    {6,   "/calendar/sessions/:uuid", "/calendar",   SessionDetailScreen,       uuid,                 route},
    {7,   "/reference",               nullptr,       ReferenceScreen,           none,                 route},
    {7,   "/reference/entry/:uuid",   "/reference",  CatalogEntryRoutePage,     uuid | filter | kind, route},
    {8,   "/settings",                nullptr,       SettingsScreen,            accountSection,       route},
    {8,   "/settings/:section",       "/settings",   SettingsScreen,            section,              route},
    {9,   "/contacts",                nullptr,       ContactsScreen,            none,                 route},
    {10,  "/shared",                  nullptr,       SharedScreen,              none,                 route},
    {11,  "/notifications",           nullptr,       NotificationsScreen,       none,                 route},
    {12,  "/games",                   nullptr,       GamesHostScreen,           none,                 gamesHost},
    {12,  "/games/:id",               nullptr,       GamesHostScreen,           none,                 gamesHost},
    {13,  "/apps",                    nullptr,       AppsScreen,                none,                 route},
    {13,  "/docs",                    nullptr,       DocsScreen,                none,                 route},
    {13,  "/pledge",                  nullptr,       PledgeScreen,              none,                 route},
    {13,  "/terms",                   nullptr,       LegalScreen,               termsDoc,             route},
    {13,  "/privacy",                 nullptr,       LegalScreen,               privacyDoc,           route},
    {13,  "/help",                    nullptr,       HelpScreen,                none,                 route},
};
// clang-format on

} // namespace

// Gives a view, not a copy: the array has static storage, so the span and any row reference taken
// from it stay valid for the whole run. The length comes from the array type, so a new row needs
// no count changed here.
std::span<const RouteRow> routeTable()
{
    return kRoutes;
}

// The text is the enumerator's own spelling, so LoginScreen gives "LoginScreen" and renaming an
// enumerator changes what callers receive.
QString componentName(PageComponent component)
{
    // Without a default label, a compiler that checks enum switches can warn about an enumerator
    // that has no case.
    switch (component) {
// #name makes a string literal of the macro argument, and QStringLiteral lays out its data at
// compile time, so a call allocates nothing.
#define RUREVURU_COMPONENT_NAME(name)                                                                        \
    case PageComponent::name:                                                                                \
        return QStringLiteral(#name);
        // Expands to the case labels; a component listed twice would be a duplicate case and fail
        // to compile.
        RUREVURU_PAGE_COMPONENTS(RUREVURU_COMPONENT_NAME)
#undef RUREVURU_COMPONENT_NAME
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum; the
    // result is a null QString, for which isEmpty() is true.
    return {};
}

} // namespace rurevuru
