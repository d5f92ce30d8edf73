/*
 * Tests the session token stores against an in-memory storage, a storage whose reads are held
 * open, and whatever keychain the machine running them has. The shared logic comes first: what is
 * known at once, what happens when a read overlaps a change, and how an old token leaves the
 * settings table. The keychain tests then have to pass with or without a credential service, so
 * they ask the store which case applies and adjust what they expect of the log.
 */
#include "data/app_database.h"
#include "data/session_token_store.h"
#include "support/fake_dev_log.h"
#include "support/store_fixture.h"

#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace rurevuru {
namespace {

// Keeps the event loop running while it waits, since a future completed by an event on this thread
// would never end under a blocking wait.
template <typename T> bool settle(const QFuture<T>& future, int limitMs = 15000)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, limitMs);
}

template <typename T> T valueOf(const QFuture<T>& future)
{
    EXPECT_TRUE(settle(future));
    return future.result();
}

// A storage whose reads end only when the test says so.
class SlowStore final : public SessionTokenStore
{
public:
    QString stored;
    // Holds the one open read. Starting another drops this promise, and an unfinished QPromise
    // cancels its future when destroyed.
    std::shared_ptr<QPromise<QString>> pendingRead;

    // Call only after a read has begun; the value is taken from stored now, not from the time the
    // read started.
    void finishRead()
    {
        pendingRead->addResult(stored);
        pendingRead->finish();
    }

protected:
    QFuture<QString> readStored() override
    {
        pendingRead = std::make_shared<QPromise<QString>>();
        pendingRead->start();
        return pendingRead->future();
    }
    QFuture<void> writeStored(const QString& token) override
    {
        stored = token;
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> eraseStored() override
    {
        stored.clear();
        return QtFuture::makeReadyFuture();
    }
};

// Covers the plain sequence on one store. An empty storage still counts as loaded after the first
// read.
TEST(SessionTokenStore, ReadWriteEraseAndTheTokenKnownAtOnce)
{
    MemoryTokenStore store;
    EXPECT_FALSE(store.isLoaded());
    EXPECT_EQ(valueOf(store.read()), QString());
    EXPECT_TRUE(store.isLoaded());

    store.write(QStringLiteral("tok-1"));
    // Asked right after write(), with no waiting in between, since known() must not depend on the
    // storage having finished.
    EXPECT_EQ(store.known(), QStringLiteral("tok-1"));
    EXPECT_EQ(valueOf(store.read()), QStringLiteral("tok-1"));

    // Writing the token already held does not go to the storage again.
    store.write(QStringLiteral("tok-1"));
    EXPECT_EQ(store.writes(), 1);

    store.erase();
    EXPECT_EQ(store.known(), QString());
    EXPECT_EQ(store.stored(), QString());
    EXPECT_EQ(valueOf(store.read()), QString());
}

// Each half starts a read, changes the token, and only then lets the read end. The read's own
// future must report the change too, not just known().
TEST(SessionTokenStore, AReadStartedBeforeAWriteDoesNotBringTheOldTokenBack)
{
    SlowStore store;
    store.stored = QStringLiteral("old");
    QFuture<QString> read = store.read();
    store.write(QStringLiteral("new"));
    store.finishRead();
    EXPECT_EQ(valueOf(read), QStringLiteral("new"));
    EXPECT_EQ(store.known(), QStringLiteral("new"));

    QFuture<QString> again = store.read();
    store.erase();
    store.finishRead();
    EXPECT_EQ(valueOf(again), QString());
}

struct LegacyCase
{
    const char* name;
    QString inStore;
    // Without a value the setting is never created, which differs from creating it with empty
    // text.
    std::optional<QString> legacySetting;
    QString expected;
    QString storeAfter;
};

class LegacyToken : public ::testing::TestWithParam<LegacyCase>
{
};

// Checks the value returned, the store's contents and the leftover setting after one call of
// readSessionToken().
TEST_P(LegacyToken, MovesOutOfTheSettingsTable)
{
    const LegacyCase& c = GetParam();
    test::OpenStore open;
    if (c.legacySetting)
        open.db.setSetting(QStringLiteral("auth_token"), *c.legacySetting);
    MemoryTokenStore store(c.inStore);

    EXPECT_EQ(valueOf(readSessionToken(store, open.db)), c.expected);
    EXPECT_EQ(store.stored(), c.storeAfter);
    EXPECT_EQ(store.known(), c.expected);
    const QString after = open.db.getSetting(QStringLiteral("auth_token"), QStringLiteral("<absent>"));
    // An empty setting holds no token and is expected to stay as it was; only one with text must
    // be gone, whichever of the two tokens won.
    const bool heldAToken = c.legacySetting && !c.legacySetting->isEmpty();
    EXPECT_EQ(after,
              heldAToken ? QStringLiteral("<absent>") : c.legacySetting.value_or(QStringLiteral("<absent>")))
        << "no plain-text copy may stay";
}

// The generator's names end up in the test names, where gtest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyToken,
                         ::testing::Values(LegacyCase{"NothingAnywhere", {}, std::nullopt, {}, {}},
                                           LegacyCase{"OnlyTheSetting",
                                                      {},
                                                      QStringLiteral("legacy"),
                                                      QStringLiteral("legacy"),
                                                      QStringLiteral("legacy")},
                                           LegacyCase{"AnEmptySettingStays", {}, QString(""), {}, {}},
                                           LegacyCase{"TheStoreWinsAndTheCopyGoes", QStringLiteral("stored"),
                                                      QStringLiteral("legacy"), QStringLiteral("stored"),
                                                      QStringLiteral("stored")},
                                           LegacyCase{"OnlyTheStore", QStringLiteral("stored"), std::nullopt,
                                                      QStringLiteral("stored"), QStringLiteral("stored")}),
                         [](const auto& info) { return std::string(info.param.name); });

// A closed database must not spoil the read: a stored token still comes back, and an empty store
// gives an empty token.
TEST(SessionTokenStore, AClosedDatabaseLeavesTheStoresAnswer)
{
    test::OpenStore open;
    open.db.close();
    MemoryTokenStore store(QStringLiteral("stored"));
    EXPECT_EQ(valueOf(readSessionToken(store, open.db)), QStringLiteral("stored"));
    MemoryTokenStore empty;
    EXPECT_EQ(valueOf(readSessionToken(empty, open.db)), QString());
}

TEST(KeychainTokenStore, KeepsTheTokenForTheRunAndNeverLogsIt)
{
    // On a machine with a keychain the entry is real; without one the store falls back to
    // memory. Either way the token comes back, and no log line holds it.
    test::FakeDevLog log;
    // The process id keeps runs at the same time from sharing an entry in a real keychain.
    const QString service = QStringLiteral("rurevuru-tests-%1").arg(QCoreApplication::applicationPid());
    KeychainTokenStore store(log, service);
    const QString secret = QStringLiteral("secret-token-4242");

    ASSERT_TRUE(settle(store.write(secret)));
    EXPECT_EQ(valueOf(store.read()), secret);
    // Also clears the entry from a real keychain, so that the run leaves nothing behind.
    ASSERT_TRUE(settle(store.erase()));
    EXPECT_EQ(valueOf(store.read()), QString());

    EXPECT_FALSE(log.everything().contains(secret));
    // Falling back to memory is announced once; with a keychain the log stays empty. Comparing
    // both the total and the count of this text shows that no other line was written.
    const int expectedLines = store.inMemoryOnly() ? 1 : 0;
    EXPECT_EQ(log.lines().size(), expectedLines);
    EXPECT_EQ(
        log.count(QStringLiteral("No credential storage: the session is kept in memory for this run only")),
        expectedLines);
}

TEST(KeychainTokenStore, AFreshStoreWithoutAKeychainStartsEmpty)
{
    test::FakeDevLog log;
    // Uses a service name of its own, so an entry from the test above cannot be found here.
    KeychainTokenStore first(
        log, QStringLiteral("rurevuru-tests-empty-%1").arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(valueOf(first.read()), QString());
}

} // namespace
} // namespace rurevuru
