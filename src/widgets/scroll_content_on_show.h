#pragma once

class QScrollArea;
class QWidget;

namespace rurevuru {

// Places `content` in `area` (widget resizable) but hands it to the area only when the area
// is first polished or shown, which is in its window. A scroll area measures what it is
// given at once, and measuring polishes every widget inside by the application's style
// sheet; a page is built before it is put in its window, and each move of a polished tree
// to a new parent polishes all of it again. Handed over there, a page of many widgets is
// polished once, where it stays.
void setScrollContentOnShow(QScrollArea* area, QWidget* content);

} // namespace rurevuru
