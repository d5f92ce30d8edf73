#include "features/characters/print_character_sheet.h"

namespace rurevuru {

void printCharacterSheet(QWidget*, const SheetData&)
{
    // Nothing to print with yet: the printable sheet has not been drawn.
}

} // namespace rurevuru
