#include "data/sync/pull_fingerprint.h"
#include "data/sync/pull_test_support.h"

#include <QFuture>
#include <QSemaphore>
#include <QTest>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>

using namespace rurevuru;

namespace {

using test::OpenStore;

// Holds an apply on a worker at one stage until the test lets it go on, or, unless told to
// wait for the release alone, until the apply is abandoned.
struct Hold
{
    explicit Hold(PullApplyStage stage, bool waitForRelease = false)
        : at(stage), untilReleased(waitForRelease)
    {}

    PullApplyStage at;
    bool untilReleased;
    QSemaphore reached;
    QSemaphore release;

    PullApplyHook hook()
    {
        return [this](PullApplyStage stage, const std::atomic<bool>& abandoned) {
            if (stage != at)
                return;
            reached.release();
            while (!release.tryAcquire(1, 10))
                if (abandoned && !untilReleased)
                    return;
        };
    }
    // Waits on the interface thread until the worker is held.
    bool waitReached()
    {
        return QTest::qWaitFor([this] { return reached.tryAcquire(); }, 60000);
    }
};

// A snapshot as the worker that read the reply leaves it: its sheets encoded, its lists
// fingerprinted.
struct Prepared
{
    std::shared_ptr<Json> snapshot;
    std::shared_ptr<pull::PulledFingerprints> fingerprints;
};

Prepared prepared(const Json& snapshot)
{
    Prepared out{std::make_shared<Json>(snapshot), nullptr};
    out.fingerprints = std::make_shared<pull::PulledFingerprints>(pull::prepareSnapshot(*out.snapshot));
    return out;
}

QFuture<StoreTables> startAside(AppDatabase& db, const Prepared& pulled)
{
    const OutboxTaken::Window window = db.openPullWindow();
    QFuture<StoreTables> future = db.applyRemotePullAside(pulled.snapshot, window, pulled.fingerprints);
    return future.then([&db, window](QFuture<StoreTables> done) {
        db.closePullWindow(window);
        return done.result();
    });
}

// Runs the event loop until the apply has ended and been announced here; its tables, or
// nothing when it failed.
std::optional<StoreTables> finish(OpenStore& store, QFuture<StoreTables> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, 60000));
    store.settle();
    try {
        return future.result();
    } catch (...) {
        return std::nullopt;
    }
}

QStringList characterNames(AppDatabase& db)
{
    QStringList names;
    for (const Character& character : test::readNow(db.watchCharacters()))
        names << character.name;
    return names;
}

Json sheets(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    Json list = Json::array();
    for (const auto& [uuid, name] : rows)
        list.push_back(Json{{"uuid", uuid},
                            {"name", name},
                            {"sheet_json", {{"name", name}}},
                            {"created_at", "2024-01-01T00:00:00.000Z"},
                            {"updated_at", "2024-01-02T00:00:00.000Z"}});
    return list;
}

// What the store ends as, and what it announced, after each of a run of pulls, through the
// interface thread's connection or through a worker's: the two paths give the same rows,
// the same tables and the same change events (a failed apply none), pull after pull.
TEST(PullApplyAside, GivesWhatTheApplyOnTheInterfaceThreadGives)
{
    test::ScopedTimeZone zone{"America/New_York"};
    const Json broken = json::parse(std::string_view(R"({"notifications": [{"id": "seven"}]})"));
    Json half = test::fullAccount();
    half["characters"] = sheets({{"c1", "Ann the Second"}, {"c3", "Cy"}});
    const std::vector<Json> pulls = {test::fullAccount(), test::fullAccount(), half, broken, Json::object()};

    OpenStore here;
    OpenStore aside;
    for (OpenStore* store : {&here, &aside}) {
        execSql(store->db.ready(), "INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) "
                                   "VALUES ('mine', 'Made here', '{}', 'c', 'u')");
        store->db.enqueueOutbox(QStringLiteral("character"), QStringLiteral("mine"));
        store->settle();
        store->events.take();
    }
    for (std::size_t i = 0; i < pulls.size(); ++i) {
        SCOPED_TRACE(i);
        const Prepared pulled = prepared(pulls[i]);
        const std::uint64_t rowsBefore[] = {test::accountRowsWritten(here.db),
                                            test::accountRowsWritten(aside.db)};
        const std::int64_t totalBefore[] = {here.db.writeCounts().total, aside.db.writeCounts().total};
        std::optional<StoreTables> expected;
        try {
            here.db.applyRemotePull(*pulled.snapshot, {}, pulled.fingerprints.get());
            expected = StoreTables();
        } catch (const std::exception&) {
        }
        here.settle();
        const std::optional<StoreTables> got = finish(aside, startAside(aside.db, pulled));
        EXPECT_EQ(got.has_value(), expected.has_value());
        EXPECT_EQ(aside.events.take(), here.events.take());
        EXPECT_EQ(test::accountContent(aside.db.ready()), test::accountContent(here.db.ready()));
        EXPECT_EQ(
            test::queryRows(aside.db.ready(), "SELECT list, pulled, rows FROM pull_memory ORDER BY list"),
            test::queryRows(here.db.ready(), "SELECT list, pulled, rows FROM pull_memory ORDER BY list"));
        // What the worker's connection wrote is counted as the interface connection's own.
        if (expected) {
            EXPECT_EQ(test::accountRowsWritten(aside.db) - rowsBefore[1],
                      test::accountRowsWritten(here.db) - rowsBefore[0]);
            EXPECT_EQ(aside.db.writeCounts().total - totalBefore[1],
                      here.db.writeCounts().total - totalBefore[0]);
        }
    }
    EXPECT_EQ(characterNames(aside.db), QStringList({"Made here"}));
}

// While the worker's rows are written and not yet committed, the interface thread reads
// the rows as they were; once the apply is announced, the lists read the new ones.
TEST(PullApplyAside, ReadsDuringTheApplySeeTheOldRowsAndTheListsAfterTheNew)
{
    OpenStore store;
    store.db.applyRemotePull(Json{{"characters", sheets({{"c1", "Ann"}, {"c2", "Bo"}})}});
    store.settle();
    auto list = store.db.watchCharacters();
    std::vector<QStringList> delivered;
    QObject context;
    list->onResult(&context, [&delivered](const std::vector<Character>& characters) {
        QStringList names;
        for (const Character& character : characters)
            names << character.name;
        delivered.push_back(names);
    });
    list->start();
    store.settle();

    Hold hold(PullApplyStage::written);
    store.db.pullApplyHook = hold.hook();
    QFuture<StoreTables> future = startAside(
        store.db, prepared(Json{{"characters", sheets({{"c1", "Ann the Second"}, {"c3", "Cy"}})}}));
    ASSERT_TRUE(hold.waitReached());
    EXPECT_EQ(characterNames(store.db), QStringList({"Ann", "Bo"}));
    EXPECT_EQ(store.db.characterByUuid(QStringLiteral("c3")), std::nullopt);
    store.settle();
    EXPECT_EQ(delivered.back(), QStringList({"Ann", "Bo"}));

    hold.release.release();
    ASSERT_TRUE(finish(store, future));
    EXPECT_EQ(delivered.back(), QStringList({"Ann the Second", "Cy"}));
    EXPECT_EQ(characterNames(store.db), QStringList({"Ann the Second", "Cy"}));
}

// A user's save made while the worker holds the write lock waits for its commit, so it is
// written after the apply: it is newer, it stands, and it waits in the outbox for the push.
TEST(PullApplyAside, AWriteMadeWhileTheWorkerHoldsTheLockWaitsAndStands)
{
    OpenStore store;
    store.db.applyRemotePull(Json{{"npcs", Json::array({Json{{"uuid", "n1"},
                                                             {"name", "Guard"},
                                                             {"data_json", {{"v", 1}}},
                                                             {"updated_at", "2024-01-01T00:00:00.000Z"}}})}});
    store.settle();
    const Npc guard = store.db.activeNpcs().at(0);

    Hold hold(PullApplyStage::written);
    store.db.pullApplyHook = hold.hook();
    QFuture<StoreTables> future = startAside(
        store.db, prepared(Json{{"npcs", Json::array({Json{{"uuid", "n1"},
                                                           {"name", "Guard from the server"},
                                                           {"data_json", {{"v", 2}}},
                                                           {"updated_at", "2024-06-01T00:00:00.000Z"}},
                                                      Json{{"uuid", "n2"}, {"name", "Innkeeper"}}})}}));
    ASSERT_TRUE(hold.waitReached());

    // The save finds the file locked: the worker is let go only then, and the save waits.
    struct Waiting
    {
        Hold& hold;
        int calls = 0;
    } waiting{hold};
    sqlite3_busy_handler(
        store.db.ready(),
        [](void* data, int) {
            auto* self = static_cast<Waiting*>(data);
            if (self->calls++ == 0)
                self->hold.release.release();
            sqlite3_sleep(1);
            return 1;
        },
        &waiting);
    store.db.saveNpc(guard, QStringLiteral("{\"v\":\"mine\"}"), QStringLiteral("Guard renamed here"));
    sqlite3_busy_timeout(store.db.ready(), 5000);
    EXPECT_GT(waiting.calls, 0);
    ASSERT_TRUE(finish(store, future));

    EXPECT_EQ(test::queryRows(store.db.ready(), "SELECT uuid, name, data_json FROM npcs ORDER BY uuid"),
              QStringList({"n1|Guard renamed here|{\"v\":\"mine\"}", "n2|Innkeeper|{}"}));
    EXPECT_EQ(test::outboxRows(store.db), std::vector<std::string>({"npc/n1/upsert"}));
}

QStringList catalogOf(OpenStore& store)
{
    QStringList out = test::queryRows(
        store.db.ready(),
        "SELECT uuid, kind, name, source, data_json, is_homebrew FROM catalog_entries ORDER BY id");
    out << test::queryRows(store.db.ready(), "SELECT catalog_uuid FROM catalog_favorites ORDER BY id");
    out << test::queryRows(store.db.ready(),
                           "SELECT key, value FROM app_settings WHERE key LIKE 'catalog%' ORDER BY key");
    return out;
}

// The catalog's pull on a worker: the same rows, revision and events as on the interface
// thread, an unchanged reply writes nothing, and one abandoned stores no revision.
TEST(PullApplyAside, TheCatalogGivesWhatTheApplyOnTheInterfaceThreadGives)
{
    const std::vector<Json> replies = {
        json::parse(std::string_view(R"({"catalog_entries": [
            {"uuid": " e1 ", "name": " Fire Bolt ", "kind": "spell", "data_json": {"level": 0}},
            {"uuid": "e2", "name": "Shield", "is_homebrew": true}],
          "catalog_favorites": [{"catalog_uuid": "e1"}], "catalog_revision": 42})")),
        json::parse(
            std::string_view(R"({"unchanged": true, "catalog_entries": [], "catalog_revision": 43})")),
        json::parse(std::string_view(
            R"({"catalog_entries": [{"uuid": "e3", "name": "Light"}], "catalog_revision": 44})")),
    };
    OpenStore here;
    OpenStore aside;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        here.db.applyCatalogPull(replies[i]);
        here.settle();
        const auto applied = aside.db.applyCatalogPullAside(std::make_shared<const Json>(replies[i]));
        EXPECT_TRUE(QTest::qWaitFor([&applied] { return applied.isFinished(); }, 60000));
        aside.settle();
        EXPECT_EQ(catalogOf(aside), catalogOf(here));
        EXPECT_EQ(aside.events.take(), here.events.take());
    }

    Hold hold(PullApplyStage::locked);
    aside.db.pullApplyHook = hold.hook();
    const QStringList before = catalogOf(aside);
    const auto abandoned = aside.db.applyCatalogPullAside(std::make_shared<const Json>(replies[0]));
    ASSERT_TRUE(hold.waitReached());
    aside.db.abandonRemotePulls();
    EXPECT_TRUE(QTest::qWaitFor([&abandoned] { return abandoned.isFinished(); }, 60000));
    aside.settle();
    EXPECT_EQ(catalogOf(aside), before);
    EXPECT_EQ(aside.events.take(), 0);
}

struct AbandonCase
{
    const char* name;
    PullApplyStage at;
};

void PrintTo(const AbandonCase& c, std::ostream* out)
{
    *out << c.name;
}

class AbandonedApply : public ::testing::TestWithParam<AbandonCase>
{
};

// An apply abandoned before it asks for the lock, once it holds it, or with its rows
// written writes nothing, announces nothing and fails; the store takes the next write.
TEST_P(AbandonedApply, WritesNothing)
{
    OpenStore store;
    store.db.applyRemotePull(Json{{"characters", sheets({{"c1", "Ann"}})}});
    store.settle();
    store.events.take();
    const QStringList before = test::accountContent(store.db.ready());

    Hold hold(GetParam().at);
    store.db.pullApplyHook = hold.hook();
    QFuture<StoreTables> future = startAside(store.db, prepared(test::fullAccount()));
    ASSERT_TRUE(hold.waitReached());
    store.db.abandonRemotePulls();
    // A write waits for the rollback rather than fail.
    store.db.setSetting(QStringLiteral("after"), QStringLiteral("written"));
    EXPECT_EQ(finish(store, future), std::nullopt);

    EXPECT_EQ(test::accountContent(store.db.ready()), before);
    EXPECT_EQ(store.events.take(), 0);
    EXPECT_EQ(store.db.getSetting(QStringLiteral("after")), QStringLiteral("written"));
}

INSTANTIATE_TEST_SUITE_P(PullApplyAside, AbandonedApply,
                         ::testing::Values(AbandonCase{"BeforeTheLock", PullApplyStage::opened},
                                           AbandonCase{"HoldingTheLock", PullApplyStage::locked},
                                           AbandonCase{"RowsWritten", PullApplyStage::written}),
                         [](const auto& info) { return std::string(info.param.name); });

// Quitting while the worker holds its rows uncommitted rolls them back and waits for it:
// the store closes with nothing of the pull, which the next start pulls again.
TEST(PullApplyAside, ClosingTheStoreWhileItRunsRollsItBack)
{
    std::optional<OpenStore> store;
    store.emplace();
    Hold hold(PullApplyStage::written);
    store->db.pullApplyHook = hold.hook();
    QFuture<StoreTables> future = startAside(store->db, prepared(test::fullAccount()));
    ASSERT_TRUE(hold.waitReached());
    store->db.close();

    AppDatabase reopened(store->folder, store->clock, store->uuids);
    EXPECT_EQ(test::queryRows(reopened.ready(), "SELECT COUNT(*) FROM characters"), QStringList({"0"}));
}

} // namespace
