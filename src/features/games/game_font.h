#pragma once

#include "theme/type_role.h"

#include <QFont>

namespace rurevuru {

// The program's text face at a size and weight a game sets itself (a tile's number, a
// scrambled word), with optional letter spacing in pixels.
inline QFont gameFont(int pixelSize, QFont::Weight weight, qreal letterSpacing = 0)
{
    QFont font = roleFont(TypeRole::Body);
    // A game sizes its text to its tiles and cards, which no text role follows.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

} // namespace rurevuru
