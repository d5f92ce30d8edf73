#pragma once

#include "theme/button_style.h"
#include "theme/icons.h"

#include <QString>

class QPushButton;

namespace rurevuru {

// What a theme button looks like: its variant, its size and an optional leading glyph.
struct ButtonOptions
{
    ButtonVariant variant = ButtonVariant::Outlined;
    ButtonSize size = ButtonSize::Regular;
    IconId icon = {};
    int iconSize = Icons::kDefaultSize;
    QString name = {};
};

// The one way screens make a text button: the theme draws it by variant and size; the glyph,
// when given, sits the design system's gap before the label, in the variant's text colour
// (dimmed while disabled) of the theme in force, and again after every theme change.
QPushButton* appButton(const QString& text, const ButtonOptions& options = {});

// Repaints the button's glyph for the variant in the theme in force.
void paintButtonIcon(QPushButton* button, ButtonVariant variant, IconId icon, int size);

} // namespace rurevuru
