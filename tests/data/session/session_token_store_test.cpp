/*
 * Tests how a session token is read, written and erased, and where it ends up when the system's
 * credential service is present, missing or refusing. The first group drives the shared store
 * logic through an in-memory store and one whose reads are held open, and checks that a token left
 * in the settings table is moved out of it. The keychain group builds stores again and again over
 * one fake service and one fallback file, so that only what was really stored survives a restart.
 * The error group keeps the real keychain adapter and replaces just the step that runs a job.
 * Futures are waited for with the event loop running, because some of them end in a timer or a
 * queued event.
 */
#include "data/store/app_database.h"
#include "data/session/credential_storage.h"
#include "data/session/session_token_store.h"
#include "data/session/token_file.h"
#include "support/fake_credential_storage.h"
#include "support/fake_dev_log.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <qt6keychain/keychain.h>

namespace rurevuru {
namespace {

// Waits by running the event loop rather than blocking, so that timers and queued calls on this
// thread can finish the future. Gives false if it is still running after limitMs.
template <typename T> bool settled(const QFuture<T>& future, int limitMs = 15000)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, limitMs);
}

template <typename T> T valueOf(const QFuture<T>& future)
{
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
    // functions.
    EXPECT_TRUE(settled(future));
    return future.result();
}

// A storage whose reads end only when the test says so.
class SlowStore final : public SessionTokenStore
{
public:
    // Stands for the storage's contents. Tests set it directly to plant a token that the store has
    // not seen yet.
    QString stored;
    // Null until the first read. Each read replaces it, and a QPromise destroyed before it is
    // finished cancels its future, so end one read before starting the next.
    std::shared_ptr<QPromise<QString>> pendingRead;

    // Needs a read in progress. It delivers what stored holds at this moment, not what it held
    // when the read began.
    void finishRead()
    {
        pendingRead->addResult(stored);
        pendingRead->finish();
    }

protected:
    QFuture<QString> readStored() override
    {
        pendingRead = std::make_shared<QPromise<QString>>();
        // The future counts as running from here on and stays so until finishRead().
        pendingRead->start();
        return pendingRead->future();
    }
    QFuture<void> writeStored(const QString& token) override
    {
        // Writes and erases complete at once, so the read is the only operation a test can hold
        // open.
        stored = token;
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> eraseStored() override
    {
        stored.clear();
        return QtFuture::makeReadyFuture();
    }
};

// Follows one store through its life: isLoaded() turns true after the first read even though that
// read found nothing, and known() answers without a future.
TEST(SessionTokenStore, ReadWriteEraseAndTheTokenKnownAtOnce)
{
    MemoryTokenStore store;
    EXPECT_FALSE(store.isLoaded());
    EXPECT_EQ(valueOf(store.read()), QString());
    EXPECT_TRUE(store.isLoaded());

    // The returned future is deliberately not waited for: known() has to give the new token
    // straight after the call.
    store.write(QStringLiteral("tok-1"));
    EXPECT_EQ(store.known(), QStringLiteral("tok-1"));
    EXPECT_EQ(valueOf(store.read()), QStringLiteral("tok-1"));

    // Writing the token already held does not go to the storage again.
    store.write(QStringLiteral("tok-1"));
    // Two calls with the same token count as one write.
    EXPECT_EQ(store.writes(), 1);

    store.erase();
    EXPECT_EQ(store.known(), QString());
    EXPECT_EQ(store.stored(), QString());
    EXPECT_EQ(valueOf(store.read()), QString());
}

// Overlaps a read with a write, then with an erase. In both halves the read is started first and
// ended last, and its future must give the later state: the new token, then none.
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

// One starting position and its outcome: what the store and the settings table hold before, what
// the read gives, and what the store holds after.
struct LegacyCase
{
    const char* name;
    QString inStore;
    // No value means the setting was never written; an empty string means it exists with empty
    // text. The two are expected to end differently.
    std::optional<QString> legacySetting;
    QString expected;
    QString storeAfter;
};

class LegacyToken : public ::testing::TestWithParam<LegacyCase>
{
};

// Runs readSessionToken() from each starting position, then looks at all three places a token
// could be: the result, the store and the old setting.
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
    // The default is a text no case stores, so a deleted setting can be told from one that is
    // present but empty.
    const QString after = open.db.getSetting(QStringLiteral("auth_token"), QStringLiteral("<absent>"));
    // Only a setting with text in it must disappear. With "legacy" the expected value is the
    // absent marker; with "" it is "" again, so the row is left alone; with no setting it is the
    // marker because nothing was there.
    const bool heldAToken = c.legacySetting && !c.legacySetting->isEmpty();
    EXPECT_EQ(after,
              heldAToken ? QStringLiteral("<absent>") : c.legacySetting.value_or(QStringLiteral("<absent>")))
        << "no plain-text copy may stay";
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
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

// With the database closed the settings table cannot supply a token, so the result is the store's
// own: its token if it has one, otherwise empty.
TEST(SessionTokenStore, AClosedDatabaseLeavesTheStoresAnswer)
{
    test::OpenStore open;
    open.db.close();
    MemoryTokenStore store(QStringLiteral("stored"));
    EXPECT_EQ(valueOf(readSessionToken(store, open.db)), QStringLiteral("stored"));
    MemoryTokenStore empty;
    EXPECT_EQ(valueOf(readSessionToken(empty, open.db)), QString());
}

// A keychain-backed store over a fake credential service and a fallback file in a
// temporary folder, as a restart would make it again.
struct KeychainRig
{
    QTemporaryDir folder;
    test::FakeDevLog log;
    // Shared by every store the rig starts. It plays the part of the system service, which keeps
    // its entry while stores come and go.
    std::shared_ptr<test::FakeCredentialStorage::State> service =
        std::make_shared<test::FakeCredentialStorage::State>();

    // The rig does not create the data folder, so writing the fallback file has to.
    QString file() const { return folder.filePath(QStringLiteral("data/session_token")); }
    // Each call is a new run of the program: the store begins with nothing in memory and shares
    // only the log, the file and the service state with earlier ones.
    std::unique_ptr<KeychainTokenStore> start()
    {
        return std::make_unique<KeychainTokenStore>(log, file(),
                                                    std::make_unique<test::FakeCredentialStorage>(service));
    }
};

// A distinctive text, so that searching the log for it gives no accidental match.
constexpr auto kStoredToken = "secret-token-4242";

// Goes through three starts without a service: one writes, one reads and erases, one finds
// nothing.
TEST(KeychainTokenStore, WithoutACredentialServiceTheSessionSurvivesARestartInAnOwnerOnlyFile)
{
    KeychainRig rig;
    rig.service->available = false;
    const QString secret = QString::fromLatin1(kStoredToken);
    {
        // The inner block destroys the first store before the file is examined, so the later read
        // cannot be served from its memory.
        auto store = rig.start();
        ASSERT_TRUE(settled(store->write(secret)));
        EXPECT_TRUE(store->withoutCredentialStorage());
        EXPECT_FALSE(store->inMemoryOnly());
    }
    const QFileInfo info(rig.file());
    ASSERT_TRUE(info.exists());
    // Qt reports the current user's rights beside the owner's, so the user's read and write bits
    // are masked out first. What is left must be exactly owner read and write; a group, other or
    // execute bit would fail the comparison.
    EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "readable and writable by the owner alone";
    EXPECT_FALSE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    auto restarted = rig.start();
    EXPECT_EQ(valueOf(restarted->read()), secret);

    ASSERT_TRUE(settled(restarted->erase()));
    EXPECT_FALSE(QFileInfo::exists(rig.file()));
    EXPECT_EQ(valueOf(rig.start()->read()), QString());

    EXPECT_FALSE(rig.log.everything().contains(secret));
    // Three stores were started above, the last one inside the read after the erase, and each adds
    // the line once however many operations it runs.
    EXPECT_EQ(
        rig.log.count(QStringLiteral("No credential storage: the session is kept in %1, readable only by you")
                          .arg(rig.file())),
        3)
        << "said once by each store that found no credential service";
}

// The service is missing in the first start and present in the second; the token must be handed
// over without being written again by the caller.
TEST(KeychainTokenStore, ATokenFoundInTheFileMovesIntoACredentialServiceThatAppears)
{
    KeychainRig rig;
    const QString secret = QString::fromLatin1(kStoredToken);
    rig.service->available = false;
    // The temporary store lives until the end of this statement, which is after the write has
    // settled.
    ASSERT_TRUE(settled(rig.start()->write(secret)));
    ASSERT_TRUE(QFileInfo::exists(rig.file()));

    rig.service->available = true;
    auto store = rig.start();
    EXPECT_EQ(valueOf(store->read()), secret);
    // The read may deliver the token before the move is complete, so the file's removal is waited
    // for separately.
    ASSERT_TRUE(QTest::qWaitFor([&rig] { return !QFileInfo::exists(rig.file()); }, 5000))
        << "the file goes once the credential service holds the token";
    EXPECT_EQ(rig.service->entry, secret);
    EXPECT_FALSE(store->withoutCredentialStorage());
    // The file is gone by now, so this fresh store can only have the token from the service.
    EXPECT_EQ(valueOf(rig.start()->read()), secret);
}

TEST(KeychainTokenStore, WithACredentialServiceNoFileIsWrittenAndAStaleOneGoes)
{
    KeychainRig rig;
    const QString secret = QString::fromLatin1(kStoredToken);
    auto store = rig.start();
    ASSERT_TRUE(settled(store->write(secret)));
    EXPECT_EQ(rig.service->entry, secret);
    EXPECT_FALSE(QFileInfo::exists(rig.file()));
    // With a working service there is nothing to announce; the log lines appear only on a
    // fallback.
    EXPECT_TRUE(rig.log.lines().isEmpty());

    // A file left by an earlier start without the service loses to the service's entry.
    ASSERT_TRUE(token_file::write(rig.file(), QStringLiteral("older")));
    EXPECT_EQ(valueOf(rig.start()->read()), secret);
    // Checked without further waiting, unlike the move above: the stale file must be gone by the
    // time the read has finished.
    EXPECT_FALSE(QFileInfo::exists(rig.file()));
}

TEST(KeychainTokenStore, WithNeitherServiceNorFileTheTokenLastsForTheRun)
{
    test::FakeDevLog log;
    auto service = std::make_shared<test::FakeCredentialStorage::State>();
    service->available = false;
    // An empty path leaves the store no fallback file, so memory is the only place left.
    KeychainTokenStore store(log, QString(), std::make_unique<test::FakeCredentialStorage>(service));
    const QString secret = QString::fromLatin1(kStoredToken);
    ASSERT_TRUE(settled(store.write(secret)));
    EXPECT_TRUE(store.inMemoryOnly());
    EXPECT_EQ(valueOf(store.read()), secret);
    EXPECT_EQ(
        log.count(QStringLiteral("No credential storage: the session is kept in memory for this run only")),
        1);
    EXPECT_FALSE(log.everything().contains(secret));
}

// A refusal is treated differently from a missing service: although the rig offers a file path,
// the token must stay in memory.
TEST(KeychainTokenStore, AServiceThatRefusesIsNotWorkedAroundWithAFile)
{
    KeychainRig rig;
    rig.service->refuses = true;
    const QString secret = QString::fromLatin1(kStoredToken);
    auto store = rig.start();
    ASSERT_TRUE(settled(store->write(secret)));
    EXPECT_TRUE(store->inMemoryOnly());
    EXPECT_FALSE(QFileInfo::exists(rig.file())) << "the user said no to storing it";
    EXPECT_EQ(valueOf(store->read()), secret) << "the session lasts for this run";
    EXPECT_EQ(rig.log.count(
                  QStringLiteral("No credential storage: the session is kept in memory for this run only")),
              1);
    EXPECT_FALSE(rig.log.everything().contains(secret));
}

// What the developer log says when the system's keychain library answers with an error, the
// library's own backend replaced by one that ends every job with that error.
struct KeychainErrorCase
{
    const char* name;
    QKeychain::Error error;
    const char* libraryText;
    // True if the error should lead to the fallback file, false if it should leave the token in
    // memory.
    bool keptInFile;
    const char* failure; // the reason written beside the line
};

class KeychainErrors : public ::testing::TestWithParam<KeychainErrorCase>
{
};

TEST_P(KeychainErrors, TheLogSaysWhereTheSessionIsKeptAndWhyWithoutTheSecret)
{
    const KeychainErrorCase& c = GetParam();
    KeychainRig rig;
    // Ends the job from the event loop instead of inside the call that starts it. The job is also
    // the timer's context, so the callback is dropped if the job is destroyed first. The case is
    // held by reference, which is fine as the parameter outlives the test body.
    const auto failing = [&c](QKeychain::Job* job) {
        QTimer::singleShot(
            0, job, [job, &c] { job->emitFinishedWithError(c.error, QString::fromLatin1(c.libraryText)); });
    };
    const QString secret = QString::fromLatin1(kStoredToken);
    KeychainTokenStore store(rig.log, rig.file(),
                             std::make_unique<KeychainCredentialStorage>(
                                 QStringLiteral("Rurevuru"), QStringLiteral("session_token"), failing));
    ASSERT_TRUE(settled(store.write(secret)));
    EXPECT_EQ(valueOf(store.read()), secret);

    const QString line =
        c.keptInFile
            ? QStringLiteral("No credential storage: the session is kept in %1, readable only by you")
                  .arg(rig.file())
            : QStringLiteral("No credential storage: the session is kept in memory for this run only");
    // Both a write and a read have run by now, yet there must be one line in total.
    EXPECT_EQ(rig.log.lines(), QStringList{line}) << "said once";
    // There is one entry for the one line, and it is empty when the library's text adds nothing.
    EXPECT_EQ(rig.log.failures(), QStringList{QString::fromLatin1(c.failure)});
    EXPECT_EQ(QFileInfo::exists(rig.file()), c.keptInFile);
    EXPECT_FALSE(rig.log.everything().contains(secret));
}

// The error code decides where the token goes: only the user's refusal keeps it out of the file.
// The text decides what reason is logged: ServiceGone and UnknownError share a code, but the
// latter's padded, meaningless text is expected to yield an empty reason.
INSTANTIATE_TEST_SUITE_P(
    Desktops, KeychainErrors,
    ::testing::Values(
        // A desktop without a keyring: the library's text for it says less than the line.
        KeychainErrorCase{"NoKeyring", QKeychain::NoBackendAvailable, "No keychain service available", true,
                          ""},
        KeychainErrorCase{"ServiceGone", QKeychain::OtherError,
                          "The name org.freedesktop.secrets was not provided by any .service files", true,
                          "The name org.freedesktop.secrets was not provided by any .service files"},
        KeychainErrorCase{"UnknownError", QKeychain::OtherError, " Unknown error ", true, ""},
        KeychainErrorCase{"UserSaidNo", QKeychain::AccessDeniedByUser, "Access to the keychain was denied",
                          false, "Access to the keychain was denied"}),
    [](const ::testing::TestParamInfo<KeychainErrorCase>& info) { return std::string(info.param.name); });

// The nested folder does not exist beforehand, so the first write has to create it. After the
// second write the folder must list the one file, with the second text.
TEST(TokenFile, ReplacesTheFileWholeAndLeavesNoTemporaryCopy)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nested/session_token"));
    ASSERT_TRUE(token_file::write(path, QStringLiteral("first")));
    ASSERT_TRUE(token_file::write(path, QStringLiteral("second")));
    EXPECT_EQ(token_file::read(path), QStringLiteral("second"));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("session_token")});
    EXPECT_TRUE(token_file::remove(path));
    // A missing file reads as an empty token, not as an error.
    EXPECT_EQ(token_file::read(path), QString());
    EXPECT_TRUE(token_file::remove(path)) << "removing what is not there is fine";
}

} // namespace
} // namespace rurevuru
