#pragma once

#include <Qt>

namespace rurevuru {

// The item roles the long-list tools add to Qt's own. Qt::DisplayRole is a row's title,
// Qt::AccessibleTextRole the name assistive technology reads (the title when a model gives
// none).
enum ListRowRole : int {
    // The row's identifier (a QString): what the delegate keeps its measurements under.
    ListRowKeyRole = Qt::UserRole + 256,
    // A second, muted text under the title; none when empty.
    ListRowDetailRole,
};

} // namespace rurevuru
