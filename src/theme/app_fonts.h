#pragma once

#include <QString>

#include <functional>

class QObject;

namespace rurevuru {

// The colour emoji face every interface family falls back to, when the system has it.
inline const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

// Registers the vendored typefaces (Inter, Playfair Display and the icon font) with the
// font database, and puts the scripts they lack and emoji behind them. Safe to call more than once; returns
// false when a file could not be loaded. Waits for a load startLoadingAppFonts() began.
bool loadAppFonts();

// Begins registering the typefaces on a worker: the font database's first fill takes longer
// than a frame, and the interface thread can open the store meanwhile. Until loadAppFonts()
// has returned, the interface thread must not ask for these families (its font cache would
// keep what it found without them). Interface thread, once the application object is made.
void startLoadingAppFonts();

// Waits for a load startLoadingAppFonts() began: before the application object goes, which
// the worker's calls use.
void waitForAppFontsLoad();

// Calls `done` in a later turn, in `context`'s thread, once the typefaces are registered
// (beginning the load if it has not begun); never if `context` goes first.
void whenAppFontsRegistered(QObject* context, std::function<void()> done);

// Makes the fonts' resources (the typefaces and the icon font's name table) readable.
void ensureAppFontResources();

} // namespace rurevuru
