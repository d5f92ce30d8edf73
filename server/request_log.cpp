/*
 * Appends one line at a time and flushes it, testing the size only afterwards, so the line that
 * reaches the limit still goes into the old file.
 */
#include "request_log.h"

namespace rurevuru::server {

RequestLog::RequestLog(QString path, qint64 rotateBytes)
    : m_path(std::move(path)), m_rotateBytes(rotateBytes), m_file(m_path)
{
    (void)m_file.open(QIODevice::Append | QIODevice::Text);
}

void RequestLog::write(const QByteArray& line)
{
    if (!m_file.isOpen())
        return; // a log that cannot be written never stops the answers
    m_file.write(line + '\n');
    m_file.flush();
    if (m_file.size() >= m_rotateBytes)
        rotate();
}

void RequestLog::rotate()
{
    m_file.close();
    const auto numbered = [this](int n) {
        return n == 0 ? m_path : m_path + QLatin1Char('.') + QString::number(n);
    };
    // With 3 files kept, .2 is removed, .1 becomes .2 and the current file becomes .1; oldest
    // first, because QFile::rename does not replace an existing file.
    QFile::remove(numbered(kKeptFiles - 1));
    for (int n = kKeptFiles - 2; n >= 0; --n)
        QFile::rename(numbered(n), numbered(n + 1));
    (void)m_file.open(QIODevice::Append | QIODevice::Text);
}

} // namespace rurevuru::server
