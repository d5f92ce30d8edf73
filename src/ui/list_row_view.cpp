#include "ui/list_row_view.h"

#include "theme/focus_ring.h"
#include "ui/list_row_delegate.h"
#include "widgets/page_scroll_bar.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <utility>

namespace rurevuru {

ListRowView::ListRowView(QWidget* parent) : QListView(parent)
{
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows wrap to the view's width, so a new width lays them out again.
    setResizeMode(Adjust);
    setUniformItemSizes(false);
    setWordWrap(true);
    setSelectionMode(SingleSelection);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    usePageScrollBars(this);
    m_plainDelegate = new ListRowDelegate(this);
    setRowDelegate(m_plainDelegate);
}

void ListRowView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    m_delegate->setModel(model);
    if (model == nullptr)
        return;
    // A shown list lays its rows out in the turn that moved them: left to the view's timer,
    // the layout comes after the rows' repaint and repaints them all a second time.
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] {
        if (isVisible())
            executeDelayedItemsLayout();
    });
}

void ListRowView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles)
{
    // QListView lays out every row again for any change, in case a row's height changed.
    // Here a row changes height only through the delegate, which then asks for that layout
    // itself (sizeHintChanged), so a changed row costs its own repaint and nothing more.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= topLeft.row() && current.row() <= bottomRight.row())
        describeCurrent();
}

void ListRowView::setRowDelegate(ListRowDelegate* delegate)
{
    ListRowDelegate* previous = m_delegate;
    m_delegate = delegate;
    delegate->setParent(this);
    delegate->setModel(model());
    setItemDelegate(delegate);
    if (previous == nullptr || previous == delegate)
        return;
    // The plain one replaced before the view ever showed has answered nothing and goes at
    // once: a deletion left to the event loop, in the idle turn that made a page out of sight,
    // counted as a change beneath an open dialog, which then painted the whole window anew.
    if (previous == std::exchange(m_plainDelegate, nullptr) && !isVisible())
        delete previous;
    else
        previous->deleteLater();
}

void ListRowView::setFitsAllRows()
{
    m_fitsAllRows = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refitHeight();
}

void ListRowView::refitHeight()
{
    m_fittedWidth = -1;
    fitHeight();
}

void ListRowView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    fitHeight();
}

void ListRowView::fitHeight()
{
    if (!m_fitsAllRows)
        return;
    const int width = viewport()->width();
    if (width == m_fittedWidth)
        return;
    m_fittedWidth = width;
    int total = 0;
    if (model() != nullptr) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, width, 0);
        const int rows = model()->rowCount();
        // Rows of one size are laid out by the first one's, so thousands cost one measure.
        if (uniformItemSizes() && rows > 0)
            total = rows * m_delegate->sizeHint(option, model()->index(0, 0)).height();
        else {
            for (int row = 0; row < rows; ++row)
                total += m_delegate->sizeHint(option, model()->index(row, 0)).height();
        }
    }
    setFixedHeight(total + 2 * frameWidth());
}

namespace {

std::optional<RowAction> actionForKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ShiftModifier && event.key() == Qt::Key_F10)
        return RowAction::menu;
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return RowAction::open;
    case Qt::Key_Space:
        return RowAction::toggle;
    case Qt::Key_Menu:
        return RowAction::menu;
    case Qt::Key_Delete:
        return RowAction::remove;
    default:
        return std::nullopt;
    }
}

} // namespace

bool ListRowView::triggerCurrent(RowAction action)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || m_delegate == nullptr)
        return false;
    if (!m_delegate->offers(current, visualRect(current), action))
        return false;
    // A row scrolled out of view comes back, so that a menu opens where it is seen.
    scrollTo(current);
    const QRect row = visualRect(current);
    QRect at = row;
    for (const RowButton& button : m_delegate->rowButtons(current, row)) {
        if (button.action == action) {
            at = button.rect;
            break;
        }
    }
    m_delegate->trigger(current, action, at);
    return true;
}

void ListRowView::keyPressEvent(QKeyEvent* event)
{
    if (m_pointerFocus) {
        m_pointerFocus = false;
        if (currentIndex().isValid())
            update(currentIndex());
    }
    const std::optional<RowAction> action = actionForKey(*event);
    if (action == RowAction::menu && m_menuByKey) {
        event->accept();
        return;
    }
    m_menuByKey = false;
    if (action && triggerCurrent(*action)) {
        m_menuByKey = action == RowAction::menu;
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) &&
        event->modifiers() == Qt::NoModifier && scrollSideways(event->key() == Qt::Key_Right)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ListRowView::keyReleaseEvent(QKeyEvent* event)
{
    m_menuByKey = false;
    QListView::keyReleaseEvent(event);
}

void ListRowView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QListView::contextMenuEvent(event);
        return;
    }
    if (m_menuByKey) {
        event->accept();
        return;
    }
    if (triggerCurrent(RowAction::menu)) {
        m_menuByKey = true;
        event->accept();
        return;
    }
    QListView::contextMenuEvent(event);
}

void ListRowView::focusInEvent(QFocusEvent* event)
{
    m_menuByKey = false;
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        // Qt hands focus on with Tab too when a click hid the control that had it.
        m_pointerFocus = FocusRing::instance() != nullptr && !FocusRing::instance()->lastInputWasKey();
        // The keyboard lands on a row, so keys work at once: the current one, else the first.
        // Set before the page around scrolls to the focused list, which then shows that row.
        if (!currentIndex().isValid() && model() != nullptr && selectionModel() != nullptr) {
            const QModelIndex first = QListView::moveCursor(MoveHome, Qt::NoModifier);
            if (first.isValid())
                selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        }
        break;
    case Qt::MouseFocusReason:
        m_pointerFocus = true;
        break;
    default:
        // Focus given back (a closed menu or dialog, the window activated) keeps its ring.
        break;
    }
    QListView::focusInEvent(event);
}

void ListRowView::mousePressEvent(QMouseEvent* event)
{
    if (!m_pointerFocus) {
        m_pointerFocus = true;
        if (currentIndex().isValid())
            update(currentIndex());
    }
    QListView::mousePressEvent(event);
}

void ListRowView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    describeCurrent();
}

void ListRowView::describeCurrent()
{
    // Painted buttons are no widgets of their own: the list names those of the current row.
    QStringList names;
    const QModelIndex current = currentIndex();
    if (current.isValid() && m_delegate != nullptr) {
        for (const RowButton& button : m_delegate->rowButtons(current, visualRect(current)))
            names.append(button.name);
    }
    const QString description =
        names.isEmpty() ? QString() : QStringLiteral("Buttons: ") + names.join(QStringLiteral(", "));
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

bool ListRowView::scrollSideways(bool right)
{
    // Rows are one column: Left and Right move a table wider than its card instead.
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        if (area == nullptr || area->horizontalScrollBar()->maximum() <= 0)
            continue;
        area->horizontalScrollBar()->triggerAction(right ? QAbstractSlider::SliderSingleStepAdd
                                                         : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    return false;
}

QRect ListRowView::shownRect() const
{
    QRect shown = viewport()->rect();
    for (const QWidget* widget = viewport(); !widget->isWindow() && widget->parentWidget() != nullptr;
         widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        shown &= parent->rect().translated(-viewport()->mapTo(parent, QPoint(0, 0)));
    }
    return shown;
}

QModelIndex ListRowView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const bool page = cursorAction == MovePageUp || cursorAction == MovePageDown;
    const int rows = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
    const QRect shown = shownRect();
    // A list taller than what shows of it (one as tall as its rows, in a page that scrolls)
    // pages by what shows, not by its own height.
    if (!page || rows == 0 || shown.isEmpty() || shown.height() >= viewport()->height())
        return QListView::moveCursor(cursorAction, modifiers);
    const bool down = cursorAction == MovePageDown;
    const QModelIndex current = currentIndex();
    const int from = current.isValid() ? visualRect(current).center().y() : shown.top();
    const int y = std::clamp(from + (down ? shown.height() : -shown.height()), 0, viewport()->height() - 1);
    QModelIndex target = indexAt(QPoint(viewport()->width() / 2, y));
    if (!target.isValid())
        target = model()->index(down ? rows - 1 : 0, 0, rootIndex());
    if (target == current && current.isValid()) {
        const int next = std::clamp(current.row() + (down ? 1 : -1), 0, rows - 1);
        target = model()->index(next, 0, rootIndex());
    }
    return target;
}

void ListRowView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QListView::scrollTo(index, hint);
    if (!index.isValid() || !isVisible())
        return;
    // A list as tall as its rows never scrolls itself: the scroll areas around it bring the
    // row into view, keeping their sideways position.
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(widget);
        if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(this))
            continue;
        const QRect row = visualRect(index);
        const QPoint centre = viewport()->mapTo(area->widget(), row.center());
        const int left = area->widget()->mapFrom(area->viewport(), QPoint(0, 0)).x();
        area->ensureVisible(left, centre.y(), 0, row.height() / 2 + 1);
    }
}

} // namespace rurevuru

#include "moc_list_row_view.cpp"
