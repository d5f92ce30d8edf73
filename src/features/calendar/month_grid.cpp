#include "features/calendar/month_grid.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/pointer_left.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace rurevuru {
namespace {

constexpr int kColumns = 7;
constexpr int kWeeks = 6;
constexpr int kPadding = 6;
constexpr int kNumberSize = 24;
constexpr int kAddSize = 22;
constexpr int kTileHeight = 36;
constexpr int kTileGap = 3;
constexpr int kTileRadius = 6;
constexpr int kTileEdge = 3;
// The first tile's top within its cell: under the number row and a small gap.
constexpr int kTilesTop = kPadding + kAddSize + space::xs;
// The focus mark around a control: as wide and as far out as the application's ring.
constexpr int kRingReach = FocusRing::kGap + FocusRing::kWidth;

const QStringList& weekdayNames()
{
    static const QStringList names{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                   QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                   QStringLiteral("Sat")};
    return names;
}

// A line of a label in a role's font: its box's height and the baseline within the box, as
// the theme's text labels place it.
struct LineBox
{
    QFont font;
    qreal box = 0;
    qreal fontHeight = 0;
    qreal ascent = 0;

    LineBox(const QFont& lineFont, qreal lineHeight) : font(lineFont)
    {
        const QFontMetricsF metrics(font);
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        box = pixels * lineHeight;
        fontHeight = metrics.height();
        ascent = metrics.ascent();
    }
    int height() const { return int(std::ceil(qMax(box, fontHeight))); }
    qreal baseline(qreal top) const
    {
        const qreal lead = qMax<qreal>(0, (fontHeight - box) / 2);
        return top + lead + (box - fontHeight) / 2 + ascent;
    }
};

const LineBox& weekdayLine()
{
    // The weekday names keep a body label's line height in the bold caption font.
    static const LineBox line(roleFont(TypeRole::CaptionBold),
                              AppTheme::textLineHeight(TextRole::BodyMedium));
    return line;
}

const LineBox& moreLine()
{
    static const LineBox line(roleFont(TypeRole::Small), typeStyle(TypeRole::Small).lineHeight);
    return line;
}

// Splits a length among equal columns with the gaps between them as the grid layouts of the
// theme do: each column's share rounded, the fraction carried on to the next.
void splitEvenly(int length, int gap, std::array<int, 7>& starts, std::array<int, 7>& sizes, int origin)
{
    const int space = qMax(0, length - gap * (kColumns - 1));
    // In 256ths of a pixel, as the layout engine counts.
    const qint64 fixedSpace = qint64(space) * 256;
    qint64 carried = 0;
    int position = origin;
    for (int column = 0; column < kColumns; ++column) {
        carried += fixedSpace / kColumns;
        const qint64 whole = carried / 256;
        const int size = int(carried % 256 >= 128 ? whole + 1 : whole);
        carried -= qint64(size) * 256;
        starts[std::size_t(column)] = position;
        sizes[std::size_t(column)] = size;
        position += size + gap;
    }
}

MonthGrid::Control invalidControl()
{
    return {};
}

} // namespace

// ---- Accessibility: the grid and each of its controls -------------------------------------

namespace {

class ControlAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ControlAccessible(MonthGrid* grid, MonthGrid::Control control) : m_grid(grid), m_control(control) {}

    bool isValid() const override { return m_grid && m_grid->hasControl(m_control); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return m_grid->accessibleNameOf(m_control);
        if (kind == QAccessible::Description)
            return m_grid->toolTipOf(m_control);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = m_grid->controlRect(m_control);
        return {m_grid->mapToGlobal(box.topLeft()), box.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focused = m_grid->hasFocus() && m_grid->current() == m_control;
        state.invisible = !m_grid->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_grid->activate(m_control);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    MonthGrid::Control control() const { return m_control; }

private:
    QPointer<MonthGrid> m_grid;
    MonthGrid::Control m_control;
};

// Each control's interface is made once and kept with its grid, so that a screen reader
// holding one finds it again.
QHash<const MonthGrid*, QHash<int, QAccessible::Id>>& controlIds()
{
    static QHash<const MonthGrid*, QHash<int, QAccessible::Id>> ids;
    return ids;
}

int keyOf(MonthGrid::Control control)
{
    return control.day * (MonthGrid::kMaxTiles + 1) + control.slot + 1;
}

QAccessibleInterface* accessibleOf(MonthGrid* grid, MonthGrid::Control control)
{
    QHash<int, QAccessible::Id>& ids = controlIds()[grid];
    const int key = keyOf(control);
    const auto found = ids.constFind(key);
    if (found != ids.cend())
        return QAccessible::accessibleInterface(*found);
    auto* made = new ControlAccessible(grid, control);
    ids.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

class GridAccessible final : public QAccessibleWidget
{
public:
    explicit GridAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    int childCount() const override { return int(grid()->controls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<MonthGrid::Control> controls = grid()->controls();
        if (index < 0 || index >= int(controls.size()))
            return nullptr;
        return accessibleOf(grid(), controls[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* control = dynamic_cast<const ControlAccessible*>(child);
        if (control == nullptr)
            return -1;
        const std::vector<MonthGrid::Control> controls = grid()->controls();
        const auto at = std::find(controls.begin(), controls.end(), control->control());
        return at == controls.end() ? -1 : int(at - controls.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const MonthGrid::Control control = grid()->controlAt(grid()->mapFromGlobal(QPoint(x, y)));
        return control.isValid() ? accessibleOf(grid(), control) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return grid()->hasFocus() && grid()->hasControl(grid()->current())
                   ? accessibleOf(grid(), grid()->current())
                   : nullptr;
    }

private:
    MonthGrid* grid() const { return static_cast<MonthGrid*>(widget()); }
};

QAccessibleInterface* gridAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("rurevuru::MonthGrid") && object != nullptr && object->isWidgetType())
        return new GridAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// ---- The grid ---------------------------------------------------------------------------------

MonthGrid::MonthGrid(QWidget* parent) : QWidget(parent)
{
    static const bool factory = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factory);
    setObjectName(QStringLiteral("monthGrid"));
    // The grid marks the control the keyboard is on, not its whole box.
    setProperty("focusRing", false);
    // As the day's buttons did: Tab reaches them, a click does not move the focus.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_cutWidth.fill(-1);
}

MonthGrid::~MonthGrid()
{
    const QHash<int, QAccessible::Id> ids = controlIds().take(this);
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
    if (m_filtering)
        qApp->removeEventFilter(this);
}

int MonthGrid::setDays(const std::vector<DayCellData>& days)
{
    int changed = 0;
    bool rowsChanged = false;
    for (int index = 0; index < kDays && std::size_t(index) < days.size(); ++index) {
        DayCellData& shown = m_days[std::size_t(index)];
        const DayCellData& given = days[std::size_t(index)];
        if (given == shown)
            continue;
        ++changed;
        const bool tilesChanged = given.tiles != shown.tiles || given.more != shown.more;
        const int heightBefore = rowHeightOf(index);
        if (tilesChanged)
            m_cutWidth[std::size_t(index)] = -1;
        shown = given;
        rowsChanged = rowsChanged || rowHeightOf(index) != heightBefore;
        updateCell(index);
    }
    if (rowsChanged) {
        m_rowsDirty = true;
        updateGeometry();
        update();
    }
    if (changed > 0) {
        // The keyboard stays on the same day, on the nearest control it still has.
        const Control kept = nearestOn(m_current.day, m_current.slot);
        if (kept != m_current)
            setCurrent(kept);
        if (m_hovered.isValid() && !hasControl(m_hovered))
            setHovered(invalidControl());
        if (m_pressed.isValid() && !hasControl(m_pressed))
            m_pressed = invalidControl();
    }
    return changed;
}

int MonthGrid::dayOf(QDate date) const
{
    for (int index = 0; index < kDays; ++index) {
        if (m_days[std::size_t(index)].date == date)
            return index;
    }
    return -1;
}

// The height a day's cell asks for: its number row, the tiles' places and "+N more".
int MonthGrid::rowHeightOf(int day) const
{
    const DayCellData& data = m_days[std::size_t(day)];
    const int tiles = int(data.tiles.size());
    const int needed = kTilesTop + kMaxTiles * kTileGap + tiles * kTileHeight +
                       (data.more > 0 ? moreLine().height() : 0) + kPadding;
    return qMax(kMinCellHeight, needed);
}

int MonthGrid::headerHeight() const
{
    return weekdayLine().height();
}

void MonthGrid::layOut()
{
    if (m_laidOutWidth != width()) {
        splitEvenly(width() - 2 * space::lg, space::xs, m_columnX, m_columnWidth, space::lg);
        m_laidOutWidth = width();
    }
    if (m_rowsDirty) {
        m_rowHeight[0] = headerHeight();
        for (int week = 0; week < kWeeks; ++week) {
            int tallest = 0;
            for (int column = 0; column < kColumns; ++column)
                tallest = qMax(tallest, rowHeightOf(week * kColumns + column));
            m_rowHeight[std::size_t(week + 1)] = tallest;
        }
        int y = space::lg;
        for (std::size_t row = 0; row < m_rowY.size(); ++row) {
            m_rowY[row] = y;
            y += m_rowHeight[row] + space::xs;
        }
        m_rowsDirty = false;
    }
}

QSize MonthGrid::sizeHint() const
{
    auto* self = const_cast<MonthGrid*>(this);
    self->layOut();
    int height = 2 * space::lg + 6 * space::xs;
    for (const int row : m_rowHeight)
        height += row;
    // Only the weekday names ask for width; the days take what the columns get.
    const QFontMetricsF metrics(weekdayLine().font);
    qreal widest = 0;
    for (const QString& name : weekdayNames())
        widest = qMax(widest, metrics.horizontalAdvance(name));
    return {2 * space::lg + 6 * space::xs + kColumns * int(std::ceil(widest)), height};
}

QSize MonthGrid::minimumSizeHint() const
{
    // A weekday's name may shrink to its ellipsis, a day to nothing.
    const QFontMetricsF metrics(weekdayLine().font);
    const int ellipsis = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("\u2026"))));
    return {2 * space::lg + 6 * space::xs + kColumns * ellipsis, sizeHint().height()};
}

QRect MonthGrid::cellRect(int day) const
{
    if (day < 0 || day >= kDays)
        return {};
    const_cast<MonthGrid*>(this)->layOut();
    const auto column = std::size_t(day % kColumns);
    const auto row = std::size_t(day / kColumns + 1);
    return {m_columnX[column], m_rowY[row], m_columnWidth[column], m_rowHeight[row]};
}

bool MonthGrid::hasControl(Control control) const
{
    if (control.day < 0 || control.day >= kDays)
        return false;
    return control.slot == kAddSlot ||
           (control.slot >= 0 && std::size_t(control.slot) < m_days[std::size_t(control.day)].tiles.size());
}

QRect MonthGrid::controlRect(Control control) const
{
    if (!hasControl(control))
        return {};
    const QRect cell = cellRect(control.day);
    if (control.slot == kAddSlot)
        return {cell.right() + 1 - kPadding - kAddSize, cell.top() + kPadding, kAddSize, kAddSize};
    return {cell.left() + kPadding, cell.top() + kTilesTop + control.slot * (kTileHeight + kTileGap),
            cell.width() - 2 * kPadding, kTileHeight};
}

MonthGrid::Control MonthGrid::controlAt(const QPoint& point) const
{
    for (int day = 0; day < kDays; ++day) {
        if (!cellRect(day).contains(point))
            continue;
        for (int slot = kAddSlot; slot < kMaxTiles; ++slot) {
            const Control control{day, slot};
            if (controlRect(control).contains(point))
                return control;
        }
        return {};
    }
    return {};
}

QString MonthGrid::moreText(int day) const
{
    const int more = m_days[std::size_t(day)].more;
    return more > 0 ? QStringLiteral("+") + QString::number(more) + QStringLiteral(" more") : QString();
}

QString MonthGrid::accessibleNameOf(Control control) const
{
    if (!hasControl(control))
        return {};
    const DayCellData& data = m_days[std::size_t(control.day)];
    if (control.slot == kAddSlot)
        return QStringLiteral("Add event on ") + data.date.toString(Qt::ISODate);
    const DayTile& tile = data.tiles[std::size_t(control.slot)];
    return tile.time + QStringLiteral(", ") + tile.title;
}

QString MonthGrid::toolTipOf(Control control) const
{
    if (!hasControl(control))
        return {};
    if (control.slot == kAddSlot)
        return QStringLiteral("Add event");
    return m_days[std::size_t(control.day)].tiles[std::size_t(control.slot)].title;
}

std::vector<MonthGrid::Control> MonthGrid::controls() const
{
    std::vector<Control> all;
    for (int day = 0; day < kDays; ++day) {
        all.push_back({day, kAddSlot});
        for (int slot = 0; std::size_t(slot) < m_days[std::size_t(day)].tiles.size(); ++slot)
            all.push_back({day, slot});
    }
    return all;
}

bool MonthGrid::showsFocus(Control control) const
{
    return control.isValid() && control == m_current && showsKeyboardFocus(this);
}

void MonthGrid::activate(Control control)
{
    if (!hasControl(control))
        return;
    const DayCellData& data = m_days[std::size_t(control.day)];
    if (control.slot == kAddSlot)
        emit addRequested(data.date);
    else
        emit openRequested(data.tiles[std::size_t(control.slot)].uuid);
}

MonthGrid::Control MonthGrid::nearestOn(int day, int slot) const
{
    if (day < 0 || day >= kDays)
        return {0, kAddSlot};
    const int tiles = int(m_days[std::size_t(day)].tiles.size());
    return {day, qMin(slot, tiles - 1)};
}

void MonthGrid::updateControl(Control control)
{
    if (control.isValid())
        update(controlRect(control).adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach));
}

void MonthGrid::updateCell(int day)
{
    update(cellRect(day));
}

void MonthGrid::setHovered(Control control)
{
    if (control == m_hovered)
        return;
    updateControl(m_hovered);
    m_hovered = control;
    updateControl(m_hovered);
    followHover(*this, control.isValid(), m_filtering);
}

void MonthGrid::setCurrent(Control control)
{
    if (control == m_current)
        return;
    updateControl(m_current);
    m_current = control;
    updateControl(m_current);
    if (hasFocus() && QAccessible::isActive()) {
        const std::vector<Control> all = controls();
        const auto at = std::find(all.begin(), all.end(), m_current);
        if (at != all.end()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(int(at - all.begin()));
            QAccessible::updateAccessibility(&focus);
        }
    }
}

bool MonthGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hovered.isValid() && pointerLeft(*this, watched, event))
        setHovered(invalidControl());
    return QWidget::eventFilter(watched, event);
}

bool MonthGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const Control control = controlAt(help->pos());
        if (control.isValid())
            QToolTip::showText(help->globalPos(), toolTipOf(control), this, controlRect(control));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void MonthGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void MonthGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHovered(invalidControl());
}

void MonthGrid::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(controlAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void MonthGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Control control = controlAt(event->position().toPoint());
    setHovered(control);
    m_pressed = control;
    updateControl(control);
    if (control.isValid())
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void MonthGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed.isValid()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Control pressed = m_pressed;
    m_pressed = invalidControl();
    updateControl(pressed);
    event->accept();
    // A click: released on the control it pressed.
    if (controlAt(event->position().toPoint()) == pressed)
        activate(pressed);
}

void MonthGrid::leaveEvent(QEvent* event)
{
    setHovered(invalidControl());
    QWidget::leaveEvent(event);
}

void MonthGrid::hideEvent(QHideEvent* event)
{
    setHovered(invalidControl());
    m_pressed = invalidControl();
    QWidget::hideEvent(event);
}

void MonthGrid::keyPressEvent(QKeyEvent* event)
{
    const Control current = hasControl(m_current) ? m_current : Control{0, kAddSlot};
    int day = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        day = current.day - 1;
        break;
    case Qt::Key_Right:
        day = current.day + 1;
        break;
    case Qt::Key_Up:
        day = current.day - kColumns;
        break;
    case Qt::Key_Down:
        day = current.day + kColumns;
        break;
    case Qt::Key_Home:
        day = 0;
        break;
    case Qt::Key_End:
        day = kDays - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (!event->isAutoRepeat())
            activate(current);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (day >= 0 && day < kDays)
        setCurrent(nearestOn(day, current.slot));
}

void MonthGrid::focusInEvent(QFocusEvent* event)
{
    // Tab comes in at the first control, Shift+Tab at the last; otherwise the keyboard is
    // back where it was.
    if (event->reason() == Qt::TabFocusReason)
        setCurrent({0, kAddSlot});
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrent(controls().back());
    else if (!hasControl(m_current))
        setCurrent(nearestOn(m_current.day, m_current.slot));
    updateControl(m_current);
    QWidget::focusInEvent(event);
    if (QAccessible::isActive()) {
        const std::vector<Control> all = controls();
        const auto at = std::find(all.begin(), all.end(), m_current);
        if (at != all.end()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(int(at - all.begin()));
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void MonthGrid::focusOutEvent(QFocusEvent* event)
{
    updateControl(m_current);
    QWidget::focusOutEvent(event);
}

bool MonthGrid::focusNextPrevChild(bool next)
{
    // Tab goes on through the grid's own controls, and out of the grid after the last.
    if (hasFocus()) {
        const std::vector<Control> all = controls();
        const auto at = std::find(all.begin(), all.end(), m_current);
        if (at != all.end()) {
            if (next && at + 1 != all.end()) {
                setCurrent(*(at + 1));
                return true;
            }
            if (!next && at != all.begin()) {
                setCurrent(*(at - 1));
                return true;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void MonthGrid::paintEvent(QPaintEvent* event)
{
    layOut();
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    const QRect dirty = event->rect();

    // The weekdays' names, centred over their columns.
    if (dirty.top() < m_rowY[0] + m_rowHeight[0]) {
        const LineBox& line = weekdayLine();
        const QFontMetricsF metrics(line.font);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(line.font);
        painter.setPen(tokens.mutedForeground);
        const qreal top = (m_rowHeight[0] - qMax(line.box, line.fontHeight)) / 2;
        for (int column = 0; column < kColumns; ++column) {
            const QString& name = weekdayNames()[column];
            const qreal x = m_columnX[std::size_t(column)] +
                            (m_columnWidth[std::size_t(column)] - metrics.horizontalAdvance(name)) / 2;
            painter.drawText(QPointF(x, m_rowY[0] + line.baseline(top)), name);
        }
    }
    for (int day = 0; day < kDays; ++day) {
        if (cellRect(day).intersects(dirty))
            paintCell(painter, day, dirty);
    }
    // The ring of the control the keyboard is on lies over everything, as the application's
    // ring does around a control of its own.
    if (showsFocus(m_current)) {
        const QRect ring = controlRect(m_current).adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach);
        const qreal half = FocusRing::kWidth / 2.0;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(tokens.ring, FocusRing::kWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = 8 + FocusRing::kGap;
        painter.drawRoundedRect(QRectF(ring).adjusted(half, half, -half, -half), radius, radius);
    }
}

void MonthGrid::paintCell(QPainter& painter, int day, const QRect& clip)
{
    const AppTokens& tokens = tokensFor(this);
    const DayCellData& data = m_days[std::size_t(day)];
    const QRect cell = cellRect(day);
    painter.save();
    painter.translate(cell.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    // The today ring sits outside the border, in the cell's own margin.
    const QRectF box = QRectF(0, 0, cell.width(), cell.height()).adjusted(1, 1, -1, -1);
    const QColor fill = data.inMonth ? tokens.card : lerpColor(tokens.card, tokens.muted, 0.55);
    paintRoundedBox(painter, box, kRadius, fill, tokens.border);
    if (data.isToday)
        paintRoundedBox(painter, QRectF(0, 0, cell.width(), cell.height()), kRadius + 1, Qt::transparent,
                        withOpacity(tokens.primary, 0.55));

    const QRectF number(kPadding, kPadding + (kAddSize - kNumberSize) / 2.0, kNumberSize, kNumberSize);
    if (data.isToday) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokens.primary);
        painter.drawEllipse(number);
    }
    painter.setFont(roleFont(TypeRole::DetailStrong));
    painter.setPen(data.isToday ? tokens.primaryForeground : tokens.foreground);
    if (data.date.isValid())
        painter.drawText(number, Qt::AlignCenter, QString::number(data.date.day()));

    // The "+": filled while hovered or held, tinted while the keyboard is on it.
    const Control add{day, kAddSlot};
    const QRect addBox = controlRect(add).translated(-cell.topLeft());
    if (isEnabled()) {
        QColor addFill = Qt::transparent;
        if (m_hovered == add || m_pressed == add)
            addFill = tokens.accent;
        else if (showsFocus(add))
            addFill = withOpacity(tokens.ring, 0.35);
        if (addFill.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(addFill);
            painter.drawRoundedRect(QRectF(addBox), 8, 8);
        }
    }
    Icons::paint(painter, QRectF(addBox), IconId("plus"), tokens.mutedForeground, 14);

    // The tiles: each event's tone as a tint and a left edge, the start time over the title.
    const int tileWidth = cell.width() - 2 * kPadding;
    const qreal left = kTileEdge + 5;
    const qreal textWidth = tileWidth - left - 4;
    auto& cut = m_cut[std::size_t(day)];
    const QFont timeFont = roleFont(TypeRole::Micro);
    const QFont titleFont = roleFont(TypeRole::CaptionBold);
    if (m_cutWidth[std::size_t(day)] != tileWidth) {
        const QFontMetricsF timeMetrics(timeFont);
        const QFontMetricsF titleMetrics(titleFont);
        for (std::size_t i = 0; i < data.tiles.size(); ++i) {
            cut[2 * i] = timeMetrics.elidedText(data.tiles[i].time, Qt::ElideRight, textWidth);
            cut[2 * i + 1] = titleMetrics.elidedText(data.tiles[i].title, Qt::ElideRight, textWidth);
        }
        m_cutWidth[std::size_t(day)] = tileWidth;
    }
    for (int slot = 0; std::size_t(slot) < data.tiles.size(); ++slot) {
        const Control control{day, slot};
        const QRect tileBox = controlRect(control);
        if (!tileBox.adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach).intersects(clip))
            continue;
        const DayTile& tile = data.tiles[std::size_t(slot)];
        painter.save();
        painter.translate(tileBox.topLeft() - cell.topLeft());
        const QColor tone = QColor::fromRgba(tile.tone);
        const QRectF tileRect(0, 0, tileBox.width(), tileBox.height());
        const bool active = isEnabled() && (m_hovered == control || m_pressed == control);
        QPainterPath path;
        path.addRoundedRect(tileRect, kTileRadius, kTileRadius);
        painter.save();
        painter.setClipPath(path);
        painter.fillRect(tileRect, withOpacity(tone, active ? 0.26 : 0.16));
        painter.fillRect(QRectF(0, 0, kTileEdge, tileRect.height()), tone);
        painter.restore();
        if (showsFocus(control))
            paintRoundedBox(painter, tileRect, kTileRadius, Qt::transparent, tokens.ring, 1.5);
        painter.setFont(timeFont);
        painter.setPen(tokens.mutedForeground);
        painter.drawText(QRectF(left, 3, textWidth, 13), Qt::AlignLeft | Qt::AlignVCenter,
                         cut[2 * std::size_t(slot)]);
        painter.setFont(titleFont);
        painter.setPen(tokens.foreground);
        painter.drawText(QRectF(left, 16, textWidth, 17), Qt::AlignLeft | Qt::AlignVCenter,
                         cut[2 * std::size_t(slot) + 1]);
        painter.restore();
    }

    if (data.more > 0) {
        const LineBox& line = moreLine();
        const QString text = QFontMetricsF(line.font).elidedText(moreText(day), Qt::ElideRight, tileWidth);
        painter.setFont(line.font);
        painter.setPen(tokens.mutedForeground);
        const qreal top = kTilesTop + kMaxTiles * kTileGap + qreal(data.tiles.size()) * kTileHeight;
        painter.drawText(QPointF(kPadding, line.baseline(top)), text);
    }
    painter.restore();
}

} // namespace rurevuru

#include "moc_month_grid.cpp"
