#pragma once

#include "data/store/models.h"
#include "features/settings/settings_panel_parts.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace rurevuru {

class AppAlert;
class AppCheckItem;
class AppTextField;
class StateContainer;

// The checks of the account panel, on what was typed; an empty text when the check passes.
struct AccountChecks
{
    // Username and e-mail trimmed must not be empty; the password (as typed) must not be.
    static QString account(const QString& username, const QString& email, const QString& password);
    // The confirmation trimmed must equal the account's username exactly ("" without an
    // account), and the password must not be empty.
    static QString deletion(const QString& confirmation, const QString& password,
                            const std::optional<LocalUser>& user);
};

// The account section: the account's username and e-mail (changed on the website, so the
// panel only checks them), the e-mail alert choice kept on this device, and the account's
// deletion (also on the website). Fields fill from the signed-in account when the panel is
// made, and again whenever an account arrives, but only where they are empty. The account
// card comes with the panel, the alerts and deletion cards as its later parts.
class AccountPage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    static inline const QString kSettingKey = QStringLiteral("email_notifications");

    explicit AccountPage(StateContainer& container, QWidget* parent = nullptr);

    bool emailAlerts() const { return m_emailAlerts; }
    AppAlert* accountError() const { return m_accountError; }
    AppAlert* deleteError() const { return m_deleteError; }

    QWidget* makeNextPart() override;

private:
    QWidget* buildAccountCard();
    QWidget* buildAlertsCard();
    QWidget* buildDeleteCard();
    // Puts the account's username and e-mail into whichever of the two fields is empty.
    void fillFromUser();
    void saveAccount();
    void saveEmailAlerts();
    void deleteAccount();
    std::optional<LocalUser> user() const;

    StateContainer& m_container;
    AppTextField* m_username = nullptr;
    AppTextField* m_email = nullptr;
    AppTextField* m_password = nullptr;
    AppTextField* m_confirmUsername = nullptr;
    AppTextField* m_deletePassword = nullptr;
    AppCheckItem* m_alertsBox = nullptr;
    AppAlert* m_accountError = nullptr;
    AppAlert* m_deleteError = nullptr;
    bool m_emailAlerts = true;
};

} // namespace rurevuru
