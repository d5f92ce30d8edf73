#include "data/store/app_database_test_support.h"
#include "data/formats/file_dialog_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// A store plus three folders a user might have: Documents, home, and one picked from.
class FileDialogFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* name : {"Documents", "home", "maps"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(name)));
    }

    QString path(const char* name) const { return QDir(root.path()).filePath(QString::fromLatin1(name)); }
    FileDialogFolder folder() { return FileDialogFolder(*store.db, {path("Documents"), path("home")}); }

    QTemporaryDir root;
    test::StoreFixture store;
};

TEST_F(FileDialogFolderTest, StartsInTheLastFolderPickedElseDocumentsElseHome)
{
    struct Case
    {
        const char* remembered; // folder name under the root, "" for none
        bool documentsExists;
        const char* start;
    };
    const Case cases[] = {
        {"", true, "Documents"},     // nothing picked yet
        {"maps", true, "maps"},      // the last folder used
        {"gone", true, "Documents"}, // a remembered folder that was removed since
        {"", false, "home"},         // no Documents folder on this machine
        {"gone", false, "home"},
    };
    for (const Case& c : cases) {
        if (c.documentsExists)
            ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Documents")));
        else
            ASSERT_TRUE(QDir(path("Documents")).removeRecursively());
        store.db->setSetting(QString::fromLatin1(FileDialogFolder::kSettingKey),
                             *c.remembered ? path(c.remembered) : QString());
        EXPECT_EQ(folder().start(), path(c.start)) << c.remembered << " / " << c.documentsExists;
    }
    EXPECT_EQ(FileDialogFolder(*store.db, {}).start(), QString()) << "no folder at all";
}

TEST_F(FileDialogFolderTest, RemembersThePickedFilesFolderAcrossARestart)
{
    folder().remember(QDir(path("maps")).filePath(QStringLiteral("coast.png")));
    store.restart();
    EXPECT_EQ(folder().start(), path("maps"));
    // A save picker offers its suggested name inside that folder; a full path stands.
    EXPECT_EQ(folder().startFor(QStringLiteral("log.txt")),
              QDir(path("maps")).filePath(QStringLiteral("log.txt")));
    const QString own = QDir(path("home")).filePath(QStringLiteral("notes.zip"));
    EXPECT_EQ(folder().startFor(own), own);
    EXPECT_EQ(folder().startFor(QString()), path("maps"));

    // Saving somewhere else moves the start there too; a cancelled picker changes nothing.
    folder().remember(QDir(path("home")).filePath(QStringLiteral("export.json")));
    folder().remember(QString());
    EXPECT_EQ(folder().start(), path("home"));
}

} // namespace
} // namespace rurevuru
