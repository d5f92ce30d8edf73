#pragma once

#include <QMap>
#include <QString>

namespace rurevuru {

// The texts of the sign-in, waiting-list and password-reset pages in one language.
struct AuthL10n
{
    QString welcomeTitle;
    QString loginSubtitle;
    QString emailLabel;
    QString emailHint;
    QString passwordLabel;
    QString forgotLink;
    QString loginButton;
    QString noAccountPrompt;
    QString joinWaitlistLink;
    QString brandTagline;
    QString signupClosedNotice;
    QString waitlistTitle;
    QString waitlistSubtitle;
    QString nameLabel;
    QString optionalSuffix;
    QString emailProvidersHint;
    QString joinWaitlistButton;
    QString waitlistJoinedMessage;
    QString accountExistsMessage;
    QString haveAccountPrompt;
    QString logInLink;
    QString forgotTitle;
    QString forgotSubtitle;
    QString createResetLinkButton;
    QString backToLogin;
    QString loginFieldLabel;
    QString localResetHint;
    QString resetLinkCreatedMessage;
    QString loginRequiredError;
    QString waitlistFooter;
    QString backToLoginFooter;
    QString termsLink;
    QString privacyLink;
    QString invalidCredentials;
    QString credentialsRequiredError;
    QString invalidEmailError;
    // The server ended the session of %1 (the account) before its changes were sent; %2: the
    // backup file they went into.
    QString unsentChangesSavedNotice;
    // The same changes, when no backup could be written and they stayed on this device.
    QString unsentChangesKeptNotice;
    // The same two after the user logged out of %1.
    QString loggedOutSavedNotice;
    QString loggedOutKeptNotice;
    // Another account signed in: %1's unsent changes went into the backup %2.
    QString otherAccountBackupNotice;
    // Stands for the account in those texts when it is not known.
    QString thisAccount;

    // The set of a language code (exact, lower case); English for any other code.
    static const AuthL10n& of(const QString& code);
};

// One set for each of the six language codes.
const QMap<QString, AuthL10n>& authL10nByLanguage();

} // namespace rurevuru
