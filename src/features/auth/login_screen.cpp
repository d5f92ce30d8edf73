#include "features/auth/login_screen.h"

#include "data/store/futures.h"
#include "features/auth/auth_chrome.h"
#include "features/auth/auth_field_label.h"
#include "features/auth/auth_form_layout.h"
#include "features/auth/auth_info_banner.h"
#include "features/auth/auth_inline_link.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_split_page.h"
#include "features/auth/auth_text_field.h"
#include "state/auth_controller.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/tab_chain.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The one server text this page translates.
const QString kServerInvalidCredentials = QStringLiteral("Invalid email or password.");

} // namespace

LoginScreen::LoginScreen(StateContainer& container, PageRoute route, QWidget* parent, Making making)
    : RoutePage(container, std::move(route), parent), m_making(making)
{
    setObjectName(QStringLiteral("LoginScreen"));
    if (making == Making::atOnce) {
        while (makeNextPart()) {
        }
    }
}

LoginScreen::~LoginScreen()
{
    // A page ended before its frame joined it: the frame holds whatever else was made.
    if (m_chrome != nullptr && m_chrome->parent() == nullptr)
        delete m_chrome;
    else if (m_chrome == nullptr && m_split != nullptr)
        delete m_split;
}

bool LoginScreen::makeNextPart()
{
    // The card and the frame first, with the form's column still empty, then the whole in the
    // page, and the form made in its place there: each widget is styled once, as it joins
    // the window, where a form made first would be styled again at every level it was put
    // into. Together, the page took several frames' time in the turn that made it.
    StateContainer& state = container();
    switch (m_parts) {
    case 0:
        m_form = new QWidget;
        m_split = new AuthSplitPage(state, m_form);
        break;
    case 1:
        m_chrome = new AuthChrome(state, m_split);
        break;
    case 2:
        authform::fillPage(this, m_chrome);
        break;
    case 3:
        buildForm(m_form);
        chainFormFirst();
        break;
    case 4:
        state.watch(authL10nProvider, this, [this] { retranslate(); });
        // The restore may end the session after the page was built.
        state.watch(authProvider, this, [this] { showBackupNotice(); });
        retranslate();
        // The card was made around the empty form: it fits the form and its texts now, not
        // once the window shows, which would first draw it at the empty form's height.
        m_split->fitForm();
        break;
    default: {
        // Made at once, the page is styled as it shows. Made in parts, the parts are styled
        // a turn each, inmost first: a widget already styled is passed over.
        if (m_making == Making::atOnce || m_parts >= kMadeParts + kStyledParts)
            return false;
        QWidget* const styled[kStyledParts] = {m_form, m_split, m_chrome};
        styled[m_parts - kMadeParts]->ensurePolished();
        break;
    }
    }
    ++m_parts;
    return true;
}

// Made after the card's links and the frame's corner controls, the form's controls went to
// the end of Tab's order: they come first again, in their own order, after the pane that
// holds them.
void LoginScreen::chainFormFirst()
{
    QWidget* last = m_split->formPane();
    for (QWidget* stop : tabStopsWithin(window())) {
        if (m_form->isAncestorOf(stop)) {
            QWidget::setTabOrder(last, stop);
            last = stop;
        }
    }
}

void LoginScreen::buildForm(QWidget* form)
{
    QVBoxLayout* layout = authform::formColumn(form, QStringLiteral("login-form"));

    m_title = new TextLabel(QString(), TextRole::HeadlineLarge);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWordWrap(true);
    m_subtitle = new TextLabel(QString(), TextRole::BodyMedium);
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_subtitle->setWordWrap(true);
    auto* heading = new QWidget;
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(space::sm);
    headingLayout->addWidget(m_title);
    headingLayout->addWidget(m_subtitle);
    layout->addWidget(heading);

    m_closedNotice = new AuthInfoBanner(QString());
    m_closedNotice->setObjectName(QStringLiteral("login-closed-notice"));
    layout->addWidget(m_closedNotice);
    m_backupNotice = new AuthInfoBanner(QString());
    m_backupNotice->setObjectName(QStringLiteral("login-backup-notice"));
    m_backupNotice->setVisible(false);
    layout->addWidget(m_backupNotice);
    m_errorBanner = authform::hiddenBanner(layout, QStringLiteral("login-error"), true);

    m_loginLabel = new AuthFieldLabel(QString());
    m_login = new AuthTextField(
        {false, authform::kEmailPlaceholder, {QStringLiteral("username"), QStringLiteral("email")}});
    m_login->setObjectName(QStringLiteral("login-field"));
    m_loginHint = authform::smallHint(QString());
    layout->addWidget(authform::fieldGroup(m_loginLabel, m_login, m_loginHint));

    m_forgotLink = new AuthInlineLink(QString(), false);
    m_forgotLink->setObjectName(QStringLiteral("login-forgot-link"));
    connect(m_forgotLink, &QAbstractButton::clicked, this, [this] { go(QStringLiteral("/forgot")); });
    m_passwordLabel = new AuthFieldLabel(QString(), m_forgotLink);
    m_password = new AuthTextField({true, QString(), {QStringLiteral("password")}});
    m_password->setObjectName(QStringLiteral("password-field"));
    layout->addWidget(authform::fieldGroup(m_passwordLabel, m_password));

    m_button = new AuthPrimaryButton(QString());
    m_button->setObjectName(QStringLiteral("login-button"));
    layout->addWidget(m_button);

    m_prompt = new TextLabel(QString(), TextRole::BodyMedium);
    m_waitlistLink = new AuthInlineLink(QString(), true);
    m_waitlistLink->setObjectName(QStringLiteral("login-waitlist-link"));
    connect(m_waitlistLink, &QAbstractButton::clicked, this, [this] { go(QStringLiteral("/signup")); });
    layout->addWidget(authform::footerLine(m_prompt, m_waitlistLink));

    connect(m_button, &QAbstractButton::clicked, this, &LoginScreen::submit);
    connect(m_login, &AuthTextField::submitted, this, &LoginScreen::submit);
    connect(m_password, &AuthTextField::submitted, this, &LoginScreen::submit);
}

void LoginScreen::retranslate()
{
    const AuthL10n& t = container().read(authL10nProvider).get();
    m_title->setText(t.welcomeTitle);
    m_subtitle->setText(t.loginSubtitle);
    m_closedNotice->setMessage(t.signupClosedNotice);
    showBackupNotice();
    m_loginLabel->setText(t.emailLabel);
    m_loginHint->setText(t.emailHint);
    m_passwordLabel->setText(t.passwordLabel);
    m_forgotLink->setLabel(t.forgotLink);
    m_button->setLabel(t.loginButton);
    m_prompt->setText(t.noAccountPrompt);
    m_waitlistLink->setLabel(t.joinWaitlistLink);
}

void LoginScreen::showBackupNotice()
{
    const AuthController& auth = container().read(authProvider);
    const std::optional<QString> backup = auth.unsentChangesBackup();
    const AuthL10n& texts = container().read(authL10nProvider).get();
    const bool loggedOut = auth.lastSessionEnd() == AuthController::SessionEnd::loggedOut;
    const QString account =
        auth.unsentChangesAccount().isEmpty() ? texts.thisAccount : auth.unsentChangesAccount();
    // The file's name reads in a line; its whole path, under the data folder, is the
    // notice's tool tip, and the shell offers the file back after sign-in.
    if (backup) {
        m_backupNotice->setMessage((loggedOut ? texts.loggedOutSavedNotice : texts.unsentChangesSavedNotice)
                                       .arg(account, QFileInfo(*backup).fileName()));
        m_backupNotice->setToolTip(QDir::toNativeSeparators(*backup));
    } else if (auth.unsentChangesKept()) {
        m_backupNotice->setMessage(
            (loggedOut ? texts.loggedOutKeptNotice : texts.unsentChangesKeptNotice).arg(account));
        m_backupNotice->setToolTip(QString());
    }
    m_backupNotice->setVisible(backup.has_value() || auth.unsentChangesKept());
}

void LoginScreen::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    if (m_error)
        m_errorBanner->setMessage(*m_error);
    m_errorBanner->setVisible(m_error.has_value());
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setBusy(busy);
}

void LoginScreen::submit()
{
    const AuthL10n texts = container().read(authL10nProvider).get();
    const QString login = m_login->text();
    const QString password = m_password->text();
    // Only the login is trimmed for the check: a password of spaces is a password.
    if (login.trimmed().isEmpty() || password.isEmpty()) {
        setError(texts.credentialsRequiredError);
        return;
    }
    setBusy(true);
    setError(std::nullopt);
    QFuture<void> signedIn;
    try {
        signedIn = container().read(authProvider).logIn(login, password);
    } catch (...) {
        signedIn = futures::failed<void>(std::current_exception());
    }
    futures::whenSettled(
        signedIn, this, [this] { setBusy(false); },
        [this, texts](const std::exception_ptr& failure) {
            failed(texts, failure);
            setBusy(false);
        });
    tellOtherAccountsBackup(signedIn, texts);
}

// Signing in put the account signed in before, and its unsent changes, aside: the new
// account's window says where they went. Told through the session, which outlives this page
// (the sign-in replaces it).
void LoginScreen::tellOtherAccountsBackup(const QFuture<void>& signedIn, const AuthL10n& texts)
{
    AuthController& auth = container().read(authProvider);
    StateContainer& state = container();
    futures::whenSettled(
        signedIn, &auth,
        [&auth, &state, texts] {
            const std::optional<QString> backup = auth.unsentChangesBackup();
            if (auth.lastSessionEnd() != AuthController::SessionEnd::otherAccountSignedIn || !backup)
                return;
            const QString account =
                auth.unsentChangesAccount().isEmpty() ? texts.thisAccount : auth.unsentChangesAccount();
            Value<QList<SyncNotice>>& notices = state.read(syncNoticesProvider);
            QList<SyncNotice> waiting = notices.get();
            waiting << SyncNotice{
                texts.otherAccountBackupNotice.arg(account, QFileInfo(*backup).fileName()), {}, false};
            notices.set(waiting);
        },
        [](const std::exception_ptr&) {});
}

void LoginScreen::failed(const AuthL10n& texts, const std::exception_ptr& failure)
{
    const std::optional<QString> message = futures::authMessage(failure);
    if (!message || *message == kServerInvalidCredentials)
        setError(texts.invalidCredentials);
    else
        setError(*message);
}

} // namespace rurevuru

#include "moc_login_screen.cpp"
