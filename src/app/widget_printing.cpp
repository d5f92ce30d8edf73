#include "app/widget_printing.h"

#include <QApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace rurevuru {

void WidgetPrinting::print(const QString& jobName, PaintPages paint, std::function<void()> done)
{
    // The dialog keeps a pointer to the printer, so the printer lives as long as the
    // dialog's connection does (it is released after the dialog itself is gone).
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    auto* dialog = new QPrintDialog(printer.get(), QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [printer, paint = std::move(paint), done = std::move(done)](int result) {
                         if (result == QDialog::Accepted) {
                             // The pages are laid out for Letter with their own margins.
                             printer->setFullPage(true);
                             printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                                                QPageLayout::Portrait, QMarginsF(),
                                                                QPageLayout::Point));
                             paint(*printer);
                         }
                         if (done)
                             done();
                     });
    dialog->open();
}

} // namespace rurevuru
