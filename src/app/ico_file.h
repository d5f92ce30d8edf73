#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class QByteArray;

namespace rurevuru {

// The pictures of an icon file (.ico) whose every image is stored as PNG, in the file's
// order; nothing when it holds another kind of image (a bitmap), is a cursor file, or is
// damaged in any way.
std::optional<QList<QImage>> pngImagesOfIco(const QByteArray& bytes);

// The icon of an icon file. The toolkit reads .ico through an image plugin, and finding it
// loads every image plugin with the libraries they need, which costs a start more than the
// reading itself: a file of PNG images is read here with the built-in PNG reader alone, any
// other goes to the toolkit, so the icon is the same.
QIcon iconOfIcoFile(const QString& path);

} // namespace rurevuru
