#pragma once

#include <QString>
#include <QStringList>

namespace rurevuru {
class ListRowView;
}

namespace rurevuru::test {

// What a user reads and presses on the painted rows of a table (a ListRowView drawn by a
// TableRowDelegate).

// The text a row shows in a column, before it is cut to the column.
QString tableCell(ListRowView* view, int row, int column);
// The accessible names of a row's buttons, in order.
QStringList tableButtons(ListRowView* view, int row);
// Clicks the row's button named `name` where it is painted; false when the row has none.
bool clickTableButton(ListRowView* view, int row, const QString& name);
// The row whose key (identifier) is `key`; -1 when none.
int tableRowOf(ListRowView* view, const QString& key);

} // namespace rurevuru::test
