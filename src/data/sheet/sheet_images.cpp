/*
 * Handles the pictures attached to a character: where their copies are kept, how an entry
 * describing one is built and read, and whether a stored path may be opened. A picked file's
 * destination comes from folderOf() and then copyPathIn(), and entry() records that path with an
 * id, name and caption. The readers accept entries with missing or null members. Nothing here
 * copies or deletes a file; without() only filters the list.
 */
#include "data/sheet/sheet_images.h"

#include "data/files/picked_file_copy.h"
#include "platform/app_support_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace rurevuru::sheetImages {
namespace {

// Present and not null: an absent key is never equal to anything.
const Json* presentMember(const Json& entry, std::string_view key)
{
    const Json& value = json::member(entry, key);
    return value.is_null() ? nullptr : &value;
}

} // namespace

const QStringList& pickableExtensions()
{
    static const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                        QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("webp")};
    return extensions;
}

// Empty when the base folder is unknown. Check for that before calling copyPathIn(), which would
// otherwise build a relative path that isLocalFile() rejects.
QString folderOf(const AppSupportFolder& folder)
{
    const QString base = folder.path();
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("rurevuru/character_images"));
}

// The file is named after the id, not the picked name, so pictures with equal names do not collide
// as long as their ids differ.
QString copyPathIn(const QString& folder, const QString& id, const QString& pickedPath)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(id + pickedFiles::extensionAsWritten(pickedPath)));
}

Json entry(const QString& id, const QString& name, const QString& path, const QString& caption)
{
    Json result = Json::object();
    result["id"] = id.toStdString();
    result["name"] = name.toStdString();
    result["path"] = path.toStdString();
    result["caption"] = caption.trimmed().toStdString();
    return result;
}

// "Image" stands in only for a missing or null name; an empty stored name stays empty.
QString nameOf(const Json& entry)
{
    const Json* name = presentMember(entry, "name");
    return name ? json::textOf(*name) : QStringLiteral("Image");
}

QString pathOf(const Json& entry)
{
    const Json* path = presentMember(entry, "path");
    return path ? json::textOf(*path) : QString();
}

QString captionOf(const Json& entry)
{
    const Json* caption = presentMember(entry, "caption");
    return caption ? json::textOf(*caption).trimmed() : QString();
}

// Drops every entry that shares the id or the path, so removing id "a" also removes an entry with
// id "b" that points at the same file. The order of the rest is kept.
JsonList without(const JsonList& entries, const Json& removed)
{
    const Json* id = presentMember(removed, "id");
    const Json* path = presentMember(removed, "path");
    JsonList kept;
    for (const Json& entry : entries) {
        const Json* entryId = presentMember(entry, "id");
        const Json* entryPath = presentMember(entry, "path");
        const bool sameId = id && entryId && *id == *entryId;
        const bool samePath = path && entryPath && *path == *entryPath;
        // An entry with neither id nor path could otherwise never be deleted.
        if (!sameId && !samePath && entry != removed)
            kept.push_back(entry);
    }
    return kept;
}

// The text checks run before the file system is asked, so a share or an address is refused without
// being contacted. "C:/a.png" gets past the scheme pattern, which needs two characters before the
// colon. Relative paths, folders and files that do not exist give false.
bool isLocalFile(const QString& path)
{
    // Two leading separators of either kind name a network share.
    const auto separator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1]))
        return false;
    // A scheme of two letters or more is an address; one letter is a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(path).hasMatch())
        return false;
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile();
}

} // namespace rurevuru::sheetImages
