#pragma once

#include <QString>

class QPushButton;

namespace rurevuru {

// The compact text button of the map cards and the zoom bar: at least 32 high, 12 at the
// sides, no minimum width, text in the foreground colour.
QPushButton* ghostSmButton(const QString& text);

} // namespace rurevuru
