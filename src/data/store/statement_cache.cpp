/*
 * Links connections to their caches through a process-wide registry, and moves prepared statements
 * between use and an idle list. A Statement finds the cache with `of`, gets its handle from `take`
 * and returns it through `giveBack`, which also trims the list. The mutex guards only the
 * registry; the list and index have no lock, so they rely on staying on the connection's thread.
 */
#include "data/store/statement_cache.h"

#include "data/store/sqlite_statement.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rurevuru {
namespace {

// Connections with a cache. Statements are made on other threads too (the local server's
// storage), so the registry is shared; most processes register one connection at most.
struct Registry
{
    std::mutex mutex;
    std::unordered_map<sqlite3*, StatementCache*> caches;
    std::atomic<std::size_t> count{0};
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

StatementCache::StatementCache(sqlite3* db, std::size_t capacity) : m_db(db), m_capacity(capacity)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.caches[db] = this;
    r.count = r.caches.size();
}

StatementCache::~StatementCache()
{
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        const auto it = r.caches.find(m_db);
        // A later cache for the same connection replaces the entry, so an older one must not
        // remove it.
        if (it != r.caches.end() && it->second == this)
            r.caches.erase(it);
        r.count = r.caches.size();
    }
    m_index.clear();
    for (Kept& kept : m_kept)
        sqlite3_finalize(kept.statement);
}

StatementCache* StatementCache::of(sqlite3* db)
{
    Registry& r = registry();
    // With no cache registered, the lookup ends without taking the lock.
    if (r.count.load(std::memory_order_relaxed) == 0)
        return nullptr;
    const std::lock_guard lock(r.mutex);
    const auto it = r.caches.find(db);
    return it == r.caches.end() ? nullptr : it->second;
}

sqlite3_stmt* StatementCache::take(std::string_view sql)
{
    const auto found = m_index.find(sql);
    if (found != m_index.end()) {
        const KeptList::iterator kept = found->second;
        sqlite3_stmt* statement = kept->statement;
        // The index key is a view into the kept entry's string, so the index entry goes before the
        // list node that owns the text.
        m_index.erase(found);
        m_kept.erase(kept);
        ++m_reused;
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw DatabaseError(std::string("Could not prepare statement: ") + sqlite3_errmsg(m_db), rc);
    }
    ++m_prepared;
    return statement;
}

void StatementCache::giveBack(sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // Reset ends any read the statement still holds open, whatever its last step said.
    sqlite3_reset(statement);
    // Reset leaves bindings in place, and those from bindUtf8 point at bytes the caller owns.
    sqlite3_clear_bindings(statement);
    const char* text = sqlite3_sql(statement);
    m_kept.push_front(Kept{std::string(text ? text : ""), statement});
    m_index.emplace(std::string_view(m_kept.front().sql), m_kept.begin());
    evictBeyondCapacity();
}

void StatementCache::evictBeyondCapacity()
{
    while (m_kept.size() > m_capacity) {
        const KeptList::iterator oldest = std::prev(m_kept.end());
        const auto [first, last] = m_index.equal_range(std::string_view(oldest->sql));
        // Equal texts may be kept several times, so the entry is matched by its list position, not
        // by text alone.
        for (auto it = first; it != last; ++it) {
            if (it->second == oldest) {
                m_index.erase(it);
                break;
            }
        }
        sqlite3_finalize(oldest->statement);
        m_kept.erase(oldest);
    }
}

} // namespace rurevuru
