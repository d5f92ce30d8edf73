/*
 * Draws the safety signal tiles and arranges them in equal columns that follow the width
 * available. A tile is a button that paints its own background and leaves its content to a layout,
 * which also supplies its sizes. The grid has no layout: one routine both measures and places the
 * tiles, so the height reported for a width matches the arrangement made at that width. Tiles get
 * their positions when the grid is resized, and each row is as tall as its tallest tile. Selection
 * is set from outside and changes only the colours.
 */
#include "features/sessions/signal_tile.h"

#include "theme/app_theme.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rurevuru {

namespace {

constexpr qreal kTileRadius = 10;
// Has to stay the smallest tile width plus kGap, since columnsFor and sizeHint both count in these
// steps.
constexpr int kTileStep = 162; // a tile of 152 and the gap after it

} // namespace

SignalTile::SignalTile(const QString& label, IconId icon, const QString& description, QWidget* parent)
    : QAbstractButton(parent), m_label(label)
{
    setObjectName(QStringLiteral("signalTile-") + label);
    setCursor(Qt::PointingHandCursor);
    // The label is drawn by a child and never set as the button's own text, so assistive tools
    // need the name given here.
    setAccessibleName(label);
    setAccessibleDescription(description);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    column->setSpacing(0);
    auto* glyph = new IconView(icon, 18);
    // The icon and both labels let mouse events through, so a press on them reaches the tile and
    // the whole surface acts as the button.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(glyph, 0, Qt::AlignLeft);
    column->addSpacing(space::md);
    auto* title = new TextLabel(label, TextRole::BodyMedium);
    title->setTextFont(roleFont(TypeRole::Strong));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    column->addSpacing(space::xs);
    auto* text = new TextLabel(description, TextRole::BodyMedium);
    applyRole(text, TypeRole::Caption);
    text->setColorToken(&AppTokens::mutedForeground);
    text->setWordWrap(true);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(text);
    column->addStretch(1);
}

// Separate from the button's checked state: a click does not change it by itself, and no signal is
// sent from here.
void SignalTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

int SignalTile::heightForWidth(int width) const
{
    // The constructor installs the layout, so it is there for this and both size hints. The
    // description wraps, which is why a narrower tile needs more height.
    return layout()->totalHeightForWidth(width);
}

QSize SignalTile::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SignalTile::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void SignalTile::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels; on the bare rectangle
    // half of it would fall outside the widget and be clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTileRadius, kTileRadius);
    painter.fillPath(path, m_selected ? tokens.accent : lerpColor(tokens.muted, tokens.card, 0.5));
    painter.setPen(QPen(m_selected ? tokens.foreground : tokens.border, 1));
    painter.drawPath(path);
}

SignalTileGrid::SignalTileGrid(QWidget* parent) : QWidget(parent)
{
    // Not Fixed: a fixed height would be capped at the size hint's, measured at another width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The grid becomes the tile's parent and so its owner. The tile is placed at the next resize
// event; updateGeometry only tells the surrounding layout that the size hints may have changed.
void SignalTileGrid::addTile(SignalTile* tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    updateGeometry();
}

int SignalTileGrid::columnsFor(int width)
{
    // n tiles need n * 162 - 10 pixels, so one gap is added before dividing: 476 gives 486 / 162 =
    // 3 columns, 475 gives 2. At 300 the division gives 1, and the lower bound makes it two tiles
    // of 145, narrower than the usual minimum.
    return std::clamp((width + kGap) / kTileStep, 2, 5);
}

double SignalTileGrid::tileWidthFor(int width)
{
    const int columns = columnsFor(width);
    return double(width - (columns - 1) * kGap) / columns;
}

// Returns the total height, and moves the tiles only when apply is set, which lets the const size
// queries share the arithmetic. Without tiles the height is 0.
int SignalTileGrid::place(int width, bool apply) const
{
    const int columns = columnsFor(width);
    const double tileWidth = tileWidthFor(width);
    int top = 0;
    for (int first = 0; first < m_tiles.size(); first += columns) {
        const int last = std::min<int>(int(m_tiles.size()), first + columns);
        int rowHeight = 0;
        for (int index = first; index < last; ++index)
            rowHeight = std::max(rowHeight, m_tiles[index]->heightForWidth(int(tileWidth)));
        if (apply) {
            for (int index = first; index < last; ++index) {
                const int column = index - first;
                // Both edges are rounded from the exact position rather than adding up rounded
                // widths, so errors do not accumulate. At width 475 two tiles of 232.5 span 0 to
                // 233 and 243 to 475, ending exactly at the edge.
                const int left = int(std::lround(column * (tileWidth + kGap)));
                const int right = int(std::lround(column * (tileWidth + kGap) + tileWidth));
                m_tiles[index]->setGeometry(left, top, right - left, rowHeight);
            }
        }
        // The gap goes between rows only; the last row adds none.
        top += rowHeight + (last < m_tiles.size() ? kGap : 0);
    }
    return top;
}

int SignalTileGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize SignalTileGrid::sizeHint() const
{
    // The exact width of three columns: 3 * 162 - 10 = 476.
    const int width = 3 * kTileStep - kGap;
    return {width, place(width, false)};
}

QSize SignalTileGrid::minimumSizeHint() const
{
    // Lets a surrounding layout make the grid narrower than its three-column hint; the columns
    // then adapt.
    return {0, 0};
}

void SignalTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace rurevuru

#include "moc_signal_tile.cpp"
