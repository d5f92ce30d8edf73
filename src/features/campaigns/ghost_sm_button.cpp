/*
 * Makes a small text-style button with a hand cursor; it has no parent, so the caller must place
 * it.
 */
#include "features/campaigns/ghost_sm_button.h"

#include "theme/button_style.h"

#include <QPushButton>

namespace rurevuru {

QPushButton* ghostSmButton(const QString& text)
{
    auto* button = new QPushButton(text);
    setButtonVariant(button, ButtonVariant::Text);
    setButtonSmall(button);
    button->setMinimumWidth(0);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace rurevuru
