#include "data/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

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

bool writeAll(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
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
        const bool written = writeAll(file, bytes);
        file.close();
        if (!written || !restrictFile(file.fileName())) {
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
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerFile))
        return false;
    const bool written = writeAll(file, bytes);
    file.close();
    if (!written || !restrictFile(temporary)) {
        QFile::remove(temporary);
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        // Systems whose rename does not replace: make room, then move.
        QFile::remove(path);
        if (!QFile::rename(temporary, path)) {
            QFile::remove(temporary);
            return false;
        }
    }
    return true;
}

} // namespace rurevuru::private_files
