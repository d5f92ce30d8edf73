#pragma once

#include "widgets/section_card.h"

namespace rurevuru {

// The frame of one edit form: the same card, header and hairline as the sections of the
// read-only body, so both modes look alike.
using EditSection = SectionCard;

} // namespace rurevuru
