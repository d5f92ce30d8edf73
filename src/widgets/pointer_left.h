#pragma once

class QEvent;
class QObject;
class QWidget;

namespace rurevuru {

// For a painted widget that shows its own hover: no leave comes when something opens over it
// (a drawer, a dialog) and the pointer goes on over that, so while hovered it watches the
// application's events and asks this of each. True when `event`, sent to `watched`, shows the
// pointer is no longer over `widget`.
bool pointerLeft(const QWidget& widget, const QObject* watched, const QEvent* event);

// For a painted widget of several controls, as the control under the pointer changes: the
// hand over a control, the arrow between them, and the application's events watched (for
// pointerLeft) only while one is hovered. `watching` is the widget's own note of that.
void followHover(QWidget& widget, bool controlHovered, bool& watching);

} // namespace rurevuru
