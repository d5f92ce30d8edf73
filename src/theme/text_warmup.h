#pragma once

namespace rurevuru {

// Loads the fonts of the text styles nearly every frame draws and the icon font, and draws
// the printable ASCII characters of each once off screen, so that the first frame of a page
// finds those font engines loaded and their glyphs rasterised: a window's first paint
// otherwise does all of that in its one turn. Call it once the theme is set and before the
// window first shows.
void warmTextCaches();

} // namespace rurevuru
