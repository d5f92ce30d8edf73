#pragma once

#include <QString>

namespace rurevuru {

// The colour emoji face every interface family falls back to, when the system has it.
inline const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

// Registers the vendored typefaces (Inter, Playfair Display and the icon font) with the
// font database, and puts the scripts they lack and emoji behind them. Safe to call more than once; returns
// false when a file could not be loaded.
bool loadAppFonts();

} // namespace rurevuru
