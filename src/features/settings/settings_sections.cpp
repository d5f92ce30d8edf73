/*
 * Holds the fixed list of settings sections and finds one by its id. The settings frame takes its
 * page header's text from here, while the panel for the same id comes from settingsPanelsFor, so
 * the ids in both tables have to agree.
 */
#include "features/settings/settings_sections.h"

namespace rurevuru {

// The order of the rows matters: the first one is also what settingsSectionById falls back to.
const QList<SettingsSection>& settingsSections()
{
    // clang-format off
    static const QList<SettingsSection> sections = {
        {"account",      "Account",      "user",            "Update your username or email. Confirm with your current password."},
        {"password",     "Password",     "key-round",       "Choose a new password for signing in."},
        {"security",     "Security",     "shield-check",    "Protect your account with an authenticator app."},
        {"appearance",   "Appearance",   "palette",         "Theme, accent color, sidebar, and sheet play mode are saved on this device."},
        {"language",     "Language",     "languages",       "Choose the language for menus, settings, and sign-in pages. Catalogs and character sheets stay in English for now."},
        {"mobile",       "Mobile",       "smartphone",      "Touch gestures and how the character sheet looks on phones and small screens."},
        {"sheet-layout", "Sheet layout", "layout-list",     "Reorder sections for every character sheet you view or edit."},
        {"sidebar",      "Sidebar",      "panel-left",      "Rename, reorder, and show or hide sidebar tabs. Saved to your account."},
        {"archive",      "Archive",      "archive",         "Restore characters and NPCs you archived. They stay hidden from lists until you bring them back."},
        {"export",       "Export",       "download",        "Download JSON backups, Fifth Edition Character Sheet files, or a Markdown ZIP for Obsidian."},
        {"import",       "Import",       "upload",          "Restore characters, campaigns, or NPCs from a JSON export."},
        {"about",        "About",        "info",            "App version and a short note about this desktop client."},
    };
    // clang-format on
    return sections;
}

// Compares ids exactly, row by row. The reference returned points into the static list, so it
// outlives the call and callers need no copy.
const SettingsSection& settingsSectionById(const QString& id)
{
    const QList<SettingsSection>& sections = settingsSections();
    for (const SettingsSection& section : sections) {
        if (section.id == id)
            return section;
    }
    // An unknown or empty id gets the first row, "account", the same section settingsPanelsFor
    // falls back to, so header and panel still match. Another row put first would break that, and
    // the list must not be empty.
    return sections.front();
}

} // namespace rurevuru
