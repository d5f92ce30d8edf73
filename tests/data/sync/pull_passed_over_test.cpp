// A list of the snapshot that the store still holds as the last apply left it is passed over
// whole, with nothing read or compared; any write to its tables since, a row of its kind
// waiting here or a change of the local zone makes it applied again.

#include "data/sync/pull_fingerprint.h"
#include "data/sync/pull_test_support.h"
#include "data/sync/pulled_full_account.h"

#include <functional>
#include <sqlite3.h>

using namespace rurevuru;

namespace {

class PullPassedOver : public test::PullFixture
{
protected:
    PullPassedOver() : m_snapshot(test::fullAccount()), m_fingerprints(pull::prepareSnapshot(m_snapshot)) {}

    // Applies the prepared snapshot; returns the rows of the account's tables it wrote.
    std::int64_t pull()
    {
        const std::uint64_t before = test::accountRowsWritten(db());
        db().applyRemotePull(m_snapshot, {}, &m_fingerprints);
        store.settle();
        return std::int64_t(test::accountRowsWritten(db()) - before);
    }
    QStringList content() { return test::accountContent(db().ready()); }

    Json m_snapshot;
    pull::PulledFingerprints m_fingerprints;
};

TEST_F(PullPassedOver, TheSameSnapshotAgainWritesNothingAndAWriteHereMakesItsListAppliedAgain)
{
    ASSERT_GT(pull(), 0);
    const QStringList pulled = content();
    EXPECT_EQ(pull(), 0);
    EXPECT_EQ(content(), pulled);

    // Each of these undoes part of the pulled account here; the same snapshot puts it back.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"a character renamed", [&] { exec("UPDATE characters SET name = 'Changed' WHERE uuid = 'c1'"); }},
        {"every NPC deleted at once", [&] { exec("DELETE FROM npcs"); }},
        {"a hub edited", [&] { exec("UPDATE campaigns SET data_json = '{}'"); }},
        {"a combatant hurt", [&] { exec("UPDATE combatants SET hp = 1"); }},
        {"a log line gone", [&] { exec("DELETE FROM combat_logs WHERE id > 0"); }},
        {"every member gone", [&] { exec("DELETE FROM campaign_members"); }},
        {"a session retitled", [&] { exec("UPDATE calendar_sessions SET title = 'Two'"); }},
        {"a pin added",
         [&] {
             exec("INSERT INTO entity_pins (entity_type, entity_id, sort_order) "
                  "VALUES ('npc', 'n1', 1)");
         }},
        {"a contact renamed", [&] { exec("UPDATE contacts SET username = 'x'"); }},
        {"every shared item gone", [&] { exec("DELETE FROM shared_items"); }},
        {"every notification gone", [&] { exec("DELETE FROM notifications"); }},
        {"the account cleared", [&] { db().clearAccountData(); }},
    };
    for (const auto& [what, write] : writes) {
        write();
        store.settle();
        ASSERT_NE(content(), pulled) << what;
        EXPECT_GT(pull(), 0) << what;
        EXPECT_EQ(content(), pulled) << what;
        EXPECT_EQ(pull(), 0) << what;
    }
}

TEST_F(PullPassedOver, AListWithARowWaitingHereIsAppliedUntilTheServersListIsWrittenWhole)
{
    pull();
    const QStringList pulled = content();
    exec("UPDATE characters SET name = 'Mine' WHERE uuid = 'c1';"
         "INSERT INTO sync_outbox (entity_type, entity_uuid, queued_at) "
         "VALUES ('character', 'c1', '2025-01-01T00:00:00.000Z')");
    pull();
    EXPECT_EQ(one("SELECT name FROM characters WHERE uuid = 'c1'"), QStringLiteral("Mine"));

    // The change left the outbox without reaching the server (set aside, say): the server's
    // list, which has not changed, is what the next pull writes.
    exec("DELETE FROM sync_outbox WHERE entity_uuid = 'c1'");
    EXPECT_GT(pull(), 0);
    EXPECT_EQ(content(), pulled);
}

TEST_F(PullPassedOver, OfAChangedListOnlyTheRowsThatChangedAreWritten)
{
    pull();
    const auto change = [this](const std::function<void(Json&)>& edit) {
        edit(m_snapshot);
        m_fingerprints = pull::prepareSnapshot(m_snapshot);
    };
    change([](Json& s) { s["characters"][0]["name"] = "Ann II"; });
    EXPECT_EQ(pull(), 1);
    EXPECT_EQ(one("SELECT name FROM characters WHERE uuid = 'c1'"), QStringLiteral("Ann II"));

    // A row of the list written here since is written again, though the server's is as before.
    exec("UPDATE characters SET name = 'Local' WHERE uuid = 'c2'");
    change([](Json& s) { s["characters"][0]["name"] = "Ann III"; });
    pull();
    EXPECT_EQ(one("SELECT name FROM characters WHERE uuid = 'c2'"), QStringLiteral("Bo"));

    change([](Json& s) { s["characters"].erase(1); });
    EXPECT_EQ(pull(), 1);
    EXPECT_EQ(rows("SELECT uuid, name FROM characters"), QStringList({"c1|Ann III"}));

    // Listed twice, a uuid ends as its last listing has it, as it does without fingerprints.
    change([](Json& s) {
        Json again = s["characters"][0];
        again["name"] = "Ann IV";
        s["characters"].push_back(again);
    });
    pull();
    change([](Json& s) { s["npcs"][0]["name"] = "Captain"; });
    pull();
    EXPECT_EQ(rows("SELECT uuid, name FROM characters"), QStringList({"c1|Ann IV"}));
    EXPECT_EQ(one("SELECT name FROM npcs"), QStringLiteral("Captain"));
}

TEST_F(PullPassedOver, CombatTimesAreWrittenAgainInANewLocalZone)
{
    pull();
    const QString newYork = one("SELECT at FROM combat_logs");
    EXPECT_EQ(newYork, QStringLiteral("2024-01-05T05:05:00.000"));
    test::ScopedTimeZone tokyo("Asia/Tokyo");
    pull();
    EXPECT_EQ(one("SELECT at FROM combat_logs"), QStringLiteral("2024-01-05T19:05:00.000"));
}

TEST(PullFingerprint, TellsApartWhatDiffersInKindOrderOrAnyByte)
{
    const std::vector<Json> values = {Json(),
                                      Json(false),
                                      Json(true),
                                      Json(0),
                                      Json(1),
                                      Json(1u),
                                      Json(1.0),
                                      Json(-1),
                                      Json(""),
                                      Json("1"),
                                      Json("a"),
                                      Json("b"),
                                      Json::array(),
                                      Json::object(),
                                      Json::array({1, 2}),
                                      Json::array({2, 1}),
                                      Json::array({Json::array({1}), 2}),
                                      Json::array({1, Json::array({2})}),
                                      json::parse(std::string_view(R"({"a":1,"b":2})")),
                                      json::parse(std::string_view(R"({"b":2,"a":1})")),
                                      json::parse(std::string_view(R"({"a":"12"})")),
                                      json::parse(std::string_view(R"({"a1":"2"})")),
                                      Json(std::string(300, 'x')),
                                      Json(std::string(300, 'x') + "y"),
                                      Json(std::string(301, 'x'))};
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(pull::fingerprintOf(values[i]), pull::fingerprintOf(Json(values[i]))) << values[i].dump();
        for (std::size_t j = i + 1; j < values.size(); ++j)
            EXPECT_NE(pull::fingerprintOf(values[i]), pull::fingerprintOf(values[j]))
                << values[i].dump() << " and " << values[j].dump();
    }
}

} // namespace
