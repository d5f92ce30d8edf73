#pragma once

#include "i18n/auth_l10n.h"
#include "state/computed_value.h"
#include "state/preference_controllers.h"
#include "state/provider.h"

namespace rurevuru {

// The preference controllers, each made (and loaded) on its first read.
extern const Provider<ThemeModeController> themeModeProvider;
extern const Provider<ThemeColorController> themeColorProvider;
extern const Provider<LocaleController> localeProvider;
extern const Provider<PlayModeController> playModeProvider;
extern const Provider<SidebarCollapsedController> sidebarCollapsedProvider;
extern const Provider<MobilePrefsController> mobilePrefsProvider;
extern const Provider<SheetLayoutOrderController> sheetLayoutOrderProvider;
extern const Provider<ApiEnvController> apiEnvProvider;
extern const Provider<SidebarLayoutController> sidebarLayoutProvider;

// The sign-in texts of the language the locale preference resolves to on this system.
extern const Provider<ComputedValue<AuthL10n>> authL10nProvider;

} // namespace rurevuru
