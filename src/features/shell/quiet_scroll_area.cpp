/*
 * Leaves both focus handlers empty; passing an event on to QScrollArea would bring the repaint
 * back.
 */
#include "features/shell/quiet_scroll_area.h"

namespace rurevuru {

QuietScrollArea::QuietScrollArea(QWidget* parent) : QScrollArea(parent) {}

void QuietScrollArea::focusInEvent(QFocusEvent*) {}

void QuietScrollArea::focusOutEvent(QFocusEvent*) {}

} // namespace rurevuru

#include "moc_quiet_scroll_area.cpp"
