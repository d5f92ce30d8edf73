#pragma once

#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace rurevuru {

// Opens a picker panel as a dialog over `context`. The panel emits accepted(value) on OK or
// Enter and cancelled() on Cancel; `onResult` hears the accepted value once the dialog has
// closed, or nothing when it was dismissed another way, and is not called once `context` is gone.
template <typename Panel, typename Value>
OverlayLayer* openPickerOverlay(QWidget* context, Panel* panel,
                                std::function<void(std::optional<Value>)> onResult)
{
    OverlayOptions options;
    options.scrim = dialogBarrierColor();
    options.radius = Panel::kRadius;
    options.elevation = appOverlayElevation(context).elevation;
    options.owner = context;
    OverlayLayer* layer = OverlayHost::of(context)->open(panel, options);

    auto chosen = std::make_shared<std::optional<Value>>();
    QObject::connect(panel, &Panel::cancelled, layer, [layer] { layer->close(); });
    QObject::connect(panel, &Panel::accepted, layer, [layer, chosen](Value value) {
        if (layer->isClosing())
            return;
        *chosen = value;
        layer->close();
    });
    QPointer<QObject> guard(context);
    QObject::connect(layer, &OverlayLayer::finished, [guard, chosen, onResult = std::move(onResult)](bool) {
        if (guard && onResult)
            onResult(*chosen);
    });
    panel->setFocus(Qt::OtherFocusReason);
    return layer;
}

} // namespace rurevuru
