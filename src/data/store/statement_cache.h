#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace rurevuru {

// The prepared statements of one connection, kept for the next run of the same SQL text:
// preparing costs as much as running most of the short queries a write or a live query
// makes. While it exists, every `Statement` made on its connection takes a kept statement
// (or prepares one) and gives it back, reset and unbound, when it goes out of scope. A
// statement in use is never handed out again: a second `Statement` of the same text while
// the first still runs (a query inside another's loop) gets one of its own.
//
// Made and destroyed on the thread that uses the connection; a connection without one
// prepares every statement anew, as any connection on another thread does.
class StatementCache
{
public:
    // Kept statements beyond `capacity` are finalised, the least recently used first.
    explicit StatementCache(sqlite3* db, std::size_t capacity = 128);
    // Finalises every kept statement; statements still in use are finalised when they end.
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The cache of this connection, if it has one.
    static StatementCache* of(sqlite3* db);

    // A statement of this text that nothing else uses; throws DatabaseError when it does
    // not prepare.
    sqlite3_stmt* take(std::string_view sql);
    // Takes back a statement that `take` handed out, resetting it and clearing its bindings.
    void giveBack(sqlite3_stmt* statement);

    // How many statements were prepared, and how many runs reused a kept one.
    std::size_t preparedCount() const { return m_prepared; }
    std::size_t reusedCount() const { return m_reused; }
    std::size_t keptCount() const { return m_kept.size(); }

private:
    struct Kept
    {
        std::string sql;
        sqlite3_stmt* statement;
    };
    using KeptList = std::list<Kept>;

    void evictBeyondCapacity();

    sqlite3* m_db;
    std::size_t m_capacity;
    // Most recently given back first; the index points into it by SQL text.
    KeptList m_kept;
    std::unordered_multimap<std::string_view, KeptList::iterator> m_index;
    std::size_t m_prepared = 0;
    std::size_t m_reused = 0;
};

} // namespace rurevuru
