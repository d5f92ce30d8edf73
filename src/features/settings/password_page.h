#pragma once

#include <QString>
#include <QWidget>

namespace rurevuru {

class AppAlert;
class AppTextField;
class StateContainer;

// The password section. Passwords are changed on the website: the panel checks what was
// typed (nothing trimmed) and says where to finish.
class PasswordPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinLength = 8;

    explicit PasswordPage(StateContainer& container, QWidget* parent = nullptr);

    // The first rule the three texts break, in order; empty when they pass.
    static QString check(const QString& current, const QString& next, const QString& confirmation);

    AppAlert* error() const { return m_error; }

private:
    void change();

    AppAlert* m_error;
    AppTextField* m_current;
    AppTextField* m_new;
    AppTextField* m_confirm;
};

} // namespace rurevuru
