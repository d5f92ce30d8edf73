/*
 * A painted button showing one line of text with an arrow at its right end. The name is held as
 * the button's own text, from which both the size hint and the painting work.
 */
#include "features/characters/list/shared_sheet_line.h"

#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

namespace rurevuru::characterlist {

namespace {
constexpr int kIcon = 16;
}

SharedSheetLine::SharedSheetLine(QWidget* parent) : PaintedButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(roleFont(TypeRole::Body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SharedSheetLine::setName(const QString& name)
{
    if (name == text())
        return;
    setText(name);
    setAccessibleName(name);
    // The preferred width depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize SharedSheetLine::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up, so that a text 80.2 pixels wide gets 81 and is not cut at its preferred size.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * space::lg + space::md + kIcon, kHeight};
}

QSize SharedSheetLine::minimumSizeHint() const
{
    // Leaves out the text, so a long name can't force the list wider; it is cut with an ellipsis
    // instead.
    return {2 * space::lg + kIcon, kHeight};
}

void SharedSheetLine::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, isActive());
    const QRectF iconBox(width() - space::lg - kIcon, (height() - kIcon) / 2.0, kIcon, kIcon);
    // At the minimum width the arrow starts at space::lg, which would make this width negative; it
    // is held at zero.
    const QRectF textBox(space::lg, 0, qMax(0.0, iconBox.left() - space::md - space::lg), height());
    painter.setFont(font());
    painter.setPen(tokens.foreground);
    const QFontMetricsF metrics(font());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
    Icons::paint(painter, iconBox, IconId("chevron-right"), tokens.mutedForeground, kIcon);
}

} // namespace rurevuru::characterlist

#include "moc_shared_sheet_line.cpp"
