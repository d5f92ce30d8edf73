#include "data/files/disk_sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rurevuru::disk_sync {

bool syncFile(QFileDevice& file)
{
    if (!file.flush())
        return false;
    const int handle = file.handle();
    if (handle < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

bool syncFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    // A folder cannot be opened for a flush there; its entries are journaled with the file.
    Q_UNUSED(folder);
    return true;
#else
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    int result = ::fsync(handle);
    // Some file systems cannot sync a folder at all, and commit its entries with the file.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP))
        result = 0;
    ::close(handle);
    return result == 0;
#endif
}

bool replaceFile(const QString& path, const QByteArray& bytes,
                 std::optional<QFileDevice::Permissions> permissions, QString* error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Before the first byte: the content is never readable with wider permissions.
    if (permissions && !file.setPermissions(*permissions))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !syncFile(file))
        return fail(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!syncFolder(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("the folder could not be written to the disk");
        return false;
    }
    return true;
}

Moved renameNew(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return Moved::done;
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Moved::taken : Moved::failed;
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Moved::done;
    if (errno == EEXIST)
        return Moved::taken;
    // A file system without the flag still takes the link below.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Moved::failed;
#endif
    // A new link fails when the name exists, in one step; the old name goes after it.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? Moved::taken : Moved::failed;
    if (::unlink(source.constData()) != 0) {
        ::unlink(target.constData());
        return Moved::failed;
    }
    return Moved::done;
#endif
}

std::optional<QString> renameToFreeName(const QString& from, const std::function<QString(int)>& nameFor,
                                        int names)
{
    for (int n = 1; n <= names; ++n) {
        const QString to = nameFor(n);
        switch (renameNew(from, to)) {
        case Moved::done: {
            const QString toFolder = QFileInfo(to).absolutePath();
            syncFolder(toFolder);
            if (const QString fromFolder = QFileInfo(from).absolutePath(); fromFolder != toFolder)
                syncFolder(fromFolder);
            return to;
        }
        case Moved::taken:
            continue;
        case Moved::failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace rurevuru::disk_sync
