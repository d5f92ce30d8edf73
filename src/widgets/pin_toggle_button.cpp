/*
 * Shows a pin whose colour, tooltip and accessible name follow one flag, which after construction
 * only setPinned changes, so a press alone leaves the look as it is.
 */
#include "widgets/pin_toggle_button.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

PinToggleButton::PinToggleButton(bool pinned, QWidget* parent) : PaintedButton(parent), m_pinned(pinned)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The flag already holds its value here, so setPinned would return early; the texts are set
    // directly.
    showState();
}

void PinToggleButton::setPinned(bool pinned)
{
    // Pages hand the flag over on every store change; only a real change repaints.
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    showState();
}

void PinToggleButton::showState()
{
    setToolTip(m_pinned ? QStringLiteral("Unpin from sidebar") : QStringLiteral("Pin to right sidebar"));
    // Copies the tooltip set just above, so the order matters.
    setAccessibleName(toolTip());
    update();
}

void PinToggleButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, isActive());
    Icons::paint(painter, QRectF(rect()), IconId(IconName::pin),
                 glyphColor(m_pinned ? tokens.primary : tokens.mutedForeground), 16);
}

} // namespace rurevuru

#include "moc_pin_toggle_button.cpp"
