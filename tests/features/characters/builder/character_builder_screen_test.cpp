/*
 * Drives the character builder page, where a map of nodes and a panel of options show the same
 * picks, and checks the picks, the view's zoom and pan, and what is saved. The fixture gives the
 * test server its catalog before sign-in, opens the page once the races have arrived, and turns
 * labels and option names into mouse clicks where these are drawn. A click changes the screen's
 * state, the map's scene is then read again, and the tests compare both. Saving is followed into
 * the store or, with no character chosen, into the creator that opens.
 */
#include "support/ui/screen_fixture.h"

#include "map_fit_check.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/builder/builder_header.h"
#include "features/characters/builder/builder_map.h"
#include "features/characters/builder/builder_panel.h"
#include "features/characters/builder/character_builder_screen.h"
#include "features/characters/builder/map_card.h"
#include "features/characters/builder/option_map_page.h"
#include "features/characters/builder/source_group.h"
#include "features/characters/creator/character_creator_screen.h"
#include "server/seed_catalog_record.h"
#include "state/router_state.h"
#include "theme/text_label.h"
#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"
#include "widgets/app_text_field.h"
#include "widgets/zoom_viewport.h"

#include <QApplication>
#include <QGraphicsView>
#include <QTest>
#include <QWheelEvent>

#include <sqlite3.h>

namespace rurevuru {
namespace {

using builder::MapNode;

// Tests name a map node by its label and a panel row by its text. The helpers find where it is
// drawn at that moment, so a tap goes through the same zoom, pan and scrolling as a user's.
class CharacterBuilderScreenTest : public test::ScreenFixture
{
protected:
    // The service hands out the program's own catalog, as the public one does.
    void SetUp() override
    {
        // Runs before the test's body and so before sign-in. The counts checked later, such as 9
        // races and 12 classes, come from this catalog and change with it.
        const server::CatalogRecord seed = server::seedCatalogRecord();
        server.service().setCatalog(seed.entries, seed.favorites, QStringLiteral("2"));
    }

    // Waits for the page and then for the catalog, as the map and the panel have nothing to offer
    // before the races are in. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    CharacterBuilderScreen* open(const QString& location = QStringLiteral("/characters/builder"))
    {
        go(location);
        EXPECT_TRUE(
            waitUntil([this] { return currentPageName() == QStringLiteral("CharacterBuilderScreen"); }));
        auto* screen = qobject_cast<CharacterBuilderScreen*>(currentPage());
        // The seed catalog has nine races.
        EXPECT_TRUE(waitUntil([screen] { return screen->hubItems(QStringLiteral("race")).size() == 9; }));
        settle();
        return screen;
    }

    // Gives the first node with that label, or null when it is not drawn, which the tests use to
    // see whether a fan is open. The pointer leads into the scene's own nodes, so look it up again
    // after a tap or a pick.
    static const MapNode* node(CharacterBuilderScreen* screen, const QString& label)
    {
        for (const MapNode& n : screen->map()->scene().nodes) {
            if (n.label == label)
                return &n;
        }
        return nullptr;
    }

    // The first viewport is the map's zooming widget and the last is the inner widget of its
    // graphics view. Mouse and wheel events go to that inner one, and its size is the visible part
    // of the map.
    static QWidget* surface(CharacterBuilderScreen* screen)
    {
        return screen->map()->viewport()->view()->viewport();
    }

    // A click where the node is drawn now, through the view's zoom and pan.
    bool tapNode(CharacterBuilderScreen* screen, const QString& label)
    {
        // A missing label returns false without a message, so callers wrap the call in
        // ASSERT_TRUE.
        const MapNode* target = node(screen, label);
        if (!target)
            return false;
        // Turns the node's place on the canvas into a point of the view under the current
        // transform. With a pan of 300 down at scale 1, a node at y 54 is tapped at y 354.
        const QPoint at = screen->map()->viewport()->viewPointOf(target->position);
        // A click outside the surface would reach no node and look like a tap without effect, so
        // it is reported with the place and the size.
        if (!surface(screen)->rect().contains(at)) {
            ADD_FAILURE() << label.toStdString() << " is drawn at " << at.x() << "," << at.y() << " outside "
                          << surface(screen)->width() << "x" << surface(screen)->height();
            return false;
        }
        QTest::mouseClick(surface(screen), Qt::LeftButton, {}, at);
        settle();
        return true;
    }

    // Moves in eight steps, each event carrying the left button as held. For a drag by (-40, -30)
    // the first step is rounded to (-5, -4), while the eighth lands on the full distance, so
    // rounding leaves nothing over.
    static void drag(QWidget* on, QPoint from, QPoint by)
    {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + by * i / steps),
                             on->mapToGlobal(QPointF(from + by * i / steps)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(on, &move);
        }
        QTest::mouseRelease(on, Qt::LeftButton, {}, from + by);
    }

    bool tapOption(CharacterBuilderScreen* screen, const QString& name)
    {
        builder::BuilderPanel* panel = screen->panel();
        // Negative when the panel does not list the name, for instance because another hub is open
        // or the filter hides it.
        const int row = panel->rowOf(name);
        if (row < 0)
            return false;
        ListRowView* list = panel->list();
        const QModelIndex index = list->model()->index(row, 0);
        // Has to come before the click: the box of a row scrolled out of view lies outside the
        // viewport, and a click there would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        settle();
        return true;
    }

    // The overview is given as JSON text and set into the sheet as it is, so {"race":"Dwarf"}
    // becomes {"overview":{"race":"Dwarf"}}. It has to be valid JSON on its own.
    Character makeCharacter(const QString& name, const char* overview)
    {
        SheetData sheet(Json::parse(std::string(R"({"overview":)") + overview + "}"));
        return db().createCharacter(false, name, sheet);
    }

    // Settles first, so that a save still under way has finished, then reads the store and not the
    // page. An unknown uuid gives a null value.
    Json storedOverview(const QString& uuid)
    {
        settle();
        const std::optional<Character> character = db().characterByUuid(uuid);
        return character ? json::member(Json::parse(character->sheetJson.toStdString()), "overview") : Json();
    }
};

TEST_F(CharacterBuilderScreenTest, HubsOptionsLeavesAndSubracesAnswerTapsWhereTheyAreDrawn)
{
    startSignedIn();
    resizeWindow(1600, 1000);
    CharacterBuilderScreen* screen = open();
    // The rest relies on the wide layout with the panel at the map's side, which this size gives.
    ASSERT_TRUE(screen->panelBeside());
    EXPECT_EQ(node(screen, QStringLiteral("Race"))->sublabel, QStringLiteral("9 options"));
    EXPECT_EQ(node(screen, QStringLiteral("Class"))->sublabel, QStringLiteral("12 options"));
    // The race hub is open from the start without any tap, so its options are the ones fanned out
    // and listed.
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("race"));
    EXPECT_TRUE(node(screen, QStringLiteral("Half-Orc"))) << "the first six races fan";
    EXPECT_FALSE(node(screen, QStringLiteral("Human")));

    // The you node swallows its taps.
    ASSERT_TRUE(tapNode(screen, QStringLiteral("You")));
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("race"));

    ASSERT_TRUE(tapNode(screen, QStringLiteral("Dwarf")));
    EXPECT_EQ(screen->screenState().racePick, QStringLiteral("Dwarf"));
    // Fetched again, since the pick has changed the scene. The label is the same as before, but
    // the node is now the pick's leaf and no longer an option of the fan.
    const MapNode* leaf = node(screen, QStringLiteral("Dwarf"));
    ASSERT_TRUE(leaf);
    EXPECT_TRUE(leaf->selected);
    // Measured on the canvas, so it does not depend on how the view is zoomed or panned.
    EXPECT_EQ(leaf->position, QPointF(600, 54));
    EXPECT_FALSE(node(screen, QStringLiteral("Elf"))) << "a pick closes the option fan";

    // The subraces fan above the canvas; a drag brings them into view.
    const MapNode* hill = node(screen, QStringLiteral("Hill Dwarf"));
    ASSERT_TRUE(hill);
    // The canvas begins at y 0, so a negative y lies above its top edge, out of view until the map
    // is dragged down.
    EXPECT_LT(hill->position.y(), 0);
    // The identity transform puts the canvas's origin at the view's corner at scale 1, so the drag
    // below adds its distance to zero and ends at 300.
    screen->map()->viewport()->setTransform(QTransform());
    drag(surface(screen), QPoint(300, 150), QPoint(0, 300));
    EXPECT_DOUBLE_EQ(screen->transform().dy(), 300);
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Hill Dwarf")));
    EXPECT_EQ(screen->screenState().subracePick, QStringLiteral("Hill Dwarf"));
    EXPECT_TRUE(node(screen, QStringLiteral("Hill Dwarf"))->selected);
    // Press and release at one spot must count as a tap and not as a drag, or each pick would
    // shift the map a little.
    EXPECT_DOUBLE_EQ(screen->transform().dy(), 300) << "a tap does not pan";

    // A hub opens its fan; the race leaf stays.
    drag(surface(screen), QPoint(500, 400), QPoint(-200, -300));
    // The drag before this took back the 300 downwards, to bring the lower part of the map into
    // view again. tapNode reports it if the hub were still outside.
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Class")));
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("class"));
    EXPECT_TRUE(node(screen, QStringLiteral("Barbarian")));
    EXPECT_TRUE(node(screen, QStringLiteral("Dwarf")));
    // The leaf opens its hub again, and the same race again clears the subrace.
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Dwarf")));
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("race"));
    // Picked in the panel this time. Tapping the leaf only opened the hub; choosing the race anew
    // is what drops the subrace.
    ASSERT_TRUE(tapOption(screen, QStringLiteral("Dwarf")));
    EXPECT_FALSE(screen->screenState().subracePick);
}

TEST_F(CharacterBuilderScreenTest, FilterAndSourceNarrowThePanelButNeverThePicks)
{
    startSignedIn();
    CharacterBuilderScreen* screen = open();
    builder::BuilderPanel* panel = screen->panel();
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Race"));
    // Picked before the list is narrowed, so that the pick is one that neither the filter nor the
    // source lets through later.
    ASSERT_TRUE(tapOption(screen, QStringLiteral("Elf")));
    EXPECT_EQ(screen->screenState().racePick, QStringLiteral("Elf"));

    ASSERT_TRUE(type(QStringLiteral("builderFilter"), QStringLiteral("half")));
    settle();
    // Three of the nine races pass the filter. The hub's count on the map does not follow the
    // filter, but it does follow the source, as the 0 further down shows.
    EXPECT_EQ(panel->list()->model()->rowCount(), 3);
    EXPECT_EQ(node(screen, QStringLiteral("Race"))->sublabel, QStringLiteral("9 options"))
        << "before the filter";
    EXPECT_TRUE(node(screen, QStringLiteral("Elf"))) << "a filtered-out pick keeps its leaf";

    auto* group = get<builder::SourceGroup>(QStringLiteral("sourceGroup"));
    // The segments count from 0, and a click on the second one chooses homebrew, as the state
    // shows.
    QTest::mouseClick(group, Qt::LeftButton, {}, group->segmentRect(1).center());
    settle();
    EXPECT_EQ(screen->screenState().source, QStringLiteral("homebrew"));
    // There is no homebrew race yet, so the panel has to say so in place of an empty list.
    EXPECT_TRUE(panel->emptyLabel()->isVisible());
    EXPECT_EQ(node(screen, QStringLiteral("Race"))->sublabel, QStringLiteral("0 options"));
    EXPECT_TRUE(node(screen, QStringLiteral("Elf")));
    // The Elf leaf is one of these eight nodes. Its subraces would raise the number, so the count
    // shows that they are gone.
    EXPECT_TRUE(screen->map()->scene().nodes.size() == 8U) << "no subraces for a pick the source hides";

    // Stored while the page is open, so the row has to come from the store's change and not from a
    // new visit. The name contains "half" and passes the filter still set.
    db().addHomebrew(QStringLiteral(R"({"size":"Small","speed":25})"), QStringLiteral("race"),
                     QStringLiteral("Halfelk"));
    ASSERT_TRUE(waitUntil([&] { return panel->list()->model()->rowCount() == 1; }));
    EXPECT_FALSE(panel->emptyLabel()->isVisible());
    // The line is put together from the name, the size and the speed of the stored data, where 25
    // becomes "25 ft.".
    EXPECT_EQ(panel->list()->model()->index(0, 0).data(ListRowDetailRole).toString(),
              QStringLiteral("Halfelk / Small · 25 ft."));
    // New data must not clear what the user typed or picked.
    EXPECT_EQ(get<AppTextField>(QStringLiteral("builderFilter"))->text(), QStringLiteral("half"));
    EXPECT_EQ(screen->screenState().racePick, QStringLiteral("Elf"));
}

// The map opens readable and "Reset view" brings that view back, also after a pick fans its
// subraces above the canvas: whole where the whole diagram reads, else as wide as the view at
// no less than the readable scale, around the open hub. At 1440 (the pins rail open) and at
// 800 the diagram needs panning; at 800 the map has the page's height.
TEST_F(CharacterBuilderScreenTest, TheMapOpensAndResetsReadable)
{
    startSignedIn();
    for (const QSize size : {QSize(1440, 878), QSize(1600, 1000), QSize(800, 878)}) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        // Leaves the builder first, so that each size opens a new page. A page kept from the turn
        // before would have been opened at another size.
        go(QStringLiteral("/characters"));
        settle();
        CharacterBuilderScreen* screen = open();
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "on opening";
        // Labels of 10 pixels at least, at 1440 with the pins rail open as at 800.
        EXPECT_GE(screen->map()->viewport()->scale(), builder::ZoomableMap::kReadableScale - 1e-9);
        // Kept as the target for the reset. It is taken before anything moves the view.
        const QTransform opened = screen->transform();
        ASSERT_TRUE(click(QStringLiteral("builderZoomIn")));
        drag(surface(screen), QPoint(200, 200), QPoint(-40, -30));
        // Without a view that has really moved, the comparison after the reset would prove
        // nothing.
        ASSERT_NE(screen->transform(), opened);
        ASSERT_TRUE(click(QStringLiteral("builderResetView")));
        EXPECT_EQ(screen->transform(), opened) << "Reset view returns to the view the map opened with";
        // The pick adds subraces above the canvas, so the reset need not give the first transform
        // again. From here the test asks for a readable fit.
        ASSERT_TRUE(tapOption(screen, QStringLiteral("Dwarf")));
        ASSERT_TRUE(click(QStringLiteral("builderZoomIn")));
        ASSERT_TRUE(click(QStringLiteral("builderResetView")));
        EXPECT_TRUE(node(screen, QStringLiteral("Hill Dwarf")));
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "after Reset view";
    }
}

// On a display, which sizes the window and its parts in its own order, the map opens and
// resets as readable as offscreen.
TEST_F(CharacterBuilderScreenTest, TheMapOpensReadableInARealWindow)
{
    // GTEST_SKIP ends the test here, so nothing below runs without a display.
    if (!onRealDisplay())
        GTEST_SKIP() << "needs a window on an X display (ctest -L real_window)";
    startSignedIn();
    for (const QSize size : {QSize(1440, 878), QSize(800, 878)}) {
        SCOPED_TRACE(size.width());
        resizeRealWindow(size.width(), size.height());
        go(QStringLiteral("/characters"));
        settle();
        CharacterBuilderScreen* screen = open();
        // A window system applies a new size in its own time, so the fit is waited for and not
        // checked at once. On a timeout the fit is worked out once more for its message.
        EXPECT_TRUE(waitUntil([screen] { return bool(test::fitsReadably(screen->map())); }))
            << test::fitsReadably(screen->map()).message();
        ASSERT_TRUE(click(QStringLiteral("builderZoomIn")));
        ASSERT_TRUE(click(QStringLiteral("builderResetView")));
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "after Reset view";
    }
}

// In the narrow shell's column the map has the height the page shows under the header,
// fitted on opening, with the panel whole under it; the page scrolls to the panel.
TEST_F(CharacterBuilderScreenTest, TheNarrowColumnKeepsTheMapUsable)
{
    startSignedIn();
    // The same width comes at two heights and a wider window follows, so the map's height is
    // checked against more than one page height.
    for (const QSize size : {QSize(800, 878), QSize(800, 700), QSize(900, 1000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size.width(), size.height());
        go(QStringLiteral("/characters"));
        settle();
        CharacterBuilderScreen* screen = open();
        ASSERT_FALSE(screen->panelBeside());
        // The page's height less the header's and a fixed 44 pixels, from 2 * 16 + 12.
        const int pageRoom = screen->height() - 2 * 16 - screen->header()->height() - 12;
        // On a page too low for it the map keeps kColumnMapHeight and does not shrink further, and
        // the panel below is reached by scrolling.
        EXPECT_EQ(screen->mapCard()->height(), std::max(builder::kColumnMapHeight, pageRoom))
            << "the map takes the height the page shows";
        EXPECT_GE(screen->map()->viewport()->view()->height(), 300);
        EXPECT_TRUE(screen->map()->viewport()->isFitted());
        EXPECT_TRUE(test::fitsReadably(screen->map()));
        EXPECT_GE(screen->panel()->y(), screen->mapCard()->geometry().bottom()) << "the panel covers the map";
        // The panel keeps at least its own smallest height, so the tall map does not squeeze it.
        EXPECT_GE(screen->panel()->height(), screen->panel()->minimumSizeHint().height());
    }
}

TEST_F(CharacterBuilderScreenTest, ZoomButtonsWheelAndDragMoveTheViewWithinItsLimits)
{
    startSignedIn();
    CharacterBuilderScreen* screen = open();
    ZoomViewport* viewport = screen->map()->viewport();
    // The view the map opened with, which the reset below has to give back.
    const QTransform fitted = screen->transform();
    // From 100 % with the canvas's origin at the view's corner.
    viewport->setTransform(QTransform());
    drag(surface(screen), QPoint(200, 200), QPoint(-40, -30));
    const QTransform panned = screen->transform();
    ASSERT_DOUBLE_EQ(panned.dx(), -40);

    // Powers of 1.18, the factor of one press: 1.18, 1.18 * 1.18 = 1.3924, and 1.3924 * 1.18 =
    // 1.643032. The pan of -40 stays, because the buttons scale about the content's origin.
    const double expected[] = {1.18, 1.3924, 1.643032};
    for (double scale : expected) {
        ASSERT_TRUE(click(QStringLiteral("builderZoomIn")));
        EXPECT_NEAR(viewport->scale(), scale, 1e-6);
        EXPECT_DOUBLE_EQ(screen->transform().dx(), -40) << "the content's origin stays";
    }
    // The second button for zooming in shares the limit. A step that would pass it is dropped
    // whole, so the scale stays and does not stop at the limit itself.
    ASSERT_TRUE(click(QStringLiteral("builderFabZoomIn")));
    EXPECT_NEAR(viewport->scale(), 1.643032, 1e-6) << "1.94 would pass the limit: refused";
    ASSERT_TRUE(click(QStringLiteral("builderResetView")));
    EXPECT_EQ(screen->transform(), fitted) << "reset fits the map as it opened";
    viewport->setTransform(QTransform());

    // Powers of 1 / 1.18, written to six decimals, which is why the tolerance is wider than for
    // zooming in.
    const double outward[] = {0.847458, 0.718184, 0.608631};
    for (double scale : outward) {
        ASSERT_TRUE(click(QStringLiteral("builderFabZoomOut")));
        EXPECT_NEAR(viewport->scale(), scale, 1e-5);
    }
    // One more step would give about 0.5158, below the lower limit. zoomBy answers false when it
    // refuses a step.
    EXPECT_FALSE(screen->zoomBy(1 / 1.18));
    viewport->setTransform(QTransform());

    // The wheel zooms about the pointer: the spot under it stays.
    const QPointF pointer(300, 200);
    // The canvas point under the pointer is taken before the wheel turns, so that its place
    // afterwards can be compared.
    const QPointF spot = viewport->contentPointAt(pointer);
    QWheelEvent wheel(pointer, surface(screen)->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface(screen), &wheel);
    // A wheel delta of 120 scales by 1.2, not by the 1.18 of the buttons.
    EXPECT_NEAR(viewport->scale(), 1.2, 1e-9);
    // The view reports whole pixels, so a small difference from rounding is allowed.
    EXPECT_LE((viewport->viewPointOf(spot) - pointer.toPoint()).manhattanLength(), 2);

    // Panning stops 400 past the canvas's edges.
    viewport->setTransform(QTransform());
    drag(surface(screen), QPoint(100, 100), QPoint(1500, 1500));
    EXPECT_DOUBLE_EQ(screen->transform().dx(), 400);
    EXPECT_DOUBLE_EQ(screen->transform().dy(), 400);
    // From 400 this drag would lead to -2600, far past the other limit.
    drag(surface(screen), QPoint(400, 300), QPoint(-3000, -3000));
    const QSize view = surface(screen)->size();
    // At scale 1 the canvas ends at 1200 by 900, and 400 more may show beyond it, giving 1600 and
    // 1300. A view 800 wide therefore stops at -(1600 - 800) = -800.
    EXPECT_DOUBLE_EQ(screen->transform().dx(), -(1600.0 - view.width()));
    EXPECT_DOUBLE_EQ(screen->transform().dy(), -(1300.0 - view.height()));
}

TEST_F(CharacterBuilderScreenTest, LoadsAndSavesACharactersPicks)
{
    startSignedIn();
    // Each part of the overview has its role in the save below: the race and the class name
    // change, the subrace is cleared, and the background and the level must stay.
    const Character ayla = makeCharacter(
        QStringLiteral("Ayla"),
        R"({"race":"Elf","subrace":"High Elf","background":"Sage","classes":[{"name":"Wizard","level":3}]})");
    // A name in lower case, for the sorting of the character list.
    const Character bo = makeCharacter(QStringLiteral("bo"), R"({"race":"Dwarf"})");
    CharacterBuilderScreen* screen = open(QStringLiteral("/characters/builder?id=") + ayla.uuid);
    EXPECT_FALSE(screen->screenState().characterUuid) << "the builder reads no query";
    EXPECT_TRUE(node(screen, QStringLiteral("You")));

    // Choosing the character in the list is what loads the picks; the id in the address above had
    // no effect.
    ASSERT_TRUE(choose(QStringLiteral("builderCharacterSelect"), QStringLiteral("Ayla")));
    settle();
    EXPECT_EQ(screen->screenState().racePick, QStringLiteral("Elf"));
    EXPECT_EQ(screen->screenState().classPick, QStringLiteral("Wizard"));
    EXPECT_TRUE(node(screen, QStringLiteral("Ayla"))) << "the centre names the character";
    EXPECT_TRUE(node(screen, QStringLiteral("High Elf"))) << "the race leaf fans its subraces";

    // The panel lists the options of the open hub, so the hub has to be opened before an option of
    // it can be tapped.
    screen->openHub(QStringLiteral("class"));
    settle();
    ASSERT_TRUE(tapOption(screen, QStringLiteral("Cleric")));
    screen->openHub(QStringLiteral("race"));
    settle();
    ASSERT_TRUE(tapOption(screen, QStringLiteral("Dwarf")));
    ASSERT_TRUE(click(QStringLiteral("builderSave")));
    Json overview = storedOverview(ayla.uuid);
    EXPECT_EQ(overview["race"], "Dwarf");
    // The subrace is stored as an empty string, so the key stays in the overview.
    EXPECT_EQ(overview["subrace"], "") << "a Dwarf does not stay a High Elf";
    EXPECT_EQ(overview["background"], "Sage");
    // Only the class's name is replaced. The level of 3 belongs to the sheet and is kept.
    EXPECT_EQ(overview["classes"], Json::parse(R"([{"name":"Cleric","level":3}])"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Character builder picks saved"));

    // A failed write shows its message and changes nothing.
    ASSERT_EQ(sqlite3_exec(db().ready(),
                           "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.characters "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    advance(std::chrono::seconds(5));
    ASSERT_TRUE(tapOption(screen, QStringLiteral("Gnome")));
    ASSERT_TRUE(click(QStringLiteral("builderSave")));
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full"))) << snackBarText().toStdString();
    // Read from the store, where the race saved before still stands although the page now shows
    // Gnome as picked.
    EXPECT_EQ(storedOverview(ayla.uuid)["race"], "Dwarf");
    ASSERT_EQ(sqlite3_exec(db().ready(), "DROP TRIGGER refuse;", nullptr, nullptr, nullptr), SQLITE_OK);

    // The list is sorted by name in lower case; Catalog only clears the sheet's picks.
    ASSERT_TRUE(choose(QStringLiteral("builderCharacterSelect"), QStringLiteral("bo")));
    settle();
    EXPECT_EQ(screen->screenState().characterUuid, bo.uuid);
    // Dwarf came from bo's sheet, so it leaves together with the character.
    ASSERT_TRUE(choose(QStringLiteral("builderCharacterSelect"), QStringLiteral("Catalog only")));
    settle();
    EXPECT_FALSE(screen->screenState().characterUuid);
    EXPECT_FALSE(screen->screenState().racePick);
}

TEST_F(CharacterBuilderScreenTest, CatalogOnlySaveOpensTheCreatorWithThePicks)
{
    startSignedIn();
    // No character is chosen here, so there is no sheet to save into, and the save button leads to
    // the creator.
    CharacterBuilderScreen* screen = open();
    // The picks are set on the screen itself, since taps have their own test and only what is
    // handed on matters here.
    screen->setPick(QStringLiteral("race"), QStringLiteral("Elf"));
    screen->setSubrace(QStringLiteral("High Elf"));
    screen->setPick(QStringLiteral("background"), QStringLiteral("Sage"));
    screen->setPick(QStringLiteral("skill"), QStringLiteral("Stealth"));
    settle();
    ASSERT_TRUE(click(QStringLiteral("builderSave")));
    ASSERT_TRUE(
        waitUntil([this] { return find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen")); }));
    const CharacterCreatorOptions& options =
        find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen"))->state().options();
    EXPECT_EQ(options.initialRace, QStringLiteral("Elf"));
    // No class was picked, and that arrives as an empty optional, apart from a name that is merely
    // blank.
    EXPECT_FALSE(options.initialClass);
    EXPECT_EQ(options.initialBackground, QStringLiteral("Sage"));
    EXPECT_FALSE(options.asNpc);
    // The creator opens over the builder, which stays the current page beneath it.
    EXPECT_EQ(currentPageName(), QStringLiteral("CharacterBuilderScreen"));
}

TEST_F(CharacterBuilderScreenTest, NewCharacterAndActionGuildLeaveThePicksAsTheyAre)
{
    startSignedIn();
    const Character ayla = makeCharacter(QStringLiteral("Ayla"), R"({"race":"Elf"})");
    open();
    ASSERT_TRUE(click(QStringLiteral("builderNewCharacter")));
    auto* creator = find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen"));
    ASSERT_TRUE(creator);
    // This button starts from nothing, while the save button above hands the picks over.
    EXPECT_FALSE(creator->state().options().initialRace);
    // The creator has to be closed first, since it lies over the button clicked next.
    creator->cancel();
    settle();

    ASSERT_TRUE(click(QStringLiteral("builderActionGuild")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters/action-guild"); }));
    // With no character chosen the address carries no id at all. Once Ayla is chosen, the same
    // button adds her uuid, as the end of the test shows.
    EXPECT_FALSE(state().read(routerProvider).location().queryValue(QStringLiteral("id")));

    // The button has left the builder, so the page is opened again and the character is chosen on
    // the new one.
    CharacterBuilderScreen* screen = open();
    ASSERT_TRUE(choose(QStringLiteral("builderCharacterSelect"), QStringLiteral("Ayla")));
    settle();
    ASSERT_EQ(screen->screenState().characterUuid, ayla.uuid);
    ASSERT_TRUE(click(QStringLiteral("builderActionGuild")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters/action-guild"); }));
    EXPECT_EQ(state().read(routerProvider).location().queryValue(QStringLiteral("id")), ayla.uuid);
}

} // namespace
} // namespace rurevuru
