/*
 * Configures a one-line input from its options, which decide the echo mode and the input-method
 * hints, and passes Enter on as submitted().
 */
#include "features/auth/auth_text_field.h"

namespace rurevuru {

AuthTextField::AuthTextField(const AuthTextFieldOptions& options, QWidget* parent)
    : QLineEdit(parent), m_hints(options.autofillHints)
{
    setFixedHeight(kHeight);
    setPlaceholderText(options.placeholder);
    Qt::InputMethodHints hints = Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    if (options.obscure) {
        setEchoMode(QLineEdit::Password);
        // The bullet, whatever the platform style would pick.
        setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    } else if (m_hints.contains(QStringLiteral("email")) && !m_hints.contains(QStringLiteral("username"))) {
        // A field marked both "email" and "username" does not get this hint, as a user name need
        // not be made of address characters.
        hints |= Qt::ImhEmailCharactersOnly;
    }
    setInputMethodHints(hints);
    connect(this, &QLineEdit::returnPressed, this, &AuthTextField::submitted);
}

} // namespace rurevuru

#include "moc_auth_text_field.cpp"
