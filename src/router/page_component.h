#pragma once

#include <QString>

#include <array>

namespace rurevuru {

// Every page component the routes can build, named once: each entry is the component's
// enum value, its name and (in src/app) the page type `createPage` makes for it, so a new
// component cannot be given one without the others.
// clang-format off
#define RUREVURU_PAGE_COMPONENTS(X) \
    X(LoginScreen)                  \
    X(SignupScreen)                 \
    X(ForgotPasswordScreen)         \
    X(DashboardScreen)              \
    X(CharactersScreen)             \
    X(CharacterCreatorRoutePage)    \
    X(CharacterBuilderScreen)       \
    X(ActionGuildScreen)            \
    X(CharacterSheetScreen)         \
    X(CampaignsScreen)              \
    X(CampaignDetailScreen)         \
    X(OneShotScreen)                \
    X(CombatScreen)                 \
    X(NpcsScreen)                   \
    X(NpcDetailScreen)              \
    X(CalendarScreen)               \
    X(SessionDetailScreen)          \
    X(ReferenceScreen)              \
    X(CatalogEntryRoutePage)        \
    X(SettingsScreen)               \
    X(ContactsScreen)               \
    X(SharedScreen)                 \
    X(NotificationsScreen)          \
    X(GamesHostScreen)              \
    X(AppsScreen)                   \
    X(DocsScreen)                   \
    X(PledgeScreen)                 \
    X(LegalScreen)                  \
    X(HelpScreen)
// clang-format on

// The page components the routes build; the shell host maps each to its screen.
enum class PageComponent {
#define RUREVURU_COMPONENT_VALUE(name) name,
    RUREVURU_PAGE_COMPONENTS(RUREVURU_COMPONENT_VALUE)
#undef RUREVURU_COMPONENT_VALUE
};

// Every component, in declaration order.
inline constexpr std::array kPageComponents = {
#define RUREVURU_COMPONENT_ENTRY(name) PageComponent::name,
    RUREVURU_PAGE_COMPONENTS(RUREVURU_COMPONENT_ENTRY)
#undef RUREVURU_COMPONENT_ENTRY
};

// The component's type name, such as "CharacterSheetScreen".
QString componentName(PageComponent component);

} // namespace rurevuru
