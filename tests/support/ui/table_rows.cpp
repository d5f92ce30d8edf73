/*
 * Reads and presses table rows through the delegate that draws them, asking it for texts and
 * button boxes and the view for the place of a row. A view or row that does not fit gives an empty
 * result, false or -1 and no test failure, so the test has to check the answer.
 */
#include "support/ui/table_rows.h"

#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"
#include "ui/table_row_delegate.h"

#include <QTest>

namespace rurevuru::test {

namespace {

// Null for a null view and for another kind of delegate, so callers test one pointer for both.
TableRowDelegate* delegateOf(ListRowView* view)
{
    return view ? qobject_cast<TableRowDelegate*>(view->itemDelegate()) : nullptr;
}

} // namespace

QString tableCell(ListRowView* view, int row, int column)
{
    TableRowDelegate* delegate = delegateOf(view);
    // The order matters: a delegate proves that the view is not null before its model is asked.
    // The view must have a model.
    if (!delegate || row < 0 || row >= view->model()->rowCount())
        return {};
    // A row is one index in column 0; the table's column goes to the delegate as a plain number.
    return delegate->cellText(view->model()->index(row, 0), column);
}

QStringList tableButtons(ListRowView* view, int row)
{
    TableRowDelegate* delegate = delegateOf(view);
    QStringList names;
    if (!delegate || row < 0 || row >= view->model()->rowCount())
        return names;
    const QModelIndex index = view->model()->index(row, 0);
    for (const auto& [button, box] : delegate->buttonRects(index, view->visualRect(index)))
        names << button.name;
    return names;
}

bool clickTableButton(ListRowView* view, int row, const QString& name)
{
    TableRowDelegate* delegate = delegateOf(view);
    if (!delegate || row < 0 || row >= view->model()->rowCount())
        return false;
    const QModelIndex index = view->model()->index(row, 0);
    for (const auto& [button, box] : delegate->buttonRects(index, view->visualRect(index))) {
        if (button.name != name)
            continue;
        // Sent to the viewport, because visualRect and the boxes laid out from it are in its
        // coordinates. The first button of that name takes the click, and events it posts are left
        // for the caller to run.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        return true;
    }
    return false;
}

// Needs only the model, so it works with any delegate. The first row with the key wins.
int tableRowOf(ListRowView* view, const QString& key)
{
    if (!view || !view->model())
        return -1;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data(ListRowKeyRole).toString() == key)
            return row;
    }
    return -1;
}

} // namespace rurevuru::test
