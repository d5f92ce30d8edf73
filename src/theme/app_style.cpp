/*
 * Lays the application's own controls over Qt's Fusion style and hands the rest to it. One
 * function derives the scroll bar's geometry for both painting and subControlRect, so the handle
 * on screen and the area the mouse grabs stay the same. Painting splits a bar into a plain middle
 * and two antialiased ends that never overlap, because the colours are see-through and a pixel
 * covered twice would come out darker. Colours are looked up per widget at each paint, and polish
 * marks the widget with its look, by which the style sheet picks its rules.
 */
#include "theme/app_style.h"

#include "theme/icons.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <climits>
#include <cmath>

namespace rurevuru {
namespace {

// Reaches the layout through pixelMetric; the painting code takes its thickness from the rectangle
// it is given and only clamps the radius to it.
constexpr int kScrollBarThickness = 8;
constexpr int kScrollBarRadius = 4;
// Both scrollBarRect and pixelMetric use this minimum, so Qt is told the same limit that the
// handle is drawn with.
constexpr int kScrollBarSliderMin = 24;
constexpr double kGrooveOpacity = 0.40;
constexpr double kHandleOpacity = 0.35;
// Qt's raster engine hands a see-through fill of about a hundred device rows or more to its
// thread pool and waits for it; on the interface thread that wake and wait costs far more than
// the few thousand pixels of a bar. Shorter bands are blended in place.
constexpr qreal kMaxBlendRows = 64;

// Fills rect with a flat colour, in bands short enough to stay on the calling thread. Blending
// (rather than a colour pre-mixed with one assumed surface) keeps the bar right over cards,
// dialogs and the sidebar alike.
void fillFlat(QPainter& painter, const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    if (color.alpha() == 255) {
        painter.fillRect(rect, color);
        return;
    }
    // Rows are counted on the device: a high-density screen or a scaled painter makes more.
    const QTransform device = painter.deviceTransform();
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    // The larger of the factors wins; they are not multiplied. At a scale of 2 a band is 64 / 2 =
    // 32 logical rows, so a bar 100 rows high is filled as 32, 32, 32 and 4. The outer max keeps
    // the band at one row or more, without which the loop would not advance.
    const qreal scale = std::max({qreal(1), ratio, std::abs(device.m22()), std::abs(device.m12())});
    const int band = std::max(1, int(kMaxBlendRows / scale));
    // Bands must meet without overlapping, or a see-through colour would show stripes.
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 when the final band is
    // cut short.
    for (int y = rect.top(); y <= rect.bottom(); y += band)
        painter.fillRect(QRect(rect.left(), y, rect.width(), std::min(band, rect.bottom() + 1 - y)), color);
}

// One rounded end of a bar: the corners of `rect` on its start (top or left) or end side,
// `radius` deep along the bar.
QPainterPath capPath(const QRectF& r, qreal radius, bool horizontal, bool start)
{
    // Qt measures arc angles counter-clockwise from three o'clock, so each -90 sweep turns
    // clockwise through one corner. arcTo joins the two arcs with a straight line when the bar is
    // thicker than 2 * radius, and closing the path makes the flat edge that meets the middle.
    const qreal d = 2 * radius;
    QPainterPath path;
    if (!horizontal && start) {
        path.moveTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else if (!horizontal) {
        path.moveTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else if (start) {
        path.moveTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.moveTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    }
    path.closeSubpath();
    return path;
}

// A flat bar with fully rounded ends. Only the small ends are drawn antialiased; the long
// straight middle is a plain rectangle fill.
void paintPill(QPainter& painter, const QRect& rect, const QColor& color, bool horizontal)
{
    if (rect.isEmpty())
        return;
    const int thickness = horizontal ? rect.height() : rect.width();
    const int length = horizontal ? rect.width() : rect.height();
    // A bar 8 thick and 100 long gets radius 4: two ends of 4 and a middle of 92. One only 8 long
    // has an empty middle, which fillFlat skips, and one a single pixel thick gets radius 0 and
    // stays a plain rectangle.
    const int radius = std::min({kScrollBarRadius, thickness / 2, length / 2});
    if (radius <= 0) {
        fillFlat(painter, rect, color);
        return;
    }
    fillFlat(painter,
             horizontal ? rect.adjusted(radius, 0, -radius, 0) : rect.adjusted(0, radius, 0, -radius), color);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // QRectF's right() and bottom() are the true outer edges, one more than QRect's, which capPath
    // relies on to line up with the middle.
    const QRectF frame(rect);
    painter.drawPath(capPath(frame, radius, horizontal, true));
    painter.drawPath(capPath(frame, radius, horizontal, false));
    painter.restore();
}

// Splits the track along its length into the page area before the handle, the handle and the page
// area after it. For a track of 200, a range of 0 to 300 and a page of 100, the handle is 100 *
// 200 / 400 = 50 long; at position 150 it starts at 75, leaving 75 on either side.
QRect scrollBarRect(const QStyleOptionSlider& bar, QStyle::SubControl sub)
{
    const QRect whole = bar.rect;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    int sliderLength = length;
    if (bar.maximum != bar.minimum) {
        // Widened to 64 bits because maximum - minimum, and the product below, can exceed an int.
        const qint64 range = qint64(bar.maximum) - bar.minimum;
        sliderLength = int(qint64(bar.pageStep) * length / (range + bar.pageStep));
        if (sliderLength < kScrollBarSliderMin || range > INT_MAX / 2)
            sliderLength = kScrollBarSliderMin;
        // Applied after the minimum, so on a track shorter than 24 the handle fills the track
        // instead of sticking out.
        sliderLength = std::min(sliderLength, length);
    }
    const int sliderStart = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                            length - sliderLength, bar.upsideDown);
    auto along = [&](int from, int size) {
        return horizontal ? QRect(whole.left() + from, whole.top(), size, whole.height())
                          : QRect(whole.left(), whole.top() + from, whole.width(), size);
    };
    QRect result;
    switch (sub) {
    case QStyle::SC_ScrollBarGroove:
        result = whole;
        break;
    case QStyle::SC_ScrollBarSlider:
        result = along(sliderStart, sliderLength);
        break;
    case QStyle::SC_ScrollBarSubPage:
        result = along(0, sliderStart);
        break;
    case QStyle::SC_ScrollBarAddPage:
        result = along(sliderStart + sliderLength, length - sliderStart - sliderLength);
        break;
    default: // no arrow buttons, and nothing jumps to the first or last page
        return {};
    }
    // The parts were laid out left to right; this mirrors them inside the bar for right-to-left
    // layouts.
    return QStyle::visualRect(bar.direction, whole, result);
}

} // namespace

// The proxy takes ownership of the Fusion style it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void paintCheckBox(QPainter& painter, const QRectF& box, bool checked, const AppTokens& tokens,
                   qreal outlineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the frame moves in by half the outline: a 16-pixel box with a
    // 1-pixel outline is stroked along 0.5 to 15.5 and stays inside the box.
    const qreal inset = outlineWidth / 2;
    const QRectF frame = box.adjusted(inset, inset, -inset, -inset);
    if (checked) {
        painter.setPen(QPen(tokens.primary, outlineWidth));
        painter.setBrush(tokens.primary);
    } else {
        painter.setPen(QPen(tokens.input, outlineWidth));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(frame, 4, 4);
    painter.restore();
    if (checked)
        Icons::paint(painter, box, IconId(IconName::check), tokens.primaryForeground, box.width() - 4);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const AppTokens& tokens = tokensFor(widget);
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        paintCheckBox(*painter, QRectF(option->rect), option->state & State_On, tokens);
        return;
    case PE_IndicatorRadioButton: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool on = option->state & State_On;
        // One pixel of room holds the outer half of the 1.5-pixel pen, 0.75, within the option's
        // rectangle.
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        painter->setPen(QPen(on ? tokens.primary : tokens.mutedForeground, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(tokens.primary);
            // The radii are a quarter of the ring: a 16-pixel indicator has a 14-pixel ring and a
            // dot 7 across.
            painter->drawEllipse(box.center(), box.width() / 4, box.height() / 4);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorArrowDown:
        Icons::paint(*painter, QRectF(option->rect), IconId(IconName::chevronDown), tokens.mutedForeground,
                     16);
        return;
    case PE_IndicatorArrowUp:
        Icons::paint(*painter, QRectF(option->rect), IconId(IconName::chevronUp), tokens.mutedForeground, 16);
        return;
    // Draws nothing, which suppresses Fusion's focus rectangle; the style sheet shows focus on
    // fields through their border colour.
    case PE_FrameFocusRect:
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const AppTokens& tokens = tokensFor(widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // The groove spans the whole bar, as there are no arrow buttons to leave room for. The handle
    // is blended on top of it, so its final shade includes the groove's.
    paintPill(*painter, bar->rect, withOpacity(tokens.muted, kGrooveOpacity), horizontal);
    if (bar->subControls & SC_ScrollBarSlider) {
        paintPill(*painter, scrollBarRect(*bar, SC_ScrollBarSlider),
                  withOpacity(tokens.mutedForeground, kHandleOpacity), horizontal);
    }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Qt's hit testing asks for these rectangles too; the empty one returned for the arrow buttons
    // can never contain the mouse.
    if (control == CC_ScrollBar && bar != nullptr)
        return scrollBarRect(*bar, subControl);
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarThickness;
    case PM_ScrollBarSliderMin:
        return kScrollBarSliderMin;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 16;
    case PM_SmallIconSize:
    case PM_ButtonIconSize:
    case PM_ToolBarIconSize:
        return 16;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 400;
    // A menu taller than the screen scrolls instead of wrapping into several columns.
    case SH_Menu_Scrollable:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// What the base style does, with the text drawn from kept glyphs where they draw the same.
void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                            bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;
    const QPen savedPen = painter->pen();
    // NoRole means the caller has already chosen the pen, which is then left alone.
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), savedPen.widthF()));
    if (!drawKeptText(*painter, QRectF(rect), flags, text)) {
        // Puts the caller's pen back first, since the base style applies textRole itself.
        painter->setPen(savedPen);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    painter->setPen(savedPen);
}

void AppStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Ahead of the sheet's own polish, which picks the rules by it.
    const QLatin1String look(isDarkTheme(widget) ? "dark" : "light");
    // A widget without the property reads as an empty string and so gets it set; one already
    // marked right is spared a property change event.
    if (widget->property(kThemeLookProperty).toString() != look)
        widget->setProperty(kThemeLookProperty, QString(look));
    // Rounded menu and tooltip corners need a see-through window behind them.
    const bool popup = qobject_cast<QMenu*>(widget) != nullptr || widget->inherits("QTipLabel");
    // QTipLabel is private to Qt, so it is recognised by class name. Changing window flags hides a
    // window that is showing, so this is done only before the popup appears.
    if (popup && !widget->isVisible()) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->setWindowFlag(Qt::NoDropShadowWindowHint);
    }
}

} // namespace rurevuru

#include "moc_app_style.cpp"
