#pragma once

#include <QList>
#include <QString>

namespace rurevuru {

// One entry of the settings page's table of contents; `id` is the last segment of its
// route ("/settings/" + id).
struct SettingsSection
{
    QString id;
    QString label;
    QString icon; // Lucide name
    QString description;
};

// Every section, in the order of the table of contents.
const QList<SettingsSection>& settingsSections();

// The section whose id is exactly `id`; the account section for any other id (empty too).
const SettingsSection& settingsSectionById(const QString& id);

} // namespace rurevuru
