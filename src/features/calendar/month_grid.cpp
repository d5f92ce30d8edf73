/*
 * Paints a header of weekday names over six weeks of day cells, and maps points, keys and item
 * numbers to the controls in them. setDays copies the data in and renumbers the items: a day has
 * one for its "+", then one for each tile. Items shift when tiles come or go, so whatever must
 * outlast a change is held as a Control, a day and a slot, and converted by itemOf and controlOf.
 * layOut caches the geometry and cellRect calls it first, so hit tests and painting agree.
 * activate turns a control into a signal.
 */
#include "features/calendar/month_grid.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace rurevuru {
namespace {

constexpr int kColumns = 7;
// layOut reads days up to 5 * 7 + 6 = 41, so m_days needs at least 42 entries; the row arrays hold
// one more row than this, for the weekday names.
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

// A column's name is picked by its index alone, so the days given to setDays have to begin on a
// Sunday for the headings to match. Nothing here checks that.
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
        // A font set in points has no pixel size (pixelSize() is -1), so its points are converted
        // at 96 dots per inch.
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        box = pixels * lineHeight;
        fontHeight = metrics.height();
        ascent = metrics.ascent();
    }
    int height() const { return int(std::ceil(qMax(box, fontHeight))); }
    qreal baseline(qreal top) const
    {
        // A box taller than the font centres it: box 20, font height 16 and ascent 12 put the
        // baseline 2 + 12 = 14 below top. For a font taller than the box the two terms cancel,
        // leaving top + ascent, so the glyphs don't rise above top.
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
    // A length smaller than its gaps gives columns of width 0, not negative ones.
    const int space = qMax(0, length - gap * (kColumns - 1));
    // In 256ths of a pixel, as the layout engine counts.
    const qint64 fixedSpace = qint64(space) * 256;
    qint64 carried = 0;
    int position = origin;
    for (int column = 0; column < kColumns; ++column) {
        carried += fixedSpace / kColumns;
        const qint64 whole = carried / 256;
        const int size = int(carried % 256 >= 128 ? whole + 1 : whole);
        // Goes below zero after rounding up, which makes a later column smaller. In the example
        // above the first share is 2779, rounded up to 11 * 256 = 2816, so -37 is carried on.
        carried -= qint64(size) * 256;
        starts[std::size_t(column)] = position;
        sizes[std::size_t(column)] = size;
        position += size + gap;
    }
}

} // namespace

// ---- The grid ---------------------------------------------------------------------------------

MonthGrid::MonthGrid(QWidget* parent) : PaintedControls(parent)
{
    setObjectName(QStringLiteral("monthGrid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A negative width marks a day's cut texts as not made yet, so the first paint makes them.
    m_cutWidth.fill(-1);
    // The item table has to be filled before anything looks up an item; without tiles it holds one
    // item a day.
    numberItems();
}

// Copies over only the days that differ and returns how many did. Entries past kDays are ignored,
// and a shorter list leaves the remaining days as they were.
int MonthGrid::setDays(const std::vector<DayCellData>& days)
{
    // Where the keyboard, the pointer and a press are, by control: their places in Tab's
    // order move with the tiles before them.
    const Control current = this->current();
    // These lookups read the old item table, so they must come before numberItems; afterwards the
    // same item number may belong to another control.
    const Control hovered = controlOf(hoveredItem());
    const Control pressed = controlOf(pressedItem());
    int changed = 0;
    bool rowsChanged = false;
    for (int index = 0; index < kDays && std::size_t(index) < days.size(); ++index) {
        DayCellData& shown = m_days[std::size_t(index)];
        const DayCellData& given = days[std::size_t(index)];
        if (given == shown)
            continue;
        ++changed;
        const bool tilesChanged = given.tiles != shown.tiles || given.more != shown.more;
        // Taken before the assignment below, since rowHeightOf reads m_days. Comparing heights
        // spares a new layout when only texts, tones or dates changed.
        const int heightBefore = rowHeightOf(index);
        if (tilesChanged)
            m_cutWidth[std::size_t(index)] = -1;
        shown = given;
        rowsChanged = rowsChanged || rowHeightOf(index) != heightBefore;
        updateCell(index);
    }
    // A cell of another height can move all the weeks under it, so repainting the changed cells
    // alone would not be enough here.
    if (rowsChanged) {
        m_rowsDirty = true;
        updateGeometry();
        update();
    }
    if (changed > 0) {
        numberItems();
        // The keyboard stays on the same day, on the nearest control it still has.
        const Control kept = nearestOn(current.day, current.slot);
        // Controls that are gone become -1. The current item is kept only if its control still
        // exists; otherwise the nearest one is made current below, once the table and the kept
        // items are up to date.
        keepItems(kept == current ? itemOf(kept) : -1, itemOf(hovered), itemOf(pressed));
        if (kept != current)
            setCurrentItem(itemOf(kept));
    }
    return changed;
}

// Stores the item number of each day's "+". Days with 2, 0 and 3 tiles start at 0, 3 and 4, and
// the next day at 8. The extra last entry is the total count, which also closes the last day's
// range for controlOf.
void MonthGrid::numberItems()
{
    int item = 0;
    for (int day = 0; day < kDays; ++day) {
        m_firstItem[std::size_t(day)] = item;
        item += 1 + int(m_days[std::size_t(day)].tiles.size());
    }
    m_firstItem[kDays] = item;
}

// Adding 1 + slot works because kAddSlot is -1: the "+" lands on the day's first item and tile 0
// on the one after it. A control that does not exist gives -1.
int MonthGrid::itemOf(Control control) const
{
    return hasControl(control) ? m_firstItem[std::size_t(control.day)] + 1 + control.slot : -1;
}

MonthGrid::Control MonthGrid::controlOf(int item) const
{
    if (!hasItem(item))
        return {};
    // Finds the first day that starts after the item and steps back one. With starts 0, 3, 4, 8,
    // item 5 stops at 8, so it is day 2, slot 5 - 4 - 1 = 0. Each day has at least its "+", so no
    // two starts are equal.
    const auto after = std::upper_bound(m_firstItem.begin(), m_firstItem.end(), item);
    const int day = int(after - m_firstItem.begin()) - 1;
    return {day, item - m_firstItem[std::size_t(day)] - 1};
}

// A control is known by its day and slot, whatever event its tile shows.
QString MonthGrid::itemKey(int item) const
{
    const Control control = controlOf(item);
    // Each day has room for kMaxTiles + 1 keys, used or not, so a key stays the same when other
    // days gain or lose tiles. If kMaxTiles were 3, day 2's first tile would be 2 * 4 + 0 + 1 = 9.
    return QString::number(control.day * (kMaxTiles + 1) + control.slot + 1);
}

int MonthGrid::itemOfKey(const QString& key) const
{
    bool number = false;
    const int value = key.toInt(&number);
    if (!number || value < 0)
        return -1;
    // Undoes itemKey: with the same 3, 9 / 4 is day 2 and 9 % 4 - 1 is slot 0. A key whose tile is
    // gone, or whose day is past the grid, gives -1 through itemOf.
    return itemOf({value / (kMaxTiles + 1), value % (kMaxTiles + 1) - 1});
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
    // The gaps of all kMaxTiles places are counted even when fewer tiles are shown. paintCell puts
    // the "+N more" line by the same sum, so the two must change together.
    const int needed = kTilesTop + kMaxTiles * kTileGap + tiles * kTileHeight +
                       (data.more > 0 ? moreLine().height() : 0) + kPadding;
    return qMax(kMinCellHeight, needed);
}

int MonthGrid::headerHeight() const
{
    return weekdayLine().height();
}

// Refreshes columns and rows separately: columns depend only on the width, rows only on the days'
// contents. Calling it again without a change costs two comparisons, so any method that needs
// geometry can call it first.
void MonthGrid::layOut()
{
    if (m_laidOutWidth != width()) {
        splitEvenly(width() - 2 * space::lg, space::xs, m_columnX, m_columnWidth, space::lg);
        m_laidOutWidth = width();
    }
    if (m_rowsDirty) {
        // Row 0 is the weekday names, so week n is row n + 1. A week is as tall as its tallest
        // day.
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
    // Only cached geometry changes under the const_cast, which lets a layout ask for the size
    // before the first paint.
    auto* self = const_cast<MonthGrid*>(this);
    self->layOut();
    // Seven rows, the names and six weeks, have six gaps between them; the seven columns in the
    // returned width have six as well.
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
    // The height is the same as in sizeHint because no row's height depends on the width.
    return {2 * space::lg + 6 * space::xs + kColumns * ellipsis, sizeHint().height()};
}

QRect MonthGrid::cellRect(int day) const
{
    if (day < 0 || day >= kDays)
        return {};
    const_cast<MonthGrid*>(this)->layOut();
    const auto column = std::size_t(day % kColumns);
    // Skips the row of names: day 10 is column 3, row 2. A day outside the grid gives a null
    // rectangle, which contains no point and intersects nothing.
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
    // QRect::right() is the last pixel inside, hence the + 1. In a cell 100 wide at x 0 the "+"
    // starts at 100 - 6 - 22 = 72 and ends 6 short of the cell's edge.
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
        // Counts from -1, the "+", through every tile place. Places without a tile have a null
        // rectangle and so never match.
        for (int slot = kAddSlot; slot < kMaxTiles; ++slot) {
            const Control control{day, slot};
            if (controlRect(control).contains(point))
                return control;
        }
        // Cells don't overlap, so a point on the bare part of one cell needs no further search.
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
    // The whole title, as the painted one may be cut to the tile's width.
    return m_days[std::size_t(control.day)].tiles[std::size_t(control.slot)].title;
}

// Lists the controls in the order numberItems counts them, so a control's index here is its item
// number.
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
    // Slot 2 on a day with one tile becomes slot 0; on a day without tiles the result is -1, which
    // is the "+". A slot on the "+" stays there.
    return {day, qMin(slot, tiles - 1)};
}

bool MonthGrid::isHeld(Control control) const
{
    const int item = itemOf(control);
    // Without the first test, a control that does not exist could match through its -1.
    return item >= 0 && (item == hoveredItem() || item == pressedItem());
}

void MonthGrid::updateCell(int day)
{
    update(cellRect(day));
}

void MonthGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Moves between days and keeps the slot where the new day has it. Left and Right run on across
// weeks, so Left from day 7 goes to day 6; Home and End go to the ends of the whole grid, not of
// the week.
bool MonthGrid::walkByKey(const QKeyEvent& event)
{
    // With no current control the walk starts from the first day's "+", so Right then leads to day
    // 1.
    const Control current = hasControl(this->current()) ? this->current() : Control{0, kAddSlot};
    int day = -1;
    switch (event.key()) {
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
    default:
        return false;
    }
    // A step off the grid, such as Up from day 3 to -4, moves nothing, yet the key still counts as
    // handled.
    if (day >= 0 && day < kDays)
        setCurrentItem(itemOf(nearestOn(day, current.slot)));
    return true;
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
        // The row's height was rounded up to whole pixels; this halves the fraction left over
        // above and below the line.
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
    // Comes after the cells, so that no cell's fill covers the ring.
    paintFocusRing(painter);
}

void MonthGrid::paintCell(QPainter& painter, int day, const QRect& clip)
{
    const AppTokens& tokens = tokensFor(this);
    const DayCellData& data = m_days[std::size_t(day)];
    const QRect cell = cellRect(day);
    painter.save();
    // From here on drawing is relative to the cell's corner, while controlRect answers in the
    // grid's coordinates; hence the shifts by cell.topLeft() below.
    painter.translate(cell.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    // The today ring sits outside the border, in the cell's own margin.
    const QRectF box = QRectF(0, 0, cell.width(), cell.height()).adjusted(1, 1, -1, -1);
    const QColor fill = data.inMonth ? tokens.card : lerpColor(tokens.card, tokens.muted, 0.55);
    paintRoundedBox(painter, box, kRadius, fill, tokens.border);
    if (data.isToday)
        paintRoundedBox(painter, QRectF(0, 0, cell.width(), cell.height()), kRadius + 1, Qt::transparent,
                        withOpacity(tokens.primary, 0.55));

    // The number's circle is 2 pixels larger than the "+", so it starts at 6 - 1 = 5 and both are
    // centred at 17.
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
        if (isHeld(add))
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
    // For a cell 100 wide the tile is 88 and the text 88 - 8 - 4 = 76, running from 8 to 84.
    const qreal textWidth = tileWidth - left - 4;
    auto& cut = m_cut[std::size_t(day)];
    const QFont timeFont = roleFont(TypeRole::Micro);
    const QFont titleFont = roleFont(TypeRole::CaptionBold);
    // Cutting texts is repeated only when the tile's width changes or setDays has put -1 here. The
    // time of tile i is kept at 2 * i and its title at 2 * i + 1.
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
        // Tested with kRingReach added around the tile, so a repaint that touches only the focus
        // ring's area still draws the tile.
        if (!tileBox.adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach).intersects(clip))
            continue;
        const DayTile& tile = data.tiles[std::size_t(slot)];
        painter.save();
        painter.translate(tileBox.topLeft() - cell.topLeft());
        const QColor tone = QColor::fromRgba(tile.tone);
        const QRectF tileRect(0, 0, tileBox.width(), tileBox.height());
        const bool active = isEnabled() && isHeld(control);
        QPainterPath path;
        path.addRoundedRect(tileRect, kTileRadius, kTileRadius);
        painter.save();
        // Clips the square fills to the tile's rounded corners. The inner restore lifts the clip
        // again, so the focus outline and the texts are not cut by it.
        painter.setClipPath(path);
        painter.fillRect(tileRect, withOpacity(tone, active ? 0.26 : 0.16));
        painter.fillRect(QRectF(0, 0, kTileEdge, tileRect.height()), tone);
        painter.restore();
        if (showsFocus(control))
            paintRoundedBox(painter, tileRect, kTileRadius, Qt::transparent, tokens.ring, 1.5);
        painter.setFont(timeFont);
        painter.setPen(tokens.mutedForeground);
        // The time fills 3 to 16 and the title 16 to 33 of the tile's 36 pixels, leaving 3 above
        // and below.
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
