#pragma once

#include "theme/icons.h"

#include <QList>

class QObject;

namespace rurevuru {

// Loads the fonts of the text styles nearly every frame draws and the icon font, and draws
// the printable ASCII characters of each once off screen, so that the first frame of a page
// finds those font engines loaded and their glyphs rasterised: a window's first paint
// otherwise does all of that in its one turn. `icons` are drawn too, at the sizes the
// navigation and the bars draw them (14 and 16 px). A step a turn of the event loop (a font
// takes two), starting two turns from now and stopping with `owner`: the window shows and
// answers meanwhile, and the steps fill the moments it waits for the session to be restored
// or the user to sign in. Call it once the theme is set.
void warmTextCachesInSteps(QObject* owner, QList<IconId> icons = {});

} // namespace rurevuru
