/*
 * Holds the fixed texts of the astrology signs and hands them out as one shared read-only table,
 * so callers neither build nor own it.
 */
#include "features/campaigns/hub/sections/zodiac_signs.h"

namespace rurevuru {

// The array is a function-local static: the first call builds it, once even when threads race for
// it, and later calls return the same object. The reference stays valid until static objects are
// destroyed at exit. Aries has index 0 and Pisces index 11, and the elements repeat every four
// rows: 1 and 5 are both Earth.
const std::array<ZodiacSign, 12>& zodiacSigns()
{
    // clang-format off
    static const std::array<ZodiacSign, 12> signs = {{
        // name                              element                       blurb
        {QStringLiteral("Aries"),       QStringLiteral("Fire"),  QStringLiteral("Charge first; ask later.")},
        {QStringLiteral("Taurus"),      QStringLiteral("Earth"), QStringLiteral("Hold the line and the purse.")},
        {QStringLiteral("Gemini"),      QStringLiteral("Air"),   QStringLiteral("Two plans are better than one.")},
        {QStringLiteral("Cancer"),      QStringLiteral("Water"), QStringLiteral("Home is wherever the party camps.")},
        {QStringLiteral("Leo"),         QStringLiteral("Fire"),  QStringLiteral("Make an entrance worth remembering.")},
        {QStringLiteral("Virgo"),       QStringLiteral("Earth"), QStringLiteral("Measure twice, cast once.")},
        {QStringLiteral("Libra"),       QStringLiteral("Air"),   QStringLiteral("Balance steel with silver tongues.")},
        {QStringLiteral("Scorpio"),     QStringLiteral("Water"), QStringLiteral("Secrets are sharper than blades.")},
        {QStringLiteral("Sagittarius"), QStringLiteral("Fire"),  QStringLiteral("The horizon is the real treasure.")},
        {QStringLiteral("Capricorn"),   QStringLiteral("Earth"), QStringLiteral("Climb patiently; claim the peak.")},
        {QStringLiteral("Aquarius"),    QStringLiteral("Air"),   QStringLiteral("Invent the rule you need.")},
        {QStringLiteral("Pisces"),      QStringLiteral("Water"), QStringLiteral("Dreams leak into daylight.")},
    }};
    // clang-format on
    return signs;
}

} // namespace rurevuru
