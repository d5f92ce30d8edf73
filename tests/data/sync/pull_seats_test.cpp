// Seats added on this device are never sent (the push carries no seats), so the pull keeps
// them beside the server's: the server's follow its list, the ones added here stay until the
// user or a deleted campaign takes them, and nothing is stored twice.

#include "data/store/app_database_test_support.h"
#include "data/store/schema.h"
#include "data/sync/pull_fingerprint.h"
#include "data/sync/pulled_full_account.h"
#include "support/scoped_time_zone.h"
#include "support/store_fixture.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace rurevuru::test {
namespace {

class PullSeats : public ::testing::Test
{
protected:
    // The account as the server lists it: these campaigns (by uuid) and these seats, each
    // {campaign, character or "", display name, role}.
    static Json account(std::initializer_list<const char*> campaigns,
                        std::initializer_list<std::array<const char*, 4>> seats)
    {
        Json snapshot = Json::object();
        snapshot["campaigns"] = Json::array();
        for (const char* uuid : campaigns)
            snapshot["campaigns"].push_back(Json{{"uuid", uuid},
                                                 {"name", std::string("Campaign ") + uuid},
                                                 {"created_at", "2024-01-01T00:00:00.000Z"},
                                                 {"updated_at", "2024-01-01T00:00:00.000Z"}});
        snapshot["campaign_members"] = Json::array();
        for (const auto& [campaign, character, name, role] : seats) {
            Json seat{{"campaign_uuid", campaign}, {"display_name", name}, {"role", role}};
            if (*character)
                seat["character_uuid"] = character;
            snapshot["campaign_members"].push_back(seat);
        }
        return snapshot;
    }

    // Applies the account as the program does, with the fingerprints its worker makes;
    // returns whether the seats were announced as changed.
    bool pull(Json snapshot)
    {
        const pull::PulledFingerprints fingerprints = pull::prepareSnapshot(snapshot);
        letEventsArrive(*m_store); // what was written before
        m_announced = {};
        m_store->applyRemotePull(snapshot, {}, &fingerprints);
        letEventsArrive(*m_store);
        return m_announced.contains(StoreTable::campaignMembers);
    }

    void restart()
    {
        m_store->close();
        m_store = open();
    }

    // Every seat as "campaign|character|name|role", in stored order.
    QStringList seats()
    {
        return queryRows(m_store->ready(), "SELECT campaign_uuid, character_uuid, display_name, role "
                                           "FROM campaign_members ORDER BY id");
    }
    void exec(std::string_view sql) { execSql(m_store->ready(), sql); }
    AppDatabase& db() { return *m_store; }

private:
    std::unique_ptr<AppDatabase> open()
    {
        auto store = std::make_unique<AppDatabase>(m_folder, m_clock, m_uuids);
        store->ready();
        letEventsArrive(*store);
        QObject::connect(store.get(), &AppDatabase::changed, &m_context,
                         [this] { m_announced |= m_store->deliveringTables(); });
        return store;
    }

    ScopedTimeZone m_zone{"America/New_York"};
    TempAppSupportFolder m_folder;
    FakeClock m_clock;
    FakeUuidSource m_uuids;
    QObject m_context;
    StoreTables m_announced;
    std::unique_ptr<AppDatabase> m_store = open();
};

TEST_F(PullSeats, SeatsAddedHereOutlivePullsAndARestart)
{
    const Json before = account({"k1", "k2"}, {{"k1", "c1", "Ann", "owner"}});
    EXPECT_TRUE(pull(before));
    db().addMember(QStringLiteral("k1"), QStringLiteral("Bo"));
    db().addMember(QStringLiteral("k2"), QStringLiteral("Cy"), QStringLiteral("c9"), QStringLiteral("gm"));
    const QStringList added{"k1|c1|Ann|owner", "k1|<null>|Bo|player", "k2|c9|Cy|gm"};
    ASSERT_EQ(seats(), added);

    // Twice: the first apply after the seats were added, then one the store already holds.
    EXPECT_FALSE(pull(before));
    EXPECT_FALSE(pull(before));
    EXPECT_EQ(seats(), added);

    restart();
    EXPECT_TRUE(pull(account({"k1", "k2"}, {{"k1", "c1", "Ann", "owner"}, {"k2", "", "Dee", "player"}})));
    EXPECT_EQ(seats(), added + QStringList{"k2|<null>|Dee|player"});
    restart();
    EXPECT_TRUE(pull(before));
    EXPECT_EQ(seats(), added);
}

TEST_F(PullSeats, TheServersSeatsFollowItsList)
{
    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "c1", "Ann", "player"}, {"k1", "", "Cy", "player"}})));
    db().addMember(QStringLiteral("k1"), QStringLiteral("Bo"));

    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "c1", "Ann", "player"}})));
    EXPECT_EQ(seats(), (QStringList{"k1|c1|Ann|player", "k1|<null>|Bo|player"}));
    EXPECT_TRUE(pull(account({"k1"}, {})));
    EXPECT_EQ(seats(), QStringList{"k1|<null>|Bo|player"});
    // A seat the user removed comes back while the server lists it: the push carries no seats.
    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "", "Cy", "player"}})));
    exec("DELETE FROM campaign_members WHERE display_name = 'Cy'");
    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "", "Cy", "player"}})));
    EXPECT_EQ(seats(), (QStringList{"k1|<null>|Bo|player", "k1|<null>|Cy|player"}));
}

TEST_F(PullSeats, SeatsOfACampaignThePullDeletesGoWithIt)
{
    const Json both = account({"k1", "k2"}, {{"k2", "", "Ann", "player"}});
    EXPECT_TRUE(pull(both));
    db().addMember(QStringLiteral("k1"), QStringLiteral("Bo"));
    db().addMember(QStringLiteral("k2"), QStringLiteral("Cy"));
    // The seats are as this apply leaves them, so the next may pass them over.
    EXPECT_FALSE(pull(both));

    EXPECT_TRUE(pull(account({"k1"}, {{"k2", "", "Ann", "player"}})));
    EXPECT_EQ(seats(), (QStringList{"k2|<null>|Ann|player", "k1|<null>|Bo|player"}));
    EXPECT_TRUE(pull(account({"k1"}, {})));
    EXPECT_EQ(seats(), QStringList{"k1|<null>|Bo|player"});
}

TEST_F(PullSeats, ASeatStoredAlreadyIsNotStoredTwice)
{
    pull(account({"k1"}, {}));
    db().addMember(QStringLiteral("k1"), QStringLiteral("Ann"), QStringLiteral("c1"));
    const Json twice = account({"k1"}, {{"k1", "c1", "Ann", "player"}, {"k1", "c1", "Ann", "player"}});
    EXPECT_FALSE(pull(twice));
    EXPECT_EQ(seats(), QStringList{"k1|c1|Ann|player"});
    // Added here, so the server's dropping it leaves it.
    EXPECT_FALSE(pull(account({"k1"}, {})));
    EXPECT_EQ(seats(), QStringList{"k1|c1|Ann|player"});

    // The server's own seat, listed twice, is stored once; one the user then adds alike stays.
    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "", "Bo", "gm"}, {"k1", "", "Bo", "gm"}})));
    EXPECT_EQ(seats(), (QStringList{"k1|c1|Ann|player", "k1|<null>|Bo|gm"}));
    db().addMember(QStringLiteral("k1"), QStringLiteral("Bo"), std::nullopt, QStringLiteral("gm"));
    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "", "Bo", "gm"}})));
    EXPECT_EQ(seats(), (QStringList{"k1|c1|Ann|player", "k1|<null>|Bo|gm"}));
    EXPECT_FALSE(pull(account({"k1"}, {})));
    EXPECT_EQ(seats(), (QStringList{"k1|c1|Ann|player", "k1|<null>|Bo|gm"}));
}

// A file whose last pull was applied before the server's seats were remembered, or whose
// memory of them cannot be used, holds seats of both kinds that cannot be told apart.
TEST_F(PullSeats, WithoutAMemoryOfTheServersSeatsEveryStoredSeatStays)
{
    const struct
    {
        const char* name;
        const char* forget;
    } cases[] = {
        {"never kept", "DELETE FROM pull_memory WHERE list = 100"},
        {"damaged", "UPDATE pull_memory SET rows = x'5b5b' WHERE list = 100"},
        {"another account's", "UPDATE pull_memory SET account = 'someone else' WHERE list = 100"},
    };
    for (const auto& c : cases) {
        exec("DELETE FROM campaign_members");
        EXPECT_TRUE(pull(account({"k1"}, {{"k1", "", "Old", "player"}}))) << c.name;
        exec("INSERT INTO campaign_members (campaign_uuid, character_uuid, display_name, role) "
             "VALUES ('k1', 'c1', 'Ann', 'player')");
        exec(c.forget);
        EXPECT_TRUE(pull(account({"k1"}, {{"k1", "c1", "Ann", "player"}, {"k1", "", "Dee", "player"}})))
            << c.name;
        EXPECT_EQ(seats(), (QStringList{"k1|<null>|Old|player", "k1|c1|Ann|player", "k1|<null>|Dee|player"}))
            << c.name;
        // From then on the server's seats are known again.
        EXPECT_TRUE(pull(account({"k1"}, {}))) << c.name;
        EXPECT_EQ(seats(), (QStringList{"k1|<null>|Old|player", "k1|c1|Ann|player"})) << c.name;
    }
    // An import or a cleared account forgets what the pull knew of the lists, not of the seats.
    EXPECT_TRUE(pull(account({"k1"}, {{"k1", "", "Dee", "player"}})));
    schema::forgetPullMemory(db().ready());
    EXPECT_TRUE(pull(account({"k1"}, {})));
    EXPECT_EQ(seats(), (QStringList{"k1|<null>|Old|player", "k1|c1|Ann|player"}));
}

} // namespace
} // namespace rurevuru::test
