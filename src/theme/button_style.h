#pragma once

class QAbstractButton;

namespace rurevuru {

// The looks of the theme's buttons. A plain QPushButton is drawn outlined; a QToolButton
// is drawn as an icon button.
enum class ButtonVariant { Outlined, Filled, Text, Icon, Destructive };

void setButtonVariant(QAbstractButton* button, ButtonVariant variant);
// Small buttons: 32 high, 12 at the sides (icon buttons 32 by 32).
void setButtonSmall(QAbstractButton* button, bool small = true);

} // namespace rurevuru
