/*
 * Drives the reference screen through its routes and saves screenshots of the hub, the favorites
 * view, the table, the homebrew dialog and the list. The tests sign in and load the sample catalog
 * first, because starring reads entries that must already be stored. They then navigate, wait for
 * a mode or for rows, and hand over to a shared helper that takes the pictures. Assertions check
 * that the screen has reached the intended state; the images themselves are not compared here.
 */
#include "features/reference/catalog_table_page.h"
#include "features/reference/reference_screen.h"
#include "reference_catalog.h"
#include "state/catalog_providers.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "ui/list_row_view.h"
#include "widgets/app_popup_menu.h"

#include <QTest>

namespace rurevuru {
namespace {

// Pictures of the reference screen's modes, in both themes and two widths, to be looked at.
class ReferenceGallery : public test::ScreenFixture
{
protected:
    // Null while the current page is of another type, so the waits below test this pointer before
    // asking for the mode or the table.
    ReferenceScreen* screen() const { return qobject_cast<ReferenceScreen*>(currentPage()); }

    void starFirst(const QString& kind, int count)
    {
        auto query = db().watchCatalog(kind, QString());
        query->start();
        int starred = 0;
        for (const CatalogEntry& entry : query->result()) {
            // The counter is compared before it grows: with a count of 2, entries 0 and 1 are
            // starred and the third one ends the loop. If there are fewer entries than the count,
            // the loop simply runs out.
            if (starred++ == count)
                break;
            db().toggleCatalogFavorite(entry.uuid, false);
        }
    }

    void grabAll(const QString& name)
    {
        // Makes four pictures per name, such as reference_hub_1440_light. The window is left 800
        // wide in the dark theme, so whatever a test does after this call happens in that state.
        for (const int width : {1440, 800}) {
            resizeWindow(width, 900);
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                settle();
                // Running animations are brought to their end, or the picture could catch a
                // half-finished transition.
                test::finishAnimations(&window());
                grab(QStringLiteral("reference_%1_%2_%3")
                         .arg(name)
                         .arg(width)
                         .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
            }
        }
    }
};

TEST_F(ReferenceGallery, HubWithFavorites)
{
    startSignedIn();
    test::loadSampleCatalog(db());
    starFirst(QStringLiteral("spell"), 3);
    starFirst(QStringLiteral("monster"), 2);
    db().addHomebrew(QStringLiteral(R"({"notes":""})"), QStringLiteral("spell"), QStringLiteral("Hex Bolt"));
    go(QStringLiteral("/reference"));
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->mode() == ReferenceMode::Hub; }));
    settle();
    grabAll(QStringLiteral("hub"));
    go(QStringLiteral("/reference?filter=favorites"));
    settle();
    grabAll(QStringLiteral("favorites"));
}

TEST_F(ReferenceGallery, MonsterTableWithEveryColumn)
{
    startSignedIn();
    test::loadSampleCatalog(db());
    starFirst(QStringLiteral("monster"), 2);
    go(QStringLiteral("/reference?filter=srd&kind=monster"));
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->tablePage()->shownRows().rowCount() > 0; }));
    // The menu is opened afresh for each label, and picking the label switches that column on. The
    // check for zero hidden columns below proves that these two were the ones missing.
    for (const QString& label : {QStringLiteral("Attack"), QStringLiteral("Description")}) {
        ASSERT_NE(screen()->tablePage()->openColumnMenu(), nullptr);
        settle();
        ASSERT_TRUE(pickMenu(label));
        settle();
    }
    ASSERT_EQ(screen()->tablePage()->state().hidden().size(), 0);
    grabAll(QStringLiteral("monster_table"));
    ASSERT_TRUE(click(QStringLiteral("catalogTableFavorites")));
    ASSERT_TRUE(screen()->tablePage()->state().favoritesOnly());
    grabAll(QStringLiteral("monster_table_favorites"));
}

TEST_F(ReferenceGallery, KeyboardOnATableRow)
{
    startSignedIn();
    test::loadSampleCatalog(db());
    starFirst(QStringLiteral("monster"), 2);
    go(QStringLiteral("/reference?filter=srd&kind=monster"));
    // Two presses of Down must end on row index 2, so at least three rows have to be shown first.
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->tablePage()->shownRows().rowCount() > 2; }));
    ListRowView* list = screen()->tablePage()->list();
    // The focus is given as if by Tab, since the test goes on to expect the ring that marks
    // keyboard focus.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 2);
    ASSERT_TRUE(list->showsFocusRing());
    grabAll(QStringLiteral("monster_table_focus"));
}

TEST_F(ReferenceGallery, EmptyHomebrewTableAndTheList)
{
    startSignedIn();
    test::loadSampleCatalog(db());
    go(QStringLiteral("/reference?filter=homebrew&kind=spell"));
    // Waits for the mode and not for rows, because this table is meant to be empty and a wait for
    // rows would never end well.
    ASSERT_TRUE(waitUntil([this] { return screen() && screen()->mode() == ReferenceMode::Table; }));
    settle();
    grabAll(QStringLiteral("homebrew_empty"));
    ASSERT_TRUE(click(QStringLiteral("catalogTableCreateFirst")));
    settle();
    grabAll(QStringLiteral("homebrew_dialog"));
    ASSERT_TRUE(click(QStringLiteral("homebrewCancel")));
    settle();
    starFirst(QStringLiteral("spell"), 2);
    // Added after the empty table has been pictured; any earlier and that picture would show a
    // row.
    db().addHomebrew(QStringLiteral(R"({"notes":""})"), QStringLiteral("spell"), QStringLiteral("Hex Bolt"));
    go(QStringLiteral("/reference?kind=spell"));
    settle();
    grabAll(QStringLiteral("list"));
}

} // namespace
} // namespace rurevuru
