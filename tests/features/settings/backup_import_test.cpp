#include "data/backup/unsent_changes.h"
#include "data/store/sqlite_statement.h"
#include "features/screen_rig.h"
#include "features/settings/import_page.h"
#include "features/shell/backup_offer_banner.h"
#include "state/backup_offer_controller.h"
#include "state/unsent_changes_backup.h"
#include "theme/text_label.h"
#include "widgets/app_icon_button.h"
#include "features/settings/settings_panel_wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

namespace rurevuru {
namespace {

// A backup of unsent changes is brought back only after the user saw what it will do,
// from Settings → Import or in one step from the offer the shell shows after sign-in.
class BackupImportTest : public test::ScreenRig
{
protected:
    // An NPC made offline, backed up as the session writes it, then cleared as the end of
    // the session clears it; the backup is offered to the account.
    QString backUpAnNpc(const QString& name)
    {
        db().createNpc(name, QStringLiteral("{}"));
        const std::optional<QString> path = unsent_changes_backup::writeIfUnsent(db(), log);
        EXPECT_TRUE(path.has_value());
        db().clearAccountData();
        BackupOfferController::remember(db(), path.value_or(QString()),
                                        unsent_changes::signedInAccount(db()));
        readOffers();
        return path.value_or(QString());
    }
    // The backups folder read again (on a worker) and the offer set from it.
    void readOffers()
    {
        const QFuture<void> read = state().read(backupOfferProvider).refresh();
        EXPECT_TRUE(QTest::qWaitFor([&read] { return read.isFinished(); }, 15000));
        settle();
    }
    // Lets the worker that reads the file finish, then the events that follow it.
    void finishReading()
    {
        QThreadPool::globalInstance()->waitForDone();
        settle();
    }
    std::int64_t npcs() const { return count("SELECT COUNT(*) FROM npcs"); }
    QWidget* question() const { return window().findChild<QWidget*>(QStringLiteral("bringBackQuestion")); }
    BackupOfferBanner* banner() const
    {
        for (auto* banner : window().findChildren<BackupOfferBanner*>())
            if (banner->isVisibleTo(&window()))
                return banner;
        return nullptr;
    }
};

TEST_F(BackupImportTest, TheImportPageAsksAndACancelChangesNothing)
{
    startSignedIn();
    const QString path = backUpAnNpc(QStringLiteral("Made offline"));
    go(QStringLiteral("/settings/import"));
    test::waitForSettingsPanel();
    fileDialogs.openAnswer = path;
    ASSERT_TRUE(click(QStringLiteral("settings-import-file")));
    settle();

    ASSERT_TRUE(click(QStringLiteral("settings-import")));
    finishReading();
    ASSERT_NE(question(), nullptr);
    auto* summary = question()->findChild<TextLabel*>(QStringLiteral("bringBackSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("1 unsent change: 1 NPC.")))
        << summary->text().toStdString();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("backup-import-question-") +
             (mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
    ASSERT_TRUE(click(QStringLiteral("bringBackQuestionCancel")));
    settle();
    EXPECT_EQ(npcs(), 0);
    // The pictures' theme switches queue the appearance; nothing else may wait.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type <> 'appearance'"), 0);
    EXPECT_EQ(snackBarText(), QString());
    EXPECT_FALSE(get<ImportPage>(QStringLiteral("ImportPage"))->isBusy());

    ASSERT_TRUE(click(QStringLiteral("settings-import")));
    finishReading();
    ASSERT_TRUE(click(QStringLiteral("bringBackQuestionConfirm")));
    settle();
    EXPECT_EQ(npcs(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'npc'"), 1);
    EXPECT_EQ(snackBarText(), QStringLiteral("Brought back 1 unsent change"));
}

// After sign-in the backup is offered in one step, and offered again until it is brought
// back or dismissed; another account is offered nothing.
TEST_F(BackupImportTest, TheShellOffersTheBackupUntilBroughtBackOrDismissed)
{
    startSignedIn();
    backUpAnNpc(QStringLiteral("First"));
    ASSERT_NE(banner(), nullptr);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("backup-offer-") +
             (mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }

    // Cancelled at the question: still offered, nothing written.
    ASSERT_TRUE(test::click(banner()->bringBackButton()));
    finishReading();
    ASSERT_TRUE(click(QStringLiteral("bringBackQuestionCancel")));
    settle();
    EXPECT_EQ(npcs(), 0);
    ASSERT_NE(banner(), nullptr);

    ASSERT_TRUE(test::click(banner()->bringBackButton()));
    finishReading();
    ASSERT_TRUE(click(QStringLiteral("bringBackQuestionConfirm")));
    settle();
    EXPECT_EQ(npcs(), 1);
    EXPECT_EQ(banner(), nullptr) << "brought back: offered no more";
    EXPECT_EQ(snackBarText(), QStringLiteral("Brought back 1 unsent change"));

    // A second backup, dismissed: the file stays, the offer goes and stays gone.
    advance(std::chrono::milliseconds(4100));
    const QString second = backUpAnNpc(QStringLiteral("Second"));
    ASSERT_NE(banner(), nullptr);
    ASSERT_TRUE(test::click(banner()->dismissButton()));
    settle();
    EXPECT_EQ(banner(), nullptr);
    EXPECT_TRUE(QFileInfo(second).isFile());
    readOffers();
    EXPECT_EQ(banner(), nullptr);

    // A backup of another account is never offered here.
    BackupOfferController::remember(db(), second, QStringLiteral("someone-else"));
    readOffers();
    EXPECT_EQ(banner(), nullptr);
}

// A file in the backups folder that was read whole and holds no backup (here empty) is
// moved aside, not deleted, and the user is told once where it went.
TEST_F(BackupImportTest, ADamagedBackupIsMovedAsideAndToldOnce)
{
    startSignedIn();
    const QDir folder(QFileInfo(db().filePath()).dir().filePath(QStringLiteral("backups")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    QFile empty(folder.filePath(QStringLiteral("unsent-changes-empty.json")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    readOffers();
    EXPECT_EQ(banner(), nullptr);
    EXPECT_TRUE(snackBarText().startsWith(QStringLiteral("A backup of unsent changes was empty or damaged")))
        << snackBarText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("unreadable/unsent-changes-empty.json"))));
    EXPECT_FALSE(QFileInfo::exists(empty.fileName()));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("backup-moved-aside-") +
             (mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
    }
    EXPECT_TRUE(state().read(backupOfferProvider).takeNotice().isEmpty()) << "taken by the shell, once";
}

// A backup of the account that could not be verified as written here (changed by hand, or
// from another install) brings no change back: the records its changes save are copied,
// after a question that counts them, and the message names the copies.
TEST_F(BackupImportTest, AnUnverifiedBackupAsksBeforeItsCopies)
{
    startSignedIn();
    const QString path = backUpAnNpc(QStringLiteral("Made offline"));
    db().createNpc(QStringLiteral("Already on the server"), QStringLiteral("{}"));
    Statement(db().ready(), "DELETE FROM sync_outbox").run();
    // Changed by hand after it was written: the signature no longer holds.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json bundle = json::parse(QString::fromUtf8(file.readAll()));
        file.close();
        bundle[std::string(unsent_changes::bundleKey)]["captured_at"] = "2020-01-01T00:00:00.000Z";
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(json::dumpPretty(bundle)));
    }
    go(QStringLiteral("/settings/import"));
    test::waitForSettingsPanel();
    fileDialogs.openAnswer = path;
    ASSERT_TRUE(click(QStringLiteral("settings-import-file")));
    settle();
    const std::int64_t before = npcs();

    ASSERT_TRUE(click(QStringLiteral("settings-import")));
    finishReading();
    QWidget* asked = window().findChild<QWidget*>(QStringLiteral("copiesQuestion"));
    ASSERT_NE(asked, nullptr);
    auto* summary = asked->findChild<TextLabel*>(QStringLiteral("copiesSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().startsWith(
        QStringLiteral("This backup of unsent changes could not be verified as written by this install (it "
                       "was changed, or comes from another install), so its changes cannot be brought back. "
                       "The 1 record they save will be imported as a copy")))
        << summary->text().toStdString();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        for (int width : {1440, 800}) {
            resizeWindow(width, 900);
            settle();
            grab(QStringLiteral("backup-import-copies-question-%1-%2")
                     .arg(width)
                     .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
    }
    resizeWindow(1440, 900);
    ASSERT_TRUE(click(QStringLiteral("copiesQuestionCancel")));
    settle();
    EXPECT_EQ(npcs(), before);

    ASSERT_TRUE(click(QStringLiteral("settings-import")));
    finishReading();
    ASSERT_TRUE(click(QStringLiteral("copiesQuestionConfirm")));
    settle();
    EXPECT_EQ(npcs(), before + 1) << "only the record its change saves, not the whole bundle";
    EXPECT_TRUE(snackBarText().endsWith(QStringLiteral("Imported 1 record (copy): \"Made offline\"")))
        << snackBarText().toStdString();
}

} // namespace
} // namespace rurevuru
