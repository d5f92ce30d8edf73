/*
 * Builds the page widget for a component of the route table. A switch generated from the component
 * list picks the class to construct, and the finished page is then given its component's name as
 * object name. RouterHost takes createPage as its default PageMaker and hands it to the page
 * stacks, which call it whenever an entry needs a fresh page.
 */
#include "app/page_factory.h"

#include "features/apps/apps_screen.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "features/calendar/calendar_screen.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/list/campaigns_screen.h"
#include "features/characters/builder/character_builder_screen.h"
#include "features/characters/character_creator_route_page.h"
#include "features/characters/guild/action_guild_screen.h"
#include "features/characters/list/characters_screen.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/combat/combat_screen.h"
#include "features/contacts/contacts_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/docs/docs_screen.h"
#include "features/games/games_host_screen.h"
#include "features/help/help_screen.h"
#include "features/notifications/notifications_screen.h"
#include "features/npcs/npc_detail_screen.h"
#include "features/npcs/npcs_screen.h"
#include "features/one_shot/one_shot_screen.h"
#include "features/public/legal_screen.h"
#include "features/public/pledge_screen.h"
#include "features/reference/catalog_entry_route_page.h"
#include "features/reference/reference_screen.h"
#include "features/sessions/session_detail_screen.h"
#include "features/settings/settings_screen.h"
#include "features/shared/shared_screen.h"

namespace rurevuru {

namespace {

// Each component's page type carries the component's name.
RoutePage* makePage(PageComponent component, StateContainer& c, const PageRoute& r, QWidget* parent)
{
    switch (component) {
#define RUREVURU_COMPONENT_PAGE(name)                                                                        \
    case PageComponent::name:                                                                                \
        return new name(c, r, parent);
        // Expands to one case per listed component: LoginScreen gives "case
        // PageComponent::LoginScreen: return new LoginScreen(c, r, parent);". A component added to
        // the list therefore needs a class of exactly that name, declared by a header included
        // above, with a constructor taking these three arguments.
        RUREVURU_PAGE_COMPONENTS(RUREVURU_COMPONENT_PAGE)
#undef RUREVURU_COMPONENT_PAGE
    }
    // Reached only by a value outside the list. PageStack accepts null: makeFrom stops there and
    // makeOrForget drops the entry.
    return nullptr;
}

} // namespace

RoutePage* createPage(PageComponent component, StateContainer& container, const PageRoute& route,
                      QWidget* parent)
{
    RoutePage* page = makePage(component, container, route, parent);
    // The name is set after construction, so a page's constructor can't rely on it.
    if (page != nullptr)
        page->setObjectName(componentName(component));
    return page;
}

} // namespace rurevuru
