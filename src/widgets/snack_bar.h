#pragma once

#include <QString>

class QWidget;

namespace rurevuru {

class OverlayLayer;

// Shows a short message floating at the bottom of the widget's window for four seconds,
// without taking the focus or blocking the page. A message shown while another is up waits
// for its turn.
void showSnackBar(QWidget* context, const QString& text);

// The snack bar on screen in the widget's window, if any.
OverlayLayer* currentSnackBar(QWidget* context);

} // namespace rurevuru
