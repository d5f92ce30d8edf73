#pragma once

#include <functional>

class QWidget;

namespace rurevuru {

class AppDialog;

// Shows the calculator dialog over the window of context, on the standard dimmed barrier;
// a click outside or Escape closes it. onClosed runs once it has closed, unless context is
// gone by then.
AppDialog* showCalculatorDialog(QWidget* context, std::function<void()> onClosed = {});

} // namespace rurevuru
