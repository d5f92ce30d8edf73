#pragma once

#include "widgets/section_card.h"

namespace rurevuru {

// The frame of one edit form: the same card, header, hairline and padded body as the
// sections of the read-only body, so both modes look alike.
class EditSection : public SectionCard
{
public:
    EditSection(const QString& title, const QString& description, QWidget* child, QWidget* trailing = nullptr,
                QWidget* parent = nullptr)
        : SectionCard(title, description, child, trailing, parent, SectionStyle::Sheet)
    {}
};

} // namespace rurevuru
