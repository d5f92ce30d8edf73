/*
 * A button that paints itself and works out its height from the width it is given. The setters
 * skip unchanged values, then ask for a repaint, and for a new layout where the text has changed.
 * Measuring and painting share textHeight, the paddings and the text flags, so a change to one of
 * these reaches both and the text keeps fitting its tile.
 */
#include "features/characters/turn_flow/choice_tile.h"

#include "theme/app_tokens.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPad = space::lg;
constexpr int kGap = space::xs;
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The width is kept at 1 or more, for tiles narrower than their padding, and the tall rectangle
// leaves room to wrap. Rounding up avoids cutting off a fraction of a line.
qreal textHeight(const QFont& font, const QString& text, qreal width)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.boundingRect(QRectF(0, 0, qMax(1.0, width), 100000), kFlags, text).height());
}

} // namespace

ChoiceTile::ChoiceTile(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover); // repaints as the pointer comes and goes
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(roleFont(TypeRole::Strong));
    // The vertical policy is fixed, so the height follows heightForWidth instead of stretching
    // with spare room.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChoiceTile::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void ChoiceTile::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    setAccessibleDescription(description);
    updateGeometry();
    update();
}

// Only colours change here, so a repaint is enough and the layout is not asked again.
void ChoiceTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize ChoiceTile::sizeHint() const
{
    // The height of a label and a description on one line each: a layout takes a fixed
    // height's hint as its least, and the height at the real width comes from heightForWidth.
    return {360, heightForWidth(QWIDGETSIZE_MAX / 2)};
}

QSize ChoiceTile::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

// A label 20 high and a description 17 high give 20 + kGap + 17 + 2 * kPad. Without a description
// the gap is dropped too.
int ChoiceTile::heightForWidth(int width) const
{
    const qreal inner = width - 2 * kPad;
    qreal height = textHeight(font(), text(), inner);
    if (!m_description.isEmpty())
        height += kGap + textHeight(roleFont(TypeRole::Detail), m_description, inner);
    return int(height) + 2 * kPad;
}

void ChoiceTile::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, the 1-pixel outline falls on whole pixels and stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // isDown covers a press from the keyboard, when the pointer may be elsewhere.
    const bool hot = underMouse() || isDown();
    if (m_selected) {
        painter.setPen(QPen(tokens.primary, 1));
        painter.setBrush(withOpacity(tokens.primary, 0.12));
    } else {
        painter.setPen(QPen(showsKeyboardFocus(this) ? tokens.ring : tokens.border, 1));
        painter.setBrush(withOpacity(tokens.muted, hot ? 0.6 : 0.35));
    }
    painter.drawRoundedRect(box, kRadius, kRadius);

    const qreal inner = width() - 2 * kPad;
    // The label may wrap, so its measured height decides where the description starts.
    const qreal labelHeight = textHeight(font(), text(), inner);
    painter.setPen(tokens.foreground);
    painter.setFont(font());
    painter.drawText(QRectF(kPad, kPad, inner, labelHeight), kFlags, text());
    if (!m_description.isEmpty()) {
        const QFont small = roleFont(TypeRole::Detail);
        painter.setFont(small);
        painter.setPen(tokens.mutedForeground);
        painter.drawText(
            QRectF(kPad, kPad + labelHeight + kGap, inner, textHeight(small, m_description, inner)), kFlags,
            m_description);
    }
}

} // namespace rurevuru

#include "moc_choice_tile.cpp"
