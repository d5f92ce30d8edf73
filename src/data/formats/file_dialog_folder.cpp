/*
 * Picks the folder a file picker opens in and keeps the last one used in the settings store.
 * remember() stores the folder of a picked path, start() reads it back or falls through to the
 * fallbacks, and startFor() puts a file name on top of start(). Store errors are swallowed both
 * ways, so a picker can open without the store.
 */
#include "data/formats/file_dialog_folder.h"

#include "data/store/store_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rurevuru {

namespace {

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

FileDialogFolder::FileDialogFolder(AppDatabase& db, QStringList fallbacks)
    : m_db(db), m_fallbacks(std::move(fallbacks))
{}

QStringList FileDialogFolder::standardFallbacks()
{
    return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()};
}

QString FileDialogFolder::start() const
{
    QString remembered;
    try {
        remembered = storedSetting(m_db, QString::fromLatin1(kSettingKey));
    } catch (...) {
        // A store that cannot be read leaves the picker where users keep files anyway.
    }
    if (isFolder(remembered))
        return remembered;
    for (const QString& fallback : m_fallbacks) {
        if (isFolder(fallback))
            return fallback;
    }
    return QString();
}

QString FileDialogFolder::startFor(const QString& suggestedName) const
{
    if (!suggestedName.isEmpty() && QFileInfo(suggestedName).isAbsolute())
        return suggestedName;
    const QString folder = start();
    // With no folder the bare name is returned, with no name the folder, and with neither an empty
    // string.
    if (folder.isEmpty() || suggestedName.isEmpty())
        return folder.isEmpty() ? suggestedName : folder;
    return QDir(folder).filePath(suggestedName);
}

void FileDialogFolder::remember(const QString& pickedPath)
{
    if (pickedPath.isEmpty())
        return;
    // Drops the file name, so "/home/a/x.json" is kept as "/home/a".
    const QString folder = QFileInfo(pickedPath).absolutePath();
    try {
        storeSetting(m_db, QString::fromLatin1(kSettingKey), folder);
    } catch (...) {
        // Not remembering a folder costs the user one click next time, nothing more.
    }
}

} // namespace rurevuru
