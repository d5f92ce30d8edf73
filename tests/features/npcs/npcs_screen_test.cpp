/*
 * Tests the register page that lists full NPC sheets and lite NPC cards in two tables, along with
 * the dialog that creates a lite card. Tests fill the database, open the page and then act on rows
 * by their uuid and a button label, or by keyboard, checking the table, the route and the stored
 * row after each action. The page summarises long lists on workers and adds rows over several
 * event loop turns, so tests wait for both to finish before they count rows. Other tests look at
 * the moments in between: what is hidden, what is visible and what already exists.
 */
#include "data/documents/lite_npc.h"
#include "features/characters/creator/character_creator_screen.h"
#include "features/npcs/lite_npc_dialog.h"
#include "features/npcs/npc_detail_screen.h"
#include "features/npcs/npcs_screen.h"
#include "features/npcs/npcs_test_support.h"
#include "state/character_providers.h"
#include "state/router_state.h"
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "ui/async_state_view.h"
#include "ui/list_row_roles.h"
#include "ui/number_field_check.h"
#include "ui/text_field_checks.h"
#include "widgets/admin_empty.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"
#include "widgets/tab_chain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

#include <span>

namespace rurevuru {
namespace {

using test::tableButtons;
using test::tableRowOf;

// Holds the one correct way to open the register and wait for it, and two helpers that press a
// create button, check which window it opened and close that window again.
class NpcsScreenTest : public test::NpcsFixture
{
protected:
    // Settling alone is not enough for a long list, since the summaries come back from worker
    // threads. The wait asks for both stages, summaries in and rows filled, and the last settle
    // lets the finished tables be laid out. The failed wait is reported with EXPECT, because
    // ASSERT cannot be used in a function that returns a value.
    NpcsScreen* openRegister()
    {
        go(QStringLiteral("/npcs"));
        settle();
        auto* page = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
        // A long list is summarised on workers; the page shows it once they are in, its
        // rows in the turns after its frame.
        EXPECT_TRUE(waitUntil([page] { return !page->summarising() && !page->fillingRows(); }));
        settle();
        return page;
    }

    // Whichever opened: the creator for an NPC sheet or the lite dialog; closed again.
    void expectCreatorForNpc(const QString& button)
    {
        // A failed ASSERT leaves this helper and not the test that called it, so the button's name
        // goes into the message to tell which call it was.
        ASSERT_TRUE(click(button)) << button.toStdString();
        settle();
        auto* creator = find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen"));
        ASSERT_NE(creator, nullptr) << button.toStdString();
        // The same creator also makes player characters, so finding it open is not enough; its
        // state must say that it was started for an NPC.
        EXPECT_TRUE(creator->state().asNpc());
        overlay()->dismiss();
        settle();
        EXPECT_EQ(find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen")), nullptr);
    }
    void expectLiteDialog(const QString& button)
    {
        ASSERT_TRUE(click(button)) << button.toStdString();
        settle();
        ASSERT_NE(find<LiteNpcDialog>(QStringLiteral("liteNpcDialog")), nullptr) << button.toStdString();
        ASSERT_TRUE(click(QStringLiteral("liteNpcCancel")));
        settle();
        // The dialog must be gone before the next button is tried. A leftover one would satisfy
        // the lookup for that button even if the press did nothing.
        EXPECT_EQ(find<LiteNpcDialog>(QStringLiteral("liteNpcDialog")), nullptr);
    }
};

TEST_F(NpcsScreenTest, SpinnerThenErrorDecidedByTheCardsAlone)
{
    // The failure is set up before signing in, so the first load of the cards already meets it.
    // The sheets' query is left alone, and the page must still show the error face instead of half
    // a register.
    failQuery(npcsProvider, QStringLiteral("The store is closed."));
    startSignedIn();
    NpcsScreen* page = openRegister();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("The store is closed."));
}

TEST_F(NpcsScreenTest, BothEmptyStatesAndEveryCreateButton)
{
    startSignedIn();
    NpcsScreen* page = openRegister();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(page->sheetEmpty()->isVisible());
    EXPECT_FALSE(page->sheetTable()->isVisible());
    EXPECT_EQ(page->sheetEmpty()->titleLabel()->text(), QStringLiteral("No full NPC sheets yet"));
    EXPECT_TRUE(page->liteEmpty()->isVisible());
    EXPECT_FALSE(page->liteTable()->isVisible());
    EXPECT_EQ(page->liteEmpty()->messageLabel()->text(), QStringLiteral("No lite NPCs yet."));
    // The empty states, made once the cards were found empty, take their places in Tab's
    // order: each after its card's own button, before the next card.
    const char* const order[] = {"liteNpcButton",       "fullNpcButton",    "newFullSheetButton",
                                 "createFullNpcButton", "newLiteNpcButton", "createLiteNpcButton"};
    // Focus is placed on the first button by hand, and the loop starts at the second name. Each
    // Tab is sent to whichever widget has focus at that moment, so one wrong stop shows up at the
    // exact step where the order breaks.
    get<QWidget>(QString::fromLatin1(order[0]))->setFocus(Qt::TabFocusReason);
    for (const char* next : std::span(order).subspan(1)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }

    // Each kind has three create buttons, and all three must open the same window for their kind.
    // The helpers close it each time, so the next press starts from a clear page.
    for (const char* button : {"fullNpcButton", "newFullSheetButton", "createFullNpcButton"})
        expectCreatorForNpc(QString::fromLatin1(button));
    for (const char* button : {"liteNpcButton", "newLiteNpcButton", "createLiteNpcButton"})
        expectLiteDialog(QString::fromLatin1(button));
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs"));
}

TEST_F(NpcsScreenTest, ALiteCardIsCreatedTrimmedWithItsCampaignAndOpens)
{
    startSignedIn();
    // A second campaign that is not chosen. With it in the list, a dialog that simply took the
    // first campaign would store the wrong uuid and fail.
    db().createCampaign(QStringLiteral("Alpha"), QString());
    const Campaign salt = db().createCampaign(QStringLiteral("Salt Road"), QString());
    openRegister();
    ASSERT_TRUE(click(QStringLiteral("liteNpcButton")));
    auto* dialog = get<LiteNpcDialog>(QStringLiteral("liteNpcDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->nameField()->lineEdit()->hasFocus());

    // A blank name keeps the dialog open and creates nothing, by button or by Enter.
    type(QStringLiteral("liteNpcName"), QStringLiteral("   "));
    // Clicking Create and pressing Enter both try to submit the blank name. Comparing the dialog
    // pointer afterwards shows that the same dialog stayed open and was not closed and made anew.
    ASSERT_TRUE(click(QStringLiteral("liteNpcCreate")));
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(find<LiteNpcDialog>(QStringLiteral("liteNpcDialog")), dialog);
    EXPECT_TRUE(state().read(npcsProvider).state().latestOr({}).empty());
    EXPECT_EQ(fieldError(dialog->nameField()), nameMissingProblem());

    clear(QStringLiteral("liteNpcName"));
    // 130 characters are more than the field takes. The text is cut at the limit and the field
    // says so, since silently losing the end of a long name would puzzle the user. Emptying the
    // field takes the message away.
    type(QStringLiteral("liteNpcName"), QString(130, QLatin1Char('x')));
    EXPECT_EQ(dialog->nameField()->text().size(), LiteNpcDialog::kNameLimit);
    EXPECT_EQ(fieldError(dialog->nameField()), textCutProblem(LiteNpcDialog::kNameLimit));
    grabThemes(QStringLiteral("lite_npc_name_cut"));
    clear(QStringLiteral("liteNpcName"));
    EXPECT_EQ(fieldError(dialog->nameField()), QString());
    type(QStringLiteral("liteNpcName"), QStringLiteral("  Gundren  "));
    type(QStringLiteral("liteNpcRole"), QStringLiteral(" Innkeeper "));
    ASSERT_TRUE(choose(QStringLiteral("liteNpcCampaign"), QStringLiteral("Salt Road")));
    // The same key press that was refused for a blank name now creates the card, so Enter follows
    // the same checks as the button.
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(find<LiteNpcDialog>(QStringLiteral("liteNpcDialog")), nullptr);

    const std::vector<Npc> npcs = state().read(npcsProvider).state().latestOr({});
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0].name, QStringLiteral("Gundren"));
    EXPECT_TRUE(npcs[0].isLite);
    EXPECT_FALSE(npcs[0].characterUuid.has_value());
    // The role typed in the dialog is stored under "class_name", trimmed. The type was not filled
    // in and is written as an empty string, while 12 hit points and armour class 13 are what the
    // untouched dialog puts in. The uuid must be Salt Road's.
    EXPECT_EQ(npcs[0].dataJson,
              QStringLiteral(R"({"npc_type":"","class_name":"Innkeeper","campaign_uuid":")") + salt.uuid +
                  QStringLiteral(R"(","hp":12,"ac":13})"));
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs/") + npcs[0].uuid);
    EXPECT_EQ(currentPageName(), QStringLiteral("NpcDetailScreen"));

    go(QStringLiteral("/npcs"));
    settle();
    NpcsScreen* page = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
    ASSERT_EQ(rowCount(page->liteRowsView()), 1);
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 1), QStringLiteral("Gundren"));
    // An empty type shows as a dash and not as a blank cell. Armour class comes first in column 5,
    // so 13 and 12 read "13 / 12".
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 2), QStringLiteral("—"));
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 4), QStringLiteral("Innkeeper"));
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 5), QStringLiteral("13 / 12"));
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 6), QStringLiteral("Salt Road"));
}

TEST_F(NpcsScreenTest, LiteRowsShowRawValuesAndCampaignsAsStored)
{
    startSignedIn();
    const Campaign camp = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    card(QStringLiteral("Abe"), "[]");
    card(QStringLiteral("bo"), R"({"hp":"15"})");
    card(QStringLiteral("Cy"), R"({"hp_current":7,"hp_max":20,"npc_type":" Villain ","race":"Orc"})");
    db().createNpc(QStringLiteral("Di"), QStringLiteral(R"({"ac":13,"hp":8,"hp_max":12,"campaign_uuid":")") +
                                             camp.uuid + QStringLiteral(R"("})"));
    // The campaign uuid has blanks around it. The register looks it up exactly as stored and finds
    // nothing, so the cell shows a dash, although the detail page trims and would find the
    // campaign. A "max_hp" without current hit points adds no maximum either.
    db().createNpc(QStringLiteral("Ed"), QStringLiteral(R"({"campaign_uuid":" )") + camp.uuid +
                                             QStringLiteral(R"( ","max_hp":40})"));
    card(QStringLiteral("Fay"), R"({"campaign_uuid":"gone"})");
    NpcsScreen* page = openRegister();
    ListRowView* table = page->liteRowsView();
    ASSERT_EQ(rowCount(table), 6);
    struct Row
    {
        const char* name;
        const char* type;
        const char* race;
        // Armour class, then hit points, with a maximum after a slash without blanks: "10 / 7/20"
        // is armour class 10 and 7 of 20 hit points. A missing value of either kind reads as 10
        // here, where the detail page shows 0 hit points.
        const char* acHp;
        const char* campaign;
    };
    const Row rows[] = {
        {"Abe", "—", "—", "10 / 10", "—"},          {"bo", "—", "—", "10 / 15", "—"},
        {"Cy", "Villain", "Orc", "10 / 7/20", "—"}, {"Di", "—", "—", "13 / 8/12", "Hollow Crown"},
        {"Ed", "—", "—", "10 / 10", "—"},           {"Fay", "—", "—", "10 / 10", "—"},
    };
    for (int i = 0; i < 6; ++i) {
        // The first column is a running number that starts at 1, made from the row's place in the
        // list and not from anything stored.
        EXPECT_EQ(cellText(table, i, 0), QString::number(i + 1));
        // Read as UTF-8, because the dash for a missing value is outside Latin-1 and would be
        // garbled by fromLatin1.
        EXPECT_EQ(cellText(table, i, 1), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(cellText(table, i, 2), QString::fromUtf8(rows[i].type)) << i;
        EXPECT_EQ(cellText(table, i, 3), QString::fromUtf8(rows[i].race)) << i;
        EXPECT_EQ(cellText(table, i, 5), QString::fromUtf8(rows[i].acHp)) << i;
        EXPECT_EQ(cellText(table, i, 6), QString::fromUtf8(rows[i].campaign)) << i;
    }
}

TEST_F(NpcsScreenTest, PinsOfBothKindsAreToldApartByType)
{
    startSignedIn();
    const Character villain = sheet(QStringLiteral("Vex"));
    const Npc extra = card(QStringLiteral("Guard"));
    // A pin of the other kind under the same identifier pins nothing here.
    db().pin(QStringLiteral("npc"), villain.uuid);
    NpcsScreen* page = openRegister();
    ASSERT_NE(page, nullptr);
    ListRowView* sheets = page->sheetRowsView();
    ListRowView* cards = page->liteRowsView();
    EXPECT_FALSE(pinned(sheets, villain.uuid));
    EXPECT_FALSE(pinned(cards, extra.uuid));
    EXPECT_EQ(tableButtons(cards, 0),
              (QStringList{QStringLiteral("Pin to right sidebar"), QStringLiteral("Open"),
                           QStringLiteral("Edit"), QStringLiteral("Archive")}));

    // Pressing the sheet's pin stores it under the type "character", beside the "npc" pin that
    // already has the same uuid. The two are separate entries, and the lite card's row must not
    // react to either.
    ASSERT_TRUE(press(sheets, villain.uuid, QStringLiteral("Pin to right sidebar")));
    EXPECT_TRUE(db().isPinned(QStringLiteral("character"), villain.uuid));
    EXPECT_TRUE(pinned(sheets, villain.uuid));
    EXPECT_FALSE(pinned(cards, extra.uuid));

    ASSERT_TRUE(press(cards, extra.uuid, QStringLiteral("Pin to right sidebar")));
    EXPECT_TRUE(db().isPinned(QStringLiteral("npc"), extra.uuid));
    EXPECT_TRUE(pinned(cards, extra.uuid));
    // The button's label follows the state, so once the card is pinned the same button has to be
    // looked up as "Unpin from sidebar".
    ASSERT_TRUE(press(cards, extra.uuid, QStringLiteral("Unpin from sidebar")));
    EXPECT_FALSE(pinned(cards, extra.uuid));
    EXPECT_FALSE(db().isPinned(QStringLiteral("npc"), extra.uuid));
}

TEST_F(NpcsScreenTest, SheetsShowFavouritesFirstAndOpenOnTheSheetPage)
{
    startSignedIn();
    // Two classes, to see how they are summed up in one row: the names are joined as "Fighter /
    // Cleric" and the levels added, 3 and 2 making 5.
    const Character abe = sheet(QStringLiteral("Abe"),
                                Json{{"overview",
                                      {{"race", "Dwarf"},
                                       {"classes", Json::array({Json{{"name", "Fighter"}, {"level", 3}},
                                                                Json{{"name", "Cleric"}, {"level", 2}}})}}}});
    const Character zed = sheet(QStringLiteral("Zed"));
    // Zed would come after Abe by name. As a favourite it must come first, so row 0 proves that
    // the mark outranks the alphabet.
    db().toggleFavorite(zed);
    NpcsScreen* page = openRegister();
    ListRowView* table = page->sheetRowsView();
    ASSERT_EQ(rowCount(table), 2);
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("Zed"));
    EXPECT_EQ(cellText(table, 1, 1), QStringLiteral("Abe"));
    EXPECT_EQ(cellText(table, 1, 2), QStringLiteral("Dwarf"));
    EXPECT_EQ(cellText(table, 1, 3), QStringLiteral("Fighter / Cleric"));
    EXPECT_EQ(cellText(table, 1, 4), QStringLiteral("5"));
    EXPECT_EQ(cellText(table, 0, 2), QStringLiteral("—"));

    ASSERT_TRUE(press(table, abe.uuid, QStringLiteral("Edit")));
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + abe.uuid);
    // The page pointer is used again after coming back, which relies on the register being kept
    // while the sheet page was open.
    go(QStringLiteral("/npcs"));
    settle();
    ASSERT_TRUE(press(page->sheetRowsView(), zed.uuid, QStringLiteral("Open")));
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + zed.uuid);
}

TEST_F(NpcsScreenTest, OneUnreadableSheetKeepsItsRowAndTheRest)
{
    startSignedIn();
    const Character first = sheet(QStringLiteral("Ada"), Json{{"overview", {{"race", "Elf"}}}});
    const Character broken = sheet(QStringLiteral("Bram"));
    const Character deep = sheet(QStringLiteral("Cole"));
    const Character last = sheet(QStringLiteral("Dara"), Json{{"overview", {{"race", "Gnome"}}}});
    // The text is put in place of the sheet's document behind the page's back, since the normal
    // way of creating a sheet writes valid JSON.
    storeSheetText(broken.uuid, QStringLiteral("this is not JSON"));
    // 700 arrays inside one another are well formed as JSON but nested extremely deep. Reading
    // such a sheet must end like the broken one, with dashes in its row, and must not take the
    // page down.
    storeSheetText(deep.uuid, QString(700, QLatin1Char('[')) + QString(700, QLatin1Char(']')));
    NpcsScreen* page = openRegister();
    ListRowView* table = page->sheetRowsView();
    ASSERT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    ASSERT_EQ(rowCount(table), 4);
    EXPECT_EQ(cellText(table, 0, 2), QStringLiteral("Elf"));
    // Both rows keep their name and date, and just the cells that are read from the sheet's
    // document, race, classes and level, fall back to dashes. Ada and Dara, before and after them,
    // must show their races as usual.
    for (int row : {1, 2}) {
        EXPECT_FALSE(cellText(table, row, 1).isEmpty());
        for (int column : {2, 3, 4})
            EXPECT_EQ(cellText(table, row, column), QStringLiteral("—")) << row << column;
        EXPECT_FALSE(cellText(table, row, 5).isEmpty()) << "its date";
    }
    EXPECT_EQ(cellText(table, 3, 2), QStringLiteral("Gnome"));
    // Every action still works on the broken row.
    EXPECT_EQ(tableButtons(table, 1).size(), 4);
    ASSERT_TRUE(press(table, broken.uuid, QStringLiteral("Archive")));
    // The row count drops at once and Cole moves up into Bram's place, so an unreadable document
    // does not stand in the way of archiving.
    EXPECT_EQ(rowCount(table), 3);
    EXPECT_EQ(cellText(table, 1, 1), QStringLiteral("Cole"));
    (void)first;
    (void)last;
}

TEST_F(NpcsScreenTest, ArchiveActsAtOnce)
{
    startSignedIn();
    const Character villain = sheet(QStringLiteral("Vex"));
    const Npc extra = card(QStringLiteral("Guard"));
    const Npc other = card(QStringLiteral("Hound"));
    NpcsScreen* page = openRegister();
    ASSERT_TRUE(press(page->liteRowsView(), extra.uuid, QStringLiteral("Archive")));
    EXPECT_EQ(overlay(), nullptr) << "nothing is asked";
    EXPECT_TRUE(storedNpc(extra.uuid)->archived);
    ASSERT_EQ(rowCount(page->liteRowsView()), 1);
    // The remaining card is numbered 1 again, because the numbers follow the visible rows and
    // leave no gap where the archived card was.
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 1), QStringLiteral("Hound"));

    ASSERT_TRUE(press(page->sheetRowsView(), villain.uuid, QStringLiteral("Archive")));
    // Vex was the only sheet, so archiving it has to swap the table for the empty state, and the
    // provider's list must be empty as well, not just the view.
    EXPECT_TRUE(page->sheetEmpty()->isVisible());
    EXPECT_TRUE(state().read(sheetNpcsProvider).state().latestOr({}).empty());

    ASSERT_TRUE(press(page->liteRowsView(), other.uuid, QStringLiteral("Edit")));
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs/") + other.uuid);
    auto* detail = get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen"));
    ASSERT_NE(detail, nullptr);
    // Made out of sight, the page shows a few turns later.
    ASSERT_TRUE(waitUntil([detail] { return detail->isVisible(); }));
    // The path is the same for "Open" and "Edit", so edit mode is what tells them apart. The form
    // must also be filled by the time the page shows, as a user may start typing straight away.
    EXPECT_TRUE(detail->editMode());
    EXPECT_TRUE(detail->filled());
}

TEST_F(NpcsScreenTest, TheRegisterBeneathTheDetailPageCatchesUpWhenShown)
{
    startSignedIn();
    const Npc extra = card(QStringLiteral("Guard"), R"({"ac":11})");
    NpcsScreen* page = openRegister();
    go(QStringLiteral("/npcs/") + extra.uuid);
    settle();
    ASSERT_EQ(currentPageName(), QStringLiteral("NpcDetailScreen"));
    EXPECT_TRUE(page->beneathAnotherPage());
    // Two changes are made while the register is covered, a renamed card and a new one, so that
    // both a changed row and a changed count have to be caught up with.
    db().saveNpc(extra, QStringLiteral(R"({"ac":17})"), QStringLiteral("Captain"));
    card(QStringLiteral("Archer"));
    settle();
    // The old name is the expected result here. A covered page saves the work of rendering, so its
    // table is out of date until it is shown again.
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 1), QStringLiteral("Guard")) << "no render beneath";

    go(QStringLiteral("/npcs"));
    settle();
    EXPECT_EQ(get<NpcsScreen>(QStringLiteral("NpcsScreen")), page);
    // Archer was created last but sorts before Captain, so the rows come in order of name. The new
    // document has no hit points, which gives "17 / 10" with the default of 10.
    ASSERT_EQ(rowCount(page->liteRowsView()), 2);
    EXPECT_EQ(cellText(page->liteRowsView(), 0, 1), QStringLiteral("Archer"));
    EXPECT_EQ(cellText(page->liteRowsView(), 1, 1), QStringLiteral("Captain"));
    EXPECT_EQ(cellText(page->liteRowsView(), 1, 5), QStringLiteral("17 / 10"));
}

TEST_F(NpcsScreenTest, AManyRowRegisterPinsArchivesAndOpensFarDownItsList)
{
    startSignedIn();
    Npc farDown;
    // The number is padded to three digits so that the order by name equals the order of creation.
    // Without it "Guard 10" would sort before "Guard 2", and the card from step 350 would not be
    // in row 350.
    for (int i = 0; i < 400; ++i) {
        const Npc npc = card(QStringLiteral("Guard %1").arg(i, 3, 10, QLatin1Char('0')),
                             R"({"ac":12,"hp":9,"npc_type":"Ally"})");
        if (i == 350)
            farDown = npc;
    }
    for (int i = 0; i < 120; ++i)
        sheet(QStringLiteral("Sheet %1").arg(i, 3, 10, QLatin1Char('0')));
    NpcsScreen* page = openRegister();
    ListRowView* cards = page->liteRowsView();
    ASSERT_EQ(rowCount(cards), 400);
    ASSERT_EQ(rowCount(page->sheetRowsView()), 120);
    // The table does not scroll itself: its height must be 400 times that of one row. If it had a
    // scroll bar of its own, it would sit inside the page's and the two would compete for the
    // wheel.
    EXPECT_EQ(cards->height(), 400 * cards->visualRect(page->liteRowsView()->model()->index(0, 0)).height())
        << "the list is as tall as its rows; the page scrolls";
    const int row = tableRowOf(cards, farDown.uuid);
    ASSERT_EQ(row, 350);
    EXPECT_EQ(cellText(cards, row, 0), QStringLiteral("351"));
    EXPECT_EQ(cellText(cards, row, 5), QStringLiteral("12 / 9"));

    ASSERT_TRUE(press(cards, farDown.uuid, QStringLiteral("Pin to right sidebar")));
    EXPECT_TRUE(db().isPinned(QStringLiteral("npc"), farDown.uuid));
    EXPECT_TRUE(pinned(cards, farDown.uuid));
    // The row after it must stay unpinned. Rows are told apart by uuid, and this would catch a pin
    // mark painted one row off.
    EXPECT_FALSE(pinned(cards, cards->model()->index(row + 1, 0).data(ListRowKeyRole).toString()));

    // The neighbour's uuid is read before archiving, because afterwards the index row + 1 points
    // to another card. The neighbour then has to be found at row 350 itself, numbered 351.
    const QString next = cards->model()->index(row + 1, 0).data(ListRowKeyRole).toString();
    ASSERT_TRUE(press(cards, farDown.uuid, QStringLiteral("Archive")));
    EXPECT_TRUE(storedNpc(farDown.uuid)->archived);
    ASSERT_EQ(rowCount(cards), 399);
    EXPECT_EQ(tableRowOf(cards, next), row) << "the rows after it move up one";
    EXPECT_EQ(cellText(cards, row, 0), QStringLiteral("351"));

    ASSERT_TRUE(press(cards, next, QStringLiteral("Open")));
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs/") + next);
}

// Opened from another page, the register is made out of sight in the visit's turn and shows
// in a later one, whole: the visit's turn neither styles nor lays it out. Once shown it holds
// every row, the empty state of a kind without any, and Tab goes through it top down.
TEST_F(NpcsScreenTest, TheRegisterOpenedFromAnotherPageComesInStepsAndEndsWhole)
{
    startSignedIn();
    for (int i = 0; i < 150; ++i)
        card(QStringLiteral("Guard %1").arg(i, 3, 10, QLatin1Char('0')), R"({"ac":12,"hp":9})");
    settle();
    // The test is worthless if the register is already open, so the starting page is checked
    // before the visit.
    ASSERT_NE(currentPageName(), QStringLiteral("NpcsScreen"));

    // The visit's own turn, as a click in the sidebar makes it.
    state().read(routerProvider).go(QStringLiteral("/npcs"));
    auto* page = window().findChild<NpcsScreen*>(QStringLiteral("NpcsScreen"));
    // There must be no settling between the visit and this check. The page already exists as a
    // child of the window, but hidden, and the next two checks hold just for this one turn.
    ASSERT_NE(page, nullptr) << "made in the visit's turn";
    EXPECT_FALSE(page->isVisible());
    // Qt sets this attribute when a widget has been polished by its style. Finding it unset shows
    // that the costly styling of the table has not happened during the visit.
    EXPECT_FALSE(page->liteTable()->testAttribute(Qt::WA_WState_Polished)) << "styled in a later turn";

    // Waits for every stage together: page visible, summaries in, rows filled, count right and
    // table shown. Any one alone could be true while the rest is still under way.
    ASSERT_TRUE(waitUntil([&] {
        return page->isVisible() && !page->summarising() && !page->fillingRows() &&
               rowCount(page->liteRowsView()) == 150 && page->liteTable()->isVisible();
    }));
    EXPECT_EQ(currentPageName(), QStringLiteral("NpcsScreen"));
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(rowCount(page->liteRowsView()), 150);
    EXPECT_EQ(cellText(page->liteRowsView(), 149, 1), QStringLiteral("Guard 149"));
    EXPECT_TRUE(page->sheetEmpty()->isVisible());
    EXPECT_FALSE(page->sheetTable()->isVisible());
    // The empty state is made when a list turns out to have no rows, so with 150 cards there may
    // be none at all. A null pointer is a correct result here, hence the check before isVisible.
    EXPECT_TRUE(page->liteEmpty() == nullptr || !page->liteEmpty()->isVisible());

    QStringList order;
    // Other stops, such as fields or scroll areas, are left out, so the list compares just buttons
    // and tables. With cards present, "createLiteNpcButton" must not appear and the table takes
    // its place as the last stop.
    for (QWidget* stop : tabStopsWithin(page)) {
        if (stop->isVisible() && (qobject_cast<QPushButton*>(stop) || qobject_cast<ListRowView*>(stop)))
            order << stop->objectName();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("liteNpcButton"), QStringLiteral("fullNpcButton"),
                                  QStringLiteral("newFullSheetButton"), QStringLiteral("createFullNpcButton"),
                                  QStringLiteral("newLiteNpcButton"), QStringLiteral("liteNpcsList")}));
}

// A register made over held lists shows its frame at once and its rows in the turns after it,
// the tables hidden meanwhile and never an empty state for a list with rows; a short one
// shows its rows at once. The lists grow from case to case.
TEST_F(NpcsScreenTest, ARegisterMadeAgainOverHeldListsShowsItsFrameThenEveryRow)
{
    struct Case
    {
        int cards;
        int sheets;
        // Whether the rows are expected in later turns. A short list, here 40 rows, is filled
        // while the page is being made; 150 rows are put off until the frame has been shown.
        bool inSteps;
    };
    // The numbers are totals and not additions, and must not shrink from one case to the next,
    // since the loops below can add rows but not remove them. Going from the second case to the
    // third adds 60 cards and no sheet.
    const Case cases[] = {{0, 40, false}, {0, 150, true}, {60, 150, true}, {300, 150, true}};
    startSignedIn();
    // The shown page holds the lists; a second page over them finds the rows summarised.
    NpcsScreen* page = openRegister();
    int cards = 0;
    int sheets = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards << " cards, " << c.sheets << " sheets");
        // The counter lives outside the cases and carries on where the last one stopped, so names
        // keep rising and the rows already in the database are used again.
        for (; cards < c.cards; ++cards)
            card(QStringLiteral("Guard %1").arg(cards, 3, 10, QLatin1Char('0')), R"({"ac":12,"hp":9})");
        for (; sheets < c.sheets; ++sheets)
            sheet(QStringLiteral("Sheet %1").arg(sheets, 3, 10, QLatin1Char('0')));
        settle();
        // The first page has to catch up with the new rows before the second is made. Otherwise
        // the second would find lists not yet summarised and would need the workers after all.
        ASSERT_TRUE(waitUntil([&] {
            return !page->summarising() && !page->fillingRows() &&
                   rowCount(page->liteRowsView()) == c.cards && rowCount(page->sheetRowsView()) == c.sheets;
        }));

        // A second page over the same state, outside the window and the router. It lives for one
        // case and is destroyed at the end of the loop body, so each case starts with a new page.
        NpcsScreen again(state(), PageRoute{});
        again.resize(1200, 800);
        again.show();
        EXPECT_FALSE(again.summarising()) << "no worker round trip";
        EXPECT_EQ(again.stateView()->face(), AsyncStateView::Face::body) << "no spinner";
        // Checked straight after show, before the event loop has run again. Any settling in
        // between would let the rows fill in and hide the difference between the two kinds of
        // case.
        EXPECT_EQ(again.fillingRows(), c.inSteps);
        if (c.inSteps) {
            for (QWidget* part :
                 {again.sheetTable(), again.liteTable(), static_cast<QWidget*>(again.sheetEmpty()),
                  static_cast<QWidget*>(again.liteEmpty())}) {
                // The empty states may not have been made yet, and a part that does not exist
                // cannot be showing. What matters is that nobody sees "no NPCs yet" for a moment
                // above a list that has rows.
                if (part != nullptr) {
                    EXPECT_FALSE(part->isVisible()) << part->objectName().toStdString();
                }
            }
            ASSERT_TRUE(waitUntil([&again] { return !again.fillingRows(); }));
            EXPECT_FALSE(again.summarising());
        }
        EXPECT_EQ(again.liteTable()->isVisible(), c.cards > 0);
        // An empty state is made only for a card found without rows.
        const auto shown = [](const QWidget* part) { return part != nullptr && part->isVisible(); };
        EXPECT_EQ(shown(again.liteEmpty()), c.cards == 0);
        EXPECT_EQ(again.sheetTable()->isVisible(), c.sheets > 0);
        EXPECT_EQ(shown(again.sheetEmpty()), c.sheets == 0);
        EXPECT_EQ(rowCount(again.liteRowsView()), c.cards);
        EXPECT_EQ(rowCount(again.sheetRowsView()), c.sheets);
        // Pictures are taken for the largest case alone, after running animations have been
        // brought to their end, so that the result does not depend on timing.
        if (c.cards == 300) {
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                test::finishAnimations(&again);
                test::saveScreenshot(&again, mode == ThemeMode::light
                                                 ? QStringLiteral("npcs_filled_in_steps_light")
                                                 : QStringLiteral("npcs_filled_in_steps_dark"));
            }
        }
    }
}

// Whether a table's row shows inside the page's scroll area.
bool rowShows(NpcsScreen* page, ListRowView* table, int row)
{
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("npcsScroll"));
    const QRect box = table->visualRect(table->model()->index(row, 0));
    // The row's rectangle is given in the table's own coordinates. As the table is as tall as all
    // its rows, every row lies inside the table, so the rectangle is moved into the page's scroll
    // area to see what is really visible. The whole row must fit there; a part of it does not
    // count.
    const QRect shown(table->viewport()->mapTo(scroll->viewport(), box.topLeft()), box.size());
    return scroll->viewport()->rect().contains(shown);
}

TEST_F(NpcsScreenTest, AManyRowRegisterAnswersTheKeysOnItsCurrentRow)
{
    startSignedIn();
    for (int i = 0; i < 300; ++i)
        card(QStringLiteral("Guard %1").arg(i, 3, 10, QLatin1Char('0')), R"({"ac":12,"hp":9})");
    for (int i = 0; i < 300; ++i)
        sheet(QStringLiteral("Sheet %1").arg(i, 3, 10, QLatin1Char('0')));
    NpcsScreen* page = openRegister();
    ListRowView* cards = page->liteRowsView();
    ListRowView* sheets = page->sheetRowsView();
    ASSERT_EQ(rowCount(cards), 300);
    ASSERT_EQ(rowCount(sheets), 300);
    const auto keyOf = [](ListRowView* table, int row) {
        return table->model()->index(row, 0).data(ListRowKeyRole).toString();
    };
    // Settles after every key, since a key may archive a row or change a pin, and the next check
    // reads the table and the database.
    const auto key = [this](ListRowView* table, int key) {
        QTest::keyClick(table, Qt::Key(key));
        settle();
    };

    // The lite table from the keyboard: the last card comes into view with its ring.
    cards->setFocus(Qt::TabFocusReason);
    settle();
    key(cards, Qt::Key_End);
    ASSERT_EQ(cards->currentIndex().row(), 299);
    EXPECT_TRUE(cards->showsFocusRing());
    EXPECT_TRUE(rowShows(page, cards, 299));
    // The table holds all 300 rows at full height, so a page step measured by the table's own
    // height would jump to the top. The result has to lie between 250 and 299, which is a step by
    // what the scroll area shows.
    key(cards, Qt::Key_PageUp);
    const int paged = cards->currentIndex().row();
    EXPECT_LT(paged, 299);
    EXPECT_GT(paged, 250) << "a page is what shows of the list, not the whole list";
    EXPECT_TRUE(rowShows(page, cards, paged));
    // Leaves the current row at 298, with one neighbour on each side. That makes it possible to
    // see which of the two becomes current when the row is archived.
    key(cards, Qt::Key_End);
    key(cards, Qt::Key_Up);
    ASSERT_EQ(cards->currentIndex().row(), 298);
    const QString guard = keyOf(cards, 298);

    // Space works as a switch: the first press pins the card and the second takes the pin away
    // again.
    key(cards, Qt::Key_Space);
    EXPECT_TRUE(db().isPinned(QStringLiteral("npc"), guard));
    EXPECT_TRUE(pinned(cards, guard));
    key(cards, Qt::Key_Space);
    EXPECT_FALSE(db().isPinned(QStringLiteral("npc"), guard));

    // Delete archives at once, as the row's "Archive" does; the next card takes its place.
    key(cards, Qt::Key_Delete);
    EXPECT_EQ(overlay(), nullptr) << "nothing is asked";
    EXPECT_TRUE(storedNpc(guard)->archived);
    ASSERT_EQ(rowCount(cards), 299);
    // -1 means that no row has this uuid any more. The count alone could also drop because a wrong
    // row was removed.
    EXPECT_EQ(tableRowOf(cards, guard), -1);
    // The current row stays beside the one that went; Enter opens it.
    ASSERT_EQ(cards->currentIndex().row(), 297);
    // The card from row 299 has moved up to 298, so 297 is the row above the archived one. Its
    // uuid is noted before Enter, to compare with the route afterwards.
    const QString beside = keyOf(cards, 297);
    key(cards, Qt::Key_Return);
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs/") + beside);

    // The full sheets table: Enter opens the sheet page, Space pins it as a character.
    go(QStringLiteral("/npcs"));
    settle();
    sheets->setFocus(Qt::TabFocusReason);
    settle();
    // Home gives a known start, and 150 steps down then end at row 150. These keys just move the
    // current row, so one settle after all of them is enough and keeps the test quick.
    key(sheets, Qt::Key_Home);
    for (int i = 0; i < 150; ++i)
        QTest::keyClick(sheets, Qt::Key_Down);
    settle();
    ASSERT_EQ(sheets->currentIndex().row(), 150);
    EXPECT_TRUE(rowShows(page, sheets, 150));
    const QString sheetUuid = keyOf(sheets, 150);
    // Space on a sheet must store the pin as "character". The second check makes sure that no
    // "npc" pin appears under the same uuid.
    key(sheets, Qt::Key_Space);
    EXPECT_TRUE(db().isPinned(QStringLiteral("character"), sheetUuid));
    EXPECT_FALSE(db().isPinned(QStringLiteral("npc"), sheetUuid));
    key(sheets, Qt::Key_Delete);
    EXPECT_TRUE(db().characterByUuid(sheetUuid)->isArchived);
    ASSERT_EQ(rowCount(sheets), 299);
    // The uuid is read from whatever row is current after archiving, so this part does not fix
    // which neighbour is chosen, just that it is another sheet and that Enter opens it.
    const QString next = keyOf(sheets, sheets->currentIndex().row());
    EXPECT_NE(next, sheetUuid);
    // Enter on the number pad is a key code of its own in Qt, apart from Return, which the lite
    // table was tested with. Both must open the current row.
    QTest::keyClick(sheets, Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + next);
}

TEST_F(NpcsScreenTest, Gallery)
{
    startSignedIn();
    // The empty pictures have to be taken first, while the database has no NPCs. The rows created
    // further down would otherwise be in them.
    for (const int width : {1440, 800}) {
        resizeWindow(width, 800);
        openRegister();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString suffix =
                QStringLiteral("_%1_%2").arg(width).arg(mode == ThemeMode::light ? "light" : "dark");
            grab(QStringLiteral("npcs_empty") + suffix);
        }
    }
    const Campaign camp = db().createCampaign(QStringLiteral("Curse of the Hollow Crown"), QString());
    const Character vex = sheet(
        QStringLiteral("Vex the Unbroken"),
        Json{{"overview",
              {{"race", "Tiefling"}, {"classes", Json::array({Json{{"name", "Warlock"}, {"level", 7}}})}}}});
    // Vex is both a favourite and pinned, and the second sheet is neither, so the pictures show
    // marked and plain rows side by side.
    db().toggleFavorite(vex);
    db().pin(QStringLiteral("character"), vex.uuid);
    sheet(QStringLiteral("Brother Aldo"), Json{{"overview", {{"race", "Human"}}}});
    const Npc gundren = db().createNpc(
        QStringLiteral("Gundren Rockseeker"),
        QStringLiteral(
            R"({"npc_type":"Ally","class_name":"Merchant","race":"Dwarf","ac":12,"hp":9,"hp_max":14,"campaign_uuid":")") +
            camp.uuid + QStringLiteral(R"("})"));
    db().pin(QStringLiteral("npc"), gundren.uuid);
    card(QStringLiteral("Sildar Hallwinter"), R"({"npc_type":"Ally","class_name":"Knight","ac":16,"hp":27})");
    // Armour class is given as a string here, so the pictures also cover a number that is stored
    // as text.
    card(QStringLiteral("Goblin boss"), R"({"npc_type":"Villain","ac":"15","hp":21})");
    // The register is still open from the loop above, so settling is enough for it to take in the
    // new rows; no new visit is needed.
    settle();
    for (const int width : {1440, 800}) {
        resizeWindow(width, 800);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString suffix =
                QStringLiteral("_%1_%2").arg(width).arg(mode == ThemeMode::light ? "light" : "dark");
            grab(QStringLiteral("npcs_filled") + suffix);
        }
    }
    // The keyboard's current row shows its ring.
    NpcsScreen* page = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
    page->liteRowsView()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->liteRowsView(), Qt::Key_End);
    QTest::keyClick(page->liteRowsView(), Qt::Key_Up);
    settle();
    // There are three cards, so End goes to row 2 and Up to row 1. The ring is drawn for focus
    // that came from the keyboard, which is why focus is set with the Tab reason.
    ASSERT_EQ(page->liteRowsView()->currentIndex().row(), 1);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("npcs_current_row_") +
             QString::fromLatin1(mode == ThemeMode::light ? "light" : "dark"));
    }
    resizeWindow(1280, 800);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        // The dialog is opened anew for each theme and closed with Cancel, so the typed name
        // starts in an empty field each time and no card is created.
        ASSERT_TRUE(click(QStringLiteral("liteNpcButton")));
        type(QStringLiteral("liteNpcName"), QStringLiteral("Toblen Stonehill"));
        type(QStringLiteral("liteNpcType"), QStringLiteral("Ally"));
        grab(QStringLiteral("npcs_dialog_") +
             QString::fromLatin1(mode == ThemeMode::light ? "light" : "dark"));
        ASSERT_TRUE(click(QStringLiteral("liteNpcCancel")));
        settle();
    }
}

} // namespace
} // namespace rurevuru
