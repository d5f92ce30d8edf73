/*
 * Turns a BuilderMapInput into the edges and nodes of a BuilderMapScene. Positions are aimed by
 * angle and distance, then passed through occupy, and every call shares one list of placed boxes,
 * so the order of placing is part of the result: centre node, hubs, leaves of hubs with a pick,
 * then the active hub's fan. Nodes wait in separate lists until they are joined in drawing order,
 * back to front. nodeAt walks that same order backwards to find what a tap hits.
 */
#include "features/characters/builder/builder_map_layout.h"

#include <cmath>
#include <numbers>

namespace rurevuru::builder {

namespace {

// Distances on the canvas. A leaf is aimed from its hub, so with the hub at its aimed spot the
// leaf is aimed 210 + 136 = 346 from the map centre.
constexpr double kHubRadius = 210;
constexpr double kLeafDistance = 136;
constexpr double kOptionRadius = 136;
constexpr double kSubraceRadius = 158;

// Unit vector for an angle in radians. Since y grows downwards in Qt, -pi/2 gives (0, -1), which
// is up, and growing angles turn clockwise.
QPointF towards(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

MapNode nodeOf(const MapLeaf& leaf)
{
    return MapNode{leaf.position, leaf.label, std::nullopt, leaf.kind, leaf.selected, false, leaf.onTap};
}

// Working state of one layout run. It is built afresh per call, so nothing carries over from an
// earlier scene.
struct Placement
{
    std::vector<PlacedBox> placed;
    BuilderMapScene scene;
    std::vector<MapNode> hubs;
    std::vector<MapLeaf> leaves;
    std::vector<MapLeaf> fanned;
};

void fanAround(Placement& at, const QPointF& origin, const QStringList& names, double angle, double radius,
               const QString& kind, const std::optional<QString>& selected, MapTap::Kind tap)
{
    const QSizeF size = builderNodeSize(kind);
    const std::vector<FanSlot> fan = fanFrom(origin, int(names.size()), angle, radius);
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const QString& name = names[qsizetype(i)];
        const QPointF centre = occupy(at.placed, fan[i].offset, size, fan[i].angle);
        // The edge ends at the centre occupy returned, not at the aimed offset, so line and box
        // meet.
        at.scene.edges.push_back({origin, true, centre});
        at.fanned.push_back({centre, name, kind, selected && *selected == name, {tap, name}});
    }
}

} // namespace

double hubAngle(int index)
{
    // Index 0 gives -pi/2 (up), index 1 gives -pi/6 (upper right) and index 3 gives pi/2 (straight
    // down).
    return index * std::numbers::pi / 3 - std::numbers::pi / 2;
}

BuilderMapScene layoutBuilderMap(const BuilderMapInput& input)
{
    Placement at;
    const QPointF you = occupy(at.placed, kMapCentre, builderNodeSize(QStringLiteral("you"), {}, true));

    std::vector<QPointF> hubCentres;
    for (std::size_t i = 0; i < input.hubs.size(); ++i) {
        const BuilderHub& hub = input.hubs[i];
        const double angle = hubAngle(int(i));
        const QPointF centre = occupy(at.placed, kMapCentre + kHubRadius * towards(angle),
                                      builderNodeSize(QStringLiteral("hub"), QString()), angle);
        hubCentres.push_back(centre);
        // A hub without an entry in hubCounts is labelled "0 options".
        const auto count = input.hubCounts.find(hub.id);
        const int options = count == input.hubCounts.end() ? 0 : count->second;
        at.hubs.push_back({centre, hub.label, QString::number(options) + QStringLiteral(" options"),
                           QStringLiteral("hub"), hub.id == input.activeHub, false,
                           MapTap{MapTap::Kind::hub, hub.id}});
        at.scene.edges.push_back({you, hub.id == input.activeHub, centre});
    }

    std::map<QString, QPointF> leafCentres;
    // A second pass, so that all hubs have their boxes before the first leaf looks for room.
    for (std::size_t i = 0; i < input.hubs.size(); ++i) {
        const BuilderHub& hub = input.hubs[i];
        // The callback may be unset; calling an empty std::function would throw.
        const std::optional<QString> pick =
            input.selectedForHub ? input.selectedForHub(hub.id) : std::optional<QString>();
        if (!pick || pick->isEmpty())
            continue;
        const double angle = hubAngle(int(i));
        const QPointF centre =
            occupy(at.placed, hubCentres[i] + kLeafDistance * towards(angle), builderNodeSize(hub.id), angle);
        leafCentres[hub.id] = centre;
        at.scene.edges.push_back({hubCentres[i], true, centre});
        at.leaves.push_back({centre, *pick, hub.id, true, MapTap{MapTap::Kind::hub, hub.id}});
    }

    for (std::size_t i = 0; i < input.hubs.size(); ++i) {
        if (input.hubs[i].id != input.activeHub)
            continue;
        const double angle = hubAngle(int(i));
        const auto leaf = leafCentres.find(input.activeHub);
        // A leaf exists only when the active hub has a non-empty pick. The fan then grows from the
        // leaf and shows subraces; otherwise it grows from the hub and shows the options.
        if (leaf != leafCentres.end()) {
            if (!input.subraces.isEmpty())
                fanAround(at, leaf->second, input.subraces, angle, kSubraceRadius, QStringLiteral("subrace"),
                          input.selectedSubrace, MapTap::Kind::subrace);
        } else {
            const std::optional<QString> pick =
                input.selectedForHub ? input.selectedForHub(input.activeHub) : std::optional<QString>();
            fanAround(at, hubCentres[i], input.options, angle, kOptionRadius, input.activeHub, pick,
                      MapTap::Kind::pick);
        }
        break;
    }

    BuilderMapScene& scene = at.scene;
    scene.nodes = std::move(at.hubs);
    for (const MapLeaf& leaf : at.leaves)
        scene.nodes.push_back(nodeOf(leaf));
    for (const MapLeaf& leaf : at.fanned)
        scene.nodes.push_back(nodeOf(leaf));
    // Added last, so the centre node is drawn in front and is the first one nodeAt tests.
    scene.nodes.push_back({you, input.youLabel, std::nullopt, QStringLiteral("you"), true, true,
                           MapTap{MapTap::Kind::none, {}}});
    return scene;
}

const MapNode* nodeAt(const BuilderMapScene& scene, const QPointF& point)
{
    // The returned pointer refers into scene.nodes and is valid only as long as that vector is
    // unchanged.
    for (auto node = scene.nodes.rbegin(); node != scene.nodes.rend(); ++node) {
        if (node->rect().contains(point))
            return &*node;
    }
    return nullptr;
}

} // namespace rurevuru::builder
