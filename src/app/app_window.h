#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QScreen;
class QWidget;

namespace rurevuru {

inline constexpr QSize kStartWindowSize{1440, 900};
inline constexpr QSize kMinimumWindowSize{360, 640};
inline const QString kWindowTitle = QStringLiteral("Rurevuru");

// The places a window icon is looked for, in order: the working directory's
// "windows/runner/resources" and "assets/icons", then "assets/icons" in the asset folder
// "data" next to the executable.
QStringList windowIconCandidates(const QString& workingDir, const QString& executableDir);
// The first candidate that is a file; empty when none is (or none can be read).
QString findWindowIcon(const QString& workingDir, const QString& executableDir);

// A rectangle of the size centred in the available area.
QRect centredGeometry(const QRect& available, const QSize& size);
// Where a window of the wanted size starts, as its inside (the frame around it excluded):
// no larger than the available area holds with the window manager's frame around it (and
// never smaller than the minimum), centred with its frame in the available area, and with
// the frame's top left kept inside it, so the title bar stays reachable.
QRect fittedGeometry(const QRect& available, const QMargins& frame, const QSize& wanted = kStartWindowSize,
                     const QSize& minimum = kMinimumWindowSize);
// The screen that holds the mouse pointer, the primary screen when none does.
QScreen* screenUnderPointer();

// Size, position, minimum size and title of the main window: the start size fitted to the
// available area of the screen under the pointer. The frame is known only once the window
// manager has put it around the shown window; the window is fitted again then, once.
void prepareWindow(QWidget* window);
// Sets the icon from the first candidate; does nothing when none exists. Returns the file used.
QString setWindowIcon(QWidget* window, const QString& workingDir, const QString& executableDir);
// Makes the window's native window and backing store before it is shown, and fills the
// backing store's rows of part `part` of `parts` (from the top), so that the first paint does
// not meet all of its memory fresh (a page fault for every page of a full-window picture,
// in one turn). The first paint still paints every pixel. Does nothing for a window shown.
void prepareBackingStore(QWidget* window, int part, int parts);
// Lays a window out that is not shown yet as it will show: styled, sized, and its layouts and
// those within run with their widgets at their sizes, so that a page whose parts follow their
// width (a card that splits when wide) has followed it by then. A change that this sets off
// is laid out by the next call. The show then paints the page as it stays, not a frame of it
// at the sizes its widgets were made with. Does nothing for a window shown.
void layOutBeforeShow(QWidget* window);
// Paints band `part` of `parts` (from the top) of a window not shown yet into its backing
// store, so that its first paint, which paints every pixel again, finds the glyphs of its
// texts rasterised and what its widgets keep between paints (shadows, icons) made: that paint
// is then the window's pixels alone. Does nothing for a window shown.
void paintBandAhead(QWidget* window, int part, int parts);
// Shows the window (restoring it first when minimised), raises it and gives it the focus.
void showAndFocus(QWidget* window);

} // namespace rurevuru
