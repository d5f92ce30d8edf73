#pragma once

#include "data/remote/api_config.h"
#include "data/documents/sidebar_layout.h"
#include "data/sync/mobile_prefs.h"
#include "state/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace rurevuru {

class StateContainer;

// The user's preferences, one controller per setting. Each loads its setting once, when
// it is made (unusable stored text leaves the default, silently), and each setter
// replaces the value first (watchers rebuild at once), then writes the setting, then,
// for the six preferences that make up the account's appearance, queues the appearance
// row unless the change came from the server. A failed write reaches the caller after
// the value has already changed in memory, and nothing is queued then.

enum class ThemeMode {
    system,
    light,
    dark,
};

// "system", "light" or "dark".
QString themeModeName(ThemeMode mode);

// Queues the one outbox row of the account's appearance ("appearance"/"account").
void enqueueAppearance(StateContainer& container);

// The stored text of key (the fallback when it was never written); nothing when the
// store cannot be read.
std::optional<QString> readPreference(StateContainer& container, const QString& key, const QString& fallback);
// Writes the setting, then queues the appearance row when asked.
void storePreference(StateContainer& container, const QString& key, const QString& text,
                     bool queueAppearance);

template <typename T> class PreferenceController : public Value<T>
{
protected:
    PreferenceController(StateContainer& container, T initial)
        : Value<T>(std::move(initial)), m_container(container)
    {}

    void commit(T value, const QString& key, const QString& text, bool queueAppearance)
    {
        this->set(std::move(value));
        storePreference(m_container, key, text, queueAppearance);
    }
    // A value from the server: what is held and stored already writes nothing.
    void commitRemote(T value, const QString& key, const QString& text)
    {
        if (value == this->get() && readPreference(m_container, key, QString()) == text)
            return;
        commit(std::move(value), key, text, false);
    }

    StateContainer& m_container;
};

// Setting "theme_mode"; dark unless "light" or "system" is stored.
class ThemeModeController final : public PreferenceController<ThemeMode>
{
public:
    explicit ThemeModeController(StateContainer& container);
    void setMode(ThemeMode mode, bool fromRemote = false);
};

// Setting "theme_color": "#rrggbb", or "" for the theme's own accent.
class ThemeColorController final : public PreferenceController<QString>
{
public:
    explicit ThemeColorController(StateContainer& container);
    // Invalid text becomes "".
    void setHex(const QString& text, bool fromRemote = false);
    void reset();
};

// Setting "locale": "auto" or one of the language codes; "en" unless valid.
class LocaleController final : public PreferenceController<QString>
{
public:
    explicit LocaleController(StateContainer& container);
    void setLocale(const QString& preference, bool fromRemote = false);
};

// Setting "play_mode": character sheets open in play mode.
class PlayModeController final : public PreferenceController<bool>
{
public:
    explicit PlayModeController(StateContainer& container);
    void setEnabled(bool enabled, bool fromRemote = false);
    void toggle();
};

// Setting "sidebar_collapsed": the desktop sidebar shows as an icon rail.
class SidebarCollapsedController final : public PreferenceController<bool>
{
public:
    explicit SidebarCollapsedController(StateContainer& container);
    void setCollapsed(bool collapsed, bool fromRemote = false);
    void toggle();
};

// Setting "mobile_prefs": the narrow-layout preferences.
class MobilePrefsController final : public PreferenceController<MobilePrefs>
{
public:
    using Edit = std::function<MobilePrefs(const MobilePrefs&)>;

    explicit MobilePrefsController(StateContainer& container);
    // A local change: always queued.
    void update(const Edit& edit);
    // The server's preferences: stored, never queued.
    void applyRemote(const MobilePrefs& prefs);
};

// Setting "sheet_layout_order": the sheet sections in display order. Stays on this machine.
class SheetLayoutOrderController final : public PreferenceController<QStringList>
{
public:
    explicit SheetLayoutOrderController(StateContainer& container);
    void setOrder(const QStringList& order);
    void reset();
};

// Setting "api_env": which server to talk to. Stays on this machine.
class ApiEnvController final : public PreferenceController<ApiEnv>
{
public:
    explicit ApiEnvController(StateContainer& container);
    void setEnv(ApiEnv env);
};

// Setting "sidebar_layout": the user's arrangement of the sidebar. Stays on this machine;
// stored as given and repaired when it is read back.
class SidebarLayoutController final : public PreferenceController<SidebarLayout>
{
public:
    explicit SidebarLayoutController(StateContainer& container);
    void setLayout(const SidebarLayout& layout);
    void reset();
};

} // namespace rurevuru
