#pragma once

#include "theme/icon_view.h"

namespace rurevuru {

// The chevron between two boxes of the chart's opening row.
class FlowArrow : public IconView
{
    Q_OBJECT

public:
    explicit FlowArrow(QWidget* parent = nullptr);
};

} // namespace rurevuru
