/*
 * Paints the rows of the catalog table and turns clicks and hovers on them into signals and
 * tooltips, with no widget per row. Column positions are not stored: painting, hit-testing and
 * tooltips each work them out again from the row's width through CatalogTableGeometry::of, which
 * keeps them in agreement. setLayout must describe the same columns, in the same order, as the
 * cells of the model's rows. Clicks end in trigger, which emits the entry's uuid.
 */
#include "features/reference/catalog_table_delegate.h"

#include "features/reference/catalog_star_button.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/page_helpers.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kStarIcon = 16;
// The value cancels out when a column's share is divided by the sum of shares; what counts is that
// a description gets two of them.
constexpr qreal kShare = 1.2;

QString dashed(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

void fillHover(QPainter& painter, const QRect& box, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(box), 6, 6);
    painter.fillPath(path, color);
}

} // namespace

// Drops data columns from the right until the rest fit, then divides the free width. With 602
// pixels and 3 columns ending in a description, all three need 730 and two need 474, so two show.
// 602 - 66 - 48 leaves 488, or 162 each for the name and both columns, which start at 0, 178 and
// 356; the actions start at 536.
CatalogTableGeometry CatalogTableGeometry::of(int contentWidth, int dataColumns, bool lastIsDescription)
{
    CatalogTableGeometry g;
    int shown = std::max(0, dataColumns);
    while (shown > 0 && minimumContentWidth(shown, lastIsDescription && shown == dataColumns) > contentWidth)
        --shown;
    // The description is the last column and so the first to go; once any column is dropped, no
    // double share is left to hand out.
    const bool description = lastIsDescription && shown == dataColumns;
    const int columns = 1 + shown;
    const qreal shares = kShare * columns + (description ? kShare : 0);
    const int free = std::max(0, contentWidth - kActions - kGap * columns);
    int x = 0;
    for (int i = 0; i < columns; ++i) {
        const qreal share = (description && i == columns - 1) ? 2 * kShare : kShare;
        const int width = int(free * share / shares);
        g.starts.append(x);
        g.widths.append(width);
        x += width + kGap;
    }
    // Dropped columns still get an entry, so data column i stays at index i + 1 in both lists. A
    // rectangle 0 wide contains no point, so hit tests pass over it.
    for (int i = shown; i < dataColumns; ++i) {
        g.starts.append(x);
        g.widths.append(0);
    }
    // Pixels lost to rounding fall before the buttons, which keep to the right edge. In a row too
    // narrow even for the name, they follow the last column instead of overlapping it.
    g.actions = std::max(x, contentWidth - kActions);
    g.shownColumns = shown;
    return g;
}

// The description counts as two shares but has one gap: 3 data columns with a description need 5 *
// 120 + 4 * 16 + 66 = 730.
int CatalogTableGeometry::minimumContentWidth(int dataColumns, bool lastIsDescription)
{
    const int columns = 1 + dataColumns + (lastIsDescription ? 1 : 0);
    return columns * kShareMinimum + (1 + dataColumns) * kGap + kActions;
}

CatalogTableDelegate::CatalogTableDelegate(const LiveListModel<CatalogTableRow>& model, QObject* parent)
    : ListRowDelegate(parent), m_model(model)
{}

// dataColumns leaves out the name. The values are just stored, with no repaint requested here.
void CatalogTableDelegate::setLayout(int dataColumns, bool lastIsDescription, const QStringList& labels)
{
    m_dataColumns = dataColumns;
    m_lastIsDescription = lastIsDescription;
    m_labels = labels;
}

CatalogTableGeometry CatalogTableDelegate::geometry(int contentWidth) const
{
    return CatalogTableGeometry::of(contentWidth, m_dataColumns, m_lastIsDescription);
}

// Hit tests and tooltips measure from this rectangle, while paintContent uses the one it is
// handed. Both must match, or clicks miss what is drawn.
QRect CatalogTableDelegate::contentRect(const QRect& rowRect)
{
    return rowRect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY, -(kInsetX + kPaddingX),
                            -(kInsetY + kPaddingY));
}

// Covers the name's text, not its whole column, so a click on the blank space beside a short name
// does not open the entry. The width stops at the column's edge for long names and is at least 8,
// even for an empty one.
QRect CatalogTableDelegate::nameRect(const QRect& rowRect, const QModelIndex& index) const
{
    const QRect content = contentRect(rowRect);
    const CatalogTableGeometry g = geometry(content.width());
    const QFontMetrics metrics(roleFont(TypeRole::Label));
    const int width = std::min(g.widths.first(), metrics.horizontalAdvance(rowAt(index).entry.name) + 1);
    return {content.left(), content.top(), std::max(width, 8), content.height()};
}

QRect CatalogTableDelegate::starRect(const QRect& rowRect) const
{
    const QRect content = contentRect(rowRect);
    const CatalogTableGeometry g = geometry(content.width());
    // QRect::center() rounds up towards the top for an even height, hence the + 1: in a content 32
    // high starting at 0 the centre is 15, and 15 - 16 + 1 puts the button at 0.
    return {content.left() + g.actions, content.center().y() - CatalogTableGeometry::kButton / 2 + 1,
            CatalogTableGeometry::kButton, CatalogTableGeometry::kButton};
}

QRect CatalogTableDelegate::menuRect(const QRect& rowRect) const
{
    return starRect(rowRect).translated(CatalogTableGeometry::kButton + CatalogTableGeometry::kButtonGap, 0);
}

int CatalogTableDelegate::contentHeight(const QModelIndex&, int) const
{
    return CatalogTableGeometry::kButton;
}

void CatalogTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // Fetched again at each paint for the widget being painted, and kept in a mutable member
    // because paint is const.
    m_favoriteTone = favoriteTone(option.widget);
    ListRowDelegate::paint(painter, option, index);
    const AppTokens& tokens = tokensFor(option.widget);
    const CatalogTableRow& row = rowAt(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // (-1, -1) stands for no pointer when the option carries no item view. Otherwise the cursor is
    // mapped into the viewport, the coordinates option.rect uses.
    QPoint pointer(-1, -1);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        pointer = view->viewport()->mapFromGlobal(QCursor::pos());
    const QRect star = starRect(option.rect);
    const QRect menu = menuRect(option.rect);
    for (const QRect& button : {star, menu}) {
        if (button.contains(pointer))
            fillHover(*painter, button, tokens.muted);
    }
    CatalogStarButton::paintStar(*painter, QRectF(star), kStarIcon, row.favored,
                                 row.favored ? m_favoriteTone : tokens.mutedForeground);
    Icons::paint(*painter, QRectF(menu), IconId("ellipsis"), tokens.mutedForeground);
    // A one-pixel divider runs along the bottom of each row but the last.
    if (index.row() + 1 < m_model.rowCount())
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                          tokens.border);
    painter->restore();
}

void CatalogTableDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                        const RowColors& colors) const
{
    const CatalogTableRow& row = rowAt(index);
    const CatalogTableGeometry g = geometry(rect.width());
    const QFont label = roleFont(TypeRole::Label);
    const QFont body = roleFont(TypeRole::Body);
    const QFontMetrics labelMetrics(label);
    const QFontMetrics bodyMetrics(body);
    painter.setFont(label);
    painter.setPen(colors.text);
    const QRect name(rect.left(), rect.top(), g.widths.first(), rect.height());
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(row.entry.name, Qt::ElideRight, name.width()));
    painter.setFont(body);
    painter.setPen(colors.muted);
    // Both limits matter: a row may hold more cells than fit, or fewer than the layout expects.
    // Index 0 of the geometry is the name, hence i + 1.
    for (int i = 0; i < row.cells.size() && i < g.shownColumns; ++i) {
        const QRect cell(rect.left() + g.starts[i + 1], rect.top(), g.widths[i + 1], rect.height());
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         bodyMetrics.elidedText(dashed(row.cells[i]), Qt::ElideRight, cell.width()));
    }
}

bool CatalogTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The base class sees each event first, and its answer is returned unless a click lands on a
    // button or the name. Buttons are tried before the name.
    const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> at = rowClickAt(event, option, index);
    if (!at)
        return handled;
    for (const RowButton& button : rowButtons(index, option.rect)) {
        if (button.action && button.rect.contains(*at)) {
            trigger(index, *button.action, button.rect);
            return true;
        }
    }
    if (nameRect(option.rect, index).contains(*at)) {
        trigger(index, RowAction::open, option.rect);
        return true;
    }
    return handled;
}

QList<RowButton> CatalogTableDelegate::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    return {{RowAction::toggle, starRect(rowRect),
             rowAt(index).favored ? QStringLiteral("Remove favorite") : QStringLiteral("Favorite")},
            {RowAction::menu, menuRect(rowRect), QStringLiteral("Open menu")}};
}

bool CatalogTableDelegate::offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const
{
    // The name opens the entry.
    return action == RowAction::open || ListRowDelegate::offers(index, rowRect, action);
}

void CatalogTableDelegate::trigger(const QModelIndex& index, RowAction action, const QRect& at)
{
    // A copy, so the signals' argument stays valid even if a connected slot changes the model's
    // rows.
    const QString uuid = rowAt(index).entry.uuid;
    switch (action) {
    case RowAction::open:
        emit nameClicked(uuid);
        return;
    case RowAction::toggle:
        emit starClicked(uuid);
        return;
    case RowAction::menu:
        emit menuClicked(uuid, at);
        return;
    case RowAction::remove:
        return;
    }
}

bool CatalogTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Tooltips are tried in order: star, menu, a cut-off name or cell, then the columns left out.
    // Other help events go to the base class.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return ListRowDelegate::helpEvent(event, view, option, index);
    const QRect star = starRect(option.rect);
    const QRect menu = menuRect(option.rect);
    if (star.contains(event->pos())) {
        QToolTip::showText(event->globalPos(),
                           rowAt(index).favored ? QStringLiteral("Remove favorite")
                                                : QStringLiteral("Favorite"),
                           view->viewport(), star);
        return true;
    }
    if (menu.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Open menu"), view->viewport(), menu);
        return true;
    }
    // A name or cell cut to its column shows whole.
    const CatalogTableRow& row = rowAt(index);
    const QRect content = contentRect(option.rect);
    const CatalogTableGeometry g = geometry(content.width());
    for (int i = 0; i < g.starts.size(); ++i) {
        const QRect cell(content.left() + g.starts[i], content.top(), g.widths[i], content.height());
        if (!cell.contains(event->pos()))
            continue;
        const QString text =
            i == 0 ? row.entry.name : (i - 1 < row.cells.size() ? row.cells[i - 1] : QString());
        const QFont font = roleFont(i == 0 ? TypeRole::Label : TypeRole::Body);
        // Measured in the font the text is painted with. Text that fits gets no tooltip of its
        // own, and the search goes on to the left-out columns.
        if (QFontMetrics(font).horizontalAdvance(text) > cell.width()) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), cell);
            return true;
        }
    }
    // What the columns the row left out hold.
    QStringList leftOut;
    // Cells and labels share one index, without the name. With 3 columns and 2 shown, this starts
    // at 2 and lists the third as "Description: ...". Without labels, nothing is listed.
    for (int i = g.shownColumns; i < row.cells.size() && i < m_labels.size(); ++i) {
        if (!row.cells[i].trimmed().isEmpty())
            leftOut << m_labels[i] + QStringLiteral(": ") + row.cells[i].trimmed();
    }
    if (!leftOut.isEmpty()) {
        QToolTip::showText(event->globalPos(), leftOut.join(QLatin1Char('\n')), view->viewport(),
                           option.rect);
        return true;
    }
    // Takes down a tooltip still showing from another spot, since nothing applies here.
    QToolTip::hideText();
    return true;
}

} // namespace rurevuru

#include "moc_catalog_table_delegate.cpp"
