#pragma once

#include "features/games/content/keyed_texts.h"

namespace rurevuru {

// Loot to spin, by tier.
const QList<KeyedTexts>& lootTables();

} // namespace rurevuru
