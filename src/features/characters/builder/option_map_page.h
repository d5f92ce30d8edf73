#pragma once

#include <QMargins>

class QVBoxLayout;
class QWidget;

namespace rurevuru::builder {

// The map card's least height in the narrow column. Under it the map is a strip nobody can
// read; the page scrolls instead.
inline constexpr int kColumnMapHeight = 380;

// The map card's height in the narrow column: all the page shows under its header (the
// page's own margins aside), at least kColumnMapHeight. A map seldom reads whole in a
// column, so it gets the room there is to pan in, and the page scrolls to the panel below.
int columnMapHeight(const QWidget* page, const QWidget* header, const QMargins& margins, int spacing);

// Lays an option map's page out in a vertical scroll area and returns the layout to fill.
// The content takes the page's height and scrolls only when its layout's minimum height is
// more than the page has, so a page that fits behaves as one that never scrolls.
QVBoxLayout* scrollingPageLayout(QWidget* page);

} // namespace rurevuru::builder
