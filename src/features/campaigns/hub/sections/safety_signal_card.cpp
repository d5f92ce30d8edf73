/*
 * Draws a clickable card whose fill and border fade between an unselected and a selected look. The
 * state is held twice: m_selected is the target and changes at once, while m_blend runs towards it
 * and is what paintEvent() uses. A click does not select the card by itself; its owner calls
 * setSelected().
 */
#include "features/campaigns/hub/sections/safety_signal_card.h"

#include "theme/app_theme.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace rurevuru {

namespace {

// Blends each channel, alpha included, in a straight line: t = 0 gives from, t = 1 gives to, and a
// red of 0.2 going to 0.6 is 0.4 at t = 0.5.
QColor mix(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace

// The blend starts at its end value, so a card made as selected appears that way without an
// animation.
SafetySignalCard::SafetySignalCard(const QString& label, IconId icon, const QString& description,
                                   bool selected, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_selected(selected), m_blend(selected ? 1 : 0),
      m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("safetySignal-") + label);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    column->setSpacing(0);
    auto* glyph = new IconView(icon, 18);
    // The icon and both labels let the mouse through, so a click on them reaches the card, which
    // is the button.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(glyph, 0, Qt::AlignLeft);
    column->addSpacing(space::md);
    auto* title = new TextLabel(label, TextRole::BodyMedium);
    title->setTextFont(roleFont(TypeRole::Strong));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    column->addSpacing(space::xs);
    auto* text = new TextLabel(description, TextRole::BodyMedium);
    text->setTextFont(roleFont(TypeRole::Caption));
    text->setLineHeight(1.3);
    text->setColorToken(&AppTokens::mutedForeground);
    text->setWordWrap(true);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(text);
    // Takes up the spare height when the card is made taller than its text needs, keeping the
    // contents at the top.
    column->addStretch(1);
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_blend = value.toReal();
        update();
    });
}

void SafetySignalCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_animation->stop();
    m_animation->setStartValue(m_blend);
    m_animation->setEndValue(selected ? 1.0 : 0.0);
    m_animation->start();
}

int SafetySignalCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize SafetySignalCard::sizeHint() const
{
    return layout()->sizeHint();
}

void SafetySignalCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel border inside the widget: at a width of 100 the
    // path runs from 0.5 to 99.5 and the pen covers 0 to 100.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, mix(tokens.card, tokens.accent, m_blend));
    painter.setPen(QPen(mix(tokens.border, tokens.primary, m_blend), 1));
    painter.drawPath(path);
}

} // namespace rurevuru

#include "moc_safety_signal_card.cpp"
