#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace rurevuru {

// A favourite star of the contacts page: filled, or the outline glyph, in the favourite
// tone of the theme in force (or a token's colour).
class FavoriteStarIcon : public QWidget
{
    Q_OBJECT

public:
    explicit FavoriteStarIcon(int size, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // A star of `size` pixels centred in box.
    static void paint(QPainter& painter, const QRectF& box, qreal size, bool filled, const QColor& color);
    static QPixmap pixmap(int size, bool filled, const QColor& color, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
};

} // namespace rurevuru
