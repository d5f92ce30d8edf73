#pragma once

#include <QString>

#include <array>

namespace rurevuru {

// One plant of the botany section's field guide.
struct BotanyGuideEntry
{
    QString name;
    QString rarity;
    QString use;
};

// The twelve plants every campaign's botany section shows, in display order.
const std::array<BotanyGuideEntry, 12>& botanyFieldGuide();

} // namespace rurevuru
