#pragma once

#include <QScrollArea>

namespace rurevuru {

// A page's scroll area. It fills the page whatever it holds, so what its content would ask for
// is never used; QScrollArea would measure every text on the page for it (at widths it is never
// laid out at) in the turn that shows the page, a third of that turn on a busy page. What it
// answers instead is the bound QScrollArea holds its answer to, which the page's content always
// reaches.
class PageScrollArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override;
};

} // namespace rurevuru
