/*
 * Drives the character list page through a whole signed-in app with a real store behind it, and
 * checks what the page shows against what the store holds. A test usually fills the store through
 * the fixture's helpers, opens the page, acts on it by button name, key or route, and then reads
 * both the rows and the stored character. Creation order matters, because the helper moves the
 * clock on after each character and the list puts favourites first and then the newest. Rows
 * written by plain SQL reach the page after a notify, and the page does part of its work on
 * workers or in later turns, so steps are separated by settling or waiting. The later tests
 * measure the painted geometry and save pictures in both themes.
 */
#include "data/formats/json_io.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/store/sqlite_statement.h"
#include "features/characters/creator/character_creator_screen.h"
#include "features/characters/list/archive_message.h"
#include "features/characters/list/characters_screen.h"
#include "features/characters/list/list_section_card.h"
#include "features/characters/list/shared_sheet_line.h"
#include "state/character_providers.h"
#include "state/router_state.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/table_rows.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/async_state_view.h"
#include "ui/list_row_view.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/overlay_host.h"
#include "widgets/page_header.h"

#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QThreadPool>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// Holds no state of its own: the store, clock, log, dialogs and window come from the base fixture.
// The helpers address a character by uuid where they can, since a row number changes as soon as
// something is starred, archived or created.
class CharactersScreenTest : public test::ScreenFixture
{
protected:
    // Goes to the route even when the list is already open, so a test can call it again to come
    // back after a click has led elsewhere. The wait is an expectation and not an assertion, so a
    // timeout is reported and the page is still returned.
    CharactersScreen* openList()
    {
        go(QStringLiteral("/characters"));
        settle();
        auto* page = get<CharactersScreen>(QStringLiteral("CharactersScreen"));
        // A long list is summarised on workers; the page shows it once they are in, its
        // rows in the turns after its frame, and the shared card a turn or two after them.
        EXPECT_TRUE(waitUntil([page] {
            // The opening state only counts once the body shows. A page still on its spinner, or
            // on its error, would otherwise keep the wait going until it timed out.
            return !page->summarising() && !page->fillingRows() &&
                   (page->stateView()->face() != AsyncStateView::Face::body || !page->opening());
        }));
        settle();
        return page;
    }

    // Returns the character as it was at creation. Later changes to its star or archive flag are
    // not in this copy, so tests read it again with characterByUuid. The document is parsed first
    // and so has to be valid JSON; a broken sheet must be written by SQL afterwards.
    Character create(const QString& name, const char* document = "{}")
    {
        SheetData sheet(json::parse(QString::fromUtf8(document)));
        const Character character = db().createCharacter(false, name, sheet);
        // A minute between creations gives each its own time, which makes the newest-first order
        // certain. Without it characters made in one test could tie, and the row numbers the tests
        // count on would depend on chance.
        clock.advanceMillis(60'000);
        return character;
    }

    // Writes the row past the store's own methods, so callers follow their inserts with
    // db().notify() for an open page to see them. That also lets a test insert many rows and
    // announce them once.
    void insertShared(const QString& kind, const QString& uuid, const QString& name)
    {
        // The rows share one updated_at, so time cannot tell them apart, and the order on the card
        // has to come from something else in the row.
        Statement(db().ready(), "INSERT INTO shared_items (kind, uuid, name, meta_json, updated_at) "
                                "VALUES (?, ?, ?, '{}', '2025-01-01T10:00:00.000Z')")
            .bindAll(kind, uuid, name)
            .run();
    }

    // Reads the text through the view and its delegate, so it checks what the list presents and
    // not only what the model stores. Columns run from 0: position, name, race, classes, level,
    // background, updated.
    QString cellText(CharactersScreen* page, int row, int column) const
    {
        return test::tableCell(page->rowsView(), row, column);
    }

    // Counts the model's rows, including those scrolled out of sight, so the 300-row tests can use
    // it without scrolling.
    static int rowCount(CharactersScreen* page) { return page->rows().rowCount(); }

    // The names of a row's painted buttons: the star's and the pin's tell their state.
    QStringList buttonsOf(CharactersScreen* page, int row) const
    {
        return test::tableButtons(page->rowsView(), row);
    }

    // Presses the button of a character's row by its name, as a user clicks it.
    bool press(CharactersScreen* page, const QString& uuid, const QString& button)
    {
        // The row is looked up again at each press because the one before may have moved it. Since
        // the button's name tells its state, pressing "Remove from favorites" also proves that the
        // star was on.
        const bool pressed =
            test::clickTableButton(page->rowsView(), test::tableRowOf(page->rowsView(), uuid), button);
        settle();
        return pressed;
    }

    // Closes a dialog by clicking the layer near its top left corner, away from the panel. The
    // assertion leaves only this helper, so callers still check afterwards that the overlay is
    // gone.
    void clickOutside()
    {
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        // The click goes to the layer itself at (3, 3), not to a button inside the panel.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        settle();
    }

    // Empty when the store has no such character. An empty optional equals neither true nor false,
    // so a character that was lost altogether fails both kinds of check and does not pass as "not
    // archived".
    std::optional<bool> archivedFlag(const QString& uuid)
    {
        const std::optional<Character> stored = db().characterByUuid(uuid);
        return stored ? std::optional<bool>(stored->isArchived) : std::nullopt;
    }

    // Writes into the fixture's folder. The file object goes out of scope on return, which flushes
    // and closes the file before the import opens it by the returned path.
    QString bundleFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(CharactersScreenTest, SpinnerThenErrorWithoutHeaderThenThePage)
{
    test::FakeStreamSource<std::vector<Character>> source;
    // The override has to be in place before the sign-in and the first visit, so that the page's
    // first read already gets the stream the test controls. Nothing has been pushed yet, which is
    // what holds the page on its spinner.
    state().override(charactersProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<Character>>>(source.source());
    });
    startSignedIn();
    CharactersScreen* page = openList();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading);
    EXPECT_FALSE(page->header()->isVisible());

    // An empty vector is a value, not the lack of one: the page leaves the spinner and shows its
    // body with no characters.
    source.push({});
    settle();
    // The body's face comes before its last parts are made. The checks on the empty state and the
    // shared card below need both to exist.
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(page->header()->isVisible());
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("0 sheets you created. Favorites stay on top."));
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("0 sheet edits in the last year"));
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->table()->isVisible());
    EXPECT_EQ(page->sharedCard()->descriptionLabel()->text(), QStringLiteral("0 sheets from other players."));
    EXPECT_TRUE(get(QStringLiteral("sharedEmpty"))->isVisible());

    // The failure comes after a good value, so this also checks that an error takes the place of a
    // body already shown, and hides the header with it.
    source.fail(QStringLiteral("The sheets could not be read."));
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("The sheets could not be read."));
    EXPECT_FALSE(page->header()->isVisible());
}

TEST_F(CharactersScreenTest, RowsInDisplayOrderWithTheirCellsPinsAndFavourites)
{
    startSignedIn();
    const Character plain = create(QStringLiteral("Ash"), R"({"overview": {"classes": []}})");
    const Character multi =
        create(QStringLiteral("Bryn"), R"({"overview": {"race": " Elf ", "background": "Sage",
        "classes": [{"name": "Fighter", "level": 3}, {"name": "Wizard", "level": 2}]}})");
    const Character favourite = create(QStringLiteral("Cael"));
    const Character broken = create(QStringLiteral("Dusk"));
    // The sheet is broken in the table itself, since the create helper only accepts text that
    // parses. The name stays readable because the row still has it outside the sheet.
    Statement(db().ready(), "UPDATE characters SET sheet_json = '{not json' WHERE uuid = ?")
        .bindAll(broken.uuid)
        .run();
    // The favourite is the third of the four made, so its place at the top can only come from the
    // star and not from its age.
    db().toggleFavorite(favourite);
    db().togglePin(QStringLiteral("character"), multi.uuid);
    db().togglePin(QStringLiteral("campaign"), plain.uuid); // the same id, another type
    // Announces the SQL update above, which did not go through the store's methods.
    db().notify();
    CharactersScreen* page = openList();

    ASSERT_EQ(rowCount(page), 4);
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("4 sheets you created. Favorites stay on top."));
    const QStringList names{cellText(page, 0, 1), cellText(page, 1, 1), cellText(page, 2, 1),
                            cellText(page, 3, 1)};
    // Cael leads as the favourite. The others follow newest first: Dusk was made last, then Bryn,
    // then Ash.
    EXPECT_EQ(names, (QStringList{"Cael", "Dusk", "Bryn", "Ash"}));
    // The first column is the position counted from 1, so row 3 reads 4.
    EXPECT_EQ(cellText(page, 3, 0), QStringLiteral("4"));

    const QString none = QString::fromUtf8("—");
    // The race was stored as " Elf " and is shown without its outer spaces.
    EXPECT_EQ(cellText(page, 2, 2), QStringLiteral("Elf"));
    EXPECT_EQ(cellText(page, 2, 3), QStringLiteral("Fighter / Wizard"));
    // The level is the sum over the classes: Fighter 3 and Wizard 2 make 5.
    EXPECT_EQ(cellText(page, 2, 4), QStringLiteral("5"));
    EXPECT_EQ(cellText(page, 2, 5), QStringLiteral("Sage"));
    EXPECT_EQ(cellText(page, 3, 3), none);
    // An empty class list gives a dash for the classes but level 1, not 0 and not a dash. The
    // unreadable sheet below differs: its level is a dash as well.
    EXPECT_EQ(cellText(page, 3, 4), QStringLiteral("1"));
    EXPECT_EQ(cellText(page, 3, 6), QStringLiteral("Jan 1, 2025"));
    // A sheet that cannot be read keeps its row with its name.
    for (int column : {2, 3, 4, 5})
        EXPECT_EQ(cellText(page, 1, column), none) << column;

    // The order of the names is the order of the buttons in the row, which the checks by index
    // further down rely on: the star is first and the pin second.
    EXPECT_EQ(buttonsOf(page, 0),
              (QStringList{QStringLiteral("Remove from favorites"), QStringLiteral("Pin to right sidebar"),
                           QStringLiteral("Open"), QStringLiteral("Edit"), QStringLiteral("Archive")}));
    EXPECT_EQ(buttonsOf(page, 1).first(), QStringLiteral("Add to favorites"));
    EXPECT_TRUE(page->rows().item(0).favorite) << "the star before the name and the bar";
    EXPECT_FALSE(page->rows().item(1).favorite);
    EXPECT_EQ(buttonsOf(page, 2).at(1), QStringLiteral("Unpin from sidebar"));
    EXPECT_EQ(buttonsOf(page, 3).at(1), QStringLiteral("Pin to right sidebar"))
        << "a campaign pin is not a character pin";
    // Four creations on one day: one edit each.
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("4 sheet edits in the last year"));
}

TEST_F(CharactersScreenTest, OneCharacterReadsInTheSingular)
{
    startSignedIn();
    // Both texts choose their noun by the count, so one character covers the sheet line and the
    // edit line together.
    create(QStringLiteral("Ash"));
    CharactersScreen* page = openList();
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("1 sheet you created. Favorites stay on top."));
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("1 sheet edit in the last year"));
}

TEST_F(CharactersScreenTest, StarPinAndArchiveOnlyByTheArchiveButton)
{
    startSignedIn();
    const Character ash = create(QStringLiteral("Ash"));
    CharactersScreen* page = openList();

    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Add to favorites")));
    // Each step is checked twice, in the store and in the button's new name, so a change that
    // reached only one of them would fail.
    EXPECT_TRUE(db().characterByUuid(ash.uuid)->isFavorite);
    EXPECT_EQ(buttonsOf(page, 0).first(), QStringLiteral("Remove from favorites"));
    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Remove from favorites")));
    EXPECT_FALSE(db().characterByUuid(ash.uuid)->isFavorite);

    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Pin to right sidebar")));
    EXPECT_TRUE(db().isPinned(QStringLiteral("character"), ash.uuid));
    EXPECT_EQ(buttonsOf(page, 0).at(1), QStringLiteral("Unpin from sidebar"));
    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Unpin from sidebar")));
    EXPECT_EQ(buttonsOf(page, 0).at(1), QStringLiteral("Pin to right sidebar"));

    // Cancel, and a click beside the question, leave the character where it is.
    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Archive")));
    // The question opens over the list and nothing is archived yet. The flag changes only when the
    // confirm button is clicked.
    auto* message = get<characterlist::ArchiveMessage>(QStringLiteral("archiveMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(get<TextLabel>(QStringLiteral("archiveCharacterDialogTitle"))->text(),
              QStringLiteral("Archive character?"));
    EXPECT_EQ(message->plainText(),
              QString::fromUtf8("Archive Ash? It will be hidden from your list. You can "
                                "restore it later from Settings → Archive."));
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogCancel")));
    settle();
    EXPECT_EQ(overlay(), nullptr);
    // Comparing with false also proves that the character is still stored, as the flag is empty
    // for a missing one.
    EXPECT_EQ(archivedFlag(ash.uuid), false);
    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Archive")));
    clickOutside();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(archivedFlag(ash.uuid), false);

    // The answer applies to the character asked about, though the list changed meanwhile.
    ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Archive")));
    // Bryn is newer and takes row 0 while the dialog is open, which moves Ash to row 1. A dialog
    // that remembered the row number would now archive Bryn.
    const Character later = create(QStringLiteral("Bryn"));
    settle();
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogConfirm")));
    settle();
    EXPECT_EQ(archivedFlag(ash.uuid), true);
    EXPECT_EQ(archivedFlag(later.uuid), false);
    // One row is left of two, and it has to be the newcomer.
    ASSERT_EQ(rowCount(page), 1);
    EXPECT_EQ(cellText(page, 0, 1), QStringLiteral("Bryn"));
}

TEST_F(CharactersScreenTest, ImportShowsOnlyWhatWasImported)
{
    startSignedIn();
    const Character a = create(QStringLiteral("Ash"));
    const Character b = create(QStringLiteral("Bryn"));
    const Character c = create(QStringLiteral("Cael"));
    // The bundle is made from the same three characters that are in the store, so importing it
    // meets records that already exist.
    const Json bundle = state().read(jsonIoProvider).get().bundle({a, b, c});
    const QString good =
        bundleFile(QStringLiteral("three.json"), QByteArray::fromStdString(json::dumpPretty(bundle)));
    const QString bad = bundleFile(QStringLiteral("bad.json"), "this is not JSON");
    CharactersScreen* page = openList();

    // No file chosen is not an error: the import ends without a message and without a log line.
    fileDialogs.openAnswer = std::nullopt; // cancelled
    ASSERT_TRUE(click(QStringLiteral("importJsonButton")));
    settle();
    EXPECT_TRUE(snackBarText().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());

    fileDialogs.openAnswer = bad;
    ASSERT_TRUE(click(QStringLiteral("importJsonButton")));
    // The order counts here. First the worker has to finish, then settle() lets the page take in
    // the result; settling alone could end before the file was read.
    QThreadPool::globalInstance()->waitForDone(); // the file is read on a worker
    settle();
    EXPECT_TRUE(snackBarText().isEmpty());
    // A file that does not parse is reported in the log alone. No message appears and the list
    // keeps its 3 rows.
    EXPECT_TRUE(log.contains(QStringLiteral("Character import failed")));
    EXPECT_EQ(rowCount(page), 3);

    fileDialogs.openAnswer = good;
    ASSERT_TRUE(click(QStringLiteral("importJsonButton")));
    QThreadPool::globalInstance()->waitForDone();
    settle();
    EXPECT_EQ(snackBarText(), QStringLiteral("Imported 3 records (copies): \"Ash\", \"Bryn\", \"Cael\""));
    // The imported records are added as copies beside the originals, so 3 and 3 make 6. An import
    // that replaced by uuid would leave 3.
    EXPECT_EQ(rowCount(page), 6);
}

TEST_F(CharactersScreenTest, SharedSheetsListEightAndOfferTheRest)
{
    startSignedIn();
    // Eight is the most the card lists, so this fills it exactly, with nothing left over to offer.
    for (int i = 1; i <= 8; ++i)
        insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-%1").arg(i),
                     QStringLiteral("Shared %1").arg(i));
    // This row and the next are of other kinds. Ten rows are in the table, and the card has to
    // count only the eight incoming sheets.
    insertShared(QStringLiteral("sheet_out"), QStringLiteral("out-1"), QStringLiteral("Mine, shared out"));
    insertShared(QStringLiteral("campaign_joined"), QStringLiteral("camp-1"), QStringLiteral("A campaign"));
    db().notify();
    CharactersScreen* page = openList();
    EXPECT_EQ(page->sharedCard()->descriptionLabel()->text(), QStringLiteral("8 sheets from other players."));
    EXPECT_EQ(page->sharedLines().size(), 8);
    // The button exists already but stays hidden while all the sheets fit on the card.
    EXPECT_FALSE(get(QStringLiteral("viewAllShared"))->isVisible());
    EXPECT_FALSE(get(QStringLiteral("sharedEmpty"))->isVisible());

    // The ninth sheet passes the limit: the card keeps eight lines, and the button gives the full
    // count, 9, not the 1 left out.
    insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-9"), QStringLiteral("Shared 9"));
    db().notify();
    settle();
    EXPECT_EQ(page->sharedLines().size(), 8);
    auto* viewAll = get<QPushButton>(QStringLiteral("viewAllShared"));
    EXPECT_TRUE(viewAll->isVisible());
    EXPECT_EQ(viewAll->text(), QStringLiteral("View all 9"));
    EXPECT_EQ(page->sharedLines().first()->name(), QStringLiteral("Shared 1"));

    // The second line, index 1, belongs to in-2. A shared sheet opens under the same path as one
    // of the user's own, with its uuid at the end.
    ASSERT_TRUE(test::click(page->sharedLines().at(1)));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/in-2"));
    // The click left the list for the sheet, so the list has to be opened again before its button
    // can be clicked.
    openList();
    ASSERT_TRUE(click(QStringLiteral("viewAllShared")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/shared"));
}

// The page's controls in Tab's order from its first header button, those that show.
QStringList tabOrderOf(CharactersScreen* page)
{
    QStringList names;
    // The walk needs a fixed start, as the focus chain is a ring through the whole window.
    // Starting at the header's first button makes the names come out in the page's own order.
    QWidget* first = page->findChild<QWidget*>(QStringLiteral("importJsonButton"));
    QWidget* next = first;
    // The test stands at the end of the loop because the first widget is also the stop mark;
    // checked at the start, the loop would end before it began.
    do {
        // Scroll areas (the page's, the heat map's) take focus only to scroll.
        if (page->isAncestorOf(next) && next->isVisible() && (next->focusPolicy() & Qt::TabFocus) &&
            qobject_cast<QScrollArea*>(next) == nullptr)
            names << next->objectName();
        // The step is taken for skipped widgets too. The loop ends on coming back to the start, or
        // once 100 names are gathered.
        next = next->nextInFocusChain();
    } while (next != first && names.size() < 100);
    return names;
}

QStringList sharedLineNames(int lines)
{
    // The names count positions on the card from 0 and have nothing to do with the uuids: two
    // lines give sharedSheet-0 and sharedSheet-1.
    QStringList names;
    for (int i = 0; i < lines; ++i)
        names << QStringLiteral("sharedSheet-%1").arg(i);
    return names;
}

// Each of these lists is in the order Tab is expected to take, and the cases join them from the
// top of the page down.
const QStringList kHeaderStops = {QStringLiteral("importJsonButton"), QStringLiteral("exploreOptionsButton"),
                                  QStringLiteral("actionGuildButton"), QStringLiteral("newCharacterButton")};
// Stands where the list would be when there are no characters; no case expects both.
const QStringList kEmptyStops = {QStringLiteral("emptyExploreButton"), QStringLiteral("emptyImportButton"),
                                 QStringLiteral("createCharacterButton")};
// The list is a single stop however many rows it has. Its rows and their buttons are reached by
// keys within it, not by Tab.
const QStringList kListStops = {QStringLiteral("charactersList")};

// One course of events for the Tab test: what is stored before the page opens, what changes once
// it shows, and the stops expected at the end.
struct TabCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* name;
    int characters;
    bool archiveAll; // every row archived once the page shows: the empty state comes late
    int sharedFirst;
    int sharedLater; // shared sheets that arrive once the page shows
    // The names in order, compared as a whole: a missing, extra or misplaced stop fails the case.
    QStringList expected;
};

// Joins the page's fixture with the parameter, so the test body can use the helpers and GetParam()
// together.
class CharactersTabOrderTest : public CharactersScreenTest, public ::testing::WithParamInterface<TabCase>
{
};

// The empty state and the shared card are made after the page (the shared card a turn or
// two after the rows show, the empty state when the list is first empty), and each lands
// where Tab expects it: the header's buttons, the list or its empty state, the shared sheets
// in their order, View all.
TEST_P(CharactersTabOrderTest, TabRunsThroughThePartsInTheirPlaceHoweverLateTheyAreMade)
{
    const TabCase& c = GetParam();
    startSignedIn();
    for (int i = 0; i < c.characters; ++i)
        create(QStringLiteral("Hero %1").arg(i));
    for (int i = 0; i < c.sharedFirst; ++i)
        insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-%1").arg(i),
                     QStringLiteral("Shared %1").arg(i));
    db().notify();
    CharactersScreen* page = openList();
    ASSERT_NE(page->sharedCard(), nullptr);
    // Kept to compare with the card at the end. Late shared sheets have to be added to this card,
    // since a new one would be placed in the focus chain afresh.
    characterlist::SectionCard* card = page->sharedCard();
    if (c.archiveAll) {
        // Archives the top row until none is left. Settling inside the loop is what makes it end:
        // the count comes from the page's model, which has to take in each change before the next
        // look.
        while (rowCount(page) > 0) {
            db().archiveCharacter(*db().characterByUuid(page->rows().item(0).uuid));
            settle();
        }
        // The empty state is made only when it is first needed, so after the last row has gone it
        // has to exist.
        ASSERT_NE(page->emptyState(), nullptr);
    }
    for (int i = 0; i < c.sharedLater; ++i)
        insertShared(QStringLiteral("sheet_in"), QStringLiteral("late-%1").arg(i),
                     QStringLiteral("Zed late %1").arg(i));
    // Called even when nothing was added, in which case the page has nothing new to show and the
    // order has to stay as it was.
    db().notify();
    settle();
    EXPECT_EQ(page->sharedCard(), card) << "the card is made once and kept";
    EXPECT_EQ(tabOrderOf(page), c.expected);
}

// The cases cover the list, the empty state from the start, the empty state made late, a shared
// sheet arriving late, and more shared sheets than fit. In "PastEight" nine sheets give eight
// lines and then the "View all" button.
INSTANTIATE_TEST_SUITE_P(
    Parts, CharactersTabOrderTest,
    ::testing::Values(TabCase{"Rows", 3, false, 2, 0, kHeaderStops + kListStops + sharedLineNames(2)},
                      TabCase{"NoRows", 0, false, 2, 0, kHeaderStops + kEmptyStops + sharedLineNames(2)},
                      TabCase{"Emptied", 2, true, 1, 0, kHeaderStops + kEmptyStops + sharedLineNames(1)},
                      TabCase{"SharedLater", 3, false, 1, 1, kHeaderStops + kListStops + sharedLineNames(2)},
                      TabCase{"PastEight", 3, false, 9, 0,
                              kHeaderStops + kListStops + sharedLineNames(8) +
                                  QStringList{QStringLiteral("viewAllShared")}}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

TEST_F(CharactersScreenTest, EachButtonGoesWhereItSays)
{
    startSignedIn();
    const Character ash = create(QStringLiteral("Ash"));
    const std::pair<QString, QString> routes[] = {
        {QStringLiteral("exploreOptionsButton"), QStringLiteral("/characters/builder")},
        {QStringLiteral("actionGuildButton"), QStringLiteral("/characters/action-guild")},
    };
    for (const auto& [button, path] : routes) {
        // Each round opens the list anew, because the click of the round before went to another
        // page.
        openList();
        ASSERT_TRUE(click(button)) << button.toStdString();
        settle();
        EXPECT_EQ(currentPath(), path) << button.toStdString();
    }
    for (const QString& button : {QStringLiteral("Open"), QStringLiteral("Edit")}) {
        // Both buttons lead to the same path. The list is opened again for each, as the first
        // press leaves it.
        ASSERT_TRUE(press(openList(), ash.uuid, button)) << button.toStdString();
        EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + ash.uuid) << button.toStdString();
    }
    openList();
    ASSERT_TRUE(click(QStringLiteral("newCharacterButton")));
    settle();
    // Creating a character is not a route: the creator opens as the panel of an overlay above the
    // list.
    ASSERT_NE(overlay(), nullptr);
    EXPECT_NE(qobject_cast<CharacterCreatorScreen*>(overlay()->panel()), nullptr);
}

TEST_F(CharactersScreenTest, EmptyStateButtonsAndTheListBeneathASheet)
{
    startSignedIn();
    CharactersScreen* page = openList();
    // With no characters stored, the page shows its empty state, whose buttons have names of their
    // own and have to do the same as those in the header.
    ASSERT_TRUE(click(QStringLiteral("emptyExploreButton")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/builder"));
    openList();
    ASSERT_TRUE(click(QStringLiteral("createCharacterButton")));
    settle();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_NE(qobject_cast<CharacterCreatorScreen*>(overlay()->panel()), nullptr);
    // The creator is closed without making anything, so the list is still empty for the second
    // half.
    overlay()->dismiss();
    settle();

    // Beneath an open sheet the list waits, and catches up when it shows again.
    const Character ash = create(QStringLiteral("Ash"));
    // The list takes in Ash before the sheet covers it. That fixes the count at 1, the number it
    // has to keep while it waits.
    settle();
    go(QStringLiteral("/characters/") + ash.uuid);
    settle();
    ASSERT_TRUE(page->beneathAnotherPage());
    create(QStringLiteral("Bryn"));
    settle();
    // Two characters are stored by now. The covered page still has one row, which shows that it
    // puts the work off.
    EXPECT_EQ(rowCount(page), 1);
    go(QStringLiteral("/characters"));
    settle();
    // Coming back shows the page that was there before, so its rows catch up in place and are not
    // built from nothing.
    EXPECT_EQ(get<CharactersScreen>(QStringLiteral("CharactersScreen")), page) << "the same page";
    EXPECT_EQ(rowCount(page), 2);
}

TEST_F(CharactersScreenTest, AManyRowListStarsPinsAndArchivesFarDownItsList)
{
    startSignedIn();
    Character farDown;
    for (int i = 0; i < 300; ++i) {
        // The number is padded to three digits, as in "Hero 007", so the names have equal length
        // and sort as their numbers do.
        const Character created = create(QStringLiteral("Hero %1").arg(i, 3, 10, QLatin1Char('0')));
        if (i == 20)
            farDown = created;
    }
    CharactersScreen* page = openList();
    ASSERT_EQ(rowCount(page), 300);
    // Newest first: the twentieth made is far down the list.
    ASSERT_EQ(test::tableRowOf(page->rowsView(), farDown.uuid), 279);

    ASSERT_TRUE(press(page, farDown.uuid, QStringLiteral("Add to favorites")));
    EXPECT_EQ(test::tableRowOf(page->rowsView(), farDown.uuid), 0) << "a favourite comes first";
    EXPECT_EQ(cellText(page, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(page, 0, 1), farDown.name);
    // Positions are counted anew after the move and do not travel with the characters. The rows
    // that were above the starred one each went down by one, while row 280 lay below its old place
    // and still reads 281.
    EXPECT_EQ(cellText(page, 280, 0), QStringLiteral("281"));

    ASSERT_TRUE(press(page, farDown.uuid, QStringLiteral("Pin to right sidebar")));
    EXPECT_TRUE(db().isPinned(QStringLiteral("character"), farDown.uuid));

    // Copied from the store before the archiving, because the row it is read from is gone
    // afterwards.
    const Character last = *db().characterByUuid(page->rows().item(299).uuid);
    ASSERT_TRUE(press(page, last.uuid, QStringLiteral("Archive")));
    // No dialog step is needed in between: press() has already settled, so the question is open.
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogConfirm")));
    settle();
    EXPECT_EQ(archivedFlag(last.uuid), true);
    EXPECT_EQ(rowCount(page), 299);
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("299 sheets you created. Favorites stay on top."));
}

TEST_F(CharactersScreenTest, OpenedFromAnotherBranchItIsMadeOutOfSightAndShowsAChangeMadeMeanwhile)
{
    startSignedIn();
    for (int i = 0; i < 150; ++i)
        create(QStringLiteral("Hero %1").arg(i, 3, 10, QLatin1Char('0')));
    // Lets the app finish with the new characters first, so the page remembered next is the one
    // that really stays in view.
    settle();
    RoutePage* before = currentPage();
    // From the dashboard, as the sidebar's link opens it: the page is made out of sight and
    // the dashboard stays meanwhile.
    state().read(routerProvider).go(QStringLiteral("/characters"));
    // Searched for in the whole window, since the page exists but is not yet the current one.
    // There is no settling before these checks, as it could let the page show and the state in
    // between would be missed.
    auto* page = window().findChild<CharactersScreen*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(currentPage(), before);
    // A character made while the page is on its way is on it once it shows.
    const Character late = create(QStringLiteral("Zed Latecomer"));
    ASSERT_TRUE(waitUntil([&] {
        // The count is part of the condition because the page may show with 150 rows and get the
        // last one a little later. The other checks alone could be met too soon.
        return page->isVisible() && !page->summarising() && !page->fillingRows() && rowCount(page) == 151;
    }));
    EXPECT_EQ(currentPage(), page);
    EXPECT_EQ(page->rows().item(0).uuid, late.uuid);
    EXPECT_TRUE(page->rowsView()->isVisible());
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("151 sheets you created. Favorites stay on top."));
    // Tab goes from the header's buttons on into the list.
    QWidget* newButton = page->findChild<QWidget*>(QStringLiteral("newCharacterButton"));
    ASSERT_NE(newButton, nullptr);
    bool listReached = false;
    // The walk stops at the first widget outside the page. The list has to come before that, so a
    // list placed at the far end of the chain, after other parts of the window, is not counted as
    // reached.
    for (QWidget* next = newButton->nextInFocusChain(); next != newButton && page->isAncestorOf(next);
         next = next->nextInFocusChain())
        listReached = listReached || next == page->rowsView();
    EXPECT_TRUE(listReached);
}

TEST_F(CharactersScreenTest, AListMadeAgainOverHeldListsShowsEveryRowWithoutWorkers)
{
    startSignedIn();
    for (int i = 0; i < 300; ++i)
        create(QStringLiteral("Hero %1").arg(i, 3, 10, QLatin1Char('0')));
    CharactersScreen* page = openList();
    ASSERT_EQ(rowCount(page), 300);
    // Kept for comparison: both later pages must arrive at the same number, one from unchanged
    // lists and one after a swap.
    const QString total = page->heatmap()->totalText();
    // The shown page holds the lists; a second page over them finds the rows summarised.
    {
        // Made directly over the shared state, without the router, so it lives beside the page on
        // screen. The braces destroy it before the lists change.
        CharactersScreen again(state(), PageRoute{});
        again.resize(1200, 800);
        again.show();
        // Checked straight after show(), with no settling. Only then does it tell whether the rows
        // were ready at once, since a quick worker would be finished after a wait.
        EXPECT_FALSE(again.summarising()) << "no worker round trip";
        EXPECT_EQ(again.stateView()->face(), AsyncStateView::Face::body) << "no spinner";
        // The frame shows at once, the rows in the turns after it, with no worker between.
        EXPECT_TRUE(again.fillingRows());
        EXPECT_FALSE(again.table()->isVisible());
        // Either form is right: the empty state may not have been made at all, or it exists and is
        // hidden.
        EXPECT_TRUE(again.emptyState() == nullptr || !again.emptyState()->isVisible())
            << "never the empty state of a list with rows";
        ASSERT_TRUE(waitUntil([&again] { return !again.fillingRows(); }));
        EXPECT_FALSE(again.summarising());
        EXPECT_TRUE(again.table()->isVisible());
        EXPECT_EQ(rowCount(&again), 300);
        EXPECT_EQ(again.heatmap()->totalText(), total);
    }
    // The list page lies in a branch not shown; the lists change meanwhile; a new page
    // shows them as they are now.
    go(QStringLiteral("/npcs"));
    settle();
    // Row 0 is the newest hero. One goes and one comes, so the count is 300 - 1 + 1 = 300, and the
    // count alone could not show that anything changed; the first row's name and race do.
    db().archiveCharacter(*db().characterByUuid(page->rows().item(0).uuid));
    create(QStringLiteral("Newcomer"), R"({"overview": {"race": "Gnome"}})");
    settle();
    CharactersScreen fresh(state(), PageRoute{});
    fresh.resize(1200, 800);
    fresh.show();
    // Work this small is done on the spot. Only the changed rows are summarised again, the others
    // being held from before.
    ASSERT_FALSE(fresh.summarising()) << "two changed rows are summarised at once";
    ASSERT_TRUE(waitUntil([&fresh] { return !fresh.fillingRows(); }));
    ASSERT_EQ(rowCount(&fresh), 300);
    EXPECT_EQ(fresh.rows().item(0).name, QStringLiteral("Newcomer"));
    EXPECT_EQ(fresh.rows().item(0).race, QStringLiteral("Gnome"));
    EXPECT_EQ(fresh.heatmap()->totalText(), total) << "one sheet's edits went, one sheet's came";
}

TEST_F(CharactersScreenTest, AManyRowListAnswersTheKeysOnItsCurrentRow)
{
    startSignedIn();
    for (int i = 0; i < 300; ++i)
        create(QStringLiteral("Hero %1").arg(i, 3, 10, QLatin1Char('0')));
    CharactersScreen* page = openList();
    ListRowView* view = page->rowsView();
    ASSERT_EQ(rowCount(page), 300);
    // Sends the key to the list itself and settles, so each check that follows sees the finished
    // result, including a reordered list or an open dialog.
    const auto key = [this, view](int key) {
        QTest::keyClick(view, Qt::Key(key));
        settle();
    };
    auto* scroll = get<QScrollArea>(QStringLiteral("charactersScroll"));
    // True when the whole row is inside the page's visible area. The row's box is in the list's
    // coordinates and has to be mapped to the page's scroll area first, because it is the page
    // that scrolls.
    const auto shows = [&](int row) {
        const QRect box = view->visualRect(page->rows().index(row));
        return scroll->viewport()->rect().contains(
            QRect(view->viewport()->mapTo(scroll->viewport(), box.topLeft()), box.size()));
    };

    // The reason matters: the focus ring checked below is for focus that came from the keyboard.
    view->setFocus(Qt::TabFocusReason);
    settle();
    key(Qt::Key_End);
    ASSERT_EQ(view->currentIndex().row(), 299);
    EXPECT_TRUE(view->showsFocusRing());
    EXPECT_TRUE(shows(299));
    // The buttons are painted and are no widgets of their own, so the list's description has to
    // name those of the current row for a screen reader, in their present state.
    EXPECT_EQ(view->accessibleDescription(),
              QStringLiteral("Buttons: Add to favorites, Pin to right sidebar, Open, Edit, Archive"));

    // Space stars the oldest hero: it moves to the top, and the current row goes with it.
    const QString oldest = page->rows().item(299).uuid;
    key(Qt::Key_Space);
    EXPECT_TRUE(db().characterByUuid(oldest)->isFavorite);
    ASSERT_EQ(test::tableRowOf(view, oldest), 0);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->accessibleDescription(),
              QStringLiteral("Buttons: Remove from favorites, Pin to right sidebar, Open, Edit, Archive"));
    // The second press lands on the same hero only because the current row moved with it. Had it
    // stayed at 299, a second hero would be starred.
    key(Qt::Key_Space);
    EXPECT_FALSE(db().characterByUuid(oldest)->isFavorite);
    // Without its star the hero is the oldest again and returns to the end.
    EXPECT_EQ(test::tableRowOf(view, oldest), 299);

    // Delete asks as "Archive" does; Cancel keeps the hero, "Archive" archives it.
    key(Qt::Key_Home);
    // A page down from the top gives a row away from both ends. How far it goes depends on the
    // height in view, so only a row above 0 is expected.
    key(Qt::Key_PageDown);
    const int row = view->currentIndex().row();
    EXPECT_GT(row, 0);
    EXPECT_TRUE(shows(row));
    // The uuid is kept because the row belongs to another hero once this one is archived.
    const QString hero = page->rows().item(row).uuid;
    key(Qt::Key_Delete);
    ASSERT_NE(find<characterlist::ArchiveMessage>(QStringLiteral("archiveMessage")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogCancel")));
    settle();
    EXPECT_EQ(archivedFlag(hero), false);
    // The list gets the focus back by hand after the dialog. The current row is still the same
    // hero, so the next Delete asks about it again.
    view->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Delete);
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogConfirm")));
    settle();
    EXPECT_EQ(archivedFlag(hero), true);
    EXPECT_EQ(rowCount(page), 299);

    // Enter opens the current row's sheet.
    view->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Down);
    // Read after the arrow key, from wherever the current row is now, so the test does not fix
    // where it lands after an archived row.
    const QString opened = page->rows().item(view->currentIndex().row()).uuid;
    key(Qt::Key_Return);
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + opened);
}

TEST_F(CharactersScreenTest, ColumnsGiveWayAndTheActionsStayWholeOnScreen)
{
    startSignedIn();
    // The open rail takes width from the page, which makes even the wide window a tight fit for
    // the columns.
    state().read(pinsRailCollapsedProvider).set(false);
    // A long name and two classes press on the columns from one side; the short character below
    // gives the same columns little to show.
    create(QStringLiteral("Bryn of the Long Road, Keeper of the Seventh Gate"),
           R"({"overview": {"race": "Half-Elf", "background": "Guild Artisan",
               "classes": [{"name": "Cleric", "level": 7}, {"name": "Fighter", "level": 2}]}})");
    create(QStringLiteral("Ash"));
    CharactersScreen* page = openList();
    const struct
    {
        int width;
        const char* what;
    } windows[] = {{1440, "the default window with the pins rail open"}, {800, "a narrow window"}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.what);
        resizeWindow(window.width, 900);
        settle();
        ListRowView* view = page->rowsView();
        auto* scroll = get<QScrollArea>(QStringLiteral("charactersScroll"));
        // The page never scrolls sideways, and the list keeps inside the page.
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
        const QRect shown(view->viewport()->mapTo(scroll->viewport(), QPoint(0, 0)),
                          view->viewport()->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
        for (int row = 0; row < rowCount(page); ++row) {
            const QModelIndex index = page->rows().index(row);
            // Asks the delegate where it paints the buttons for this row at its present place, so
            // the boxes follow the window's new width.
            const auto buttons = page->rowDelegate()->buttonRects(index, view->visualRect(index));
            // The star, the pin, "Open", "Edit" and "Archive": no button is dropped to gain room,
            // not even in the narrow window.
            ASSERT_EQ(buttons.size(), 5);
            for (const auto& [button, box] : buttons) {
                EXPECT_TRUE(view->viewport()->rect().contains(box)) << button.name.toStdString();
                // A box inside the view could still be squeezed, so its width is also held against
                // what the button asks for.
                EXPECT_GE(box.width(), TableRowDelegate::buttonWidth(button)) << button.name.toStdString();
            }
        }
        // The date, where the row has room for it, and the level read whole.
        const TableGeometry g =
            page->rowDelegate()->geometry(TableRowDelegate::contentRect(view->viewport()->rect()).width());
        const QFontMetrics body(roleFont(TypeRole::Body));
        // The date may leave the row when it is narrow. While it shows, its width less the padding
        // on both sides has to hold the full text.
        if (g.shown[CharactersTableDelegate::updated]) {
            EXPECT_GE(g.widths[CharactersTableDelegate::updated] - 2 * TableRowDelegate::kCellPadding,
                      body.horizontalAdvance(cellText(page, 0, CharactersTableDelegate::updated)));
        }
        EXPECT_GE(g.widths[CharactersTableDelegate::level], 48);
        // The name's least width is required only in the wide window; the narrow one may take more
        // from it.
        if (window.width == 1440) {
            EXPECT_GE(g.widths[CharactersTableDelegate::name], 120);
        }
    }
}

// Short names and one-digit levels lend their room to the race, class and background they
// would otherwise cut: no column keeps room past what it needs while another cuts a value.
TEST_F(CharactersScreenTest, ColumnsShareTheWidthByWhatTheirValuesNeed)
{
    startSignedIn();
    // As in the test before, the open rail leaves the columns less room and brings on the contest
    // for width.
    state().read(pinsRailCollapsedProvider).set(false);
    create(QStringLiteral("Brakka"), R"({"overview": {"race": "Dragonborn", "background": "Guild Artisan",
               "classes": [{"name": "Sorcerer", "level": 4}]}})");
    create(QStringLiteral("Ash"), R"({"overview": {"race": "Human", "background": "Folk Hero",
               "classes": [{"name": "Fighter", "level": 3}]}})");
    CharactersScreen* page = openList();
    using C = CharactersTableDelegate;
    for (const int width : {1440, 800}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 900);
        settle();
        ListRowView* view = page->rowsView();
        const int content = TableRowDelegate::contentRect(view->viewport()->rect()).width();
        const TableGeometry g = page->rowDelegate()->geometry(content);
        // The room left for the text alone, with the padding taken off, which is what a value's
        // length can be compared with.
        const QList<int> room = page->rowDelegate()->textWidths(content);
        const QFontMetrics body(roleFont(TypeRole::Body));
        const QFontMetrics head(TableRowDelegate::headFont());
        // What a column's title and values take, and what it keeps whatever others need.
        const auto needs = [&](int column) {
            int widest = head.horizontalAdvance(page->rowDelegate()->columns()[column].title);
            for (int row = 0; row < rowCount(page); ++row)
                widest = std::max(widest, body.horizontalAdvance(cellText(page, row, column)));
            return widest;
        };
        QStringList cut;
        for (const int column : {C::race, C::classes, C::level, C::background}) {
            // A column that left the row is not cut: its values are in the row's tooltip.
            if (g.shown.value(column, true) && needs(column) > room[column])
                cut << page->rowDelegate()->columns()[column].title;
        }
        // The limit holds only while something is cut. With every value whole, spare width may go
        // to any column.
        if (!cut.isEmpty()) {
            // The level may keep 48 or what its text and padding take, whichever is more. One
            // pixel beyond that is allowed.
            EXPECT_LE(g.widths[C::level],
                      std::max(48, needs(C::level) + 2 * TableRowDelegate::kCompactPadding + 1))
                << "the level keeps room while " << cut.join(QStringLiteral(", ")).toStdString()
                << " are cut";
        }
        if (!cut.isEmpty()) {
            // The name keeps 120 (its star and padding included) and lends the rest.
            const int name =
                QFontMetrics(roleFont(TypeRole::Label)).horizontalAdvance(QStringLiteral("Brakka"));
            // The limit is 120, or the name's text with its padding and 21 pixels more if that is
            // greater.
            EXPECT_LE(g.widths[C::name],
                      std::max(120, name + 2 * TableRowDelegate::kCellPadding + 14 + 6 + 1))
                << "the name keeps room while " << cut.join(QStringLiteral(", ")).toStdString() << " are cut";
        }
    }
}

TEST_F(CharactersScreenTest, Gallery)
{
    startSignedIn();
    CharactersScreen* page = openList();
    // The empty page is taken first, while nothing is stored, since the characters created below
    // would end that state.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        resizeWindow(1280, 900);
        grab(QStringLiteral("characters_empty_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
    // The loop ended in the dark theme. The page is filled in the light one, where the next loop
    // starts.
    setTheme(ThemeMode::light);
    const Character ash =
        create(QStringLiteral("Ash Vey"), R"({"overview": {"race": "Human", "background": "Soldier",
        "classes": [{"name": "Fighter", "level": 3}, {"name": "Wizard", "level": 2}]},
        "changelog": [{"at": "2024-11-02T10:00:00Z"}, {"at": "2024-11-02T11:00:00Z"},
                      {"at": "2024-12-12T10:00:00Z"}]})");
    const Character bryn = create(QStringLiteral("Bryn of the Long Road, Keeper of the Seventh Gate"),
                                  R"({"overview": {"race": "Elf", "background": "Sage",
                                      "classes": [{"name": "Cleric", "level": 7}]}})");
    create(QStringLiteral("Cael"), R"({"overview": {"classes": []}})");
    db().toggleFavorite(bryn);
    db().togglePin(QStringLiteral("character"), ash.uuid);
    // Nine shared sheets are one more than the card lists, so the "View all" button is in the
    // pictures as well.
    for (int i = 1; i <= 9; ++i)
        insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-%1").arg(i),
                     QStringLiteral("Shared hero %1").arg(i));
    db().notify();
    settle();
    // Makes sure that the page open since the start has taken in the new characters before any
    // picture is taken.
    ASSERT_EQ(rowCount(page), 3);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const int width : {1440, 800}) {
            resizeWindow(width, 1000);
            // The width and the theme are both in the name, so the four pictures do not overwrite
            // one another.
            grab(QStringLiteral("characters_list_%1_%2").arg(width).arg(theme));
        }
        // The keyboard's current row shows its ring.
        page->rowsView()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->rowsView(), Qt::Key_Home);
        settle();
        grab(QStringLiteral("characters_current_row_%1").arg(theme));
        resizeWindow(1280, 900);
        ASSERT_TRUE(press(page, ash.uuid, QStringLiteral("Archive")));
        grab(QStringLiteral("characters_archive_%1").arg(theme));
        // Cancelling keeps Ash in the list and closes the dialog, so the second theme starts from
        // the same page and can press the same button.
        ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogCancel")));
        settle();
    }
}

} // namespace
} // namespace rurevuru
