#include "features/one_shot/plain_check.h"

#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {
constexpr int kBox = 18;
constexpr int kGap = space::mdLg;
constexpr qreal kLineHeight = 1.35;

qreal pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}
} // namespace

PlainCheck::PlainCheck(const QString& label, bool value, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_font(roleFont(TypeRole::Body)), m_value(value)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(label);
    // The label is drawn here rather than by a child label: a widget fewer to make, style and
    // lay out as the form opens. It stands as a one-line label would, centred on the box.
    const QFontMetricsF metrics(m_font);
    m_labelWidth = oneLineAdvance(label, m_font);
    m_labelHeight = int(std::ceil(qMax(pixelSizeOf(m_font) * kLineHeight, metrics.height())));
    connect(this, &QAbstractButton::clicked, this, [this] { emit changed(!m_value); });
}

void PlainCheck::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize PlainCheck::sizeHint() const
{
    return QSize(kBox + kGap + int(std::ceil(m_labelWidth)), std::max(kBox, m_labelHeight));
}

QSize PlainCheck::minimumSizeHint() const
{
    return QSize(kBox + kGap, sizeHint().height());
}

QRect PlainCheck::labelRect() const
{
    return QRect(kBox + kGap, (height() - m_labelHeight) / 2, std::max(0, width() - kBox - kGap),
                 m_labelHeight);
}

void PlainCheck::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    paintLabel(painter, t.foreground);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.75, (height() - kBox) / 2.0 + 0.75, kBox - 1.5, kBox - 1.5);
    painter.setPen(QPen(showsKeyboardFocus(this) ? t.ring : t.input, 1.5));
    painter.setBrush(m_value ? t.primary : Qt::transparent);
    painter.drawRoundedRect(box, 4, 4);
    if (m_value) {
        painter.setPen(QPen(t.primaryForeground, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = box.center();
        const QPointF tick[3] = {c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4.5, -3.5)};
        painter.drawPolyline(tick, 3);
    }
}

void PlainCheck::paintLabel(QPainter& painter, const QColor& color) const
{
    const QRect rect = labelRect();
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(m_font);
    painter.setPen(color);
    const QFontMetricsF metrics(m_font);
    const qreal box = pixelSizeOf(m_font) * kLineHeight;
    // The first line's box may be shorter than the font's own height: the glyphs are then
    // pushed down so that no accent or descender is cut.
    const qreal lead = qMax<qreal>(0, (metrics.height() - box) / 2);
    const qreal baseline = lead + (box - metrics.height()) / 2 + metrics.ascent();
    const QString shown =
        m_labelWidth <= rect.width() ? m_label : metrics.elidedText(m_label, Qt::ElideRight, rect.width());
    painter.drawText(QPointF(rect.x(), rect.y() + baseline), shown);
    painter.restore();
}

} // namespace rurevuru

#include "moc_plain_check.cpp"
