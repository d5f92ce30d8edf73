#pragma once

#include <functional>

class QWidget;

namespace rurevuru {

class OverlayLayer;

// Shows the command palette over the window of context, on the scrim barrier; a click on
// the barrier or Escape closes it. onClosed runs once it has closed, unless context is gone
// by then. Callers go through AppShellState::openCommandPalette, which keeps it single.
OverlayLayer* showCommandPalette(QWidget* context, std::function<void()> onClosed);

} // namespace rurevuru
