#include "data/files/private_files.h"

#include "data/files/disk_sync.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

namespace {

// Hidden, and never a name the program gives a finished file.
const QString partialPrefix = QStringLiteral(".partial-");
constexpr qint64 stalePartialSeconds = 10 * 60;

// The bytes in a new file of the folder under a name of its own, owner-only and on the
// disk; nothing when it could not be written (nothing is left behind then).
std::optional<QString> writeAside(const QDir& dir, const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        QFile file(
            dir.filePath(partialPrefix + QString::number(QRandomGenerator::system()->generate64(), 36)));
        // NewOnly creates the file or fails when it exists, in one step.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerFile)) {
            if (file.exists())
                continue;
            return std::nullopt;
        }
        const bool written = file.write(bytes) == bytes.size() && disk_sync::syncFile(file);
        file.close();
        if (!written || !restrictFile(file.fileName())) {
            file.remove();
            return std::nullopt;
        }
        return file.fileName();
    }
    return std::nullopt;
}

// Gives the written file its name, then puts the folder's entry on the disk.
Written place(const QString& aside, const QString& path)
{
    switch (disk_sync::renameNew(aside, path)) {
    case disk_sync::Moved::taken:
        return Written::taken;
    case disk_sync::Moved::failed:
        return Written::failed;
    case disk_sync::Moved::done:
        break;
    }
    if (!disk_sync::syncFolder(QFileInfo(path).absolutePath())) {
        // Not known to be on the disk: nobody may rely on it.
        QFile::remove(path);
        return Written::failed;
    }
    return Written::written;
}

} // namespace

std::optional<QString> writeNew(const QString& folder, const QString& stem, const QString& extension,
                                const QByteArray& bytes)
{
    if (!ensureFolder(folder))
        return std::nullopt;
    removeStalePartials(folder);
    const QDir dir(folder);
    const std::optional<QString> aside = writeAside(dir, bytes);
    if (!aside)
        return std::nullopt;
    // Enough for any burst of writes in one second; a taken name is skipped, never reused.
    for (int n = 1; n <= 1000; ++n) {
        const QString path =
            dir.filePath((n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n)) + extension);
        const Written written = place(*aside, path);
        if (written == Written::taken)
            continue;
        if (written == Written::failed)
            break;
        return path;
    }
    QFile::remove(*aside);
    return std::nullopt;
}

Written writeNewAt(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!ensureFolder(folder))
        return Written::failed;
    removeStalePartials(folder);
    const std::optional<QString> aside = writeAside(QDir(folder), bytes);
    if (!aside)
        return Written::failed;
    const Written written = place(*aside, path);
    if (written != Written::written)
        QFile::remove(*aside);
    return written;
}

void removeStalePartials(const QString& folder)
{
    const QDir dir(folder);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-stalePartialSeconds);
    const QFileInfoList partials =
        dir.entryInfoList({partialPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& partial : partials) {
        if (partial.lastModified() < before)
            QFile::remove(partial.absoluteFilePath());
    }
}

bool replace(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || !ensureFolder(QFileInfo(path).absolutePath()))
        return false;
    return disk_sync::replaceFile(path, bytes, ownerFile) && restrictFile(path);
}

} // namespace rurevuru::private_files
