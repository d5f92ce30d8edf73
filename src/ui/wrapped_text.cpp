/*
 * Measures and draws wrapped text through one shared pass, layOut, so that a height measured for a
 * width fits what is drawn at it.
 */
#include "ui/wrapped_text.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace rurevuru {

namespace {

// Lays the text out in lines of the width; returns the height they take.
qreal layOut(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A column of zero or negative width is laid out as one pixel.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

int wrappedTextHeight(const QFont& font, const QString& text, int width)
{
    QTextLayout layout(text, font);
    return int(std::ceil(layOut(layout, width)));
}

int layOutWrapped(QTextLayout& layout, int width)
{
    return int(std::ceil(layOut(layout, width)));
}

void drawWrappedText(QPainter& painter, const QFont& font, const QRect& rect, const QString& text)
{
    QTextLayout layout(text, font);
    layOut(layout, rect.width());
    // The rectangle's height is not used: text taller than it runs on below the bottom edge.
    layout.draw(&painter, rect.topLeft());
}

} // namespace rurevuru
