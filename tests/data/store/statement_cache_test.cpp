/*
 * Exercises the reuse of prepared statements for a connection, using the cache's own counters as
 * evidence. A Statement is given just the handle; the cache is found through StatementCache::of,
 * and a statement goes back to it when its Statement object leaves scope. The scopes in these
 * tests therefore decide when a statement can be reused.
 */
#include "data/store/statement_cache.h"

#include "data/store/app_database_test_support.h"
#include "data/store/sqlite_statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace rurevuru::test {
namespace {

struct CachedDb
{
    explicit CachedDb(std::size_t capacity = 128)
    {
        sqlite3_open(":memory:", &db);
        cache = std::make_unique<StatementCache>(db, capacity);
        execSql(db, "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2), (3)");
    }
    // The cache must go before the connection it was built on. Left to the member's own
    // destruction it would outlast the close, since members are destroyed after this body has run.
    ~CachedDb()
    {
        cache.reset();
        sqlite3_close_v2(db);
    }
    CachedDb(const CachedDb&) = delete;
    CachedDb& operator=(const CachedDb&) = delete;

    // The statement is handed back on return, so a second call with the same text can reuse it.
    std::vector<std::int64_t> values(const char* sql = "SELECT v FROM t ORDER BY v")
    {
        Statement statement(db, sql);
        std::vector<std::int64_t> out;
        while (statement.step())
            out.push_back(statement.column(0).toInt());
        return out;
    }

    sqlite3* db = nullptr;
    std::unique_ptr<StatementCache> cache;
};

TEST(StatementCache, AKeptStatementRunsAfreshWithoutItsOldBindingsOrPlace)
{
    CachedDb c;
    EXPECT_EQ(StatementCache::of(c.db), c.cache.get());
    {
        Statement bound(c.db, "SELECT ?");
        bound.bindAll(5);
        ASSERT_TRUE(bound.step());
        EXPECT_EQ(bound.column(0).toInt(), 5);
    }
    {
        Statement reused(c.db, "SELECT ?");
        ASSERT_TRUE(reused.step());
        EXPECT_TRUE(reused.column(0).isNull()) << "bindings are cleared on the way back";
    }
    {
        // Leaves scope after the first of three rows, with the statement still in the middle of
        // its result.
        Statement halfRead(c.db, "SELECT v FROM t ORDER BY v");
        ASSERT_TRUE(halfRead.step());
    }
    EXPECT_EQ(c.values(), (std::vector<std::int64_t>{1, 2, 3})) << "a half-read statement starts over";
    // The half-read one held no read open: the table can still be changed and dropped.
    execSql(c.db, "DELETE FROM t WHERE v = 1");
    EXPECT_EQ(c.values(), (std::vector<std::int64_t>{2, 3}));
    // Two texts were prepared, "SELECT ?" and the ordered select. The reuses are the second
    // "SELECT ?" and both calls of values().
    EXPECT_EQ(c.cache->preparedCount(), 2u);
    EXPECT_EQ(c.cache->reusedCount(), 3u);
    EXPECT_THROW(Statement(c.db, "SELECT * FROM missing"), DatabaseError);
}

TEST(StatementCache, AStatementInUseIsNeverHandedOutAgain)
{
    CachedDb c;
    std::vector<std::int64_t> outer;
    std::vector<std::size_t> inner;
    {
        Statement statement(c.db, "SELECT v FROM t ORDER BY v");
        while (statement.step()) {
            outer.push_back(statement.column(0).toInt());
            inner.push_back(c.values().size()); // the same text, run inside the outer loop
        }
    }
    EXPECT_EQ(outer, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(inner, (std::vector<std::size_t>{3, 3, 3}));
    // The first inner call finds its text in use and prepares a second copy; the other two inner
    // calls reuse that copy. Both are kept afterwards, though their text is the same.
    EXPECT_EQ(c.cache->preparedCount(), 2u);
    EXPECT_EQ(c.cache->keptCount(), 2u);
}

TEST(StatementCache, PastItsCapacityTheLeastRecentlyUsedGo)
{
    CachedDb c(2);
    c.values("SELECT 1");
    c.values("SELECT 2");
    // Running it again makes "SELECT 2" the least recently used.
    c.values("SELECT 1");
    c.values("SELECT 3"); // "SELECT 2" goes
    EXPECT_EQ(c.cache->keptCount(), 2u);
    // Stands at 3 here. "SELECT 1" was kept and adds nothing; "SELECT 2" has to be prepared again,
    // making 4.
    const std::size_t prepared = c.cache->preparedCount();
    c.values("SELECT 1");
    EXPECT_EQ(c.cache->preparedCount(), prepared);
    c.values("SELECT 2");
    EXPECT_EQ(c.cache->preparedCount(), prepared + 1);
}

TEST(StatementCache, TheStoreKeepsOneUntilItCloses)
{
    StoreFixture f;
    sqlite3* db = f.db->ready();
    ASSERT_NE(StatementCache::of(db), nullptr);
    const std::size_t prepared = StatementCache::of(db)->preparedCount();
    f.db->getSetting(QStringLiteral("locale"));
    f.db->getSetting(QStringLiteral("theme_mode"));
    // Two keys cost one preparation, so the key has to be bound and not written into the SQL text.
    EXPECT_EQ(StatementCache::of(db)->preparedCount(), prepared + 1);

    // A statement still running when the store closes ends on its own afterwards.
    auto running = std::make_unique<Statement>(db, "SELECT key FROM app_settings");
    running->step();
    f.db->close();
    EXPECT_EQ(StatementCache::of(db), nullptr);
    // Held by pointer so that the test can end the statement here, after close().
    running.reset();
}

} // namespace
} // namespace rurevuru::test
