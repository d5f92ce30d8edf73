#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace rurevuru::builder {

// The radial option map's geometry on its fixed canvas, as plain functions: node sizes, the
// fans of nodes around a point and the placement that keeps boxes apart. Nothing here draws;
// the same inputs always give the same positions.

inline constexpr QSizeF kCanvasSize{1200, 900};
// The map's centre sits above the canvas's middle, and collisions push away from it.
inline const QPointF kMapCentre{600, 400};

// One occupied rectangle: its centre and size.
struct PlacedBox
{
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// Where one fanned node goes: the angle it was fanned at and its centre.
struct FanSlot
{
    double angle = 0;
    QPointF offset;
};

// A straight line between two node centres; an active one is drawn highlighted.
struct MapEdge
{
    QPointF a;
    bool active = false;
    QPointF b;

    bool operator==(const MapEdge&) const = default;
};

// What tapping a node does.
struct MapTap
{
    enum class Kind { none, hub, pick, subrace };
    Kind kind = Kind::none;
    QString value;

    bool operator==(const MapTap&) const = default;
};

// A node that is not a hub, before it is drawn.
struct MapLeaf
{
    QPointF position;
    QString label;
    QString kind;
    bool selected = false;
    MapTap onTap;
};

// One node box as it is drawn: kind "you", "hub", a hub id or "subrace".
struct MapNode
{
    QPointF position;
    QString label;
    std::optional<QString> sublabel;
    QString kind;
    bool selected = false;
    bool wide = false;
    MapTap onTap;

    QSizeF size() const;
    QRectF rect() const;
};

QSizeF builderNodeSize(const QString& kind, const std::optional<QString>& sublabel = std::nullopt,
                       bool wide = false);

// count nodes fanned over an arc of 1.2 radians about angle, ring by ring from radius
// outwards (64 further each ring), as many on a ring as keep neighbours 136 apart.
std::vector<FanSlot> fanFrom(const QPointF& origin, int count, double angle, double radius);

// Gives a box the first free spot near target, nudging it sideways around the map centre
// (and a little away from what it hits) at most 48 times, appends it to placed and returns
// its centre.
QPointF occupy(std::vector<PlacedBox>& placed, const QPointF& target, const QSizeF& size,
               std::optional<double> preferAngle = std::nullopt);

} // namespace rurevuru::builder
