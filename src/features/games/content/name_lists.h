#pragma once

#include "features/games/content/keyed_texts.h"

namespace rurevuru {

// Names to generate, by kind.
const QList<KeyedTexts>& nameLists();

} // namespace rurevuru
