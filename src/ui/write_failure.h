#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rurevuru {

class DevLog;

// What a failed write does, chosen where the write is made.
class WriteFailure
{
public:
    enum class Kind { snackBar, devLog, nothing };

    // The user made the write: the failure shows in a snack bar over the page.
    static WriteFailure snackBar() { return WriteFailure(Kind::snackBar, nullptr, {}); }
    // Upkeep the user did not ask for: the failure goes to the developer log under `line`.
    static WriteFailure devLog(DevLog& log, QString line)
    {
        return WriteFailure(Kind::devLog, &log, std::move(line));
    }
    // The caller deals with the failure itself (the screen keeps showing the stored state,
    // or the write is tried again after the next delivery).
    static WriteFailure nothing() { return WriteFailure(Kind::nothing, nullptr, {}); }

    Kind kind() const { return m_kind; }
    // The log and the line of devLog; null and empty otherwise.
    DevLog* log() const { return m_log; }
    const QString& line() const { return m_line; }

private:
    WriteFailure(Kind kind, DevLog* log, QString line) : m_kind(kind), m_log(log), m_line(std::move(line)) {}

    Kind m_kind;
    DevLog* m_log;
    QString m_line;
};

// Runs a store write started from a page, widget or dialog callback, catching every
// failure so none reaches the event loop, and reports a failure as onFailure says.
// Returns whether the write went through.
bool runWrite(QWidget* context, const WriteFailure& onFailure, const std::function<void()>& write);

} // namespace rurevuru
