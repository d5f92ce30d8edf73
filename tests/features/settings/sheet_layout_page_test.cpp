/*
 * Checks how the order of the character sheet's sections is edited: first the list widget's drop
 * rule by itself, then the settings page driven by clicks and a real mouse drag. The page works on
 * a pending copy of the order; Save writes it to the provider and the settings table, while Reset
 * or leaving the page drops it. The tests therefore keep comparing what the page shows with what
 * is stored. The last two cover a saved order reaching an opened sheet, and a database that
 * refuses the write.
 */
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "features/settings/sheet_layout_page.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/sheet_layout_order.h"
#include "features/settings/settings_panel_wait.h"

#include <QTest>

#include <sqlite3.h>

namespace rurevuru {
namespace {

TEST(ArrangeSectionsDrop, TheDropIndexCountsBeforeTheRowIsTakenOut)
{
    const QStringList start = {"a", "b", "c", "d", "e", "f"};
    struct Case
    {
        // Here "to" names a gap between rows, 0 to 6 for six rows, with 6 lying after the last.
        // For 2 to 5, taking "c" out shifts the later rows up by one, so it is put back at index
        // 4.
        int from, to;
        QStringList expected;
    };
    const QList<Case> cases{
        {2, 5, {"a", "b", "d", "e", "c", "f"}}, // the third row below the fifth ends fifth
        {2, 6, {"a", "b", "d", "e", "f", "c"}}, // below the last
        {4, 1, {"a", "e", "b", "c", "d", "f"}}, // moving up takes the index as it is
        {0, 0, start},
        {3, 3, start},
        {3, 4, start}, // just below itself
        {0, 7, start}, // out of range: nothing
        {-1, 2, start},
    };
    for (const Case& c : cases) {
        ArrangeSectionsList list(start);
        int moves = 0;
        QObject::connect(&list, &ArrangeSectionsList::moved, [&moves] { ++moves; });
        list.drop(c.from, c.to);
        EXPECT_EQ(list.order(), c.expected) << c.from << " -> " << c.to;
        // The signal follows the range, not the result: 3 to 4 leaves the order alone and still
        // counts one move, while 0 to 7 and -1 to 2 count none.
        EXPECT_EQ(moves, c.from >= 0 && c.from < 6 && c.to <= 6 ? 1 : 0) << c.from << " -> " << c.to;
    }
}

class SheetLayoutPageTest : public test::SheetScreenFixture
{
protected:
    void open()
    {
        go(QStringLiteral("/settings/sheet-layout"));
        test::waitForSettingsPanel();
    }
    SheetLayoutPage* page() { return get<SheetLayoutPage>(QStringLiteral("SheetLayoutPage")); }
    QStringList shown() { return get<ArrangeSectionsList>(QStringLiteral("sheetLayoutList"))->order(); }
    // Read from the provider and not from the page, so an unsaved order doesn't show here.
    QStringList storedOrder() { return state().read(sheetLayoutOrderProvider).get(); }
    // Drags one row's grip to just above the bottom edge of another row, which picks the gap below
    // that row. Both arguments are current row positions, so dragGrip(2, 4) amounts to drop(2, 5)
    // and the row ends at index 4.
    void dragGrip(int from, int belowRow)
    {
        QWidget* grip = get(QStringLiteral("arrangeGrip_%1").arg(from));
        QWidget* target = get(QStringLiteral("arrangeRow_%1").arg(belowRow));
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        // The events go to the grip even when the pointer is far outside it, so the target point
        // has to be turned into the grip's own coordinates.
        QTest::mouseMove(grip, grip->mapFromGlobal(target->mapToGlobal(QPoint(20, target->height() - 2))));
        QTest::mouseRelease(grip, Qt::LeftButton, {},
                            grip->mapFromGlobal(target->mapToGlobal(QPoint(20, target->height() - 2))));
        settle();
    }
};

TEST_F(SheetLayoutPageTest, ArrowsAndTheGripMoveRowsOnACopyThatOnlySaveStores)
{
    startSignedIn();
    open();
    const QStringList start = defaultSheetLayoutOrder();
    ASSERT_EQ(shown(), start);
    EXPECT_FALSE(get(QStringLiteral("arrangeUp_0"))->isEnabled());
    // The default order has 15 entries, so 14 is the last row.
    EXPECT_FALSE(get(QStringLiteral("arrangeDown_14"))->isEnabled());
    EXPECT_TRUE(get(QStringLiteral("arrangeDown_0"))->isEnabled());
    QWidget* firstRow = get(QStringLiteral("arrangeRow_0"));

    click(QStringLiteral("arrangeDown_0"));
    QStringList expected = start;
    expected.move(0, 1);
    EXPECT_EQ(shown(), expected);
    EXPECT_TRUE(page()->hasPendingOrder());
    EXPECT_EQ(storedOrder(), start);
    // The numbers in these names follow the position, not the entry: the first two entries have
    // changed places, yet arrangeRow_0 still finds the same widget.
    EXPECT_EQ(get(QStringLiteral("arrangeRow_0")), firstRow) << "rows are moved, not rebuilt";

    // The third row dropped below the fifth ends fifth.
    dragGrip(2, 4);
    // QStringList::move takes the final index, so this is 4 where the list's drop would be given
    // 5.
    expected.move(2, 4);
    EXPECT_EQ(shown(), expected);

    // A stored change meanwhile does not replace the unsaved order.
    state().read(sheetLayoutOrderProvider).setOrder({QStringLiteral("notes")});
    settle();
    EXPECT_EQ(shown(), expected);

    click(QStringLiteral("sheetLayoutSave"));
    EXPECT_EQ(storedOrder(), expected);
    // The setting is compared as text: a JSON array with no spaces, in the order shown.
    EXPECT_EQ(db().getSetting(QStringLiteral("sheet_layout_order"), {}),
              QStringLiteral("[\"") + expected.join(QStringLiteral("\",\"")) + QStringLiteral("\"]"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Character sheet layout saved."));
    EXPECT_FALSE(page()->hasPendingOrder());
    // Saving without a change stores the order again.
    state().read(sheetLayoutOrderProvider).setOrder(start);
    settle();
    EXPECT_EQ(shown(), start) << "without an unsaved order the page follows the stored one";
    click(QStringLiteral("sheetLayoutSave"));
    EXPECT_EQ(storedOrder(), start);
}

TEST_F(SheetLayoutPageTest, ResetAsksAndCancelKeepsTheUnsavedOrder)
{
    startSignedIn();
    QStringList moved = defaultSheetLayoutOrder();
    // Storing a non-default order first makes three different ones: the default, the stored and
    // the unsaved. Each check below can then tell which of them it is looking at.
    moved.move(14, 0);
    state().read(sheetLayoutOrderProvider).setOrder(moved);
    open();
    EXPECT_EQ(shown(), moved);
    click(QStringLiteral("arrangeDown_0"));
    const QStringList working = shown();
    click(QStringLiteral("sheetLayoutReset"));
    ASSERT_TRUE(cancelConfirm());
    EXPECT_EQ(shown(), working);
    EXPECT_TRUE(page()->hasPendingOrder());
    EXPECT_EQ(storedOrder(), moved);

    click(QStringLiteral("sheetLayoutReset"));
    ASSERT_TRUE(confirm());
    settle();
    EXPECT_EQ(storedOrder(), defaultSheetLayoutOrder());
    EXPECT_EQ(shown(), defaultSheetLayoutOrder());
    EXPECT_FALSE(page()->hasPendingOrder());
    EXPECT_EQ(snackBarText(), QStringLiteral("Character sheet layout reset to default."));
}

TEST_F(SheetLayoutPageTest, LeavingDropsTheUnsavedOrderAndASavedOrderReachesTheSheet)
{
    startSignedIn();
    const QString uuid = createSheet(SheetData(Json::object()));
    open();
    // An unsaved edit, made only to be lost when the page is left.
    click(QStringLiteral("arrangeUp_1"));
    go(QStringLiteral("/settings/about"));
    test::waitForSettingsPanel();
    EXPECT_EQ(storedOrder(), defaultSheetLayoutOrder());
    open();
    EXPECT_EQ(shown(), defaultSheetLayoutOrder());

    // The change log first, saved: the sheet shows it first.
    for (int i = 14; i > 0; --i)
        click(QStringLiteral("arrangeUp_%1").arg(i));
    ASSERT_EQ(shown().first(), QStringLiteral("changelog"));
    click(QStringLiteral("sheetLayoutSave"));
    CharacterSheetScreen* sheet = openSheet(uuid);
    ASSERT_NE(sheet, nullptr);
    // Calling first() on an empty list is not allowed, so the test has to stop here if there are
    // no sections.
    ASSERT_FALSE(sheet->visibleSections().isEmpty());
    EXPECT_EQ(sheet->visibleSections().first(), QStringLiteral("changelog"));
}

TEST_F(SheetLayoutPageTest, AnUnreadableSettingShowsTheDefaultAndAFailingStoreKeepsTheCopy)
{
    startSignedIn();
    db().setSetting(QStringLiteral("sheet_layout_order"), QStringLiteral("not json"));
    open();
    EXPECT_EQ(shown(), defaultSheetLayoutOrder());

    click(QStringLiteral("arrangeDown_0"));
    const QStringList working = shown();
    // Both ways of writing the row are refused, so the save fails whether it inserts or updates.
    // The triggers must come after the setting above, which they would also refuse. Being
    // temporary, they belong to this connection alone and vanish with it.
    for (const char* sql : {"CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON main.app_settings "
                            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                            "CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON main.app_settings "
                            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"})
        ASSERT_EQ(sqlite3_exec(db().ready(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    click(QStringLiteral("sheetLayoutSave"));
    EXPECT_NE(snackBarText(), QStringLiteral("Character sheet layout saved."));
    EXPECT_TRUE(page()->hasPendingOrder());
    EXPECT_EQ(shown(), working);
}

} // namespace
} // namespace rurevuru
