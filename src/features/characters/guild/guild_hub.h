#pragma once

#include <QString>

#include <array>

namespace rurevuru {

// One hub of the action guild's map.
struct GuildHub
{
    QString hint;
    QString id;
    QString label;
};

// The six hubs in map order: timing at the top, then clockwise.
const std::array<GuildHub, 6>& guildHubs();

// One option of a hub: a table row or a catalog entry. `id` is what a pin holds; `how` is
// the row's rule, carried along for the option but shown nowhere.
struct GuildItem
{
    QString how;
    QString id;
    QString meta;
    QString name;

    bool operator==(const GuildItem&) const = default;
};

} // namespace rurevuru
