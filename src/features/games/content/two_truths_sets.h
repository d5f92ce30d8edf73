#pragma once

#include <QList>
#include <QString>

#include <array>

namespace rurevuru {

// Three claims about a campaign, one of them false.
struct TwoTruthsSet
{
    std::array<QString, 3> claims;
    int lieIndex;
};

const QList<TwoTruthsSet>& twoTruthsSets();

} // namespace rurevuru
