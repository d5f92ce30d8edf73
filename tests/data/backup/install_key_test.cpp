#include "data/backup/install_key.h"
#include "data/files/private_files.h"
#include "support/fake_dev_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The key is made once per data folder, kept owner-only, and read back the same; another
// install's folder has a key of its own.
TEST(InstallKey, MadeOnceOwnerOnlyAndOwnPerInstall)
{
    QTemporaryDir root;
    FakeDevLog log;
    const QString folder = root.filePath(QStringLiteral("rurevuru"));
    const QByteArray first = install_key::inFolder(folder, log);
    ASSERT_EQ(first.size(), 32);
    EXPECT_EQ(install_key::inFolder(folder, log), first);
    const QFileInfo file(folder + QStringLiteral("/install-key"));
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(contentOf(file.filePath()), first.toHex() + '\n');
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"install-key"}))
        << "nothing left beside it";
    EXPECT_NE(install_key::inFolder(root.filePath(QStringLiteral("elsewhere")), log), first);
    EXPECT_TRUE(install_key::inFolder(QString(), log).isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

// A key file read whole that holds no key (what a crash between making the file and writing
// it left, a cut or edited one) is moved aside, kept, and replaced by a new key for good, and
// the log says so once; it never leaves the install without a key.
TEST(InstallKey, ADamagedKeyIsMovedAsideAndReplaced)
{
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"half written", QByteArray(32, 'a')},
        {"not hexadecimal", QByteArray(64, 'g')},
        {"too long", QByteArray(66, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        FakeDevLog log;
        const QString path = root.filePath(QStringLiteral("install-key"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();

        const QByteArray key = install_key::inFolder(root.path(), log);
        ASSERT_EQ(key.size(), 32);
        EXPECT_EQ(contentOf(path), key.toHex() + '\n');
        const QString aside = path + QStringLiteral(".damaged");
        ASSERT_TRUE(QFileInfo::exists(aside)) << "kept, not deleted";
        EXPECT_EQ(contentOf(aside), c.content);
        ASSERT_EQ(log.lines().size(), 1) << log.everything().toStdString();
        EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("The install key was damaged")));

        EXPECT_EQ(install_key::inFolder(root.path(), log), key) << "the new key stays";
        EXPECT_EQ(log.lines().size(), 1);
    }
}

// A key file that cannot be opened this time (held, an I/O error; here a folder in its place,
// since permissions do not stop the tests' user) is no proof of damage: it stays, nothing is
// signed with a new key, each try is logged, and once it reads again its key is the install's.
TEST(InstallKey, AKeyThatCannotBeReadThisTimeIsKeptAndReadAgain)
{
    QTemporaryDir root;
    FakeDevLog log;
    const QString path = root.filePath(QStringLiteral("install-key"));
    const QByteArray key = install_key::inFolder(root.path(), log);
    ASSERT_EQ(key.size(), 32);
    ASSERT_TRUE(QFile::rename(path, root.filePath(QStringLiteral("held"))));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("install-key")));

    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_TRUE(install_key::inFolder(root.path(), log).isEmpty());
        ASSERT_EQ(log.lines().size(), attempt);
        EXPECT_TRUE(log.lines().back().startsWith(QStringLiteral("The install key could not be read")))
            << log.lines().back().toStdString();
        EXPECT_TRUE(log.lines().back().endsWith(QStringLiteral("nothing is signed this time")));
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged"))) << "nothing moved aside";
    EXPECT_TRUE(install_key::earlierInFolder(root.path()).empty());

    ASSERT_TRUE(QDir(root.path()).rmdir(QStringLiteral("install-key")));
    ASSERT_TRUE(QFile::rename(root.filePath(QStringLiteral("held")), path));
    EXPECT_EQ(install_key::inFolder(root.path(), log), key);
    EXPECT_EQ(log.lines().size(), 2);
}

// The keys in the files earlier keys were moved aside to are still this install's: a
// signature made with one of them verifies, one made with another install's key does not.
TEST(InstallKey, KeysMovedAsideStillVerify)
{
    QTemporaryDir root;
    FakeDevLog log;
    const QString path = root.filePath(QStringLiteral("install-key"));
    const QByteArray first = install_key::inFolder(root.path(), log);
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".damaged")));
    const QByteArray second = install_key::inFolder(root.path(), log);
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".damaged-2")));
    QFile garbage(path + QStringLiteral(".damaged-3"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a key");
    garbage.close();
    const QByteArray third = install_key::inFolder(root.path(), log);
    ASSERT_TRUE(first != second && second != third && first != third);

    const std::vector<QByteArray> earlier = install_key::earlierInFolder(root.path());
    EXPECT_EQ(earlier, (std::vector<QByteArray>{first, second}));
    std::vector<QByteArray> all{third};
    all.insert(all.end(), earlier.begin(), earlier.end());
    const QByteArray message("written here");
    for (const QByteArray& key : {first, second, third})
        EXPECT_TRUE(install_key::verifyAny(all, message, install_key::sign(key, message)));
    QTemporaryDir other;
    const QByteArray foreign = install_key::inFolder(other.path(), log);
    EXPECT_FALSE(install_key::verifyAny(all, message, install_key::sign(foreign, message)));
    EXPECT_FALSE(install_key::verifyAny({}, message, install_key::sign(first, message)));
}

// Where no key can be made at all, nothing is signed, and the log says why.
TEST(InstallKey, AFolderWhereNoKeyCanBeMadeIsLogged)
{
    QTemporaryDir root;
    FakeDevLog log;
    // A file where the data folder should be: no key file can be made in it.
    const QString folder = root.filePath(QStringLiteral("rurevuru"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(install_key::inFolder(folder, log).isEmpty());
    EXPECT_EQ(log.lines(), QStringList({"The install key could not be made; nothing is signed"}));
}

// A file is written beside its place and takes its name whole; what a write stopped half-way
// left beside it is removed once it is older than any write still running.
TEST(PrivateFiles, WrittenAsideAndLeftoversOfAStoppedWriteRemoved)
{
    QTemporaryDir root;
    const QString folder = root.path();
    const QString stale = folder + QStringLiteral("/.partial-stale");
    const QString running = folder + QStringLiteral("/.partial-running");
    for (const QString& partial : {stale, running}) {
        QFile file(partial);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    QFile old(stale);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    const QString key = folder + QStringLiteral("/key");
    EXPECT_EQ(private_files::writeNewAt(key, "first"), private_files::Written::written);
    EXPECT_EQ(private_files::writeNewAt(key, "second"), private_files::Written::taken);
    EXPECT_EQ(contentOf(key), QByteArray("first"));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(running)) << "a write of another start may still be under way";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({".partial-running", "key"}));
}

TEST(InstallKey, ASignatureHoldsOnlyForItsMessageAndKey)
{
    const QByteArray key(32, 'a');
    const QByteArray message("the changes");
    const QByteArray signature = install_key::sign(key, message);
    EXPECT_EQ(signature.size(), 64) << "hex of SHA-256";
    struct Case
    {
        const char* name;
        QByteArray key;
        QByteArray message;
        QByteArray signature;
        bool holds;
    };
    const Case cases[] = {
        {"as signed", key, message, signature, true},
        {"message changed", key, "the changes!", signature, false},
        {"another key", QByteArray(32, 'b'), message, signature, false},
        {"no key", QByteArray(), message, install_key::sign(QByteArray(), message), false},
        {"signature cut", key, message, signature.left(63), false},
        {"signature empty", key, message, QByteArray(), false},
        {"upper-case hex", key, message, signature.toUpper(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(install_key::verify(c.key, c.message, c.signature), c.holds) << c.name;
}

} // namespace
} // namespace rurevuru::test
