#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace rurevuru::gallery {

// One component sample: a file-friendly name and a function that builds it. The sample is
// shown on the page background, at most `width` wide (0: its own size).
struct GalleryPage
{
    QString name;
    std::function<QWidget*()> make;
    int width = 480;
};

// Every sample, in the order the gallery shows them.
std::vector<GalleryPage> galleryPages();

// The page layout components, menus and selects.
std::vector<GalleryPage> layoutGalleryPages();

} // namespace rurevuru::gallery
