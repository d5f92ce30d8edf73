#include "data/documents/map_records.h"
#include "data/sync/push_sync.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_seams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using maps::mapImagePath;
using maps::mapLabels;
using maps::mapTitle;
using maps::resolvedMapImagePath;

const QString kRoot = QStringLiteral("https://example.test/api/desktop/");

TEST(MapRecords, TitleReadsNameOnlyWithoutTitle)
{
    const struct
    {
        const char* record;
        const char* title;
    } cases[] = {
        {R"({"title":"  ","name":"Harbor"})", "Untitled map"},
        {R"({"name":" Harbor "})", "Harbor"},
        {R"({})", "Untitled map"},
        {R"({"title":" Coast ","name":"Harbor"})", "Coast"},
        {R"({"title":7})", "7"},
        {R"({"title":null,"name":"Harbor"})", "Untitled map"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapTitle(Json::parse(c.record)), QString::fromUtf8(c.title)) << c.record;
}

TEST(MapRecords, LabelsAreFreshCopiesOfTheObjects)
{
    EXPECT_TRUE(mapLabels(Json::parse(R"({"labels":{"name":"A"}})")).empty());
    EXPECT_TRUE(mapLabels(Json::parse(R"({"labels":"A"})")).empty());
    EXPECT_TRUE(mapLabels(Json::parse(R"({})")).empty());
    Json record = Json::parse(R"({"labels":["text",{"name":"A","x_pct":150},3]})");
    Json labels = mapLabels(record);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]["x_pct"], 150);
    labels[0]["name"] = "B";
    EXPECT_EQ(record["labels"][1]["name"], "A");
}

TEST(MapRecords, PictureLocationAndServerAttachment)
{
    const struct
    {
        const char* record;
        QString root;
        const char* path;
    } cases[] = {
        // the first key present wins, even blank
        {R"({"imagePath":"  ","src":"/a.png","url":"/b.png"})", {}, ""},
        {R"({"src":" /a.png ","url":"/b.png"})", {}, "/a.png"},
        {R"({"url":"https://x.test/m.png"})", {}, "https://x.test/m.png"},
        {R"({})", {}, ""},
        // a server picture wins once the API root is known
        {R"({"image_id":42,"imagePath":"/a.png"})", kRoot,
         "https://example.test/api/desktop/attachment?id=42"},
        {R"({"image_id":42,"imagePath":"/a.png"})", {}, "/a.png"},
        {R"({"image_id":" 42 ","imagePath":"/a.png"})", QStringLiteral("https://example.test/api/desktop"),
         "https://example.test/api/desktop/attachment?id=42"},
        {R"({"image_id":"  ","imagePath":"/a.png"})", kRoot, "/a.png"},
        {R"({"image_id":"","imagePath":"/a.png"})", kRoot, "/a.png"},
        {R"({"image_id":"a b&c"})", kRoot, "https://example.test/api/desktop/attachment?id=a+b%26c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvedMapImagePath(Json::parse(c.record), c.root), QString::fromUtf8(c.path)) << c.record;
    EXPECT_EQ(mapImagePath(Json::parse(R"({"image_id":42,"src":"/a.png"})")), QStringLiteral("/a.png"));
}

TEST(MapRecords, PercentsAndSecrets)
{
    const struct
    {
        const char* value;
        double fraction;
    } cases[] = {{"50", 0.5},   {"150", 1.0},    {"-20", 0.0},   {"\"abc\"", 0.0},
                 {"null", 0.0}, {"\"50\"", 0.0}, {"12.5", 0.125}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(maps::pct(Json::parse(c.value)), c.fraction) << c.value;
    EXPECT_TRUE(maps::mapIsSecret(Json::parse(R"({"secret":true})")));
    EXPECT_TRUE(maps::mapIsSecret(Json::parse(R"({"is_secret":true,"secret":false})")));
    EXPECT_FALSE(maps::mapIsSecret(Json::parse(R"({"is_secret":"true"})")));
}

TEST(MapRecords, TokenGoesOnlyToTheApiOrigin)
{
    MapImageAccess access{QStringLiteral("http://127.0.0.1:4000/api/desktop/"), "Bearer t", {}};
    const struct
    {
        const char* url;
        bool authorized;
    } cases[] = {
        {"http://127.0.0.1:4000/api/desktop/attachment?id=1", true},
        {"http://127.0.0.1:4000/elsewhere.png", true}, // same origin
        {"http://127.0.0.1:4001/api/desktop/attachment?id=1", false},
        {"https://127.0.0.1:4000/api/desktop/attachment?id=1", false},
        {"http://localhost:4000/api/desktop/attachment?id=1", false},
        {"http://127.0.0.1:4000@evil.test/a.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(access.authorizationFor(QUrl(QString::fromUtf8(c.url))).has_value(), c.authorized) << c.url;
    access.authorization.clear();
    EXPECT_FALSE(access.authorizationFor(QUrl(QStringLiteral("http://127.0.0.1:4000/a"))));
    EXPECT_EQ(maps::mapImageHeaders(QStringLiteral("tok")), QByteArray("Bearer tok"));
    EXPECT_TRUE(maps::mapImageHeaders(QString()).isEmpty());
}

class MapPictureFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        attachments = PushSync::attachmentsFolderOf(folder);
        ASSERT_TRUE(QDir().mkpath(attachments));
        inside = attachments + QStringLiteral("/map.png");
        outside = folder.path() + QStringLiteral("/outside.png");
        for (const QString& path : {inside, outside}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not checked here");
        }
    }

    test::TempAppSupportFolder folder;
    QString attachments;
    QString inside;
    QString outside;
};

TEST_F(MapPictureFilesTest, OnlyFilesInsideTheAttachmentsFolderCount)
{
    ASSERT_TRUE(QFile::link(outside, attachments + QStringLiteral("/link.png")));
    const struct
    {
        QString path;
        bool exists;
    } cases[] = {
        {inside, true},
        {QStringLiteral("https://example.test/m.png"), true},
        {QStringLiteral("http://example.test/m.png"), true},
        {QString(), false},
        {outside, false},
        {attachments + QStringLiteral("/../outside.png"), false},
        {attachments + QStringLiteral("/link.png"), false},
        {attachments + QStringLiteral("/missing.png"), false},
        {QStringLiteral("\\\\host\\share\\map.png"), false},
        {QStringLiteral("//host/share/map.png"), false},
        {QStringLiteral("map.png"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maps::mapImageExists(c.path, attachments), c.exists) << c.path.toStdString();
    EXPECT_FALSE(maps::mapImageExists(inside, QString()));
}

TEST_F(MapPictureFilesTest, CopyKeepsTheExtensionAsWrittenAndCancelLeavesTheFolder)
{
    test::FakeFileDialogs dialogs;
    test::FakeUuidSource uuids;
    QTemporaryDir picked;
    const QString source = picked.filePath(QStringLiteral("A.PNG"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    const QStringList before = QDir(attachments).entryList(QDir::Files);

    dialogs.openAnswer = std::nullopt;
    QFuture<std::optional<maps::PickedMapImage>> cancelled =
        maps::copyPickedMapImage(dialogs, attachments, uuids);
    cancelled.waitForFinished();
    EXPECT_FALSE(cancelled.result());
    EXPECT_EQ(QDir(attachments).entryList(QDir::Files), before);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.last().kind, QStringLiteral("open"));
    EXPECT_TRUE(dialogs.last().title.isEmpty());
    EXPECT_EQ(dialogs.last().extensions,
              (QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                           QStringLiteral("webp"), QStringLiteral("gif")}));

    dialogs.openAnswer = source;
    QFuture<std::optional<maps::PickedMapImage>> copied =
        maps::copyPickedMapImage(dialogs, attachments, uuids);
    copied.waitForFinished();
    ASSERT_TRUE(copied.result());
    EXPECT_EQ(copied.result()->path,
              attachments + QStringLiteral("/00000000-0000-4000-8000-000000000001.PNG"));
    EXPECT_EQ(copied.result()->pickedName, QStringLiteral("A.PNG"));
    EXPECT_TRUE(QFile::exists(copied.result()->path));
    EXPECT_TRUE(QFile::exists(source));

    // A folder that cannot be made ends without a path.
    const QString blocked = folder.path() + QStringLiteral("/file-in-the-way");
    QFile(blocked).open(QIODevice::WriteOnly);
    QFuture<std::optional<maps::PickedMapImage>> failed =
        maps::copyPickedMapImage(dialogs, blocked + QStringLiteral("/attachments"), uuids);
    failed.waitForFinished();
    EXPECT_FALSE(failed.result());
}

} // namespace
} // namespace rurevuru
