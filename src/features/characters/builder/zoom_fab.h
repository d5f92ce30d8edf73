#pragma once

#include "theme/icons.h"
#include "widgets/painted_button.h"

namespace rurevuru::builder {

// A 36-pixel square zoom button floating over the map: card fill, a border and the glyph.
class ZoomFab : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 36;
    static constexpr int kGlyph = 16;
    static constexpr double kRadius = 8;

    ZoomFab(IconId icon, const QString& tooltip, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId m_icon;
};

} // namespace rurevuru::builder
