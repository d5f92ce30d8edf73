/*
 * Takes pictures of the archive, export and import panels of the settings screen, once for each
 * theme the suite is instantiated with. A single test body walks one signed-in session from empty
 * panels to filled ones. The records it adds stay for the later shots, so an empty picture has to
 * be taken before the helper that fills its panel runs. Besides the pictures, the assertions cover
 * the backup file being opened for writing and the import page being busy right after the click
 * and idle once events settle.
 */
#include "data/sheet/sheet_data.h"
#include "features/screen_rig.h"
#include "features/settings/import_page.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_screen.h"
#include "support/ui/screenshot.h"
#include "features/settings/settings_panel_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace rurevuru {
namespace {

// The archive, export and import panels, light and dark, wide and narrow.
class BackupGallery : public test::ScreenRig, public ::testing::WithParamInterface<ThemeMode>
{
protected:
    QString theme() const
    {
        return GetParam() == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    // Call this once the panel is laid out: the bar's maximum comes from the current layout, and a
    // panel that grew afterwards would leave the view short of its end.
    void scrollToBottom()
    {
        QScrollBar* bar = page<SettingsScreen>()->layoutFrame()->panelScrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }
    // Wide, then narrow; each also scrolled to the end of the panel.
    void shoot(const QString& section, const QString& name)
    {
        for (int width : {1440, 600}) {
            // The width is set before the page is opened, so the panel is built at the width it is
            // pictured in.
            resizeWindow(width, 900);
            go(QStringLiteral("/settings/") + section);
            test::waitForSettingsPanel();
            grab(QStringLiteral("settings-%1-%2-%3").arg(name).arg(width).arg(theme()));
            scrollToBottom();
            grab(QStringLiteral("settings-%1-%2-end-%3").arg(name).arg(width).arg(theme()));
        }
        // Back to the wide window, so the steps that follow do not inherit the 600 of the last
        // pass.
        resizeWindow(1440, 900);
        settle();
    }
    void addContent()
    {
        // Names that strain a row: a short one, one whose long run of x offers no space to break
        // at, and one with tags that must show as typed.
        const QStringList names{QStringLiteral("Vex"),
                                QStringLiteral("A name of two hundred characters ") +
                                    QString(168, QLatin1Char('x')),
                                QStringLiteral("<b>Markup</b> stays text")};
        for (const QString& name : names) {
            SheetData sheet(json::readObject(QStringLiteral(
                R"({"overview":{"classes":[{"name":"Wizard","level":5}],"race":"Elf","subrace":"High Elf"}})")));
            db().createCharacter(false, name, sheet);
        }
        for (const char* name : {"Tomb of Ash", "Harbor Nights", "Frostfall"}) {
            const Campaign campaign = db().createCampaign(QString::fromLatin1(name), QString());
            db().addMember(campaign.uuid, QStringLiteral("Ari"));
        }
    }
    void addArchived()
    {
        SheetData sheet;
        db().archiveCharacter(db().createCharacter(false, QStringLiteral("Old Vex"), sheet));
        db().archiveCharacter(db().createCharacter(true, QStringLiteral("Captain Mora"), sheet));
        db().archiveNpc(
            db().createNpc(QStringLiteral("Barkeep"), QStringLiteral(R"({"npc_type":"Merchant"})")));
    }
};

TEST_P(BackupGallery, ArchiveExportAndImport)
{
    startSignedIn();
    setTheme(GetParam());
    shoot(QStringLiteral("archive"), QStringLiteral("archive-empty"));
    addArchived();
    shoot(QStringLiteral("archive"), QStringLiteral("archive-rows"));
    shoot(QStringLiteral("export"), QStringLiteral("export-empty"));
    addContent();
    shoot(QStringLiteral("export"), QStringLiteral("export-characters"));

    // This folder has to outlive the import below: QTemporaryDir deletes it, with the backup
    // inside, when it goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rurevuru-export-2025-03-01.json"));
    QFile backup(file);
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("{}");
    // Closed before the page is given the path, so the two bytes are in the file and not still in
    // the buffer of the QFile.
    backup.close();
    fileDialogs.openAnswer = file;
    go(QStringLiteral("/settings/import"));
    test::waitForSettingsPanel();
    click(QStringLiteral("settings-import-file"));
    settle();
    grab(QStringLiteral("settings-import-chosen-1440-") + theme());
    resizeWindow(600, 900);
    settle();
    scrollToBottom();
    grab(QStringLiteral("settings-import-chosen-600-end-") + theme());
    resizeWindow(1440, 900);
    settle();
    // The busy face, drawn before the import that follows it runs: only the layout's own
    // events are let through.
    auto* import = get<ImportPage>(QStringLiteral("ImportPage"));
    import->importButton()->click();
    ASSERT_TRUE(import->isBusy());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The picture is saved directly, without settling first: settling lets the import run, which
    // ends the busy state.
    EXPECT_FALSE(
        test::saveScreenshot(&window(), QStringLiteral("settings-import-busy-1440-") + theme()).isEmpty());
    settle();
    EXPECT_FALSE(import->isBusy());
}

INSTANTIATE_TEST_SUITE_P(Themes, BackupGallery, ::testing::Values(ThemeMode::light, ThemeMode::dark),
                         [](const auto& info) {
                             // GoogleTest appends this to the test name and wants it unique and
                             // without spaces or dashes; the dark run is
                             // Themes/BackupGallery.ArchiveExportAndImport/Dark.
                             return std::string(info.param == ThemeMode::dark ? "Dark" : "Light");
                         });

} // namespace
} // namespace rurevuru
