/*
 * Paints a pill-shaped toggle that grows a check icon while selected. A click only emits the
 * wanted state; setSelected is what changes the chip, its width and its colors. sizeHint and
 * paintEvent add up the same margins and icon space, and must be changed together or the text will
 * not fit.
 */
#include "features/characters/creator/toggle_chip.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru::creator {

namespace {

constexpr int kIconSize = 14;

QFont chipFont()
{
    return roleFont(TypeRole::Chip);
}

} // namespace

ToggleChip::ToggleChip(const QString& key, const QString& label, QWidget* parent)
    : PaintedButton(parent), m_key(key)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    // m_selected stays as it is, so two clicks on an unselected chip with no setSelected between
    // them both ask for true.
    connect(this, &QAbstractButton::clicked, this, [this] { emit selectRequested(!m_selected); });
}

void ToggleChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // The icon changes the size hint, so the surrounding layout has to place the chips again.
    updateGeometry();
    update();
}

QSize ToggleChip::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(chipFont()).horizontalAdvance(text());
    const int icon = m_selected ? kIconSize + space::sm : 0;
    // The icon and its gap count only while selected, which makes a selected chip 14 + sm wider.
    return {int(std::ceil(textWidth)) + icon + 2 * space::lg, kHeight};
}

void ToggleChip::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the 1 pixel outline inside the widget. At the hinted
    // height of 32 the box is 31 high and the radius 15.5, giving fully round ends.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QColor fill = m_selected ? tokens.primary : tokens.background;
    if (isActive())
        fill = m_selected ? withOpacity(tokens.primary, 0.88) : tokens.accent;
    painter.setPen(QPen(m_selected ? tokens.primary : tokens.border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    if (showsKeyboardFocus(this)) {
        painter.setPen(QPen(tokens.ring, 2));
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks with the inset, so the focus ring runs parallel to the outline.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    // The ink has to match the fill chosen above: primary, accent or background.
    const QColor ink = glyphColor(m_selected ? tokens.primaryForeground
                                             : (isActive() ? tokens.accentForeground : tokens.foreground));
    qreal x = space::lg;
    if (m_selected) {
        Icons::paint(painter, QRectF(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize),
                     IconId(IconName::check), ink, kIconSize);
        // Moves the text past the icon by the same amount that sizeHint adds.
        x += kIconSize + space::sm;
    }
    painter.setFont(chipFont());
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x - space::lg, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

} // namespace rurevuru::creator

#include "moc_toggle_chip.cpp"
