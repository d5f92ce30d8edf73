/*
 * Defines the recipes by which the container builds each preference controller and the sign-in
 * texts. The controllers share one template that reads the database and then constructs the
 * controller, whose constructor loads its setting. The sign-in texts are computed from the locale
 * controller's value and the system locale, so they follow a change of language without anyone
 * setting them.
 */
#include "state/preference_providers.h"

#include "i18n/app_locale.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <memory>

namespace rurevuru {
namespace {

// Reads the store first, so that it is made before the controller and torn down after it.
template <typename Controller> std::unique_ptr<Controller> makeController(StateContainer& c)
{
    c.read(databaseProvider);
    // The controller keeps a reference to this container for its later reads and writes, so it
    // must not outlive it.
    return std::make_unique<Controller>(c);
}

} // namespace

const Provider<ThemeModeController> themeModeProvider("themeModeProvider",
                                                      makeController<ThemeModeController>);
const Provider<ThemeColorController> themeColorProvider("themeColorProvider",
                                                        makeController<ThemeColorController>);
const Provider<LocaleController> localeProvider("localeProvider", makeController<LocaleController>);
const Provider<PlayModeController> playModeProvider("playModeProvider", makeController<PlayModeController>);
const Provider<SidebarCollapsedController>
    sidebarCollapsedProvider("sidebarCollapsedProvider", makeController<SidebarCollapsedController>);
const Provider<MobilePrefsController> mobilePrefsProvider("mobilePrefsProvider",
                                                          makeController<MobilePrefsController>);
const Provider<SheetLayoutOrderController>
    sheetLayoutOrderProvider("sheetLayoutOrderProvider", makeController<SheetLayoutOrderController>);
const Provider<ApiEnvController> apiEnvProvider("apiEnvProvider", makeController<ApiEnvController>);
const Provider<SidebarLayoutController> sidebarLayoutProvider("sidebarLayoutProvider",
                                                              makeController<SidebarLayoutController>);

const Provider<ComputedValue<AuthL10n>> authL10nProvider("authL10nProvider", [](StateContainer& c) {
    // Read once outside the computation and captured by reference, so the platform value has to
    // live as long as the computed one. It is not registered as a dependency.
    const SystemLocale& system = c.read(platformProvider).systemLocale();
    return std::make_unique<ComputedValue<AuthL10n>>(c, [&system](Dependencies& deps) {
        // watch, unlike a plain read, ties the result to the locale preference, so setLocale leads
        // to new texts. The preference is resolved first because it may be "auto", which names no
        // language by itself.
        return AuthL10n::of(resolveAppLocale(deps.watch(localeProvider).get(), system));
    });
});

} // namespace rurevuru
