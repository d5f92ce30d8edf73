#pragma once

#include "data/documents/map_records.h"

#include <QList>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace rurevuru {

struct MapViewOptions
{
    bool large = false;
    std::shared_ptr<const QList<QPointF>> routePct;
    std::optional<int> selectedIndex;
};

// Opens the map viewer: the map with its pins (and a route) in a pan-and-zoom view. The
// normal viewer offers "New window", which reopens it large with everything the same.
// done runs when the last viewer of the chain closes.
void showMapViewDialog(QWidget* context, const MapImageAccess& access, const QString& imagePath,
                       const Json& labels, const QString& title, const MapViewOptions& options = {},
                       std::function<void()> done = {});

} // namespace rurevuru
