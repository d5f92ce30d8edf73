/*
 * Computes where map nodes go and how large they are. fanFrom proposes centres on growing rings
 * around an origin, and occupy moves a proposed centre until its box clears those already placed,
 * then records it. Since recorded boxes never move again, the order of the occupy calls decides
 * who keeps the wanted spot.
 */
#include "features/characters/builder/option_map_layout.h"

#include <numbers>

#include <algorithm>
#include <cmath>

namespace rurevuru::builder {

namespace {

constexpr double kArc = 1.2;          // radians one ring of a fan spans
constexpr double kRingStep = 64;      // from one ring to the next
constexpr double kNeighbourGap = 136; // the least distance between neighbours on a ring
constexpr int kMaxNudges = 48;
constexpr double kGapX = 14;
constexpr double kGapY = 12;
constexpr double kSideStep = 22;
constexpr double kAwayStep = 6;

// Tries the largest count first and measures the chord between neighbours. With 5 left at radius
// 200, three would sit 118 apart and two 226, so it returns 2; the next ring at 264 then holds the
// other 3. It never returns less than 1, which keeps fanFrom's loop advancing.
int nodesOnRing(int remaining, double radius)
{
    if (remaining <= 1 || radius <= 1)
        return 1;
    for (int i = remaining; i >= 2; --i) {
        if (2 * radius * std::sin(kArc / (2.0 * (i - 1))) >= kNeighbourGap)
            return i;
    }
    return 1;
}

// Positions are centres. Two boxes 118 wide collide while their centres are less than 118 + 14 =
// 132 apart across and also too close vertically.
const PlacedBox* firstCollision(const std::vector<PlacedBox>& placed, double x, double y, const QSizeF& size)
{
    for (const PlacedBox& box : placed) {
        if (std::abs(x - box.x) < (box.w + size.width()) / 2 + kGapX &&
            std::abs(y - box.y) < (box.h + size.height()) / 2 + kGapY)
            return &box;
    }
    return nullptr;
}

} // namespace

QSizeF MapNode::size() const
{
    return builderNodeSize(kind, sublabel, wide);
}

// position is the centre: a 118 by 40 node at (100, 100) starts at (41, 80).
QRectF MapNode::rect() const
{
    const QSizeF box = size();
    return {position - QPointF(box.width() / 2, box.height() / 2), box};
}

QSizeF builderNodeSize(const QString& kind, const std::optional<QString>& sublabel, bool wide)
{
    // wide wins over the kind here, while "you" wins over the sublabel for the height.
    const double width = wide ? 168 : kind == QLatin1String("hub") ? 128 : 118;
    const double height = kind == QLatin1String("you") ? 52 : sublabel ? 44 : 40;
    return {width, height};
}

std::vector<FanSlot> fanFrom(const QPointF& origin, int count, double angle, double radius)
{
    std::vector<FanSlot> fan;
    if (count < 1)
        return fan;
    fan.reserve(std::size_t(count));
    for (int ring = 0; int(fan.size()) < count; ++ring) {
        const double r = radius + kRingStep * ring;
        const int remaining = count - int(fan.size());
        const int k = std::min(nodesOnRing(remaining, r), remaining);
        for (int j = 0; j < k; ++j) {
            // Runs from -0.5 to 0.5 across the ring; a lone node takes the middle, which also
            // avoids dividing by zero.
            const double t = k == 1 ? 0.0 : double(j) / (k - 1) - 0.5;
            const double at = angle + kArc * t;
            fan.push_back({at, origin + r * QPointF(std::cos(at), std::sin(at))});
        }
    }
    return fan;
}

QPointF occupy(std::vector<PlacedBox>& placed, const QPointF& target, const QSizeF& size,
               std::optional<double> preferAngle)
{
    double x = target.x();
    double y = target.y();
    // The limit ends the search on a crowded map; the spot reached by the last nudge is taken
    // without another check.
    for (int nudge = 0; nudge < kMaxNudges; ++nudge) {
        const PlacedBox* hit = firstCollision(placed, x, y, size);
        if (!hit)
            break;
        QPointF away(x - hit->x, y - hit->y);
        // Two boxes on the same spot give no direction; the map centre does.
        if (std::abs(away.x()) < 0.5 && std::abs(away.y()) < 0.5)
            away = QPointF(x - kMapCentre.x(), y - kMapCentre.y());
        const double length = std::hypot(away.x(), away.y());
        const QPointF unit = length >= 0.001 ? away / length : QPointF(1, 0);
        const double theta = preferAngle.value_or(std::atan2(y - kMapCentre.y(), x - kMapCentre.x()));
        const QPointF tangent(std::cos(theta + std::numbers::pi / 2), std::sin(theta + std::numbers::pi / 2));
        // Picks the sideways direction that leads away from the hit box. With a preferred angle of
        // 0 and a hit 10 above, each nudge adds 22 + 6 = 28 to y, so 40-high boxes clear after
        // two.
        const double sign = QPointF::dotProduct(unit, tangent) >= 0 ? 1.0 : -1.0;
        x += kSideStep * sign * tangent.x() + kAwayStep * unit.x();
        y += kSideStep * sign * tangent.y() + kAwayStep * unit.y();
    }
    placed.push_back({x, y, size.width(), size.height()});
    return {x, y};
}

} // namespace rurevuru::builder
