// What the last apply of a pull left each list as is kept in the store file: after a restart,
// a pull that brings nothing new writes nothing and reads no list, while any write to a
// list's tables since, by any path, or anything the kept copy no longer matches makes that
// list applied again.

#include "data/store/app_database_test_support.h"
#include "data/store/schema.h"
#include "data/sync/pull_fingerprint.h"
#include "data/sync/pull_memory.h"
#include "data/sync/pulled_full_account.h"
#include "support/scoped_time_zone.h"
#include "support/store_fixture.h"

#include <QHashSeed>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace rurevuru::test {
namespace {

// Counts the statements run on a connection that name one of the account's list tables.
class ListReads
{
public:
    explicit ListReads(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &ListReads::traced, this);
    }
    ~ListReads() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    ListReads(const ListReads&) = delete;
    ListReads& operator=(const ListReads&) = delete;

    // Statements naming the table, as " FROM table" or " INTO table".
    int of(const std::string& table) const
    {
        int count = 0;
        for (const std::string& sql : m_statements)
            if (sql.find("FROM " + table) != std::string::npos ||
                sql.find("INTO " + table) != std::string::npos ||
                sql.find("UPDATE " + table) != std::string::npos)
                ++count;
        return count;
    }
    int ofAnyList() const
    {
        int count = 0;
        for (const schema::PullMemoryTable& each : schema::pullMemoryTables)
            count += of(each.table);
        return count;
    }

private:
    static int traced(unsigned, void* self, void* statement, void*)
    {
        // Only the statements the program runs, not the trigger bodies they set off.
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::string_view(sql).rfind("--", 0) != 0)
            static_cast<ListReads*>(self)->m_statements.emplace_back(sql);
        return 0;
    }

    sqlite3* m_db;
    std::vector<std::string> m_statements;
};

class PullMemoryKept : public ::testing::Test
{
protected:
    PullMemoryKept() : m_snapshot(fullAccount()), m_fingerprints(pull::prepareSnapshot(m_snapshot)) {}

    // Closes the store and opens its file again, as a restart does.
    void restart()
    {
        m_store->close();
        m_store = open();
    }
    // Applies the prepared snapshot; returns every change the connection made, the kept
    // copy's included, and counts the statements naming a list table.
    sqlite3_int64 pull(int* listStatements = nullptr)
    {
        sqlite3* db = m_store->ready();
        const sqlite3_int64 before = sqlite3_total_changes64(db);
        {
            const ListReads reads(db);
            m_store->applyRemotePull(m_snapshot, {}, &m_fingerprints);
            if (listStatements)
                *listStatements = reads.ofAnyList();
        }
        letEventsArrive(*m_store);
        return sqlite3_total_changes64(db) - before;
    }
    void exec(std::string_view sql) { execSql(m_store->ready(), sql); }
    void change(const std::function<void(Json&)>& edit)
    {
        edit(m_snapshot);
        m_fingerprints = pull::prepareSnapshot(m_snapshot);
    }
    QStringList content() { return accountContent(m_store->ready()); }
    AppDatabase& db() { return *m_store; }
    QString file() const { return m_store->filePath(); }

    ScopedTimeZone m_zone{"America/New_York"};
    TempAppSupportFolder m_folder;
    FakeClock m_clock;
    FakeUuidSource m_uuids;
    std::unique_ptr<AppDatabase> m_store = open();
    Json m_snapshot;
    pull::PulledFingerprints m_fingerprints;

private:
    std::unique_ptr<AppDatabase> open()
    {
        auto store = std::make_unique<AppDatabase>(m_folder, m_clock, m_uuids);
        store->ready();
        letEventsArrive(*store);
        return store;
    }
};

TEST_F(PullMemoryKept, NothingNewAfterARestartWritesNothingAndReadsNoList)
{
    ASSERT_GT(pull(), 0);
    const QStringList pulled = content();
    restart();
    int reads = -1;
    EXPECT_EQ(pull(&reads), 0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(content(), pulled);

    // One list changed on the server: only its own tables are read, and only its changed
    // row is written.
    change([](Json& s) { s["characters"][0]["name"] = "Ann II"; });
    restart();
    const std::uint64_t before = accountRowsWritten(db());
    EXPECT_GT(pull(&reads), 0);
    EXPECT_EQ(accountRowsWritten(db()) - before, 1u);
    restart();
    EXPECT_EQ(pull(&reads), 0);
    EXPECT_EQ(reads, 0);
}

TEST_F(PullMemoryKept, EachWriteHereBeforeARestartMakesItsListAppliedAgain)
{
    const auto character = [this] { return *db().characterByUuid(QStringLiteral("c1")); };
    // Each undoes or changes part of the pulled account here (through the store, its
    // connection, another connection, or around the update hook); after a restart the same
    // snapshot must be applied again and, with nothing of this device's waiting, put it back.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"a character archived", [&] { db().archiveCharacter(character()); }},
        {"a character made a favourite", [&] { db().toggleFavorite(character()); }},
        {"an NPC renamed on this connection", [&] { exec("UPDATE npcs SET name = 'Changed'"); }},
        {"every NPC deleted at once", [&] { exec("DELETE FROM npcs"); }},
        {"a hub edited", [&] { exec("UPDATE campaigns SET data_json = '{}'"); }},
        {"an encounter ended", [&] { db().endEncounter(QStringLiteral("e1")); }},
        {"every combatant deleted at once", [&] { exec("DELETE FROM combatants"); }},
        {"a log line added",
         [&] { exec("INSERT INTO combat_logs (encounter_uuid, at, message) VALUES ('e1', 'x', 'More')"); }},
        {"every member gone", [&] { exec("DELETE FROM campaign_members"); }},
        {"a session retitled", [&] { exec("UPDATE calendar_sessions SET title = 'Two'"); }},
        {"an NPC pinned", [&] { db().pin(QStringLiteral("npc"), QStringLiteral("n1")); }},
        {"a contact renamed by another connection",
         [&] {
             const RawConnection other(file());
             other.exec("UPDATE contacts SET username = 'x'");
         }},
        {"every shared item gone", [&] { exec("DELETE FROM shared_items"); }},
        {"every notification gone", [&] { exec("DELETE FROM notifications"); }},
        {"the account cleared", [&] { db().clearAccountData(); }},
    };
    pull();
    const QStringList pulled = content();
    for (const auto& [what, write] : writes) {
        write();
        letEventsArrive(db());
        // The change left the outbox without reaching the server (set aside, say).
        exec("DELETE FROM sync_outbox");
        restart();
        int reads = 0;
        EXPECT_GT(pull(&reads), 0) << what;
        EXPECT_GT(reads, 0) << what;
        EXPECT_EQ(content(), pulled) << what;
        restart();
        EXPECT_EQ(pull(&reads), 0) << what;
        EXPECT_EQ(reads, 0) << what;
    }
}

TEST_F(PullMemoryKept, WhatTheKeptCopyNoLongerMatchesMakesItsListsAppliedAgain)
{
    // Each leaves the tables as the apply left them, but what the apply depended on or the
    // kept copy itself changed: the lists are read again, never passed over.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"another account signed in",
         [&] { db().setSetting(QStringLiteral("auth_user_json"), QStringLiteral(R"({"uuid":"other"})")); }},
        {"a kept fingerprint cut short",
         [&] { exec("UPDATE pull_memory SET pulled = substr(pulled, 1, 8)"); }},
        {"kept by an earlier version of the file", [&] { exec("UPDATE pull_memory SET version = 8"); }},
        {"the file upgraded from an earlier version",
         [&] {
             m_store->close();
             const RawConnection other(file());
             other.exec("PRAGMA user_version = 8");
         }},
        {"a trigger missing while another program wrote",
         [&] {
             m_store->close();
             const RawConnection other(file());
             other.exec("DROP TRIGGER pull_memory_forget_characters_update");
             other.exec("DROP TRIGGER pull_memory_forget_npcs_delete");
         }},
    };
    pull();
    const QStringList pulled = content();
    for (const auto& [what, edit] : cases) {
        edit();
        restart();
        int reads = 0;
        pull(&reads);
        EXPECT_GT(reads, 0) << what;
        EXPECT_EQ(content(), pulled) << what;
        restart();
        EXPECT_EQ(pull(&reads), 0) << what;
        EXPECT_EQ(reads, 0) << what;
    }

    // Rows written while a trigger was missing are put back too.
    m_store->close();
    {
        const RawConnection other(file());
        other.exec("DROP TRIGGER pull_memory_forget_characters_update");
        other.exec("UPDATE characters SET name = 'Unseen'");
    }
    restart();
    pull();
    EXPECT_EQ(content(), pulled);
}

TEST_F(PullMemoryKept, ANewLocalZoneWritesCombatTimesAgainAfterARestart)
{
    pull();
    EXPECT_EQ(content().filter(QStringLiteral("Orc attacks")).value(0),
              QStringLiteral("e1|2024-01-05T05:05:00.000|R2 Orc attacks"));
    const ScopedTimeZone tokyo("Asia/Tokyo");
    restart();
    pull();
    EXPECT_EQ(content().filter(QStringLiteral("Orc attacks")).value(0),
              QStringLiteral("e1|2024-01-05T19:05:00.000|R2 Orc attacks"));
}

TEST_F(PullMemoryKept, DamagedRowFingerprintsAreIgnored)
{
    // Kept row fingerprints that no longer read back whole must not stand for the rows: the
    // changed list is applied in full, and the character the server no longer lists goes.
    const std::vector<std::pair<const char*, const char*>> damages = {
        {"zeroed", "UPDATE pull_memory SET rows = zeroblob(length(rows)) WHERE list = 0"},
        {"cut short", "UPDATE pull_memory SET rows = substr(rows, 1, length(rows) - 3) WHERE list = 0"},
        {"check changed", "UPDATE pull_memory SET rows_check = rows_check + 1 WHERE list = 0"},
        {"not there", "UPDATE pull_memory SET rows = NULL WHERE list = 0"},
    };
    for (const auto& [what, damage] : damages) {
        m_snapshot = fullAccount();
        m_fingerprints = pull::prepareSnapshot(m_snapshot);
        pull();
        change([](Json& s) {
            s["characters"][0]["name"] = "Ann II";
            s["characters"].erase(1);
        });
        exec(damage);
        restart();
        pull();
        Statement names(db().ready(), "SELECT group_concat(uuid || ' ' || name) FROM characters");
        ASSERT_TRUE(names.step());
        EXPECT_EQ(names.column(0).textForm(), QStringLiteral("c1 Ann II")) << what;
    }
}

// The kept fingerprints are compared with the next process's: they may not depend on the
// seed Qt's hashes take at random in each process.
TEST(PullFingerprint, TheSameInEveryProcessAndApartForNearValues)
{
    Json sample = Json::parse(R"({"uuid":"c1","name":"Ann","level":3,"hp":12.5,"tags":["a",true,null]})");
    sample["notes"] = std::string(700, 'n');
    const pull::Fingerprint before = pull::fingerprintOf(sample);
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_EQ(pull::fingerprintOf(sample), before);
    EXPECT_EQ(before, (pull::Fingerprint{0x86871be3d13f7031ULL, 0xefe1b2da3a8a4da2ULL}));

    // Texts of every length the hash reads in its own way, each with one byte changed at
    // every place, and one byte longer: no two fingerprints alike.
    std::set<std::string> texts;
    for (std::size_t size = 0; size <= 300; size += size < 64 ? 1 : 37) {
        const std::string text(size, 'x');
        texts.insert(text);
        texts.insert(text + 'x');
        for (std::size_t at = 0; at < size; ++at) {
            std::string changed = text;
            changed[at] = 'y';
            texts.insert(changed);
        }
    }
    QSet<QByteArray> seen;
    for (const std::string& text : texts) {
        const pull::Fingerprint print = pull::fingerprintOf(Json(text));
        seen.insert(QByteArray(reinterpret_cast<const char*>(&print), sizeof print));
    }
    EXPECT_EQ(std::size_t(seen.size()), texts.size());
}

TEST(PullMemoryRows, ReadBackWholeOrNotAtAll)
{
    pull::RowFingerprints rows;
    rows.rows.insert(QStringLiteral("a"), pull::Fingerprint{1, 2});
    rows.rows.insert(QStringLiteral("bé"), pull::Fingerprint{~0ULL, 3});
    rows.exact = false;
    const QByteArray bytes = pull::encodeRows(rows);
    const std::optional<pull::RowFingerprints> back = pull::decodeRows(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, rows.rows);
    EXPECT_FALSE(back->exact);
    ASSERT_TRUE(pull::decodeRows(pull::encodeRows(pull::RowFingerprints())));

    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(pull::decodeRows(bytes.left(size))) << size;
    EXPECT_FALSE(pull::decodeRows(bytes + 'x'));
    QByteArray badFlag = bytes;
    badFlag[0] = 2;
    EXPECT_FALSE(pull::decodeRows(badFlag));
    QByteArray bigCount = bytes;
    bigCount[4] = char(0x7f);
    EXPECT_FALSE(pull::decodeRows(bigCount));
    // The same uuid twice.
    pull::RowFingerprints one;
    one.rows.insert(QStringLiteral("a"), pull::Fingerprint{1, 2});
    QByteArray twice = pull::encodeRows(one);
    twice[1] = 2;
    twice += twice.mid(5);
    EXPECT_FALSE(pull::decodeRows(twice));
    EXPECT_NE(pull::checkOf(bytes), pull::checkOf(bytes.left(bytes.size() - 1) + char(bytes.back() ^ 1)));
}

} // namespace
} // namespace rurevuru::test
