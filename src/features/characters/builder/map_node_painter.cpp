/*
 * Draws one map node as a filled, outlined box with one or two centred lines of text. The short
 * paint works out the box and the border colour from the node and hands over to the long one,
 * which does all the drawing and also serves callers that bring their own box and border. Fonts
 * are rebuilt on every call, and the painter's pen, brush and font stay changed afterwards.
 */
#include "features/characters/builder/map_node_painter.h"

#include "theme/app_tokens.h"
#include "theme/kept_text.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace rurevuru::builder {

namespace {

constexpr double kStrokeOpacity = 0.55;
constexpr double kFillOpacity = 0.12;
constexpr double kLineGap = 2;

// 0 stands for a kind without a colour, so pure black written as 0x000000 could not be used in the
// table.
QRgb kindColour(const QString& kind)
{
    // clang-format off
    static const std::pair<const char*, QRgb> colours[] = {
        {"race",       0x16A34A}, {"hub",   0x16A34A}, {"subrace", 0x16A34A},
        {"class",      0xDC2626}, {"background", 0xD97706}, {"skill", 0x2563EB},
        {"gear",       0x78716C}, {"magic", 0x7C3AED},
    };
    // clang-format on
    for (const auto& [name, colour] : colours) {
        if (kind == QLatin1String(name))
            return colour;
    }
    return 0;
}

QFont sizedFont(TypeRole role, double pixels, bool bold)
{
    QFont font = roleFont(role);
    // A node's text scales with its node as the map zooms, so only face and weight come from the role.
    font.setPixelSize(int(pixels));
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace

QColor MapNodePainter::stroke(const QString& kind, bool selected, const AppTokens& tokens)
{
    // Tested before the kind's colour, so a selected node gives up its own colour for primary.
    if (selected || kind == QLatin1String("you"))
        return tokens.primary;
    const QRgb colour = kindColour(kind);
    if (colour == 0)
        return tokens.border;
    // The table values carry no alpha; fromRgb ignores that and yields an opaque colour, which the
    // opacity then thins.
    return withOpacity(QColor::fromRgb(colour), kStrokeOpacity);
}

void MapNodePainter::paint(QPainter& painter, const MapNode& node, const AppTokens& tokens)
{
    paint(painter, node, node.rect(), stroke(node.kind, node.selected, tokens), tokens);
}

void MapNodePainter::paint(QPainter& painter, const MapNode& node, const QRectF& box, const QColor& border,
                           const AppTokens& tokens)
{
    const bool you = node.kind == QLatin1String("you");
    const bool strong = you || node.selected;
    const double width = strong ? 2 : 1;
    QPainterPath path;
    // A pen is centred on its path, so insetting by half the width keeps the outline within the
    // box: at width 2, a 118 by 40 box gets a 116 by 38 path.
    path.addRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), kRadius, kRadius);
    // The tint lies over the card colour, so edges behind the box never show through it.
    painter.fillPath(path, tokens.card);
    if (strong)
        painter.fillPath(path, withOpacity(tokens.primary, kFillOpacity));
    painter.setPen(QPen(border, width));
    // drawPath also fills with the current brush, which would cover the fills above.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    const QFont labelFont = sizedFont(TypeRole::Strong, you ? kYouLabelPixels : kLabelPixels, true);
    const QFont subFont = sizedFont(TypeRole::Caption, 10, false);
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF subMetrics(subFont);
    const double textWidth = box.width() - 2 * kPaddingX;
    double textHeight = labelMetrics.height();
    // A sublabel that is set but empty still takes its line.
    if (node.sublabel)
        textHeight += kLineGap + subMetrics.height();
    // Centres both lines as one block: with heights 15 and 12 and the gap of 2, the text starts
    // 14.5 above the box's centre.
    double top = box.center().y() - textHeight / 2;

    painter.setFont(labelFont);
    painter.setPen(tokens.foreground);
    const QRectF labelBox(box.left() + kPaddingX, top, textWidth, labelMetrics.height());
    drawTextKept(painter, labelBox, Qt::AlignCenter, elidedKept(labelFont, node.label, textWidth));
    if (!node.sublabel)
        return;
    top += labelMetrics.height() + kLineGap;
    painter.setFont(subFont);
    painter.setPen(tokens.mutedForeground);
    drawTextKept(painter, QRectF(box.left() + kPaddingX, top, textWidth, subMetrics.height()),
                 Qt::AlignCenter, elidedKept(subFont, *node.sublabel, textWidth));
}

} // namespace rurevuru::builder
