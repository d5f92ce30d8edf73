#pragma once

#include "features/games/content/keyed_texts.h"

namespace rurevuru {

// The four prompt decks to draw from, by key.
const QList<KeyedTexts>& promptDecks();

} // namespace rurevuru
