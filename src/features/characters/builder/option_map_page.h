#pragma once

class QVBoxLayout;
class QWidget;

namespace rurevuru::builder {

// The map card's least height in the narrow column. Under it the map is a strip nobody can
// read; the page scrolls instead.
inline constexpr int kColumnMapHeight = 380;

// Lays an option map's page out in a vertical scroll area and returns the layout to fill.
// The content takes the page's height and scrolls only when its layout's minimum height is
// more than the page has, so a page that fits behaves as one that never scrolls.
QVBoxLayout* scrollingPageLayout(QWidget* page);

} // namespace rurevuru::builder
