/*
 * Paints the form's header as a single button with an icon and a title. sizeHint(), iconRect() and
 * paintEvent() share the same constants, so a change to the spacing reaches all three.
 */
#include "features/sessions/poll_form_header.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetrics>
#include <QPainter>

namespace rurevuru {
namespace {

constexpr int kPad = 8;
constexpr int kIconSize = 16;
constexpr int kGap = 8;

QFont titleFont()
{
    return roleFont(TypeRole::Strong);
}

QString title()
{
    return QStringLiteral("New poll");
}

} // namespace

PollFormHeader::PollFormHeader(QWidget* parent) : PaintedButton(parent)
{
    // The title is only painted, so assistive tools need it as the accessible name.
    setAccessibleName(title());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

QSize PollFormHeader::sizeHint() const
{
    // The paddings, icon and gap take 8 + 16 + 8 + 8 = 40 pixels; a title 60 wide gives a hint of
    // 100.
    return {kPad + kIconSize + kGap + QFontMetrics(titleFont()).horizontalAdvance(title()) + kPad, kHeight};
}

QSize PollFormHeader::minimumSizeHint() const
{
    return sizeHint();
}

QRect PollFormHeader::iconRect() const
{
    // At the fixed height of 36 the icon's top is (36 - 16) / 2 = 10.
    return {kPad, (height() - kIconSize) / 2, kIconSize, kIconSize};
}

void PollFormHeader::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isActive();
    paintFill(painter, tokens, active);
    const QColor ink = glyphColor(active ? tokens.accentForeground : tokens.foreground);
    Icons::paint(painter, QRectF(iconRect()), IconId("vote"), ink, kIconSize);
    painter.setFont(titleFont());
    painter.setPen(ink);
    // QRect::right() is the last pixel inside, here 8 + 16 - 1 = 23, so the text starts at 23 + 1
    // + 8 = 32.
    const QRect text(iconRect().right() + 1 + kGap, 0, width() - iconRect().right() - kGap - kPad, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont()).elidedText(title(), Qt::ElideRight, text.width()));
}

} // namespace rurevuru

#include "moc_poll_form_header.cpp"
