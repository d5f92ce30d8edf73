/*
 * Switches a push button between a filled and an outlined look.
 */
#include "features/characters/turn_flow/guide_btn.h"

#include "theme/button_style.h"

namespace rurevuru {

GuideBtn::GuideBtn(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Matches m_primary's initial false; setPrimary skips an unchanged flag and would not correct
    // it.
    setButtonVariant(this, ButtonVariant::Outlined);
}

void GuideBtn::setPrimary(bool primary)
{
    if (primary == m_primary)
        return;
    m_primary = primary;
    setButtonVariant(this, primary ? ButtonVariant::Filled : ButtonVariant::Outlined);
}

} // namespace rurevuru

#include "moc_guide_btn.cpp"
