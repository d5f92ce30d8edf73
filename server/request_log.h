#pragma once

#include <QFile>
#include <QString>

namespace rurevuru::server {

// The server's log of requests: one line each, never a token, a password or a body. The
// file is rotated when it passes a size, keeping a few older files beside it.
class RequestLog
{
public:
    static constexpr qint64 kRotateBytes = 10 * 1024 * 1024;
    static constexpr int kKeptFiles = 3; // the current file included

    explicit RequestLog(QString path, qint64 rotateBytes = kRotateBytes);

    void write(const QByteArray& line);

private:
    void rotate();

    QString m_path;
    qint64 m_rotateBytes;
    QFile m_file;
};

} // namespace rurevuru::server
