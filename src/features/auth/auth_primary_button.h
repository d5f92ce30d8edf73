#pragma once

#include <QPushButton>

namespace rurevuru {

class AppSpinner;

// The filled button of a sign-in form, as wide as the form and 36 high. While busy it is
// disabled and shows a 16-pixel spinner in primaryForeground instead of its label.
class AuthPrimaryButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit AuthPrimaryButton(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    AppSpinner* spinner() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_label;
    bool m_busy = false;
    AppSpinner* m_spinner;
};

} // namespace rurevuru
