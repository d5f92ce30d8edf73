#pragma once

#include "data/store/sqlite_statement.h"

#include <sqlite3.h>
#include <string>

namespace rurevuru {

// A nestable unit of writes: all-or-nothing whether or not a transaction is already open.
// Rolled back on destruction unless released.
class Savepoint
{
public:
    Savepoint(sqlite3* db, std::string name)
        : m_db(db), m_name(std::move(name)), m_outermost(sqlite3_get_autocommit(db) != 0)
    {
        // The outermost one takes the write lock before it reads: another connection may
        // write the file (a pull's apply on a worker), and a transaction that read before
        // that commit could not write after it, where one that waits for the lock can.
        execSql(m_db, m_outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT " + m_name);
    }
    ~Savepoint()
    {
        if (m_done)
            return;
        // The outermost one ends its transaction as rolled back rather than committing it
        // empty, so that the writes made in it are not announced.
        if (m_outermost) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
        sqlite3_exec(m_db, ("ROLLBACK TO " + m_name).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, ("RELEASE " + m_name).c_str(), nullptr, nullptr, nullptr);
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release()
    {
        execSql(m_db, m_outermost ? "COMMIT" : "RELEASE " + m_name);
        m_done = true;
    }

private:
    sqlite3* m_db;
    std::string m_name; // a fixed identifier chosen by the caller, never data
    bool m_outermost;
    bool m_done = false;
};

} // namespace rurevuru
