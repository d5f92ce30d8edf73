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

// The same question under its own title, for an action that names itself: the confirming
// button bears the action's name ("Remove", "Leave") and onResult receives true only when
// it is pressed; every other close is "Cancel".
OverlayLayer* showAppActionConfirm(QWidget* context, const QString& title, const QString& message,
                                   const QString& actionLabel, std::function<void(bool)> onResult);

} // namespace rurevuru
