/*
 * Pins one dimension to a single pixel, leaves the other to the layout, and looks the border
 * colour up at each paint.
 */
#include "widgets/hairline.h"

#include "theme/app_tokens.h"
#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), tokensFor(this).border);
}

} // namespace rurevuru
