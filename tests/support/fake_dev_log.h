#pragma once

#include "platform/dev_log.h"

#include <QStringList>

namespace rurevuru::test {

// Keeps every line written, and the failure text written with it.
class FakeDevLog final : public DevLog
{
public:
    void write(const QString& line, const QString& failure = QString()) override
    {
        m_lines << line;
        m_failures << failure;
    }

    QStringList lines() const { return m_lines; }
    QStringList failures() const { return m_failures; }
    bool contains(const QString& line) const { return m_lines.contains(line); }
    int count(const QString& line) const { return static_cast<int>(m_lines.count(line)); }
    // Lines and failures together, for searching everything that was written.
    QString everything() const { return (m_lines + m_failures).join(QLatin1Char('\n')); }
    void clear()
    {
        m_lines.clear();
        m_failures.clear();
    }

private:
    QStringList m_lines;
    QStringList m_failures;
};

} // namespace rurevuru::test
