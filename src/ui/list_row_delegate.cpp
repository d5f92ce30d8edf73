/*
 * Paints, measures and answers clicks for the rows of a list, reading title, detail and key from
 * the model's roles. sizeHint fills a cache of heights that setModel's connections correct as the
 * model changes, so setModel has to run before changes can be noticed. Measuring and painting go
 * through separate methods, contentHeight and paintContent, which must agree on fonts, wrapping
 * and gaps or text is cut off. Mouse events arrive in editorEvent, which keeps the held row for
 * paint and sends row clicks on to trigger, the step that tells the screen.
 */
#include "ui/list_row_delegate.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rurevuru {
namespace {

constexpr int kLargeHeight = 1 << 20;
constexpr int kSelectionBarWidth = 3;
constexpr int kFallbackWidth = 320;

// Shared by measuring and painting, so that a text breaks into the same lines in both.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// Whether every character is drawn from the font itself (Latin script, no line break), so
// that one line of it is as tall as any other.
bool isPlainLatin(const QString& text)
{
    // Only code units below 0x250 pass, and a line break fails the text because it would need a
    // second line.
    for (const QChar c : text) {
        if (c.unicode() >= 0x250 || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    }
    return true;
}

// The width rows take: the view's, so that text wraps to it.
int rowWidth(const QStyleOptionViewItem& option)
{
    // A view not laid out yet can have a viewport of no width; the option's own width is tried
    // next, then the fallback.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        if (view->viewport()->width() > 0)
            return view->viewport()->width();
    }
    return option.rect.width() > 0 ? option.rect.width() : kFallbackWidth;
}

int contentWidth(int rowWidth)
{
    // Insets and padding go off both sides: a row 320 wide leaves 320 - 2 * (4 + 12) = 288 for
    // text. A very narrow row still gets 1, so the width is never zero or negative.
    return std::max(1, rowWidth - 2 * (ListRowDelegate::kInsetX + ListRowDelegate::kPaddingX));
}

} // namespace

ListRowDelegate::TextMeasure::TextMeasure(const QFont& font) : m_metrics(font) {}

int ListRowDelegate::TextMeasure::height(const QString& text, int width) const
{
    // Measured on first use: a delegate that lays out its rows itself never asks.
    if (m_oneLine < 0) {
        // The sample is laid out in a rectangle too large to wrap it, which gives the height of a
        // single line.
        m_oneLine =
            m_metrics.boundingRect(QRect(0, 0, kLargeHeight, kLargeHeight), kTextFlags, QStringLiteral("Xg"))
                .height();
        m_widest = std::max(1, m_metrics.maxWidth());
    }
    // The shortcut assumes every character is as wide as the font's widest. With a widest of 20
    // and a width of 288, texts of up to 14 characters skip the layout; a longer one is laid out
    // even if it would have fitted.
    if (!text.isEmpty() && text.size() <= width / m_widest && isPlainLatin(text))
        return m_oneLine;
    return m_metrics.boundingRect(QRect(0, 0, width, kLargeHeight), kTextFlags, text).height();
}

// The measuring fonts are taken here once, from the same two roles that paintContent asks for at
// each paint.
ListRowDelegate::ListRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_title(AppTheme::textFont(TextRole::BodyMedium)),
      m_detail(AppTheme::textFont(TextRole::BodySmall))
{}

void ListRowDelegate::setModel(QAbstractItemModel* model)
{
    // The old model's connections go first, or its signals would still alter measurements that
    // belong to the new one.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_measured.clear();
    m_model = model;
    if (model == nullptr)
        return;
    // Qt runs slots in the order they were connected, so on a data change or a reset the cache is
    // put right before rowsChanged runs and may ask for heights. Removed rows are forgotten before
    // they go, while the model can still give their keys.
    m_connections = {
        connect(model, &QAbstractItemModel::dataChanged, this, &ListRowDelegate::remeasure),
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { forget(first, last); }),
        connect(model, &QAbstractItemModel::modelReset, this, [this] { m_measured.clear(); }),
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& top, const QModelIndex& bottom) {
                    rowsChanged({RowsChange::Kind::data, top.row(), bottom.row()});
                }),
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    rowsChanged({RowsChange::Kind::inserted, first, last});
                }),
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    rowsChanged({RowsChange::Kind::removed, first, last});
                }),
        connect(model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                    rowsChanged({RowsChange::Kind::moved, first, last, to});
                }),
        connect(model, &QAbstractItemModel::modelReset, this, [this] { rowsChanged({}); }),
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged({}); }),
    };
    // A default RowsChange has the kind all, so a derived delegate starts afresh with the new
    // model.
    rowsChanged({});
}

// Must add up to what paintContent draws: the title, then the gap and the detail only when there
// is a detail.
int ListRowDelegate::contentHeight(const QModelIndex& index, int width) const
{
    int height = titleHeight(index.data(Qt::DisplayRole).toString(), width);
    const QString detail = index.data(ListRowDetailRole).toString();
    if (!detail.isEmpty())
        height += kDetailGap + detailHeight(detail, width);
    return height;
}

void ListRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                   const RowColors& colors) const
{
    const int flags = kTextFlags;
    const QFont title = AppTheme::textFont(TextRole::BodyMedium);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter.setFont(title);
    painter.setPen(colors.text);
    QRect used;
    // The rectangle the title really took comes back in used and decides where the detail starts.
    painter.drawText(rect, flags, text, &used);
    const QString detail = index.data(ListRowDetailRole).toString();
    if (detail.isEmpty())
        return;
    // QRect::bottom() is the last line inside the rectangle, hence the + 1: a title with top 9 and
    // height 20 has its bottom at 28, so the detail starts at 29 + 2 = 31.
    const int top = (text.isEmpty() ? rect.top() : used.bottom() + 1) + kDetailGap;
    painter.setFont(AppTheme::textFont(TextRole::BodySmall));
    painter.setPen(colors.muted);
    // The detail gets what is left below the title, and a height of zero rather than a negative
    // one when nothing is left.
    drawTextKept(painter, QRect(rect.left(), top, rect.width(), std::max(0, rect.bottom() - top + 1)), flags,
                 detail);
}

int ListRowDelegate::rowHeight(const QModelIndex& index, int width) const
{
    // Adds padding and inset above and below, 2 * (8 + 1) = 18, the same amounts paint takes off
    // again.
    return contentHeight(index, contentWidth(width)) + 2 * (kPaddingY + kInsetY);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = rowWidth(option);
    const QString key = index.data(ListRowKeyRole).toString();
    // A row without a key has nothing to be cached under and is measured at every call.
    if (key.isEmpty())
        return {width, rowHeight(index, width)};
    // There is one entry per key, holding the last width asked for; another width overwrites it.
    // Rows sharing a key would share one height, so keys need to be unique within the model.
    auto at = m_measured.find(key);
    if (at == m_measured.end())
        at = m_measured.insert(key, Measured{width, rowHeight(index, width)});
    else if (at->width != width)
        *at = Measured{width, rowHeight(index, width)};
    return {width, at->height};
}

void ListRowDelegate::remeasure(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    bool resized = false;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Rows that were never measured are skipped, since sizeHint will measure them when asked.
        // The others are measured at the width they were cached with, as no view option is at hand
        // here.
        const QModelIndex index = topLeft.siblingAtRow(row);
        const auto at = m_measured.find(index.data(ListRowKeyRole).toString());
        if (at == m_measured.end())
            continue;
        const int height = rowHeight(index, at->width);
        if (height != at->height) {
            at->height = height;
            resized = true;
        }
    }
    // A view lays out every row again for this, so only a change of height asks for it.
    if (resized)
        emit sizeHintChanged(topLeft);
}

// Has to run while the rows still exist, because their keys are read from the model.
void ListRowDelegate::forget(int first, int last)
{
    if (m_model == nullptr)
        return;
    for (int row = first; row <= last; ++row)
        m_measured.remove(m_model->index(row, 0).data(ListRowKeyRole).toString());
}

bool ListRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Views keep no pressed state for items, so the row under a held button is kept here.
    const auto type = event->type();
    bool clicked = false;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Copied before m_pressed is overwritten, as the release needs the row that was
            // pressed. Being persistent, it follows that row if others are inserted or removed in
            // between. Pressing row 3 and releasing on row 4 repaints both and counts as no click.
            const QPersistentModelIndex was = m_pressed;
            m_pressed =
                type == QEvent::MouseButtonPress ? QPersistentModelIndex(index) : QPersistentModelIndex();
            if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget))) {
                if (was.isValid())
                    view->update(was);
                view->update(index);
            }
            // A click is a press and a release on the same row.
            clicked = type == QEvent::MouseButtonRelease && was.isValid() && was == index;
        }
    }
    // Without a row click set, the event goes on to the base class.
    if (clicked && m_rowClick) {
        trigger(index, *m_rowClick, option.rect);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QList<RowButton> ListRowDelegate::rowButtons(const QModelIndex&, const QRect&) const
{
    return {};
}

bool ListRowDelegate::offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const
{
    if (!index.isValid())
        return false;
    // Open is offered whatever the row click is, because trigger turns open into that action.
    if (m_rowClick && (action == *m_rowClick || action == RowAction::open))
        return true;
    const QList<RowButton> buttons = rowButtons(index, rowRect);
    // A button with no action compares unequal to every RowAction, so it never makes the row offer
    // one.
    return std::any_of(buttons.begin(), buttons.end(),
                       [action](const RowButton& button) { return button.action == action; });
}

void ListRowDelegate::trigger(const QModelIndex& index, RowAction action, const QRect& at)
{
    // With a row click of toggle, Enter arrives as open and leaves as toggle, so key and click
    // report the same action.
    if (m_rowClick && action == RowAction::open)
        action = *m_rowClick;
    emit rowTriggered(index, action, at);
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const AppTokens& tokens = tokensFor(option.widget);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);

    // A release that never reaches editorEvent leaves m_pressed set, so the real button state is
    // checked as well.
    const bool pressed =
        m_pressed.isValid() && m_pressed == index && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(option.rect).adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
    QPainterPath surface;
    surface.addRoundedRect(box, kRadius, kRadius);
    // Press wins over selection and hover, which share one fill.
    if (pressed)
        painter->fillPath(surface, lerpColor(tokens.accent, tokens.foreground, 0.08));
    else if (selected || hovered)
        painter->fillPath(surface, tokens.accent);
    // The clip cuts the bar to the rounded corners. The inner save and restore end it before the
    // ring and the content are drawn.
    if (selected) {
        painter->save();
        painter->setClipPath(surface);
        painter->fillRect(QRectF(box.left(), box.top(), kSelectionBarWidth, box.height()), tokens.primary);
        painter->restore();
    }
    paintFocusRing(*painter, option);
    const bool onAccent = pressed || selected || hovered;
    const RowColors colors{onAccent ? tokens.accentForeground : tokens.foreground, tokens.mutedForeground};
    // Leaves the width contentWidth gives and the height contentHeight returned, so the text fits
    // as measured.
    const QRect content = option.rect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY,
                                               -(kInsetX + kPaddingX), -(kInsetY + kPaddingY));
    paintContent(*painter, content, index, colors);
    painter->restore();
}

bool ListRowDelegate::showsFocusRing(const QStyleOptionViewItem& option)
{
    // The ring follows the keyboard: a row picked with the pointer needs no ring to be found.
    const auto* view = qobject_cast<const ListRowView*>(option.widget);
    // In a widget that is not a ListRowView, item focus alone decides.
    return option.state.testFlag(QStyle::State_HasFocus) && (view == nullptr || view->showsFocusRing());
}

void ListRowDelegate::paintFocusRing(QPainter& painter, const QStyleOptionViewItem& option)
{
    if (!showsFocusRing(option))
        return;
    const QRectF box = QRectF(option.rect).adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tokensFor(option.widget).ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width of 1.5, so the whole stroke stays inside the row's surface.
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    painter.restore();
}

std::optional<QPoint> ListRowDelegate::rowClickAt(QEvent* event, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget)))
            view->viewport()->update(option.rect);
        return std::nullopt;
    }
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return std::nullopt;
    // The cast holds because the check above let only mouse releases through.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return std::nullopt;
    // The point is in viewport coordinates, like the rectangles of rowButtons, so the two can be
    // compared directly.
    return mouse->position().toPoint();
}

} // namespace rurevuru

#include "moc_list_row_delegate.cpp"
