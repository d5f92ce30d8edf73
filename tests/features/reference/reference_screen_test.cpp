/*
 * Drives the reference screen as a user would, in a signed-in window over a sample catalog, and
 * checks addresses, rows, focus, scrolling and painted pixels. A test navigates with go() or
 * openTable(), acts by object name or by a rectangle taken from a row's delegate, lets the event
 * loop run with settle() or waitUntil(), and then reads the widgets or the store. The store is the
 * shared state: the tests write to it directly and expect the screen to follow through its watched
 * queries. Pages and table bodies are made over several event loop turns, so a pointer is read
 * after the wait that proves it exists.
 */
#include "data/json/json_util.h"
#include "features/reference/catalog_entry_dialog.h"
#include "features/reference/catalog_entry_page.h"
#include "features/reference/catalog_entry_route_page.h"
#include "features/reference/catalog_hub.h"
#include "features/reference/catalog_list.h"
#include "features/reference/catalog_table_delegate.h"
#include "features/reference/catalog_table_page.h"
#include "features/reference/homebrew_dialog.h"
#include "features/reference/hub_card.h"
#include "features/reference/hub_columns.h"
#include "features/reference/hub_link.h"
#include "features/reference/reference_screen.h"
#include "reference_catalog.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/widget_driver.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/list_row_view.h"
#include "ui/number_field_check.h"
#include "widgets/admin_empty.h"
#include "widgets/app_popup_menu.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"
#include "widgets/page_helpers.h"
#include "widgets/sideways_scroll_area.h"
#include "widgets/sort_head.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace rurevuru {
namespace {

// Its accessors look the current page up on each call, so they stay right after a navigation where
// a kept pointer might not. The store readers bypass the screen, which lets a test tell what was
// written from what is shown.
class ReferenceScreenTest : public test::ScreenFixture
{
protected:
    // Every test of the fixture starts with the sample rows stored and no reference address opened
    // yet, so a test may star or add entries before its first go().
    void SetUp() override
    {
        startSignedIn();
        test::loadSampleCatalog(db());
    }

    // Null whenever another kind of page is current, such as an entry's own page, so the waits
    // test it before they use it.
    ReferenceScreen* screen() const { return qobject_cast<ReferenceScreen*>(currentPage()); }
    // Needs a reference screen as the current page, since screen() is dereferenced unchecked. The
    // result itself may be null, because a table is made when one is first asked for.
    CatalogTablePage* table() const { return screen()->tablePage(); }

    QString address() const { return currentPage()->location().toString(); }

    // Reads the store at this moment. The query lives just for the call, and its result is taken
    // straight after start() with no event loop turn between, so a caller sees its own earlier
    // writes. Without a kind it returns entries of all kinds.
    std::vector<CatalogEntry> catalog(const std::optional<QString>& kind = std::nullopt)
    {
        auto query = db().watchCatalog(kind, QString());
        query->start();
        return query->result();
    }

    // Asks the store and not the rows on screen, so a star that was merely painted would not pass.
    QSet<QString> storedFavorites()
    {
        auto query = db().watchCatalogFavorites();
        query->start();
        QSet<QString> uuids;
        for (const CatalogFavorite& favorite : query->result())
            uuids.insert(favorite.catalogUuid);
        return uuids;
    }

    // Names come in the order of the shown rows, which is what the sorting checks compare.
    QStringList tableNames() const
    {
        QStringList names;
        for (const CatalogTableRow& row : table()->shownRows().items())
            names << row.entry.name;
        return names;
    }

    // The ASSERT here returns from this helper and not from the test that called it: after a
    // timeout the caller goes on, with the failure already recorded. The condition tests each
    // pointer before using it, because the mode can change to Table while the table is still null.
    void openTable(const QString& location)
    {
        go(location);
        // The table's first showing comes a few turns after the address.
        ASSERT_TRUE(waitUntil([this] {
            return screen() && screen()->mode() == ReferenceMode::Table && table() && table()->isVisible();
        }));
        settle();
    }

    // The target is in the viewport's coordinates, as the delegates' rectangles are, so the click
    // goes to the viewport and not to the list. Stars, menus and names are areas of a row and have
    // no widget of their own to click.
    void clickRow(ListRowView* list, const QRect& target)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
        settle();
    }

    // Null when no entry dialog is open, which several tests use to show that nothing was opened.
    CatalogEntryDialog* entryDialog() const
    {
        return find<CatalogEntryDialog>(QStringLiteral("catalogEntryBody"));
    }
};

TEST_F(ReferenceScreenTest, TheHubsLinksGoToTheirAddressesOnOneScreen)
{
    // The flag is the state before the toggle: false stars the entry here, and the same call with
    // true further down takes the star away again.
    db().toggleCatalogFavorite(QStringLiteral("srd-spell-4"), false);
    go(QStringLiteral("/reference"));
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->mode() == ReferenceMode::Hub; }));
    settle();
    // Kept to compare by identity: each address below must be served by this same object and not
    // by a new screen.
    ReferenceScreen* first = screen();
    ASSERT_TRUE(waitUntil([this] { return screen()->hub()->favoritesCard()->isVisible(); }));
    EXPECT_EQ(get<HubLink>(QStringLiteral("hubSrdLink_monsters"))->entry().detail,
              QStringLiteral("10 entries"));
    EXPECT_EQ(get<HubLink>(QStringLiteral("hubSrdLink_weapons"))->entry().detail,
              QStringLiteral("1 entries"));

    // Addresses are compared as whole strings, so the order of the parameters counts too: filter,
    // then kind or group, then category. A control's name need not match its address, as "weapons"
    // leads to kind=item with category=weapon.
    const struct
    {
        const char* control;
        const char* to;
    } moves[] = {
        {"hubFavoritesViewAll", "/reference?filter=favorites"},
        {"hubFavorite_srd-spell-4", "/reference?filter=favorites&kind=spell"},
        {"hubAllHomebrew", "/reference?filter=homebrew"},
        {"hubHomebrewViewAll", "/reference?filter=homebrew"},
        {"hubHomebrewLink_subraces", "/reference?filter=homebrew&kind=subrace"},
        {"hubEditionViewAll", "/reference?filter=srd"},
        {"hubSrdLink_weapons", "/reference?filter=srd&kind=item&category=weapon"},
        {"hubViewGroup_magic", "/reference?filter=srd&group=magic"},
    };
    for (const auto& move : moves) {
        // The click before this left the hub, so each move starts from the hub again to have its
        // control on screen.
        go(QStringLiteral("/reference"));
        settle();
        ASSERT_TRUE(click(QString::fromLatin1(move.control))) << move.control;
        settle();
        EXPECT_EQ(address(), QString::fromLatin1(move.to)) << move.control;
        EXPECT_EQ(screen(), first) << "one screen serves every reference address";
    }

    go(QStringLiteral("/reference?filter=favorites"));
    settle();
    EXPECT_EQ(get<HubCard>(QStringLiteral("favoritesCard_spell"))->subtitleLabel()->text(),
              QStringLiteral("1 favorite"));
    ASSERT_TRUE(click(QStringLiteral("favoritesViewInList_spell")));
    settle();
    EXPECT_EQ(address(), QStringLiteral("/reference?filter=favorites&kind=spell"));
    EXPECT_EQ(screen()->mode(), ReferenceMode::List);
    // One row, because the entry starred at the start is the sole favorite.
    EXPECT_EQ(screen()->list()->shown().rowCount(), 1);

    // With its last star gone the favorites address shows its empty state, whose button leads back
    // to the hub.
    db().toggleCatalogFavorite(QStringLiteral("srd-spell-4"), true);
    go(QStringLiteral("/reference?filter=favorites"));
    ASSERT_TRUE(waitUntil([this] { return get(QStringLiteral("favoritesEmpty"))->isVisible(); }));
    ASSERT_TRUE(click(QStringLiteral("favoritesBrowse")));
    settle();
    EXPECT_EQ(address(), QStringLiteral("/reference"));
}

// A plain TEST, since the layout needs no window, sign-in or store. The limit is checked on both
// sides, at 900 and at 899.
TEST(HubColumnsLayout, TwoColumnsFrom900Wide)
{
    HubColumns columns;
    QList<QWidget*> cards;
    for (int i = 0; i < 5; ++i) {
        cards << new QWidget;
        // Equal heights keep the cards alike, so no card is placed differently for being taller.
        cards.last()->setMinimumHeight(40);
    }
    columns.setCards(cards);
    columns.resize(900, 600);
    columns.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(columns.columnCount(), 2);
    // With two columns the first card goes to column 0, the second to column 1 and the fifth back
    // to column 0.
    EXPECT_EQ(columns.columnOf(cards[0]), 0);
    EXPECT_EQ(columns.columnOf(cards[1]), 1);
    EXPECT_EQ(columns.columnOf(cards[4]), 0);
    // One pixel under the limit puts all five in column 0. The event loop has to run after a
    // resize before the columns are read.
    columns.resize(899, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(columns.columnCount(), 1);
    for (QWidget* card : cards)
        EXPECT_EQ(columns.columnOf(card), 0);
}

// Where each card of the catalog hub stood when it first painted, and the hub's height then.
class HubFirstPaints : public QObject
{
public:
    // Installed on the application, it sees the events of widgets that do not exist yet, so it
    // must be made before the hub is opened.
    HubFirstPaints() { qApp->installEventFilter(this); }
    ~HubFirstPaints() override { qApp->removeEventFilter(this); }

    // Rectangles in the hub's own coordinates, keyed by card, so scrolling the page does not
    // change them.
    QHash<QWidget*, QRect> cards;
    // Negative means that the hub has not painted yet. It also fails the comparison with the real
    // height if no paint was ever seen.
    int hubHeight = -1;

protected:
    // Returns false on each path, so it only watches and every event still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // The negative start value lets just the first paint in, so a later change of height
        // cannot overwrite it.
        if (auto* hub = qobject_cast<CatalogHub*>(watched); hub != nullptr && hubHeight < 0)
            hubHeight = hub->height();
        auto* card = qobject_cast<HubCard*>(watched);
        // A card of the hub has the hub as its grandparent, with one container between. Cards that
        // stand elsewhere give null here and are left out. A painted HubCard must have a parent
        // widget, because that step is not checked.
        auto* hub =
            card != nullptr ? qobject_cast<CatalogHub*>(card->parentWidget()->parentWidget()) : nullptr;
        // The first rectangle wins. Storing later ones would hide the very move that the test
        // looks for.
        if (hub != nullptr && !cards.contains(card))
            cards.insert(card, QRect(card->mapTo(hub, QPoint(0, 0)), card->size()));
        return false;
    }
};

// The hub paints first with room for its cards, which come after it, each in its room: none
// moves once painted and the hub keeps its height, in two columns and in one. Whole, Tab goes
// through every card's actions and links in the cards' order.
class HubOpeningTest : public ReferenceScreenTest, public ::testing::WithParamInterface<int>
{
};

// The steps before go() have an order to keep: the star so the favorites card has something to
// show, the width so the first layout is already the final one, and the paint watcher so it misses
// no paint.
TEST_P(HubOpeningTest, CardsComeInTheirRoomsAndTabGoesThroughThemInOrder)
{
    const int width = GetParam();
    db().toggleCatalogFavorite(QStringLiteral("srd-spell-4"), false);
    resizeWindow(width, 900);
    HubFirstPaints painted;
    go(QStringLiteral("/reference"));
    // complete() is waited for because the cards arrive after the hub's first paint, so a visible
    // hub may still be without some of them.
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->hub() && screen()->hub()->complete(); }));
    settle();
    CatalogHub* hub = screen()->hub();
    // The columns go by their own width, which is less than the window's, so the message prints
    // it: a window of 1440 still gives one column.
    EXPECT_EQ(hub->columns()->columnCount(), width >= 1800 ? 2 : 1) << hub->columns()->width();
    // Equal heights show that the room for cards still to come was already counted at the first
    // paint.
    EXPECT_EQ(painted.hubHeight, hub->height());
    EXPECT_FALSE(painted.cards.isEmpty());
    const QList<HubCard*> cards = hub->cards();
    // The count includes cards that are hidden; those are skipped below and add no Tab stops.
    ASSERT_EQ(cards.size(), 13);
    QList<QWidget*> order;
    for (HubCard* card : cards) {
        // A card below the visible part may never have painted, so only recorded cards are
        // compared. The check above that some were recorded keeps this from passing on nothing.
        if (painted.cards.contains(card)) {
            EXPECT_EQ(painted.cards.value(card), QRect(card->mapTo(hub, QPoint(0, 0)), card->size()))
                << card->objectName().toStdString() << " moved after it painted";
        }
        if (card->isHidden())
            continue;
        // Within a card the footer's actions come before the links in Tab order, so they are
        // appended in that order.
        order += card->footerActions();
        for (HubLink* link : card->links())
            order.append(link);
    }
    EXPECT_TRUE(cards.first()->isVisible()) << "the favourites card shows the starred entry";
    // Stops the test before order.first() could run on an empty list, and makes sure that the walk
    // is a long one.
    ASSERT_GT(order.size(), 50);
    order.first()->setFocus(Qt::TabFocusReason);
    // The first widget already has focus, so the walk starts at index 1 and each Tab must move
    // exactly one place. The check is an ASSERT because one wrong stop would make all the later
    // ones fail as well.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), order[i])
            << "after " << order[i - 1]->objectName().toStdString() << " expected "
            << order[i]->objectName().toStdString();
    }
}

// One width on each side of the change: 1800 gives two columns and 1440 gives one.
INSTANTIATE_TEST_SUITE_P(Widths, HubOpeningTest, ::testing::Values(1800, 1440));

TEST_F(ReferenceScreenTest, TheListSearchIsKeptAcrossModesAndStarsAnEntry)
{
    go(QStringLiteral("/reference?kind=spell"));
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->list()->shown().rowCount() == 6; }));
    ASSERT_TRUE(type(QStringLiteral("referenceSearch"), QStringLiteral("fire")));
    // Six spells narrow to two. The rows follow the typing after a delay, so the count is waited
    // for and not read at once.
    ASSERT_TRUE(waitUntil([this] { return screen()->list()->shown().rowCount() == 2; }));
    go(QStringLiteral("/reference"));
    settle();
    // The field is hidden on the hub but still exists with its text, which is why "fire" and its
    // two rows are back on return.
    EXPECT_FALSE(get(QStringLiteral("referenceSearch"))->isVisible());
    go(QStringLiteral("/reference?kind=spell"));
    settle();
    EXPECT_EQ(screen()->searchField()->text(), QStringLiteral("fire"));
    EXPECT_EQ(screen()->list()->shown().rowCount(), 2);

    // "%" and "_" are the store's wildcards: a search of "_" matches every name.
    ASSERT_TRUE(clear(QStringLiteral("referenceSearch")));
    // All six spells come back although no name needs to contain an underscore, so the typed text
    // reaches the store's matching as a pattern.
    ASSERT_TRUE(type(QStringLiteral("referenceSearch"), QStringLiteral("_")));
    ASSERT_TRUE(waitUntil([this] { return screen()->list()->shown().rowCount() == 6; }));
    ASSERT_TRUE(clear(QStringLiteral("referenceSearch")));
    ASSERT_TRUE(type(QStringLiteral("referenceSearch"), QStringLiteral("zzz")));
    ASSERT_TRUE(waitUntil([this] { return screen()->list()->emptyLabel()->isVisible(); }));
    EXPECT_EQ(screen()->list()->emptyLabel()->text(), QStringLiteral("No catalog entries"));
    ASSERT_TRUE(clear(QStringLiteral("referenceSearch")));
    ASSERT_TRUE(waitUntil([this] { return screen()->list()->shown().rowCount() == 6; }));

    CatalogList* list = screen()->list();
    // The star's rectangle is worked out from the row's present rectangle, so the row must be laid
    // out when this runs.
    clickRow(list->list(), CatalogListDelegate::starRect(list->rowRect(QStringLiteral("srd-spell-2"))));
    EXPECT_TRUE(storedFavorites().contains(QStringLiteral("srd-spell-2")));
    // The store has the star first and the row gets it when the watched query delivers again,
    // hence the wait here and none for the line before.
    ASSERT_TRUE(waitUntil([list] { return list->shown().item(list->shown().rowOf("srd-spell-2")).favored; }));
}

TEST_F(ReferenceScreenTest, TheHomebrewDialogPresetsItsKindAndSavesATrimmedName)
{
    openTable(QStringLiteral("/reference?filter=homebrew&kind=monster"));
    // The button names the kind when homebrew can be of that kind; for subrace below it falls back
    // to "Add homebrew".
    EXPECT_EQ(table()->addButton()->text(), QStringLiteral("Add monster"));
    EXPECT_TRUE(get(QStringLiteral("catalogTableNoRows"))->isVisible());
    EXPECT_EQ(table()->noRowsFace()->messageLabel()->text(), QStringLiteral("No monsters yet."));
    ASSERT_TRUE(click(QStringLiteral("catalogTableCreateFirst")));
    settle();
    auto* kind = get<AppSelect>(QStringLiteral("homebrewKind"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->value().toString(), QStringLiteral("monster"));
    QStringList labels;
    for (const AppSelectOption& option : kind->options())
        labels << option.label;
    // The lists are compared whole, so the order of the options is checked along with their
    // labels.
    EXPECT_EQ(labels, homebrewKinds());
    // The spaces on both sides must be gone from the stored name, while a name of nothing but
    // spaces is refused further down.
    ASSERT_TRUE(type(QStringLiteral("homebrewName"), QStringLiteral("  Owlbear  ")));
    ASSERT_TRUE(click(QStringLiteral("homebrewSave")));
    ASSERT_TRUE(waitUntil([this] { return table()->shownRows().rowCount() == 1; }));
    const CatalogEntry owlbear = table()->shownRows().item(0).entry;
    EXPECT_EQ(owlbear.name, QStringLiteral("Owlbear"));
    EXPECT_EQ(owlbear.kind, QStringLiteral("monster"));
    EXPECT_TRUE(owlbear.isHomebrew);
    // Saved without any notes typed, the entry still carries a notes key with an empty text.
    EXPECT_EQ(owlbear.dataJson, QStringLiteral(R"({"notes":""})"));
    EXPECT_EQ(table()->countLabel()->text(), QStringLiteral("1 entry"));

    // A blank name keeps the dialog open and asks for the name at its field; Cancel adds
    // nothing; a kind that is not a homebrew kind starts as spell.
    const std::size_t before = catalog().size();
    openTable(QStringLiteral("/reference?filter=homebrew&kind=subrace"));
    EXPECT_EQ(table()->addButton()->text(), QStringLiteral("Add homebrew"));
    ASSERT_TRUE(click(QStringLiteral("catalogTableAdd")));
    settle();
    EXPECT_EQ(get<AppSelect>(QStringLiteral("homebrewKind"))->value().toString(), QStringLiteral("spell"));
    auto* name = get<AppTextField>(QStringLiteral("homebrewName"));
    EXPECT_TRUE(name->requiredMark()->isVisible());
    // Chosen before the failing saves, so the later check on "item" proves that a refused save
    // leaves the other fields alone.
    ASSERT_TRUE(choose(QStringLiteral("homebrewKind"), QStringLiteral("item")));
    for (const char* blank : {"", "   "}) {
        ASSERT_TRUE(clear(QStringLiteral("homebrewName")));
        // The first round types nothing at all, the second types three spaces; both must give the
        // same message.
        ASSERT_TRUE(type(QStringLiteral("homebrewName"), QString::fromLatin1(blank)));
        ASSERT_TRUE(click(QStringLiteral("homebrewSave")));
        settle();
        ASSERT_NE(find(QStringLiteral("homebrewDialog")), nullptr) << "blank: '" << blank << "'";
        EXPECT_EQ(fieldError(name), QStringLiteral("Name is required."));
        EXPECT_TRUE(name->descriptionLabel()->isVisible());
    }
    grabThemes(QStringLiteral("homebrew_name_missing"));
    ASSERT_TRUE(type(QStringLiteral("homebrewName"), QStringLiteral("Rope")));
    EXPECT_EQ(fieldError(name), QString()) << "typing a name clears the message";
    EXPECT_EQ(get<AppSelect>(QStringLiteral("homebrewKind"))->value().toString(), QStringLiteral("item"));
    ASSERT_TRUE(click(QStringLiteral("homebrewCancel")));
    settle();
    EXPECT_EQ(catalog().size(), before);
}

TEST_F(ReferenceScreenTest, TheTableSortsFiltersPagesAndChoosesColumns)
{
    // Sixty more monsters make two pages of fifty.
    Json reply = test::sampleCatalog();
    // The armor value is 10 plus the remainder of i by 9: Yeti 07 gets 17, and Yeti 09 is the
    // first to get 10. Yeti 07 alone has a different attack text, which the filter finds later.
    // The number is padded to two digits so that text order and number order agree for the names.
    for (int i = 1; i <= 60; ++i) {
        Json data = Json::object();
        data["ac"] = 10 + i % 9;
        data["attack"] = i == 7 ? "Breath of frost" : "Claw";
        reply["catalog_entries"].push_back(
            test::catalogRow(QStringLiteral("extra-%1").arg(i), "monster",
                             QStringLiteral("Yeti %1").arg(i, 2, 10, QChar('0')), data));
    }
    db().applyCatalogPull(reply);
    openTable(QStringLiteral("/reference?filter=srd&kind=monster"));
    EXPECT_EQ(table()->titleLabel()->text(), QStringLiteral("Monsters"));
    // The ten monsters of the sample and the sixty added here make 70.
    EXPECT_EQ(table()->countLabel()->text(), QStringLiteral("70 entries \u00b7 read-only reference"));
    EXPECT_FALSE(table()->addButton()->isVisible());
    EXPECT_EQ(table()->footerLabel()->text(), QStringLiteral("1\u201350 of 70"));
    EXPECT_FALSE(table()->previousButton()->isEnabled());
    ASSERT_TRUE(click(QStringLiteral("catalogTableNext")));
    // The second page holds the remaining 20 rows and ends the list, so Next is off.
    EXPECT_EQ(table()->footerLabel()->text(), QStringLiteral("51\u201370 of 70"));
    EXPECT_FALSE(table()->nextButton()->isEnabled());
    // Chosen while on the second page: the range has to start at 1 again, since 100 rows a page
    // leave a single page.
    ASSERT_TRUE(choose(QStringLiteral("catalogTablePageSize"), QStringLiteral("100")));
    settle();
    EXPECT_EQ(table()->footerLabel()->text(), QStringLiteral("1\u201370 of 70"));
    EXPECT_EQ(table()->shownRows().rowCount(), 70);

    // Text order: "10" comes before "9"; again reverses; another column starts ascending.
    ASSERT_TRUE(click(QStringLiteral("catalogSort_ac")));
    // Yeti 09 leads because its value is "10". Zombie comes last because its value sorts after all
    // the yetis' as text, and the second click puts it first.
    EXPECT_EQ(tableNames().first(), QStringLiteral("Yeti 09"));
    EXPECT_EQ(tableNames().last(), QStringLiteral("Zombie"));
    EXPECT_TRUE(get<SortHead>(QStringLiteral("catalogSort_ac"))->isSortColumn());
    ASSERT_TRUE(click(QStringLiteral("catalogSort_ac")));
    EXPECT_EQ(tableNames().first(), QStringLiteral("Zombie"));
    ASSERT_TRUE(click(QStringLiteral("catalogSort_name")));
    EXPECT_EQ(tableNames().first(), QStringLiteral("Ape"));

    // The hidden attack column is searched too; the column menu shows it after the frame.
    ASSERT_TRUE(type(QStringLiteral("catalogTableFilter"), QStringLiteral("FROST")));
    // The case of the typed text does not matter to the match, but the footer quotes it as typed.
    EXPECT_EQ(tableNames(), QStringList{QStringLiteral("Yeti 07")});
    EXPECT_EQ(table()->footerLabel()->text(), QStringLiteral("1\u20131 of 1 matching \u201cFROST\u201d"));
    ASSERT_TRUE(click(QStringLiteral("catalogTableColumns")));
    settle();
    auto* menu = qobject_cast<AppPopupMenu*>(overlay()->panel());
    ASSERT_NE(menu, nullptr);
    // One entry for each column of the kind. Index 2 is the attack column, unselected because it
    // is hidden at the start.
    ASSERT_EQ(menu->entries().size(), 4);
    EXPECT_FALSE(menu->entries()[2].selected);
    menu->choose(2);
    // Read before settle() on purpose: the choice takes effect a frame later, so the column is
    // still hidden in this turn.
    EXPECT_TRUE(table()->state().hidden().contains(QStringLiteral("attack"))) << "not before the frame";
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(table()->state().hidden().contains(QStringLiteral("attack")));
    // Yeti 07 traced: 10 + 7 gives "17", it was added without hit points so that cell is empty,
    // and attack is now shown. The description is still hidden, so there are three cells and not
    // four.
    EXPECT_EQ(table()->shownRows().item(0).cells, (QStringList{"17", "", "Breath of frost"}));
    EXPECT_NE(find(QStringLiteral("catalogSort_attack")), nullptr);

    ASSERT_TRUE(clear(QStringLiteral("catalogTableFilter")));
    ASSERT_TRUE(type(QStringLiteral("catalogTableFilter"), QStringLiteral("nothing like it")));
    EXPECT_EQ(table()->noMatchFace()->messageLabel()->text(),
              QStringLiteral("No entries match \u201cnothing like it\u201d."));
    ASSERT_TRUE(click(QStringLiteral("catalogTableClearFilter")));
    EXPECT_EQ(table()->filterField()->text(), QString());
    EXPECT_EQ(table()->shownRows().rowCount(), 70);

    // Favourites only: none starred, then the starred one; the star of a row writes it.
    ASSERT_TRUE(click(QStringLiteral("catalogTableFavorites")));
    EXPECT_EQ(table()->noMatchFace()->messageLabel()->text(),
              QStringLiteral("No favorites yet. Star an entry to save it here."));
    // The same button that clears a text filter also ends the favorites-only view.
    ASSERT_TRUE(click(QStringLiteral("catalogTableClearFilter")));
    EXPECT_FALSE(table()->state().favoritesOnly());
    CatalogTableDelegate* delegate = table()->delegate();
    clickRow(table()->list(), delegate->starRect(table()->rowRect(QStringLiteral("srd-monster-4"))));
    EXPECT_TRUE(storedFavorites().contains(QStringLiteral("srd-monster-4")));
    ASSERT_TRUE(click(QStringLiteral("catalogTableFavorites")));
    // The view follows the store's favorites, so the row appears when the new star has been
    // delivered.
    ASSERT_TRUE(waitUntil([this] { return tableNames() == QStringList{QStringLiteral("Dire Wolf")}; }));

    // A kind change starts afresh but keeps the page size.
    openTable(QStringLiteral("/reference?filter=srd&kind=spell&q=%20evocation"));
    EXPECT_FALSE(table()->state().favoritesOnly());
    EXPECT_EQ(table()->state().pageSize(), 100);
    EXPECT_EQ(table()->filterField()->text(), QStringLiteral("evocation"));
    EXPECT_EQ(tableNames(), (QStringList{"Fire Bolt", "Fireball"}));
}

TEST_F(ReferenceScreenTest, ViewOpenPageAndAnEntryNamedByTheAddress)
{
    openTable(QStringLiteral("/reference?filter=srd&kind=monster"));
    ASSERT_TRUE(type(QStringLiteral("catalogTableFilter"), QStringLiteral("wolf")));
    // Used again after the visit to the entry page, which works because the table stays alive
    // beneath that page.
    CatalogTableDelegate* delegate = table()->delegate();
    clickRow(table()->list(), delegate->menuRect(table()->rowRect(QStringLiteral("srd-monster-4"))));
    ASSERT_TRUE(pickMenu(QStringLiteral("View")));
    settle();
    ASSERT_NE(entryDialog(), nullptr);
    EXPECT_EQ(entryDialog()->entry().uuid, QStringLiteral("srd-monster-4"));
    EXPECT_EQ(entryDialog()->kind(), QStringLiteral("monster"));
    ASSERT_TRUE(test::click(entryDialog()->closeButton()));
    settle();

    clickRow(table()->list(), delegate->menuRect(table()->rowRect(QStringLiteral("srd-monster-4"))));
    ASSERT_TRUE(pickMenu(QStringLiteral("Open page")));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<CatalogEntryRoutePage*>(currentPage()) != nullptr; }));
    // The entry's address keeps the filter and kind of the list it was opened from.
    EXPECT_EQ(currentPage()->location().toString(),
              QStringLiteral("/reference/entry/srd-monster-4?filter=srd&kind=monster"));
    go(QStringLiteral("/reference?filter=srd&kind=monster"));
    settle();
    EXPECT_EQ(table()->filterField()->text(), QStringLiteral("wolf"))
        << "the table kept its state beneath the page";

    // The name opens the dialog as well.
    clickRow(table()->list(),
             delegate->nameRect(table()->rowRect(QStringLiteral("srd-monster-9")),
                                table()->shownRows().index(table()->shownRows().rowOf("srd-monster-9"))));
    ASSERT_NE(entryDialog(), nullptr);
    EXPECT_EQ(entryDialog()->entry().name, QStringLiteral("Wolf"));
    ASSERT_TRUE(test::click(entryDialog()->closeButton()));
    settle();

    // An entry that arrives after the rows opens once; a later delivery does not reopen it.
    // The same kind on the other source keeps the filter, so it is emptied first.
    openTable(QStringLiteral("/reference?filter=homebrew&kind=monster&uuid=%20late%20"));
    EXPECT_EQ(table()->filterField()->text(), QStringLiteral("wolf"));
    // With "wolf" still in the field, "Latecomer" would be filtered out of the rows.
    ASSERT_TRUE(clear(QStringLiteral("catalogTableFilter")));
    EXPECT_EQ(entryDialog(), nullptr);
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("monster"), QStringLiteral("Latecomer"),
                     QStringLiteral("Homebrew"), QStringLiteral("late"));
    ASSERT_TRUE(waitUntil([this] { return entryDialog() != nullptr; }));
    EXPECT_EQ(entryDialog()->entry().name, QStringLiteral("Latecomer"));
    ASSERT_TRUE(test::click(entryDialog()->closeButton()));
    settle();
    // A second addition makes the rows arrive again while the address still names "late", which is
    // when a dialog could wrongly reopen.
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("monster"), QStringLiteral("Another"));
    ASSERT_TRUE(waitUntil([this] { return table()->shownRows().rowCount() == 2; }));
    settle();
    EXPECT_EQ(entryDialog(), nullptr);
    // The table remembers the uuid it has opened, and it keeps it after the dialog is closed.
    EXPECT_EQ(table()->openedUuid(), QStringLiteral("late"));

    // A built-in entry named on the homebrew table opens nothing.
    openTable(QStringLiteral("/reference?filter=homebrew&uuid=srd-monster-1"));
    settle();
    EXPECT_EQ(entryDialog(), nullptr);
    EXPECT_EQ(table()->titleLabel()->text(), QStringLiteral("Homebrew"));
    // A table of several kinds leads with a column for the kind; a table of one kind has that
    // kind's own columns.
    EXPECT_EQ(table()->state().columns().front().label, QStringLiteral("Type"));
}

// Every monster column at 800 needs more than the card: the row leaves out the last columns
// (the description first) rather than scroll or cut, their heads go with them, and a row's
// tooltip names what it left out.
TEST_F(ReferenceScreenTest, AWideTableLeavesItsLastColumnsOutInsideItsCard)
{
    resizeWindow(800, 900);
    openTable(QStringLiteral("/reference?filter=srd&kind=monster"));
    // These two columns are hidden at the start. Each pick closes the menu, so it is opened again
    // for the second, and the settle() after each pick lets the change take effect.
    for (const QString& label : {QStringLiteral("Attack"), QStringLiteral("Description")}) {
        ASSERT_NE(table()->openColumnMenu(), nullptr);
        settle();
        ASSERT_TRUE(pickMenu(label));
        settle();
    }
    ASSERT_TRUE(table()->state().hidden().isEmpty());
    EXPECT_FALSE(table()->sidewaysScroll()->scrollsSideways());
    // The page itself never scrolls sideways: the card fits it.
    for (QWidget* widget = table(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << area->objectName().toStdString();
        }
    }
    ListRowView* list = table()->list();
    const QRect row = table()->rowRect(QStringLiteral("srd-monster-1"));
    // Works out the geometry for the row's content width and all four columns, so the expectation
    // follows the real width instead of a fixed number of columns.
    const CatalogTableGeometry g =
        CatalogTableGeometry::of(CatalogTableDelegate::contentRect(row).width(), 4, true);
    ASSERT_GE(g.shownColumns, 1);
    // Fewer than four must fit, or the test would have no column left out to check; at least one
    // must fit for the opposite case.
    ASSERT_LT(g.shownColumns, 4);
    const QStringList keys{QStringLiteral("ac"), QStringLiteral("hp"), QStringLiteral("attack"),
                           QStringLiteral("description")};
    for (int i = 0; i < keys.size(); ++i) {
        // Columns go from the end: with two shown, for example, ac and hp keep their heads, and
        // attack and description lose theirs.
        EXPECT_EQ(get(QStringLiteral("catalogSort_") + keys[i])->isVisible(), i < g.shownColumns)
            << keys[i].toStdString();
    }
    // The star and the menu stand inside the card.
    auto* card = table()->findChild<QWidget*>(QStringLiteral("catalogTableCard"));
    ASSERT_NE(card, nullptr);
    const QRect menu = table()->delegate()->menuRect(row);
    // The menu's rectangle is in the list viewport's coordinates, so its right edge is mapped to
    // the card before the two are compared.
    EXPECT_LE(list->viewport()->mapTo(card, menu.topRight()).x(), card->width());

    // Over the name, which reads whole.
    const QPoint at(CatalogTableDelegate::contentRect(row).left() + 2, row.center().y());
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    // Sent directly, the help event is handled before the call returns, so the tooltip can be
    // checked at once without hovering.
    QApplication::sendEvent(list->viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Description: A strong, clever climber.")))
        << QToolTip::text().toStdString();
    // The tooltip belongs to the whole application and not to this window, so it is taken down
    // before the next test.
    QToolTip::hideText();
}

// The hub's page makes none of the other modes' bodies, the largest part of its opening; one
// made later takes its place in the page's Tab order, not after the rest of the window.
TEST_F(ReferenceScreenTest, EachModesBodyIsMadeWhenItFirstShowsInThePagesTabOrder)
{
    go(QStringLiteral("/reference"));
    // A screen and its hub exist as soon as the address is opened, while the other bodies are
    // still null. A body made too early fails here even if it stays hidden.
    ASSERT_NE(screen(), nullptr);
    ASSERT_NE(screen()->hub(), nullptr);
    EXPECT_EQ(screen()->tablePage(), nullptr);
    EXPECT_EQ(screen()->list(), nullptr);
    EXPECT_EQ(screen()->favoritesHub(), nullptr);
    openTable(QStringLiteral("/reference?filter=srd&kind="));
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(screen()->list(), nullptr);
    QList<QWidget*> inPage;
    // Follows the focus chain from the screen until it leaves the page. A control that was added
    // at the end of the window's chain comes after that point and so would be missing from the
    // list.
    for (QWidget* next = screen()->nextInFocusChain(); screen()->isAncestorOf(next);
         next = next->nextInFocusChain())
        inPage << next;
    int tableControls = 0;
    for (QWidget* widget : table()->findChildren<QWidget*>()) {
        // Labels and containers take no Tab focus, so their place in the chain is of no interest.
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++tableControls;
        EXPECT_TRUE(inPage.contains(widget))
            << widget->objectName().toStdString() << " is Tabbed to out of place";
    }
    // Guards against a table without controls, for which the loop would pass without checking
    // anything.
    EXPECT_GT(tableControls, 3);
}

// Tab from the tools above the table reaches the rows with no stop on the way that takes
// the keys: the list lands on its first row, in view, and Down and Enter work at once.
TEST_F(ReferenceScreenTest, TabOntoTheTableLandsOnItsFirstRowAndKeysWorkAtOnce)
{
    resizeWindow(1440, 878);
    openTable(QStringLiteral("/reference?filter=srd&kind="));
    ListRowView* list = table()->list();
    ASSERT_GT(list->model()->rowCount(), 10);
    table()->columnsButton()->setFocus(Qt::TabFocusReason);
    // The limit of 20 stops ends the walk if Tab never reaches the list; the ASSERT after the loop
    // then reports it.
    for (int stop = 0; stop < 20 && QApplication::focusWidget() != list; ++stop) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_FALSE(qobject_cast<SidewaysScrollArea*>(focused) != nullptr)
            << "a stop that takes no keys: " << focused->objectName().toStdString();
    }
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Focus alone is not enough: without a current row the first Down would have nothing to move
    // from.
    ASSERT_EQ(list->currentIndex().row(), 0) << "the keyboard lands on the first row";
    EXPECT_TRUE(list->showsFocusRing());
    const QRect first = list->visualRect(list->currentIndex());
    QWidget* page = screen()->scrollArea()->viewport();
    // The row is mapped into the page's viewport because the page does the scrolling. The whole
    // row must be inside, not just a part of it.
    const QRect shown(list->viewport()->mapTo(page, first.topLeft()), first.size());
    EXPECT_TRUE(page->rect().contains(shown)) << "the page scrolled away from the row the keyboard is on";

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    // Read before Enter is pressed, so the expected name comes from the rows and not from the
    // dialog.
    const QString second = table()->shownRows().item(1).entry.name;
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_NE(entryDialog(), nullptr) << "Enter opens the row";
    EXPECT_EQ(entryDialog()->entry().name, second);
}

TEST_F(ReferenceScreenTest, AnEmptyKindListsEveryKindOfTheSource)
{
    // The data is a JSON array and not an object, and the name holds markup. The entry must still
    // get its row, with the name kept letter for letter.
    db().addHomebrew(QStringLiteral("[1]"), QStringLiteral("spell"), QStringLiteral("<b>Hex</b>"));
    openTable(QStringLiteral("/reference?filter=homebrew&kind="));
    // An empty kind in the address has to become no kind at all; taken as a kind named "" it would
    // match nothing.
    EXPECT_FALSE(screen()->catalogQuery().kind.has_value());
    ASSERT_TRUE(waitUntil([this] { return table()->shownRows().rowCount() == 1; }));
    EXPECT_EQ(table()->titleLabel()->text(), QStringLiteral("Homebrew"));
    EXPECT_EQ(table()->shownRows().item(0).entry.name, QStringLiteral("<b>Hex</b>"));
    // With several kinds in one table the single cell holds the entry's kind.
    EXPECT_EQ(table()->shownRows().item(0).cells, QStringList{QStringLiteral("spell")});
    go(QStringLiteral("/reference?kind="));
    settle();
    // The same empty kind without a filter gives the list and not the table, with the entries of
    // both sources: the homebrew one added above is in the count.
    EXPECT_EQ(screen()->mode(), ReferenceMode::List);
    EXPECT_EQ(screen()->list()->shown().rowCount(), int(catalog().size()));
}

// The homebrew list with nothing in it names homebrew entries; a filled table's pager reads
// on one line with its controls.
TEST_F(ReferenceScreenTest, TheEmptyHomebrewListAndThePagerLine)
{
    openTable(QStringLiteral("/reference?filter=homebrew"));
    EXPECT_TRUE(get(QStringLiteral("catalogTableNoRows"))->isVisible());
    EXPECT_EQ(table()->noRowsFace()->messageLabel()->text(), QStringLiteral("No homebrew entries yet."));
    grabThemes(QStringLiteral("reference_homebrew_empty"));

    openTable(QStringLiteral("/reference?filter=srd&kind=monster"));
    TextLabel* range = table()->footerLabel();
    // Maps to the table's coordinates, since the widgets compared may have different parents. The
    // tolerance of one pixel below allows for rounding when heights are odd and even.
    const auto middle = [this](const QWidget* widget) {
        return widget->mapTo(table(), widget->rect().center()).y();
    };
    for (const QWidget* control :
         {static_cast<QWidget*>(table()->previousButton()), static_cast<QWidget*>(table()->nextButton()),
          get(QStringLiteral("catalogTablePageSize"))})
        EXPECT_NEAR(middle(range), middle(control), 1) << control->objectName().toStdString();
    // A range that wrapped onto a second line would be taller than the button beside it.
    EXPECT_LE(range->height(), table()->previousButton()->height());
    grabThemes(QStringLiteral("reference_table_pager"));
}

// The filter names what its list holds: one kind's entries, or the entries of every kind of
// the list's source.
TEST_F(ReferenceScreenTest, TheFilterNamesWhatTheListHolds)
{
    const struct
    {
        const char* list;
        const char* hint;
    } cases[] = {
        {"/reference?filter=homebrew", "Filter homebrew entries\u2026"},
        {"/reference?filter=srd", "Filter catalog entries\u2026"},
        {"/reference?filter=homebrew&kind=monster", "Filter monsters\u2026"},
    };
    for (const auto& c : cases) {
        openTable(QString::fromLatin1(c.list));
        // The hint ends in an ellipsis character, which Latin-1 does not have, so it is read as
        // UTF-8 while the address is not.
        EXPECT_EQ(get<AppTextField>(QStringLiteral("catalogTableFilter"))->lineEdit()->placeholderText(),
                  QString::fromUtf8(c.hint))
            << c.list;
    }
    // The loop ended on the monsters, so the homebrew list is opened again for the picture.
    openTable(QStringLiteral("/reference?filter=homebrew"));
    grabThemes(QStringLiteral("reference_homebrew_filter_hint"));
}

// "Back to ..." names the list the entry was opened from and goes there: a kind's list by
// the kind, the list of every kind by its source, whether the page came from the menu or
// from the dialog.
TEST_F(ReferenceScreenTest, AnEntryPageLeadsBackToTheListItCameFrom)
{
    // In the second case the list's address has an empty kind, which the entry's address leaves
    // out. Back must still restore it, because the last check compares with the list's address in
    // full.
    const struct
    {
        const char* list;
        const char* page;
        const char* back;
    } cases[] = {
        {"/reference?filter=srd&kind=monster", "/reference/entry/srd-monster-4?filter=srd&kind=monster",
         "Back to monsters"},
        {"/reference?filter=srd&kind=", "/reference/entry/srd-monster-4?filter=srd", "Back to 5th Edition"},
    };
    for (const auto& c : cases) {
        // Both ways into the page must give the same address and the same way back, so each list
        // is tried with both.
        for (const bool fromDialog : {false, true}) {
            SCOPED_TRACE(std::string(c.list) + (fromDialog ? " (dialog)" : " (menu)"));
            openTable(QString::fromLatin1(c.list));
            CatalogTableDelegate* delegate = table()->delegate();
            clickRow(table()->list(), delegate->menuRect(table()->rowRect(QStringLiteral("srd-monster-4"))));
            if (fromDialog) {
                ASSERT_TRUE(pickMenu(QStringLiteral("View")));
                settle();
                ASSERT_NE(entryDialog(), nullptr);
                ASSERT_TRUE(test::click(entryDialog()->openPageButton()));
            } else {
                ASSERT_TRUE(pickMenu(QStringLiteral("Open page")));
            }
            ASSERT_TRUE(
                waitUntil([this] { return qobject_cast<CatalogEntryRoutePage*>(currentPage()) != nullptr; }));
            settle();
            auto* route = qobject_cast<CatalogEntryRoutePage*>(currentPage());
            EXPECT_EQ(route->location().toString(), QString::fromLatin1(c.page));
            // Opened from the list of all kinds, the address names no kind, so the label has to
            // come from the entry itself.
            EXPECT_EQ(route->entryPage()->kindLabel()->text(), QStringLiteral("Monster"))
                << "laid out as its own kind";
            EXPECT_EQ(route->entryPage()->backButton()->text(), QString::fromLatin1(c.back));
            if (fromDialog) {
                for (const int width : {1440, 800}) {
                    resizeWindow(width, 900);
                    // A list address that ends in "=" has the empty kind and its pictures are
                    // named "all"; the other is named "kind". The pictures are taken on the dialog
                    // round alone, as both rounds end on the same page.
                    grabThemes(
                        QStringLiteral("reference_entry_back_%1_%2")
                            .arg(QString::fromLatin1(c.list).endsWith(QLatin1Char('=')) ? "all" : "kind")
                            .arg(width));
                }
                // Brings back the width used before the pictures, so the next round does not run
                // at 800.
                resizeWindow(1440, 900);
            }
            ASSERT_TRUE(test::click(route->entryPage()->backButton()));
            settle();
            EXPECT_EQ(address(), QString::fromLatin1(c.list));
        }
    }
}

// A card's link on the hub on screen makes its table out of sight over a few turns: the hub
// stays, where it was scrolled to, until the table shows whole, at the page's top, in the
// page's Tab order. Left before it shows, the table waits in the stack and the hub stays.
TEST_F(ReferenceScreenTest, ATableOpenedFromTheHubShowsWholeOnceMadeTheHubStayingMeanwhile)
{
    // A low window makes the hub longer than the page, so that it can be scrolled to 200 and be
    // seen to stay there.
    resizeWindow(1440, 700);
    go(QStringLiteral("/reference"));
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->hub() && screen()->hub()->isVisible(); }));
    settle();
    ASSERT_FALSE(screen()->hub()->cards().isEmpty());
    settle();
    QScrollBar* bar = screen()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    auto* hubHeader = get(QStringLiteral("referenceHubHeader"));

    // The click alone, without the turns after it.
    const auto clickLink = [this](const QString& name) {
        QWidget* link = get(name);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    };
    // Leaving early has to come first: once a table has been made it shows in the turn of the
    // click, and there would be no waiting time to leave in.
    for (const bool leaveFirst : {true, false}) {
        SCOPED_TRACE(leaveFirst ? "left before it shows" : "waited for");
        bar->setValue(200);
        clickLink(QStringLiteral("hubSrdLink_monsters"));
        // The mode changes within the click itself, before the table shows, so the mode alone does
        // not tell which body is on screen.
        ASSERT_EQ(screen()->mode(), ReferenceMode::Table);
        EXPECT_TRUE(screen()->hub()->isVisible()) << "the hub stays while the table is made";
        EXPECT_TRUE(hubHeader->isVisible());
        // A return to the top belongs to the moment the table shows; done at the click, the hub
        // would jump under the reader.
        EXPECT_EQ(bar->value(), 200) << "the hub stays where it was read";
        if (leaveFirst) {
            go(QStringLiteral("/reference"));
            settle();
            settle();
            EXPECT_TRUE(screen()->hub()->isVisible());
            EXPECT_TRUE(hubHeader->isVisible());
            // How far the making got before the hub came back is not fixed: the table may not
            // exist yet, or it may exist unseen.
            EXPECT_TRUE(table() == nullptr || !table()->isVisible());
            continue;
        }
        ASSERT_TRUE(waitUntil([this] { return table() && table()->isVisible(); }));
        EXPECT_FALSE(screen()->hub()->isVisible());
        EXPECT_FALSE(hubHeader->isVisible());
        EXPECT_EQ(bar->value(), 0) << "another list opens at its top";
        EXPECT_EQ(table()->titleLabel()->text(), QStringLiteral("Monsters"));
        EXPECT_EQ(table()->shownRows().rowCount(), int(catalog(QStringLiteral("monster")).size()));
        EXPECT_TRUE(get(QStringLiteral("catalogSort_ac"))->isVisible());
        EXPECT_TRUE(table()->pageSizeSelect()->isVisible());
    }
    // Made already, the table shows in the turn that asks for it.
    go(QStringLiteral("/reference"));
    settle();
    clickLink(QStringLiteral("hubSrdLink_spells"));
    // No event loop turn is allowed between the click and this check, which is what sets it apart
    // from the first opening.
    EXPECT_TRUE(table()->isVisible());
    settle();
    EXPECT_EQ(table()->titleLabel()->text(), QStringLiteral("Spells"));

    // Tab goes through the table's tools and the heads of the kind shown now (made after the
    // page joined its window) in their order; the empty states, made the first time one
    // shows, stand in for the table's controls.
    EXPECT_EQ(table()->findChildren<AdminEmpty*>().size(), 0) << "no empty state before one shows";
    table()->filterField()->lineEdit()->setFocus(Qt::TabFocusReason);
    QStringList order;
    // The first name collected is that of the filter's inner line edit, where the walk begins. It
    // is dropped with mid(1), and the five stops after it are compared.
    for (int stop = 0; stop < 6; ++stop) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order.mid(1), (QStringList{"catalogTableFavorites", "catalogTableColumns", "catalogSort_name",
                                         "catalogSort_level", "catalogSort_school"}));
    ASSERT_TRUE(clear(QStringLiteral("catalogTableFilter")));
    ASSERT_TRUE(type(QStringLiteral("catalogTableFilter"), QStringLiteral("no such spell")));
    ASSERT_TRUE(table()->noMatchFace()->isVisible());
    table()->columnsButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table()->columnsButton(), Qt::Key_Tab);
    // With no matching rows the heads and the list are gone from the Tab order, so the next stop
    // after Columns is the button of the empty state.
    EXPECT_EQ(QApplication::focusWidget(), get(QStringLiteral("catalogTableClearFilter")));
}

// Opened from the hub on screen, the table's frame is made in one turn and its heads and rows
// in a later one, before it is filled and shows; made after the footer, the rows still come
// before it for Tab: the toolbar, the heads, the rows, then the footer's controls.
TEST_F(ReferenceScreenTest, ATablesRowsComeInATurnAfterItsFrameAndBeforeItsFooterForTab)
{
    resizeWindow(1440, 900);
    go(QStringLiteral("/reference"));
    // Waits for the whole hub, so the turns counted below belong to the making of the table.
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->hub() && screen()->hub()->complete(); }));
    settle();
    QWidget* link = get(QStringLiteral("hubSrdLink_spells"));
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

    bool frameAlone = false;
    // Runs the loop one turn at a time to catch the state between frame and rows, which a plain
    // wait for the visible table would pass over. The limit of 20 turns keeps a table that never
    // shows from hanging the test.
    for (int turn = 0; turn < 20 && !(table() && table()->isVisible()); ++turn) {
        if (table() != nullptr && !table()->whole()) {
            frameAlone = true;
            // While the table is not whole its list is null although the footer is already there,
            // so code that runs in this state must not use the list.
            EXPECT_EQ(table()->list(), nullptr);
            EXPECT_NE(table()->footerLabel(), nullptr);
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(table() && table()->isVisible());
    EXPECT_TRUE(frameAlone) << "the frame had a turn of its own before the rows";
    ASSERT_TRUE(table()->whole());
    EXPECT_EQ(table()->titleLabel()->text(), QStringLiteral("Spells"));
    EXPECT_GT(table()->shownRows().rowCount(), 0) << "filled before it shows";
    settle();

    QStringList stops;
    // The footer is found as the parent of the page size control, so its controls can be told from
    // the rest.
    QWidget* footer = table()->pageSizeSelect()->parentWidget();
    for (QWidget* next = table()->columnsButton()->nextInFocusChain(); table()->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
            continue;
        // The footer's controls are all written as one word and then reduced to a single entry, so
        // the expected order does not depend on how many of them are enabled or shown.
        stops << (footer->isAncestorOf(next) ? QStringLiteral("footer") : next->objectName());
    }
    stops.removeDuplicates();
    EXPECT_EQ(
        stops.join(QStringLiteral(", ")),
        QStringLiteral("catalogSort_name, catalogSort_level, catalogSort_school, catalogTableList, footer"));
}

// Another list opens at its top, whatever the list before it was scrolled to; the same list
// coming back from an entry keeps where it was read.
TEST_F(ReferenceScreenTest, AnotherListOpensAtItsTopTheSameListComesBackWhereItWas)
{
    // Low enough for both lists used here to scroll; the checks on the maximum confirm it before a
    // position is set.
    resizeWindow(1440, 520);
    openTable(QStringLiteral("/reference?filter=srd&kind="));
    auto* scroll = get<QScrollArea>(QStringLiteral("referenceScroll"));
    // One scroll bar serves all the lists of the screen, so a position would carry over from one
    // to the next if it were not reset.
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 60);
    bar->setValue(60);
    openTable(QStringLiteral("/reference?filter=homebrew"));
    EXPECT_EQ(bar->value(), 0) << "Homebrew opens at its top";
    grabThemes(QStringLiteral("reference_homebrew_all_after_scroll"));
    openTable(QStringLiteral("/reference?filter=srd&kind=monster"));
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(40);
    // The entry page is opened by its address and left by its own button, so the position must
    // survive however the entry was reached.
    go(QStringLiteral("/reference/entry/srd-monster-4?filter=srd&kind=monster"));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<CatalogEntryRoutePage*>(currentPage()) != nullptr; }));
    settle();
    ASSERT_TRUE(test::click(qobject_cast<CatalogEntryRoutePage*>(currentPage())->entryPage()->backButton()));
    settle();
    EXPECT_EQ(address(), QStringLiteral("/reference?filter=srd&kind=monster"));
    EXPECT_EQ(bar->value(), 40) << "the same list comes back where it was";
}

// A starred entry shows a filled amber star on the hub's Favorites card and on the favourites
// page, in both themes.
TEST_F(ReferenceScreenTest, AStarredEntryShowsAFilledStarOnTheFavourites)
{
    db().toggleCatalogFavorite(QStringLiteral("srd-spell-4"), false);
    const struct
    {
        const char* location;
        const char* link;
    } cases[] = {
        {"/reference", "hubFavorite_srd-spell-4"},
        {"/reference?filter=favorites", "favoritesLink_srd-spell-4"},
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.location);
            go(QString::fromLatin1(c.location));
            settle();
            auto* link = get<HubLink>(QString::fromLatin1(c.link));
            const QImage image = link->grab().toImage();
            // The star's middle, inside its outline: filled only when the star is.
            const double dpr = image.devicePixelRatio();
            // The star stands one medium space from the link's left edge and is centred in its
            // height. The grabbed picture counts device pixels, so at a ratio of 2 both
            // coordinates double.
            const QPoint middle(int((space::md + HubLink::kIconSize / 2.0) * dpr),
                                int(link->height() / 2.0 * dpr));
            const QColor seen = image.pixelColor(middle);
            // Asked for after the theme was set, so each theme is compared with its own amber.
            const QColor amber = favoriteTone(link);
            // The differences of the three channels are added up and may reach 24, for instance 8
            // in each, which leaves room for slight blending. An unfilled star would show the
            // background at this point.
            EXPECT_LE(std::abs(seen.red() - amber.red()) + std::abs(seen.green() - amber.green()) +
                          std::abs(seen.blue() - amber.blue()),
                      24)
                << seen.name().toStdString() << " where the star's amber was expected";
        }
        // Taken after both addresses were visited, so each theme's picture shows the favorites
        // page.
        grab(QStringLiteral("reference_favorites_filled_star_%1")
                 .arg(mode == ThemeMode::light ? "light" : "dark"));
    }
}

// Saving a homebrew entry with a click hands the keyboard back without a ring: the rows that
// replace the empty list's button take no ring either.
TEST_F(ReferenceScreenTest, SavingByMouseLeavesNoKeyboardRing)
{
    openTable(QStringLiteral("/reference?filter=homebrew&kind=monster"));
    ASSERT_TRUE(click(QStringLiteral("catalogTableCreateFirst")));
    ASSERT_TRUE(type(QStringLiteral("homebrewName"), QStringLiteral("Owlbear")));
    ASSERT_TRUE(click(QStringLiteral("homebrewSave")));
    settle();
    advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitUntil([this] { return tableNames().contains(QStringLiteral("Owlbear")); }));
    settle();
    // The ring is one shared object for the application, and its target is null when it surrounds
    // nothing.
    QWidget* ringed = FocusRing::instance()->target();
    EXPECT_EQ(ringed, nullptr) << (ringed ? ringed->objectName().toStdString() : std::string());
    // The sort head that the keyboard was handed on to draws no mark of its own either.
    if (auto* head = qobject_cast<SortHead*>(QApplication::focusWidget())) {
        // The same head is pictured with focus and again without it; equal pictures mean that
        // focus draws nothing. If the focus went to something other than a sort head, this part
        // does not apply.
        const QImage withFocus = head->grab().toImage();
        head->clearFocus();
        EXPECT_EQ(head->grab().toImage(), withFocus)
            << head->objectName().toStdString() << " marks its focus";
    }
    grabThemes(QStringLiteral("reference_saved_by_mouse"));
}

} // namespace
} // namespace rurevuru
