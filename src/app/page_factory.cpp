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

RoutePage* createPage(PageComponent component, StateContainer& c)
{
    switch (component) {
    case PageComponent::LoginScreen:
        return new LoginScreen(c);
    case PageComponent::SignupScreen:
        return new SignupScreen(c);
    case PageComponent::ForgotPasswordScreen:
        return new ForgotPasswordScreen(c);
    case PageComponent::DashboardScreen:
        return new DashboardScreen(c);
    case PageComponent::CharactersScreen:
        return new CharactersScreen(c);
    case PageComponent::CharacterCreatorRoutePage:
        return new CharacterCreatorRoutePage(c);
    case PageComponent::CharacterBuilderScreen:
        return new CharacterBuilderScreen(c);
    case PageComponent::ActionGuildScreen:
        return new ActionGuildScreen(c);
    case PageComponent::CharacterSheetScreen:
        return new CharacterSheetScreen(c);
    case PageComponent::CampaignsScreen:
        return new CampaignsScreen(c);
    case PageComponent::CampaignDetailScreen:
        return new CampaignDetailScreen(c);
    case PageComponent::OneShotScreen:
        return new OneShotScreen(c);
    case PageComponent::CombatScreen:
        return new CombatScreen(c);
    case PageComponent::NpcsScreen:
        return new NpcsScreen(c);
    case PageComponent::NpcDetailScreen:
        return new NpcDetailScreen(c);
    case PageComponent::CalendarScreen:
        return new CalendarScreen(c);
    case PageComponent::SessionDetailScreen:
        return new SessionDetailScreen(c);
    case PageComponent::ReferenceScreen:
        return new ReferenceScreen(c);
    case PageComponent::CatalogEntryRoutePage:
        return new CatalogEntryRoutePage(c);
    case PageComponent::SettingsScreen:
        return new SettingsScreen(c);
    case PageComponent::ContactsScreen:
        return new ContactsScreen(c);
    case PageComponent::SharedScreen:
        return new SharedScreen(c);
    case PageComponent::NotificationsScreen:
        return new NotificationsScreen(c);
    case PageComponent::GamesHostScreen:
        return new GamesHostScreen(c);
    case PageComponent::AppsScreen:
        return new AppsScreen(c);
    case PageComponent::DocsScreen:
        return new DocsScreen(c);
    case PageComponent::PledgeScreen:
        return new PledgeScreen(c);
    case PageComponent::LegalScreen:
        return new LegalScreen(c);
    case PageComponent::HelpScreen:
        return new HelpScreen(c);
    }
    return nullptr;
}

} // namespace rurevuru
