/*
 * Supplies the level bands the setup card offers, id as the option's value and label as its text.
 */
#include "features/one_shot/level_bands.h"

namespace rurevuru {

const std::vector<LevelBand>& levelBands()
{
    // Built once, on the first call.
    static const std::vector<LevelBand> bands = {
        // id, label
        {QStringLiteral("1-4"), QStringLiteral("Levels 1-4")},
        {QStringLiteral("5-10"), QStringLiteral("Levels 5-10")},
        {QStringLiteral("11-16"), QStringLiteral("Levels 11-16")},
        {QStringLiteral("17-20"), QStringLiteral("Levels 17-20")},
    };
    return bands;
}

} // namespace rurevuru
