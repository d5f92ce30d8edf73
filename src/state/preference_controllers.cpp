/*
 * Turns stored setting texts into typed preference values and back. Each constructor starts from a
 * built-in default and then replaces it with what readPreference finds, while the setters
 * normalize their input where needed and pass both the value and its text to commit or
 * commitRemote. Those two, in the base class, update the value held in memory and reach
 * storePreference, which writes the setting and may call enqueueAppearance. All the controllers
 * share the container's database, and the ones whose setters pass false for queueing stay out of
 * the outbox.
 */
#include "state/preference_controllers.h"
#include "data/json/json_util.h"
#include "data/store/outbox.h"
#include "data/store/store_settings.h"
#include "state/session_providers.h"

#include "i18n/app_locale.h"
#include "state/sheet_layout_order.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/theme_hex.h"

#include <exception>

namespace rurevuru {
namespace {

// These keys name rows in existing stores; changing one makes the controller miss the value saved
// under the old key and load its default.
const QString kThemeModeKey = QStringLiteral("theme_mode");
const QString kThemeColorKey = QStringLiteral("theme_color");
const QString kLocaleKey = QStringLiteral("locale");
const QString kPlayModeKey = QStringLiteral("play_mode");
const QString kSidebarCollapsedKey = QStringLiteral("sidebar_collapsed");
const QString kMobilePrefsKey = QStringLiteral("mobile_prefs");
const QString kSheetLayoutOrderKey = QStringLiteral("sheet_layout_order");
const QString kApiEnvKey = QStringLiteral("api_env");
const QString kSidebarLayoutKey = QStringLiteral("sidebar_layout");

// The same constants are used for writing and for comparing on load, and any text other than
// exactly "true" loads as false.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

QString flagText(bool flag)
{
    return flag ? kTrue : kFalse;
}

// Stored comparisons are exact: other capitals are not the same text.
ThemeMode themeModeOf(const QString& text)
{
    // Anything unrecognized falls through to dark, so "Light" with a capital loads as dark.
    if (text == u"light")
        return ThemeMode::light;
    if (text == u"system")
        return ThemeMode::system;
    return ThemeMode::dark;
}

// Used for stored text and for setter input alike, so an unknown preference is never held or
// written; it becomes "en".
QString validLocaleOr(const QString& preference)
{
    return isValidLocalePreference(preference) ? preference : QStringLiteral("en");
}

} // namespace

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        break;
    }
    // Outside the switch so that every path returns a text, even for a value that matches no
    // enumerator. The names must match what themeModeOf compares with, or a saved mode would load
    // as dark.
    return QStringLiteral("dark");
}

// The row carries no preference values, only its kind, key and operation, so the same call serves
// every appearance setting. The sync controller is read here and not when a preference controller
// is made, so loading a preference does not create it.
void enqueueAppearance(StateContainer& container)
{
    store::enqueueOutbox(container.read(databaseProvider).get(), QStringLiteral("appearance"),
                         QStringLiteral("account"), QStringLiteral("upsert"));
    // Scheduled even while a pull is applied and nothing was queued: the delay only restarts.
    container.read(syncControllerProvider).get().scheduleFlush();
}

// An empty optional means the read failed, which differs from getting the fallback for a missing
// row. Callers skip set in the first case and parse the text in the second.
std::optional<QString> readPreference(StateContainer& container, const QString& key, const QString& fallback)
{
    try {
        return storedSetting(container.read(databaseProvider).get(), key, fallback);
    } catch (const std::exception&) {
        // A store that cannot be read fails only the load: the default stays.
        return std::nullopt;
    }
}

void storePreference(StateContainer& container, const QString& key, const QString& text, bool queueAppearance)
{
    // The write comes first: if it throws, no row is queued for a setting that was not saved.
    storeSetting(container.read(databaseProvider).get(), key, text);
    if (queueAppearance)
        enqueueAppearance(container);
}

ThemeModeController::ThemeModeController(StateContainer& container)
    : PreferenceController(container, ThemeMode::dark)
{
    if (auto text = readPreference(container, kThemeModeKey, QStringLiteral("dark")))
        set(themeModeOf(*text));
}

void ThemeModeController::setMode(ThemeMode mode, bool fromRemote)
{
    // The remote path returns early only if both the held value and the stored text match. On a
    // store without a theme row, a remote dark equals the default in memory but not the stored
    // text, so "dark" is still written.
    if (fromRemote)
        commitRemote(mode, kThemeModeKey, themeModeName(mode));
    else
        commit(mode, kThemeModeKey, themeModeName(mode), true);
}

ThemeColorController::ThemeColorController(StateContainer& container)
    : PreferenceController(container, QString())
{
    // Stored text that is not a valid color loads as the empty string, the same value that reset
    // sets.
    if (auto text = readPreference(container, kThemeColorKey, QString()))
        set(normalizeThemeHex(*text).value_or(QString()));
}

void ThemeColorController::setHex(const QString& text, bool fromRemote)
{
    // Normalized before the branch, so commitRemote compares like with like and the held value
    // always equals the written text.
    const QString hex = normalizeThemeHex(text).value_or(QString());
    if (fromRemote)
        commitRemote(hex, kThemeColorKey, hex);
    else
        commit(hex, kThemeColorKey, hex, true);
}

void ThemeColorController::reset()
{
    // Goes through the local path, so returning to the default accent is queued for the account
    // like any other choice.
    setHex(QString());
}

LocaleController::LocaleController(StateContainer& container)
    : PreferenceController(container, QStringLiteral("en"))
{
    if (auto text = readPreference(container, kLocaleKey, QStringLiteral("en")))
        set(validLocaleOr(*text));
}

void LocaleController::setLocale(const QString& preference, bool fromRemote)
{
    // An invalid preference is replaced, not rejected: the call still commits, with "en" as the
    // value.
    const QString value = validLocaleOr(preference);
    if (fromRemote)
        commitRemote(value, kLocaleKey, value);
    else
        commit(value, kLocaleKey, value, true);
}

PlayModeController::PlayModeController(StateContainer& container) : PreferenceController(container, false)
{
    if (auto text = readPreference(container, kPlayModeKey, kFalse))
        set(*text == kTrue);
}

void PlayModeController::setEnabled(bool enabled, bool fromRemote)
{
    if (fromRemote)
        commitRemote(enabled, kPlayModeKey, flagText(enabled));
    else
        commit(enabled, kPlayModeKey, flagText(enabled), true);
}

void PlayModeController::toggle()
{
    // Counts as a local change, since fromRemote keeps its default of false; the flipped flag is
    // therefore stored and queued.
    setEnabled(!get());
}

SidebarCollapsedController::SidebarCollapsedController(StateContainer& container)
    : PreferenceController(container, false)
{
    if (auto text = readPreference(container, kSidebarCollapsedKey, kFalse))
        set(*text == kTrue);
}

void SidebarCollapsedController::setCollapsed(bool collapsed, bool fromRemote)
{
    if (fromRemote)
        commitRemote(collapsed, kSidebarCollapsedKey, flagText(collapsed));
    else
        commit(collapsed, kSidebarCollapsedKey, flagText(collapsed), true);
}

void SidebarCollapsedController::toggle()
{
    setCollapsed(!get());
}

MobilePrefsController::MobilePrefsController(StateContainer& container)
    : PreferenceController(container, MobilePrefs())
{
    // A missing row hands fromSetting an empty text, so that function decides the result for a
    // store without saved preferences.
    if (auto text = readPreference(container, kMobilePrefsKey, QString()))
        set(MobilePrefs::fromSetting(*text));
}

void MobilePrefsController::update(const Edit& edit)
{
    // The edit gets the current value and returns the full replacement. It runs before commit, so
    // an edit that throws leaves memory, store and outbox untouched.
    const MobilePrefs next = edit(get());
    commit(next, kMobilePrefsKey, json::dumpCompactQ(next.toJson()), true);
}

void MobilePrefsController::applyRemote(const MobilePrefs& prefs)
{
    // The serialized form is also what commitRemote compares with the stored text, so preferences
    // that are equal but stored in a different form are written again.
    commitRemote(prefs, kMobilePrefsKey, json::dumpCompactQ(prefs.toJson()));
}

SheetLayoutOrderController::SheetLayoutOrderController(StateContainer& container)
    : PreferenceController(container, defaultSheetLayoutOrder())
{
    // Two separate failures keep the default order: a store that cannot be read, and text from
    // which no order can be made.
    if (auto text = readPreference(container, kSheetLayoutOrderKey, QString()))
        if (auto order = sheetLayoutOrderFromSetting(*text))
            set(*order);
}

void SheetLayoutOrderController::setOrder(const QStringList& order)
{
    // The normalized list is both held and written, so watchers see the same order that is saved,
    // which may differ from the one passed in.
    const QStringList normalized = normalizeSheetLayoutOrder(order);
    Json array = Json::array();
    for (const QString& key : normalized)
        array.push_back(key.toStdString());
    commit(normalized, kSheetLayoutOrderKey, json::dumpCompactQ(array), false);
}

void SheetLayoutOrderController::reset()
{
    setOrder(defaultSheetLayoutOrder());
}

ApiEnvController::ApiEnvController(StateContainer& container)
    : PreferenceController(container, ApiEnv::production)
{
    // No row, or an empty one, keeps the public site.
    if (auto text = readPreference(container, kApiEnvKey, QString()); text && !text->isEmpty())
        set(ApiConfig::parse(*text));
}

void ApiEnvController::setEnv(ApiEnv env)
{
    // The last argument keeps the choice out of the outbox. nameOf must give a text that
    // ApiConfig::parse maps back to the same environment, since the constructor reads it that way.
    commit(env, kApiEnvKey, ApiConfig::nameOf(env), false);
}

SidebarLayoutController::SidebarLayoutController(StateContainer& container)
    : PreferenceController(container, SidebarLayout::defaults())
{
    if (auto text = readPreference(container, kSidebarLayoutKey, QString()))
        set(SidebarLayout::fromSetting(*text));
}

void SidebarLayoutController::setLayout(const SidebarLayout& layout)
{
    // The layout is held exactly as passed, without the pass through fromSetting that a loaded one
    // gets, so the two can differ after a restart.
    commit(layout, kSidebarLayoutKey, json::dumpCompactQ(layout.toJson()), false);
}

void SidebarLayoutController::reset()
{
    setLayout(SidebarLayout::defaults());
}

} // namespace rurevuru
