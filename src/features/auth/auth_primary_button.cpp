/*
 * Swaps a button's label for a spinner while work runs, keeping the label in m_label so it can
 * return.
 */
#include "features/auth/auth_primary_button.h"

#include "theme/button_style.h"
#include "widgets/app_spinner.h"

namespace rurevuru {

AuthPrimaryButton::AuthPrimaryButton(const QString& label, QWidget* parent)
    : QPushButton(label, parent), m_label(label), m_spinner(new AppSpinner(16, this))
{
    setButtonVariant(this, ButtonVariant::Filled);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_spinner->setColorToken(&AppTokens::primaryForeground);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

void AuthPrimaryButton::setLabel(const QString& label)
{
    m_label = label;
    // The visible text is empty while busy, so the accessible name is set in either state.
    setAccessibleName(label);
    if (!m_busy)
        setText(label);
}

void AuthPrimaryButton::setBusy(bool busy)
{
    m_busy = busy;
    // Disabling the button stops further clicks until setBusy(false) restores it.
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
}

void AuthPrimaryButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // No layout holds the spinner, so each resize centres it again: 16 wide in a button of 300, it
    // sits at 142.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

} // namespace rurevuru

#include "moc_auth_primary_button.cpp"
