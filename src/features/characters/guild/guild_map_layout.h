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

// The action guild's radial map on its fixed canvas. Hubs stand where their angle puts
// them; an open hub's options fan out as the builder's do, ring by ring with neighbours 136
// apart and nudged clear of every box before them: eight 128-wide boxes on one short arc
// would pile up. A node's width follows its kind.

inline constexpr QSizeF kCanvasSize{1200, 860};
inline const QPointF kMapCentre{600, 400};
inline constexpr double kHubRadius = 210;
inline constexpr double kFanRadius = 136;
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
// Where count options fan about angle from origin, before any nudge: the builder's rings
// from kFanRadius out.
std::vector<builder::FanSlot> fanPositions(const QPointF& origin, int count, double angle);

// Kinds longer than six characters ("condition") get the narrower box.
QSizeF guildNodeSize(const QString& kind, bool hasSublabel, bool wide);
QRectF guildNodeRect(const MapNode& node);

GuildMapScene layoutGuildMap(const GuildMapInput& input);
// The box around every node, in canvas coordinates.
QRectF sceneBounds(const GuildMapScene& scene);
// The front-most node whose box holds the point: the last drawn wins where boxes overlap.
const MapNode* nodeAt(const GuildMapScene& scene, const QPointF& point);

} // namespace rurevuru::guild
