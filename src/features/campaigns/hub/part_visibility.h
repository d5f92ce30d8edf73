#pragma once

class QWidget;

namespace rurevuru {

// Shows or hides a part of a hub body. A part that is to show and was never hidden shows
// with its parent once that shows: shown explicitly while the body is still being made,
// out of sight, it and all it holds would be styled at once in the click that opened the
// section, and styled again as the body joins its card.
void setPartShown(QWidget* part, bool shown);

} // namespace rurevuru
