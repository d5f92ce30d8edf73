/*
 * Takes screenshots of three settings panels, with each test run once per theme and each panel
 * shown at a wide and a narrow width. The pictures are not compared with anything here; the
 * assertions only make sure that the panel is in the state a shot is meant to show. A test signs
 * in and sets the theme first, then opens a section at a given width, brings it into that state
 * and grabs it.
 */
#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"
#include "features/screen_rig.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_screen.h"
#include "features/settings/sidebar_page.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "features/settings/settings_panel_wait.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

namespace rurevuru {
namespace {

// The appearance, sheet layout and sidebar panels, light and dark, wide and narrow.
class SettingsEditorsGallery : public test::ScreenRig, public ::testing::WithParamInterface<ThemeMode>
{
protected:
    // Ends each file name, which keeps the light and dark runs from overwriting each other's
    // shots.
    QString theme() const
    {
        return GetParam() == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    void scrollTo(int value)
    {
        // A negative value means the end, read from the bar at the time of the call. Qt clamps
        // setValue() to the bar's range, so a value past the end of a short panel stops at its
        // end.
        QScrollBar* bar = page<SettingsScreen>()->layoutFrame()->panelScrollArea()->verticalScrollBar();
        bar->setValue(value < 0 ? bar->maximum() : value);
        settle();
    }
    void open(const QString& section, int width)
    {
        // Resized before the route changes, so the panel is laid out at the width being shot. A
        // failed ASSERT in here leaves only this helper, and the calling test goes on.
        resizeWindow(width, 900);
        go(QStringLiteral("/settings/") + section);
        test::waitForSettingsPanel();
        ASSERT_EQ(path(), QStringLiteral("/settings/") + section);
    }
};

TEST_P(SettingsEditorsGallery, AppearanceWithACustomAccentAndThePicker)
{
    startSignedIn();
    setTheme(GetParam());
    state().read(themeColorProvider).setHex(QStringLiteral("#7c3aed"));
    advance(std::chrono::milliseconds(1000)); // the accent's fade
    for (int width : {1440, 600}) {
        open(QStringLiteral("appearance"), width);
        grab(QStringLiteral("settings-appearance-%1-%2").arg(width).arg(theme()));
        click(QStringLiteral("settings-accent-custom"));
        ASSERT_NE(find(QStringLiteral("customColorDialog")), nullptr);
        grab(QStringLiteral("settings-appearance-picker-%1-%2").arg(width).arg(theme()));
        // Closes the picker so that it does not lie over the panel when the next width is opened.
        click(QStringLiteral("customColorCancel"));
        settle();
    }
    // A preset selected, to see the ring and the centre mark; then the default accent.
    open(QStringLiteral("appearance"), 1440);
    click(QStringLiteral("settings-accent-teal"));
    // Waits out the accent's fade; grabbed earlier, the shot would show a colour in between.
    advance(std::chrono::milliseconds(1000));
    grab(QStringLiteral("settings-appearance-teal-1440-") + theme());
    click(QStringLiteral("settings-accent-default"));
    advance(std::chrono::milliseconds(1000));
    grab(QStringLiteral("settings-appearance-default-1440-") + theme());
}

TEST_P(SettingsEditorsGallery, SheetLayoutMidDrag)
{
    startSignedIn();
    setTheme(GetParam());
    for (int width : {1440, 600}) {
        open(QStringLiteral("sheet-layout"), width);
        QWidget* grip = get(QStringLiteral("arrangeGrip_2"));
        QWidget* target = get(QStringLiteral("arrangeRow_5"));
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        // Mouse events go to the grip even when the pointer is over another row, so the point (20,
        // 4) in row 5 is turned into the grip's own coordinates by way of global ones.
        QTest::mouseMove(grip, grip->mapFromGlobal(target->mapToGlobal(QPoint(20, 4))));
        // A drop target of 0 or more shows that the drag has begun; the shot has to come before
        // the release ends it.
        ASSERT_GE(get<ArrangeSectionsList>(QStringLiteral("sheetLayoutList"))->dropTarget(), 0);
        grab(QStringLiteral("settings-sheet-layout-drag-%1-%2").arg(width).arg(theme()));
        QTest::mouseRelease(grip, Qt::LeftButton, {},
                            grip->mapFromGlobal(target->mapToGlobal(QPoint(20, 4))));
        settle();
        scrollTo(-1);
        grab(QStringLiteral("settings-sheet-layout-end-%1-%2").arg(width).arg(theme()));
    }
}

TEST_P(SettingsEditorsGallery, SidebarWithHideAll)
{
    startSignedIn();
    setTheme(GetParam());
    for (int width : {1440, 600}) {
        open(QStringLiteral("sidebar"), width);
        click(QStringLiteral("sidebarHideAll"));
        // The number of entries that Hide all hides. It has to follow when the set of entries that
        // can be hidden changes.
        ASSERT_EQ(get<SidebarPage>(QStringLiteral("SidebarPage"))->layout().hidden.size(), 17);
        grab(QStringLiteral("settings-sidebar-hidden-%1-%2").arg(width).arg(theme()));
        scrollTo(700);
        grab(QStringLiteral("settings-sidebar-group-%1-%2").arg(width).arg(theme()));
        scrollTo(-1);
        grab(QStringLiteral("settings-sidebar-end-%1-%2").arg(width).arg(theme()));
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, SettingsEditorsGallery, ::testing::Values(ThemeMode::light, ThemeMode::dark),
                         [](const auto& info) {
                             // Names the runs Dark and Light in place of an index. GoogleTest
                             // requires these suffixes to be unique and made of letters, digits or
                             // underscores.
                             return std::string(info.param == ThemeMode::dark ? "Dark" : "Light");
                         });

} // namespace
} // namespace rurevuru
