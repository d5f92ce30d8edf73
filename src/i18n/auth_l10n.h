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
    // %1: the backup file of changes a closed session had not sent.
    QString unsentChangesSavedNotice;
    // The same changes, when no backup could be written and they stayed on this device.
    QString unsentChangesKeptNotice;

    // The set of a language code (exact, lower case); English for any other code.
    static const AuthL10n& of(const QString& code);
};

// One set for each of the six language codes.
const QMap<QString, AuthL10n>& authL10nByLanguage();

} // namespace rurevuru
