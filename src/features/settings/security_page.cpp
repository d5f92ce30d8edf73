/*
 * Asks for the current password, then hands the two-factor setup over to the website. The button
 * and the field's submit signal both end in enable(), which stops at an empty field or else opens
 * the page, shows a toast and clears the password. The address is put together from the site root
 * of the current API environment, read anew at each attempt.
 */
#include "features/settings/security_page.h"

#include "features/settings/settings_card_body.h"
#include "features/settings/settings_field_grid.h"
#include "features/settings/settings_text.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "ui/open_external_url.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

SecurityPage::SecurityPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_error(new AppAlert(QString())),
      m_password(
          settingsTextField(QStringLiteral("settings-security-password"),
                            {.label = QStringLiteral("Current password"), .obscure = true, .required = true}))
{
    m_error->setObjectName(QStringLiteral("settings-security-error"));
    m_error->hide();
    // Here the plain name still means the method; once the button below is declared, it hides the
    // method and this-> is needed.
    connect(m_password, &AppTextField::submitted, this, [this] { enable(); });
    auto* enable = appButton(QStringLiteral("Enable 2FA"), {.variant = ButtonVariant::Filled,
                                                            .name = QStringLiteral("settings-enable-2fa")});
    connect(enable, &QPushButton::clicked, this, [this] { this->enable(); });

    auto* body = new SettingsCardBody(
        {m_error,
         new SettingsNote(QStringLiteral(
             "You will scan a QR code, confirm with a 6-digit code, then receive one-time recovery codes.")),
         m_password});
    body->addChild(enable, Qt::AlignLeft);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new SectionCard(QStringLiteral("Two-factor authentication (2FA)"),
                        QStringLiteral("Require a code from an authenticator app when you sign in."), body));
}

QString SecurityPage::securityUrl(const QString& siteRoot)
{
    QString root = siteRoot;
    // Drops however many slashes end the root, so "root//" gives "root/settings/security.php" with
    // a single slash at the join.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/settings/security.php");
}

void SecurityPage::enable()
{
    if (m_password->text().isEmpty()) {
        m_error->setMessage(QStringLiteral("Enter your current password to continue."));
        m_error->show();
        return;
    }
    // Clears what an earlier empty attempt left, before the browser takes over.
    m_error->hide();
    m_error->setMessage(QString());
    openSecurityOnWeb();
    // Shown whether or not the page opened, because openSecurityOnWeb() reports no failure; the
    // text therefore tells the user where to go on.
    toast(this,
          QStringLiteral("Finish 2FA setup in the browser \u2014 scan the QR code, confirm a 6-digit code, "
                         "then save your recovery codes."));
    m_password->setText(QString());
}

void SecurityPage::openSecurityOnWeb()
{
    // The provider reads stand inside the try as well: a failure in any of the three steps must
    // not escape into the signal handler that called enable(), and the password is still cleared
    // afterwards.
    try {
        const ApiEnv env = m_container.read(apiEnvProvider).get();
        const QString root = m_container.read(sessionSeamsProvider).siteRoots().of(env);
        openExternalUrl(m_container, securityUrl(root));
    } catch (...) {
        // Opening the page is a convenience; the panel goes on as if it had opened.
    }
}

} // namespace rurevuru

#include "moc_security_page.cpp"
