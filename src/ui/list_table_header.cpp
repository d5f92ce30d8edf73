/*
 * Paints the row of titles above a painted list and stacks the two into one table. No column
 * position is stored: each paint asks for the starts, and the widths if there are any, at the
 * current content width. makePaintedTable gives one delegate to both header and list, so titles
 * and cells follow the same columns.
 */
#include "ui/list_table_header.h"

#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "ui/list_row_delegate.h"
#include "ui/list_row_view.h"
#include "ui/table_row_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

QFont headFont()
{
    return TableRowDelegate::headFont();
}

} // namespace

// Leaves m_widths empty, so paintEvent cuts each title where the next column starts.
ListTableHeader::ListTableHeader(const QStringList& titles, ColumnStarts starts, QWidget* parent)
    : QWidget(parent), m_titles(titles), m_starts(std::move(starts))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ListTableHeader::ListTableHeader(const TableRowDelegate* table, QWidget* parent)
    : ListTableHeader(
          table->titles(), [table](int width) { return table->textStarts(width); }, parent)
{
    // The delegate lives with the list this header stands over, on the same page.
    m_widths = [table](int width) { return table->textWidths(width); };
    // update is overloaded, so qOverload<>() picks the version without arguments, which repaints
    // the whole header.
    connect(table, &TableRowDelegate::columnsChanged, this, qOverload<>(&QWidget::update));
}

QSize ListTableHeader::sizeHint() const
{
    // The extra pixel holds the hairline that paintEvent fills along the bottom edge.
    return {320, QFontMetrics(headFont()).height() + 2 * kPaddingY + 1};
}

void ListTableHeader::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    // The same content box as a row of the list below, so the titles stand over their columns.
    const int inset = ListRowDelegate::kInsetX + ListRowDelegate::kPaddingX;
    // A header narrower than its two insets gets a content width of 0, not a negative one.
    const int contentWidth = std::max(0, width() - 2 * inset);
    const QList<int> starts = m_starts(contentWidth);
    const QFontMetrics metrics(headFont());
    painter.setFont(headFont());
    painter.setPen(tokens.mutedForeground);
    const QList<int> widths = m_widths ? m_widths(contentWidth) : QList<int>();
    for (qsizetype i = 0; i < m_titles.size() && i < starts.size(); ++i) {
        // The last column runs to the content's right edge: with starts 0 and 120 in a width of
        // 300, the rooms are 120 and 180 unless m_widths gives its own.
        const int end = i + 1 < starts.size() ? starts[i + 1] : contentWidth;
        const int room = i < widths.size() ? widths[i] : end - starts[i];
        const QRect box(inset + starts[i], kPaddingY, std::max(0, room), metrics.height());
        drawTextKept(painter, box, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_titles[i], Qt::ElideRight, box.width()));
    }
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
}

ListRowView* makePaintedTable(QWidget* table, TableRowDelegate* delegate, QAbstractItemModel* model)
{
    // Passing the table to the layout's constructor installs it there, so `table` must not have a
    // layout yet.
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ListTableHeader(delegate, table));
    auto* list = new ListRowView(table);
    list->setRowDelegate(delegate);
    list->setModel(model);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Every row is one line high, so the view lays thousands out without asking each one.
    list->setUniformItemSizes(true);
    list->setProperty("inCard", true);
    list->setFitsAllRows();
    column->addWidget(list);
    return list;
}

} // namespace rurevuru

#include "moc_list_table_header.cpp"
