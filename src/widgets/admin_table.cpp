#include "widgets/admin_table.h"
#include "theme/type_role.h"

#include <algorithm>

#include "theme/app_theme.h"
#include "theme/text_label.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_badge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <cmath>

namespace rurevuru {

namespace {

bool sameRows(const QList<AdminTableRow>& a, const QList<AdminTableRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].cells != b[i].cells || a[i].bottomBorder != b[i].bottomBorder)
            return false;
    }
    return true;
}

int cellHeight(const QWidget* cell, int width)
{
    return cell->hasHeightForWidth() ? cell->heightForWidth(width) : cell->sizeHint().height();
}

// A head or body cell's padding on either side.
constexpr int kCellPadding = 16;

// A squeezed header or badge keeps about three letters before its ellipsis.
constexpr int kSqueezedText = 28;

// How narrow a cell may become when its column gives way: a header or a badge is cut with
// an ellipsis; a value (a date, a count), a button or a text of the row keeps its width, as
// a value cut short reads wrong.
int squeezedWidth(const QWidget* cell)
{
    const int whole = cell->sizeHint().width();
    const auto* body = qobject_cast<const BodyCell*>(cell);
    const bool elides = qobject_cast<const HeadCell*>(cell) != nullptr || (body && body->label() == nullptr);
    return elides ? qMin(whole, cell->minimumSizeHint().width() + kSqueezedText) : whole;
}

// The narrowest width at which a cell reads whole: a text that wraps in its lines, anything
// else on one line.
int wholeWidth(const QWidget* cell)
{
    const int whole = cell->sizeHint().width();
    const auto* body = qobject_cast<const BodyCell*>(cell);
    const TextLabel* label = body != nullptr ? body->label() : nullptr;
    if (label == nullptr || !label->wordWrap() || label->isHidden())
        return whole;
    const int around = whole - label->sizeHint().width();
    const QString text = label->displayedText();
    const auto fits = [&](int width) {
        return breakTextLines(text, label->textFont(), std::max(1, width - around)).size() <=
               BodyCell::kLines;
    };
    int low = around + 1;
    int high = whole;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

// What a cell reads, for the tooltip of a row whose column left the table.
QString cellText(const QWidget* cell)
{
    if (const auto* body = qobject_cast<const BodyCell*>(cell)) {
        if (body->label() != nullptr)
            return body->label()->text();
        cell = body->content();
    }
    if (const auto* badge = qobject_cast<const AppBadge*>(cell))
        return badge->text();
    if (const auto* badge = cell ? cell->findChild<const AppBadge*>() : nullptr)
        return badge->text();
    return cell ? cell->accessibleName() : QString();
}

// Takes what the columns are over the offered width from those that can give it: first the
// fixed and intrinsic columns down to their floor, each in proportion to what it can give,
// then the flexible ones down to their minimum.
void giveWay(QList<double>& widths, int offered, const QList<AdminColumnWidth>& rules,
             const QList<int>& minimum, const QList<int>& floor)
{
    double over = -offered;
    for (double width : widths)
        over += width;
    for (const bool flexible : {false, true}) {
        if (over <= 0)
            return;
        QList<double> spare(widths.size(), 0.0);
        double total = 0;
        for (qsizetype c = 0; c < widths.size(); ++c) {
            if ((rules[c].kind == AdminColumnWidth::Kind::Flex) != flexible)
                continue;
            const int least = flexible ? minimum.value(c) : floor.value(c);
            spare[c] = qMax(0.0, widths[c] - least);
            total += spare[c];
        }
        if (total <= 0)
            continue;
        const double given = qMin(over, total);
        for (qsizetype c = 0; c < widths.size(); ++c)
            widths[c] -= spare[c] * given / total;
        over -= given;
    }
}

} // namespace

// The table itself, laid out by column rules; the scroll area around it moves it sideways.
// The widget holding one body row's cells; a cell's new size is the grid's business.
class AdminTableRowStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && parentWidget())
            QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
        return QWidget::event(event);
    }
};

class AdminTableGrid : public QWidget
{
public:
    AdminTableGrid(const QStringList& headers, const QMap<int, AdminColumnWidth>& widths, QWidget* parent)
        : QWidget(parent)
    {
        for (int i = 0; i < headers.size(); ++i) {
            m_head.append(new HeadCell(headers[i], this));
            m_rules.append(widths.value(i, AdminColumnWidth::flex(1)));
        }
    }

    // Whether anything changed.
    bool setRows(const QList<AdminTableRow>& rows)
    {
        if (sameRows(rows, m_given))
            return false;
        m_given = rows;
        QList<AdminTableRow> next = rows;
        for (AdminTableRow& row : next) {
            // Every column has a cell; cells past the last column are kept but not shown.
            while (row.cells.size() < m_head.size())
                row.cells.append(new QWidget());
        }
        QSet<QWidget*> kept;
        for (const AdminTableRow& row : next)
            kept.unite(QSet<QWidget*>(row.cells.begin(), row.cells.end()));
        for (const AdminTableRow& row : m_rows) {
            for (QWidget* cell : row.cells) {
                // A cell's own button may be what removed its row: it goes once control is
                // back in the event loop.
                if (!kept.contains(cell)) {
                    cell->hide();
                    cell->deleteLater();
                }
            }
        }
        m_rows = next;
        forget();
        placeInStrips();
        updateGeometry();
        return true;
    }

    const QList<AdminTableRow>& rows() const { return m_rows; }

    // Each body row's cells live in a strip of their own: Qt walks every sibling above a
    // widget whenever it is shown, moved or repainted, so thousands of cells side by side
    // under the grid made showing a long table cost seconds.
    void placeInStrips()
    {
        QList<QWidget*> strips;
        QSet<QWidget*> claimed;
        for (const AdminTableRow& row : m_rows) {
            // A row keeps the strip its first cell is in, so a reorder moves strips, not cells.
            QWidget* strip = row.cells.isEmpty() ? nullptr : row.cells.first()->parentWidget();
            if (!strip || strip->parentWidget() != this || !m_strips.contains(strip) ||
                claimed.contains(strip)) {
                strip = new AdminTableRowStrip(this);
                strip->show();
            }
            claimed.insert(strip);
            strips.append(strip);
            for (qsizetype c = 0; c < row.cells.size(); ++c) {
                QWidget* cell = row.cells[c];
                // A cell that stays is left alone: re-parenting would take its focus.
                if (cell->parentWidget() != strip) {
                    cell->setParent(strip);
                    cell->setVisible(c < m_head.size());
                }
            }
        }
        for (QWidget* strip : std::as_const(m_strips)) {
            if (!claimed.contains(strip)) {
                strip->hide();
                strip->deleteLater();
            }
        }
        m_strips = strips;
    }

    // A column that left the table is 0 wide.
    QList<int> widthsFor(int offered) const
    {
        const ColumnMeasures& measures = columnMeasures();
        return widthsWith(offered,
                          AdminTable::planColumns(offered, measures.wants, m_rules, -1, 0, measures.whole),
                          measures);
    }

    int minimumTableWidth() const { return columnMeasures().minimumTableWidth; }

    int heightFor(int tableWidth) const
    {
        const auto known = m_heights.constFind(tableWidth);
        if (known != m_heights.cend())
            return *known;
        if (m_heights.size() >= 16)
            m_heights.clear();
        const int height = layoutRows(widthsFor(tableWidth), false);
        m_heights.insert(tableWidth, height);
        return height;
    }

    QList<int> currentWidths() const { return widthsFor(width()); }

    void place() { layoutRows(widthsFor(width()), true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor line = tokensFor(this).border;
        for (int y : m_lines)
            painter.fillRect(QRect(0, y, width(), 1), line);
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest: // a cell's size hint changed
        case QEvent::Show:          // cells that changed while hidden posted nothing
        case QEvent::FontChange:
        case QEvent::StyleChange:
            forget();
            break;
        default:
            break;
        }
        if (event->type() == QEvent::LayoutRequest && parentWidget()) {
            // A cell's size changed: the scroll area recomputes the grid's size.
            if (auto* table = qobject_cast<AdminTable*>(parentWidget()->parentWidget()))
                table->updateGeometry();
            place();
        }
        return QWidget::event(event);
    }

private:
    // What the column widths are worked out from; it does not depend on the offered width.
    struct ColumnMeasures
    {
        bool known = false;
        QList<int> intrinsic;
        QList<int> minimum;
        QList<int> floor;
        // What each column's head and widest cell need, and what it keeps when lending room.
        QList<int> needs;
        QList<int> least;
        // What each column reads whole in, as the columns left out are chosen by; and the
        // same with the name's values whole.
        QList<int> wants;
        QList<int> whole;
        int minimumTableWidth = 0;
    };

    // The shown columns share the offered width; a flexible one keeps what it reads whole
    // in while the others can give way.
    QList<int> widthsWith(int offered, const AdminColumnPlan& plan, const ColumnMeasures& measures) const
    {
        QList<AdminColumnWidth> rules;
        QList<int> intrinsic;
        QList<int> minimum;
        QList<int> floor;
        QList<int> needs;
        QList<int> least;
        QList<int> shown;
        for (int c = 0; c < m_rules.size(); ++c) {
            if (!plan.shown.value(c, true))
                continue;
            AdminColumnWidth rule = m_rules[c];
            int keeps = measures.least[c];
            // Too narrow even so, only the column that keeps room (the name) keeps what it
            // reads whole in: the other texts are cut first.
            if (rule.kind == AdminColumnWidth::Kind::Flex && (plan.wanted <= offered || rule.keep > 0)) {
                rule.keep = qMax(rule.keep, measures.wants[c]);
                keeps = qMax(keeps, rule.keep);
            }
            rules.append(rule);
            intrinsic.append(measures.intrinsic[c]);
            minimum.append(measures.minimum[c]);
            floor.append(measures.floor[c]);
            needs.append(measures.needs[c]);
            least.append(keeps);
            shown.append(c);
        }
        QList<int> widths = AdminTable::computeColumnWidths(offered, rules, intrinsic, minimum, floor);
        AdminTable::lendToNeeds(widths, needs, least);
        QList<int> all(m_rules.size(), 0);
        for (qsizetype i = 0; i < shown.size(); ++i)
            all[shown[i]] = widths[i];
        return all;
    }

    // The table is asked its height many times per layout pass, at several widths, and
    // measuring every cell of a long table each time made one edit on a page cost as much
    // as hundreds of rows. The answers are kept until the rows or a cell's size hint change.
    const ColumnMeasures& columnMeasures() const
    {
        if (m_measures.known)
            return m_measures;
        ColumnMeasures measures;
        for (int c = 0; c < m_head.size(); ++c) {
            const AdminColumnWidth::Kind kind = m_rules[c].kind;
            int widest = m_head[c]->sizeHint().width();
            int floor = squeezedWidth(m_head[c]);
            int need = widest;
            // What the column that keeps room (the name) reads whole in, wrapped as it wraps.
            const bool keepsRoom = kind == AdminColumnWidth::Kind::Flex && m_rules[c].keep > 0;
            int readsWhole = widest;
            for (const AdminTableRow& row : m_rows) {
                const int whole = row.cells[c]->sizeHint().width();
                need = qMax(need, whole);
                if (keepsRoom)
                    readsWhole = qMax(readsWhole, wholeWidth(row.cells[c]));
                if (kind == AdminColumnWidth::Kind::Flex)
                    continue;
                if (kind == AdminColumnWidth::Kind::Intrinsic)
                    widest = qMax(widest, whole);
                floor = qMax(floor, squeezedWidth(row.cells[c]));
            }
            measures.intrinsic.append(widest);
            measures.minimum.append(qMax(m_head[c]->sizeHint().width(), m_rules[c].least));
            measures.floor.append(floor);
            measures.needs.append(need);
            measures.least.append(kind == AdminColumnWidth::Kind::Flex
                                      ? qMax(measures.minimum.last(), m_rules[c].keep)
                                      : floor);
            switch (kind) {
            case AdminColumnWidth::Kind::Fixed:
                measures.wants.append(int(m_rules[c].value));
                break;
            case AdminColumnWidth::Kind::Intrinsic:
                measures.wants.append(widest);
                break;
            case AdminColumnWidth::Kind::Flex:
                measures.wants.append(qMax(m_head[c]->sizeHint().width(),
                                           qMin(need, AdminTable::readableTextWidth(2 * kCellPadding))));
                break;
            }
            measures.whole.append(keepsRoom
                                      ? qMax(measures.wants.last(),
                                             qMin(readsWhole, AdminTable::keptTextWidth(2 * kCellPadding)))
                                      : measures.wants.last());
        }
        // The narrowest table: every column that can leave has left.
        const AdminColumnPlan narrowest = AdminTable::planColumns(0, measures.wants, m_rules);
        for (int width : widthsWith(0, narrowest, measures))
            measures.minimumTableWidth += width;
        measures.known = true;
        m_measures = std::move(measures);
        return m_measures;
    }

    void forget()
    {
        m_measures = ColumnMeasures();
        m_heights.clear();
    }

    // overflow: how far each cell but the last reaches into the next column (header cells
    // draw nothing there but their text, and the next one's text starts after its padding).
    // strip: the widget that holds a body row's cells (placed at y), or null for the header.
    int layoutRow(const QList<QWidget*>& cells, const QList<int>& widths, int y, bool apply, int overflow = 0,
                  QWidget* strip = nullptr) const
    {
        const int count = int(qMin(cells.size(), widths.size()));
        const auto widthOf = [&](int c) { return widths[c] + (c + 1 < count ? overflow : 0); };
        int height = 0;
        for (int c = 0; c < count; ++c) {
            if (widths[c] > 0)
                height = qMax(height, cellHeight(cells[c], widthOf(c)));
        }
        if (apply) {
            int x = 0;
            for (int c = 0; c < count; ++c) {
                // A column that left the table hides its cells.
                const bool shown = widths[c] > 0;
                if (cells[c]->isHidden() == shown)
                    cells[c]->setVisible(shown);
                cells[c]->setGeometry(x, strip ? 0 : y, widthOf(c), height);
                x += widths[c];
            }
            if (strip)
                strip->setGeometry(0, y, qMax(x, width()), height);
        }
        return height;
    }

    int layoutRows(const QList<int>& widths, bool apply) const
    {
        QList<int> lines;
        QList<QWidget*> head(m_head.begin(), m_head.end());
        int y = layoutRow(head, widths, 0, apply, HeadCell::kOverflow);
        lines.append(y - 1);
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            const AdminTableRow& row = m_rows[r];
            y += layoutRow(row.cells, widths, y, apply, 0, m_strips.value(r));
            if (apply)
                describeLeftOut(row.cells, widths, m_strips.value(r));
            if (row.bottomBorder)
                lines.append(y - 1);
        }
        // The grid paints only the lines between rows; the cells repaint themselves where they
        // moved. Repainting the grid for a pass that moved no line repainted every row of the
        // table each time anything above or below it was laid out again.
        if (apply && lines != m_lines) {
            m_lines = lines;
            const_cast<AdminTableGrid*>(this)->update();
        }
        return y;
    }

    // A row whose columns left the table names them and their values in its tooltip.
    void describeLeftOut(const QList<QWidget*>& cells, const QList<int>& widths, QWidget* strip) const
    {
        if (strip == nullptr)
            return;
        QStringList lines;
        for (int c = 0; c < qMin(cells.size(), widths.size()); ++c) {
            if (widths[c] > 0)
                continue;
            const QString text = cellText(cells[c]).trimmed();
            if (!text.isEmpty())
                lines << m_head[c]->label()->text() + QStringLiteral(": ") + text;
        }
        const QString tip = lines.join(QLatin1Char('\n'));
        if (strip->toolTip() != tip)
            strip->setToolTip(tip);
    }

    QList<HeadCell*> m_head;
    QList<AdminColumnWidth> m_rules;
    QList<AdminTableRow> m_given; // as given, to tell a repeated delivery
    QList<AdminTableRow> m_rows;  // with a cell for every column
    QList<QWidget*> m_strips;     // the widget holding each row's cells
    mutable QList<int> m_lines;
    mutable ColumnMeasures m_measures;
    mutable QHash<int, int> m_heights; // the grid's height by its width
};

AdminTable::AdminTable(const QStringList& headers, const QList<AdminTableRow>& rows,
                       const QMap<int, AdminColumnWidth>& columnWidths, QWidget* parent)
    : QScrollArea(parent), m_grid(new AdminTableGrid(headers, columnWidths, nullptr))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_grid->setRows(rows);
    setWidget(m_grid);
    m_grid->setAutoFillBackground(false); // rows show the card beneath
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdminTable::setRows(const QList<AdminTableRow>& rows)
{
    if (!m_grid->setRows(rows))
        return;
    syncGrid();
    updateGeometry();
}

int AdminTable::rowCount() const
{
    return int(m_grid->rows().size());
}

QWidget* AdminTable::cellAt(int row, int column) const
{
    const auto& rows = m_grid->rows();
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].cells.size())
        return nullptr;
    return rows[row].cells[column];
}

QList<int> AdminTable::currentColumnWidths() const
{
    return m_grid->currentWidths();
}

QWidget* AdminTable::grid() const
{
    return m_grid;
}

int AdminTable::heightForWidth(int width) const
{
    const int tableWidth = qMax(width, m_grid->minimumTableWidth());
    const int bar = tableWidth > width ? horizontalScrollBar()->sizeHint().height() : 0;
    return m_grid->heightFor(tableWidth) + bar;
}

QSize AdminTable::sizeHint() const
{
    const int width = m_grid->minimumTableWidth();
    return {width, heightForWidth(width)};
}

QSize AdminTable::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

QList<int> AdminTable::computeColumnWidths(int offered, const QList<AdminColumnWidth>& rules,
                                           const QList<int>& intrinsic, const QList<int>& minimum,
                                           const QList<int>& floor)
{
    const int count = int(rules.size());
    QList<double> widths(count, 0.0);
    // A flexible column's least width before it gives way: what it keeps, never below its minimum.
    const auto keptBy = [&](int c) { return qMax(minimum.value(c), rules[c].keep); };
    double taken = 0;
    double flexMinimum = 0;
    QList<int> flexColumns;
    for (int c = 0; c < count; ++c) {
        switch (rules[c].kind) {
        case AdminColumnWidth::Kind::Fixed:
            widths[c] = rules[c].value;
            taken += widths[c];
            break;
        case AdminColumnWidth::Kind::Intrinsic:
            widths[c] = intrinsic.value(c);
            taken += widths[c];
            break;
        case AdminColumnWidth::Kind::Flex:
            flexColumns.append(c);
            flexMinimum += keptBy(c);
            break;
        }
    }
    double remaining = qMax<double>(offered, taken + flexMinimum) - taken;
    // Share the rest by factor; a column whose share falls below its minimum keeps its
    // minimum and the others share what is left.
    bool settled = false;
    while (!settled && !flexColumns.isEmpty()) {
        settled = true;
        double factors = 0;
        for (int c : flexColumns)
            factors += qMax<qreal>(0, rules[c].value);
        for (int i = 0; i < flexColumns.size(); ++i) {
            const int c = flexColumns[i];
            const double share = factors > 0 ? remaining * qMax<qreal>(0, rules[c].value) / factors : 0;
            if (share < keptBy(c)) {
                widths[c] = keptBy(c);
                remaining -= widths[c];
                flexColumns.removeAt(i);
                settled = false;
                break;
            }
            widths[c] = share;
        }
    }
    if (!floor.isEmpty())
        giveWay(widths, offered, rules, minimum, floor);
    // Round on the running edge so that the columns add up without gaps.
    QList<int> result;
    double edge = 0;
    int lastEdge = 0;
    for (int c = 0; c < count; ++c) {
        edge += widths[c];
        const int rounded = int(std::lround(edge));
        result.append(rounded - lastEdge);
        lastEdge = rounded;
    }
    return result;
}

void AdminTable::lendToNeeds(QList<int>& widths, const QList<int>& needs, const QList<int>& least)
{
    const qsizetype count = widths.size();
    if (needs.size() != widths.size())
        return;
    QList<int> spare(widths.size(), 0);
    QList<int> lack(widths.size(), 0);
    qint64 spareTotal = 0;
    qint64 lackTotal = 0;
    for (qsizetype c = 0; c < count; ++c) {
        if (needs[c] <= 0)
            continue;
        spare[c] = std::max(0, widths[c] - std::max(needs[c], least.value(c)));
        lack[c] = std::max(0, needs[c] - widths[c]);
        spareTotal += spare[c];
        lackTotal += lack[c];
    }
    const qint64 moved = std::min(spareTotal, lackTotal);
    if (moved <= 0)
        return;
    // Whole pixels: each share rounds down, and what rounding kept goes to the first that
    // can still give or take it.
    const auto spread = [&](const QList<int>& weights, qint64 amount, int sign) {
        qint64 total = 0;
        for (int weight : weights)
            total += weight;
        if (amount <= 0 || total <= 0)
            return;
        qint64 done = 0;
        QList<int> shares(widths.size(), 0);
        for (qsizetype c = 0; c < count; ++c) {
            shares[c] = int(qint64(weights[c]) * amount / total);
            done += shares[c];
        }
        for (qsizetype c = 0; c < count && done < amount; ++c) {
            const int more = int(std::min<qint64>(weights[c] - shares[c], amount - done));
            shares[c] += more;
            done += more;
        }
        for (qsizetype c = 0; c < count; ++c)
            widths[c] += sign * shares[c];
    };
    spread(spare, moved, -1);
    // When there is less room than lack, the columns that lack least are made whole first: a
    // badge or a value a few pixels short then reads whole, where a share in proportion would
    // hand nearly all of it to a long name that is cut whatever it gets. The rest is shared
    // in proportion among those still short.
    QList<qsizetype> order;
    for (qsizetype c = 0; c < count; ++c) {
        if (lack[c] > 0)
            order.append(c);
    }
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return lack[a] < lack[b]; });
    qint64 left = moved;
    for (const qsizetype c : std::as_const(order)) {
        if (lack[c] > left)
            break;
        widths[c] += lack[c];
        left -= lack[c];
        lack[c] = 0;
    }
    spread(lack, left, +1);
}

AdminColumnPlan AdminTable::planColumns(int offered, const QList<int>& wants,
                                        const QList<AdminColumnWidth>& rules, int actions,
                                        int gatheredActions, const QList<int>& whole)
{
    AdminColumnPlan plan{QList<bool>(wants.size(), true), false};
    QList<int> order;
    for (int c = 0; c < wants.size(); ++c) {
        if (c < rules.size() && rules[c].dropOrder > 0 && c != actions)
            order.append(c);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rules[a].dropOrder < rules[b].dropOrder; });
    const QList<int>& named = whole.size() == wants.size() ? whole : wants;
    const auto totalOf = [&](const QList<int>& widths) {
        qint64 sum = 0;
        for (int c = 0; c < widths.size(); ++c) {
            if (plan.shown[c])
                sum += (plan.gathered && c == actions) ? gatheredActions : widths[c];
        }
        return sum;
    };
    const auto total = [&] { return totalOf(wants); };
    const auto done = [&] {
        plan.wanted = total();
        return plan;
    };
    for (int c : std::as_const(order)) {
        if (totalOf(named) <= offered)
            return done();
        plan.shown[c] = false;
    }
    if (total() <= offered || actions < 0 || actions >= wants.size() || gatheredActions >= wants[actions])
        return done();
    plan.gathered = true;
    // The room the actions gave back goes to the columns that left last, in turn.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        plan.shown[*it] = true;
        if (totalOf(named) > offered) {
            plan.shown[*it] = false;
            break;
        }
    }
    return done();
}

int AdminTable::readableTextWidth(int padding)
{
    // Twenty characters of an ordinary mix, in the medium weight a row's name is drawn in.
    return QFontMetrics(roleFont(TypeRole::Label)).horizontalAdvance(QStringLiteral("Hadrian Stormbreaker")) +
           1 + padding;
}

int AdminTable::keptTextWidth(int padding)
{
    return 2 * readableTextWidth(0) + padding;
}

void AdminTable::syncGrid()
{
    const int offered = viewport()->width();
    const int tableWidth = qMax(offered, m_grid->minimumTableWidth());
    m_grid->resize(tableWidth, m_grid->heightFor(tableWidth));
    m_grid->place();
}

void AdminTable::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    syncGrid();
    if (heightForWidth(width()) != height())
        updateGeometry();
}

} // namespace rurevuru

#include "moc_admin_table.cpp"
