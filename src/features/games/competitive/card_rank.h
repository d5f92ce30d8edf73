#pragma once

#include <QString>

namespace rurevuru {

class RandomSource;

// A card rank from 2 to 14, aces high, drawn with replacement: there is no deck.
int drawRank(RandomSource& random);
// "J", "Q", "K" and "A" for 11 to 14, the number for the rest.
QString rankLabel(int rank);

} // namespace rurevuru
