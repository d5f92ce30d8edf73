/*
 * Stops writes that run on workers, one or all of them, by raising a flag and interrupting their
 * SQLite connection.
 */
#include "data/store/aside_work.h"

#include <sqlite3.h>

namespace rurevuru {

void AsideWork::abandon()
{
    // Held across the test and the interrupt, so detach cannot withdraw the connection in between.
    const std::lock_guard lock(m_mutex);
    m_abandoned = true;
    if (m_db)
        sqlite3_interrupt(m_db);
}

void AsideWork::attach(sqlite3* db)
{
    const std::lock_guard lock(m_mutex);
    m_db = db;
}

void AsideWork::detach()
{
    const std::lock_guard lock(m_mutex);
    m_db = nullptr;
}

void AsideWorks::abandonAll()
{
    for (const Running& one : running)
        one.work->abandon();
}

void AsideWorks::endAll()
{
    // All are told to stop before the first wait, so they wind down together.
    abandonAll();
    for (Running& one : running) {
        try {
            one.wait();
        } catch (...) {
            // Rolled back, or failed: either way it has ended.
        }
    }
    running.clear();
}

void AsideWorks::forget(const AsideWork* work)
{
    std::erase_if(running, [work](const Running& one) { return one.work.get() == work; });
}

} // namespace rurevuru
