/*
 * Shows a popup menu as an overlay beside an anchor widget and reports which entry was chosen. The
 * menu owns the entries, and an inner list widget reads them to paint rows, find the row under the
 * pointer and move the highlight. Mouse and keyboard both end in choose(), which stores the index
 * and closes the overlay layer. The layer's finished signal then runs the caller's callbacks, so a
 * choice is reported only after closing. Sizes come from the same row types that paint, which
 * keeps measuring and drawing in step.
 */
#include "widgets/app_popup_menu.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "widgets/overlay_host.h"
#include "widgets/rounded_outline.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kWindowMargin = 8;
constexpr int kDividerHeight = 9;

QFont rowFont(int weight)
{
    return appFont(14, weight);
}

void drawLabel(QPainter& painter, const QRectF& box, const QString& label, const QFont& font,
               const QColor& color)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    drawTextKept(painter, box, Qt::AlignLeft | Qt::AlignVCenter, elidedKept(font, label, box.width()));
}

} // namespace

void MenuRow::paint(QPainter& painter, const QRectF& box, const AppTokens& tokens) const
{
    QRectF inner = box.adjusted(12, 8, -12, -8);
    if (!icon.isNull()) {
        Icons::paint(painter, QRectF(inner.left(), inner.top(), 16, inner.height()), icon,
                     tokens.popoverForeground, 16);
        // The icon's 16 pixels and a gap of 10 make the 26 that naturalWidth() adds for a row with
        // an icon.
        inner.setLeft(inner.left() + 16 + 10);
    }
    drawLabel(painter, inner, label, rowFont(emphasized ? 600 : 400), tokens.popoverForeground);
}

qreal MenuRow::naturalWidth() const
{
    const QFontMetricsF metrics(rowFont(emphasized ? 600 : 400));
    // The 24 is the padding of 12 on both sides. With an icon and a 100-wide label the row asks
    // for 151, which leaves the label 101: the spare pixel keeps it from being elided at its
    // natural width.
    return 24 + (icon.isNull() ? 0 : 26) + metrics.horizontalAdvance(label) + 1;
}

void SelectMenuRow::paint(QPainter& painter, const QRectF& box, const AppTokens& tokens) const
{
    const QRectF inner = box.adjusted(8, 6, -8, -6);
    if (selected)
        Icons::paint(painter, QRectF(inner.left(), inner.top(), 16, inner.height()), IconId(IconName::check),
                     tokens.foreground, 16);
    // The tick's column is kept free whether or not the row is selected, so the labels of select
    // rows line up.
    drawLabel(painter, inner.adjusted(16 + 8, 0, 0, 0), label, rowFont(selected ? 500 : 400),
              enabled ? tokens.popoverForeground : tokens.mutedForeground);
}

qreal SelectMenuRow::naturalWidth() const
{
    const QFontMetricsF metrics(rowFont(selected ? 500 : 400));
    // Padding of 8 on both sides, the tick's 16 and its gap of 8: a 100-wide label gives 141. The
    // selected row is measured in its heavier weight, as it is painted.
    return 16 + 16 + 8 + metrics.horizontalAdvance(label) + 1;
}

AppMenuEntry AppMenuEntry::plain(const QString& label, IconId icon, bool emphasized, int height)
{
    AppMenuEntry entry;
    entry.kind = Kind::Plain;
    entry.label = label;
    entry.icon = icon;
    entry.emphasized = emphasized;
    entry.height = height;
    return entry;
}

AppMenuEntry AppMenuEntry::select(const QString& label, bool selected, bool enabled, int height)
{
    AppMenuEntry entry;
    entry.kind = Kind::Select;
    entry.label = label;
    entry.selected = selected;
    entry.enabled = enabled;
    entry.height = height;
    return entry;
}

AppMenuEntry AppMenuEntry::divider()
{
    AppMenuEntry entry;
    entry.kind = Kind::Divider;
    entry.enabled = false;
    entry.height = kDividerHeight;
    return entry;
}

// ---------------------------------------------------------------------------------------------

// The entries, painted, with the pointer and keyboard highlight.
class AppMenuList : public QWidget
{
public:
    // Reads the menu's entries at once, so the menu must have its entries before it creates the
    // list. Only the height is fixed; the scroll area sets the width.
    AppMenuList(AppPopupMenu* menu, QWidget* parent) : QWidget(parent), m_menu(menu)
    {
        // Without tracking, move events would come only while a button is held and hovering would
        // highlight nothing.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        int height = 0;
        for (const AppMenuEntry& entry : m_menu->entries())
            height += entry.height;
        setFixedHeight(height);
    }

    // The entry's place in the list's own coordinates, found by adding up the heights before it.
    // An index outside the list takes its height from a default entry instead of reading out of
    // bounds.
    QRect entryRect(int index) const
    {
        int top = 0;
        const auto& entries = m_menu->entries();
        for (int i = 0; i < index && i < entries.size(); ++i)
            top += entries[i].height;
        return {0, top, width(), entries.value(index).height};
    }

    // Each entry owns its top edge but not its bottom one. With heights 36, 9 and 36, y 35 gives
    // 0, y 36 gives the divider at 1, y 45 gives 2 and y 81 gives -1. Dividers and disabled
    // entries are found too, so callers must check choosable().
    int indexAt(const QPoint& pos) const
    {
        int top = 0;
        const auto& entries = m_menu->entries();
        for (int i = 0; i < entries.size(); ++i) {
            if (pos.y() >= top && pos.y() < top + entries[i].height)
                return i;
            top += entries[i].height;
        }
        return -1;
    }

    int highlighted() const { return m_highlight; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& entries = m_menu->entries();
        for (int i = 0; i < entries.size(); ++i) {
            const AppMenuEntry& entry = entries[i];
            const QRectF box(entryRect(i));
            if (entry.kind == AppMenuEntry::Kind::Divider) {
                // In a divider 9 high that starts at 36 the centre is 40.5, so the line is drawn
                // at 40 with four pixels free on either side.
                painter.fillRect(QRectF(box.left(), std::floor(box.center().y()), box.width(), 1),
                                 tokens.border);
                continue;
            }
            // The pointer can rest on an entry that can't be chosen; m_highlight then holds its
            // index, but no highlight is painted.
            if (i == m_highlight && entry.choosable()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(tokens.accent);
                painter.drawRoundedRect(box, 6, 6);
            }
            if (entry.kind == AppMenuEntry::Kind::Select)
                SelectMenuRow{entry.label, entry.selected, entry.enabled}.paint(painter, box, tokens);
            else
                MenuRow{entry.label, entry.icon, entry.emphasized}.paint(painter, box, tokens);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override { setHighlight(indexAt(event->position().toPoint())); }

    void leaveEvent(QEvent*) override { setHighlight(-1); }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int index = indexAt(event->position().toPoint());
        // Press and release must hit the same entry, so dragging off an entry before letting go
        // chooses nothing.
        const bool tap = event->button() == Qt::LeftButton && index >= 0 && index == m_pressed;
        m_pressed = -1;
        event->accept();
        if (tap && m_menu->entries()[index].choosable())
            m_menu->choose(index);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Down:
            move(m_highlight, +1);
            break;
        case Qt::Key_Up:
            // With nothing highlighted, Up starts past the end and so reaches the last choosable
            // entry; Down starts from -1 and reaches the first.
            move(m_highlight < 0 ? int(m_menu->entries().size()) : m_highlight, -1);
            break;
        case Qt::Key_Home:
            move(-1, +1);
            break;
        case Qt::Key_End:
            move(int(m_menu->entries().size()), -1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_highlight >= 0 && m_menu->entries()[m_highlight].choosable())
                m_menu->choose(m_highlight);
            break;
        default:
            // Other keys, Escape among them, are left to the parent widgets.
            event->ignore();
            return;
        }
        event->accept();
    }

private:
    // Searches from the entry after from, in the direction of step, for one that can be chosen,
    // skipping dividers and disabled entries. It doesn't wrap: when none is left the highlight
    // stays. from itself is never tried, so -1 and the entry count are valid starts.
    void move(int from, int step)
    {
        const auto& entries = m_menu->entries();
        for (int i = from + step; i >= 0 && i < entries.size(); i += step) {
            if (entries[i].choosable()) {
                setHighlight(i);
                // The list's parent is the scroll area's viewport and the scroll area is one step
                // above it. The margin of half the entry's height plus one around its centre
                // brings the whole entry into view, not just its middle.
                if (auto* scroll =
                        qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
                    scroll->ensureVisible(0, entryRect(i).center().y(), 0, entryRect(i).height() / 2 + 1);
                return;
            }
        }
    }

    void setHighlight(int index)
    {
        if (index == m_highlight)
            return;
        m_highlight = index;
        update();
    }

    AppPopupMenu* m_menu;
    int m_highlight = -1;
    int m_pressed = -1;
};

// ---------------------------------------------------------------------------------------------

AppPopupMenu::AppPopupMenu(const QList<AppMenuEntry>& entries, const AppPopupMenuOptions& options)
    : m_entries(entries), m_options(options), m_scroll(new QScrollArea(this)), m_list(nullptr)
{
    setObjectName(QStringLiteral("appPopupMenu"));
    // Made without a parent: setWidget() below hands the list to the scroll area, which then owns
    // it.
    m_list = new AppMenuList(this, nullptr);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The keyboard focus belongs to the list, which handles the arrow keys itself.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(m_list);
    // Has to follow setWidget(), which turns the automatic background on; the list would otherwise
    // paint a fill of its own behind the entries.
    m_list->setAutoFillBackground(false);
    // Created after the scroll area, so it is stacked above it.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

AppPopupMenu* AppPopupMenu::open(QWidget* anchor, const QList<AppMenuEntry>& entries,
                                 const AppPopupMenuOptions& options, std::function<void(int)> onChosen,
                                 std::function<void()> onClosed)
{
    auto* menu = new AppPopupMenu(entries, options);
    QPointer<AppPopupMenu> self(menu);
    // The overlay calls back later, when the menu or the anchor may be gone, so both are held by
    // guarded pointers.
    QPointer<QWidget> guard(anchor);
    OverlayOptions overlay;
    overlay.scrim = Qt::transparent;
    overlay.barrierDismissible = true;
    overlay.radius = kRadius;
    overlay.elevation = kElevation;
    overlay.owner = anchor;
    overlay.place = [self, guard](const QSize& window) {
        if (!self || !guard)
            return QRect();
        // The anchor's place is read at each call, in window coordinates, so a new placement
        // follows an anchor that has moved.
        const QRect anchorRect(guard->mapTo(guard->window(), QPoint(0, 0)), guard->size());
        return self->placementIn(window, anchorRect);
    };
    menu->m_layer = OverlayHost::of(anchor)->open(menu, overlay);
    menu->m_list->setFocus(Qt::PopupFocusReason);
    QObject::connect(menu->m_layer, &OverlayLayer::finished, menu->m_layer,
                     [self, guard, onChosen = std::move(onChosen), onClosed = std::move(onClosed)](bool) {
                         // Read before the callbacks run, as they may do anything to the menu. The
                         // signal's own flag is ignored: a stored index of 0 or more is what marks
                         // a choice. Once the anchor is gone, neither callback is called.
                         const int chosen = self ? self->m_chosen : -1;
                         if (!guard)
                             return;
                         // The owner first learns that the menu is closed, then what was chosen.
                         if (onClosed)
                             onClosed();
                         if (chosen >= 0 && onChosen)
                             onChosen(chosen);
                     });
    return menu;
}

QRect AppPopupMenu::entryRect(int index) const
{
    // Moves the rectangle from list to menu coordinates. Scrolling shifts the list, so the result
    // follows the scroll position and can lie outside the visible part.
    return m_list->entryRect(index).translated(m_list->mapTo(this, QPoint(0, 0)));
}

int AppPopupMenu::highlighted() const
{
    return m_list->highlighted();
}

// Ignores an index outside the entries, an entry that can't be chosen and a menu without a layer.
// The index is stored before close() because the finished handler made in open() reads it.
void AppPopupMenu::choose(int index)
{
    if (index < 0 || index >= m_entries.size() || !m_entries[index].choosable() || !m_layer)
        return;
    m_chosen = index;
    m_layer->close();
}

int AppPopupMenu::contentHeight() const
{
    int height = 2 * kPadding;
    for (const AppMenuEntry& entry : m_entries)
        height += entry.height;
    return height;
}

// The widest row decides; dividers have no width of their own and fit any menu.
int AppPopupMenu::naturalWidth() const
{
    qreal width = 0;
    for (const AppMenuEntry& entry : m_entries) {
        if (entry.kind == AppMenuEntry::Kind::Plain)
            width = qMax(width, MenuRow{entry.label, entry.icon, entry.emphasized}.naturalWidth());
        else if (entry.kind == AppMenuEntry::Kind::Select)
            width = qMax(width, SelectMenuRow{entry.label, entry.selected, entry.enabled}.naturalWidth());
    }
    return int(std::ceil(width)) + 2 * kPadding;
}

// Height comes first, because a menu cut short needs a scroll bar and so more width; the position
// then depends on both. All limits count the menu's padding as part of its size.
QRect AppPopupMenu::placementIn(const QSize& window, const QRect& anchor) const
{
    int height = contentHeight();
    if (m_options.maxHeight > 0)
        height = qMin(height, m_options.maxHeight);
    height = qMin(height, window.height() - 2 * kWindowMargin);
    // Entries that scroll share their width with the scroll bar: it must not cut them.
    const int scrollBar = height < contentHeight() ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    // A fixed width wins over everything but the window. Otherwise, with a minimum of 220, a
    // natural width of 190 and a 14-wide scroll bar give 220, not 204.
    int width = m_options.width > 0 ? m_options.width : qMax(m_options.minWidth, naturalWidth() + scrollBar);
    // The maximum never undercuts the minimum: with a minimum of 220 and a maximum of 180 the menu
    // stays at 220.
    if (m_options.width <= 0 && m_options.maxWidth > 0)
        width = qMin(width, qMax(m_options.minWidth, m_options.maxWidth));
    width = qMin(width, window.width() - 2 * kWindowMargin);

    // QRect::bottom() is the last row inside the anchor, hence the + 1. For an anchor at top 500,
    // 36 high, with a gap of 4, below is 540. A 200-high menu would end at 740 in a 600-high
    // window, so it opens at 500 - 4 - 200 = 296.
    const int below = anchor.bottom() + 1 + m_options.gap;
    const int above = anchor.top() - m_options.gap - height;
    int y = below;
    // Open upwards only when the menu does not fit below and fits better above.
    if (below + height > window.height() - kWindowMargin && above >= kWindowMargin)
        y = above;
    // When neither side has room the menu slides into the window and may cover the anchor: 500
    // high in a 600-high window, it starts no lower than 92. The qMax keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    y = std::clamp(y, kWindowMargin, qMax(kWindowMargin, window.height() - kWindowMargin - height));
    const int x =
        std::clamp(anchor.left(), kWindowMargin, qMax(kWindowMargin, window.width() - kWindowMargin - width));
    return {x, y, width, height};
}

void AppPopupMenu::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).popover);
}

void AppPopupMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scroll area and the outline are in no layout, so both are fitted by hand at each resize.
    m_scroll->setGeometry(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding));
    static_cast<RoundedOutline*>(m_outline)->cover();
}

// Makes one entry per label, so the index handed to onChosen is also the index in labels. A
// current outside the list, such as -1, leaves every entry without a tick.
AppPopupMenu* showChoiceMenu(QWidget* anchor, const QStringList& labels, int current,
                             std::function<void(int)> onChosen, const AppPopupMenuOptions& options)
{
    QList<AppMenuEntry> entries;
    for (int i = 0; i < labels.size(); ++i) {
        if (i == current)
            entries.append(AppMenuEntry::select(labels[i], true, true, 32));
        else
            entries.append(AppMenuEntry::plain(labels[i], {}, false, 32));
    }
    return AppPopupMenu::open(anchor, entries, options, std::move(onChosen));
}

} // namespace rurevuru

#include "moc_app_popup_menu.cpp"
