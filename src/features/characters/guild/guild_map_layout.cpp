#include "features/characters/guild/guild_map_layout.h"

#include <cmath>
#include <numbers>

namespace rurevuru::guild {

namespace {

constexpr int kShortKind = 6;

} // namespace

double hubAngle(int index)
{
    return index * std::numbers::pi / 3 - std::numbers::pi / 2;
}

QPointF hubPos(int index)
{
    const double angle = hubAngle(index);
    return kMapCentre + kHubRadius * QPointF(std::cos(angle), std::sin(angle));
}

std::vector<QPointF> fanPositions(const QPointF& origin, int count, double angle)
{
    std::vector<QPointF> fan;
    if (count < 1)
        return fan;
    fan.reserve(std::size_t(count));
    for (int j = 0; j < count; ++j) {
        const double t = count == 1 ? 0.0 : double(j) / (count - 1) - 0.5;
        const double theta = angle + kFanArc * t;
        fan.push_back(origin + kFanRadius * QPointF(std::cos(theta), std::sin(theta)));
    }
    return fan;
}

QSizeF guildNodeSize(const QString& kind, bool hasSublabel, bool wide)
{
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
    int activeIndex = -1;
    for (std::size_t i = 0; i < input.hubs.size(); ++i) {
        const GuildHub& hub = input.hubs[i];
        const bool active = hub.id == input.activeHub;
        if (active && activeIndex < 0)
            activeIndex = int(i);
        const QPointF centre = hubPos(int(i));
        scene.edges.push_back({kMapCentre, active, centre});
        const auto count = input.hubCounts.find(hub.id);
        const int options = count == input.hubCounts.end() ? 0 : count->second;
        scene.nodes.push_back({centre, hub.label, QString::number(options) + QStringLiteral(" options"),
                               hub.id, active, false, MapTap{MapTap::Kind::hub, hub.id}});
    }
    if (activeIndex >= 0) {
        const QPointF origin = hubPos(activeIndex);
        const std::vector<QPointF> fan = fanPositions(origin, int(input.items.size()), hubAngle(activeIndex));
        for (std::size_t j = 0; j < fan.size(); ++j) {
            const GuildItem& item = input.items[j];
            scene.edges.push_back({origin, true, fan[j]});
            scene.nodes.push_back({fan[j], item.name, std::nullopt, input.activeHub,
                                   input.pinned.contains(item.id), false,
                                   MapTap{MapTap::Kind::pick, item.id}});
        }
    }
    scene.nodes.push_back({kMapCentre, input.youLabel, std::nullopt, QStringLiteral("you"), true, true,
                           MapTap{MapTap::Kind::none, {}}});
    return scene;
}

const MapNode* nodeAt(const GuildMapScene& scene, const QPointF& point)
{
    for (auto node = scene.nodes.rbegin(); node != scene.nodes.rend(); ++node) {
        if (guildNodeRect(*node).contains(point))
            return &*node;
    }
    return nullptr;
}

} // namespace rurevuru::guild
