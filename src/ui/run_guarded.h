#pragma once

#include <functional>

class QWidget;

namespace rurevuru {

// Runs a store write started from a page. A failure is caught and shown in a snack bar
// over context's window, so it never reaches the event loop. Returns whether the write
// went through.
bool runGuarded(QWidget* context, const std::function<void()>& action);

} // namespace rurevuru
