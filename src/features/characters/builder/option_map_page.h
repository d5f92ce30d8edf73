#pragma once

#include <QMargins>

class QBoxLayout;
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

// From this body width on an option map's panel stands beside the map; in the desktop shell
// (the pins rail open) from the second. Under the second, the panel's controls would leave
// the map a strip of under 280 pixels at 1440 by 878; from it the map keeps 400 of width and
// the page's height.
inline constexpr int kPanelRowWidth = 980;
inline constexpr int kDesktopPanelRowWidth = 752;
inline constexpr int kPanelWidth = 340;

// What an option map's page lays out: the page, its header, the body holding the map card
// and the panel, and the page's margins.
struct MapAndPanel
{
    QWidget* page;
    const QWidget* header;
    QBoxLayout* body;
    QWidget* mapCard;
    QWidget* panel;
    QMargins margins;
};

// Puts the panel beside the map when the page is wide enough, else under it, the map then
// taking the height the page shows under its header (see columnMapHeight) and the page
// scrolling to the panel. Returns whether the panel now stands beside; `beside` is where it
// stood before.
bool placeMapAndPanel(const MapAndPanel& parts, bool beside);

// Lays an option map's page out in a vertical scroll area and returns the layout to fill.
// The content takes the page's height and scrolls only when its layout's minimum height is
// more than the page has, so a page that fits behaves as one that never scrolls.
QVBoxLayout* scrollingPageLayout(QWidget* page);

} // namespace rurevuru::builder
