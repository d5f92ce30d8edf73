/*
 * Answers the size hint from the font alone: a 20-pixel line gives 720 by 480.
 */
#include "widgets/page_scroll_area.h"

namespace rurevuru {

QSize PageScrollArea::sizeHint() const
{
    const int line = fontMetrics().height();
    return {36 * line, 24 * line};
}

} // namespace rurevuru
