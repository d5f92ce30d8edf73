/*
 * Drives the images section of the character sheet, mostly through the real screen. A picked file
 * is copied in the background into the images folder under a new uuid, and an entry with its id,
 * name, path and caption joins the sheet's list. The tests follow that path from the dialog's
 * prepared answer to the stored JSON and the file on disk, then turn to failed copies, deletion,
 * thumbnails, layout, edit mode and a section destroyed mid-copy. The row and control helpers need
 * a sheet opened first, and outside edit mode the store is read only after time has been advanced
 * for the delayed save.
 */
#include "data/sheet/sheet_data.h"
#include "data/sheet/sheet_images.h"
#include "data/store/sqlite_statement.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/sheet_image_thumbnail.h"
#include "features/characters/sheet/sheet_images_section.h"
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// Files the user "picks" live in m_picked, apart from the folder the copies go to, so counting
// files in imagesFolder() counts copies alone.
class SheetImagesSectionTest : public test::SheetScreenFixture
{
protected:
    // Pass countWrites when the test goes on to read writes(). A page that fails to open comes
    // back null and leaves m_section null too, so callers assert on the result before using the
    // helpers.
    CharacterSheetScreen* openNew(const Json& document, bool countWrites = false)
    {
        if (countWrites)
            startCountingWrites();
        else
            startSignedIn();
        m_uuid = createSheet(document);
        auto* page = openSheet(m_uuid);
        m_section = page ? page->findChild<SheetImagesSection*>() : nullptr;
        return page;
    }

    // Reads the saved sheet, not the open section, so a change appears here only once it has been
    // written.
    JsonList storedImages() const { return stored(m_uuid).images(); }

    // Must name the same place the section copies to: the failed-copy test blocks exactly this
    // path, and other tests count the files in it.
    QString imagesFolder() const
    {
        return QDir(folder.path()).filePath(QStringLiteral("rurevuru/character_images"));
    }

    // The file is flushed and closed when QFile goes out of scope on return, so the path is ready
    // to be copied. The check is an EXPECT because a gtest ASSERT cannot be used in a function
    // that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_picked.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QAbstractButton* upload() const { return get<QAbstractButton>(QStringLiteral("sheetImageUpload")); }
    QAbstractButton* chooser() const { return get<QAbstractButton>(QStringLiteral("sheetImageChooser")); }
    AppTextField* caption() const { return get<AppTextField>(QStringLiteral("sheetImageCaption")); }
    // Rows that are still children but hidden are left out. Visibility is asked relative to the
    // section, so the answer does not depend on whether the section's own ancestors are shown.
    QList<QWidget*> rows() const
    {
        QList<QWidget*> shown;
        for (QWidget* row : m_section->findChildren<QWidget*>(QStringLiteral("sheetImageRow")))
            if (row->isVisibleTo(m_section))
                shown.append(row);
        return shown;
    }

    QTemporaryDir m_picked;
    QString m_uuid;
    SheetImagesSection* m_section = nullptr;
};

TEST_F(SheetImagesSectionTest, UploadCopiesThePickedFileUnderANewUuidAndAddsItsEntry)
{
    struct Case
    {
        QString file;
        QString extension;
    };
    ASSERT_NE(openNew(Json::parse(R"({"overview": {"name": "Mira"}})")), nullptr);
    ASSERT_NE(m_section, nullptr);
    EXPECT_TRUE(get<TextLabel>(QStringLiteral("sheetImagesEmpty"))->isVisible());
    // The 4 that opens the third group is the version digit of a random uuid; the fourth group may
    // hold any hex digits. Capitals are refused.
    const QRegularExpression uuidForm(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    int count = 0;
    // The extension is kept as it was written, so "a.JPG" becomes "<uuid>.JPG" in capitals, and
    // "portrait", having none, becomes the bare uuid.
    for (const Case& c :
         {Case{QStringLiteral("a.JPG"), QStringLiteral(".JPG")}, Case{QStringLiteral("portrait"), {}}}) {
        SCOPED_TRACE(c.file.toStdString());
        // The content differs per case, so a copy made from the previous pick would fail the
        // comparison below.
        const QByteArray bytes = "bytes of " + c.file.toUtf8();
        fileDialogs.openAnswer = writeFile(c.file, bytes);
        EXPECT_FALSE(upload()->isEnabled()) << "nothing chosen yet";
        ASSERT_TRUE(click(QStringLiteral("sheetImageChooser")));
        EXPECT_EQ(fileDialogs.last().extensions, QStringList({"bmp", "gif", "jpeg", "jpg", "png", "webp"}));
        EXPECT_EQ(chooser()->text(), c.file);
        ASSERT_TRUE(upload()->isEnabled());
        // The spaces around the caption are there to be trimmed: the entry below is expected to
        // hold "caption".
        ASSERT_TRUE(test::typeText(caption()->lineEdit(), QStringLiteral(" caption ")));
        // Clicked without letting events run, so the copy's end cannot have been delivered yet.
        QTest::mouseClick(upload(), Qt::LeftButton);
        ASSERT_TRUE(m_section->isUploading());
        EXPECT_FALSE(upload()->isEnabled()) << "disabled while the copy runs";
        QTest::mouseClick(upload(), Qt::LeftButton);
        m_section->upload(); // neither a second click nor a second call adds anything
        // Waiting runs the event loop, which is what lets the end of the copy reach the section.
        ASSERT_TRUE(waitUntil([&] { return !m_section->isUploading(); }));
        ++count;

        // Moves time on so that the delayed save reaches the store before it is read.
        advance(400ms);
        const JsonList images = storedImages();
        ASSERT_EQ(int(images.size()), count);
        // New entries go to the end of the list, so the last one belongs to this round.
        const Json& entry = images.back();
        const QString id = json::stringOr(json::member(entry, "id"));
        EXPECT_TRUE(uuidForm.match(id).hasMatch()) << id.toStdString();
        const QString path = QDir::toNativeSeparators(QDir(imagesFolder()).filePath(id + c.extension));
        // Comparing the whole entry as text also catches a missing or an extra key, which checking
        // single members would not.
        EXPECT_EQ(json::dumpCompact(entry), json::dumpCompact(Json{{"id", id.toStdString()},
                                                                   {"name", c.file.toStdString()},
                                                                   {"path", path.toStdString()},
                                                                   {"caption", "caption"}}));
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), bytes);
        EXPECT_FALSE(upload()->isEnabled()) << "nothing chosen after an upload";
        EXPECT_EQ(chooser()->text(), QStringLiteral("Choose File"));
        EXPECT_EQ(caption()->text(), QString());
        EXPECT_EQ(rows().size(), count);
    }
    EXPECT_FALSE(get<TextLabel>(QStringLiteral("sheetImagesEmpty"))->isVisible());
    // One file for each upload: the repeated click and the direct call to upload() left no stray
    // copies.
    EXPECT_EQ(QDir(imagesFolder()).entryList(QDir::Files).size(), 2);

    // A cancelled dialog keeps nothing.
    fileDialogs.openAnswer.reset();
    ASSERT_TRUE(click(QStringLiteral("sheetImageChooser")));
    EXPECT_FALSE(upload()->isEnabled());
}

TEST_F(SheetImagesSectionTest, AFailedCopyLeavesTheListTheChoiceAndTheCaption)
{
    ASSERT_NE(openNew(Json::parse(R"({"overview": {"name": "Mira"}, "images": "not a list"})"), true),
              nullptr);
    // A file where the folder should be: the folder cannot be made.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(imagesFolder()).path()));
    QFile blocker(imagesFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Taken after the sheet is open, so the later comparison covers only what the failed upload
    // does.
    const int before = writes();
    fileDialogs.openAnswer = writeFile(QStringLiteral("a.png"), "png");
    ASSERT_TRUE(click(QStringLiteral("sheetImageChooser")));
    ASSERT_TRUE(test::typeText(caption()->lineEdit(), QStringLiteral("Map")));
    ASSERT_TRUE(click(QStringLiteral("sheetImageUpload")));
    ASSERT_TRUE(waitUntil([&] { return !m_section->isUploading(); }));
    advance(400ms);
    // A failed copy must not trigger a save, even though time has moved on far enough for one in
    // the other tests.
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(chooser()->text(), QStringLiteral("a.png"));
    EXPECT_EQ(caption()->text(), QStringLiteral("Map"));
    EXPECT_TRUE(upload()->isEnabled()) << "the user may try again";

    // Once the folder can be made, the first upload replaces what was not a list.
    ASSERT_TRUE(QFile::remove(imagesFolder()));
    // Uploads again without choosing again, which works only because the failure kept the earlier
    // choice.
    ASSERT_TRUE(click(QStringLiteral("sheetImageUpload")));
    ASSERT_TRUE(waitUntil([&] { return !m_section->isUploading(); }));
    advance(400ms);
    ASSERT_EQ(storedImages().size(), 1u);
    EXPECT_EQ(rows().size(), 1);
}

// Deletion goes by path, not by id: removing "a" also removes "b", which points to the same file,
// and leaves "c".
TEST_F(SheetImagesSectionTest, DeleteDropsEveryEntrySharingThePathAndLeavesTheFile)
{
    startSignedIn();
    const QString shared = writeFile(QStringLiteral("shared.png"), "png");
    Json doc = Json::parse(R"({"overview": {"name": "Mira"}})");
    doc["images"] = Json::array({
        Json{{"id", "a"}, {"name", "First"}, {"path", shared.toStdString()}},
        Json{{"id", "b"}, {"name", "Second"}, {"path", shared.toStdString()}},
        Json{{"id", "c"}, {"name", "Other"}, {"path", "/nowhere/c.png"}},
    });
    m_uuid = createSheet(doc);
    m_section = openSheet(m_uuid)->findChild<SheetImagesSection*>();
    ASSERT_EQ(rows().size(), 3);
    ASSERT_TRUE(test::click(rows().first()->findChild<QPushButton*>(QStringLiteral("sheetImageDelete"))));
    settle();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first()->findChild<TextLabel*>(QStringLiteral("sheetImageName"))->text(),
              QStringLiteral("Other"));
    advance(400ms);
    const JsonList images = storedImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(json::stringOr(json::member(images[0], "id")), QStringLiteral("c"));
    // Dropping the entries touches only the sheet; the picture itself stays on disk.
    EXPECT_TRUE(QFile::exists(shared));
}

TEST_F(SheetImagesSectionTest, OnlyAReadableLocalFileShowsAPicture)
{
    startSignedIn();
    // Deliberately not square, so that filling a square thumbnail requires cropping.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = m_picked.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(picture.save(png));
    const QString broken = writeFile(QStringLiteral("broken.png"), "not a picture");
    struct Case
    {
        QString path;
        bool picture;
    };
    const std::vector<Case> cases{
        {png, true},
        {broken, false},
        {m_picked.filePath(QStringLiteral("missing.png")), false},
        // The network form of a path that exists here as a plain one.
        {QStringLiteral("/") + png, false},
        {QStringLiteral("\\\\server\\share\\red.png"), false},
        {QStringLiteral("file://") + png, false},
    };
    Json doc = Json::parse(R"({"overview": {"name": "Mira"}})");
    doc["images"] = Json::array();
    // The entries carry no name, which is why the rows are expected to fall back to "Image", and
    // their captions hold only spaces.
    for (const Case& c : cases)
        doc["images"].push_back(
            Json{{"id", c.path.toStdString()}, {"path", c.path.toStdString()}, {"caption", "  "}});
    m_uuid = createSheet(doc);
    m_section = openSheet(m_uuid)->findChild<SheetImagesSection*>();
    const QList<QWidget*> shown = rows();
    // The loop below pairs rows with cases by index, so it needs one row per case in the list's
    // order.
    ASSERT_EQ(shown.size(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path.toStdString());
        auto* thumbnail = shown[int(i)]->findChild<SheetImageThumbnail*>();
        EXPECT_EQ(!thumbnail->showsPlaceholder(), cases[i].picture);
        // The placeholder takes the same 56 by 56 as a picture, so a file that cannot be shown
        // does not shift the row.
        EXPECT_EQ(thumbnail->size(), QSize(56, 56));
        EXPECT_EQ(shown[int(i)]->findChild<TextLabel*>(QStringLiteral("sheetImageName"))->text(),
                  QStringLiteral("Image"));
        EXPECT_EQ(shown[int(i)]->findChild<TextLabel*>(QStringLiteral("sheetImageCaptionText")), nullptr)
            << "a blank caption shows no line";
    }
    // Cropped to fill: the decoded square is as high as it is wide.
    const QImage decoded = SheetImageThumbnail::decode(png, 56);
    EXPECT_EQ(decoded.size(), QSize(56, 56));
    EXPECT_EQ(decoded.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(SheetImagesSectionTest, ChooserAndCaptionStandSideBySideFrom560)
{
    ASSERT_NE(openNew(Json::parse(R"({"overview": {"name": "Mira"}})")), nullptr);
    QWidget* form = get(QStringLiteral("sheetImageForm"));
    QWidget* block = chooser()->parentWidget();
    resizeWindow(1000, 800);
    settle();
    // What the window takes up beside the form. Adding it to a wanted form width gives the window
    // width to ask for; the ASSERT in the loop confirms that the sum still holds there.
    const int outside = window().width() - form->width();
    for (const int width : {560, 559}) {
        SCOPED_TRACE(width);
        resizeWindow(width + outside, 800);
        settle();
        ASSERT_EQ(form->width(), width);
        if (width >= 560) {
            EXPECT_EQ(block->y(), caption()->y());
            // At 560 the two halves share what the gap of 12 leaves: (560 - 12) / 2 = 274 each, so
            // the caption starts at 286. One pixel less and they stack, each block taking the full
            // 559.
            EXPECT_EQ(block->width(), caption()->width());
            EXPECT_EQ(caption()->x(), block->width() + 12);
        } else {
            EXPECT_EQ(block->x(), caption()->x());
            EXPECT_EQ(caption()->y(), block->y() + block->height() + 12);
            EXPECT_EQ(block->width(), width);
        }
    }
}

TEST_F(SheetImagesSectionTest, InEditModeAnUploadWaitsForSaveAndCancelUndoesIt)
{
    CharacterSheetScreen* page = openNew(Json::parse(R"({"overview": {"name": "Mira"}})"), true);
    ASSERT_NE(page, nullptr);
    // An ASSERT inside this lambda leaves only the lambda, not the test. The wait for exactly one
    // row relies on the list being empty when a round starts.
    const auto uploadOne = [&] {
        fileDialogs.openAnswer = writeFile(QStringLiteral("a.png"), "png");
        ASSERT_TRUE(click(QStringLiteral("sheetImageChooser")));
        ASSERT_TRUE(click(QStringLiteral("sheetImageUpload")));
        ASSERT_TRUE(waitUntil([&] { return rows().size() == 1; }));
    };
    // Cancel has to come first: it leaves the store empty and the write count at 0, which the
    // second round's checks start from.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "save" : "cancel");
        page->enterEdit();
        uploadOne();
        advance(400ms);
        EXPECT_EQ(writes(), 0) << "nothing is written while editing";
        if (keep)
            page->saveEdit();
        else
            page->cancelEdit();
        settle();
        EXPECT_EQ(rows().size(), keep ? 1 : 0);
        EXPECT_EQ(storedImages().size(), keep ? 1u : 0u);
        EXPECT_EQ(writes(), keep ? 1 : 0);
    }
    // One copy from each round: cancelling takes back the entry but not the file already copied.
    EXPECT_EQ(QDir(imagesFolder()).entryList(QDir::Files).size(), 2) << "copies stay on disk";
}

TEST(SheetImagesSection, ACopyEndingAfterTheSectionIsGoneChangesNothing)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.png"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    test::FakeFileDialogs dialogs;
    dialogs.openAnswer = source;
    test::FakeUuidSource uuids;
    SheetData sheet;
    int changes = 0;
    // The section has no parent, so the test owns it and can delete it mid-copy. The sheet and the
    // counter outlive it, so a late change to either would show.
    auto* section = new SheetImagesSection(sheet, {dialogs, uuids, dir.filePath(QStringLiteral("copies"))},
                                           [&changes] { ++changes; });
    section->pick();
    section->upload();
    ASSERT_TRUE(section->isUploading());
    delete section;
    // The order matters: first the worker finishes, then the events it may have posted are
    // delivered. Settling events first could end the test before the copy had anything to report.
    QThreadPool::globalInstance()->waitForDone();
    test::settleEvents();
    EXPECT_TRUE(sheet.images().empty());
    EXPECT_EQ(changes, 0);
}

// Takes four pictures of the page's lower end, two widths by two themes, and compares nothing
// itself.
TEST_F(SheetImagesSectionTest, Gallery)
{
    startSignedIn();
    QImage picture(160, 100, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 170));
    const QString portrait = m_picked.filePath(QStringLiteral("portrait.png"));
    ASSERT_TRUE(picture.save(portrait));
    Json doc = Json::parse(R"({"overview": {"name": "Mira"}})");
    doc["images"] = Json::array({
        sheetImages::entry(QStringLiteral("a"), QStringLiteral("Portrait.PNG"), portrait,
                           QStringLiteral("Mira before the storm")),
        sheetImages::entry(QStringLiteral("b"), QStringLiteral("Handout.jpg"),
                           QStringLiteral("/elsewhere/b.jpg"), {}),
    });
    m_uuid = createSheet(doc);
    // The share is stored before the sheet is opened, so the page finds it when it loads.
    Statement(db().ready(),
              "INSERT INTO shared_items (kind, uuid, name, meta_json, updated_at) VALUES (?, ?, ?, ?, ?)")
        .bindAll(QStringLiteral("sheet_out"), m_uuid, QStringLiteral("Mira"),
                 QStringLiteral(
                     R"({"shared_with_uuid": "u-kai", "shared_with_username": "Kai", "permission": "edit"})"),
                 QStringLiteral("2025-01-01T10:00:00.000Z"))
        .run();
    auto* page = openSheet(m_uuid);
    ASSERT_NE(page, nullptr);
    // Picked but not uploaded, so the pictures show the form with a file chosen.
    fileDialogs.openAnswer = writeFile(QStringLiteral("Tavern map.webp"), "webp");
    ASSERT_TRUE(click(QStringLiteral("sheetImageChooser")));
    for (const int width : {1100, 640}) {
        resizeWindow(width, 900);
        settle();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            // The maximum is read afresh for each picture, because the page's height changes with
            // the width.
            page->scrollArea()->verticalScrollBar()->setValue(
                page->scrollArea()->verticalScrollBar()->maximum());
            grab(QStringLiteral("sheet_images_sharing_%1_%2")
                     .arg(width)
                     .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
    }
}

} // namespace
} // namespace rurevuru
