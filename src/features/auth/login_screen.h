#pragma once

#include "i18n/auth_l10n.h"
#include "ui/route_page.h"

#include <QFuture>
#include <optional>

namespace rurevuru {

class AuthChrome;
class AuthFieldLabel;
class AuthInfoBanner;
class AuthInlineLink;
class AuthPrimaryButton;
class AuthSplitPage;
class AuthTextField;
class TextLabel;

// The sign-in page at /login. It never navigates itself: once the session holds the
// user (after the first account sync), the router leaves the page.
class LoginScreen : public RoutePage
{
    Q_OBJECT

public:
    // Made at once, or a part at a time by makeNextPart(): the start's page, made before its
    // window shows, in turns of its own.
    enum class Making { atOnce, inParts };

    LoginScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr,
                Making making = Making::atOnce);
    ~LoginScreen() override;

    // Makes the next part of a page made in parts; false once the page is whole and styled.
    // The parts are the card around an empty form, the frame with its corner controls, the
    // two put into the page, the form made in its place, its texts, and then the form, the
    // card and the frame styled, each in a turn of its own.
    bool makeNextPart();
    bool opening() const override { return m_parts < kMadeParts; }

    // Checks the fields and signs in; Enter in either field runs it too, busy or not.
    void submit();

    const std::optional<QString>& error() const { return m_error; }
    bool isBusy() const { return m_busy; }
    AuthChrome* chrome() const { return m_chrome; }
    AuthSplitPage* splitPage() const { return m_split; }
    AuthTextField* loginField() const { return m_login; }
    AuthTextField* passwordField() const { return m_password; }
    AuthPrimaryButton* loginButton() const { return m_button; }
    AuthInfoBanner* errorBanner() const { return m_errorBanner; }

private:
    static constexpr int kMadeParts = 5;
    static constexpr int kStyledParts = 3;

    void buildForm(QWidget* form);
    void chainFormFirst();
    void retranslate();
    void showBackupNotice();
    void setError(std::optional<QString> error);
    void setBusy(bool busy);
    void failed(const AuthL10n& texts, const std::exception_ptr& failure);
    void tellOtherAccountsBackup(const QFuture<void>& signedIn, const AuthL10n& texts);

    Making m_making;
    int m_parts = 0;
    QWidget* m_form = nullptr;
    AuthChrome* m_chrome = nullptr;
    AuthSplitPage* m_split = nullptr;
    TextLabel* m_title = nullptr;
    TextLabel* m_subtitle = nullptr;
    AuthInfoBanner* m_closedNotice = nullptr;
    AuthInfoBanner* m_backupNotice = nullptr;
    AuthInfoBanner* m_errorBanner = nullptr;
    AuthFieldLabel* m_loginLabel = nullptr;
    AuthTextField* m_login = nullptr;
    TextLabel* m_loginHint = nullptr;
    AuthFieldLabel* m_passwordLabel = nullptr;
    AuthInlineLink* m_forgotLink = nullptr;
    AuthTextField* m_password = nullptr;
    AuthPrimaryButton* m_button = nullptr;
    TextLabel* m_prompt = nullptr;
    AuthInlineLink* m_waitlistLink = nullptr;
    std::optional<QString> m_error;
    bool m_busy = false;
};

} // namespace rurevuru
