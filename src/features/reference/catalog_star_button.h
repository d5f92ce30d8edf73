#pragma once

#include "widgets/painted_button.h"

class QPainter;

namespace rurevuru {

// The star of a catalog entry: filled in the favourite amber while starred, an outlined
// star in the muted text colour otherwise.
class CatalogStarButton : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 36;

    explicit CatalogStarButton(int iconSize, QWidget* parent = nullptr);

    bool isFavored() const { return m_favored; }
    void setFavored(bool favored);
    int iconSize() const { return m_iconSize; }

    // The star as the button draws it, centred in box: filled in `color` when favoured, the
    // outlined glyph otherwise. Painted lists draw their stars with it.
    static void paintStar(QPainter& painter, const QRectF& box, int iconSize, bool favored,
                          const QColor& color);

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iconSize;
    bool m_favored = false;
};

} // namespace rurevuru
