#pragma once

#include "platform/printing.h"

namespace rurevuru {

// The platform's print dialog, opened window-modal without blocking; the accepted job is
// drawn as vectors on US Letter, whatever page format the dialog proposed.
class WidgetPrinting final : public Printing
{
public:
    void print(const QString& jobName, PaintPages paint, std::function<void()> done) override;
};

} // namespace rurevuru
