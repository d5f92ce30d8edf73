#pragma once

#include "features/settings/settings_layout.h"
#include "support/ui/widget_driver.h"

#include <QApplication>

namespace rurevuru::test {

// Whether the settings frame on screen has made its section's panel whole: the panel comes a
// few turns after the frame first paints (at once on a change of section), a panel's later
// parts a few turns apart.
inline bool settingsPanelWhole()
{
    bool shown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (SettingsLayout* frame : top->findChildren<SettingsLayout*>()) {
            if (!frame->isVisible())
                continue;
            if (frame->makingPanel())
                return false;
            shown = true;
        }
    }
    return shown;
}

// Runs the event loop until it has, then lets what followed run.
inline bool waitForSettingsPanel()
{
    const bool whole = waitUntil(settingsPanelWhole);
    settleEvents();
    return whole;
}

} // namespace rurevuru::test
