#pragma once

#include "theme/app_tokens.h"

#include <QWidget>

namespace rurevuru {

// A 1-pixel rounded border in a token colour, laid over a surface's content so that
// children reaching the edge never cover it. It takes no mouse input.
class RoundedOutline : public QWidget
{
public:
    RoundedOutline(qreal radius, TokenRef token, QWidget* parent);

    // Keeps the outline over the whole parent; call from the parent's resizeEvent.
    void cover();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    TokenRef m_token;
};

// Fills a rounded surface of the widget's size.
void paintRoundedSurface(QWidget* widget, qreal radius, const QColor& fill);

} // namespace rurevuru
