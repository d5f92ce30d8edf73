#pragma once

#include "theme/app_tokens.h"

#include <QColor>
#include <QWidget>

namespace rurevuru {

// The round colour mark of a campaign (or of "All"): a fixed colour, or a token of the
// theme in force.
class ToneDot : public QWidget
{
public:
    static constexpr int kSize = 10;

    explicit ToneDot(const QColor& color = QColor(), QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    void setToken(TokenRef token);

    // Paints a dot of the size in the box's middle.
    static void paint(QPainter& painter, const QRectF& box, const QColor& color, qreal size = kSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    TokenRef m_token = nullptr;
};

} // namespace rurevuru
