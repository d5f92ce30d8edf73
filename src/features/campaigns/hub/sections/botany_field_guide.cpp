/*
 * Holds the fixed text of the botany field guide: a name, a rarity and a use for each plant. The
 * table is plain data behind one accessor, and callers read it by index, so the order of the rows
 * here is the order on screen.
 */
#include "features/campaigns/hub/sections/botany_field_guide.h"

namespace rurevuru {

// The table is built on the first call, and later calls return a reference to the same array, so
// callers can keep references to its entries while the program runs. The size is part of the
// return type: a thirteenth row won't compile until the type is changed here and in the header,
// while a missing row would leave an entry with three empty strings at the end.
const std::array<BotanyGuideEntry, 12>& botanyFieldGuide()
{
    // clang-format off
    static const std::array<BotanyGuideEntry, 12> guide = {{
        {QStringLiteral("Silverleaf"),        QStringLiteral("Common"),   QStringLiteral("Crushed into a poultice; restores 1 HP when applied after a short rest.")},
        {QStringLiteral("Woundwort"),         QStringLiteral("Common"),   QStringLiteral("Stops minor bleeding; advantage on a Medicine check to stabilize.")},
        {QStringLiteral("Nightshade"),        QStringLiteral("Uncommon"), QStringLiteral("Toxic berry paste; DC 13 Con or poisoned for 1 hour.")},
        {QStringLiteral("Moonblossom"),       QStringLiteral("Uncommon"), QStringLiteral("Brewed as tea; grants darkvision 30 ft for 1 hour (once per dawn).")},
        {QStringLiteral("Ashroot"),           QStringLiteral("Common"),   QStringLiteral("Fire-resistant fiber; can wrap a torch to burn underwater for 1 minute.")},
        {QStringLiteral("Ghostcap Mushroom"), QStringLiteral("Rare"),     QStringLiteral("Eaten raw; see ethereal outlines within 10 ft for 10 minutes (nausea: poisoned 10 min).")},
        {QStringLiteral("Sunthistle"),        QStringLiteral("Common"),   QStringLiteral("Dried petals lighten mood; remove one level of exhaustion after a long rest (once/week).")},
        {QStringLiteral("Ironvine"),          QStringLiteral("Uncommon"), QStringLiteral("Tough cordage; 20 ft of vine counts as a climber’s kit use.")},
        {QStringLiteral("Dreamlily"),         QStringLiteral("Rare"),     QStringLiteral("Incense; next sleep grants a cryptic vision related to a stated question.")},
        {QStringLiteral("Bloodfern"),         QStringLiteral("Uncommon"), QStringLiteral("Sap seals wounds; spend a hit die as a bonus action (no HP from the die).")},
        {QStringLiteral("Stargrass"),         QStringLiteral("Rare"),     QStringLiteral("Pressed into a charm; +1 to one Investigation check made under open sky.")},
        {QStringLiteral("Emberbloom"),        QStringLiteral("Rare"),     QStringLiteral("Petals ignite on impact; improvised fire starter or 1d4 fire splash (tiny).")},
    }};
    // clang-format on
    return guide;
}

} // namespace rurevuru
