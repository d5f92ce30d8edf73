#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace rurevuru {

class StateContainer;

// One panel of a settings section: its name and how to make it, as a child of the widget
// it will show in. `make` is empty for a section whose panel is not in the program yet; the
// page then shows the section's header and no panel.
struct SettingsPanel
{
    QString name;
    std::function<QWidget*(StateContainer&, QWidget* parent)> make;
};

// The panels of the section with exactly this id, one per section; the account panel for
// any other id, the empty one included.
const QList<SettingsPanel>& settingsPanelsFor(const QString& id);

} // namespace rurevuru
