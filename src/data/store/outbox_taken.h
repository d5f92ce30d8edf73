#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace rurevuru {

// One outbox row as it left the outbox: a push carried it and the server took it.
struct TakenRow
{
    QString entityType;
    QString entityKey;
    QString op;
};

// The rows pushes took while pulls were under way. A pull's snapshot is made when its request
// reaches the server, so a row a push took after that request went out may be newer there
// than in the snapshot: the pull's apply keeps this device's version of it, as it does for a
// row still queued. Rows are remembered only while a window is open, and only as long as the
// oldest open window needs them. Safe to use from any thread: a pull's apply on a worker
// reads what was taken once it holds the write lock.
class OutboxTaken
{
public:
    using Window = std::uint64_t;

    // A pull is about to be sent: rows taken from now on are kept for it.
    Window open();
    void close(Window window);
    bool anyOpen() const;

    // Rows the server took; forgotten at once while no window is open.
    void add(std::vector<TakenRow> rows);
    // The rows taken since the window opened, oldest first; none for a closed window.
    std::vector<TakenRow> since(Window window) const;

private:
    mutable std::mutex m_mutex;
    Window m_nextWindow = 1;
    // Each open window with the number of rows added before it opened.
    std::map<Window, std::uint64_t> m_open;
    // The rows still needed; the first is row number `m_first` of all ever added.
    std::deque<TakenRow> m_rows;
    std::uint64_t m_first = 0;
};

} // namespace rurevuru
