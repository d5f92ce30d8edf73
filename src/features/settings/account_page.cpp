/*
 * Runs the account section of the settings: the sign-in details, the e-mail alert choice and the
 * account's deletion, each on a card with its own button. The account card is built in the
 * constructor; makeNextPart then hands out the alerts card and the deletion card, one for each
 * call. Saving the account or deleting it only checks the typed text and shows a toast pointing to
 * the website, while the alert choice is written to the local database. The page watches the
 * signed-in account, and since that may change before the deletion card exists, the shared fill
 * step tests for it.
 */
#include "features/settings/account_page.h"

#include "data/store/store_settings.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_field_grid.h"
#include "features/settings/settings_muted_list.h"
#include "features/settings/settings_text.h"
#include "state/auth_controller.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "ui/app_navigation.h"
#include "ui/write_failure.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_confirm.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"
#include "widgets/wrap_layout.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Starts out hidden because no check has run yet; showCheck decides later whether it is seen.
AppAlert* hiddenAlert(const QString& name)
{
    auto* alert = new AppAlert(QString());
    alert->setObjectName(name);
    alert->hide();
    return alert;
}

// Shows the check's message, or takes the last one away when it passed.
void showCheck(AppAlert* alert, const QString& message)
{
    alert->setMessage(message);
    alert->setVisible(!message.isEmpty());
}

} // namespace

QString AccountChecks::account(const QString& username, const QString& email, const QString& password)
{
    // Only the first two are trimmed: a username of three spaces counts as missing, while a
    // password of three spaces passes, since spaces may belong to it.
    if (username.trimmed().isEmpty() || email.trimmed().isEmpty() || password.isEmpty())
        return QStringLiteral("Enter username, email, and your current password.");
    return {};
}

QString AccountChecks::deletion(const QString& confirmation, const QString& password,
                                const std::optional<LocalUser>& user)
{
    // For the username "Mira", the text " Mira " passes and "mira" does not, because only the
    // outer spaces are dropped and case counts. One message covers both a wrong name and a missing
    // password.
    const QString expected = user ? user->username : QString();
    if (confirmation.trimmed() != expected || password.isEmpty())
        return QStringLiteral("Type your username and current password to confirm.");
    return {};
}

AccountPage::AccountPage(StateContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    column->addWidget(buildAccountCard());

    // The fields were made just above by buildAccountCard and are still empty, so they are set
    // without the emptiness test that fillFromUser needs later. The card must come before the
    // watch, whose callback uses both fields.
    const std::optional<LocalUser> current = user();
    m_username->setText(current ? current->username : QString());
    m_email->setText(current ? current->email : QString());
    m_container.watch(authProvider, this, [this] { fillFromUser(); });
}

QWidget* AccountPage::makeNextPart()
{
    QWidget* part = nullptr;
    // The widgets themselves record how far the panel has come: each builder sets the pointer
    // tested here, so the first call gives the alerts card, the second the deletion card, and
    // further calls give null. A builder that left its pointer null would be run again.
    if (m_alertsBox == nullptr) {
        part = buildAlertsCard();
        try {
            // A setting that was never stored reads as "true", and only the exact text "false"
            // unticks the box, so any other stored text leaves the alerts on.
            m_emailAlerts = storedSetting(m_container.read(databaseProvider).get(), kSettingKey,
                                          QStringLiteral("true")) != QLatin1String("false");
        } catch (...) {
            m_emailAlerts = true; // an unreadable store leaves the box as it starts: ticked
        }
        // The box was built ticked, so the stored choice has to be put into it before the card is
        // handed out.
        m_alertsBox->setValue(m_emailAlerts);
    } else if (m_confirmUsername == nullptr) {
        part = buildDeleteCard();
    } else {
        return nullptr;
    }
    return part;
}

std::optional<LocalUser> AccountPage::user() const
{
    // Reads the account at the moment of the call; it is empty while nobody is signed in, and
    // callers must allow for that.
    return m_container.read(authProvider).user();
}

QWidget* AccountPage::buildAccountCard()
{
    m_accountError = hiddenAlert(QStringLiteral("settings-account-error"));
    m_username =
        settingsTextField(QStringLiteral("settings-username"), {.label = QStringLiteral("Username")});
    m_email = settingsTextField(QStringLiteral("settings-email"), {.label = QStringLiteral("Email")});
    m_password = settingsTextField(QStringLiteral("settings-account-password"),
                                   {.label = QStringLiteral("Current password"),
                                    .obscure = true,
                                    .description = QStringLiteral("Required to save account changes.")});
    auto* save = appButton(QStringLiteral("Save account"), {.variant = ButtonVariant::Filled,
                                                            .name = QStringLiteral("settings-save-account")});
    connect(save, &QPushButton::clicked, this, [this] { saveAccount(); });
    auto* body =
        new SettingsCardBody({m_accountError, new SettingsFieldGrid({m_username, m_email}), m_password});
    body->addChild(save, Qt::AlignLeft);
    return new SectionCard(
        QStringLiteral("Account"),
        QStringLiteral("Update your username or email. Confirm with your current password."), body);
}

QWidget* AccountPage::buildAlertsCard()
{
    m_alertsBox = new AppCheckItem(QStringLiteral("Send me email when I get an in-app notification"), true);
    m_alertsBox->setObjectName(QStringLiteral("settings-email-alerts"));
    // The page keeps the value and sets it on the box again, so that the tick and what
    // saveEmailAlerts would store agree. Nothing reaches the database until the save button is
    // clicked.
    connect(m_alertsBox, &AppCheckItem::changed, this, [this](bool value) {
        m_emailAlerts = value;
        m_alertsBox->setValue(value);
    });
    auto* save =
        appButton(QStringLiteral("Save email alerts"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("settings-save-alerts")});
    connect(save, &QPushButton::clicked, this, [this] { saveEmailAlerts(); });
    auto* body = new SettingsCardBody({m_alertsBox});
    body->addChild(save, Qt::AlignLeft);
    return new SectionCard(
        QStringLiteral("Email alerts"),
        QStringLiteral("Campaign invites, shared sheets, and scheduled sessions also go to your "
                       "inbox when mail is queued."),
        body);
}

QWidget* AccountPage::buildDeleteCard()
{
    m_deleteError = hiddenAlert(QStringLiteral("settings-delete-error"));
    // Each outer entry is one line of the list, made of one or more runs of text. The second is
    // split in three so that "own" alone carries the flag.
    auto* consequences = new SettingsMutedList({
        {{QStringLiteral(
            "Your characters, lite NPCs, exports, personal notes, and personal calendar sessions "
            "are removed.")}},
        {{QStringLiteral("Campaigns you ")},
         {QStringLiteral("own"), true},
         {QStringLiteral(" are deleted for everyone at that table (world, lore, quests, sessions, combat, "
                         "handouts).")}},
        {{QStringLiteral("Campaigns you only joined: you are removed as a member; the campaign stays.")}},
        {{QStringLiteral("Export a backup from Settings first if you might need the data again.")}},
    });
    consequences->setObjectName(QStringLiteral("settings-delete-consequences"));
    const std::optional<LocalUser> current = user();
    // The hint shows the very name that the check expects. If nobody is signed in yet it reads
    // "username", and fillFromUser replaces it when an account arrives.
    m_confirmUsername = settingsTextField(QStringLiteral("settings-delete-confirm"),
                                          {.label = QStringLiteral("Type your username to confirm"),
                                           .hint = current ? current->username : QStringLiteral("username")});
    m_deletePassword = settingsTextField(QStringLiteral("settings-delete-password"),
                                         {.label = QStringLiteral("Current password"), .obscure = true});

    auto* actions = new QWidget;
    // A wrapping layout lets the second button move to a new line where the card is too narrow for
    // both.
    auto* wrap = new WrapLayout(actions, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    auto* remove =
        appButton(QStringLiteral("Delete my account"), {.variant = ButtonVariant::DestructiveOutlined,
                                                        .name = QStringLiteral("settings-delete-account")});
    auto* backup =
        appButton(QStringLiteral("Export backup first"), {.variant = ButtonVariant::Text,
                                                          .size = ButtonSize::Small,
                                                          .name = QStringLiteral("settings-export-first")});
    wrap->addWidget(remove);
    wrap->addWidget(backup);
    connect(remove, &QPushButton::clicked, this, [this] { deleteAccount(); });
    connect(backup, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/settings/export")); });

    auto* body =
        new SettingsCardBody({m_deleteError, consequences, m_confirmUsername, m_deletePassword, actions});
    return new SectionCard(
        QStringLiteral("Delete account"),
        QStringLiteral("Permanently remove your login and the data owned by this account."), body);
}

void AccountPage::fillFromUser()
{
    const std::optional<LocalUser> current = user();
    // Signing out leaves the fields and the hint as they were.
    if (!current)
        return;
    // The account can arrive before makeNextPart has built the deletion card. The hint follows the
    // account even when something is typed in that field, since a placeholder never replaces typed
    // text.
    if (m_confirmUsername != nullptr)
        m_confirmUsername->lineEdit()->setPlaceholderText(current->username);
    // Whatever the user typed meanwhile stays.
    if (m_username->text().isEmpty())
        m_username->setText(current->username);
    if (m_email->text().isEmpty())
        m_email->setText(current->email);
}

void AccountPage::saveAccount()
{
    const QString problem = AccountChecks::account(m_username->text(), m_email->text(), m_password->text());
    // The result is shown before the early return, so that a passing check also clears the message
    // left by a failed one.
    showCheck(m_accountError, problem);
    if (!problem.isEmpty())
        return;
    // Nothing is sent or stored here: the toast points to the website, and only the password is
    // cleared, while the typed username and e-mail stay in their fields.
    toast(this,
          QStringLiteral("Username and email are saved on the website. Open Settings \u2192 Account in the "
                         "browser to update them."));
    m_password->setText(QString());
}

void AccountPage::saveEmailAlerts()
{
    const QString value = m_emailAlerts ? QStringLiteral("true") : QStringLiteral("false");
    // The closure refers to the local text, so it must not be kept beyond this function. The
    // result tells whether the write went through, and the toast below appears only then.
    const bool stored = runWrite(this, WriteFailure::snackBar(), [this, &value] {
        storeSetting(m_container.read(databaseProvider).get(), kSettingKey, value);
    });
    if (stored)
        toast(this, QStringLiteral("Email alert preference saved."));
}

void AccountPage::deleteAccount()
{
    // The account is read at the click, so the name is compared with whoever is signed in now and
    // not with the hint shown earlier. The deletion card must exist, which holds because its own
    // button is what calls this.
    const QString problem =
        AccountChecks::deletion(m_confirmUsername->text(), m_deletePassword->text(), user());
    showCheck(m_deleteError, problem);
    if (!problem.isEmpty())
        return;
    // The answer comes through a callback and the page may be closed by then; the guarded pointer
    // turns null in that case, where a plain one would dangle.
    const QPointer<AccountPage> self(this);
    showAppConfirm(this,
                   QStringLiteral("Delete your account permanently? Owned campaigns and characters cannot be "
                                  "recovered."),
                   [self](bool confirmed) {
                       if (!confirmed || !self)
                           return;
                       // Even a confirmed deletion removes nothing here; it ends in this toast,
                       // with the typed fields left as they are.
                       toast(self, QStringLiteral("Account deletion is handled on the website. Open Settings "
                                                  "\u2192 Account in the browser to delete your login."));
                   });
}

} // namespace rurevuru

#include "moc_account_page.cpp"
