/*
 * Turns a sheet into finished pages first, then gives printing two callbacks: one paints those
 * pages, the other finishes the future handed to the caller.
 */
#include "features/characters/sheet/print/print_character_sheet.h"

#include "features/characters/sheet/print/print_sheet_layout.h"
#include "platform/printing.h"

#include <QPromise>

#include <memory>

namespace rurevuru {

QFuture<void> printCharacterSheet(Printing& printing, const SheetData& sheet)
{
    auto document = std::make_shared<const PrintDocument>(layoutCharacterSheet(sheet));
    // QPromise can only be moved, so a shared pointer lets a copyable lambda hold it.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    printing.print(
        QStringLiteral("Document"),
        [document](QPagedPaintDevice& device) { paintPrintDocument(*document, device); },
        [promise] { promise->finish(); });
    return future;
}

} // namespace rurevuru
