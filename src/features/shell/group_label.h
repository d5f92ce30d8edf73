#pragma once

#include "theme/text_label.h"

namespace rurevuru {

// The caption over a group of sidebar rows, in small muted text.
class GroupLabel : public TextLabel
{
    Q_OBJECT

public:
    explicit GroupLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace rurevuru
