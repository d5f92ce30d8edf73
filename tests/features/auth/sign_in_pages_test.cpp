/*
 * Submits the sign-in, waiting-list and password-reset forms to the rig's fake server and checks
 * the requests that go out and the texts, busy states and routes that follow. A test fills fields,
 * submits with a button or the Return key, then waits until the page is idle or the route has
 * changed. The fake service answers by itself unless a test scripts a reply, which is done before
 * the submit it is meant for. The recorded requests show what was trimmed and whether a refused
 * form stayed off the network.
 */
#include "features/auth/auth_chrome.h"
#include "features/auth/auth_info_banner.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/locale_switcher.h"
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "features/screen_rig.h"
#include "i18n/auth_l10n.h"
#include "state/preference_providers.h"
#include "widgets/app_popup_menu.h"

namespace rurevuru {
namespace {

using test::ScriptedReply;

class SignInPages : public test::ScreenRig
{
protected:
    // The new text replaces the old, so one page can be filled again and again within a test.
    void fill(AuthTextField* field, const QString& text)
    {
        field->setFocus();
        field->setText(text);
    }
    // Settles but does not wait for a server reply. A caller whose form sends a request has to
    // wait until the page is no longer busy before it reads the outcome.
    void press(AuthPrimaryButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

TEST_F(SignInPages, FreshSignInIsBusyThroughTheFirstSyncThenOpensTheDashboard)
{
    addAlice();
    start();
    ASSERT_EQ(path(), QStringLiteral("/login"));
    auto* login = page<LoginScreen>();
    ASSERT_NE(login, nullptr);

    // The blanks around the name must be gone in the request, while the space inside the password
    // must survive.
    fill(login->loginField(), QStringLiteral("  alice  "));
    fill(login->passwordField(), QStringLiteral("secret pw"));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    // Read straight after the key press, while the sign-in still runs. The fields stay enabled
    // during that time, which is what lets a second sign-in be typed over the first.
    EXPECT_TRUE(login->isBusy());
    EXPECT_FALSE(login->loginButton()->isEnabled());
    EXPECT_TRUE(login->loginField()->isEnabled());

    ASSERT_TRUE(waitFor([this] { return path() == QStringLiteral("/"); }));
    // The server's requestsTo() gives the recorded requests themselves; the rig's function of the
    // same name, used below, gives their number.
    const auto sent = server.requestsTo(QStringLiteral("login"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["login"], "alice");
    EXPECT_EQ(sent[0].json()["password"], "secret pw");
    // The account's pull ran before the router left the page.
    EXPECT_GE(requestsTo(QStringLiteral("pull")), 1);
    EXPECT_TRUE(auth().isSignedIn());
}

TEST_F(SignInPages, EmptyFieldsSendNothingButAPasswordOfSpacesGoesAsTyped)
{
    start();
    const AuthL10n& en = AuthL10n::of(QStringLiteral("en"));
    struct Case
    {
        QString login;
        QString password;
    };
    // The login is judged after trimming and the password as typed. The last case is therefore
    // refused for its tab-only login, not for its password of one space.
    for (const Case& c : {Case{"", ""}, Case{"   ", "pw"}, Case{"alice", ""}, Case{"\t", " "}}) {
        auto* login = page<LoginScreen>();
        fill(login->loginField(), c.login);
        fill(login->passwordField(), c.password);
        press(login->loginButton());
        EXPECT_EQ(login->error(), en.credentialsRequiredError) << c.login.toStdString();
        EXPECT_FALSE(login->isBusy());
        EXPECT_TRUE(login->errorBanner()->isVisible());
    }
    // All four refusals happened in the page, so the server saw nothing.
    EXPECT_EQ(requestsTo(QStringLiteral("login")), 0);

    auto* login = page<LoginScreen>();
    fill(login->loginField(), QStringLiteral("alice"));
    fill(login->passwordField(), QStringLiteral("   "));
    press(login->loginButton());
    // The error left by the last refused case goes away once a submit passes the check.
    EXPECT_FALSE(login->error().has_value());
    ASSERT_TRUE(waitFor([login] { return !login->isBusy(); }));
    ASSERT_EQ(requestsTo(QStringLiteral("login")), 1);
    EXPECT_EQ(server.lastRequest().json()["password"], "   ");
}

TEST_F(SignInPages, LongOrNonLatinTextIsSentAsTypedWithOnlyTheLoginTrimmed)
{
    start();
    auto* login = page<LoginScreen>();
    // Six characters and 3000 Thai letters make 3006, which must arrive uncut.
    const QString name = QStringLiteral("игрок-") + QString(3000, QChar(0x0E01));
    fill(login->loginField(), QStringLiteral("  ") + name + QStringLiteral("\t"));
    fill(login->passwordField(), QStringLiteral(" пароль ไทย "));
    press(login->loginButton());
    ASSERT_TRUE(waitFor([login] { return !login->isBusy(); }));
    const auto sent = server.requestsTo(QStringLiteral("login"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::textOf(sent[0].json()["login"]), name);
    EXPECT_EQ(json::textOf(sent[0].json()["password"]), QStringLiteral(" пароль ไทย "));
    // The service refuses with the text the page translates.
    EXPECT_EQ(login->error(), AuthL10n::of(QStringLiteral("en")).invalidCredentials);
}

TEST_F(SignInPages, OnlyTheServersInvalidCredentialsTextIsTranslated)
{
    start();
    auto* login = page<LoginScreen>();
    // The language is changed through the frame's menu, as a user would.
    auto* menu = login->chrome()->localeSwitcher()->openMenu();
    ASSERT_NE(menu, nullptr);
    // Entry 1 of the language menu is Español, which sets the locale to "es".
    menu->choose(1);
    settle();
    ASSERT_EQ(state().read(localeProvider).get(), QStringLiteral("es"));
    const AuthL10n& es = AuthL10n::of(QStringLiteral("es"));

    struct Case
    {
        ScriptedReply reply;
        QString shown;
    };
    // The match is exact: with the full stop the text is shown in Spanish, without it the server's
    // own words appear. Other server errors also pass through unchanged. The last two replies have
    // status 200 but hold no session, and those messages stay in English even though the page is
    // in Spanish.
    const QList<Case> cases = {
        {ScriptedReply::json(401, Json{{"error", "Invalid email or password."}}), es.invalidCredentials},
        {ScriptedReply::json(401, Json{{"error", "Invalid email or password"}}), "Invalid email or password"},
        {ScriptedReply::json(403, Json{{"error", "Cuenta bloqueada"}}), "Cuenta bloqueada"},
        {ScriptedReply::text(200, "text/html", "<html>"),
         "The server did not return JSON. Check the API base URL."},
        {ScriptedReply::json(200, Json{{"ok", true}}), "Login did not return a session."},
    };
    // One page takes all the cases in turn, so each outcome must replace the error of the one
    // before.
    for (const Case& c : cases) {
        server.scriptOnce(QStringLiteral("login"), c.reply);
        fill(login->loginField(), QStringLiteral("alice"));
        fill(login->passwordField(), QStringLiteral("wrong"));
        press(login->loginButton());
        ASSERT_TRUE(waitFor([login] { return !login->isBusy(); }));
        EXPECT_EQ(login->error(), c.shown);
        EXPECT_EQ(login->errorBanner()->message(), c.shown);
    }
    EXPECT_EQ(path(), QStringLiteral("/login"));
}

TEST_F(SignInPages, ALanguageChangeRedrawsTheTextsButABannerKeepsItsText)
{
    start();
    auto* login = page<LoginScreen>();
    // Both fields are empty, so the error comes from the page's own check and no reply is needed.
    press(login->loginButton());
    const QString english = AuthL10n::of(QStringLiteral("en")).credentialsRequiredError;
    ASSERT_EQ(login->error(), english);

    state().read(localeProvider).setLocale(QStringLiteral("fr"));
    settle();
    EXPECT_EQ(login->loginButton()->label(), AuthL10n::of(QStringLiteral("fr")).loginButton);
    EXPECT_EQ(login->errorBanner()->message(), english);
    // The same pointer means the page was updated in place; a rebuilt page would have lost the
    // error.
    EXPECT_EQ(page<LoginScreen>(), login);
}

// Enter while busy submits again; whatever the order the replies come in, the session
// that stays is the last one asked for, with its own token, user and data.
TEST_F(SignInPages, TwoOverlappingSignInsLeaveOneSession)
{
    const test::FakeUser alice = addAlice();
    const test::FakeUser bob = server.service().addUser("bob@example.com", "bob", "bob pw");
    // Only Alice has a notification, so a single row left at the end would show that her data got
    // into Bob's session.
    server.service().setNotifications(
        alice.uuid,
        Json::array({Json{{"uuid", "n-alice"}, {"type", "info"}, {"title", "For Alice"}, {"body", ""}}}));
    int logins = 0;
    server.script(QStringLiteral("login"), [this, &logins](const test::RecordedRequest& request) {
        // The first sign-in is answered after the second.
        return server.service().handle(request).delayed(++logins == 1 ? 400 : 50);
    });
    start();
    auto* login = page<LoginScreen>();
    fill(login->loginField(), QStringLiteral("alice"));
    fill(login->passwordField(), QStringLiteral("secret pw"));
    // Return is used for both sign-ins because the button is disabled while the page is busy.
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    fill(login->loginField(), QStringLiteral("bob"));
    fill(login->passwordField(), QStringLiteral("bob pw"));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    // Reaching the dashboard is not enough, as Alice's sign-in may be the one that opened it. The
    // next wait holds out for Bob's uuid and an idle sync.
    ASSERT_TRUE(waitFor([this] { return path() == QStringLiteral("/"); }));
    // Both replies are in once the second sign-in has ended: it starts after the first settles.
    ASSERT_TRUE(waitFor([this, &logins, &bob] {
        // The user is tested before it is dereferenced, since there may be none while this is
        // polled.
        return logins == 2 && !auth().syncing() && auth().user() && auth().user()->uuid == bob.uuid;
    }));

    ASSERT_TRUE(auth().isSignedIn());
    EXPECT_EQ(auth().user()->uuid, bob.uuid);
    QFuture<QString> token = tokens.read();
    // The token store answers through a future. Waiting here first keeps events running, whereas
    // result() on an unfinished future would block the thread.
    ASSERT_TRUE(waitUntil([&token] { return token.isFinished(); }));
    const auto pulls = server.requestsTo(QStringLiteral("pull"));
    ASSERT_FALSE(pulls.isEmpty());
    // The last pull must carry the token that is stored now, which ties the saved token to the
    // session that remained.
    EXPECT_EQ(pulls.last().header("authorization"), "Bearer " + token.result().toUtf8());
    EXPECT_EQ(count("SELECT COUNT(*) FROM notifications"), 0);
}

TEST_F(SignInPages, LeavingThePageWhileItsSignInRunsStillSignsIn)
{
    addAlice();
    // The delay keeps the sign-in running while the test moves to another page.
    server.script(QStringLiteral("login"), [this](const test::RecordedRequest& request) {
        return server.service().handle(request).delayed(300);
    });
    start();
    auto* login = page<LoginScreen>();
    fill(login->loginField(), QStringLiteral("alice"));
    fill(login->passwordField(), QStringLiteral("secret pw"));
    press(login->loginButton());
    // The login pointer is not used after this, as leaving may destroy the page.
    go(QStringLiteral("/signup"));
    ASSERT_NE(page<SignupScreen>(), nullptr);

    ASSERT_TRUE(waitFor([this] { return auth().isSignedIn(); }));
    // Nobody navigated here: the router moved the now signed-in user off /signup.
    EXPECT_EQ(path(), QStringLiteral("/"));
}

TEST_F(SignInPages, EveryVisitBuildsAFreshPage)
{
    start();
    auto* first = page<LoginScreen>();
    fill(first->loginField(), QStringLiteral("typed"));
    // The password is empty, so this leaves an error on the first page as well as typed text, and
    // the second visit must show neither.
    press(first->loginButton());
    go(QStringLiteral("/forgot"));
    go(QStringLiteral("/login"));
    auto* again = page<LoginScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->loginField()->text().isEmpty());
    EXPECT_FALSE(again->error().has_value());
    EXPECT_FALSE(again->isBusy());
}

TEST_F(SignInPages, WaitingList)
{
    start(1440, 900, QStringLiteral("/signup"));
    auto* signup = page<SignupScreen>();
    ASSERT_NE(signup, nullptr);
    const AuthL10n& en = AuthL10n::of(QStringLiteral("en"));

    // "@" alone passes the page's check; the server has the last word.
    fill(signup->emailField(), QStringLiteral("@"));
    press(signup->joinButton());
    ASSERT_TRUE(waitFor([signup] { return !signup->isBusy(); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("waitlist")).size(), 1);

    server.scriptOnce(QStringLiteral("waitlist"), ScriptedReply::json(409, Json{{"error", "exists"}}));
    fill(signup->emailField(), QStringLiteral("alice@example.com"));
    press(signup->joinButton());
    ASSERT_TRUE(waitFor([signup] { return !signup->isBusy(); }));
    // A 409 gets the page's own text in place of the server's "exists".
    EXPECT_EQ(signup->error(), en.accountExistsMessage);

    server.scriptOnce(QStringLiteral("waitlist"), ScriptedReply::json(200, Json{{"ok", true}}));
    fill(signup->nameField(), QStringLiteral("Bea"));
    fill(signup->emailField(), QStringLiteral("  bea@example.com"));
    press(signup->joinButton());
    ASSERT_TRUE(waitFor([signup] { return !signup->isBusy(); }));
    EXPECT_FALSE(signup->error().has_value());
    EXPECT_EQ(signup->notice(), en.waitlistJoinedMessage);
    // After a success the fields keep what was typed, leading blanks included; only the address in
    // the request is trimmed.
    EXPECT_EQ(signup->nameField()->text(), QStringLiteral("Bea"));
    EXPECT_EQ(signup->emailField()->text(), QStringLiteral("  bea@example.com"));
    EXPECT_EQ(server.lastRequest().json()["email"], "bea@example.com");
    grab(QStringLiteral("signup-notice"));

    // A failed check clears the notice.
    fill(signup->emailField(), QStringLiteral("no-at-sign"));
    press(signup->joinButton());
    // No wait is needed, because the check fails before a request is made.
    EXPECT_EQ(signup->error(), en.invalidEmailError);
    EXPECT_FALSE(signup->notice().has_value());
    EXPECT_FALSE(signup->noticeBanner()->isVisible());
    // Three requests in all: "@", the existing account and Bea. The address without an at sign
    // added none.
    EXPECT_EQ(server.requestsTo(QStringLiteral("waitlist")).size(), 3);
}

TEST_F(SignInPages, PasswordReset)
{
    start(1440, 900, QStringLiteral("/forgot"));
    auto* forgot = page<ForgotPasswordScreen>();
    ASSERT_NE(forgot, nullptr);
    const AuthL10n& en = AuthL10n::of(QStringLiteral("en"));

    struct Case
    {
        // Each row expects either a notice or an error, with the other one unset.
        ScriptedReply reply;
        std::optional<QString> notice;
        std::optional<QString> error;
    };
    // The notice is the message, then the link on a second line. A missing or null message falls
    // back to the page's own text, and a missing or null link adds no line. A link that is a
    // number is written out, so 42 gives the fallback text followed by a line with "42".
    const QList<Case> cases = {
        {ScriptedReply::json(200, Json{{"message", "Link made."}, {"reset_url", "http://x/reset?t=1"}}),
         QStringLiteral("Link made.\nhttp://x/reset?t=1"), std::nullopt},
        {ScriptedReply::json(200, Json{{"ok", true}}), en.resetLinkCreatedMessage, std::nullopt},
        {ScriptedReply::json(200, Json{{"message", nullptr}, {"reset_url", nullptr}}),
         en.resetLinkCreatedMessage, std::nullopt},
        {ScriptedReply::json(200, Json{{"reset_url", 42}}), en.resetLinkCreatedMessage + "\n42",
         std::nullopt},
        {ScriptedReply::json(200, Json{{"message", "Sent."}, {"reset_url", ""}}), QStringLiteral("Sent."),
         std::nullopt},
        {ScriptedReply::text(200, "text/plain", "ok"), std::nullopt,
         QStringLiteral("The server did not return JSON. Check the API base URL.")},
        {ScriptedReply::json(500, Json{{"error", "Mail is down."}}), std::nullopt,
         QStringLiteral("Mail is down.")},
    };
    for (const Case& c : cases) {
        server.scriptOnce(QStringLiteral("forgot"), c.reply);
        fill(forgot->loginField(), QStringLiteral("alice"));
        press(forgot->resetButton());
        ASSERT_TRUE(waitFor([forgot] { return !forgot->isBusy(); }));
        // Both values are compared every time, so a notice or error left from the row before would
        // fail the test.
        EXPECT_EQ(forgot->notice(), c.notice);
        EXPECT_EQ(forgot->error(), c.error);
    }

    // The last row ended in an error without a notice, so the first reply is played again to get a
    // notice back.
    server.scriptOnce(QStringLiteral("forgot"), cases[0].reply);
    press(forgot->resetButton());
    ASSERT_TRUE(waitFor([forgot] { return !forgot->isBusy(); }));
    grab(QStringLiteral("forgot-link"));
    // An empty field after a success shows the error above the notice that stays.
    fill(forgot->loginField(), QStringLiteral("   "));
    press(forgot->resetButton());
    // A login of blanks counts as empty. Unlike on the waiting list, a failed check here leaves
    // the notice in place, so the link is not lost.
    EXPECT_EQ(forgot->error(), en.loginRequiredError);
    EXPECT_EQ(forgot->notice(), cases[0].notice);
    EXPECT_TRUE(forgot->noticeBanner()->isVisible());
    // A smaller y is higher up on the page.
    EXPECT_LT(forgot->errorBanner()->y(), forgot->noticeBanner()->y());
}

TEST_F(SignInPages, ASignedInUserWhoOpensTheWaitingListLandsOnTheDashboard)
{
    startSignedIn();
    go(QStringLiteral("/signup"));
    // The waiting list is for signed-out users, so the router sends this one straight to the
    // dashboard.
    EXPECT_EQ(path(), QStringLiteral("/"));
}

} // namespace
} // namespace rurevuru
