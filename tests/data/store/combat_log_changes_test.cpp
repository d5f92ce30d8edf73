// A logged line names the row it inserted, and the log's watchers add it to the end of what
// they hold instead of reading the whole log again. What they deliver must always be what a
// fresh read gives; whenever a line cannot be taken that way, they read again.

#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace rurevuru::test {
namespace {

QStringList lineTexts(const std::vector<CombatLog>& lines)
{
    QStringList out;
    for (const CombatLog& line : lines)
        out << QString::number(line.id) + QLatin1Char(' ') + line.message;
    return out;
}

std::vector<CombatLog> freshLog(AppDatabase& db, const QString& encounterUuid)
{
    auto query = db.watchCombatLog(encounterUuid);
    query->start();
    return query->result();
}

// Two encounters with a few lines each, both logs watched as the combat page watches them.
struct WatchedLogs : StoreFixture
{
    WatchedLogs()
    {
        for (const char* name : {"Bridge", "Cave"})
            encounters.push_back(db->createEncounter(QString::fromUtf8(name), std::nullopt));
        for (int i = 0; i < 3; ++i) {
            clock.advanceMillis(1000);
            db->logCombat(encounters[0].uuid, QStringLiteral("R1 Line %1").arg(i));
            db->logCombat(encounters[1].uuid, QStringLiteral("R1 Other %1").arg(i));
        }
        for (const Encounter& encounter : encounters) {
            logs.push_back(db->watchCombatLog(encounter.uuid));
            logs.back()->start();
        }
        drainEvents();
    }

    void expectFresh()
    {
        for (std::size_t i = 0; i < encounters.size(); ++i)
            EXPECT_EQ(lineTexts(logs[i]->result()), lineTexts(freshLog(*db, encounters[i].uuid)));
    }

    // A line rewritten behind the store's back: it shows only in a log that read again.
    void writeUnannounced(const QString& message)
    {
        Statement(db->ready(), "UPDATE combat_logs SET message = ? WHERE id = "
                               "(SELECT MIN(id) FROM combat_logs WHERE encounter_uuid = ?)")
            .bindAll(message, encounters[0].uuid)
            .run();
    }

    bool readAgain() const
    {
        const std::vector<CombatLog>& lines = logs[0]->result();
        return std::any_of(lines.begin(), lines.end(), [](const CombatLog& line) {
            return line.message == QLatin1String("unannounced");
        });
    }

    std::vector<Encounter> encounters;
    std::vector<std::unique_ptr<LiveQuery<std::vector<CombatLog>>>> logs;
};

TEST(CombatLogChanges, NewLinesReachLogWatchersExactlyAsStored)
{
    WatchedLogs w;
    w.writeUnannounced(QStringLiteral("unannounced"));
    const int before = w.logs[0]->resultCount();
    // Several lines in one turn of the event loop, in both logs, one written in the same
    // millisecond as the one before it (the row id orders those).
    w.clock.advanceMillis(1000);
    w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R2 Bryn took 4 (HP 3/7) é ✓ \U0001D518"));
    w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R2 Same time"));
    w.db->logCombat(w.encounters[1].uuid, QStringLiteral("R2 Elsewhere"));
    drainEvents();
    w.clock.advanceMillis(1000);
    w.db->endEncounter(w.encounters[0].uuid);
    drainEvents();
    EXPECT_FALSE(w.readAgain()) << "the earlier lines were kept, not read";
    // Every change to the log's table is delivered, also the other encounter's line.
    EXPECT_EQ(w.logs[0]->resultCount(), before + 4);
    ASSERT_EQ(w.logs[0]->result().size(), 6u);
    EXPECT_EQ(w.logs[0]->result().back().message, QStringLiteral("Encounter ended"));
    w.writeUnannounced(QStringLiteral("R1 Line 0"));
    w.expectFresh();
}

TEST(CombatLogChanges, ChangesToOtherTablesBetweenLinesKeepTheLog)
{
    WatchedLogs w;
    w.writeUnannounced(QStringLiteral("unannounced"));
    for (int turn = 0; turn < 3; ++turn) {
        w.clock.advanceMillis(1000);
        w.db->updateEncounter(w.encounters[0].uuid, true, 2, turn);
        w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R2 Turn %1").arg(turn));
        w.db->addCombatant(w.encounters[0].uuid, QStringLiteral("Foe %1").arg(turn), QStringLiteral("custom"),
                           10, 12, 7, 7);
        if (turn != 1)
            drainEvents(); // the second turn's changes arrive together with the third's
    }
    // A line written in a transaction that was rolled back was never announced.
    w.clock.advanceMillis(1000);
    execSql(w.db->ready(), "BEGIN");
    w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R2 Undone"));
    execSql(w.db->ready(), "ROLLBACK");
    w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R2 Kept"));
    drainEvents();
    EXPECT_FALSE(w.readAgain());
    ASSERT_EQ(w.logs[0]->result().size(), 7u);
    EXPECT_EQ(w.logs[0]->result()[5].message, QStringLiteral("R2 Turn 2"));
    EXPECT_EQ(w.logs[0]->result()[6].message, QStringLiteral("R2 Kept"));
    w.writeUnannounced(QStringLiteral("R1 Line 0"));
    w.expectFresh();
}

// A clear of the account's data deletes every line: a line logged after it, in the same
// turn or a later one, starts the log again rather than joining the lines that went.
TEST(CombatLogChanges, ALineAfterTheLogWasClearedStartsItAgain)
{
    for (const bool sameTurn : {true, false}) {
        SCOPED_TRACE(sameTurn ? "same turn" : "a later turn");
        WatchedLogs w;
        w.db->clearAccountData();
        if (!sameTurn)
            drainEvents();
        w.clock.advanceMillis(1000);
        w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 Fresh start"));
        drainEvents();
        ASSERT_EQ(w.logs[0]->result().size(), 1u);
        EXPECT_TRUE(w.logs[1]->result().empty());
        w.expectFresh();
        w.clock.advanceMillis(1000);
        w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 And on"));
        drainEvents();
        EXPECT_EQ(w.logs[0]->result().size(), 2u);
        w.expectFresh();
    }
}

TEST(CombatLogChanges, LogWatchersReadAgainWhenALineCannotBeTaken)
{
    const std::vector<std::pair<const char*, std::function<void(WatchedLogs&)>>> cases = {
        {"a line timed before the last one (the clock went back)",
         [](WatchedLogs& w) {
             w.clock.advanceMillis(-60'000);
             w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 Early"));
         }},
        {"a pulled line timed in UTC, which sorts after a local time of the same instant",
         [](WatchedLogs& w) {
             w.writeUnannounced(QStringLiteral("R1 Line 0"));
             Statement(w.db->ready(), "UPDATE combat_logs SET at = at || 'Z' WHERE encounter_uuid = ?")
                 .bindAll(w.encounters[0].uuid)
                 .run();
             w.db->notify({StoreTable::combatLogs});
             drainEvents();
             w.writeUnannounced(QStringLiteral("unannounced"));
             w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 Now"));
         }},
        {"a message that would not come back as written",
         [](WatchedLogs& w) {
             w.clock.advanceMillis(1000);
             w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 ") + QChar(0xD800));
         }},
        {"a line written inside a transaction",
         [](WatchedLogs& w) {
             w.clock.advanceMillis(1000);
             execSql(w.db->ready(), "BEGIN");
             w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 Inside"));
             execSql(w.db->ready(), "COMMIT");
         }},
        {"a line after a change to the log that names no row",
         [](WatchedLogs& w) {
             w.clock.advanceMillis(1000);
             w.db->notify({StoreTable::combatLogs});
             w.db->logCombat(w.encounters[0].uuid, QStringLiteral("R1 After"));
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        WatchedLogs w;
        w.writeUnannounced(QStringLiteral("unannounced"));
        change(w);
        drainEvents();
        EXPECT_TRUE(w.readAgain());
        w.expectFresh();
    }
}

} // namespace
} // namespace rurevuru::test
