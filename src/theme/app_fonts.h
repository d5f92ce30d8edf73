#pragma once

namespace rurevuru {

// Registers the vendored typefaces (Inter, Playfair Display and the icon font) with the
// font database. Safe to call more than once; returns false when a file could not be loaded.
bool loadAppFonts();

} // namespace rurevuru
