#pragma once

#include <QList>
#include <QMap>
#include <QScrollArea>
#include <QStringList>

namespace rurevuru {

// The width rule of one table column.
struct AdminColumnWidth
{
    enum class Kind { Fixed, Flex, Intrinsic };
    Kind kind = Kind::Flex;
    qreal value = 1; // pixels for Fixed, the share for Flex
    // For a flexible column: the width it keeps while the other columns can still give way.
    int keep = 0;
    // For a flexible column: the width it never goes below (the table scrolls sideways first).
    int least = 0;
    // When the table is too narrow to show every column readably, the columns leave it in
    // this order, 1 first; 0 never leaves. What a column that left holds is still on the
    // row's own page and in the row's tooltip.
    int dropOrder = 0;

    static AdminColumnWidth fixed(qreal pixels) { return {Kind::Fixed, pixels}; }
    static AdminColumnWidth flex(qreal factor) { return {Kind::Flex, factor}; }
    static AdminColumnWidth intrinsic() { return {Kind::Intrinsic, 0}; }
    AdminColumnWidth keeping(int pixels) const
    {
        AdminColumnWidth rule = *this;
        rule.keep = pixels;
        return rule;
    }
    AdminColumnWidth atLeast(int pixels) const
    {
        AdminColumnWidth rule = *this;
        rule.least = pixels;
        return rule;
    }
    AdminColumnWidth droppedAt(int order) const
    {
        AdminColumnWidth rule = *this;
        rule.dropOrder = order;
        return rule;
    }
};

// Which columns a table shows at a width, and whether its rows gather their secondary
// actions into the row menu.
struct AdminColumnPlan
{
    QList<bool> shown;
    bool gathered = false;
    // What the shown columns read whole in, together; more than offered when texts are cut.
    qint64 wanted = 0;

    bool operator==(const AdminColumnPlan&) const = default;
};

// One body row: one cell per column (HeadCell, BodyCell, RowActions or any widget), owned by
// the table once given, and the row's decoration.
struct AdminTableRow
{
    QList<QWidget*> cells;
    bool bottomBorder = false; // a hairline under the row
};

class AdminTableGrid;

// A list table: a header row and body rows whose columns are fixed, flexible or as wide as
// their widest cell. The table fills the offered width; when its columns need more, the
// columns give way first (headers and badges are cut with an ellipsis and shown whole on
// hover; values, buttons and the rows' texts keep their width), and only when that is not
// enough does it scroll sideways with the header row.
class AdminTable : public QScrollArea
{
    Q_OBJECT

public:
    AdminTable(const QStringList& headers, const QList<AdminTableRow>& rows,
               const QMap<int, AdminColumnWidth>& columnWidths = {}, QWidget* parent = nullptr);

    // Shows these body rows. Cells that were shown before and are given again stay as they
    // are (moved to their new place when the order changed); the cells no longer given are
    // deleted later (a cell's own click may have removed them). Rows that are kept by key
    // are shown this way, so a delivery that changes one row replaces only that row's
    // cells, and giving the same rows again changes nothing.
    void setRows(const QList<AdminTableRow>& rows);
    int rowCount() const;
    QWidget* cellAt(int row, int column) const;
    // The current widths of the columns, in pixels.
    QList<int> currentColumnWidths() const;
    // The widget that holds the rows (its width is the table's width).
    QWidget* grid() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Widths of the columns for the offered width: fixed columns take their width, intrinsic
    // ones their content's, flexible ones share the rest by factor but never shrink below
    // their minimum (or what they keep, when more). When that is wider than offered, the
    // fixed and intrinsic columns give way towards their floor, each in proportion to what
    // it can give, and then the flexible ones give up what they keep beyond their minimum.
    // The table is never narrower than the offered width.
    static QList<int> computeColumnWidths(int offered, const QList<AdminColumnWidth>& rules,
                                          const QList<int>& intrinsic, const QList<int>& minimum,
                                          const QList<int>& floor = {});
    // Moves room from columns wider than their values need to columns narrower than theirs
    // need: taken in proportion to each one's spare room, never below `least` (its floor,
    // or what a flexible one keeps), and given first to the columns that lack least, each
    // made whole while the room lasts, the rest in proportion to what each still lacks. A
    // column whose need is 0 (the actions, measured apart) neither gives nor takes.
    static void lendToNeeds(QList<int>& widths, const QList<int>& needs, const QList<int>& least);
    // What a table too narrow for all of its columns leaves out. `wants` is the width each
    // column reads whole in (a text its title and its values, up to readableTextWidth; a
    // value, a date or the actions their whole width). While the wanted widths add up to
    // more than offered, the columns with a drop order leave, first to last; then, when
    // `actions` names the actions column and gathering makes it narrower, the rows gather
    // their secondary actions into the row menu, and the columns that left last come back
    // while the room that freed holds them. What is still too wide is then cut, the column
    // that keeps room (the name) last. `whole`, when given, is `wants` with the name asking
    // for its values whole (up to keptTextWidth): the columns with a drop order leave for
    // that too, and come back only where it still fits, but the rows gather their actions
    // only for `wants`.
    static AdminColumnPlan planColumns(int offered, const QList<int>& wants,
                                       const QList<AdminColumnWidth>& rules, int actions = -1,
                                       int gatheredActions = 0, const QList<int>& whole = {});
    // How wide a text column must be to read a value of twenty characters whole, its
    // padding (both sides) included: more than that, a long value is cut rather than
    // another column left out for it.
    static int readableTextWidth(int padding);
    // How wide the column that keeps room (the name) asks to be, at most, to read its
    // values whole: forty characters, its padding included. The columns with a drop order
    // leave before it is cut, so a name is not cut beside columns that could have gone; a
    // longer one is cut rather than the table emptied for it.
    static int keptTextWidth(int padding);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncGrid();

    AdminTableGrid* m_grid;
};

} // namespace rurevuru
