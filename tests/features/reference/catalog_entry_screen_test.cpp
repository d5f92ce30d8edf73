/*
 * Opens catalog entries in the dialog and on their own page in a signed-in window, and reads back
 * the texts, the star, the layout and the path. Entries are added to the database or taken from
 * the built-in catalog, then reached through openDialog or a route. The two views share the stored
 * favorites: a click on a star goes through a toggle to the database, and an open page follows
 * what is stored there. The last test needs no window and checks the column arithmetic of the stat
 * grid alone.
 */
#include "data/json/json_util.h"
#include "features/reference/catalog_entry_dialog.h"
#include "features/reference/catalog_entry_page.h"
#include "features/reference/catalog_entry_paths.h"
#include "features/reference/catalog_entry_route_page.h"
#include "features/reference/catalog_star_button.h"
#include "features/reference/catalog_stat_grid.h"
#include "features/reference/catalog_view_grid.h"
#include "features/reference/catalog_view_row.h"
#include "features/reference/markdownish_text.h"
#include "server/seed_catalog_record.h"
#include "state/catalog_providers.h"
#include "state/future_value.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/widget_driver.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QMap>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

// Several tests depend on the shape of this text. The description has to give a paragraph, a
// level-two heading and the text under it. At least five short fields must remain, because the
// grid test reads the cell at index 4 when four columns fit. The armor class is stored under
// armor_class, the fallback for ac. In a raw string the \n stays two characters, which the JSON
// parser then turns into a line break.
constexpr const char* kMonsterData = R"({"size": "Large", "monster_type": "Beast", "challenge": "2",
    "armor_class": 13, "hp": 37, "speed": "40 ft.", "actions": ["Bite: +6 to hit"],
    "description": "A **hungry** wolf.\n\n## Pack tactics\nHunts in packs."})";

class CatalogEntryScreenTest : public test::ScreenFixture
{
protected:
    // The defaults give the monster above, stored as homebrew. A test that needs another kind
    // passes its own document, since the fields shown depend on both the kind and the data.
    CatalogEntry addEntry(const QString& uuid, const QString& kind = QStringLiteral("monster"),
                          const QString& name = QStringLiteral("Dire Wolf"), const char* data = kMonsterData)
    {
        return db().addHomebrew(QString::fromUtf8(data), kind, name, QStringLiteral("Homebrew"), uuid);
    }

    // Asks the database through a new query instead of looking at a widget, so it tells whether a
    // star was really stored. The result is read right after start(), with no wait between.
    bool storedFavorite(const QString& uuid)
    {
        auto query = db().watchCatalogFavorites();
        query->start();
        for (const CatalogFavorite& favorite : query->result())
            if (favorite.catalogUuid == uuid)
                return true;
        return false;
    }

    CatalogEntryRoutePage* routePage() const { return qobject_cast<CatalogEntryRoutePage*>(currentPage()); }
    // Null once the dialog is closed, because the body is looked up by its object name each time.
    CatalogEntryDialog* dialogBody() const
    {
        return find<CatalogEntryDialog>(QStringLiteral("catalogEntryBody"));
    }

    // The favored argument is only the state the star starts with; it is not read from the store,
    // so a test can open a starred dialog for an entry that has no stored favorite. The current
    // page serves both as the place the dialog opens from and as the widget the toggle is made
    // for.
    CatalogEntryDialog* openDialog(const CatalogEntry& entry, bool favored, const QString& kind)
    {
        showCatalogEntryDialog(currentPage(), entry, favored, kind,
                               catalogFavoriteToggle(currentPage(), entry.uuid));
        settle();
        return dialogBody();
    }
};

TEST_F(CatalogEntryScreenTest, StarInTheDialogThenOpenPageShowsTheEntryStarredAndFollowsTheStore)
{
    startSignedIn();
    const CatalogEntry wolf = addEntry(QStringLiteral("hb-1"));
    go(QStringLiteral("/reference"));
    CatalogEntryDialog* dialog = openDialog(wolf, false, QStringLiteral("monster"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->frame()->titleLabel()->text(), QStringLiteral("Dire Wolf"));
    EXPECT_EQ(dialog->frame()->descriptionLabel()->text(), QStringLiteral("Monsters"));
    EXPECT_EQ(dialog->starButton()->toolTip(), QStringLiteral("Add to favorites"));

    // The star is checked in the widget and in the store, since either could change without the
    // other.
    ASSERT_TRUE(test::click(dialog->starButton()));
    EXPECT_TRUE(dialog->favored());
    EXPECT_EQ(dialog->starButton()->toolTip(), QStringLiteral("Remove favorite"));
    EXPECT_TRUE(storedFavorite(QStringLiteral("hb-1")));

    ASSERT_TRUE(test::click(dialog->openPageButton()));
    ASSERT_TRUE(waitUntil([this] { return routePage() != nullptr; }));
    settle();
    EXPECT_EQ(overlay(), nullptr);
    // The path carries the filter and the kind along, and the Back button at the end of this test
    // turns the same two into the list it returns to.
    EXPECT_EQ(routePage()->location().toString(),
              QStringLiteral("/reference/entry/hb-1?filter=homebrew&kind=monster"));
    CatalogEntryPage* page = routePage()->entryPage();
    // The entry page exists before it has anything to show, so a pointer to it is not enough; it
    // becomes visible when the entry has loaded.
    ASSERT_TRUE(waitUntil([page] { return page->isVisible(); }));
    EXPECT_TRUE(page->favored());
    EXPECT_TRUE(page->starButton()->isFavored());
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Dire Wolf"));
    // The page names the kind in the singular, the dialog above in the plural.
    EXPECT_EQ(page->kindLabel()->text(), QStringLiteral("Monster"));
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back to monsters"));

    // A change made elsewhere reaches the open page; so does its own star.
    QWidget* fieldsBefore = page->fields();
    // The second argument is the state before the change: true says the entry is a favorite now,
    // so this call removes it.
    db().toggleCatalogFavorite(QStringLiteral("hb-1"), true);
    ASSERT_TRUE(waitUntil([page] { return !page->starButton()->isFavored(); }));
    EXPECT_EQ(page->starButton()->toolTip(), QStringLiteral("Add to favorites"));
    EXPECT_EQ(page->fields(), fieldsBefore) << "a new star does not lay the fields out again";
    ASSERT_TRUE(test::click(page->starButton()));
    EXPECT_TRUE(storedFavorite(QStringLiteral("hb-1")));
    settle();
    EXPECT_TRUE(page->starButton()->isFavored());

    ASSERT_TRUE(test::click(page->backButton()));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/reference"));
    EXPECT_EQ(currentPage()->location().toString(),
              QStringLiteral("/reference?filter=homebrew&kind=monster"));
}

TEST_F(CatalogEntryScreenTest, TheDialogClosesByItsButtonsTheBarrierAndEscapeAndFlipsOnlyAStoredStar)
{
    startSignedIn();
    const CatalogEntry wolf = addEntry(QStringLiteral("hb-1"));
    go(QStringLiteral("/reference"));
    // Each way of closing ends the dialog, so it is opened anew for every pass: the footer's
    // button, the frame's own button, a click on the barrier and Escape. The point (4, 4) lies
    // outside the dialog, which keeps 24 pixels of margin to the window's edges.
    for (int way = 0; way < 4; ++way) {
        CatalogEntryDialog* dialog = openDialog(wolf, true, QStringLiteral("monster"));
        ASSERT_NE(dialog, nullptr) << way;
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->options().scrim, QColor::fromRgbF(0, 0, 0, 0.55));
        if (way == 0)
            test::click(dialog->closeButton());
        else if (way == 1)
            test::click(dialog->frame()->closeButton());
        else if (way == 2)
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        // Closing must take the overlay away without moving to another page.
        EXPECT_EQ(overlay(), nullptr) << way;
        EXPECT_EQ(currentPath(), QStringLiteral("/reference")) << way;
    }

    // A toggle that is not stored keeps the star as it was.
    int calls = 0;
    showCatalogEntryDialog(currentPage(), wolf, true, QStringLiteral("monster"),
                           [&calls](bool favoredBefore) {
                               // The toggle receives the state before the click, and its return
                               // value says whether the change was stored.
                               EXPECT_TRUE(favoredBefore);
                               ++calls;
                               return false;
                           });
    settle();
    CatalogEntryDialog* dialog = dialogBody();
    ASSERT_NE(dialog, nullptr);
    test::click(dialog->starButton());
    // Shows that the click did arrive; without this count, a star that stays as it was could also
    // mean a missed button.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dialog->favored());
    EXPECT_TRUE(dialog->starButton()->isFavored());
    EXPECT_EQ(dialog->starButton()->toolTip(), QStringLiteral("Remove favorite"));
    // The store's own toggle fails quietly once what it was made for is gone.
    auto* gone = new QWidget;
    const CatalogFavoriteToggle orphan = catalogFavoriteToggle(gone, wolf.uuid);
    delete gone;
    // A working toggle called with false would store a favorite. Nothing in this test has stored
    // one for the wolf, so the line below proves that nothing was written.
    EXPECT_FALSE(orphan(false));
    EXPECT_FALSE(storedFavorite(wolf.uuid));
}

TEST_F(CatalogEntryScreenTest, TheDialogSitsWithinTheWindowAndScrollsOnlyItsBody)
{
    startSignedIn();
    QString longText;
    // Forty paragraphs, so that the body is taller than the dialog at each size tried below.
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("Paragraph %1 of a long description that goes on.\n\n").arg(i);
    // dumpCompact() adds the quotes and escapes the line breaks, which may not stand raw inside a
    // JSON string.
    const std::string data = "{\"description\": " + json::dumpCompact(json::fromQString(longText)) + "}";
    const CatalogEntry spell =
        addEntry(QStringLiteral("sp-1"), QStringLiteral("spell"), QStringLiteral("Wish"), data.c_str());
    go(QStringLiteral("/reference"));
    for (const QSize asked : {QSize(1440, 900), QSize(800, 600), QSize(500, 700)}) {
        resizeWindow(asked.width(), asked.height());
        // The window keeps its own least size (640 high).
        const QSize window = OverlayHost::of(&this->window())->window()->size();
        CatalogEntryDialog* dialog = openDialog(spell, false, QStringLiteral("spell"));
        ASSERT_NE(dialog, nullptr);
        const QRect frame = dialog->frame()->geometry();
        // A window 1440 wide leaves room for the full 672 pixels; one 500 wide would give 500 - 48
        // = 452.
        EXPECT_EQ(frame.width(), qMin(672, window.width() - 48)) << window.width();
        // Nine tenths of the height is the smaller bound for windows taller than 480: at 900 it
        // gives 810 against 852, and at 640 it gives 576 against 592. The fixed margin decides
        // only below that.
        EXPECT_EQ(frame.height(), qMin(int(window.height() * 0.9), window.height() - 48)) << window.height();
        EXPECT_GE(frame.top(), 24);
        // The footer stays in view under the scrolling body.
        const QPoint openPage = dialog->openPageButton()->mapTo(dialog->frame(), QPoint(0, 0));
        EXPECT_LT(openPage.y() + dialog->openPageButton()->height(), frame.height());
        EXPECT_LT(dialog->starButton()->mapTo(dialog->frame(), QPoint(0, 0)).x(), openPage.x());
        test::click(dialog->closeButton());
        settle();
    }
}

TEST_F(CatalogEntryScreenTest, AnUnknownEntryAndAFailedLookupSayWhatHappened)
{
    // Stands in for the lookup of every entry: "broken" ends in an error, and any other identifier
    // ends well but without an entry. It is set before the session starts, ahead of the first page
    // that asks.
    state().override(catalogEntryProvider, [](StateContainer& c, const QString& uuid) {
        return std::make_unique<FutureValue<std::optional<CatalogEntry>>>(
            c, [uuid](Dependencies&, Sink<std::optional<CatalogEntry>> sink) {
                if (uuid == QLatin1String("broken"))
                    sink.error(QStringLiteral("disk unreadable"));
                else
                    sink.data(std::nullopt);
            });
    });
    startSignedIn();
    go(QStringLiteral("/reference/entry/broken"));
    ASSERT_NE(routePage(), nullptr);
    settle();
    EXPECT_EQ(routePage()->view()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(routePage()->view()->errorLabel()->text(),
              QStringLiteral("Could not load entry: disk unreadable"));

    go(QStringLiteral("/reference/entry/nope"));
    settle();
    ASSERT_NE(routePage(), nullptr);
    // An entry that does not exist is an answer and not an error, so the view shows its body, and
    // inside that the not-found face takes the place of the entry page.
    EXPECT_EQ(routePage()->view()->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(routePage()->notFoundFace()->isVisible());
    EXPECT_FALSE(routePage()->entryPage()->isVisible());
    ASSERT_TRUE(click(QStringLiteral("catalogEntryBackToReference")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/reference"));
}

TEST_F(CatalogEntryScreenTest, TheQueryChoosesKindAndFilterAndAnEmptyKindIsKeptAsGiven)
{
    startSignedIn();
    addEntry(QStringLiteral("hb-1"));
    struct Case
    {
        const char* location;
        const char* kindLabel;
        const char* back;
        const char* listPath;
        bool grid; // the monster's short fields show
    };
    // With no query the label comes from the stored entry, but the list path gets an empty kind
    // and the homebrew filter. A kind in the query wins over the stored one: read as a spell, the
    // wolf has none of a spell's short fields, so no grid appears. A kind that is given but empty
    // stays empty and reads as "Entry" instead of falling back to monster, and an empty filter is
    // kept in the same way. The encoded spaces around hb-1 in the second row are trimmed.
    const Case cases[] = {
        {"/reference/entry/hb-1", "Monster", "Back to homebrew", "/reference?filter=homebrew&kind=", true},
        {"/reference/entry/%20hb-1%20?kind=spell&filter=srd", "Spell", "Back to spells",
         "/reference?filter=srd&kind=spell", false},
        {"/reference/entry/hb-1?kind=&filter=", "Entry", "Back to homebrew",
         "/reference?filter=&kind=", false},
    };
    for (const Case& c : cases) {
        go(QString::fromUtf8(c.location));
        ASSERT_NE(routePage(), nullptr) << c.location;
        settle();
        CatalogEntryPage* page = routePage()->entryPage();
        ASSERT_TRUE(page->isVisible()) << c.location;
        EXPECT_EQ(page->kindLabel()->text(), QString::fromUtf8(c.kindLabel)) << c.location;
        EXPECT_EQ(page->backButton()->text(), QString::fromUtf8(c.back)) << c.location;
        EXPECT_EQ(page->listPath(), QString::fromUtf8(c.listPath)) << c.location;
        EXPECT_EQ(page->fields()->statGrid() != nullptr, c.grid) << c.location;
        // Every kind shows the description; "name" never shows as a field.
        ASSERT_NE(page->fields()->description(), nullptr) << c.location;
        // A paragraph, then a level-two heading with its text 6 below it, 10 below the paragraph.
        const QList<MarkdownBlock*> blocks = page->fields()->description()->blocks();
        // The parser makes two blocks of this text, the paragraph and the heading with its body;
        // the view lays the heading and its body out as separate widgets, which makes three.
        ASSERT_EQ(blocks.size(), 3) << c.location;
        EXPECT_EQ(blocks[1]->headingLevel(), 2);
        EXPECT_EQ(blocks[1]->text(), QStringLiteral("Pack tactics"));
        // QRect::bottom() is the last row inside the rectangle, one less than y plus height, hence
        // the extra 1. A block at 0 with height 20 has its bottom at 19, so a next block at 30
        // gives 30 - 19 - 1 = 10.
        EXPECT_EQ(blocks[1]->y() - blocks[0]->geometry().bottom() - 1, 10);
        EXPECT_EQ(blocks[2]->y() - blocks[1]->geometry().bottom() - 1, 6);
    }
}

TEST_F(CatalogEntryScreenTest, IdentifiersAndTextsFromOutsideShowAsWritten)
{
    startSignedIn();
    // The slash, space, question mark, hash and percent sign would each change the meaning of a
    // path if left raw. They have to be encoded once on the way in and decoded once on the way
    // out, or uuid() below would differ.
    const QString odd = QStringLiteral("a/b c?#%");
    const char* data = R"({"description": "<b>not bold</b> &amp; **<img src=x>** <", "traits": "<i>x</i>"})";
    addEntry(odd, QStringLiteral("feat"), QStringLiteral("<b>Tag</b> &amp; <"), data);
    go(catalogEntryPath(odd, QString(), QString()));
    ASSERT_NE(routePage(), nullptr);
    settle();
    EXPECT_EQ(routePage()->uuid(), odd);
    CatalogEntryPage* page = routePage()->entryPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("<b>Tag</b> &amp; <"));
    EXPECT_EQ(page->kindLabel()->text(), QStringLiteral("Feat"));
    MarkdownishText* description = page->fields()->description();
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->blocks().size(), 1);
    const QList<TextRun> runs = description->blocks()[0]->runs();
    // Only the pair of double asterisks is markup here. It splits the text into a plain, a bold
    // and a plain run, while the tags and the entity stay letters.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0], (TextRun{QStringLiteral("<b>not bold</b> &amp; "), false}));
    EXPECT_EQ(runs[1], (TextRun{QStringLiteral("<img src=x>"), true}));
    EXPECT_EQ(runs[2], (TextRun{QStringLiteral(" <"), false}));
    // A feat shows name and description only: its traits are no field of it.
    EXPECT_TRUE(page->fields()->wideRows().isEmpty());
}

TEST_F(CatalogEntryScreenTest, TheHeaderAndTheGridFollowTheirOwnWidth)
{
    startSignedIn();
    addEntry(QStringLiteral("hb-1"));
    go(QStringLiteral("/reference/entry/hb-1"));
    ASSERT_NE(routePage(), nullptr);
    CatalogEntryPage* page = routePage()->entryPage();
    // The sizes run from wide to narrow so that the header and the grid pass their limits. Each
    // expectation is computed from the widget's own width, because the header and the grid do not
    // have to be as wide as the window.
    for (const int width : {1440, 1000, 700, 400}) {
        resizeWindow(width, 900);
        settle();
        QWidget* header = find(QStringLiteral("catalogEntryHeader"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(page->headerIsWide(), header->width() >= 720) << width;
        const QPoint star = page->starButton()->mapTo(header, QPoint(0, 0));
        const QPoint title = page->titleLabel()->mapTo(header, QPoint(0, 0));
        // In a wide header the star stands to the right of the title at the top edge; in a narrow
        // one it moves to the left edge, 12 pixels under the title.
        if (page->headerIsWide()) {
            EXPECT_GT(star.x(), title.x() + page->titleLabel()->width()) << width;
            EXPECT_EQ(star.y(), 0) << width;
        } else {
            EXPECT_EQ(star.x(), 0) << width;
            EXPECT_EQ(star.y(), title.y() + page->titleLabel()->height() + 12) << width;
        }
        CatalogStatGrid* grid = page->fields()->statGrid();
        ASSERT_NE(grid, nullptr);
        const int columns = CatalogStatGrid::columnsFor(grid->width());
        const int cell = CatalogStatGrid::cellWidth(grid->width(), columns);
        EXPECT_EQ(grid->cells()[0]->width(), cell) << width;
        if (columns > 1) {
            EXPECT_EQ(grid->cells()[1]->x(), cell + 12) << width;
        }
        // The cell at index columns is the first of the second row, 14 pixels below the first row,
        // while neighbours in a row are 12 apart.
        EXPECT_EQ(grid->cells()[columns]->y(), grid->cells()[0]->height() + 14) << width;
    }
}

// What shows of an entry's fields: every field widget, or the line saying it has none.
QList<QWidget*> shownFields(const CatalogViewGrid* grid)
{
    // Parts that are null are left out, so an empty list means that the body shows nothing, not
    // even the line about missing fields.
    QList<QWidget*> shown;
    if (grid->statGrid() != nullptr)
        shown << grid->statGrid();
    if (grid->description() != nullptr)
        shown << grid->description();
    for (CatalogViewRow* row : grid->wideRows())
        shown << row;
    if (grid->noFields() != nullptr)
        shown << grid->noFields();
    return shown;
}

// Every built-in kind, opened from a list that shows them all: the dialog's title and kind
// stand apart, whole, and its body shows the entry's fields (or says it has none), and so
// does its page.
TEST_F(CatalogEntryScreenTest, EveryKindShowsItsFieldsInTheDialogAndOnThePage)
{
    // The service hands out the program's own built-in catalog, as the local server does.
    const server::CatalogRecord seed = server::seedCatalogRecord();
    server.service().setCatalog(seed.entries, seed.favorites, QStringLiteral("2"));
    startSignedIn();
    auto query = db().watchCatalog(std::nullopt, QString());
    query->start();
    // Keeps the first built-in entry met for each kind. A QMap is ordered by key, so the kinds
    // come out alphabetically whatever the order of the catalog.
    QMap<QString, CatalogEntry> firstOfKind;
    for (const CatalogEntry& entry : query->result())
        if (!entry.isHomebrew && !firstOfKind.contains(entry.kind))
            firstOfKind.insert(entry.kind, entry);
    EXPECT_EQ(firstOfKind.keys(),
              QStringList({"background", "class", "condition", "item", "monster", "race", "skill", "spell"}));
    for (const int width : {1440, 800}) {
        resizeWindow(width, 878);
        for (const CatalogEntry& entry : std::as_const(firstOfKind)) {
            SCOPED_TRACE((entry.kind + QStringLiteral(" ") + entry.name + QStringLiteral(" at ") +
                          QString::number(width))
                             .toStdString());
            // The pass before ended on an entry's page, and the dialog opens over the current
            // page, so the list is brought back first.
            go(QStringLiteral("/reference?filter=srd&kind="));
            CatalogEntryDialog* dialog = openDialog(entry, false, entry.kind);
            ASSERT_NE(dialog, nullptr);
            const TextLabel* title = dialog->frame()->titleLabel();
            const TextLabel* kind = dialog->frame()->descriptionLabel();
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->text(), catalogKindPlural(entry.kind));
            // heightForWidth() is the height the wrapped text needs at the width it was given;
            // anything less would cut off lines.
            EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the title is cut";
            EXPECT_GE(kind->height(), kind->heightForWidth(kind->width())) << "the kind is cut";
            EXPECT_GE(kind->mapTo(dialog->frame(), QPoint(0, 0)).y(),
                      title->mapTo(dialog->frame(), QPoint(0, 0)).y() + title->height())
                << "the title and the kind overlap";
            const QList<QWidget*> fields = shownFields(dialog->fields());
            ASSERT_FALSE(fields.isEmpty()) << "the body is empty";
            // Only these three kinds show the no-fields line. Background does have a field list of
            // its own, so there it is the built-in entry that holds no values for it.
            EXPECT_EQ(dialog->fields()->noFields() == nullptr,
                      entry.kind != QStringLiteral("background") &&
                          entry.kind != QStringLiteral("condition") && entry.kind != QStringLiteral("skill"));
            for (QWidget* field : fields) {
                EXPECT_TRUE(field->isVisible());
                // heightForWidth() is negative for a widget whose height does not depend on its
                // width; the size hint is the measure then.
                EXPECT_GE(field->height(), field->heightForWidth(field->width()) > 0
                                               ? field->heightForWidth(field->width())
                                               : field->sizeHint().height())
                    << field->objectName().toStdString() << " is cut";
                // Mapped into the frame, each field has to lie wholly inside it, so these entries
                // are readable without scrolling.
                const QRect inFrame(field->mapTo(dialog->frame(), QPoint(0, 0)), field->size());
                EXPECT_TRUE(dialog->frame()->rect().contains(inFrame)) << field->objectName().toStdString();
            }

            ASSERT_TRUE(test::click(dialog->openPageButton()));
            settle();
            ASSERT_NE(routePage(), nullptr);
            CatalogEntryPage* page = routePage()->entryPage();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->titleLabel()->text(), entry.name);
            const QList<QWidget*> onPage = shownFields(page->fields());
            ASSERT_FALSE(onPage.isEmpty()) << "the page's card is empty";
            for (QWidget* field : onPage) {
                EXPECT_TRUE(field->isVisible());
                EXPECT_GT(field->height(), 0) << field->objectName().toStdString();
            }
        }
    }
}

TEST(CatalogStatGridColumns, ColumnsAndCellWidthsByWidth)
{
    // Four columns start at 720 and two at 420. The gaps of 12 are taken off before dividing, and
    // the remainder is dropped: 1000 - 36 = 964 gives 241 for each of four cells, and 719 - 12 =
    // 707 gives 353 for each of two. A single column takes the full width, even when that is 0.
    const std::tuple<int, int, int> cases[] = {
        {1000, 4, 241}, {720, 4, 171}, {719, 2, 353}, {420, 2, 204}, {419, 1, 419}, {0, 1, 0},
    };
    for (const auto& [width, columns, cell] : cases) {
        EXPECT_EQ(CatalogStatGrid::columnsFor(width), columns) << width;
        EXPECT_EQ(CatalogStatGrid::cellWidth(width, columns), cell) << width;
    }
}

} // namespace
} // namespace rurevuru
