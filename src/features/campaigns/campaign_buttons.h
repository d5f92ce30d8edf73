#pragma once

#include "theme/button_style.h"
#include "theme/icons.h"

#include <QString>

class QPushButton;

namespace rurevuru {

// A theme button with an optional leading glyph, drawn in the button's text colour of the
// theme in force (and again after every theme change). small gives the small style.
QPushButton* campaignButton(const QString& text, ButtonVariant variant, IconId icon = {}, bool small = false,
                            int iconSize = Icons::kDefaultSize);

} // namespace rurevuru
