/*
 * Declares a page whose outcome can be read from outside as plain values, through error(),
 * notice() and isBusy(), besides the widgets that show it. Those values change only through the
 * private setters, which update the matching widget in the same call, so state and display stay in
 * step.
 */
#pragma once

#include "i18n/auth_l10n.h"
#include "ui/route_page.h"

#include <optional>

namespace rurevuru {

class AuthCardHeader;
class AuthChrome;
class AuthFieldLabel;
class AuthInfoBanner;
class AuthInlineLink;
class AuthPrimaryButton;
class AuthShellPage;
class AuthTextField;
class TextLabel;

// The waiting-list page at /signup: sign-up is closed, so it only puts an e-mail
// address (with an optional name) on the waiting list.
class SignupScreen : public RoutePage
{
    Q_OBJECT

public:
    SignupScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // Returns before the outcome is known, except for an address that fails the check, whose error
    // is set on return.
    void submit();

    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& notice() const { return m_notice; }
    bool isBusy() const { return m_busy; }
    AuthChrome* chrome() const { return m_chrome; }
    AuthTextField* nameField() const { return m_name; }
    AuthTextField* emailField() const { return m_email; }
    AuthPrimaryButton* joinButton() const { return m_button; }
    AuthInfoBanner* errorBanner() const { return m_errorBanner; }
    AuthInfoBanner* noticeBanner() const { return m_noticeBanner; }

private:
    QWidget* buildForm();
    void retranslate();
    void setError(std::optional<QString> error);
    void setNotice(std::optional<QString> notice);
    void setBusy(bool busy);

    // Plain pointers without ownership: widgets placed in the page belong to their Qt parents, so
    // nothing here deletes them.
    AuthChrome* m_chrome = nullptr;
    AuthShellPage* m_shell = nullptr;
    AuthCardHeader* m_header = nullptr;
    AuthInfoBanner* m_errorBanner = nullptr;
    AuthInfoBanner* m_noticeBanner = nullptr;
    AuthFieldLabel* m_nameLabel = nullptr;
    AuthTextField* m_name = nullptr;
    AuthFieldLabel* m_emailLabel = nullptr;
    AuthTextField* m_email = nullptr;
    TextLabel* m_emailHint = nullptr;
    AuthPrimaryButton* m_button = nullptr;
    TextLabel* m_prompt = nullptr;
    AuthInlineLink* m_loginLink = nullptr;
    // Empty means that the matching banner is hidden. Each accepted attempt clears both values
    // before its call starts.
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    bool m_busy = false;
};

} // namespace rurevuru
