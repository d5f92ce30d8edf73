#pragma once

#include "platform/printing.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace rurevuru::test {

// Stands in for the print dialog: every job is "printed" at once into a PDF, one unit to
// one point on Letter paper, and the dialog closes right after.
class FakePrinting final : public Printing
{
public:
    struct Job
    {
        QString name;
        PaintPages paint;
        QByteArray pdf; // what the job printed when it was handed over
    };

    std::vector<Job> jobs;

    void print(const QString& jobName, PaintPages paint, std::function<void()> done) override;

    // Prints the pages again, as a dialog may ask after the user changed the printer.
    static QByteArray writePdf(const PaintPages& paint);
};

} // namespace rurevuru::test
