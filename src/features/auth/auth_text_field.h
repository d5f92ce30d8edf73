#pragma once

#include <QLineEdit>
#include <QStringList>

namespace rurevuru {

struct AuthTextFieldOptions
{
    bool obscure = false;
    QString placeholder;
    // What the field holds ("username", "email", "password", "name"), for the platform's
    // input method.
    QStringList autofillHints;
};

// A one-line input of the sign-in pages, 36 high with 14-pixel text, bordered by input and
// by ring while focused. Obscured text shows each character as "•". Enter emits
// submitted().
class AuthTextField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit AuthTextField(const AuthTextFieldOptions& options = {}, QWidget* parent = nullptr);

    const QStringList& autofillHints() const { return m_hints; }

signals:
    void submitted();

private:
    QStringList m_hints;
};

} // namespace rurevuru
