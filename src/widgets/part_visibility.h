#pragma once

class QWidget;

namespace rurevuru {

// Shows or hides a part of something still being made out of sight (a hub body, a game). A
// part that is to show and was never hidden shows with its parent once that shows: shown
// explicitly meanwhile, it and all it holds would be styled at once in the turn that makes
// it, and styled again as it joins what holds it.
void setPartShown(QWidget* part, bool shown);

} // namespace rurevuru
