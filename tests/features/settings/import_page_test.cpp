/*
 * Drives the settings import page from outside: files written to a temporary folder are handed
 * over through a stubbed file dialog, the import button is pressed, and the outcome is read from
 * the toast, the page's own state and the rows of the characters table. The file is read on a
 * thread pool worker, so a test has to let the pool finish and then let events run before it looks
 * at a result. Toasts are read one at a time, and reading one moves the clock past it. A second
 * fixture starts from an import that has already failed and follows the error shown beside the
 * file, with screenshots of it.
 */
#include "data/json/json_util.h"
#include "features/screen_rig.h"
#include "features/settings/import_page.h"
#include "features/settings/settings_muted_list.h"
#include "widgets/app_alert.h"
#include "widgets/app_file_field.h"
#include "widgets/text_runs_label.h"
#include "features/settings/settings_panel_wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace rurevuru {
namespace {

TEST(ImportLimit, FiveMebibytesExactlyIsTheLimit)
{
    const QString tooLarge = QStringLiteral("File is larger than 5 MB.");
    // The limit itself, 5 * 1024 * 1024 = 5,242,880 bytes, passes and one byte more does not. The
    // last case, 2^40, has only zeros in its low 32 bits, so a size narrowed to an int would look
    // like 0 and pass. Zero bytes is no size problem here; an empty file gets its own message once
    // it is imported.
    const QList<std::pair<qint64, QString>> cases{
        {0, {}}, {1, {}}, {5'242'880, {}}, {5'242'881, tooLarge}, {qint64(1) << 40, tooLarge}};
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(ImportPage::sizeProblem(bytes), expected) << bytes;
}

class ImportPageTest : public test::ScreenRig
{
protected:
    // Needs startSignedIn() first. The wait comes before the lookup because the panel need not be
    // there as soon as the route changes.
    ImportPage* open()
    {
        go(QStringLiteral("/settings/import"));
        test::waitForSettingsPanel();
        return get<ImportPage>(QStringLiteral("ImportPage"));
    }
    // Returns the full path, which choose() takes. The QFile closes as it goes out of scope, so
    // the buffered bytes are on disk before the page can read them. An existing file of the same
    // name is overwritten. The open is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The toast on screen, then time for it to go so that the next one shows.
    QString toast()
    {
        // Taken before the clock moves, since the wait below removes it. With no toast showing the
        // result is an empty string, so a second call in a row tells whether one more was shown.
        const QString text = snackBarText();
        advance(std::chrono::milliseconds(4100));
        return text;
    }
    // The answer stays set for later openings of the dialog until it is replaced or reset.
    void choose(const QString& path)
    {
        fileDialogs.openAnswer = path;
        click(QStringLiteral("settings-import-file"));
        settle();
    }
    // Presses Import and lets the import run: the file is read on a worker, then written.
    void importNow()
    {
        click(QStringLiteral("settings-import"));
        finishReading();
    }
    static void finishReading()
    {
        // The order matters: waitForDone() blocks this thread without running its events, so what
        // the worker hands back to the page is only dealt with in settleEvents(). Settled first,
        // the events could run before there was a result to deliver.
        QThreadPool::globalInstance()->waitForDone();
        test::settleEvents();
    }
    // Counts characters alone. Campaigns and NPCs are named in the toast but do not change this
    // number.
    std::int64_t characters() const { return count("SELECT COUNT(*) FROM characters"); }
    QString shownFile(ImportPage* page) const { return page->fileRow()->shownText(); }

    // Three records, of which two are characters. The tests rely on both numbers: the toast speaks
    // of 3 records while characters() grows by 2. The order counts too, as Ash is written before
    // Vex.
    static QByteArray bundle()
    {
        return R"({"characters":[{"uuid":"a","name":"Ash","sheet_json":"{}"},)"
               R"({"uuid":"b","name":"Vex","sheet_json":"{}"}],)"
               R"("campaigns":[{"uuid":"k","name":"Tomb","data_json":"{}"}]})";
    }

    // Deleted with its files along with the fixture. Each test gets a fixture of its own, so two
    // tests may use the same file name.
    QTemporaryDir m_dir;
};

TEST_F(ImportPageTest, ChoosingCancellingAndTheLink)
{
    startSignedIn();
    ImportPage* page = open();
    EXPECT_EQ(shownFile(page), QStringLiteral("No file chosen"));
    // Cleared so that the check after the press sees only what the press itself asked for:
    // importing with no file chosen must explain itself, not open the dialog.
    fileDialogs.requests.clear();
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("Choose a JSON file first."));
    EXPECT_TRUE(fileDialogs.requests.empty());

    const QString first = write(QStringLiteral("first backup.json"), bundle());
    choose(first);
    ASSERT_FALSE(fileDialogs.requests.empty());
    EXPECT_EQ(fileDialogs.last().title, QStringLiteral("Import JSON"));
    EXPECT_EQ(fileDialogs.last().extensions, QStringList({"json", "xml"}));
    EXPECT_EQ(shownFile(page), QStringLiteral("first backup.json"));
    // Without an answer the stubbed dialog behaves as if the user had cancelled it.
    fileDialogs.openAnswer.reset();
    click(QStringLiteral("settings-import-file"));
    settle();
    EXPECT_EQ(page->chosenPath(), first) << "a cancelled dialog keeps the earlier choice";

    EXPECT_EQ(page->hint()->text(),
              QStringLiteral("Max 5 MB. Accepts rurevuru-export backups and Fifth Edition "
                             "Character Sheet .json / XML."));
    // The link is a run of text inside the label, not a widget that could be found by name, so its
    // place is searched for with linkAt(), from the right edge leftwards and every third pixel
    // down. The search stays off x = 0 and y = 0 because QPoint(0, 0) counts as null, which here
    // means that nothing was found yet.
    TextRunsLabel* note = page->notes()->itemLabels().front();
    QPoint onLink;
    for (int x = note->width() - 1; x > 0 && onLink.isNull(); --x) {
        for (int y = 1; y < note->height(); y += 3) {
            if (!note->linkAt(QPoint(x, y)).isEmpty()) {
                onLink = QPoint(x, y);
                // Leaves the inner loop only; the outer one ends because onLink is no longer null.
                break;
            }
        }
    }
    ASSERT_FALSE(onLink.isNull()) << "the link is drawn somewhere in the note";
    QTest::mouseClick(note, Qt::LeftButton, {}, onLink);
    ASSERT_TRUE(waitFor([this] { return path() == QStringLiteral("/characters"); }));
}

TEST_F(ImportPageTest, SizesMissingFilesAndSuccess)
{
    startSignedIn();
    ImportPage* page = open();
    const std::int64_t before = characters();

    // Exactly at the limit the file is read (this one holds a bundle padded with blanks).
    QByteArray padded = bundle();
    // JSON allows blanks after the last bracket, so the padding brings the file to exactly
    // 5,242,880 bytes and leaves its content valid.
    padded.append(QByteArray(5'242'880 - padded.size(), ' '));
    choose(write(QStringLiteral("limit.json"), padded));
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("Imported 3 records (copies): \"Ash\", \"Vex\", \"Tomb\""));
    EXPECT_EQ(characters(), before + 2);
    EXPECT_EQ(shownFile(page), QStringLiteral("No file chosen")) << "success clears the choice";
    EXPECT_FALSE(page->chosenPath());

    // One blank more makes 5,242,881 bytes, the smallest size refused. Unlike a success, a refusal
    // keeps the choice and writes nothing.
    padded.append(' ');
    const QString over = write(QStringLiteral("over.json"), padded);
    choose(over);
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("File is larger than 5 MB."));
    EXPECT_EQ(page->chosenPath(), over);
    EXPECT_EQ(characters(), before + 2);

    const QString gone = write(QStringLiteral("gone.json"), bundle());
    choose(gone);
    // Removed after it was chosen, so the loss is met when the import is pressed and not in the
    // dialog.
    QFile::remove(gone);
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("File not found."));
    EXPECT_EQ(page->chosenPath(), gone);
    // A folder in the file's place is not a file.
    ASSERT_TRUE(QDir().mkpath(gone));
    // No new choice is needed: the failed import kept the path, and that path now names a folder.
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("File not found."));

    // A file may hold just one of the lists, and a record may come without its data text. A single
    // record also brings out the singular wording of the toast.
    choose(write(QStringLiteral("one.json"), R"({"npcs":[{"uuid":"n","name":"Barkeep"}]})"));
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("Imported 1 record (copy): \"Barkeep\""));
}

TEST_F(ImportPageTest, FilesThatImportNothingOrFailSaySoAndKeepTheChoice)
{
    startSignedIn();
    ImportPage* page = open();
    const std::int64_t before = characters();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString prefix; // of the toast
    };
    // Each file fails for one reason. The list and the empty object are valid JSON without any
    // records. In latin1.json the byte E9 opens a three-byte UTF-8 sequence, but a quote follows
    // it. The brackets of deep.json are balanced and its 200,000 bytes are far below the size
    // limit, so only the depth can refuse it. In duplicate.json two characters share the uuid "a".
    const QList<Case> cases{
        {"list.json", "[1,2,3]", "Nothing was imported."},
        {"empty-object.json", "{}", "Nothing was imported."},
        {"empty.json", "", "The file is empty."},
        {"sheet.xml", "<?xml version=\"1.0\"?><character/>", "The file is not valid JSON"},
        {"latin1.json", "{\"characters\":[{\"name\":\"Caf\xe9\"}]}", "The file is not UTF-8 text."},
        {"deep.json", QByteArray(100'000, '[') + QByteArray(100'000, ']'), "The file is nested too deeply"},
        {"duplicate.json", R"({"characters":[{"uuid":"a","name":"A"},{"uuid":"a","name":"B"}]})",
         "The file holds two characters"},
    };
    for (const Case& c : cases) {
        const QString file = write(QString::fromLatin1(c.name), c.bytes);
        choose(file);
        importNow();
        // Waiting the toast out here keeps it from being taken for that of the next case.
        const QString shown = toast();
        EXPECT_TRUE(shown.startsWith(c.prefix)) << c.name << ": " << shown.toStdString();
        EXPECT_EQ(page->chosenPath(), file) << c.name;
        EXPECT_FALSE(page->isBusy()) << c.name;
        EXPECT_TRUE(page->importButton()->isVisible()) << c.name;
    }
    // Compared once after the loop, so it covers every case above.
    EXPECT_EQ(characters(), before) << "nothing was written";
}

TEST_F(ImportPageTest, ATruncatedFileSaysWhereInOneLineAndLogsTheParserText)
{
    startSignedIn();
    open();
    // A long one-line backup cut off part way: the toast says where in one line, and the
    // developer log keeps the parser's own fuller text.
    QByteArray cut =
        R"({"characters":[{"uuid":"a","name":")" + QByteArray(1500, 'x') + R"(","sheet_json":"{}"})";
    // Only the character object is closed; the list and the outer object are still open where the
    // text ends. The text is 35 + 1500 + 20 = 1555 bytes long, so the expected place is column
    // 1556, one past the last byte.
    choose(write(QStringLiteral("cut.json"), cut));
    // Emptied because the lines logged by the import are compared as a whole list below.
    log.clear();
    importNow();
    const QString shown = toast();
    EXPECT_EQ(shown, QStringLiteral("The file is not valid JSON (line 1, column %1).").arg(cut.size() + 1));
    // The log line is the short summary; the parser's wording is kept apart, in failures().
    ASSERT_EQ(log.lines(), QStringList{QStringLiteral("Import failed")});
    EXPECT_TRUE(log.failures().front().contains(QStringLiteral("the text ends inside a list or an object")))
        << log.failures().front().toStdString();
}

// Ash comes before Vex in bundle(), so one insert has already gone through when the trigger aborts
// the next, and an unchanged count proves the rollback. A TEMP trigger exists only for the
// connection that created it, so this works as long as the import writes through the same db()
// connection. The text given to RAISE is what SQLite reports as the error, hence "disk full" in
// the toast.
TEST_F(ImportPageTest, AnImportUndoneHalfWaySaysSo)
{
    startSignedIn();
    ImportPage* page = open();
    const std::int64_t before = characters();
    // The second character cannot be written: the first one is taken back with it.
    Statement(db().ready(),
              "CREATE TEMP TRIGGER refuse_vex BEFORE INSERT ON characters WHEN NEW.name = 'Vex' "
              "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
        .run();
    const QString file = write(QStringLiteral("backup.json"), bundle());
    choose(file);
    importNow();
    const QString shown = toast();
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("The import failed and was undone, so nothing was imported: ")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("disk full")));
    EXPECT_EQ(characters(), before);
    EXPECT_EQ(page->chosenPath(), file);
    EXPECT_FALSE(page->isBusy());
}

// Presses the button directly, because importNow() would wait for the read to end and the busy
// state would be over before it could be checked.
TEST_F(ImportPageTest, BusyWhileTheFileIsRead)
{
    startSignedIn();
    ImportPage* page = open();
    choose(write(QStringLiteral("backup.json"), bundle()));
    const std::int64_t before = characters();
    // Pressed, the page shows that it works while the file is read on a worker: no event
    // has run yet here.
    page->importButton()->click();
    EXPECT_TRUE(page->isBusy());
    EXPECT_FALSE(page->fileRow()->isEnabled());
    EXPECT_FALSE(page->importButton()->isVisible());
    EXPECT_TRUE(page->busyButton()->isVisible());
    EXPECT_FALSE(page->busyButton()->isEnabled());
    // choose() above has already opened the dialog once, so its request is dropped before the
    // disabled row is tried.
    fileDialogs.requests.clear();
    page->fileRow()->click();
    EXPECT_TRUE(fileDialogs.requests.empty()) << "the chooser is disabled while busy";
    // Were this press to count, the bundle would be copied twice and the table would grow by 4
    // instead of 2.
    page->importButton()->click(); // a second press while busy
    finishReading();
    EXPECT_FALSE(page->isBusy());
    EXPECT_EQ(characters(), before + 2) << "one press, one import";
    EXPECT_TRUE(page->fileRow()->isEnabled());
    EXPECT_TRUE(page->importButton()->isVisible());
    EXPECT_EQ(toast(), QStringLiteral("Imported 3 records (copies): \"Ash\", \"Vex\", \"Tomb\""));
    EXPECT_EQ(toast(), QString()) << "one import, one toast";
}

// A sheet of very many members is read on a worker, in time linear in its text (read one
// member at a time against all before it, 300,000 would take minutes): up to the limit it
// imports whole and in order, past it the file is refused with the limit named.
TEST_F(ImportPageTest, AWideSheetImportsOrIsRefusedNamingTheLimit)
{
    startSignedIn();
    ImportPage* page = open();
    const QString refused = QStringLiteral(
        "The file holds more than a Rurevuru backup could: an object has more than 10000 members.");
    // The last size accepted, the first refused, and one large enough for slow reading to be felt.
    const struct
    {
        int members;
        QString toast;
    } cases[] = {
        {10'000, QStringLiteral("Imported 1 record (copy): \"Wide\"")},
        {10'001, refused},
        {300'000, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        // A member takes at most 12 bytes, as in ,"m299999":9 with its comma, so even the largest
        // sheet stays under 3.6 MB and is refused for its members, not for its size.
        QByteArray sheet = "{";
        for (int i = 0; i < c.members; ++i)
            sheet += (i == 0 ? "\"m" : ",\"m") + QByteArray::number(i) + "\":" + QByteArray::number(i % 10);
        sheet += "}";
        // Here sheet_json is an object in the file itself, where bundle() gives it as a string.
        choose(write(QStringLiteral("wide-%1.json").arg(c.members),
                     R"({"characters":[{"uuid":"w","name":"Wide","sheet_json":)" + sheet + "}]}"));
        // Taken anew in each pass, since the case that imports adds a row.
        const std::int64_t before = characters();
        page->importButton()->click();
        EXPECT_TRUE(page->isBusy()) << "the click returns before the file is read";
        EXPECT_EQ(characters(), before);
        finishReading();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(page->isBusy());
        if (c.toast == refused) {
            EXPECT_EQ(characters(), before);
            continue;
        }
        // Newest first, so that the row read is the one just imported.
        Statement stored(db().ready(),
                         "SELECT sheet_json FROM characters WHERE name = 'Wide' ORDER BY id DESC");
        ASSERT_TRUE(stored.step());
        const Json members = json::parse(stored.column(0).textForm());
        // An ASSERT, so that the first and last members below are only looked up when the sheet
        // has the expected size. For 10,000 members the last key is m9999.
        ASSERT_EQ(members.size(), std::size_t(c.members));
        EXPECT_EQ(members.begin().key(), "m0");
        EXPECT_EQ((--members.end()).key(), "m" + std::to_string(c.members - 1));
    }
}

// A file that cannot be imported is told beside it, not only in a passing toast, and the
// words stay until another file is chosen; a file that imports clears them.
class ImportErrorTest : public ImportPageTest
{
protected:
    // A 5 MB file of garbage, chosen and imported: the error shows beside it.
    ImportPage* failOnGarbage()
    {
        // The 16 bytes put in front make 5,000,016, still below the limit of 5,242,880, so the
        // file is read and fails in the parser instead of on its size. The toast is still showing
        // on return, and callers read it or wait it out.
        startSignedIn();
        ImportPage* page = open();
        QByteArray garbage(5'000'000, 'x');
        garbage.prepend("{\"characters\": [");
        choose(write(QStringLiteral("garbage.json"), garbage));
        importNow();
        return page;
    }
    void grabAt(const QString& name)
    {
        // Four shots for each name, such as settings-import-error-1440-light. The window is left
        // dark and 800 wide afterwards, and whatever a test does next happens in that state.
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            for (int width : {1440, 800}) {
                if (onRealDisplay())
                    resizeRealWindow(width, 878);
                else
                    resizeWindow(width, 900);
                settle();
                const QString shot =
                    QStringLiteral("%1-%2-%3")
                        .arg(name)
                        .arg(width)
                        .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark"));
                const QString written = grab(shot);
                EXPECT_FALSE(written.isEmpty());
                // On a display, also what the display shows of the window.
                if (onRealDisplay()) {
                    // Saved in the folder grab() wrote to, under the same name with "-screen"
                    // added, so the two pictures lie side by side.
                    EXPECT_TRUE(screenImage().save(QFileInfo(written).dir().filePath(shot + "-screen.png")));
                }
            }
        }
    }
};

TEST_F(ImportErrorTest, AFailedFileIsToldBesideItUntilAnotherIsChosen)
{
    ImportPage* page = failOnGarbage();
    // Kept for comparison: the words beside the file must equal those of the toast, which is gone
    // once this returns.
    const QString said = toast();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The file is not valid JSON"))) << said.toStdString();
    ASSERT_TRUE(page->fileError()->isVisible());
    EXPECT_EQ(page->fileError()->message(), said);
    // Still there long after the toast went, and across another press.
    advance(std::chrono::seconds(30));
    EXPECT_TRUE(page->fileError()->isVisible());

    const struct
    {
        const char* file;
        QByteArray bytes;
        QString error; // empty: imports
    } cases[] = {
        {"over.json", QByteArray(5'242'881, ' '), QStringLiteral("File is larger than 5 MB.")},
        {"empty.json", "", QStringLiteral("The file is empty.")},
        {"fine.json", R"({"npcs":[{"uuid":"n","name":"Barkeep"}]})", QString()},
    };
    // Each pass starts with the error left by the one before, the first with that of the garbage
    // file, so choosing a file has old words to clear every time. The good file comes last and
    // leaves none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        choose(write(QString::fromLatin1(c.file), c.bytes));
        EXPECT_FALSE(page->fileError()->isVisible()) << "another file chosen: the old words go";
        importNow();
        const QString shown = toast();
        EXPECT_EQ(page->fileError()->isVisible(), !c.error.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(page->fileError()->message(), c.error);
            EXPECT_EQ(shown, c.error);
        }
    }

    // A file that went missing is told beside it too.
    const QString gone = write(QStringLiteral("gone.json"), bundle());
    choose(gone);
    QFile::remove(gone);
    importNow();
    EXPECT_EQ(toast(), QStringLiteral("File not found."));
    EXPECT_EQ(page->fileError()->message(), QStringLiteral("File not found."));
    EXPECT_TRUE(page->fileError()->isVisible());
}

TEST_F(ImportErrorTest, AFailedFileGallery)
{
    ImportPage* page = failOnGarbage();
    ASSERT_TRUE(page->fileError()->isVisible());
    grabAt(QStringLiteral("settings-import-error"));

    // The copies named in the message that follows a good file.
    advance(std::chrono::milliseconds(4100));
    // Five records over three lists, one with a long name, give the message much to fit in.
    choose(write(QStringLiteral("five.json"),
                 R"({"characters":[{"uuid":"a","name":"Brakka the Unbroken, Warden of the Northern Pass"},)"
                 R"({"uuid":"b","name":"Vex"}],"campaigns":[{"uuid":"k","name":"Tomb"}],)"
                 R"("npcs":[{"uuid":"n","name":"Old Hob"},{"uuid":"m","name":"Mora"}]})"));
    importNow();
    EXPECT_FALSE(page->fileError()->isVisible());
    // toast() is not called before this, as it would wait out the very message the shots are for.
    grabAt(QStringLiteral("settings-import-copies-named"));
}

TEST_F(ImportErrorTest, AFailedFileInARealWindow)
{
    // Checked before anything is started. GTEST_SKIP returns from the test, so nothing below runs
    // without a display.
    if (!onRealDisplay())
        GTEST_SKIP() << "needs a window on an X display (ctest -L real_window)";
    ImportPage* page = failOnGarbage();
    ASSERT_TRUE(page->fileError()->isVisible());
    grabAt(QStringLiteral("settings-import-error-real"));
}

} // namespace
} // namespace rurevuru
