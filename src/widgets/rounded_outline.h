#pragma once

#include "theme/app_tokens.h"

#include <QWidget>

class QPainter;
class QResizeEvent;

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
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal m_radius;
    TokenRef m_token;
};

// Draws the 1-pixel outline RoundedOutline shows, in `colour`, around the widget's rect;
// for a widget that paints its own border under children kept clear of it.
void paintRoundedOutline(QWidget* widget, qreal radius, const QColor& colour);

// Strokes that outline around `rect` with `painter` (its pen and brush are left as they were).
void strokeRoundedOutline(QPainter& painter, const QRect& rect, qreal radius, const QColor& colour);

// The inner space children need to stay clear of that outline, rounded corners included.
int roundedOutlineInset(qreal radius);

// Fills a rounded surface of the widget's size; given the rectangle being painted, only the
// part of it around that (see roundedBoxPart), for a surface as tall as a long list.
void paintRoundedSurface(QWidget* widget, qreal radius, const QColor& fill, const QRect& painted = QRect());

// For a widget with Qt::WA_StaticContents whose rounded corners follow its size: on a
// resize Qt repaints only the newly uncovered area, so this repaints the strip that held
// or now holds the bottom corners (everything when the width changed). A section growing
// by one row then repaints a few lines instead of all it shows. Call from resizeEvent.
void repaintRoundedEdges(QWidget* widget, const QResizeEvent* event, qreal radius);

} // namespace rurevuru
