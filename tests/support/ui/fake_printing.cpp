/*
 * Runs a print job's paint callback into an in-memory PDF and records both before reporting the
 * job done.
 */
#include "support/ui/fake_printing.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace rurevuru::test {

void FakePrinting::print(const QString& jobName, PaintPages paint, std::function<void()> done)
{
    // Must come before the next line, which moves paint away.
    QByteArray pdf = writePdf(paint);
    jobs.push_back({jobName, std::move(paint), std::move(pdf)});
    if (done)
        done();
}

QByteArray FakePrinting::writePdf(const PaintPages& paint)
{
    QByteArray bytes;
    {
        // This scope destroys the writer, then the buffer; the PDF in bytes is complete only after
        // that.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Point));
        paint(writer);
    }
    return bytes;
}

} // namespace rurevuru::test
