#pragma once

#include "widgets/app_field.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QValidator;

namespace rurevuru {

struct AppTextFieldOptions
{
    QString label;
    QString hint;
    QString initialValue;
    std::optional<int> minLines;
    int maxLines = 1;
    // Asks for number entry (digits) where the platform offers it.
    bool numeric = false;
    bool obscureText = false;
    bool enabled = true;
    bool autofocus = false;
    // Filters every edit of a one-line input; the field does not take ownership.
    QValidator* validator = nullptr;
    bool required = false;
    QString description;
};

// A labelled text input inside an AppField. One line unless minLines or maxLines exceeds 1;
// a multi-line input grows from minLines to maxLines lines and then scrolls. The field owns
// its text: read it with text(), replace it with setText().
class AppTextField : public AppField
{
    Q_OBJECT

public:
    explicit AppTextField(const AppTextFieldOptions& options = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isMultiLine() const { return m_multi != nullptr; }
    // The input itself: a QLineEdit, or a QPlainTextEdit when multi-line.
    QWidget* input() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* plainTextEdit() const { return m_multi; }
    // Number of text lines the multi-line input is sized for right now.
    int visibleLines() const { return m_visibleLines; }

signals:
    void textChanged(const QString& text);
    // Enter on a one-line input.
    void submitted(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLines();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    int m_minLines = 1;
    int m_maxLines = 1;
    int m_visibleLines = 1;
    bool m_autofocus = false;
    bool m_focusedOnce = false;
};

} // namespace rurevuru
