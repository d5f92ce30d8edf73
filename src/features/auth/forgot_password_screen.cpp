/*
 * Builds the reset form inside a shell page inside the frame, then runs one request at a time
 * through submit(), reached from the button or from Enter in the field. The outcome comes back
 * later: a reply becomes the notice, a failure becomes the error. The small setters change a
 * stored value and its widget together, so the accessors and the screen agree; go through them and
 * not through the banners.
 */
#include "features/auth/forgot_password_screen.h"

#include "data/json/json_util.h"
#include "data/store/futures.h"
#include "features/auth/auth_card_header.h"
#include "features/auth/auth_chrome.h"
#include "features/auth/auth_field_label.h"
#include "features/auth/auth_form_layout.h"
#include "features/auth/auth_info_banner.h"
#include "features/auth/auth_inline_link.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_shell_page.h"
#include "features/auth/auth_text_field.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/state_container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rurevuru {

ForgotPasswordScreen::ForgotPasswordScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("ForgotPasswordScreen"));
    // buildForm() runs before the shell exists and sets the members for the form's widgets.
    // retranslate() touches those and m_shell, so it can only be called after this.
    m_shell = new AuthShellPage(QString(), buildForm());
    m_chrome = new AuthChrome(container, m_shell);
    authform::fillPage(this, m_chrome);
    container.watch(authL10nProvider, this, [this] { retranslate(); });
    retranslate();
}

QWidget* ForgotPasswordScreen::buildForm()
{
    auto* form = new QWidget;
    QVBoxLayout* layout = authform::formColumn(form, QStringLiteral("forgot-form"));

    m_header = new AuthCardHeader(QString(), QString());
    layout->addWidget(m_header);
    m_errorBanner = authform::hiddenBanner(layout, QStringLiteral("forgot-error"), true);
    m_noticeBanner = authform::hiddenBanner(layout, QStringLiteral("forgot-notice"), false);

    m_loginLabel = new AuthFieldLabel(QString());
    m_login = new AuthTextField(
        {false, authform::kEmailPlaceholder, {QStringLiteral("username"), QStringLiteral("email")}});
    m_login->setObjectName(QStringLiteral("login-field"));
    layout->addWidget(authform::fieldGroup(m_loginLabel, m_login));

    m_button = new AuthPrimaryButton(QString());
    m_button->setObjectName(QStringLiteral("reset-button"));
    layout->addWidget(m_button);

    m_backLink = new AuthInlineLink(QString(), true);
    m_backLink->setObjectName(QStringLiteral("forgot-back-link"));
    connect(m_backLink, &QAbstractButton::clicked, this, [this] { go(QStringLiteral("/login")); });
    layout->addWidget(m_backLink, 0, Qt::AlignHCenter);

    connect(m_button, &QAbstractButton::clicked, this, &ForgotPasswordScreen::submit);
    connect(m_login, &AuthTextField::submitted, this, &ForgotPasswordScreen::submit);
    return form;
}

// An error or notice already on show is not redone: it keeps the language it was made in.
void ForgotPasswordScreen::retranslate()
{
    const AuthL10n& t = container().read(authL10nProvider).get();
    m_shell->setSubtitle(t.localResetHint);
    m_header->setTexts(t.forgotTitle, t.forgotSubtitle);
    m_loginLabel->setText(t.loginFieldLabel);
    m_button->setLabel(t.createResetLinkButton);
    m_backLink->setLabel(t.backToLogin);
}

// With "message" as "Created" and "reset_url" as "X", the result is "Created", a line break and
// "X". An empty "message" counts as given; only a null one brings in the fallback.
QString ForgotPasswordScreen::noticeOf(const Json& reply, const AuthL10n& texts)
{
    const Json& url = json::member(reply, "reset_url");
    const Json& message = json::member(reply, "message");
    const QString link = url.is_null() ? QString() : json::textOf(url);
    QString notice = message.is_null() ? texts.resetLinkCreatedMessage : json::textOf(message);
    if (!link.isEmpty())
        notice += QLatin1Char('\n') + link;
    return notice;
}

void ForgotPasswordScreen::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    // The text is set before the banner is shown. Without an error the old text stays in the
    // banner, which is hidden.
    if (m_error)
        m_errorBanner->setMessage(*m_error);
    m_errorBanner->setVisible(m_error.has_value());
}

void ForgotPasswordScreen::setNotice(std::optional<QString> notice)
{
    m_notice = std::move(notice);
    if (m_notice)
        m_noticeBanner->setMessage(*m_notice);
    m_noticeBanner->setVisible(m_notice.has_value());
}

void ForgotPasswordScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setBusy(busy);
}

void ForgotPasswordScreen::submit()
{
    // Copied, not held by reference, because the handlers below use it after this method has
    // returned, and the language may have changed by then.
    const AuthL10n texts = container().read(authL10nProvider).get();
    // Trimmed only for the empty check: a field of spaces is refused, but " ann " is sent with its
    // spaces.
    const QString login = m_login->text();
    // A notice already shown stays under the error.
    if (login.trimmed().isEmpty()) {
        // Returns before setBusy(), so the button stays usable for the next try.
        setError(texts.loginRequiredError);
        return;
    }
    setBusy(true);
    setError(std::nullopt);
    setNotice(std::nullopt);
    QFuture<Json> requested;
    try {
        requested = container().read(authProvider).forgotPassword(login);
    } catch (...) {
        // An exception thrown while the request starts becomes a failed future, so it ends in the
        // same failure handler as a later error. Let out of here, it would leave the button busy.
        requested = futures::failed<Json>(std::current_exception());
    }
    // Both handlers have to end with setBusy(false); a path without it would leave the button
    // disabled with its spinner.
    futures::whenSettled(
        requested, this,
        [this, texts](const Json& reply) {
            setNotice(noticeOf(reply, texts));
            setBusy(false);
        },
        [this, texts](const std::exception_ptr& failure) {
            setError(futures::authMessage(failure).value_or(texts.resetLinkCreatedMessage));
            setBusy(false);
        });
}

} // namespace rurevuru

#include "moc_forgot_password_screen.cpp"
