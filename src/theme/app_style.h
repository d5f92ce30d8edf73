#pragma once

#include "theme/app_tokens.h"

#include <QProxyStyle>

namespace rurevuru {

// Draws what the style sheet cannot: check boxes and radios in the token colours, the
// drop-down chevron from the icon font, rounded pop-up menus, and the tooltip delay. Also draws
// the scroll bars (thin, see-through, no arrow buttons): the style sheet's rounded
// backgrounds cost far more to paint on tall bars.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // Buttons' and labels' texts from glyphs kept since they were first drawn.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// A check box of the theme: fill primary with a primaryForeground check when ticked,
// otherwise an outline in input; corner radius 4.
void paintCheckBox(QPainter& painter, const QRectF& box, bool checked, const AppTokens& tokens,
                   qreal outlineWidth = 1.0);

} // namespace rurevuru
