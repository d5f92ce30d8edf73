/*
 * Checks how a sheet's images are named, described, removed and accepted for thumbnails. A picked
 * file's extension goes unchanged into the path of its copy, and an entry records id, name, path
 * and caption for readers that cope with absent or oddly typed values. Removal and the local-file
 * check are tested with near misses, since a match that is too wide would drop other entries or
 * accept paths that are not plain local files.
 */
#include "data/files/picked_file_copy.h"
#include "data/sheet/sheet_images.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(SheetImages, ExtensionIsTheLastDotPartOfTheFileNameAsWritten)
{
    // Only a dot after the last slash counts, and the case is kept: photo.final.WebP gives .WebP,
    // while the dot in /some.dir/noext belongs to the folder and gives nothing.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("/x/a.JPG"), QStringLiteral(".JPG")},
        {QStringLiteral("/x/photo.final.WebP"), QStringLiteral(".WebP")},
        {QStringLiteral("/x/noext"), QString()},
        {QStringLiteral("/some.dir/noext"), QString()},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(pickedFiles::extensionAsWritten(path), extension) << path.toStdString();
    // The copy is named by the id and keeps only the extension: u1 and /x/a.JPG give u1.JPG.
    // Without an extension no dot is added.
    EXPECT_EQ(sheetImages::copyPathIn(QStringLiteral("/f"), QStringLiteral("u1"), QStringLiteral("/x/a.JPG")),
              QDir::toNativeSeparators(QStringLiteral("/f/u1.JPG")));
    EXPECT_EQ(sheetImages::copyPathIn(QStringLiteral("/f"), QStringLiteral("u1"), QStringLiteral("/x/noext")),
              QDir::toNativeSeparators(QStringLiteral("/f/u1")));
}

TEST(SheetImages, EntryKeepsItsKeyOrderAndReadersAreLenient)
{
    // Comparing the dumped text pins the order of the keys as well as their values, and shows the
    // caption trimmed.
    EXPECT_EQ(json::dumpCompact(sheetImages::entry(QStringLiteral("u1"), QStringLiteral("a.JPG"),
                                                   QStringLiteral("/f/u1.JPG"), QStringLiteral("  Map  "))),
              R"({"id":"u1","name":"a.JPG","path":"/f/u1.JPG","caption":"Map"})");
    const Json bare = Json::parse(R"({"caption": "   "})");
    EXPECT_EQ(sheetImages::nameOf(bare), QStringLiteral("Image"));
    EXPECT_EQ(sheetImages::pathOf(bare), QString());
    EXPECT_EQ(sheetImages::captionOf(bare), QString());
    // A number is turned into text; the fallback "Image" is for an entry without a name.
    EXPECT_EQ(sheetImages::nameOf(Json::parse(R"({"name": 7})")), QStringLiteral("7"));
}

TEST(SheetImages, RemovingDropsEveryEntryWithTheIdOrThePathButNeverMatchesAnAbsentOne)
{
    const JsonList entries{
        Json::parse(R"({"id": "a", "path": "/p/shared.png"})"),
        Json::parse(R"({"id": "b", "path": "/p/shared.png"})"),
        Json::parse(R"({"id": "a", "path": "/p/other.png"})"),
        Json::parse(R"({"id": "c", "path": "/p/c.png"})"),
        Json::parse(R"({"name": "no id, no path"})"),
        Json::parse(R"({"id": null, "path": null})"),
    };
    // Entry 0 has id "a" and the shared path, so entry 1 goes by its path and entry 2 by its id.
    // Entries 3 to 5 stay in their order.
    const JsonList kept = sheetImages::without(entries, entries[0]);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], entries[3]);
    EXPECT_EQ(kept[1], entries[4]);
    EXPECT_EQ(kept[2], entries[5]);
    // An entry without id or path goes alone.
    const JsonList withoutBare = sheetImages::without(entries, entries[4]);
    ASSERT_EQ(withoutBare.size(), entries.size() - 1);
    // The entry with null id and null path moves from index 5 to 4. Null does not count as equal
    // to an absent value, or both would have gone.
    EXPECT_EQ(withoutBare[4], entries[5]);
}

TEST(SheetImages, ThumbnailsAreReadOnlyFromAbsoluteLocalRegularFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("x");
    out.close();
    // The file written above must exist for the first two cases to hold. Several refused forms are
    // built from that same path, so it is their spelling that rules them out, not an absent file.
    const std::vector<std::pair<QString, bool>> cases{
        {file, true},
        {QDir::toNativeSeparators(file), true},
        {dir.path(), false}, // a folder
        {dir.filePath(QStringLiteral("missing.png")), false},
        {QStringLiteral("a.png"), false}, // relative
        {QString(), false},
        {QStringLiteral("//server/share/a.png"), false},
        {QStringLiteral("/") + file, false}, // would reach the same file here, a share elsewhere
        {QStringLiteral("\\\\server\\share\\a.png"), false},
        {QStringLiteral("/\\server\\share\\a.png"), false},
        {QStringLiteral("https://example.org/a.png"), false},
        {QStringLiteral("file://") + file, false},
        {QStringLiteral("smb:") + file, false},
    };
    for (const auto& [path, local] : cases)
        EXPECT_EQ(sheetImages::isLocalFile(path), local) << path.toStdString();
}

} // namespace
} // namespace rurevuru
