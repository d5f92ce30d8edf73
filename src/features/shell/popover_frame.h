#pragma once

#include <QList>

class QWidget;

namespace rurevuru {

// The shell's popover panels draw one frame: the popover surface in a rounded rectangle with
// a hairline border, and their divider widgets filled in the border's colour.
void paintPopoverFrame(QWidget* panel, qreal radius, const QList<QWidget*>& dividers);

} // namespace rurevuru
