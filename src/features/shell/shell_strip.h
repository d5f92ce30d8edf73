#pragma once

#include "theme/icons.h"

class QPushButton;
class QWidget;

namespace rurevuru {

class AppIconButton;
class TextLabel;

// The look the strips above the top bar share (a newer version, changes to bring back): an
// icon, the message, a text button and a dismiss button in a row, over a primary-tinted
// fill with a bottom border.
namespace shell_strip {

// Styles the message and the button and lays the four out in the strip.
void build(QWidget* strip, IconId icon, TextLabel* message, QPushButton* action, AppIconButton* dismiss);
// Paints the strip's fill and border; from its paintEvent.
void paint(QWidget* strip);

} // namespace shell_strip
} // namespace rurevuru
