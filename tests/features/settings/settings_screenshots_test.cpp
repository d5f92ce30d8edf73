/*
 * Grabs pictures of the settings sections through the signed-in screen rig, once for the light
 * theme and once for the dark one. The single test walks six sections, grabbing each at 1440 and
 * 600 pixels wide, then adds three wide pictures: the swipe controls, the account form's failed
 * checks and the delete card's list. The theme ends every picture's name, so the two runs never
 * share one.
 */
#include "features/screen_rig.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_panel_wait.h"

#include <QScrollArea>
#include <QScrollBar>

namespace rurevuru {
namespace {

class SettingsGallery : public test::ScreenRig, public ::testing::WithParamInterface<ThemeMode>
{
protected:
    QString theme() const
    {
        return GetParam() == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    void scrollToBottom()
    {
        // The scroll range depends on the panel being laid out, so the section must have been
        // waited for before this is called.
        QScrollBar* bar = page<SettingsScreen>()->layoutFrame()->panelScrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }
    // Each section wide and narrow.
    void shoot(const QString& section)
    {
        resizeWindow(1440, 900);
        go(QStringLiteral("/settings/") + section);
        test::waitForSettingsPanel();
        grab(QStringLiteral("settings-%1-1440-%2").arg(section, theme()));
        resizeWindow(600, 900);
        settle();
        grab(QStringLiteral("settings-%1-600-%2").arg(section, theme()));
        // Back to wide, since the swipe picture taken after the loop doesn't set a size itself.
        resizeWindow(1440, 900);
    }
};

TEST_P(SettingsGallery, EverySectionWideAndNarrow)
{
    startSignedIn();
    setTheme(GetParam());
    // Stored before the mobile section is first opened, so that it comes up with gestures off.
    db().setSetting(
        QStringLiteral("mobile_prefs"),
        QStringLiteral(R"({"swipe_enabled":false,"swipe_left":false,"sheet_orientation":"landscape"})"));
    for (const QString& section :
         {QStringLiteral("account"), QStringLiteral("password"), QStringLiteral("security"),
          QStringLiteral("language"), QStringLiteral("mobile"), QStringLiteral("about")})
        shoot(section);
    // The swipe controls dimmed while gestures are off.
    go(QStringLiteral("/settings/mobile"));
    test::waitForSettingsPanel();
    scrollToBottom();
    grab(QStringLiteral("settings-mobile-swipe-1440-") + theme());
    // The account's checks failing, and the delete card's list.
    resizeWindow(1440, 900);
    go(QStringLiteral("/settings/account"));
    test::waitForSettingsPanel();
    clear(QStringLiteral("settings-username"));
    click(QStringLiteral("settings-save-account"));
    click(QStringLiteral("settings-delete-account"));
    grab(QStringLiteral("settings-account-errors-1440-") + theme());
    scrollToBottom();
    grab(QStringLiteral("settings-account-delete-1440-") + theme());
}

INSTANTIATE_TEST_SUITE_P(Themes, SettingsGallery, ::testing::Values(ThemeMode::light, ThemeMode::dark),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in this
                             // suffix, and it must differ for each value.
                             return std::string(info.param == ThemeMode::dark ? "Dark" : "Light");
                         });

} // namespace
} // namespace rurevuru
