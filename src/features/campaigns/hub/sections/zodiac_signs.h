#pragma once

#include <QString>

#include <array>

namespace rurevuru {

struct ZodiacSign
{
    QString name;
    QString element;
    QString blurb;
};

// The twelve signs of the astrology guide, in calendar order.
const std::array<ZodiacSign, 12>& zodiacSigns();

} // namespace rurevuru
