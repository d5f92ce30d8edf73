#include "data/session/token_file.h"

#include "data/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rurevuru::token_file {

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
    // Owner-only from the moment the file exists, so the token is never readable by others.
    return private_files::replace(path, token.toUtf8());
}

bool remove(const QString& path)
{
    return path.isEmpty() || !QFile::exists(path) || QFile::remove(path);
}

} // namespace rurevuru::token_file
