#pragma once

#include "data/json/json_fwd.h"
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

// The password-reset request page at /forgot.
class ForgotPasswordScreen : public RoutePage
{
    Q_OBJECT

public:
    ForgotPasswordScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    void submit();

    // The notice for a reply: its "message" (or the fallback when missing or null), then,
    // when "reset_url" is there and not empty, a line break and the link as plain text.
    static QString noticeOf(const Json& reply, const AuthL10n& texts);

    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& notice() const { return m_notice; }
    bool isBusy() const { return m_busy; }
    AuthChrome* chrome() const { return m_chrome; }
    AuthTextField* loginField() const { return m_login; }
    AuthPrimaryButton* resetButton() const { return m_button; }
    AuthInfoBanner* errorBanner() const { return m_errorBanner; }
    AuthInfoBanner* noticeBanner() const { return m_noticeBanner; }

private:
    QWidget* buildForm();
    void retranslate();
    void setError(std::optional<QString> error);
    void setNotice(std::optional<QString> notice);
    void setBusy(bool busy);

    AuthChrome* m_chrome = nullptr;
    AuthShellPage* m_shell = nullptr;
    AuthCardHeader* m_header = nullptr;
    AuthInfoBanner* m_errorBanner = nullptr;
    AuthInfoBanner* m_noticeBanner = nullptr;
    AuthFieldLabel* m_loginLabel = nullptr;
    AuthTextField* m_login = nullptr;
    AuthPrimaryButton* m_button = nullptr;
    AuthInlineLink* m_backLink = nullptr;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    bool m_busy = false;
};

} // namespace rurevuru
