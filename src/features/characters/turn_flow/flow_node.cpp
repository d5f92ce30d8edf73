/*
 * A button drawn as a coloured box that sizes itself to its label, wrapping when it is given less
 * width. The tappable flag, fixed at construction, decides focus, cursor, hit testing and the
 * hover and focus looks, so a box that is not tappable serves as a plain badge.
 */
#include "features/characters/turn_flow/flow_node.h"

#include "theme/app_tokens.h"
#include "theme/focus_ring.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

FlowNode::FlowNode(const QString& label, NodeKind kind, bool tappable, bool stretch, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_tappable(tappable)
{
    setText(label);
    setAccessibleName(label);
    setFont(roleFont(TypeRole::Strong));
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    // Maximum makes the hint's width the upper limit but lets the box shrink; Expanding lets it
    // fill the column.
    QSizePolicy policy(stretch ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowNode::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

// The kind affects colours alone, so no new layout is needed.
void FlowNode::setKind(NodeKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

QSize FlowNode::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // A text 71.3 wide gives 72 + 24 + 2 = 98, which leaves 74 inside the padding, so the label
    // stays on one line at its own hint.
    const int width = int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPadX + 2;
    return {width, heightForWidth(width)};
}

QSize FlowNode::minimumSizeHint() const
{
    // A long label wraps rather than widening a narrow column.
    const QFontMetricsF metrics(font());
    // The width of a sample word is the floor for long labels; a shorter label keeps its own
    // smaller hint.
    const int width =
        qMin(sizeHint().width(),
             int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Shield")))) + 2 * kPadX + 2);
    // The height of one line: a layout takes the larger of the two hints.
    return {width, sizeHint().height()};
}

int FlowNode::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, qMax(1, width - 2 * kPadX), 10000), kTextFlags, text());
    // The font's height is the least, so an empty label, as GuideStep's badge has at first, still
    // gets a box one line high.
    return int(std::ceil(qMax(bounds.height(), metrics.height()))) + 2 * kPadY;
}

// Refusing the hit keeps the mouse from pressing a plain box; its NoFocus policy keeps Tab from
// reaching it.
bool FlowNode::hitButton(const QPoint& pos) const
{
    return m_tappable && QAbstractButton::hitButton(pos);
}

void FlowNode::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void FlowNode::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void FlowNode::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = nodeColor(m_kind, tokens.muted);
    // Hover is tracked for all boxes, but only a tappable one brightens, by 15 %.
    if (m_tappable && (m_hovered || isDown()))
        fill = fill.lighter(115);
    painter.setPen(QPen(m_tappable && showsKeyboardFocus(this) ? tokens.ring : tokens.border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kRadius, kRadius);
    // The kinds are dark in both themes; the end of the turn is laid over the theme's muted
    // colour and takes the theme's text colour.
    painter.setPen(m_kind == NodeKind::end ? tokens.foreground : QColor(Qt::white));
    painter.setFont(font());
    painter.drawText(QRectF(rect()).adjusted(kPadX, kPadY, -kPadX, -kPadY), kTextFlags, text());
}

} // namespace rurevuru

#include "moc_flow_node.cpp"
