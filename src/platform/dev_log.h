#pragma once

#include <QString>

namespace rurevuru {

// The developer log: lines for whoever runs the program from a terminal, never shown to
// the user. Sync writes to it, and so does a failure the user is deliberately not shown (a
// character import that found nothing it could read).
class DevLog
{
public:
    virtual ~DevLog() = default;
    // One line; `failure` is the text of the failure behind it, when there is one.
    virtual void write(const QString& line, const QString& failure = QString()) = 0;
};

// Writes to Qt's message handler: plain lines as info, lines with a failure as warnings.
class SystemDevLog final : public DevLog
{
public:
    void write(const QString& line, const QString& failure = QString()) override;
};

} // namespace rurevuru
