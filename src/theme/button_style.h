#pragma once

class QAbstractButton;

namespace rurevuru {

// The looks of the theme's buttons. A plain QPushButton is drawn outlined; a QToolButton
// is drawn as an icon button.
// Tonal is a filled button in the secondary colours, for a lead action that should not
// outshout the page's primary one. DestructiveOutlined: an outlined button whose label and
// border warn (a destructive step that still asks before it acts).
enum class ButtonVariant { Outlined, Filled, Tonal, Text, Icon, Destructive, DestructiveOutlined };

// Regular buttons are 36 high with 16 at the sides; small ones 32 high with 12 at the sides
// (icon buttons 36 or 32 square).
enum class ButtonSize { Regular, Small };

void setButtonVariant(QAbstractButton* button, ButtonVariant variant);
void setButtonSize(QAbstractButton* button, ButtonSize size);
// A text button as wide as it is tall (36, or 32 when small), without side padding, for a
// single character or a lone icon in an outlined box: the keys of an on-screen letter row,
// a zoom control.
void setButtonSquare(QAbstractButton* button, bool square);

} // namespace rurevuru
