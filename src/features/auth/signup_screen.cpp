/*
 * Builds a short form for a name and an e-mail address and passes both to joinWaitlist on the auth
 * provider. The constructor makes the widgets with empty texts, and retranslate() fills them in,
 * at once and again when the watched texts change. A click on the button or a submitted field
 * leads to submit(), which checks the address, marks the page busy and starts the call. One of two
 * callbacks then shows a notice or an error and ends the busy state.
 */
#include "features/auth/signup_screen.h"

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
#include "theme/text_label.h"

#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The one server text this page translates.
const QString kServerExists = QStringLiteral("exists");

} // namespace

SignupScreen::SignupScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("SignupScreen"));
    // buildForm() runs before either pointer is assigned, so it must not use m_shell or m_chrome:
    // both are still null at that point.
    m_shell = new AuthShellPage(QString(), buildForm());
    m_chrome = new AuthChrome(container, m_shell);
    authform::fillPage(this, m_chrome);
    // The watch serves later changes of the texts, while the direct call below gives the first
    // ones. Both come last because retranslate() uses the shell and the form's widgets without
    // checking for null.
    container.watch(authL10nProvider, this, [this] { retranslate(); });
    retranslate();
}

QWidget* SignupScreen::buildForm()
{
    auto* form = new QWidget;
    QVBoxLayout* layout = authform::formColumn(form, QStringLiteral("signup-form"));

    m_header = new AuthCardHeader(QString(), QString());
    layout->addWidget(m_header);
    m_errorBanner = authform::hiddenBanner(layout, QStringLiteral("signup-error"), true);
    m_noticeBanner = authform::hiddenBanner(layout, QStringLiteral("signup-notice"), false);

    m_nameLabel = new AuthFieldLabel(QString());
    m_name = new AuthTextField({false, QString(), {QStringLiteral("name")}});
    m_name->setObjectName(QStringLiteral("name-field"));
    layout->addWidget(authform::fieldGroup(m_nameLabel, m_name));

    m_emailLabel = new AuthFieldLabel(QString());
    // The placeholder is set once here; retranslate() leaves it alone, unlike the label and the
    // hint.
    m_email = new AuthTextField({false, authform::kEmailPlaceholder, {QStringLiteral("email")}});
    m_email->setObjectName(QStringLiteral("email-field"));
    m_emailHint = authform::smallHint(QString());
    layout->addWidget(authform::fieldGroup(m_emailLabel, m_email, m_emailHint));

    m_button = new AuthPrimaryButton(QString());
    m_button->setObjectName(QStringLiteral("join-button"));
    layout->addWidget(m_button);

    m_prompt = new TextLabel(QString(), TextRole::BodyMedium);
    m_loginLink = new AuthInlineLink(QString(), true);
    m_loginLink->setObjectName(QStringLiteral("signup-login-link"));
    connect(m_loginLink, &QAbstractButton::clicked, this, [this] { go(QStringLiteral("/login")); });
    layout->addWidget(authform::footerLine(m_prompt, m_loginLink));

    connect(m_button, &QAbstractButton::clicked, this, &SignupScreen::submit);
    connect(m_name, &AuthTextField::submitted, this, &SignupScreen::submit);
    connect(m_email, &AuthTextField::submitted, this, &SignupScreen::submit);
    return form;
}

// Sets only the fixed texts. A banner already on show keeps the wording it was given until
// submit() runs again.
void SignupScreen::retranslate()
{
    const AuthL10n& t = container().read(authL10nProvider).get();
    m_shell->setSubtitle(t.waitlistFooter);
    m_header->setTexts(t.waitlistTitle, t.waitlistSubtitle);
    m_nameLabel->setText(t.nameLabel + QLatin1Char(' ') + t.optionalSuffix);
    m_emailLabel->setText(t.emailLabel);
    m_emailHint->setText(t.emailProvidersHint);
    m_button->setLabel(t.joinWaitlistButton);
    m_prompt->setText(t.haveAccountPrompt);
    m_loginLink->setLabel(t.logInLink);
}

void SignupScreen::setError(std::optional<QString> error)
{
    // The banner gets its new message before it is shown, so an earlier one never flashes up. With
    // no error it is only hidden, and its old text stays inside unseen.
    m_error = std::move(error);
    if (m_error)
        m_errorBanner->setMessage(*m_error);
    m_errorBanner->setVisible(m_error.has_value());
}

void SignupScreen::setNotice(std::optional<QString> notice)
{
    m_notice = std::move(notice);
    if (m_notice)
        m_noticeBanner->setMessage(*m_notice);
    m_noticeBanner->setVisible(m_notice.has_value());
}

void SignupScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setBusy(busy);
}

void SignupScreen::submit()
{
    // A copy, captured by both callbacks, so the outcome is told in the language the attempt began
    // with even if the texts change meanwhile.
    const AuthL10n texts = container().read(authL10nProvider).get();
    const QString email = m_email->text();
    // Only an @ is looked for: "ann" or an empty field stops here, while "a@b" goes on. This
    // return must stay ahead of setBusy(true), since no callback would follow to end the busy
    // state.
    if (!email.contains(QLatin1Char('@'))) {
        setError(texts.invalidEmailError);
        setNotice(std::nullopt);
        return;
    }
    setBusy(true);
    setError(std::nullopt);
    setNotice(std::nullopt);
    QFuture<void> joined;
    // A call that throws before it returns a future becomes a failed future, so both kinds of
    // failure reach the one handler below and the busy state ends there.
    try {
        joined = container().read(authProvider).joinWaitlist(email, m_name->text());
    } catch (...) {
        joined = futures::failed<void>(std::current_exception());
    }
    futures::whenSettled(
        joined, this,
        [this, texts] {
            setNotice(texts.waitlistJoinedMessage);
            setBusy(false);
        },
        [this, texts](const std::exception_ptr& failure) {
            const std::optional<QString> message = futures::authMessage(failure);
            // The server's "exists" is a code rather than a sentence, so the page's own text
            // replaces it; other messages are shown as they came.
            if (!message || *message == kServerExists)
                setError(texts.accountExistsMessage);
            else
                setError(*message);
            setBusy(false);
        });
}

} // namespace rurevuru

#include "moc_signup_screen.cpp"
