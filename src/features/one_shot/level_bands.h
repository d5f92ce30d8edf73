#pragma once

#include <QString>

#include <vector>

namespace rurevuru {

// A range of character levels a one-shot is written for.
struct LevelBand
{
    QString id;
    QString label;
};

// The bands in the order offered.
const std::vector<LevelBand>& levelBands();

} // namespace rurevuru
