#include "app/page_factory.h"

#include "features/apps/apps_screen.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "features/calendar/calendar_screen.h"
#include "features/calendar/session_detail_screen.h"
#include "features/campaigns/campaign_detail_screen.h"
#include "features/campaigns/campaigns_screen.h"
#include "features/characters/action_guild_screen.h"
#include "features/characters/character_builder_screen.h"
#include "features/characters/character_creator_route_page.h"
#include "features/characters/character_sheet_screen.h"
#include "features/characters/characters_screen.h"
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
#include "features/settings/settings_screen.h"
#include "features/shared/shared_screen.h"

namespace rurevuru {

namespace {

RoutePage* makePage(PageComponent component, StateContainer& c, const PageRoute& r)
{
    switch (component) {
    case PageComponent::LoginScreen:
        return new LoginScreen(c, r);
    case PageComponent::SignupScreen:
        return new SignupScreen(c, r);
    case PageComponent::ForgotPasswordScreen:
        return new ForgotPasswordScreen(c, r);
    case PageComponent::DashboardScreen:
        return new DashboardScreen(c, r);
    case PageComponent::CharactersScreen:
        return new CharactersScreen(c, r);
    case PageComponent::CharacterCreatorRoutePage:
        return new CharacterCreatorRoutePage(c, r);
    case PageComponent::CharacterBuilderScreen:
        return new CharacterBuilderScreen(c, r);
    case PageComponent::ActionGuildScreen:
        return new ActionGuildScreen(c, r);
    case PageComponent::CharacterSheetScreen:
        return new CharacterSheetScreen(c, r);
    case PageComponent::CampaignsScreen:
        return new CampaignsScreen(c, r);
    case PageComponent::CampaignDetailScreen:
        return new CampaignDetailScreen(c, r);
    case PageComponent::OneShotScreen:
        return new OneShotScreen(c, r);
    case PageComponent::CombatScreen:
        return new CombatScreen(c, r);
    case PageComponent::NpcsScreen:
        return new NpcsScreen(c, r);
    case PageComponent::NpcDetailScreen:
        return new NpcDetailScreen(c, r);
    case PageComponent::CalendarScreen:
        return new CalendarScreen(c, r);
    case PageComponent::SessionDetailScreen:
        return new SessionDetailScreen(c, r);
    case PageComponent::ReferenceScreen:
        return new ReferenceScreen(c, r);
    case PageComponent::CatalogEntryRoutePage:
        return new CatalogEntryRoutePage(c, r);
    case PageComponent::SettingsScreen:
        return new SettingsScreen(c, r);
    case PageComponent::ContactsScreen:
        return new ContactsScreen(c, r);
    case PageComponent::SharedScreen:
        return new SharedScreen(c, r);
    case PageComponent::NotificationsScreen:
        return new NotificationsScreen(c, r);
    case PageComponent::GamesHostScreen:
        return new GamesHostScreen(c, r);
    case PageComponent::AppsScreen:
        return new AppsScreen(c, r);
    case PageComponent::DocsScreen:
        return new DocsScreen(c, r);
    case PageComponent::PledgeScreen:
        return new PledgeScreen(c, r);
    case PageComponent::LegalScreen:
        return new LegalScreen(c, r);
    case PageComponent::HelpScreen:
        return new HelpScreen(c, r);
    }
    return nullptr;
}

} // namespace

RoutePage* createPage(PageComponent component, StateContainer& container, const PageRoute& route)
{
    RoutePage* page = makePage(component, container, route);
    if (page != nullptr)
        page->setObjectName(componentName(component));
    return page;
}

} // namespace rurevuru
