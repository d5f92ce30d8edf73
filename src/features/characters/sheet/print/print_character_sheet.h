#pragma once

#include <QFuture>

namespace rurevuru {

class Printing;
class SheetData;

// Lays the sheet out as it is now, unsaved edits included, and hands it to the print
// dialog without waiting for it. Later changes to the sheet do not reach the handed-over
// pages. The future ends when the dialog has closed, printed or not.
QFuture<void> printCharacterSheet(Printing& printing, const SheetData& sheet);

} // namespace rurevuru
