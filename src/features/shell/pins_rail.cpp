#include "features/shell/pins_rail.h"

#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

PinsRail::PinsRail(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pinsRail"));
    setFixedWidth(kWidth);
}

void PinsRail::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), tokens.sidebar);
    painter.fillRect(QRect(0, 0, 1, height()), tokens.sidebarBorder);
}

} // namespace rurevuru

#include "moc_pins_rail.cpp"
