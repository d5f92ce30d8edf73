/*
 * Drives the action guild screen in a test window against the seed catalog: the map of hubs with
 * the open hub's options fanned out, the panel that lists them, and the way on to the character
 * builder. open() waits until the page and its catalog are there, and the tap helpers turn a node
 * or a list item into a mouse click. Map and panel share one screen state of open hub, pins,
 * filter, source and character, so tests change it on one side and look for it on the other. The
 * later tests check sizes and readability at set window sizes.
 */
#include "support/ui/screen_fixture.h"

#include "../builder/map_fit_check.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/builder/option_map_page.h"
#include "features/characters/builder/source_group.h"
#include "features/characters/guild/action_guild_screen.h"
#include "features/characters/guild/guild_map.h"
#include "features/characters/guild/guild_map_card.h"
#include "features/characters/guild/guild_map_layout.h"
#include "features/characters/guild/guild_panel.h"
#include "server/seed_catalog_record.h"
#include "state/router_state.h"
#include "theme/text_label.h"
#include "ui/list_row_view.h"
#include "widgets/app_select.h"
#include "widgets/zoom_viewport.h"

#include <QGraphicsView>
#include <QTest>

namespace rurevuru {
namespace {

using guild::MapNode;

class ActionGuildScreenTest : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        const server::CatalogRecord seed = server::seedCatalogRecord();
        server.service().setCatalog(seed.entries, seed.favorites, QStringLiteral("2"));
    }

    // The page has to be current before the cast, and a filled spell list stands for the catalog
    // having arrived; without that wait the option counts on the map could be read too early.
    ActionGuildScreen* open(const QString& location = QStringLiteral("/characters/action-guild"))
    {
        go(location);
        EXPECT_TRUE(waitUntil([this] { return currentPageName() == QStringLiteral("ActionGuildScreen"); }));
        auto* screen = qobject_cast<ActionGuildScreen*>(currentPage());
        EXPECT_TRUE(waitUntil([screen] { return !screen->catalogOf(QStringLiteral("spell")).empty(); }));
        settle();
        return screen;
    }

    // Gives null when no node has the label, which tests use to show that an option is not drawn.
    // The pointer leads into the scene's own list, so look the node up again after a tap that may
    // rebuild the scene.
    static const MapNode* node(ActionGuildScreen* screen, const QString& label)
    {
        for (const MapNode& n : screen->map()->scene().nodes) {
            if (n.label == label)
                return &n;
        }
        return nullptr;
    }

    // The centre is the last node of the scene; its label is the character's name, or Your turn
    // when no listed character is chosen.
    static QString centre(ActionGuildScreen* screen) { return screen->map()->scene().nodes.back().label; }

    // A click at a content point, panning it into the middle of the view when it lies outside.
    bool tapAt(ActionGuildScreen* screen, const QPointF& contentPoint)
    {
        ZoomViewport* viewport = screen->map()->viewport();
        QWidget* surface = viewport->view()->viewport();
        if (!surface->rect().contains(viewport->viewPointOf(contentPoint))) {
            const QPointF middle = QRectF(surface->rect()).center();
            // A plain shift, so the zoom goes back to 1 as well. With the middle at (400, 300) and
            // the point at (1000, 50) it moves by (-600, 250), which puts the point on the middle.
            viewport->setTransform(
                QTransform::fromTranslate(middle.x() - contentPoint.x(), middle.y() - contentPoint.y()));
            settle();
        }
        // Worked out anew, because the pan above moves the point; one that still lies outside
        // fails here rather than as a click that hits nothing.
        const QPoint at = viewport->viewPointOf(contentPoint);
        if (!surface->rect().contains(at)) {
            ADD_FAILURE() << "drawn at " << at.x() << "," << at.y() << " outside the view";
            return false;
        }
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        settle();
        return true;
    }

    // A click on a part of the node that no node drawn later covers.
    bool tapNode(ActionGuildScreen* screen, const QString& label)
    {
        const MapNode* target = node(screen, label);
        if (!target)
            return false;
        const QRectF box = guild::guildNodeRect(*target);
        // Tries points 4 pixels apart, starting 2 inside the edges, and clicks the first at which
        // nodeAt() finds this very node, compared by address.
        for (double y = box.top() + 2; y < box.bottom(); y += 4) {
            for (double x = box.left() + 2; x < box.right(); x += 4) {
                if (guild::nodeAt(screen->map()->scene(), {x, y}) == target)
                    return tapAt(screen, {x, y});
            }
        }
        ADD_FAILURE() << label.toStdString() << " is covered whole";
        return false;
    }

    // Finds the row by item id and gives false when the panel's list lacks it. The list scrolls
    // first, because a row out of sight has its rectangle outside the viewport and the click would
    // miss.
    bool tapOption(ActionGuildScreen* screen, const QString& itemId)
    {
        guild::GuildPanel* panel = screen->panel();
        const int row = panel->rowOf(itemId);
        if (row < 0)
            return false;
        ListRowView* list = panel->list();
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        settle();
        return true;
    }

    Character makeCharacter(const QString& name)
    {
        SheetData sheet(Json::parse(R"({"overview":{}})"));
        return db().createCharacter(false, name, sheet);
    }

    QString routedId()
    {
        return state().read(routerProvider).location().queryValue(QStringLiteral("id")).value_or("none");
    }
};

TEST_F(ActionGuildScreenTest, TheRouteIdNamesTheCentreWhenListed)
{
    startSignedIn();
    const Character ayla = makeCharacter(QStringLiteral("Ayla"));
    ActionGuildScreen* screen = open(QStringLiteral("/characters/action-guild?id=%20") + ayla.uuid);
    // open() waits for the catalog alone, so the character's name is waited for here. The %20
    // before the id is a blank that must be trimmed for the id to match.
    ASSERT_TRUE(waitUntil([&] { return centre(screen) == QStringLiteral("Ayla"); }));
    EXPECT_EQ(screen->panel()->characterSelect()->value().toString(), ayla.uuid);

    for (const QString& location : {QStringLiteral("/characters/action-guild?id=%20%20"),
                                    QStringLiteral("/characters/action-guild?id=not-listed")}) {
        // Leaves the page first; otherwise open() would find the page's name already right and
        // could go on with the old screen.
        go(QStringLiteral("/characters"));
        screen = open(location);
        EXPECT_EQ(centre(screen), QStringLiteral("Your turn")) << location.toStdString();
    }
    // An unlisted id matches no option yet still reaches the builder.
    EXPECT_EQ(screen->screenState().characterUuid, QStringLiteral("not-listed"));
    EXPECT_EQ(screen->panel()->characterSelect()->value().toString(), QStringLiteral("not-listed"));
    ASSERT_TRUE(click(QStringLiteral("guildOpenBuilderButton")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters/builder"); }));
    EXPECT_EQ(routedId(), QStringLiteral("not-listed"));

    // Whatever the address held reaches the builder as the one id, never as another key.
    open(QStringLiteral("/characters/action-guild?id=a%26edit%3D1%23top"));
    // The address decodes to the id a&edit=1#top. Unless it is escaped again on the way to the
    // builder, the & would start a second key named edit and the # would cut off the rest.
    ASSERT_TRUE(click(QStringLiteral("guildBuilderButton")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters/builder"); }));
    EXPECT_EQ(routedId(), QStringLiteral("a&edit=1#top"));
    EXPECT_FALSE(state().read(routerProvider).location().queryValue(QStringLiteral("edit")));
}

TEST_F(ActionGuildScreenTest, HubTapsAndPinsShowOnTheMapAndInThePanel)
{
    startSignedIn();
    resizeWindow(1600, 1000);
    ActionGuildScreen* screen = open();
    ASSERT_TRUE(screen->panelBeside());
    EXPECT_EQ(node(screen, QStringLiteral("Timing"))->sublabel, QStringLiteral("4 options"));
    EXPECT_EQ(screen->mapCard()->hintLabel()->text(),
              QStringLiteral("Timing — pinned tags stay. Tap more options to add paths."));

    // The centre leads to the timing hub, which is also the one open at the start, as the hint
    // above shows.
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Your turn")));
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("timing"));
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Conditions")));
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("condition"));
    EXPECT_EQ(screen->panel()->titleLabel()->text(), QStringLiteral("Conditions"));
    EXPECT_EQ(screen->panel()->itemAt(screen->panel()->rowOf(QStringLiteral("stunned"))).meta, QString());
    // A condition without moves shows no second line, so its row is shorter.
    ListRowView* list = screen->panel()->list();
    const auto rowHeight = [&](const char* id) {
        return list->visualRect(list->model()->index(screen->panel()->rowOf(QString::fromLatin1(id)), 0))
            .height();
    };
    EXPECT_LT(rowHeight("stunned"), rowHeight("blinded"));

    // Pinned in the panel, shown on the map; pinned again, gone from both.
    ASSERT_TRUE(tapOption(screen, QStringLiteral("blinded")));
    EXPECT_TRUE(node(screen, QStringLiteral("Blinded"))->selected);
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Blinded")));
    EXPECT_FALSE(node(screen, QStringLiteral("Blinded"))->selected);
    EXPECT_TRUE(screen->screenState().pinsOf(QStringLiteral("condition")).isEmpty());
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Charmed")));
    EXPECT_EQ(screen->screenState().pinsOf(QStringLiteral("condition")), QSet<QString>{"charmed"});

    // Another hub shows its own pins only; the ninth action is pinned from the panel.
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Actions")));
    // The hub counts its 16 options, but the map fans out eight of them: Ready is drawn, while
    // Search is the ninth and stands in the panel alone, even once it is pinned.
    EXPECT_EQ(node(screen, QStringLiteral("Actions"))->sublabel, QStringLiteral("16 options"));
    EXPECT_TRUE(node(screen, QStringLiteral("Ready")));
    EXPECT_FALSE(node(screen, QStringLiteral("Search")));
    ASSERT_TRUE(tapOption(screen, QStringLiteral("search")));
    EXPECT_EQ(screen->screenState().pinsOf(QStringLiteral("move")), QSet<QString>{"search"});
    EXPECT_FALSE(node(screen, QStringLiteral("Search")));
    // Going back shows that the pin set before the hub changed is still there, as pins are kept
    // per hub.
    ASSERT_TRUE(tapNode(screen, QStringLiteral("Conditions")));
    EXPECT_TRUE(node(screen, QStringLiteral("Charmed"))->selected);
}

// The fanned options stand apart, so a tap on each one pins that one.
TEST_F(ActionGuildScreenTest, EveryFannedOptionTakesItsOwnTap)
{
    startSignedIn();
    resizeWindow(1600, 1000);
    ActionGuildScreen* screen = open();
    screen->openHub(QStringLiteral("move"));
    settle();
    QSet<QString> pinned;
    for (const QString& label : {QStringLiteral("Attack"), QStringLiteral("Dodge"), QStringLiteral("Help"),
                                 QStringLiteral("Ready")}) {
        const MapNode* option = node(screen, label);
        ASSERT_TRUE(option) << label.toStdString();
        // Copied before the tap, as option points into a scene that the tap may replace.
        const QString id = option->onTap.value;
        // Clicks the node's own position instead of searching for a free spot as tapNode() does,
        // so a neighbour lying over it would take the tap and the pins would differ.
        ASSERT_TRUE(tapAt(screen, option->position));
        pinned.insert(id);
        EXPECT_EQ(screen->screenState().pinsOf(QStringLiteral("move")), pinned) << label.toStdString();
    }
}

TEST_F(ActionGuildScreenTest, FilterSourceAndCharacterKeepTheRestAsItWas)
{
    startSignedIn();
    const Character bo = makeCharacter(QStringLiteral("Bo"));
    // Named to match the filter typed below, and homebrew, so it is counted once the source
    // changes.
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("item"), QStringLiteral("Dash Whip"));
    ActionGuildScreen* screen = open();
    screen->togglePin(QStringLiteral("move"), QStringLiteral("dash"));
    settle();

    ASSERT_TRUE(type(QStringLiteral("guildFilter"), QStringLiteral("dash")));
    settle();
    // Of the actions the filter leaves Dash alone. Weapons stands at 0 although Dash Whip matches,
    // because the source at the start leaves homebrew out.
    EXPECT_EQ(node(screen, QStringLiteral("Actions"))->sublabel, QStringLiteral("1 options"));
    EXPECT_EQ(node(screen, QStringLiteral("Timing"))->sublabel, QStringLiteral("0 options"));
    EXPECT_EQ(node(screen, QStringLiteral("Weapons"))->sublabel, QStringLiteral("0 options"));
    EXPECT_TRUE(node(screen, QStringLiteral("Dash"))->selected);

    auto* group = get<builder::SourceGroup>(QStringLiteral("guildSourceGroup"));
    QTest::mouseClick(group, Qt::LeftButton, {}, group->segmentRect(1).center());
    settle();
    EXPECT_EQ(screen->screenState().source, QStringLiteral("homebrew"));
    EXPECT_EQ(node(screen, QStringLiteral("Weapons"))->sublabel, QStringLiteral("1 options"));
    screen->openHub(QStringLiteral("weapon"));
    settle();
    EXPECT_EQ(screen->panel()->itemAt(0).meta, QStringLiteral("Homebrew"));
    EXPECT_TRUE(node(screen, QStringLiteral("Dash Whip")));

    // Typing adds to the text in the field, so the filter becomes dashzz and matches nothing.
    ASSERT_TRUE(type(QStringLiteral("guildFilter"), QStringLiteral("zz")));
    settle();
    EXPECT_TRUE(screen->panel()->emptyLabel()->isVisible());
    EXPECT_EQ(screen->panel()->emptyLabel()->text(), QStringLiteral("No matching options."));

    // Changing the character must leave filter, hub and pins alone; the checks below compare them
    // with what was set before.
    ASSERT_TRUE(choose(QStringLiteral("guildCharacterSelect"), QStringLiteral("Bo")));
    settle();
    EXPECT_EQ(centre(screen), QStringLiteral("Bo"));
    EXPECT_EQ(screen->screenState().filter, QStringLiteral("dashzz"));
    EXPECT_EQ(screen->screenState().activeHub, QStringLiteral("weapon"));
    EXPECT_EQ(screen->screenState().pinsOf(QStringLiteral("move")), QSet<QString>{"dash"});
    ASSERT_TRUE(click(QStringLiteral("guildBuilderButton")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters/builder"); }));
    EXPECT_EQ(routedId(), bo.uuid);

    screen = open();
    ASSERT_TRUE(choose(QStringLiteral("guildCharacterSelect"), QStringLiteral("Bo")));
    // Picks a character first and then takes it back, so a leftover id would show in the builder's
    // address.
    ASSERT_TRUE(choose(QStringLiteral("guildCharacterSelect"), QStringLiteral("Catalog only")));
    settle();
    EXPECT_EQ(centre(screen), QStringLiteral("Your turn"));
    ASSERT_TRUE(click(QStringLiteral("guildOpenBuilderButton")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters/builder"); }));
    EXPECT_EQ(routedId(), QStringLiteral("none"));
}

TEST_F(ActionGuildScreenTest, ZoomButtonsAndReset)
{
    startSignedIn();
    ActionGuildScreen* screen = open();
    const QTransform fitted = screen->transform();
    // The fitted scale depends on the window, so the view is set to scale 1 to give the factors
    // below a known start.
    screen->map()->viewport()->setTransform(QTransform());
    ASSERT_TRUE(click(QStringLiteral("guildZoomIn")));
    EXPECT_NEAR(screen->transform().m11(), 1.18, 1e-9);
    ASSERT_TRUE(click(QStringLiteral("guildFabZoomOut")));
    EXPECT_NEAR(screen->transform().m11(), 1.0, 1e-9);
    // Each press divides the scale by 1.18, so three of them from 1 give about 0.609.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(click(QStringLiteral("guildZoomOut")));
    EXPECT_NEAR(screen->transform().m11(), std::pow(1.18, -3), 1e-9);
    EXPECT_FALSE(screen->zoomBy(1 / 1.18)) << "0.52 is below the least scale";
    ASSERT_TRUE(click(QStringLiteral("guildResetView")));
    EXPECT_EQ(screen->transform(), fitted) << "reset fits the map as it opened";
}

// The map opens readable and "Reset view" brings that view back: whole where the whole
// diagram reads, else as wide as the view at no less than the readable scale, around the open
// hub and its fan, in the window a new user starts with (the pins rail open), a larger one
// and a narrow one, where the map has the page's height.
TEST_F(ActionGuildScreenTest, TheMapOpensAndResetsReadable)
{
    startSignedIn();
    for (const QSize size : {QSize(1440, 878), QSize(1600, 1000), QSize(800, 878)}) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        // Going to another page and back opens a new screen at this size, so the view is a first
        // fit and not one carried over from the last size.
        go(QStringLiteral("/characters"));
        settle();
        ActionGuildScreen* screen = open();
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "on opening";
        // Labels of 10 pixels at least, at 1440 with the pins rail open as at 800.
        EXPECT_GE(screen->map()->viewport()->scale(), builder::ZoomableMap::kReadableScale - 1e-9);
        EXPECT_EQ(screen->panelBeside(), size.width() >= 1440) << "the map keeps the page's height";
        // Kept to compare exactly: the two zooms below move the view, and Reset view must give the
        // same transform, not just a readable one.
        const QTransform opened = screen->transform();
        ASSERT_TRUE(click(QStringLiteral("guildZoomIn")));
        ASSERT_TRUE(click(QStringLiteral("guildZoomIn")));
        ASSERT_TRUE(click(QStringLiteral("guildResetView")));
        EXPECT_EQ(screen->transform(), opened) << "Reset view returns to the view the map opened with";
        // Eight actions fan out from their hub; a view nobody moved keeps the new fan in sight.
        ASSERT_TRUE(tapNode(screen, QStringLiteral("Actions")));
        EXPECT_EQ(screen->map()->scene().nodes.size(), 15u);
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "a view nobody moved keeps a new fan in sight";
        // Makes the view a moved one again, so the reset is tried with the larger fan open too.
        ASSERT_TRUE(click(QStringLiteral("guildZoomIn")));
        ASSERT_TRUE(click(QStringLiteral("guildResetView")));
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "after Reset view";
    }
}

// On a display, which sizes the window and its parts in its own order, the map opens and
// resets as readable as offscreen.
TEST_F(ActionGuildScreenTest, TheMapOpensReadableInARealWindow)
{
    if (!onRealDisplay())
        GTEST_SKIP() << "needs a window on an X display (ctest -L real_window)";
    startSignedIn();
    for (const QSize size : {QSize(1440, 878), QSize(800, 878)}) {
        SCOPED_TRACE(size.width());
        resizeRealWindow(size.width(), size.height());
        go(QStringLiteral("/characters"));
        settle();
        ActionGuildScreen* screen = open();
        // A real window may take its size some time after the call, so the fit is waited for. The
        // check gives a result with a message, which the wait needs as a plain bool; it runs again
        // outside the wait for its words.
        EXPECT_TRUE(waitUntil([screen] { return bool(test::fitsReadably(screen->map())); }))
            << test::fitsReadably(screen->map()).message();
        ASSERT_TRUE(click(QStringLiteral("guildZoomIn")));
        ASSERT_TRUE(click(QStringLiteral("guildResetView")));
        EXPECT_TRUE(test::fitsReadably(screen->map())) << "after Reset view";
    }
}

// Under the map, which has the height the page shows under the title, the panel follows,
// and the page scrolls to it.
TEST_F(ActionGuildScreenTest, NarrowWindowsStackThePanelUnderTheMap)
{
    startSignedIn();
    for (const QSize size : {QSize(900, 900), QSize(800, 878), QSize(800, 700)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size.width(), size.height());
        go(QStringLiteral("/characters"));
        settle();
        ActionGuildScreen* screen = open();
        EXPECT_FALSE(screen->panelBeside());
        EXPECT_GE(screen->panel()->y(), screen->mapCard()->geometry().bottom()) << "the panel covers the map";
        // The height the page shows below the title: the screen's height less the title row and 40
        // pixels of fixed spaces. A screen 840 high with a title row of 50 leaves 750.
        const int pageRoom =
            screen->height() - 12 - 16 - get(QStringLiteral("guildTitle"))->parentWidget()->height() - 12;
        // The column height is a floor for low windows; above it the map grows with the page.
        EXPECT_EQ(screen->mapCard()->height(), std::max(builder::kColumnMapHeight, pageRoom))
            << "the map takes the height the page shows";
        EXPECT_GE(screen->map()->viewport()->view()->height(), 300);
        EXPECT_TRUE(screen->map()->viewport()->isFitted());
        EXPECT_TRUE(test::fitsReadably(screen->map()));
        // The panel must keep its least height even when the map fills the page; the page scrolls
        // instead of squeezing it.
        EXPECT_GE(screen->panel()->height(), screen->panel()->minimumSizeHint().height());
    }
}

// The builder and the guild are one pair of pages: their titles are one headline.
TEST_F(ActionGuildScreenTest, TheGuildAndTheBuilderTitlesAreOneHeadline)
{
    startSignedIn();
    open();
    // The font is copied out, since the label belongs to the page that is left in the next step.
    const QFont guild = get<TextLabel>(QStringLiteral("guildTitle"))->textFont();
    go(QStringLiteral("/characters/builder"));
    settle();
    const QFont builderTitle = get<TextLabel>(QStringLiteral("builderTitle"))->textFont();
    EXPECT_EQ(guild.pixelSize(), 24);
    EXPECT_EQ(builderTitle.pixelSize(), guild.pixelSize());
    EXPECT_EQ(builderTitle.weight(), guild.weight());
}

// The map card's header shows the whole hint beside its tools at the widths a desktop window
// has with the pins rail open, the hub's name first: it wraps rather than being cut.
TEST_F(ActionGuildScreenTest, TheMapCardHeaderFitsBesideThePanel)
{
    startSignedIn();
    for (const int width : {1400, 1440, 1600}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 878);
        go(QStringLiteral("/characters"));
        settle();
        ActionGuildScreen* screen = open();
        screen->openHub(QStringLiteral("move"));
        settle();
        const auto* hint = get<TextLabel>(QStringLiteral("guildMapHint"));
        ASSERT_TRUE(hint->text().startsWith(QStringLiteral("Actions — ")));
        EXPECT_FALSE(hint->isCut()) << "the hint is cut";
        // The height is held against what the wrapped text needs at this width, because a label
        // can be wide enough and still lose its last line.
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << "the hint is clipped";
        EXPECT_GE(hint->width(), guild::GuildMapCard::kHintMinWidth);
        // The hub's name and the dash must fit on one line, so the first wrap comes after them.
        EXPECT_GE(hint->width(),
                  QFontMetrics(hint->textFont()).horizontalAdvance(QStringLiteral("Actions — ")));
        for (const char* tool : {"guildSourceGroup", "guildZoomOut", "guildZoomIn", "guildResetView"}) {
            const QWidget* control = get<QWidget>(QString::fromLatin1(tool));
            // Both rectangles are put into the card's coordinates, since the tools and the hint
            // may sit in different parents and could not be compared otherwise.
            const QRect in(control->mapTo(screen->mapCard(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(screen->mapCard()->rect().contains(in)) << tool << " is cut";
            EXPECT_FALSE(in.intersects(QRect(hint->mapTo(screen->mapCard(), QPoint(0, 0)), hint->size())));
        }
    }
}

} // namespace
} // namespace rurevuru
