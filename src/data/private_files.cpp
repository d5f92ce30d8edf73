#include "data/private_files.h"

#include "data/disk_sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rurevuru::private_files {
namespace {

constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Sets the bits when they differ; a system without them reports success.
bool restrict(const QString& path, QFileDevice::Permissions wanted)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // QFileInfo also lists the "user" bits, which mirror the owner's on this system.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!(info.permissions() & others) && (info.permissions() & wanted) == wanted)
        return true;
    return QFile::setPermissions(path, wanted);
}

} // namespace

bool ensureFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return restrict(path, ownerFolder);
}

bool restrictFile(const QString& path)
{
    return restrict(path, ownerFile);
}

std::optional<QString> writeNew(const QString& folder, const QString& stem, const QString& extension,
                                const QByteArray& bytes)
{
    if (!ensureFolder(folder))
        return std::nullopt;
    const QDir dir(folder);
    // Enough for any burst of writes in one second; a taken name is skipped, never reused.
    for (int n = 1; n <= 1000; ++n) {
        const QString name = (n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n)) + extension;
        QFile file(dir.filePath(name));
        // NewOnly creates the file or fails when it exists, in one step.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerFile)) {
            if (file.exists())
                continue;
            return std::nullopt;
        }
        // On the disk, with the folder's entry for it, before anyone relies on it.
        const bool written = file.write(bytes) == bytes.size() && disk_sync::syncFile(file);
        file.close();
        if (!written || !restrictFile(file.fileName()) || !disk_sync::syncFolder(folder)) {
            file.remove();
            return std::nullopt;
        }
        return file.fileName();
    }
    return std::nullopt;
}

bool replace(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || !ensureFolder(QFileInfo(path).absolutePath()))
        return false;
    return disk_sync::replaceFile(path, bytes, ownerFile) && restrictFile(path);
}

} // namespace rurevuru::private_files
