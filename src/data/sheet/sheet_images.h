#pragma once

#include "data/json/json_fwd.h"
#include "data/sheet/sheet_reading.h"

#include <QString>
#include <QStringList>

namespace rurevuru {

class AppSupportFolder;

// The entries of a sheet's image gallery: {id, name, path, caption}, all texts. Entries
// that came with a sheet from elsewhere may lack keys, so every reader is lenient.
namespace sheetImages {

// What the open-file dialog offers for a sheet image.
const QStringList& pickableExtensions();

// The folder that holds the copies, beside the database:
// <application-support folder>/rurevuru/character_images; empty when there is no folder.
QString folderOf(const AppSupportFolder& folder);
// The copy's path in the platform's own separators: the id, then the picked extension.
QString copyPathIn(const QString& folder, const QString& id, const QString& pickedPath);

// A new entry with its keys in the stored order; the caption is trimmed.
Json entry(const QString& id, const QString& name, const QString& path, const QString& caption);

// "Image" when the entry has no name.
QString nameOf(const Json& entry);
QString pathOf(const Json& entry);
// Trimmed; empty when there is none.
QString captionOf(const Json& entry);

// The entries without the removed one and every one whose id or path equals the removed
// one's; an absent id or path never counts as equal.
JsonList without(const JsonList& entries, const Json& removed);

// Whether a thumbnail may be read from the path: an absolute path to a regular file on this
// machine. Paths arrive with sheets synced from other devices, so a network share or an
// address counts as missing and opening a sheet never reaches out to another machine.
bool isLocalFile(const QString& path);

} // namespace sheetImages
} // namespace rurevuru
