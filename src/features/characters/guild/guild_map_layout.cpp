/*
 * Turns an input into positioned edges and nodes, and answers geometric questions about the
 * result. The centre box and the hubs claim their room first, then the active hub's options fan
 * out from where that hub ended up, and the centre node is added last so that it lies in front.
 * Placing, painting, bounds and hit tests share the same size function, so they agree on each box.
 */
#include "features/characters/guild/guild_map_layout.h"

#include <cmath>
#include <numbers>

namespace rurevuru::guild {

namespace {

constexpr int kShortKind = 6;

} // namespace

double hubAngle(int index)
{
    // Index 0 gives -90 degrees, which points up because y grows downwards; index 1 gives -30
    // degrees, up and to the right, hence clockwise.
    return index * std::numbers::pi / 3 - std::numbers::pi / 2;
}

QPointF hubPos(int index)
{
    const double angle = hubAngle(index);
    // Hub 0 stands at (600, 190) and hub 1 at about (782, 295), before any nudge.
    return kMapCentre + kHubRadius * QPointF(std::cos(angle), std::sin(angle));
}

std::vector<builder::FanSlot> fanPositions(const QPointF& origin, int count, double angle)
{
    return builder::fanFrom(origin, count, angle, kFanRadius);
}

QSizeF guildNodeSize(const QString& kind, bool hasSublabel, bool wide)
{
    // Wide wins over the kind's length. "timing" has exactly six characters and stays at 128,
    // while "condition" has nine and gets 118.
    const double width = wide ? 168 : kind.size() > kShortKind ? 118 : 128;
    const double height = kind == QLatin1String("you") ? 52 : hasSublabel ? 44 : 40;
    return {width, height};
}

QRectF guildNodeRect(const MapNode& node)
{
    const QSizeF size = guildNodeSize(node.kind, node.sublabel.has_value(), node.wide);
    return {node.position - QPointF(size.width() / 2, size.height() / 2), size};
}

GuildMapScene layoutGuildMap(const GuildMapInput& input)
{
    GuildMapScene scene;
    // Every box claims its room in drawing order, so an option is nudged clear of the hubs
    // and of the options before it.
    std::vector<builder::PlacedBox> placed;
    // The centre box claims its room before the hubs although its node is added last, so the hubs
    // and options are placed around it.
    builder::occupy(placed, kMapCentre, guildNodeSize(QStringLiteral("you"), false, true));
    int activeIndex = -1;
    for (std::size_t i = 0; i < input.hubs.size(); ++i) {
        const GuildHub& hub = input.hubs[i];
        const bool active = hub.id == input.activeHub;
        // The first hub with the active id opens its fan; if none matches, the index stays -1 and
        // no options are laid out.
        if (active && activeIndex < 0)
            activeIndex = int(i);
        // The size asked for here must match what guildNodeRect() later works out from the node:
        // the hub's id as kind, with a sublabel, not wide.
        const QPointF centre =
            builder::occupy(placed, hubPos(int(i)), guildNodeSize(hub.id, true, false), hubAngle(int(i)));
        scene.edges.push_back({kMapCentre, active, centre});
        const auto count = input.hubCounts.find(hub.id);
        // A hub without an entry in the counts reads "0 options".
        const int options = count == input.hubCounts.end() ? 0 : count->second;
        scene.nodes.push_back({centre, hub.label, QString::number(options) + QStringLiteral(" options"),
                               hub.id, active, false, MapTap{MapTap::Kind::hub, hub.id}});
    }
    if (activeIndex >= 0) {
        // Only hub nodes have been added so far, so a hub's index is also its node's index. The
        // position is copied because the push_back calls below may move the nodes in memory.
        const QPointF origin = scene.nodes[std::size_t(activeIndex)].position;
        const QSizeF size = guildNodeSize(input.activeHub, false, false);
        const std::vector<builder::FanSlot> fan =
            fanPositions(origin, int(input.items.size()), hubAngle(activeIndex));
        for (std::size_t j = 0; j < fan.size(); ++j) {
            // Slots and options pair up by index, so the fan must not hold more slots than there
            // are items.
            const GuildItem& item = input.items[j];
            const QPointF at = builder::occupy(placed, fan[j].offset, size, fan[j].angle);
            scene.edges.push_back({origin, true, at});
            scene.nodes.push_back({at, item.name, std::nullopt, input.activeHub,
                                   input.pinned.contains(item.id), false,
                                   MapTap{MapTap::Kind::pick, item.id}});
        }
    }
    // Added last, the centre node is painted over the others and is the first that nodeAt() tries.
    scene.nodes.push_back({kMapCentre, input.youLabel, std::nullopt, QStringLiteral("you"), true, true,
                           MapTap{MapTap::Kind::none, {}}});
    return scene;
}

QRectF sceneBounds(const GuildMapScene& scene)
{
    // Uniting with a null rectangle yields the other one, so the first node sets the bounds and a
    // scene without nodes gives a null rectangle.
    QRectF bounds;
    for (const MapNode& node : scene.nodes)
        bounds |= guildNodeRect(node);
    return bounds;
}

const MapNode* nodeAt(const GuildMapScene& scene, const QPointF& point)
{
    for (auto node = scene.nodes.rbegin(); node != scene.nodes.rend(); ++node) {
        // The pointer leads into the scene's own vector and is valid only until that vector
        // changes or goes away.
        if (guildNodeRect(*node).contains(point))
            return &*node;
    }
    return nullptr;
}

} // namespace rurevuru::guild
