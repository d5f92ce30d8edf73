/*
 * Checks the settings panels in two ways: the rules behind them are called directly with small
 * tables of input, and the panels are driven by typing and clicking. In the driven tests a session
 * starts first, then a section is opened and waited for, because its controls arrive over several
 * turns of the event loop. Results are read back from the screen (alerts, snack bar, fields) and
 * from behind it (stored settings, the outbox, opened addresses). State carries on within a test,
 * so many steps depend on what an earlier click left in the fields or in the store.
 */
#include "data/remote/app_update.h"
#include "data/store/models.h"
#include "features/screen_rig.h"
#include "features/settings/about_page.h"
#include "features/settings/account_page.h"
#include "features/settings/language_page.h"
#include "features/settings/mobile_page.h"
#include "features/settings/password_page.h"
#include "features/settings/security_page.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_screen.h"
#include "i18n/app_locale.h"
#include "state/auth_controller.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/session_seams.h"
#include "theme/text_label.h"
#include "widgets/app_alert.h"
#include "widgets/app_check_item.h"
#include "widgets/app_text_field.h"
#include "features/settings/settings_panel_wait.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QUrl>

namespace rurevuru {
namespace {

// The order is missing input, then length, then mismatch, and an empty result means the input
// passed. Spaces count as characters throughout.
TEST(SettingsChecks, PasswordRulesApplyInOrderAndTrimNothing)
{
    const QString empty = QStringLiteral("Enter your current password and a new password.");
    const QString shortText = QStringLiteral("Password must be at least 8 characters.");
    const QString mismatch = QStringLiteral("Passwords do not match.");
    struct Case
    {
        QString current, next, confirmation, expected;
    };
    // Two rows break more than one rule to pin the order: an empty current password hides that
    // "short" has five characters, and an empty new password gives the first message, not the
    // length one. "12345678 " against "12345678" differs by a trailing space, so trimming would
    // wrongly make them match, and the lone space as current password counts as filled in.
    const QList<Case> cases{
        {"", "short", "short", empty}, // the first rule wins
        {"old", "", "", empty},
        {"old", "1234567", "1234567", shortText},
        {"old", "12345678", "12345678", {}},
        {"old", "12345678", "12345679", mismatch},
        {"old", "        ", "        ", {}}, // eight spaces are a password
        {" ", "12345678 ", "12345678", mismatch},
        {"old",
         "\u05d0\u05d1\u05d2\u05d3\u05d4\u05d5\u05d6\u05d7",
         "\u05d0\u05d1\u05d2\u05d3\u05d4\u05d5\u05d6\u05d7",
         {}},
    };
    // The streamed inputs tell which row failed, as the loop shares one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(PasswordPage::check(c.current, c.next, c.confirmation), c.expected)
            << c.current.toStdString() << "|" << c.next.toStdString();
}

// Both checks return an empty string when the input may go on, otherwise one message that covers
// every missing or wrong field.
TEST(SettingsChecks, AccountAndDeleteChecksWithAndWithoutAnAccount)
{
    const QString account = QStringLiteral("Enter username, email, and your current password.");
    EXPECT_EQ(AccountChecks::account("gm", "gm@example.com", "pw"), QString());
    // Username and email are blank after trimming, so spaces or a tab don't fill them. The
    // password is not trimmed: three spaces pass below where an empty string fails.
    EXPECT_EQ(AccountChecks::account("   ", "gm@example.com", "pw"), account);
    EXPECT_EQ(AccountChecks::account("gm", " \t", "pw"), account);
    EXPECT_EQ(AccountChecks::account("gm", "gm@example.com", ""), account);
    EXPECT_EQ(AccountChecks::account("gm", "gm@example.com", "   "), QString());
    // Neither length nor form is checked here: 300 letters and an email without an @ sign both
    // pass.
    EXPECT_EQ(AccountChecks::account(QString(300, QLatin1Char('x')), "<b>e</b>", "pw"), QString());

    const QString deletion = QStringLiteral("Type your username and current password to confirm.");
    LocalUser user;
    user.username = QStringLiteral("Gamemaster");
    const std::optional<LocalUser> signedIn = user;
    // The typed name is trimmed before it is compared, and case matters: "  Gamemaster " matches
    // while "gamemaster" does not.
    EXPECT_EQ(AccountChecks::deletion("  Gamemaster ", "pw", signedIn), QString());
    EXPECT_EQ(AccountChecks::deletion("gamemaster", "pw", signedIn), deletion);
    EXPECT_EQ(AccountChecks::deletion("Gamemaster", "", signedIn), deletion);
    EXPECT_EQ(AccountChecks::deletion("", "pw", signedIn), deletion);
    // Without an account the expected name is empty: only the password is needed.
    EXPECT_EQ(AccountChecks::deletion("", "pw", std::nullopt), QString());
    // Two spaces trim to nothing and so equal the empty expected name, while "x" in the next check
    // does not.
    EXPECT_EQ(AccountChecks::deletion("  ", "pw", std::nullopt), QString());
    EXPECT_EQ(AccountChecks::deletion("x", "pw", std::nullopt), deletion);
    EXPECT_EQ(AccountChecks::deletion("", "", std::nullopt), deletion);
}

// Both functions are pure text mappings, so no screen or session is started.
TEST(SettingsChecks, LanguageSubtitlesAndTheSecurityAddress)
{
    QStringList subtitles;
    for (const AppLocale& locale : appLocales())
        subtitles << LanguagePage::subtitleFor(locale);
    // Comparing the whole list fixes the number and order of the languages too, so adding one to
    // appLocales() means extending this line.
    EXPECT_EQ(subtitles,
              QStringList({"Use this language", "Spanish", "French", "Mandarin Chinese", "Hindi", "Thai"}));

    // Every trailing slash goes before the fixed path is added, and a path inside the root stays:
    // ".../rurevuru///" becomes ".../rurevuru/settings/security.php". A root that is empty or just
    // slashes leaves the bare path.
    const QList<std::pair<QString, QString>> roots{
        {"https://rurevuru.com", "https://rurevuru.com/settings/security.php"},
        {"https://rurevuru.com/", "https://rurevuru.com/settings/security.php"},
        {"http://127.0.0.1:47815/rurevuru///", "http://127.0.0.1:47815/rurevuru/settings/security.php"},
        {"", "/settings/security.php"},
        {"///", "/settings/security.php"},
    };
    for (const auto& [root, expected] : roots)
        EXPECT_EQ(SecurityPage::securityUrl(root), expected) << root.toStdString();
}

// Helpers over the screen rig for one settings section at a time. They look controls up by object
// name on each call, so no pointer is kept across a change of section.
class SettingsPanels : public test::ScreenRig
{
protected:
    // Navigation alone is not enough: a panel's later parts are added in later turns, and a lookup
    // made straight after go() could miss them.
    void open(const QString& section)
    {
        go(QStringLiteral("/settings/") + section);
        test::waitForSettingsPanel();
    }
    QString text(const QString& name) { return get<AppTextField>(name)->text(); }
    // Both conditions matter, since a hidden alert may still hold the text of an earlier failure.
    bool alertShows(const QString& name, const QString& message)
    {
        auto* alert = get<AppAlert>(name);
        return alert->isVisible() && alert->message() == message;
    }
    // Visibility in Qt also depends on the parents, so this holds as well when the panel around
    // the alert is not shown. Use it while the section is open.
    bool alertHidden(const QString& name) { return !get<AppAlert>(name)->isVisible(); }
    // The key goes to the inner line edit, the widget that takes the typing, and settling
    // afterwards lets the reaction finish before the next check.
    void press(const QString& name, Qt::Key key)
    {
        QTest::keyClick(get<AppTextField>(name)->lineEdit(), key);
        settle();
    }
    // Counts the queued changes of appearance settings, which shows whether an action was put up
    // for syncing.
    std::int64_t appearanceRows() const
    {
        return count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'appearance'");
    }
    // Removes rows of every entity type, so a later count starts from zero.
    void dropOutbox() const
    {
        Statement statement(db().ready(), "DELETE FROM sync_outbox");
        statement.step();
    }
    // The marker tells a key that was never written from one stored as an empty string.
    QString stored(const QString& key) const { return db().getSetting(key, QStringLiteral("<absent>")); }
};

// The page is built while nobody is signed in, so the account reaches fields that are already on
// screen and may hold typing.
TEST_F(SettingsPanels, AnAccountArrivingFillsOnlyTheFieldsThatAreEmpty)
{
    startSignedOut();
    AccountPage page(state());
    // Whole, as the settings frame makes it: its later cards below it.
    while (QWidget* part = page.makeNextPart())
        page.layout()->addWidget(part);
    page.show();
    settle();
    auto* username = page.findChild<AppTextField*>(QStringLiteral("settings-username"));
    auto* email = page.findChild<AppTextField*>(QStringLiteral("settings-email"));
    EXPECT_EQ(username->text(), QString());
    EXPECT_EQ(email->text(), QString());
    // With no account the hint is the plain word; the same field is read again after sign-in, when
    // it must show the real name.
    EXPECT_EQ(page.findChild<AppTextField*>(QStringLiteral("settings-delete-confirm"))
                  ->lineEdit()
                  ->placeholderText(),
              QStringLiteral("username"));
    // Focus is set on purpose: the end of the test checks that filling the other field does not
    // take it away.
    username->lineEdit()->setFocus();
    QTest::keyClicks(username->lineEdit(), QStringLiteral("typed first"));

    // The user must exist on the test server before the login below, which uses the same email and
    // password.
    server.service().addUser(QString::fromLatin1(kEmail), QString::fromLatin1(kUsername),
                             QString::fromLatin1(kPassword));
    const QFuture<void> signIn = auth().logIn(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
    // The login runs asynchronously, so the event loop has to turn until the future finishes. A
    // failure stops the test here, as nothing below holds without an account.
    ASSERT_TRUE(waitFor([&signIn] { return signIn.isFinished(); }));
    ASSERT_TRUE(auth().isSignedIn());
    settle();
    // One arrival, two outcomes: the username had text and keeps it, the email was empty and takes
    // the account's.
    EXPECT_EQ(username->text(), QStringLiteral("typed first"));
    EXPECT_EQ(email->text(), QString::fromLatin1(kEmail));
    EXPECT_TRUE(username->lineEdit()->hasFocus());
    EXPECT_EQ(page.findChild<AppTextField*>(QStringLiteral("settings-delete-confirm"))
                  ->lineEdit()
                  ->placeholderText(),
              QString::fromLatin1(kUsername));
}

// Runs one rejected save and one accepted save on the same open panel, so what the first leaves
// behind is input for the second.
TEST_F(SettingsPanels, AccountChecksShowTheirMessageAndSavingEmptiesOnlyThePassword)
{
    startSignedIn();
    open(QStringLiteral("account"));
    const QString problem = QStringLiteral("Enter username, email, and your current password.");
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-account-password"))->lineEdit()->echoMode(),
              QLineEdit::Password);
    // The signed-in account has already filled this field, so it is emptied before the spaces are
    // typed.
    clear(QStringLiteral("settings-username"));
    type(QStringLiteral("settings-username"), QStringLiteral("   "));
    type(QStringLiteral("settings-account-password"), QStringLiteral("pw"));
    click(QStringLiteral("settings-save-account"));
    EXPECT_TRUE(alertShows(QStringLiteral("settings-account-error"), problem));
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-delete-error")));
    EXPECT_EQ(snackBarText(), QString());
    // A rejected save keeps the password, and the accepted save below relies on that: it corrects
    // the username without typing "pw" again.
    EXPECT_EQ(text(QStringLiteral("settings-account-password")), QStringLiteral("pw"));

    clear(QStringLiteral("settings-username"));
    type(QStringLiteral("settings-username"), QStringLiteral("<b>new</b>"));
    click(QStringLiteral("settings-save-account"));
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-account-error")));
    EXPECT_EQ(snackBarText(),
              QStringLiteral("Username and email are saved on the website. Open Settings \u2192 "
                             "Account in the browser to update them."));
    EXPECT_EQ(text(QStringLiteral("settings-account-password")), QString());
    // The markup stays as plain text in the field, and the edited name is not put back to the
    // account's after the save.
    EXPECT_EQ(text(QStringLiteral("settings-username")), QStringLiteral("<b>new</b>"));
    EXPECT_EQ(auth().user()->username, QString::fromLatin1(kUsername)); // nothing changed for real
}

// The setting is on unless the stored text is exactly "false", so a missing or odd value leaves
// the alerts on.
TEST_F(SettingsPanels, EmailAlertsAreStoredOnSaveAndReadBackOnlyFalseAsOff)
{
    startSignedIn();
    open(QStringLiteral("account"));
    EXPECT_TRUE(get<AppCheckItem>(QStringLiteral("settings-email-alerts"))->value());
    click(QStringLiteral("settings-email-alerts"));
    EXPECT_FALSE(get<AppCheckItem>(QStringLiteral("settings-email-alerts"))->value());
    EXPECT_EQ(stored(AccountPage::kSettingKey), QStringLiteral("<absent>")); // nothing until saved
    click(QStringLiteral("settings-save-alerts"));
    EXPECT_EQ(stored(AccountPage::kSettingKey), QStringLiteral("false"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Email alert preference saved."));
    // This preference is stored without queueing an appearance change, unlike the language cards.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'appearance'"), 0);

    // Leaving the section and coming back shows that the choice is read from the store, not just
    // kept by the check box.
    open(QStringLiteral("password"));
    open(QStringLiteral("account"));
    EXPECT_FALSE(get<AppCheckItem>(QStringLiteral("settings-email-alerts"))->value());

    // "False" differs from "false" by its capital, and "0" and the empty string are not taken as
    // off either. The box is off when the loop starts, so the first round also proves that the
    // panel was read afresh.
    for (const QString& value :
         {QStringLiteral("False"), QStringLiteral("0"), QString(), QStringLiteral("true")}) {
        db().setSetting(AccountPage::kSettingKey, value);
        open(QStringLiteral("about"));
        open(QStringLiteral("account"));
        EXPECT_TRUE(get<AppCheckItem>(QStringLiteral("settings-email-alerts"))->value())
            << value.toStdString();
    }
}

// Three clicks on the same button: one stopped by the check, one cancelled in the dialog, one
// confirmed.
TEST_F(SettingsPanels, DeletingAsksFirstAndOnlyContinueReportsAndTheFieldsKeepTheirText)
{
    startSignedIn();
    open(QStringLiteral("account"));
    const QString problem = QStringLiteral("Type your username and current password to confirm.");
    // Differs from the account's name in case alone, which is enough to fail the check.
    type(QStringLiteral("settings-delete-confirm"), QStringLiteral("GameMaster"));
    type(QStringLiteral("settings-delete-password"), QStringLiteral("pw"));
    click(QStringLiteral("settings-delete-account"));
    EXPECT_TRUE(alertShows(QStringLiteral("settings-delete-error"), problem));
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-account-error")));
    // The check comes before the question, so a wrong name must not bring up the confirmation.
    EXPECT_EQ(overlay(), nullptr);

    clear(QStringLiteral("settings-delete-confirm"));
    type(QStringLiteral("settings-delete-confirm"), QStringLiteral("  gamemaster  "));
    click(QStringLiteral("settings-delete-account"));
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-delete-error")));
    // A successful cancel proves that the dialog opened, so the padded name was accepted.
    // Cancelling must leave neither a message nor an error.
    ASSERT_TRUE(cancelConfirm());
    settle();
    EXPECT_EQ(snackBarText(), QString());
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-delete-error")));

    // Nothing is typed again: cancelling kept both fields, so the check passes a second time.
    click(QStringLiteral("settings-delete-account"));
    ASSERT_TRUE(confirm());
    settle();
    EXPECT_EQ(snackBarText(),
              QStringLiteral("Account deletion is handled on the website. Open Settings \u2192 "
                             "Account in the browser to delete your login."));
    // The text keeps its outer spaces, as trimming applies to the comparison and not to the field.
    EXPECT_EQ(text(QStringLiteral("settings-delete-confirm")), QStringLiteral("  gamemaster  "));
    EXPECT_EQ(text(QStringLiteral("settings-delete-password")), QStringLiteral("pw"));
    // Confirming reports where deletion is done and leaves the session as it was.
    EXPECT_TRUE(auth().isSignedIn());

    click(QStringLiteral("settings-export-first"));
    EXPECT_EQ(path(), QStringLiteral("/settings/export"));
}

// Follows the rules through the panel in the order of the check: missing input, then mismatch,
// then success.
TEST_F(SettingsPanels, ChangingThePasswordChecksInOrderAndEmptiesTheFieldsOnSuccess)
{
    startSignedIn();
    open(QStringLiteral("password"));
    // The current password is still empty, so the first message shows although "short" would fail
    // the length rule too.
    type(QStringLiteral("settings-new-password"), QStringLiteral("short"));
    click(QStringLiteral("settings-change-password"));
    EXPECT_TRUE(alertShows(QStringLiteral("settings-password-error"),
                           QStringLiteral("Enter your current password and a new password.")));
    type(QStringLiteral("settings-current-password"), QStringLiteral(" old "));
    clear(QStringLiteral("settings-new-password"));
    // Eight spaces are long enough, and the confirmation gets seven, so the mismatch rule is the
    // one that answers.
    type(QStringLiteral("settings-new-password"), QStringLiteral("        "));
    type(QStringLiteral("settings-confirm-password"), QStringLiteral("       "));
    click(QStringLiteral("settings-change-password"));
    EXPECT_TRUE(
        alertShows(QStringLiteral("settings-password-error"), QStringLiteral("Passwords do not match.")));
    // Typing adds to what is there: seven spaces plus one make eight, which now equals the new
    // password.
    type(QStringLiteral("settings-confirm-password"), QStringLiteral(" "));
    click(QStringLiteral("settings-change-password"));
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-password-error")));
    EXPECT_EQ(
        snackBarText(),
        QStringLiteral(
            "Password changes are saved on the website. Open Settings \u2192 Password in the browser."));
    for (const char* name :
         {"settings-current-password", "settings-new-password", "settings-confirm-password"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QString()) << name;
}

// Covers both ways to submit, the Return key and the button, and checks that the address follows
// the chosen server.
TEST_F(SettingsPanels, EnablingTwoFactorOpensTheSecurityPageOfTheServerChoice)
{
    startSignedIn();
    open(QStringLiteral("security"));
    const QString error = QStringLiteral("Enter your current password to continue.");
    // The field is empty, so Return must show the error and open nothing.
    press(QStringLiteral("settings-security-password"), Qt::Key_Return);
    EXPECT_TRUE(alertShows(QStringLiteral("settings-security-error"), error));
    EXPECT_TRUE(urlOpener.opened.isEmpty());
    EXPECT_EQ(snackBarText(), QString());

    // The root is looked up from the current server choice in the same state the screen uses, so
    // the expected address is not tied to one server.
    const ApiEnv env = state().read(apiEnvProvider).get();
    const QString root = state().read(sessionSeamsProvider).siteRoots().of(env);
    const QString toast =
        QStringLiteral("Finish 2FA setup in the browser \u2014 scan the QR code, confirm a 6-digit "
                       "code, then save your recovery codes.");
    type(QStringLiteral("settings-security-password"), QStringLiteral("pw"));
    press(QStringLiteral("settings-security-password"), Qt::Key_Return);
    // Stops the test unless exactly one address was opened, because the next lines index into the
    // list.
    ASSERT_EQ(urlOpener.opened.size(), 1);
    EXPECT_EQ(urlOpener.opened[0].toString(), SecurityPage::securityUrl(root));
    // The line above takes its expected value from securityUrl() itself, so the ending is also
    // checked against fixed text.
    EXPECT_TRUE(urlOpener.opened[0].toString().endsWith(QStringLiteral("/settings/security.php")));
    EXPECT_TRUE(alertHidden(QStringLiteral("settings-security-error")));
    EXPECT_EQ(snackBarText(), toast);
    EXPECT_EQ(text(QStringLiteral("settings-security-password")), QString());

    // A browser that refuses changes nothing for the panel.
    urlOpener.result = false;
    // The first success emptied the field, so the password is typed again, and this time the
    // button submits it.
    type(QStringLiteral("settings-security-password"), QStringLiteral("pw"));
    click(QStringLiteral("settings-enable-2fa"));
    // The refused address is still recorded by the opener, which makes two, and the field is
    // emptied just as after a success.
    EXPECT_EQ(urlOpener.opened.size(), 2);
    EXPECT_EQ(text(QStringLiteral("settings-security-password")), QString());
}

// A card acts on the click itself, with no save step, and the selection follows the preference
// wherever the change came from.
TEST_F(SettingsPanels, LanguageCardsShowAndSetThePreferenceTheSelectedOneToo)
{
    startSignedIn();
    // Fixes the starting choice, so the first selection check does not depend on a default.
    state().read(localeProvider).setLocale(QStringLiteral("auto"));
    open(QStringLiteral("language"));
    // Returns the names of all selected cards, so comparing with a one-name list also proves that
    // no second card stays selected.
    auto selected = [this] {
        QStringList names;
        for (SettingsChoiceCard* card : page<SettingsScreen>()->findChildren<SettingsChoiceCard*>())
            if (card->isSelected())
                names << card->objectName();
        return names;
    };
    EXPECT_EQ(selected(), QStringList{QStringLiteral("settings-language-auto")});
    EXPECT_EQ(get<SettingsChoiceCard>(QStringLiteral("settings-language-en"))->subtitle(),
              QStringLiteral("Use this language"));
    EXPECT_EQ(get<SettingsChoiceCard>(QStringLiteral("settings-language-es"))->title(),
              QString::fromUtf8("Espa\u00f1ol"));

    click(QStringLiteral("settings-language-es"));
    EXPECT_EQ(state().read(localeProvider).get(), QStringLiteral("es"));
    EXPECT_EQ(stored(QStringLiteral("locale")), QStringLiteral("es"));
    EXPECT_EQ(selected(), QStringList{QStringLiteral("settings-language-es")});
    EXPECT_EQ(path(), QStringLiteral("/settings/language"));

    // The choice above may have queued rows already. Clearing them makes the next count speak for
    // the repeated click alone.
    dropOutbox();
    ASSERT_EQ(appearanceRows(), 0);
    click(QStringLiteral("settings-language-es"));
    // Choosing the language that is already set still queues a change; it is not skipped as a
    // no-op.
    EXPECT_EQ(appearanceRows(), 1);

    // A value from elsewhere redraws the cards.
    state().read(localeProvider).setLocale(QStringLiteral("th"), true);
    settle();
    EXPECT_EQ(selected(), QStringList{QStringLiteral("settings-language-th")});
}

// The stored value is one JSON object, and a change to one control writes all six keys, not just
// its own.
TEST_F(SettingsPanels, MobileControlsWriteTheWholePreferenceAndTheSwipeBlockIsInertWhileOff)
{
    startSignedIn();
    // Stored before the panel opens, with one key and the word "horizontal", to show that missing
    // keys take defaults and that this word reads as landscape.
    db().setSetting(QStringLiteral("mobile_prefs"), QStringLiteral(R"({"sheet_orientation":"horizontal"})"));
    open(QStringLiteral("mobile"));
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-orientation-landscape"))->isSelected());
    EXPECT_FALSE(get<SettingsChoiceCard>(QStringLiteral("settings-orientation-auto"))->isSelected());

    click(QStringLiteral("settings-swipe-enabled"));
    const Json written = json::parse(stored(QStringLiteral("mobile_prefs")));
    // Comparing the text fixes the key order as well as the values. The clicked switch is false,
    // the four other switches have their defaults, and "horizontal" is written back as
    // "landscape".
    EXPECT_EQ(written.dump(),
              R"({"swipe_enabled":false,"swipe_left":true,"swipe_right":true,"swipe_reverse":false,)"
              R"("lock_scroll":true,"sheet_orientation":"landscape"})");
    auto* page = find<MobilePage>(QStringLiteral("MobilePage"));
    ASSERT_NE(page, nullptr);
    // Two things change together when swiping is off: the block stops taking input, and the effect
    // that draws it at 0.45 opacity is switched on.
    EXPECT_FALSE(page->swipeBlock()->isEnabled());
    EXPECT_TRUE(page->swipeDimming()->isEnabled());
    EXPECT_DOUBLE_EQ(page->swipeDimming()->opacity(), 0.45);
    // Taps in the dimmed block change nothing; the stored values still show.
    for (const char* name : {"settings-swipe-right", "settings-swipe-reversed"}) {
        QWidget* control = get(QString::fromLatin1(name));
        // Shows that the control is dimmed and not hidden, so a click without effect is due to the
        // disabled block.
        ASSERT_TRUE(control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        settle();
    }
    EXPECT_EQ(stored(QStringLiteral("mobile_prefs")).toStdString(), written.dump());
    // Turning swiping off does not reset the choices inside the block: they keep showing their
    // stored values.
    EXPECT_TRUE(get<AppCheckItem>(QStringLiteral("settings-swipe-right"))->value());
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-swipe-default"))->isSelected());

    click(QStringLiteral("settings-swipe-enabled"));
    EXPECT_TRUE(page->swipeBlock()->isEnabled());
    EXPECT_FALSE(page->swipeDimming()->isEnabled());
    // The block takes clicks again. Each of the next clicks changes one value from its state
    // above: reverse goes to true, left and lock scroll to false, orientation from landscape to
    // portrait.
    click(QStringLiteral("settings-swipe-reversed"));
    click(QStringLiteral("settings-swipe-left"));
    click(QStringLiteral("settings-lock-scroll"));
    click(QStringLiteral("settings-orientation-portrait"));
    const MobilePrefs prefs = state().read(mobilePrefsProvider).get();
    EXPECT_TRUE(prefs.swipeEnabled);
    EXPECT_TRUE(prefs.swipeReverse);
    EXPECT_FALSE(prefs.swipeLeft);
    EXPECT_FALSE(prefs.lockScroll);
    EXPECT_EQ(prefs.sheetOrientation, QStringLiteral("portrait"));
    // Still six keys after several writes, so a change replaces the object and adds nothing to it.
    EXPECT_EQ(json::parse(stored(QStringLiteral("mobile_prefs"))).size(), 6u);
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-swipe-reversed"))->isSelected());
    EXPECT_FALSE(get<SettingsChoiceCard>(QStringLiteral("settings-swipe-default"))->isSelected());

    // A list or an unknown orientation reads as the defaults.
    for (const QString& text :
         {QStringLiteral("[1,2]"), QStringLiteral(R"({"sheet_orientation":"sideways"})")}) {
        // Goes in as a remote change while the panel is open. The first round starts from
        // portrait, so seeing auto selected proves that the cards were redrawn.
        state().read(mobilePrefsProvider).applyRemote(MobilePrefs::fromSetting(text));
        settle();
        EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-orientation-auto"))->isSelected());
        EXPECT_TRUE(get<AppCheckItem>(QStringLiteral("settings-swipe-enabled"))->value());
    }
}

// Besides the version, follows the server name in the note through two switches and takes pictures
// of the panel.
TEST_F(SettingsPanels, AboutShowsTheVersionAndTheSite)
{
    startSignedIn();
    open(QStringLiteral("about"));
    EXPECT_EQ(get<TextLabel>(QStringLiteral("settings-about-version"))->text(), AppVersion::current);
    // The note names the server the program talks to, and follows a switch of server.
    const QString address = QUrl(server.siteRoot()).authority();
    // Goes to production and back, so the note must change in both directions. The authority part
    // keeps the port if there is one, and the local choice puts extra words before it.
    const std::pair<ApiEnv, QString> cases[] = {
        {ApiEnv::local, QStringLiteral("the local server at ") + address},
        {ApiEnv::production, address},
        {ApiEnv::local, QStringLiteral("the local server at ") + address},
    };
    for (const auto& [env, named] : cases) {
        state().read(apiEnvProvider).setEnv(env);
        // The note is updated through the event loop, so it is read after the events have run.
        settle();
        EXPECT_EQ(get<TextLabel>(QStringLiteral("settings-about-note"))->text(),
                  QStringLiteral("This desktop client pairs with your account on ") + named +
                      QStringLiteral(". Local data syncs when you are online."));
    }
    // The last case left the local server chosen, which is what the picture names say. The second
    // set is taken after the window is resized to 800 by 900.
    grabThemes(QStringLiteral("settings_about_local"));
    resizeWindow(800, 900);
    grabThemes(QStringLiteral("settings_about_local_800"));
}

} // namespace
} // namespace rurevuru
