#include "theme/app_style.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"

#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace rurevuru {

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void paintCheckBox(QPainter& painter, const QRectF& box, bool checked, const AppTokens& tokens,
                   qreal outlineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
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
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        painter->setPen(QPen(on ? tokens.primary : tokens.mutedForeground, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(tokens.primary);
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
    case PE_FrameFocusRect:
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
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
    case SH_Menu_Scrollable:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void AppStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Rounded menu and tooltip corners need a see-through window behind them.
    const bool popup = qobject_cast<QMenu*>(widget) != nullptr || widget->inherits("QTipLabel");
    if (popup && !widget->isVisible()) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->setWindowFlag(Qt::NoDropShadowWindowHint);
    }
}

} // namespace rurevuru

#include "moc_app_style.cpp"
