#include "features/one_shot/plain_check.h"

#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>

namespace rurevuru {

namespace {
constexpr int kBox = 18;
constexpr int kGap = space::mdLg;
} // namespace

PlainCheck::PlainCheck(const QString& label, bool value, QWidget* parent)
    : QAbstractButton(parent), m_value(value)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(label);
    m_label = new TextLabel(label, TextRole::BodyMedium, this);
    m_label->setTextFont(roleFont(TypeRole::Body));
    m_label->setLineHeight(1.35);
    m_label->setColorToken(&AppTokens::foreground);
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
    const QSize label = m_label->sizeHint();
    return QSize(kBox + kGap + label.width(), std::max(kBox, label.height()));
}

QSize PlainCheck::minimumSizeHint() const
{
    return QSize(kBox + kGap, sizeHint().height());
}

void PlainCheck::resizeEvent(QResizeEvent*)
{
    const int h = m_label->sizeHint().height();
    m_label->setGeometry(kBox + kGap, (height() - h) / 2, std::max(0, width() - kBox - kGap), h);
}

void PlainCheck::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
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

} // namespace rurevuru

#include "moc_plain_check.cpp"
