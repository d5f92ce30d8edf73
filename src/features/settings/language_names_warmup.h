#pragma once

namespace rurevuru {

// The language cards name each language in its own script. Laid out for the first time, those
// names load a script's word-break dictionary and look up the fallback fonts of each script
// the application fonts lack, all in one turn and well past a frame. A worker lays them out
// once, when the settings first open, so that the cards find the dictionary loaded and the
// fallbacks known. Starts once; later calls do nothing.
void warmLanguageNames();

// Whether that work is done (or was never started): until then the interface thread lays out
// none of those names, so that the two never load the same dictionary at once.
bool languageNamesWarm();

} // namespace rurevuru
