#pragma once

#include <QString>

#include <functional>

class QPainter;
class QSize;
class QSizeF;

namespace rurevuru {

// Paints a card's box of `size` from a picture kept in the application's pixmap cache: the box
// is drawn once per look and height, `radius` plus a pixel on each side of one middle column,
// and that column is stretched across the card's width. A card's box is the same across its
// width between the corners, so the stretched picture is the box drawn whole; drawing the
// rounded shapes anew on every repaint took most of the dashboard's repaint on a return.
// `look` names everything `draw` depends on but the size; `draw` paints the box filling the
// size it is given.
void paintCardPicture(QPainter& painter, const QSize& size, qreal radius, const QString& look,
                      const std::function<void(QPainter&, const QSizeF&)>& draw);

} // namespace rurevuru
