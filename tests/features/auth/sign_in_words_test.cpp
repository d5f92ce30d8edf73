#include "features/auth/auth_info_banner.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_split_page.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/login_screen.h"
#include "features/screen_rig.h"
#include "state/auth_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>

namespace rurevuru {
namespace {

// What the sign-in page and the window say became of the changes a session had not sent:
// after a Log out, after the server ended the session, after another account signed in.
class SignInWords : public test::ScreenRig
{
protected:
    // Signed in as the fixture's account with a change the server will not take.
    void signInWithAChangeWaiting()
    {
        startSignedIn();
        resizeWindow(1440, 900);
        server.script(QStringLiteral("push"), test::ScriptedReply::json(500, Json{{"error", "down"}}));
        db().createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
        settle();
    }
    void logOut()
    {
        auth().logOut();
        ASSERT_TRUE(waitFor([this] { return !auth().isSignedIn() && page<LoginScreen>() != nullptr; }));
    }
    QWidget* notice() const { return window().findChild<QWidget*>(QStringLiteral("login-backup-notice")); }
    QString noticeText() const
    {
        auto* banner = qobject_cast<AuthInfoBanner*>(notice());
        return banner ? banner->message() : QString();
    }
    // In a window on a display, what the display shows of it, for a person to look at.
    void grabScreen(const QString& name)
    {
        if (!onRealDisplay())
            return;
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(screenImage().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
};

TEST_F(SignInWords, ALogOutSaysTheUserLoggedOutAndNamesTheAccount)
{
    signInWithAChangeWaiting();
    logOut();
    EXPECT_EQ(auth().lastSessionEnd(), AuthController::SessionEnd::loggedOut);
    ASSERT_TRUE(auth().unsentChangesBackup().has_value());
    ASSERT_TRUE(notice() && notice()->isVisible());
    const QString file = QFileInfo(*auth().unsentChangesBackup()).fileName();
    EXPECT_EQ(noticeText(),
              QStringLiteral("You logged out of %1 before some changes were sent. They were saved in "
                             "the backup %2 and are offered when %1 logs in again.")
                  .arg(QString::fromLatin1(kEmail), file));
    grabThemes(QStringLiteral("login_logged_out"));
}

// A file where the backup folder goes: the Log out keeps the account's data, and says so.
TEST_F(SignInWords, ALogOutWhoseBackupFailedSaysNothingWasRemoved)
{
    signInWithAChangeWaiting();
    QFile blocker(QFileInfo(db().filePath()).dir().filePath(QStringLiteral("backups")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    logOut();
    EXPECT_TRUE(auth().unsentChangesKept());
    EXPECT_EQ(noticeText(),
              QStringLiteral("You logged out of %1 before some changes were sent, and they could not "
                             "be saved to a backup file. Nothing was removed: log in as %1 to send "
                             "them.")
                  .arg(QString::fromLatin1(kEmail)));
}

// The first account's data stayed (its backup could not be written at the Log out); another
// account signing in backs it up first and says whose changes went where.
TEST_F(SignInWords, AnotherAccountsSignInSaysWhereTheFirstAccountsChangesWent)
{
    signInWithAChangeWaiting();
    const QString blocked = QFileInfo(db().filePath()).dir().filePath(QStringLiteral("backups"));
    {
        QFile blocker(blocked);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    logOut();
    ASSERT_TRUE(auth().unsentChangesKept());
    ASSERT_TRUE(QFile::remove(blocked));

    server.service().addUser("bea@example.com", "bea", "other pw");
    LoginScreen* login = page<LoginScreen>();
    login->loginField()->setText(QStringLiteral("bea@example.com"));
    login->passwordField()->setText(QStringLiteral("other pw"));
    login->submit();
    ASSERT_TRUE(waitFor([this] { return auth().isSignedIn(); }));
    EXPECT_EQ(auth().lastSessionEnd(), AuthController::SessionEnd::otherAccountSignedIn);
    ASSERT_TRUE(auth().unsentChangesBackup().has_value());
    const QString said =
        QStringLiteral("Changes of %1 that were not yet sent were saved in the backup %2. They are "
                       "offered when %1 logs in again.")
            .arg(QString::fromLatin1(kEmail), QFileInfo(*auth().unsentChangesBackup()).fileName());
    ASSERT_TRUE(waitFor([&] { return snackBarText().contains(said); })) << snackBarText().toStdString();
    grabThemes(QStringLiteral("signed_in_other_account_backup"));
}

// Three notices over the form (sign-ups closed, the backup, a refused sign-in): the card
// grows to show them all and the Login button whole, and nothing scrolls inside it.
TEST_F(SignInWords, ThreeNoticesKeepTheLoginButtonWhole)
{
    signInWithAChangeWaiting();
    logOut();
    if (onRealDisplay())
        resizeRealWindow(1440, 900);
    LoginScreen* login = page<LoginScreen>();
    login->loginField()->setText(QStringLiteral("alice"));
    login->passwordField()->setText(QStringLiteral("wrong"));
    login->submit();
    ASSERT_TRUE(waitFor([login] { return !login->isBusy() && login->error().has_value(); }));
    settle();

    AuthSplitPage* split = login->splitPage();
    ASSERT_TRUE(split->isSplit());
    const QRect card = split->cardBox();
    const auto box = [split](const QWidget* widget) {
        return QRect(widget->mapTo(split, QPoint(0, 0)), widget->size());
    };
    for (const char* name : {"login-closed-notice", "login-backup-notice", "login-error", "login-button"}) {
        const QWidget* widget = window().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(widget && widget->isVisible()) << name;
        EXPECT_TRUE(card.contains(box(widget))) << name << " lies outside the card";
    }
    auto* pane = qobject_cast<QScrollArea*>(split->formPane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->verticalScrollBar()->maximum(), 0) << "the form scrolls inside the card";
    EXPECT_FALSE(pane->verticalScrollBar()->isVisible());
    EXPECT_GE(card.height(), AuthSplitPage::kCardHeight);
    // The whole page scrolls to the button when the window is too short for the card.
    QScrollArea* page = split->scrollArea();
    const QRect button(login->loginButton()->mapTo(page->widget(), QPoint(0, 0)),
                       login->loginButton()->size());
    page->ensureVisible(button.center().x(), button.bottom(), 0, 0);
    settle();
    const QRect shown(login->loginButton()->mapTo(page->viewport(), QPoint(0, 0)),
                      login->loginButton()->size());
    EXPECT_TRUE(page->viewport()->rect().contains(shown));
    page->verticalScrollBar()->setValue(0);
    grabThemes(QStringLiteral("login_three_notices"));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grabScreen(
            QStringLiteral("login_three_notices_screen_%1").arg(mode == ThemeMode::dark ? "dark" : "light"));
    }
}

} // namespace
} // namespace rurevuru
