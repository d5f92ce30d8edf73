#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

namespace rurevuru {

// One write running on a worker with a connection of its own to the store's file, shared
// with the interface thread, which may abandon it: a write abandoned before it took the
// write lock writes nothing, and one abandoned after is interrupted and rolls back. One
// abandoned while it commits may still commit; whoever writes next waits for that commit.
class AsideWork
{
public:
    void abandon();
    bool abandoned() const { return m_abandoned.load(); }
    const std::atomic<bool>& abandonedFlag() const { return m_abandoned; }

    // The connection sqlite3_interrupt reaches, for as long as it is open.
    void attach(sqlite3* db);
    void detach();

private:
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::atomic<bool> m_abandoned{false};
};

// The writes on workers that have not yet ended, each with what waits for it.
struct AsideWorks
{
    struct Running
    {
        std::shared_ptr<AsideWork> work;
        std::function<void()> wait;
    };
    std::vector<Running> running;

    void abandonAll();
    // Abandons every one and waits until each has rolled back or committed: a store is
    // closed only once no connection of its own writes to it.
    void endAll();
    void forget(const AsideWork* work);
};

} // namespace rurevuru
