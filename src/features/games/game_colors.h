#pragma once

#include <QColor>

namespace rurevuru {

// The fixed colours of the games besides the token set: the quiz board's broadcast look
// (amber on navy and blue, whatever the theme) and the green of a right answer.
struct GameColors
{
    static QColor boardAmber() { return QColor::fromRgba(0xFFEAB308); }
    static QColor boardNavy() { return QColor::fromRgba(0xFF172554); }
    static QColor boardBlue() { return QColor::fromRgba(0xFF1E3A8A); }
    static QColor boardText() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor rightAnswer() { return QColor::fromRgba(0xFF22C55E); }
};

} // namespace rurevuru
