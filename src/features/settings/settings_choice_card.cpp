/*
 * Draws a selectable card and animates it between its resting and selected looks. selection() is
 * the one number behind the look: painting blends the fill, border and shadow by it, and
 * setSelected() starts the animation that moves it. The icon and the two labels are child widgets
 * placed by hand on resize, with the same sums that heightForWidth() uses, so the two have to
 * change together.
 */
#include "features/settings/settings_choice_card.h"

#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kTitleGap = space::md;
constexpr int kSubtitleGap = space::xs;

std::vector<BoxShadow> liftShadows(const QColor& foreground)
{
    return BoxShadowPainter::elevationShadows(1, withOpacity(foreground, 0.04));
}

} // namespace

SettingsChoiceCard::SettingsChoiceCard(IconId icon, const QString& title, const QString& subtitle,
                                       bool selected, QWidget* parent)
    : QAbstractButton(parent), m_icon(new IconView(icon, kIconSize, &AppTokens::foreground, this)),
      m_title(new TextLabel(this)), m_subtitle(new TextLabel(this)), m_turn(new QVariantAnimation(this)),
      m_selected(selected)
{
    // paintEvent() does not draw the button's text; the visible title is the label's.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setCursor(Qt::PointingHandCursor);
    // The card takes focus by Tab but not by a click.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_title->setText(title);
    applyRole(m_title, TypeRole::Strong);
    m_title->setWordWrap(true);
    m_subtitle->setText(subtitle);
    applyRole(m_subtitle, TypeRole::Detail);
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setWordWrap(true);
    // Mouse events pass through the icon and labels to the button beneath, so that a click on them
    // counts as a click on the card.
    for (QWidget* child :
         {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_subtitle)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_turn->setDuration(kTransitionMs);
    // Placeholders for the first run: setSelected() sets both ends before each start.
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QString SettingsChoiceCard::title() const
{
    return m_title->text();
}

QString SettingsChoiceCard::subtitle() const
{
    return m_subtitle->text();
}

void SettingsChoiceCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // Read before m_selected changes and the animation stops, since selection() would then give
    // the settled value. A card deselected at 0.4 on its way up runs from 0.4 to 0 instead of
    // jumping to 1 first.
    const qreal from = selection();
    m_selected = selected;
    m_turn->stop();
    // A card that is not on screen skips the animation; with it stopped, selection() follows
    // m_selected at once.
    if (isVisible()) {
        m_turn->setStartValue(from);
        m_turn->setEndValue(selected ? 1.0 : 0.0);
        m_turn->start();
    }
    update();
}

qreal SettingsChoiceCard::selection() const
{
    if (m_turn->state() == QAbstractAnimation::Running)
        return m_turn->currentValue().toReal();
    return m_selected ? 1.0 : 0.0;
}

QRectF SettingsChoiceCard::boxRect() const
{
    // The lifted look needs room for its shadow; every card keeps it, so that selecting one
    // never moves its outline.
    const QMarginsF room = BoxShadowPainter::shadowExtent(liftShadows(Qt::black));
    return QRectF(rect()).marginsRemoved(QMarginsF(0, 0, 0, std::ceil(room.bottom())));
}

int SettingsChoiceCard::heightForWidth(int width) const
{
    // At a width of 240 the text gets 240 − 2 × 14 = 212. The floor of 1 keeps the width given to
    // the labels positive when the card is 28 wide or less.
    const int inner = qMax(1, width - 2 * kPadding);
    const QMarginsF room = BoxShadowPainter::shadowExtent(liftShadows(Qt::black));
    return kPadding + kIconSize + kTitleGap + m_title->heightForWidth(inner) + kSubtitleGap +
           m_subtitle->heightForWidth(inner) + kPadding + int(std::ceil(room.bottom()));
}

QSize SettingsChoiceCard::sizeHint() const
{
    return {240, heightForWidth(240)};
}

QSize SettingsChoiceCard::minimumSizeHint() const
{
    // Just wide enough for the icon between its paddings, 2 × 14 + 18 = 46; the labels then wrap
    // within 18.
    return {2 * kPadding + kIconSize, heightForWidth(2 * kPadding + kIconSize)};
}

void SettingsChoiceCard::placeChildren()
{
    const int inner = qMax(1, width() - 2 * kPadding);
    int y = kPadding;
    m_icon->setGeometry(kPadding, y, kIconSize, kIconSize);
    y += kIconSize + kTitleGap;
    const int titleHeight = m_title->heightForWidth(inner);
    m_title->setGeometry(kPadding, y, inner, titleHeight);
    y += titleHeight + kSubtitleGap;
    // Ends one padding above the room kept for the shadow, which makes up the rest of the card's
    // height.
    m_subtitle->setGeometry(kPadding, y, inner, m_subtitle->heightForWidth(inner));
}

void SettingsChoiceCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

void SettingsChoiceCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsChoiceCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SettingsChoiceCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    const qreal t = selection();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // Painted first, so that the box covers the part of the shadow beneath it. Halfway through the
    // change each shadow has half its alpha.
    if (t > 0) {
        std::vector<BoxShadow> shadows = liftShadows(tokens.foreground);
        for (BoxShadow& shadow : shadows)
            shadow.color.setAlphaF(shadow.color.alphaF() * t);
        BoxShadowPainter::paint(painter, box, kRadius, shadows);
    }
    const QColor fill = lerpColor(tokens.card, tokens.accent, t);
    QColor border = lerpColor(tokens.border, tokens.foreground, t);
    // The focus ring's color replaces the blended border, selected or not.
    if (showsKeyboardFocus(this))
        border = tokens.ring;
    paintRoundedBox(painter, box, kRadius, fill, border);
    // The tap highlight keeps to the rounded outline.
    if (isEnabled() && (m_hovered || isDown())) {
        // Set in by 1 on each side, with the radius cut from 8 to 7 to stay parallel to the
        // outline. Pressing wins over hovering, 0.08 against 0.04.
        QPainterPath outline;
        outline.addRoundedRect(box.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        painter.fillPath(outline, withOpacity(tokens.foreground, isDown() ? 0.08 : 0.04));
    }
}

} // namespace rurevuru

#include "moc_settings_choice_card.cpp"
