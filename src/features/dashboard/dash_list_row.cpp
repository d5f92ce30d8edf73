/*
 * Lays out and paints a clickable row whose two texts are child labels, while the row itself
 * paints the background, divider, dot, star and focus ring. The setters for star, dot and divider
 * return early on an unchanged value; a change in the room before the title runs place() as well
 * as a repaint. place() and paintEvent each work out the star and dot offsets, so a change to
 * those measures has to be made in both.
 */
#include "features/dashboard/dash_list_row.h"

#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/star_path.h"

#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {
constexpr int kGap = 12;
constexpr int kStar = 14;
constexpr qreal kDot = 10.4;
constexpr int kPadX = space::xl;
constexpr int kPadY = space::lg;
} // namespace

DashListRow::DashListRow(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() fill in
    // paintEvent relies on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title = new TextLabel(this);
    applyRole(m_title, TypeRole::Strong);
    m_title->setToolTipWhenCut(true);
    m_meta = new TextLabel(this);
    applyRole(m_meta, TypeRole::Caption);
    m_meta->setColorToken(&AppTokens::mutedForeground);
    m_meta->setToolTipWhenCut(true);
}

void DashListRow::setTitle(const QString& title)
{
    m_title->setText(title);
    // The title is shown by a child label and the button's own text stays unset, so assistive
    // tools get the name from here.
    setAccessibleName(title);
}

void DashListRow::setMeta(const QString& meta)
{
    m_meta->setText(meta);
}

void DashListRow::setFavorite(bool favorite)
{
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    place();
    update();
}

void DashListRow::setDot(std::optional<QColor> color)
{
    if (color == m_dot)
        return;
    // Only a dot that appears or goes shifts the title; a change from one colour to another needs
    // just the repaint.
    const bool moved = color.has_value() != m_dot.has_value();
    m_dot = color;
    if (moved)
        place();
    update();
}

void DashListRow::setDivider(bool divider)
{
    if (divider == m_divider)
        return;
    m_divider = divider;
    update();
}

QString DashListRow::title() const
{
    return m_title->text();
}

QString DashListRow::meta() const
{
    return m_meta->text();
}

bool DashListRow::isFavorite() const
{
    return m_favorite;
}

QRect DashListRow::starRect() const
{
    if (!m_favorite)
        return {};
    return QRect(kPadX, height() / 2 - kStar / 2, kStar, kStar);
}

QSize DashListRow::sizeHint() const
{
    // The taller of the two labels sets the height, so neither is cut when their roles differ in
    // font size.
    const int line = std::max(m_title->sizeHint().height(), m_meta->sizeHint().height());
    return QSize(320, line + 2 * kPadY);
}

QSize DashListRow::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void DashListRow::resizeEvent(QResizeEvent*)
{
    place();
}

void DashListRow::place()
{
    const int inner = width() - 2 * kPadX;
    // Two equal halves around the gap: an inner width of 212 gives 100 each, and the meta line
    // starts 112 past the left padding. A row too narrow for the gap gets 0, not a negative width.
    const int half = std::max(0, (inner - kGap) / 2);
    int x = kPadX;
    const int mid = height() / 2;
    if (m_favorite)
        x += kStar + space::md;
    // Labels sit on whole pixels, so the 10.4 wide dot takes up 11.
    if (m_dot)
        x += int(std::ceil(kDot)) + space::md;
    const int titleHeight = m_title->sizeHint().height();
    // Star and dot take their room out of the title's half, so the meta lines of rows of equal
    // width still start at the same x.
    m_title->setGeometry(x, mid - titleHeight / 2, std::max(0, kPadX + half - x), titleHeight);
    const int metaHeight = m_meta->sizeHint().height();
    m_meta->setGeometry(kPadX + half + kGap, mid - metaHeight / 2, half, metaHeight);
}

void DashListRow::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    // Tested before the hover, because the pointer is normally over a pressed row too and the
    // weaker tint would win.
    if (isDown())
        painter.fillRect(rect(), lerpColor(t.card, t.muted, 0.8));
    else if (underMouse())
        painter.fillRect(rect(), lerpColor(t.card, t.muted, 0.5));
    if (m_divider)
        painter.fillRect(QRect(0, 0, width(), 1), t.border);
    if (m_dot) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        const qreal x = kPadX + (m_favorite ? kStar + space::md : 0);
        painter.drawEllipse(QRectF(x, height() / 2.0 - kDot / 2, kDot, kDot));
    }
    if (m_favorite) {
        // Filled, as the character list draws a favourite; the icon font has the outline only.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(t.primary, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(t.primary);
        painter.drawPath(starPath(QRectF(starRect()).center(), kStar - 2, 0.6));
    }
    if (showsKeyboardFocus(this)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(t.ring, 2));
        painter.setBrush(Qt::NoBrush);
        // Moved in by 1 because the 2 pixel pen is centred on the rectangle; on the edge itself
        // its outer half would be cut off.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace rurevuru

#include "moc_dash_list_row.cpp"
