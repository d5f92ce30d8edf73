#pragma once

#include "features/characters/builder/option_map_layout.h"

#include <QStringList>

#include <functional>
#include <map>

namespace rurevuru::builder {

// One hub of the character builder's map.
struct BuilderHub
{
    QString id;
    QString label;
    QString hint;
};

// What the builder's map is drawn from.
struct BuilderMapInput
{
    QString youLabel;
    QString activeHub;
    // In map order: race up, then clockwise.
    std::vector<BuilderHub> hubs;
    std::map<QString, int> hubCounts;
    // The names to fan around the active hub, in order (the page passes at most six).
    QStringList options;
    std::function<std::optional<QString>(const QString& hubId)> selectedForHub;
    QStringList subraces;
    std::optional<QString> selectedSubrace;
};

// The diagram: the edges (drawn first) and the nodes from back to front.
struct BuilderMapScene
{
    std::vector<MapEdge> edges;
    std::vector<MapNode> nodes;
};

// The angle of hub i: race straight up, then every 60 degrees clockwise.
double hubAngle(int index);

// Places every node afresh: the "you" node, the six hubs on their circle, a leaf beyond each
// hub with a pick, and the fan of the active hub (its options when it has no pick, else the
// subraces of its leaf).
BuilderMapScene layoutBuilderMap(const BuilderMapInput& input);

// The node a tap at point lands on: the front-most whose box holds it.
const MapNode* nodeAt(const BuilderMapScene& scene, const QPointF& point);

} // namespace rurevuru::builder
