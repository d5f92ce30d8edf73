#pragma once

#include "features/characters/builder/option_map_layout.h"
#include "features/characters/guild/guild_hub.h"

#include <QSet>

#include <map>
#include <vector>

namespace rurevuru::guild {

using builder::MapEdge;
using builder::MapNode;
using builder::MapTap;

// The action guild's radial map on its fixed canvas. Simpler than the builder's: hubs stand
// where their angle puts them, an open hub's options lie on one arc and may overlap, and a
// node's width follows its kind.

inline constexpr QSizeF kCanvasSize{1200, 860};
inline const QPointF kMapCentre{600, 400};
inline constexpr double kHubRadius = 210;
inline constexpr double kFanRadius = 136;
inline constexpr double kFanArc = 0.95;
// The options an open hub fans; the rest are reached in the panel.
inline constexpr int kMapItems = 8;

// What the map is drawn from.
struct GuildMapInput
{
    QString youLabel;
    QString activeHub;
    std::vector<GuildHub> hubs;
    std::map<QString, int> hubCounts;
    // At most kMapItems, in fan order.
    std::vector<GuildItem> items;
    QSet<QString> pinned;
};

// The diagram: the edges (drawn first) and the nodes from back to front.
struct GuildMapScene
{
    std::vector<MapEdge> edges;
    std::vector<MapNode> nodes;
};

// Hub i's angle: straight up, then every 60 degrees clockwise.
double hubAngle(int index);
QPointF hubPos(int index);
// count positions on one arc of kFanArc radians about angle, kFanRadius from origin.
std::vector<QPointF> fanPositions(const QPointF& origin, int count, double angle);

// Kinds longer than six characters ("condition") get the narrower box.
QSizeF guildNodeSize(const QString& kind, bool hasSublabel, bool wide);
QRectF guildNodeRect(const MapNode& node);

GuildMapScene layoutGuildMap(const GuildMapInput& input);
// The front-most node whose box holds the point: the last drawn wins where boxes overlap.
const MapNode* nodeAt(const GuildMapScene& scene, const QPointF& point);

} // namespace rurevuru::guild
