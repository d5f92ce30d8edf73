/*
 * Paints a rounded, radio-like button with a circle mark and a label that is cut short when space
 * runs out. The chosen state comes from outside through setChosen; a click does not change it
 * here. The size hints and the painting use the same margins, mark size and font, so a change to
 * one must be made in the other.
 */
#include "features/characters/creator/source_pill.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru::creator {

namespace {

constexpr int kMark = 16;
constexpr qreal kRadius = 8;

QFont pillFont()
{
    return roleFont(TypeRole::Chip);
}

} // namespace

SourcePill::SourcePill(const QString& key, const QString& label, QWidget* parent)
    : PaintedButton(parent), m_key(key)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Gives the full label when the painted one is elided.
    setToolTip(label);
}

void SourcePill::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    // A repaint is enough, as the mark takes its space in both states and the size hint stays the
    // same.
    update();
}

QSize SourcePill::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(pillFont()).horizontalAdvance(text());
    // Left margin, mark, gap, text and right margin. The text width is rounded up so that a
    // fraction of a pixel does not cause eliding.
    return {int(std::ceil(textWidth)) + kMark + space::md + 2 * space::lg, kHeight};
}

QSize SourcePill::minimumSizeHint() const
{
    // Leaves out the text, so a layout may shrink the pill down to its mark.
    return {kMark + 2 * space::lg, kHeight};
}

void SourcePill::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = m_chosen ? 1.5 : 1.0;
    // A pen is centered on its path, so the box is inset by half the line: 0.75 for the chosen 1.5
    // outline, 0.5 for the plain one. Otherwise the outer half would be clipped.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QColor fill = m_chosen ? withOpacity(tokens.primary, 0.08) : tokens.background;
    // A chosen pill keeps its primary tint while active.
    if (isActive() && !m_chosen)
        fill = tokens.accent;
    painter.setPen(QPen(m_chosen ? tokens.primary : tokens.border, line));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kRadius, kRadius);
    if (showsKeyboardFocus(this)) {
        painter.setPen(QPen(tokens.ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), kRadius - 2, kRadius - 2);
    }

    const QRectF mark(space::lg, (height() - kMark) / 2.0, kMark, kMark);
    const QColor markColor = glyphColor(m_chosen ? tokens.primary : tokens.mutedForeground);
    painter.setPen(QPen(markColor, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The 0.75 inset keeps the 1.5 outline within the 16 square; the inner dot, inset by 4, is 8
    // across.
    painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(markColor);
        painter.drawEllipse(mark.adjusted(4, 4, -4, -4));
    }

    const qreal x = mark.right() + space::md;
    const QRectF textBox(x, 0, width() - x - space::lg, height());
    painter.setFont(pillFont());
    painter.setPen(glyphColor(tokens.foreground));
    const QString shown = QFontMetricsF(pillFont()).elidedText(text(), Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

} // namespace rurevuru::creator

#include "moc_source_pill.cpp"
