#include "data/token_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace rurevuru::token_file {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString read(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool write(const QString& path, const QString& token)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile file(temporary);
    // Created with the owner's bits only, so the token is never readable by others, not
    // even for the moment between creating and restricting the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return false;
    const QByteArray bytes = token.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || !file.setPermissions(kOwnerOnly)) {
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

bool remove(const QString& path)
{
    return path.isEmpty() || !QFile::exists(path) || QFile::remove(path);
}

} // namespace rurevuru::token_file
