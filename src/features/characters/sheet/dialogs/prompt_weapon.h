#pragma once

#include "data/json/json_fwd.h"

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class AppDialog;

// Asks for a new attack in a dialog over the window of context, without waiting for it: done
// gets {name, attack, damage} (trimmed texts) once "Add weapon" closes it with a non-blank
// name, and nothing after "Cancel", a click outside or Escape. done is not called once
// context is gone. Returns the dialog (for tests).
AppDialog* promptWeapon(QWidget* context, std::function<void(std::optional<Json>)> done);

} // namespace rurevuru
