#pragma once

class QWidget;

namespace rurevuru {

class SheetData;

// Prints the sheet as it is, unsaved edits included, without waiting for the printer.
void printCharacterSheet(QWidget* context, const SheetData& sheet);

} // namespace rurevuru
