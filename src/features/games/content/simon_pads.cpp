/*
 * Supplies the four pads of the memory game.
 */
#include "features/games/content/simon_pads.h"

namespace rurevuru {

// Each pad's number equals its index. Colours are 0xAARRGGBB, and the leading FF makes them
// opaque.
const QList<SimonPad>& simonPads()
{
    // clang-format off
    static const QList<SimonPad> pads = {
        {0, QStringLiteral("North"), 0xFF3B82F6},
        {1, QStringLiteral("East"),  0xFF22C55E},
        {2, QStringLiteral("South"), 0xFFF59E0B},
        {3, QStringLiteral("West"),  0xFFEF4444},
    };
    // clang-format on
    return pads;
}

} // namespace rurevuru
