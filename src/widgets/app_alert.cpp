/*
 * Lays out an icon beside a wrapping message and paints a rounded, bordered box behind both. The
 * height follows from the width, so the size policy, heightForWidth and the geometry update after
 * a text change have to work together.
 */
#include "widgets/app_alert.h"

#include "theme/box_shadow_painter.h"
#include "theme/icon_view.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>

namespace rurevuru {

AppAlert::AppAlert(const QString& message, bool destructive, QWidget* parent)
    : QWidget(parent), m_destructive(destructive)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    auto* icon = new IconView(IconId(IconName::alert), 16, &AppTokens::destructive, this);
    // The icon sits on the first text line (body medium: 21 high).
    auto* iconBox = new QWidget(this);
    auto* iconLayout = new QVBoxLayout(iconBox);
    // Two pixels down, the 16 high icon has its middle at 10, close to the text line's 10.5.
    iconLayout->setContentsMargins(0, 2, 0, 0);
    iconLayout->addWidget(icon);
    iconLayout->addStretch(1);
    iconBox->setFixedWidth(16);
    row->addWidget(iconBox);
    m_message = new TextLabel(message, TextRole::BodyMedium, this);
    m_message->setColorToken(&AppTokens::mutedForeground);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1, Qt::AlignTop);
}

QString AppAlert::message() const
{
    return m_message->text();
}

void AppAlert::setMessage(const QString& message)
{
    m_message->setText(message);
    // The new text may wrap to another number of lines, so the parent layout has to ask for the
    // height again.
    updateGeometry();
}

int AppAlert::heightForWidth(int width) const
{
    // Margins and icon are counted in: at a width of 300 the message wraps within 300 - 32 - 16 -
    // 10 = 242 pixels.
    return layout()->totalHeightForWidth(width);
}

void AppAlert::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), 10, t.card, lerpColor(t.destructive, t.border, 0.55));
}

} // namespace rurevuru

#include "moc_app_alert.cpp"
