#pragma once

#include <vector>

class QWidget;

namespace rurevuru {

// The controls within `root` (itself included) that Tab reaches, in the order it reaches them.
std::vector<QWidget*> tabStopsWithin(QWidget* root);

// Widgets made after their window joined it go to the end of the window's focus chain; this
// puts `part`'s controls right after `last` instead, in their own order, and returns the last
// of them (`last` when `part` has none). A null `last` only starts the chain.
QWidget* chainTabStops(QWidget* last, QWidget* part);

} // namespace rurevuru
