/*
 * Maps a section id to the panels that the settings frame makes for it. The table holds makers,
 * not widgets: looking a section up builds nothing, and a page comes into being only when the
 * caller runs its `make`.
 */
#include "features/settings/settings_pages.h"

#include "features/settings/about_page.h"
#include "features/settings/account_page.h"
#include "features/settings/appearance_page.h"
#include "features/settings/archive_page.h"
#include "features/settings/export_page.h"
#include "features/settings/import_page.h"
#include "features/settings/language_page.h"
#include "features/settings/mobile_page.h"
#include "features/settings/password_page.h"
#include "features/settings/security_page.h"
#include "features/settings/sheet_layout_page.h"
#include "features/settings/sidebar_page.h"

#include <QHash>

namespace rurevuru {

namespace {

// `Page` must derive from QWidget and have a constructor taking the container and a parent. The
// lambda captures nothing, so every call makes a new page, owned by the parent passed in.
template <typename Page> SettingsPanel panel(const char* name)
{
    return {QString::fromLatin1(name),
            [](StateContainer& container, QWidget* parent) { return new Page(container, parent); }};
}

// Built on the first call and kept until the program ends, so references into it stay valid. A
// section listed in settings_sections.cpp but not here would show the account panel under its own
// header.
const QHash<QString, QList<SettingsPanel>>& panelTable()
{
    // clang-format off
    static const QHash<QString, QList<SettingsPanel>> table = {
        {QStringLiteral("account"),      {panel<AccountPage>("AccountPage")}},
        {QStringLiteral("password"),     {panel<PasswordPage>("PasswordPage")}},
        {QStringLiteral("security"),     {panel<SecurityPage>("SecurityPage")}},
        {QStringLiteral("appearance"),   {panel<AppearancePage>("AppearancePage")}},
        {QStringLiteral("language"),     {panel<LanguagePage>("LanguagePage")}},
        {QStringLiteral("mobile"),       {panel<MobilePage>("MobilePage")}},
        {QStringLiteral("sheet-layout"), {panel<SheetLayoutPage>("SheetLayoutPage")}},
        {QStringLiteral("sidebar"),      {panel<SidebarPage>("SidebarPage")}},
        {QStringLiteral("archive"),      {panel<ArchivePage>("ArchivePage")}},
        {QStringLiteral("export"),       {panel<ExportPage>("ExportPage")}},
        {QStringLiteral("import"),       {panel<ImportPage>("ImportPage")}},
        {QStringLiteral("about"),        {panel<AboutPage>("AboutPage")}},
    };
    // clang-format on
    return table;
}

} // namespace

const QList<SettingsPanel>& settingsPanelsFor(const QString& id)
{
    const QHash<QString, QList<SettingsPanel>>& table = panelTable();
    const auto it = table.constFind(id);
    // Ids match by case: "Password" finds no row and gets the account panel. That row is
    // dereferenced unchecked, so it must stay in the table.
    return it != table.constEnd() ? *it : *table.constFind(QStringLiteral("account"));
}

} // namespace rurevuru
