/*
 * Lays out the password form and checks it when the button is clicked. The click hands the three
 * texts to check(), whose answer decides the path: a message fills the alert and stops there, an
 * empty answer leads to a toast and clears the fields. The passwords go nowhere but into that
 * check.
 */
#include "features/settings/password_page.h"

#include "features/settings/settings_card_body.h"
#include "features/settings/settings_field_grid.h"
#include "features/settings/settings_text.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

PasswordPage::PasswordPage(StateContainer&, QWidget* parent)
    : QWidget(parent), m_error(new AppAlert(QString())),
      m_current(settingsTextField(
          QStringLiteral("settings-current-password"),
          {.label = QStringLiteral("Current password"), .obscure = true, .required = true})),
      m_new(settingsTextField(QStringLiteral("settings-new-password"),
                              {.label = QStringLiteral("New password"),
                               .obscure = true,
                               .required = true,
                               .description = QStringLiteral("At least 8 characters.")})),
      m_confirm(settingsTextField(
          QStringLiteral("settings-confirm-password"),
          {.label = QStringLiteral("Confirm new password"), .obscure = true, .required = true}))
{
    m_error->setObjectName(QStringLiteral("settings-password-error"));
    m_error->hide();
    auto* change =
        appButton(QStringLiteral("Change password"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("settings-change-password")});
    // The local button hides the method of the same name, so the call has to go through this->.
    connect(change, &QPushButton::clicked, this, [this] { this->change(); });

    auto* body = new SettingsCardBody({m_error, m_current, new SettingsFieldGrid({m_new, m_confirm})});
    body->addChild(change, Qt::AlignLeft);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionCard(QStringLiteral("Password"),
                                      QStringLiteral("Choose a new password for signing in."), body));
}

QString PasswordPage::check(const QString& current, const QString& next, const QString& confirmation)
{
    // An empty confirmation needs no test here: next has at least 8 characters by the time the
    // last rule runs, so the two differ there.
    if (current.isEmpty() || next.isEmpty())
        return QStringLiteral("Enter your current password and a new password.");
    // Counts UTF-16 units, spaces included: 7 letters fail, 8 pass. The 8 is also written out in
    // this message and in the field's description, so a change of kMinLength has to reach both.
    if (next.size() < kMinLength)
        return QStringLiteral("Password must be at least 8 characters.");
    if (next != confirmation)
        return QStringLiteral("Passwords do not match.");
    return {};
}

void PasswordPage::change()
{
    const QString problem = check(m_current->text(), m_new->text(), m_confirm->text());
    // Set on each click, so the message of an earlier try is gone once the texts pass.
    m_error->setMessage(problem);
    m_error->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        return;
    toast(this,
          QStringLiteral("Password changes are saved on the website. Open Settings \u2192 Password in the "
                         "browser."));
    // Reached only after a passed check; a failed one leaves the texts in place to be corrected.
    m_current->setText(QString());
    m_new->setText(QString());
    m_confirm->setText(QString());
}

} // namespace rurevuru

#include "moc_password_page.cpp"
