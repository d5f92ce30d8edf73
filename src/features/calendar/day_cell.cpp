/*
 * Paints one day of the month grid and manages the small buttons on it. The background, border,
 * today marks and day number are painted by the cell itself, while the add button and the event
 * tiles are child widgets in a column layout. New data is compared with the old first, and the
 * tiles are built when a day first has events, then reused for later days. Clicks look up the date
 * or uuid held at that moment, so the connections are made once and stay right when the cell is
 * handed another day.
 */
#include "features/calendar/day_cell.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/painted_button.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace rurevuru {
namespace {

constexpr int kPadding = 6;
constexpr int kNumberSize = 24;
constexpr int kAddSize = 22;
constexpr int kTileHeight = 36;
constexpr int kTileGap = 3;
constexpr int kTileRadius = 6;
constexpr int kTileEdge = 3;

// The small "+" of a cell.
class AddButton : public PaintedButton
{
public:
    AddButton()
    {
        setFixedSize(kAddSize, kAddSize);
        setToolTip(QStringLiteral("Add event"));
        setAccessibleName(toolTip());
        setCursor(Qt::PointingHandCursor);
        // Reachable by keyboard, while a mouse click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFill(painter, tokens, isActive());
        Icons::paint(painter, QRectF(rect()), IconId("plus"), glyphColor(tokens.mutedForeground), 14);
    }
};

// One event of a day: its tone as a tint and a left edge, the start time over the title.
class EventTile : public PaintedButton
{
public:
    EventTile()
    {
        setFixedHeight(kTileHeight);
        // The width hint is ignored, so a tile takes the width of its cell and a long title is
        // elided and cannot widen the column.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    // The stored tile serves both the painting and the click handler, which reads the uuid from
    // it; a reused tile therefore opens the event it shows now.
    void setTile(const DayTile& tile)
    {
        m_tile = tile;
        setObjectName(QStringLiteral("eventTile-") + tile.uuid);
        setAccessibleName(tile.time + QStringLiteral(", ") + tile.title);
        setToolTip(tile.title);
        update();
    }
    const DayTile& tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor tone = QColor::fromRgba(m_tile.tone);
        const QRectF box = QRectF(rect());
        QPainterPath path;
        path.addRoundedRect(box, kTileRadius, kTileRadius);
        // The clip lets the square left edge follow the rounded corners. It is undone before the
        // focus ring, whose stroke along the outline would otherwise be cut.
        painter.save();
        painter.setClipPath(path);
        painter.fillRect(box, withOpacity(tone, isActive() ? 0.26 : 0.16));
        painter.fillRect(QRectF(0, 0, kTileEdge, box.height()), tone);
        painter.restore();
        if (showsFocusRing())
            paintRoundedBox(painter, box, kTileRadius, Qt::transparent, tokens.ring, 1.5);

        // Text starts 8 from the left, clear of the coloured edge, and stops 4 before the right: a
        // tile 100 wide leaves 88 for it. The time fills heights 3 to 16 and the title 16 to 33,
        // within the 36 of the tile.
        const qreal left = kTileEdge + 5;
        const qreal width = box.width() - left - 4;
        const QFont timeFont = roleFont(TypeRole::Micro);
        painter.setFont(timeFont);
        painter.setPen(tokens.mutedForeground);
        painter.drawText(QRectF(left, 3, width, 13), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(timeFont).elidedText(m_tile.time, Qt::ElideRight, width));
        const QFont titleFont = roleFont(TypeRole::CaptionBold);
        painter.setFont(titleFont);
        painter.setPen(tokens.foreground);
        painter.drawText(QRectF(left, 16, width, 17), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(titleFont).elidedText(m_tile.title, Qt::ElideRight, width));
    }

private:
    bool showsFocusRing() const { return showsKeyboardFocus(this); }

    DayTile m_tile;
};

} // namespace

// The add button is created without a parent and gets this cell as its parent when the top row
// joins the column. The layout then holds the top row, a gap, three tile gaps and a stretch;
// makeTiles counts on exactly this order.
DayCell::DayCell(QWidget* parent) : QWidget(parent), m_add(new AddButton)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Keeps the room of the day number, which is painted and so unknown to the layout.
    top->addSpacing(kNumberSize);
    top->addStretch(1);
    top->addWidget(m_add, 0, Qt::AlignVCenter);
    m_column->addLayout(top);
    m_column->addSpacing(space::xs);
    // The gaps between the tiles and above "+N more" hold their place from the start; the
    // tiles and the label come between them with a cell's first events, as most days of a
    // month have none.
    for (int i = 0; i < kMaxTiles; ++i)
        m_column->addSpacing(kTileGap);
    m_column->addStretch(1);
    connect(m_add, &QAbstractButton::clicked, this, [this] { emit addRequested(m_data.date); });
}

// Safe to call repeatedly, as it returns at once when the tiles exist. Tiles go in at positions 2,
// 4 and 6 and the label at 8, because each insertion pushes the remaining gaps down by one. The
// column ends up as top row, gap, tile, gap, tile, gap, tile, gap, label, stretch; adding an item
// ahead of these would shift the positions.
void DayCell::makeTiles()
{
    if (!m_tiles.isEmpty())
        return;
    QWidget* before = m_add;
    for (int i = 0; i < kMaxTiles; ++i) {
        auto* tile = new EventTile;
        // Hidden explicitly, so that joining the layout does not show it before setData gives it
        // an event.
        tile->hide();
        // After the top row and the gap under it, then after each gap in turn.
        m_column->insertWidget(2 + 2 * i, tile);
        connect(tile, &QAbstractButton::clicked, this,
                [this, tile] { emit openRequested(tile->tile().uuid); });
        // Tab goes from the cell's "+" through its tiles, as it did had they come with it.
        QWidget::setTabOrder(before, tile);
        before = tile;
        m_tiles.append(tile);
    }
    m_more = new TextLabel;
    applyRole(m_more, TypeRole::Small);
    m_more->setColorToken(&AppTokens::mutedForeground);
    m_more->hide();
    m_column->insertWidget(2 + 2 * kMaxTiles, m_more);
}

bool DayCell::setData(const DayCellData& data)
{
    if (data == m_data)
        return false;
    // Has to be worked out before m_data is overwritten. A change of date or of the today mark
    // alone leaves the tiles untouched.
    const bool tilesChanged = data.tiles != m_data.tiles || data.more != m_data.more;
    m_data = data;
    if (tilesChanged && (!m_tiles.isEmpty() || !m_data.tiles.empty() || m_data.more > 0)) {
        makeTiles();
        for (int i = 0; i < kMaxTiles; ++i) {
            // The cast holds because makeTiles puts nothing but EventTile objects in the list,
            // kMaxTiles of them.
            auto* tile = static_cast<EventTile*>(m_tiles[i]);
            const bool shown = std::size_t(i) < m_data.tiles.size();
            // A tile left over loses its name, so a search by event name cannot find a hidden tile
            // of an earlier day. With five events, three tiles show and the label reads "+2 more".
            if (shown)
                tile->setTile(m_data.tiles[std::size_t(i)]);
            else
                tile->setObjectName(QString());
            tile->setVisible(shown);
        }
        m_more->setText(QStringLiteral("+") + QString::number(m_data.more) + QStringLiteral(" more"));
        m_more->setVisible(m_data.more > 0);
    }
    // The date is part of the name because the add buttons of a month would otherwise all sound
    // alike to a screen reader.
    m_add->setAccessibleName(QStringLiteral("Add event on ") + m_data.date.toString(Qt::ISODate));
    update();
    return true;
}

QSize DayCell::sizeHint() const
{
    return {96, qMax(kMinHeight, QWidget::sizeHint().height())};
}

QSize DayCell::minimumSizeHint() const
{
    // The narrowest cell still fits the number beside the add button: 24 + 22 + 12 of padding is
    // 58. The height follows the column once tiles need more than kMinHeight.
    return {kNumberSize + kAddSize + 2 * kPadding, qMax(kMinHeight, QWidget::minimumSizeHint().height())};
}

void DayCell::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The today ring sits outside the border, in the cell's own margin.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Days of the neighbouring months lean towards the muted colour, so the shown month stands
    // out.
    const QColor fill = m_data.inMonth ? tokens.card : lerpColor(tokens.card, tokens.muted, 0.55);
    paintRoundedBox(painter, box, kRadius, fill, tokens.border);
    if (m_data.isToday)
        paintRoundedBox(painter, QRectF(rect()), kRadius + 1, Qt::transparent,
                        withOpacity(tokens.primary, 0.55));

    // Centres the 24 high circle on the 22 high add button: it starts at 5, one above the padding,
    // and both have their middle at 17.
    const QRectF number(kPadding, kPadding + (kAddSize - kNumberSize) / 2.0, kNumberSize, kNumberSize);
    if (m_data.isToday) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokens.primary);
        painter.drawEllipse(number);
    }
    painter.setFont(roleFont(TypeRole::DetailStrong));
    painter.setPen(m_data.isToday ? tokens.primaryForeground : tokens.foreground);
    // Until its first data the cell has an invalid date and paints no number.
    if (m_data.date.isValid())
        painter.drawText(number, Qt::AlignCenter, QString::number(m_data.date.day()));
}

} // namespace rurevuru

#include "moc_day_cell.cpp"
