#pragma once

#include <QColor>
#include <QPixmap>

class QWidget;

namespace rurevuru {

// The rounded box a widget stands on, with its border, as a picture kept for the widget's
// size and the colours: a character sheet draws dozens of these whenever a dialog or a menu
// closes over it.
QPixmap keptBox(const QWidget* widget, qreal radius, const QColor& fill, const QColor& border);

} // namespace rurevuru
