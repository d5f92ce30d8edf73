#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace rurevuru {

// A printed document laid out once, in points on US Letter pages, so that every printer
// (and every request of the same printer) receives exactly the same pages.
struct PrintText
{
    QString text; // one line, drawn without wrapping
    QRectF rect;  // the line's box; the text stands at its top
    int size = 12;
    bool bold = false;
    bool centred = false;
};

// A thin black outline with rounded corners.
struct PrintBox
{
    QRectF rect;
};

struct PrintPage
{
    std::vector<PrintText> texts;
    std::vector<PrintBox> boxes;
};

struct PrintDocument
{
    static constexpr double kPageWidth = 612;
    static constexpr double kPageHeight = 792;
    static constexpr double kMargin = 28;
    static constexpr double kBoxBorder = 1;
    static constexpr double kBoxRadius = 6;

    std::vector<PrintPage> pages;
};

// The face every printed text uses: vendored, so the marks and the middle dot are there
// whatever the system has installed. `size` is in points.
QFont printFont(int size, bool bold);

// Draws the pages onto `device` (a printer or a PDF writer), one point to one point of paper.
void paintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device);

} // namespace rurevuru
