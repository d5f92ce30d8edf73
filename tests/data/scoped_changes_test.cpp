// A hub save names the one campaign row it wrote; live queries that can tell take its
// values as written instead of reading the store again. These tests check that what they
// deliver is always what a fresh read would give, and that they read again whenever a
// change cannot be trusted that way.

#include "data/app_database.h"
#include "data/app_database_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace rurevuru::test {
namespace {

struct Snapshot
{
    QString uuid, name, notes, dataJson;
    std::int64_t created = 0, updated = 0;
    std::optional<QString> createdUnparsed, updatedUnparsed;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Campaign& c)
{
    return {c.uuid,
            c.name,
            c.notes,
            c.dataJson,
            c.createdAt.microsSinceEpoch(),
            c.updatedAt.microsSinceEpoch(),
            c.createdAtUnparsed,
            c.updatedAtUnparsed};
}

std::vector<Snapshot> snapshots(const std::vector<Campaign>& campaigns)
{
    std::vector<Snapshot> out;
    for (const Campaign& c : campaigns)
        out.push_back(snapshot(c));
    return out;
}

void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << s.name.toStdString() << ": " << s.dataJson.left(40).toStdString();
}

template <typename Query> auto freshResult(Query query)
{
    query->start();
    return query->result();
}

struct Watched : StoreFixture
{
    Watched()
    {
        for (const char* name : {"Bravo", "alpha", "Charlie"})
            campaigns.push_back(db->createCampaign(QString::fromUtf8(name), QString(), QStringLiteral("{}")));
        list = db->watchCampaigns();
        one = db->watchCampaign(campaigns[0].uuid);
        list->start();
        one->start();
        drainEvents();
    }

    // Both watchers hold what reading the store now would give.
    void expectFresh()
    {
        EXPECT_EQ(snapshots(list->result()), snapshots(freshResult(db->watchCampaigns())));
        ASSERT_TRUE(one->result().has_value());
        EXPECT_EQ(snapshot(*one->result()), snapshot(*freshResult(db->watchCampaign(campaigns[0].uuid))));
    }

    // A note written behind the store's back: it shows only in a watcher that read again.
    void writeUnannounced()
    {
        Statement(db->ready(), "UPDATE campaigns SET notes = 'unannounced' WHERE uuid = ?")
            .bindAll(campaigns[1].uuid)
            .run();
    }

    void undoUnannounced()
    {
        Statement(db->ready(), "UPDATE campaigns SET notes = '' WHERE uuid = ?")
            .bindAll(campaigns[1].uuid)
            .run();
    }

    bool readAgain() const
    {
        for (const Campaign& c : list->result()) {
            if (c.uuid == campaigns[1].uuid)
                return c.notes == QLatin1String("unannounced");
        }
        return false;
    }

    std::vector<Campaign> campaigns;
    std::unique_ptr<LiveQuery<std::vector<Campaign>>> list;
    std::unique_ptr<LiveQuery<std::optional<Campaign>>> one;
};

TEST(ScopedChanges, HubSavesReachWatchersExactlyAsStored)
{
    Watched w;
    w.writeUnannounced();
    const int before = w.list->resultCount();
    // Two saves of one row and one of another in the same turn, with text SQLite stores as
    // several bytes per character.
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"a\":\"é ✓ \U0001D518\"}"));
    w.clock.advanceMillis(5000);
    w.db->saveCampaign(w.campaigns[2], QStringLiteral("{\"c\":1}"));
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"a\":2}"));
    drainEvents();
    EXPECT_FALSE(w.readAgain()) << "the other rows were kept, not read";
    // One result per announced change still (each save also queues an outbox row).
    EXPECT_EQ(w.list->resultCount(), before + 6);
    EXPECT_EQ(w.one->result()->dataJson, QStringLiteral("{\"a\":2}"));

    // Delivered changes are let go (with the documents they carried); the next save is
    // still taken as written.
    w.db->saveCampaign(w.campaigns[2], QStringLiteral("{\"c\":2}"));
    drainEvents();
    EXPECT_FALSE(w.readAgain());
    w.undoUnannounced();
    w.expectFresh();
}

TEST(ScopedChanges, WatchersReadAgainWhenAChangeCannotBeTaken)
{
    const std::vector<std::pair<const char*, std::function<void(Watched&)>>> cases = {
        {"a change to anything", [](Watched& w) { w.db->notify(); }},
        {"a save rolled back with its transaction",
         [](Watched& w) {
             execSql(w.db->ready(), "BEGIN");
             w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"lost\":true}"));
             execSql(w.db->ready(), "ROLLBACK");
         }},
        {"text that is not well-formed UTF-16",
         [](Watched& w) {
             w.db->saveCampaign(w.campaigns[0], QString(QChar(0xD800)) + QStringLiteral("{}"));
         }},
        {"more changes than are remembered",
         [](Watched& w) {
             for (int i = 0; i < 100; ++i)
                 w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"n\":%1}").arg(i));
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Watched w;
        w.writeUnannounced();
        change(w);
        drainEvents();
        EXPECT_TRUE(w.readAgain());
        w.expectFresh();
    }
}

TEST(ScopedChanges, QueriesOverOtherTablesKeepTheirResultUntilTheirTableChanges)
{
    Watched w;
    auto characters = w.db->watchCharacters();
    characters->start();
    const auto sneakIn = [&w](const char* uuid) {
        Statement(w.db->ready(), "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, "
                                 "sheet_json, created_at, updated_at) VALUES (?, 'Sneak', 0, 0, 0, '{}', "
                                 "'2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z')")
            .bindAll(QString::fromUtf8(uuid))
            .run();
    };
    sneakIn("c-1");
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"x\":1}"));
    drainEvents();
    EXPECT_TRUE(characters->result().empty()) << "a campaign save does not read characters again";
    w.db->notify();
    drainEvents();
    EXPECT_EQ(characters->result().size(), 1u);
}

} // namespace
} // namespace rurevuru::test
