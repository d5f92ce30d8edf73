/*
 * Brings the sign-in pages into chosen states and saves a picture of each, once per theme. begin()
 * starts the app at a location and applies the theme under test, and suffix() puts that theme in
 * the picture's name so that the two runs do not share one. Forms are submitted through the
 * screens' own submit(), and the pictures of server outcomes are taken after the page has stopped
 * being busy. Assertions stop a test whose page never reached the wanted state.
 */
#include "data/store/app_database.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "features/screen_rig.h"
#include "state/auth_controller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rurevuru {
namespace {

// Pictures of the sign-in pages in both themes, for a person to look at.
class SignInGallery : public test::ScreenRig, public ::testing::WithParamInterface<ThemeMode>
{
protected:
    QString suffix() const
    {
        return GetParam() == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    // Pages are fetched after this returns, since start() is what opens the location.
    void begin(int width, int height, const QString& location)
    {
        start(width, height, location);
        setTheme(GetParam());
    }

    // The sign-in page after the server ended a session in which a change made offline
    // still waited; null when it or its backup notice is missing.
    LoginScreen* endSessionWithUnsentChanges(bool backupBlocked)
    {
        const test::FakeUser user = server.service().addUser(kEmail, kUsername, kPassword);
        {
            // This database stands for an earlier run of the app in the same folder. The block
            // ends before begin(), so it is closed by the time the app starts on that folder.
            AppDatabase earlier(folder, clock, uuids);
            earlier.setSessionUser();
            earlier.createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
            if (backupBlocked) {
                // A plain file under the folder's name, next to the database, keeps the folder
                // from being created. Opening it for writing is enough to make it exist.
                QFile blocker(QFileInfo(earlier.filePath()).dir().filePath(QStringLiteral("backups")));
                if (!blocker.open(QIODevice::WriteOnly))
                    return nullptr;
            }
        }
        // The token is issued first and revoked after, so the app starts with a stored token that
        // the server no longer accepts. That makes the server end the session, not the user.
        tokens.write(server.service().issueToken(user.uuid));
        server.service().revokeAllTokens();
        begin(1440, 900, QStringLiteral("/login"));
        auto* login = page<LoginScreen>();
        auto* notice = login ? login->findChild<QWidget*>(QStringLiteral("login-backup-notice")) : nullptr;
        // A hidden notice counts as missing, and the null then stops the caller at its first
        // assertion.
        return notice && notice->isVisible() ? login : nullptr;
    }
};

TEST_P(SignInGallery, Login)
{
    begin(1440, 900, QStringLiteral("/login"));
    auto* login = page<LoginScreen>();
    ASSERT_NE(login, nullptr);
    login->loginField()->setText(QStringLiteral("alice"));
    login->passwordField()->setText(QStringLiteral("secret"));
    grab(QStringLiteral("login-1440-") + suffix());
    // 700 is below the 768 pixels at which the card splits, so the second picture shows the narrow
    // layout.
    resizeWindow(700, 900);
    login->submit();
    server.scriptOnce(QStringLiteral("login"),
                      test::ScriptedReply::json(401, Json{{"error", "Invalid email or password."}}));
    ASSERT_TRUE(waitFor([login] { return !login->isBusy(); }));
    grab(QStringLiteral("login-700-") + suffix());
}

// The server ended the session while a change made offline still waited: the sign-in page
// says where the copy of it went, or, when no copy could be written (a file stands where
// the backup folder goes), that nothing was removed.
TEST_P(SignInGallery, LoginAfterASessionEndedWithUnsentChanges)
{
    LoginScreen* login = endSessionWithUnsentChanges(false);
    ASSERT_NE(login, nullptr);
    // Asserted, not just expected, because the path is dereferenced below.
    ASSERT_TRUE(auth().unsentChangesBackup().has_value());
    EXPECT_FALSE(auth().unsentChangesKept());
    EXPECT_TRUE(QFile::exists(*auth().unsentChangesBackup()));
    grab(QStringLiteral("login-backup-") + suffix());
}

TEST_P(SignInGallery, LoginAfterASessionEndedWithUnsentChangesThatCouldNotBeSaved)
{
    LoginScreen* login = endSessionWithUnsentChanges(true);
    ASSERT_NE(login, nullptr);
    // The reverse of the case above: no path to a copy, and the changes are reported as kept.
    EXPECT_FALSE(auth().unsentChangesBackup().has_value());
    EXPECT_TRUE(auth().unsentChangesKept());
    grab(QStringLiteral("login-backup-kept-") + suffix());
}

TEST_P(SignInGallery, WaitingListWithAnErrorAndANotice)
{
    begin(1440, 900, QStringLiteral("/signup"));
    auto* signup = page<SignupScreen>();
    signup->emailField()->setText(QStringLiteral("bea@example.com"));
    signup->submit();
    ASSERT_TRUE(waitFor([signup] { return !signup->isBusy(); }));
    // The refusal comes first and the success second on the same page, with a picture after each,
    // so the second picture also shows the error giving way to the notice.
    server.scriptOnce(QStringLiteral("waitlist"), test::ScriptedReply::json(409, Json{{"error", "exists"}}));
    signup->submit();
    ASSERT_TRUE(waitFor([signup] { return !signup->isBusy(); }));
    grab(QStringLiteral("signup-error-") + suffix());
    server.scriptOnce(QStringLiteral("waitlist"), test::ScriptedReply::json(200, Json{{"ok", true}}));
    signup->submit();
    ASSERT_TRUE(waitFor([signup] { return !signup->isBusy(); }));
    grab(QStringLiteral("signup-notice-") + suffix());
}

TEST_P(SignInGallery, ResetWithALink)
{
    begin(1440, 900, QStringLiteral("/forgot"));
    auto* forgot = page<ForgotPasswordScreen>();
    server.scriptOnce(
        QStringLiteral("forgot"),
        test::ScriptedReply::json(200, Json{{"message", "Reset link created."},
                                            {"reset_url", "http://127.0.0.1/reset?token=ab12cd34ef"}}));
    forgot->loginField()->setText(QStringLiteral("alice"));
    forgot->submit();
    ASSERT_TRUE(waitFor([forgot] { return !forgot->isBusy(); }));
    // Submitting the emptied field adds an error while the link notice stays, so the picture holds
    // both. The check fails in the page, so there is no reply to wait for.
    forgot->loginField()->clear();
    forgot->submit();
    grab(QStringLiteral("forgot-link-") + suffix());
}

INSTANTIATE_TEST_SUITE_P(Themes, SignInGallery, ::testing::Values(ThemeMode::light, ThemeMode::dark),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // theme is spelled out as a plain word and a run is called, for
                             // example, Themes/SignInGallery.Login/Dark.
                             return std::string(info.param == ThemeMode::dark ? "Dark" : "Light");
                         });

} // namespace
} // namespace rurevuru
