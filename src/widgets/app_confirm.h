#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rurevuru {

class OverlayLayer;

// Asks the one confirmation question before a destructive or far-reaching action. onResult
// receives true only when "Continue" is pressed; "Cancel", Escape and a click beside the
// dialog give false. The question closes when context is destroyed, and onResult is not
// called when context is gone by then.
OverlayLayer* showAppConfirm(QWidget* context, const QString& message, std::function<void(bool)> onResult);

} // namespace rurevuru
