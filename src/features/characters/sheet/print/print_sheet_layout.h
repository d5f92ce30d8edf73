#pragma once

#include "features/characters/sheet/print/print_page_model.h"

namespace rurevuru {

class SheetData;

// The sheet's table essentials as printed pages, from its values at the moment of the call:
// the identity line, the stat boxes, abilities, saving throws and skills, weapons, features
// and equipment, and notes, top to bottom. A block that does not fit on what is left of a
// page starts the next one; a text taller than a page goes on line by line.
PrintDocument layoutCharacterSheet(const SheetData& sheet);

} // namespace rurevuru
