#pragma once

#include "data/remote/api_config.h"

#include <QString>
#include <QWidget>

namespace rurevuru {

class AppAlert;
class AppTextField;
class StateContainer;

// The security section: two-factor sign-in is set up on the website, so the panel asks for
// the current password as a deliberate step and opens the website's security page. The
// password is never sent anywhere.
class SecurityPage : public QWidget
{
    Q_OBJECT

public:
    explicit SecurityPage(StateContainer& container, QWidget* parent = nullptr);

    // The website's security page under a site root (its trailing slashes dropped).
    static QString securityUrl(const QString& siteRoot);

    AppAlert* error() const { return m_error; }
    AppTextField* passwordField() const { return m_password; }

private:
    void enable();
    void openSecurityOnWeb();

    StateContainer& m_container;
    AppAlert* m_error;
    AppTextField* m_password;
};

} // namespace rurevuru
