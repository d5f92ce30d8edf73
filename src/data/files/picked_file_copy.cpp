/*
 * Takes the extension from a picked file's path and copies such a file in Qt's thread pool,
 * reporting through a future.
 */
#include "data/files/picked_file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace rurevuru::pickedFiles {

QString extensionAsWritten(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

QFuture<std::optional<QString>> copyOnWorker(const QString& source, const QString& folder,
                                             const QString& target)
{
    // Captured by value, as the job may outlive the caller's strings. QFile::copy never
    // overwrites, so an existing target gives nothing.
    return QtConcurrent::run([source, folder, target]() -> std::optional<QString> {
        if (folder.isEmpty() || !QDir().mkpath(folder) || !QFile::copy(source, target))
            return std::nullopt;
        return target;
    });
}

} // namespace rurevuru::pickedFiles
