#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace rurevuru {

// The system print dialog. The real implementation lives with the screens (it needs the
// print support library); the core only names the job and says how its pages are drawn.
class Printing
{
public:
    using PaintPages = std::function<void(QPagedPaintDevice& device)>;

    virtual ~Printing() = default;

    // Opens the print dialog for a job named `jobName` without waiting for it. When the user
    // prints, `paint` draws every page onto the printer, as often as the printer asks; `done`
    // runs once the dialog has closed, printed or cancelled.
    virtual void print(const QString& jobName, PaintPages paint, std::function<void()> done) = 0;
};

} // namespace rurevuru
