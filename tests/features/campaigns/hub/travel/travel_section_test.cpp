/*
 * Drives the travel route of a campaign: the list of stops in the page's "where" section and the
 * map viewer opened from its preview. Tests create a campaign from a JSON document, act through
 * clicks and keys, then read the stored document again and compare it with the widgets. Positions
 * are stored as percentages of the map picture, while clicks happen in view pixels, so the fixture
 * has helpers that convert between the two at any zoom. startSignedIn() comes before openWhere(),
 * and a RoutePlacer is used once its picture has loaded. The last tests save pictures for both
 * themes.
 */
#include "data/sync/push_sync.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/maps/campaign_map_pin.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "features/campaigns/hub/sections/where_hub_body.h"
#include "features/campaigns/hub/travel/route_placer.h"
#include "features/campaigns/hub/travel/travel_stop_row.h"
#include "state/campaign_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "theme/text_label.h"
#include "widgets/app_badge.h"
#include "widgets/app_dialog.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <algorithm>

namespace rurevuru {
namespace {

class TravelSectionTest : public test::ScreenFixture
{
protected:
    QString attachments() const { return PushSync::attachmentsFolderOf(folder); }

    // A picture in the attachments folder: a meadow with a river across it.
    QString picture(const QString& name, const QSize& size = QSize(800, 500))
    {
        // QImage::save() does not create folders, so the folder has to exist first.
        QDir().mkpath(attachments());
        QImage image(size, QImage::Format_RGB32);
        // The real-window test looks for this exact colour on the display, so the two must change
        // together.
        image.fill(QColor(0x7d, 0x9a, 0x6a));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scene is drawn in 800 by 500 coordinates whatever the real size. At 2400 by 1500
        // both factors are 3, and river and wood keep their relative places.
        painter.scale(size.width() / 800.0, size.height() / 500.0);
        painter.setPen(QPen(QColor(0x4a, 0x72, 0x9c), 26));
        painter.drawLine(0, 120, 800, 420);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x5d, 0x7a, 0x50));
        painter.drawEllipse(QRect(520, 40, 220, 140));
        // Painting has to end before the image is saved, so that no painter is still active on it.
        painter.end();
        const QString path = attachments() + QLatin1Char('/') + name;
        image.save(path, "PNG");
        return path;
    }

    // Makes a new campaign on every call and points the campaign member at it, so storedTravel()
    // follows the latest one. It does not sign in, which lets a test call it repeatedly after a
    // single startSignedIn(). The plain toggle relies on the section being closed on a freshly
    // opened page.
    WhereHubBody* openWhere(const Json& document)
    {
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(),
                                       QString::fromStdString(json::dumpCompact(document)));
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        page = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
        page->toggle(QStringLiteral("where"));
        settle();
        return get<WhereHubBody>(QStringLiteral("whereHubBody"));
    }

    // Boils a route down to its names, with a star for a stop flagged is_current: A and a flagged
    // B give "A", "B*". A missing flag gives no star. The name must be a string, or get() throws.
    static QStringList names(const Json& travel)
    {
        QStringList out;
        for (const Json& stop : json::member(travel, "stops"))
            out.append(QString::fromStdString(json::member(stop, "name").get<std::string>()) +
                       (json::member(stop, "is_current") == true ? QStringLiteral("*") : QString()));
        return out;
    }

    // Each stop is placed in its own way. Briar Gate has numbers, "old mill " has none and takes
    // the spot of the map label "Old Mill" despite case and trailing space, Ferry has its x as the
    // string "55", and Watchtower has no place at all. No map_id is given, so the first map is
    // used. The "extra" key shows whether unknown data survives a save.
    Json routeDocument()
    {
        Json map = Json::object();
        map["id"] = 4;
        map["title"] = "Greywater Vale";
        map["imagePath"] = json::fromQString(picture(QStringLiteral("vale.png")));
        map["labels"] = Json::parse(R"([{"name":"Old Mill","x_pct":22,"y_pct":30}])");
        Json other = Json::object();
        other["id"] = 9;
        other["title"] = "Saltmarsh";
        // This map has an image id but no picture file, the reverse of the first one.
        other["image_id"] = "img-9";
        Json document = Json::object();
        document["maps"] = Json::array({map, other});
        document["travel"] = Json::parse(R"({"stops":[
            {"name":"Briar Gate","notes":"Rested at the toll house","x_pct":10,"y_pct":20},
            {"name":"old mill "},
            {"name":"Ferry","x_pct":"55","y_pct":62,"is_current":true,"note":"Waiting for the ferryman"},
            {"name":"Watchtower"}],"current_name":"Ferry","extra":"kept"})");
        return document;
    }

    // Opens the route viewer from the preview, its picture loaded.
    RoutePlacer* openPlacer(WhereHubBody* body)
    {
        // Gives null when the click fails, when no viewer appears or when the picture does not
        // load in time, so callers assert before using it.
        if (!test::click(body->preview()))
            return nullptr;
        RoutePlacer* placer = find<RoutePlacer>(QStringLiteral("routePlacer"));
        if (placer == nullptr ||
            !waitUntil([placer] { return placer->frame()->loadState() == MapFrame::Load::ready; }))
            return nullptr;
        settle();
        return placer;
    }

    // Clicks a spot of the viewer's frame, wherever the zoom and pan put it.
    static void clickMap(RoutePlacer* placer, const QPointF& spot)
    {
        // A graphics view receives its mouse events on its viewport widget, so the click is sent
        // there and not to the view itself.
        QTest::mouseClick(placer->viewport()->view()->viewport(), Qt::LeftButton, {},
                          placer->viewport()->viewPointOf(spot));
    }

    // The spot of the frame a stored stop stands on.
    static QPointF spotOf(const RoutePlacer* placer, const Json& stop)
    {
        const QRect picture = placer->frame()->pictureRect();
        // The inverse of what a click stores: 25 percent of a picture 600 wide that starts at x =
        // 10 is 10 + 150 = 160. Both values must be numbers, so the Ferry's original "55" cannot
        // be passed in.
        return QPointF(picture.x() + stop["x_pct"].get<double>() / 100 * picture.width(),
                       picture.y() + stop["y_pct"].get<double>() / 100 * picture.height());
    }

    // Where a click on a spot truly lands: the view's whole pixel, back in the frame.
    static QPointF clickedSpot(const RoutePlacer* placer, const QPointF& spot)
    {
        const QGraphicsView* view = placer->viewport()->view();
        // At a zoom of 1.5625 one view pixel spans 0.64 frame units. Comparing with the requested
        // spot would count that rounding as an error, so the tests compare with this value.
        return view->viewportTransform().inverted().map(QPointF(placer->viewport()->viewPointOf(spot)));
    }

    // Reads the store anew on each call. A copy kept in a variable is a snapshot, which is how
    // tests show that nothing was written.
    Json storedTravel() { return stored(campaign.uuid)["travel"]; }

    Campaign campaign;
    CampaignDetailScreen* page = nullptr;
};

TEST_F(TravelSectionTest, EmptyRouteAndCurrentNameWithoutStops)
{
    startSignedIn();
    WhereHubBody* body = openWhere(Json::object());
    ASSERT_NE(body, nullptr);
    // isVisibleTo(body) asks whether the widget would show if the body did, so hidden parents
    // further up do not affect the answer.
    EXPECT_TRUE(body->emptyLabel()->isVisibleTo(body));
    EXPECT_EQ(body->emptyLabel()->text(), QStringLiteral("No route yet. Add the party’s first stop."));
    EXPECT_FALSE(body->currentBox()->isVisibleTo(body));
    EXPECT_FALSE(body->uploadHint()->isVisibleTo(body));
    EXPECT_FALSE(body->mapSelect()->isVisibleTo(body));

    // The hub's "Add stop" appends a stop and the body follows in place.
    ASSERT_TRUE(click(QStringLiteral("trailing-where")));
    settle();
    // The same pointer comes back, so the body was updated and not rebuilt, and it can be used
    // further on.
    EXPECT_EQ(get<WhereHubBody>(QStringLiteral("whereHubBody")), body);
    ASSERT_EQ(body->rows().size(), 1);
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(body->uploadHint()->isVisibleTo(body));
    // A second one is a stop of its own: the party stays at the first.
    ASSERT_TRUE(click(QStringLiteral("trailing-where")));
    settle();
    ASSERT_EQ(body->rows().size(), 2);
    // The names carry no star: where the party is shows in the rows without an is_current flag
    // being stored.
    EXPECT_EQ(names(stored(campaign.uuid)["travel"]), QStringList({"Stop", "Stop 2"}));
    for (int i = 0; i < 2; ++i) {
        TravelStopRow* row = body->rows()[i];
        // The badge and the button exclude each other. The stop where the party is shows the
        // badge, the other one offers the button.
        const bool here = i == 0;
        SCOPED_TRACE(row->nameLabel()->text().toStdString());
        EXPECT_EQ(row->hereBadge()->isVisibleTo(row), here);
        EXPECT_EQ(row->hereButton()->isVisibleTo(row), !here);
    }
    EXPECT_EQ(body->rows()[1]->nameLabel()->text(), QStringLiteral("Stop 2"));

    // A place name without any stop still fills the current box. The upload hint stays hidden,
    // since it takes a stop to show it. This is a second campaign, so the earlier body is no
    // longer looked at.
    WhereHubBody* named = openWhere(Json{{"travel", {{"current_name", "Ravenhold"}}}});
    EXPECT_TRUE(named->currentBox()->isVisibleTo(named));
    EXPECT_EQ(named->currentLabel()->text(), QStringLiteral("Ravenhold"));
    EXPECT_TRUE(named->rows().isEmpty());
    EXPECT_FALSE(named->uploadHint()->isVisibleTo(named));
}

TEST_F(TravelSectionTest, HereNowAndMovesHandBackTheWholeTravelObject)
{
    startSignedIn();
    WhereHubBody* body =
        openWhere(Json{{"travel", Json::parse(R"({"stops":[{"name":"A"},{"name":"B"},{"name":"C","x":1}],
                                  "current_name":"B","map_id":0,"extra":"kept"})")}});
    ASSERT_EQ(body->rows().size(), 3);
    TravelStopRow* b = body->rows()[1];
    EXPECT_TRUE(b->hereBadge()->isVisibleTo(b));
    EXPECT_FALSE(b->hereButton()->isVisibleTo(b));
    // The first stop cannot go up and the last cannot go down.
    EXPECT_FALSE(body->rows()[0]->upButton()->isEnabled());
    EXPECT_FALSE(body->rows()[2]->downButton()->isEnabled());
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("B"));

    // Choosing a stop writes both forms of the current place: the flag on the stop and
    // current_name. The other stops get an explicit false, even A, which had no flag before.
    // Unknown keys survive on the route ("extra") and on the stop ("x").
    ASSERT_TRUE(test::click(body->rows()[2]->hereButton()));
    Json travel = stored(campaign.uuid)["travel"];
    EXPECT_EQ(names(travel), QStringList({"A", "B", "C*"}));
    EXPECT_EQ(travel["current_name"], "C");
    EXPECT_EQ(travel["extra"], "kept");
    EXPECT_EQ(travel["stops"][0]["is_current"], false);
    EXPECT_EQ(travel["stops"][2]["x"], 1);
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("C"));
    EXPECT_FALSE(body->rows()[1]->hereBadge()->isVisibleTo(body->rows()[1]));

    // C* goes up from A, B, C* to A, C*, B. Moving A down then gives C*, A, B. The flag travels
    // with its stop, and the row numbers follow the position, starting at 1.
    ASSERT_TRUE(test::click(body->rows()[2]->upButton()));
    EXPECT_EQ(names(stored(campaign.uuid)["travel"]), QStringList({"A", "C*", "B"}));
    ASSERT_TRUE(test::click(body->rows()[0]->downButton()));
    travel = stored(campaign.uuid)["travel"];
    EXPECT_EQ(names(travel), QStringList({"C*", "A", "B"}));
    EXPECT_EQ(travel["current_name"], "C");
    EXPECT_EQ(body->rows()[0]->number(), 1);
    EXPECT_TRUE(body->rows()[0]->isCurrent());
}

TEST_F(TravelSectionTest, RemoveAsksFirstAndClearsTheNameWithoutAFlag)
{
    startSignedIn();
    // B is current through current_name alone, with no flag on any stop.
    WhereHubBody* body = openWhere(Json{
        {"travel", Json::parse(R"({"stops":[{"name":"A"},{"name":"B"},{"name":"C"}],"current_name":"B"})")}});
    ASSERT_TRUE(test::click(body->rows()[1]->removeButton()));
    ASSERT_TRUE(cancelConfirm());
    EXPECT_EQ(names(stored(campaign.uuid)["travel"]), QStringList({"A", "B", "C"}));
    EXPECT_EQ(body->rows().size(), 3);

    ASSERT_TRUE(test::click(body->rows()[1]->removeButton()));
    ASSERT_TRUE(confirm());
    const Json travel = stored(campaign.uuid)["travel"];
    EXPECT_EQ(names(travel), QStringList({"A", "C"}));
    // The name went with its stop. With no name and no flag left, the label falls back to the last
    // stop, C.
    EXPECT_EQ(travel["current_name"], "");
    EXPECT_EQ(body->rows().size(), 2);
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("C"));

    // A route that changes while the question is open loses the stop that was asked about.
    ASSERT_TRUE(test::click(body->rows()[0]->removeButton()));
    // This changes what the body shows and not the store. A now stands at index 1, so removing by
    // the old index 0 would take "New" instead. The save writes the body's own list, which is how
    // "New" reaches the store.
    body->setData(Json::parse(R"({"stops":[{"name":"New"},{"name":"A"},{"name":"C"}]})"), Json::array());
    ASSERT_TRUE(confirm());
    EXPECT_EQ(names(stored(campaign.uuid)["travel"]), QStringList({"New", "C"}));
}

TEST_F(TravelSectionTest, ARouteChoiceStoresTheMapAndItsImage)
{
    startSignedIn();
    Json document = routeDocument();
    // An older id is planted here so that the test can see it replaced by the chosen map's own.
    document["travel"]["image_id"] = "old";
    WhereHubBody* body = openWhere(document);
    AppSelect* select = body->mapSelect();
    ASSERT_TRUE(select->isVisibleTo(body));
    ASSERT_EQ(select->options().size(), 2);
    // The document names no map, and the first one in the list is shown as chosen.
    EXPECT_EQ(select->triggerText(), QStringLiteral("Greywater Vale"));
    EXPECT_TRUE(body->preview()->isVisibleTo(body));

    ASSERT_TRUE(choose(QStringLiteral("travelMapSelect"), QStringLiteral("Saltmarsh")));
    Json travel = stored(campaign.uuid)["travel"];
    // The choice writes the map's id and its image id together, and leaves the current place and
    // unknown keys alone.
    EXPECT_EQ(travel["map_id"], 9);
    EXPECT_EQ(travel["image_id"], "img-9");
    EXPECT_EQ(travel["current_name"], "Ferry");
    EXPECT_EQ(travel["extra"], "kept");
    EXPECT_EQ(body->routeMap()->at("title"), "Saltmarsh");
    EXPECT_EQ(select->triggerText(), QStringLiteral("Saltmarsh"));

    ASSERT_TRUE(choose(QStringLiteral("travelMapSelect"), QStringLiteral("Greywater Vale")));
    travel = stored(campaign.uuid)["travel"];
    EXPECT_EQ(travel["map_id"], 4);
    // The vale has no server image, so the previous image id stays.
    EXPECT_EQ(travel["image_id"], "img-9");
}

TEST_F(TravelSectionTest, TheViewerOpensWithTheRouteAndTheCurrentPin)
{
    startSignedIn();
    WhereHubBody* body = openWhere(routeDocument());
    ASSERT_TRUE(body->preview()->isVisibleTo(body));
    const MapFrame* frame = body->preview()->frame();
    // Three pins for four stops, as Watchtower has neither a position nor a label of its name.
    // Index 2 is the Ferry, which is flagged as current.
    ASSERT_EQ(frame->pins().size(), 3);
    EXPECT_EQ(frame->options().selectedIndex, 2);

    ASSERT_TRUE(test::click(body->preview()));
    auto* dialog = find<AppDialog>(QStringLiteral("mapViewDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Greywater Vale"));
    auto* viewport = dialog->findChild<MapZoomViewport*>();
    ASSERT_NE(viewport, nullptr);
    const MapFrame* viewed = viewport->frame();
    EXPECT_EQ(viewed->options().selectedIndex, 2);
    ASSERT_TRUE(viewed->options().routePct);
    // The second point comes from the map's label and not from the stop, and the string "55" is
    // read as the number 55.
    EXPECT_EQ(*viewed->options().routePct, QList<QPointF>({{10, 20}, {22, 30}, {55, 62}}));
    const Json& labels = viewed->options().labels;
    ASSERT_EQ(labels.size(), 3u);
    // The number is put in front and the name is used as stored, so "old mill " keeps its trailing
    // space.
    EXPECT_EQ(labels[0]["name"], "1. Briar Gate");
    EXPECT_EQ(labels[1]["name"], "2. old mill ");
    EXPECT_EQ(labels[2]["name"], "3. Ferry");
}

// Names and notes are edited in the row itself, which stays the same widget with the
// keyboard in it while each save comes back.
TEST_F(TravelSectionTest, StopsAreRenamedAndNotedInTheirRow)
{
    startSignedIn();
    // The three stops differ in their note keys: A has "notes", B has none and C has both "note"
    // and "notes" with different texts.
    WhereHubBody* body = openWhere(Json{{"travel", Json::parse(R"({"stops":[{"name":"A","notes":"n"},
        {"name":"B"},{"name":"C","note":"old","notes":"older"}],"current_name":"B","extra":"kept"})")}});
    ASSERT_EQ(body->rows().size(), 3);
    // These pointers are used to the end of the test, through several saves. That works because a
    // save updates the rows in place and does not rebuild them.
    TravelStopRow* a = body->rows()[0];
    TravelStopRow* b = body->rows()[1];
    TravelStopRow* c = body->rows()[2];

    // A click on the name edits it; Enter saves, and the current place follows its stop.
    ASSERT_TRUE(test::click(b->nameLabel()));
    ASSERT_TRUE(b->isEditing());
    ASSERT_EQ(QApplication::focusWidget(), b->nameField()->lineEdit());
    // The old name is selected when editing starts, so typing replaces "B" and does not append to
    // it. The trailing space is trimmed on saving.
    QTest::keyClicks(QApplication::focusWidget(), "Bridge ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Json travel = storedTravel();
    EXPECT_EQ(names(travel), QStringList({"A", "Bridge", "C"}));
    EXPECT_EQ(travel["current_name"], "Bridge");
    EXPECT_EQ(travel["extra"], "kept");
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(b->nameLabel()->text(), QStringLiteral("Bridge"));
    EXPECT_TRUE(b->hereBadge()->isVisibleTo(b)) << "Here stays where it was";
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("Bridge"));

    // Leaving the name for the notes saves the name; the row and its caret stay.
    ASSERT_TRUE(test::click(a->editButton()));
    QTest::keyClicks(QApplication::focusWidget(), "Abbey");
    // Moving the focus away from the name field is what saves the name; no key is pressed for it.
    a->notesField()->lineEdit()->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(names(storedTravel()), QStringList({"Abbey", "Bridge", "C"}));
    EXPECT_EQ(storedTravel()["current_name"], "Bridge") << "another stop's name leaves the place be";
    ASSERT_EQ(body->rows()[0], a) << "updated in place";
    EXPECT_TRUE(a->isEditing());
    EXPECT_EQ(QApplication::focusWidget(), a->notesField()->lineEdit());
    // Focus gained by Tab selects the whole text of a line edit. End drops the selection, so the
    // typing is added after "n" and does not replace it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), " and ruins");
    const int caret = a->notesField()->lineEdit()->cursorPosition();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(storedTravel()["stops"][0]["notes"], "n and ruins");
    // The caret was read before Enter: "n" plus the ten characters of " and ruins" puts it at 11,
    // the end of the text. A caret reset by the earlier save would show up here.
    EXPECT_EQ(caret, 11);
    EXPECT_EQ(a->noteLabel()->text(), QStringLiteral("n and ruins"));

    // An empty name is refused and the stored one comes back; notes reach "note" as well.
    const Json before = storedTravel();
    ASSERT_TRUE(test::click(c->editButton()));
    // The name is selected, so a single Backspace empties it. Leaving the field then tries to save
    // the empty name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    c->notesField()->lineEdit()->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(c->nameField()->text(), QStringLiteral("C"));
    EXPECT_EQ(storedTravel(), before);
    // The notes were selected by the Tab focus, so "new" replaces them. Both keys are written,
    // since this stop carried both.
    QTest::keyClicks(QApplication::focusWidget(), "new");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(storedTravel()["stops"][2]["note"], "new");
    EXPECT_EQ(storedTravel()["stops"][2]["notes"], "new");
    EXPECT_EQ(c->noteLabel()->text(), QStringLiteral("new"));

    // Escape puts both fields back and writes nothing.
    const Json kept = storedTravel();
    ASSERT_TRUE(test::click(c->nameLabel()));
    QTest::keyClicks(QApplication::focusWidget(), "Zed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Settling first gives a save caused by the lost focus the chance to run, so an unwanted one
    // would show in the comparison.
    settle();
    EXPECT_FALSE(c->isEditing());
    EXPECT_EQ(c->nameLabel()->text(), QStringLiteral("C"));
    EXPECT_EQ(storedTravel(), kept);
}

// Stops are placed, moved and taken off the route map in the viewer, at any zoom; the route
// line runs through the placed pins in route order.
TEST_F(TravelSectionTest, StopsArePlacedMovedAndClearedInTheViewer)
{
    startSignedIn();
    WhereHubBody* body = openWhere(routeDocument());
    RoutePlacer* placer = openPlacer(body);
    ASSERT_NE(placer, nullptr);
    // The list has a button for every stop, placed or not, while the map has pins just for the
    // placed ones.
    ASSERT_EQ(placer->stopButtons().size(), 4);
    EXPECT_TRUE(placer->stopButtons()[3]->toolTip().endsWith(QStringLiteral("not on the map")));
    EXPECT_FALSE(placer->removeButton()->isVisible());
    const QRect picture = placer->frame()->pictureRect();

    // Choose the unplaced Watchtower, click the map: it is placed there.
    ASSERT_TRUE(test::click(placer->stopButtons()[3]));
    EXPECT_EQ(placer->chosen(), 3);
    const QPointF first = picture.topLeft() + QPointF(picture.width() * 0.7, picture.height() * 0.4);
    clickMap(placer, first);
    Json stop = storedTravel()["stops"][3];
    // Half a frame unit is allowed for rounding between the stored percentage and the pixel that
    // was clicked.
    EXPECT_NEAR(spotOf(placer, stop).x(), clickedSpot(placer, first).x(), 0.5);
    EXPECT_NEAR(spotOf(placer, stop).y(), clickedSpot(placer, first).y(), 0.5);
    EXPECT_EQ(storedTravel()["current_name"], "Ferry");
    EXPECT_EQ(placer->frame()->pins().size(), 4);
    ASSERT_TRUE(placer->frame()->options().routePct);
    const QList<QPointF> route = *placer->frame()->options().routePct;
    ASSERT_EQ(route.size(), 4);
    // The route runs in stop order, so the newly placed Watchtower comes last, although it was
    // placed after the others were already on the map.
    EXPECT_EQ(route[0], QPointF(10, 20));
    EXPECT_EQ(route[1], QPointF(22, 30)) << "the mill still stands at its namesake label";
    EXPECT_EQ(route[3], QPointF(stop["x_pct"].get<double>(), stop["y_pct"].get<double>()));
    EXPECT_EQ(*body->preview()->frame()->options().routePct, route) << "the section's preview follows";
    EXPECT_TRUE(placer->removeButton()->isVisible());
    // Each pin points at the spot where the route's line joins it.
    for (const CampaignMapPin* pin : placer->frame()->pins()) {
        // tip() is relative to the pin's own corner, so adding the corner gives the spot in the
        // frame. The 1.5 allows for pins sitting on whole pixels.
        const QPointF pointed = pin->geometry().topLeft() + pin->tip();
        const bool onTheLine = std::any_of(route.begin(), route.end(), [&](const QPointF& pct) {
            const QPointF spot(picture.x() + pct.x() / 100 * picture.width(),
                               picture.y() + pct.y() / 100 * picture.height());
            return (spot - pointed).manhattanLength() <= 1.5;
        });
        EXPECT_TRUE(onTheLine) << pin->name().toStdString();
    }

    // Zoomed in, Briar Gate is chosen by its pin and placed anew.
    for (int i = 0; i < 2; ++i)
        placer->viewport()->zoomInButton()->click();
    // The percentage tells the picture's own scale: the view's zoom over the frame's fit.
    ASSERT_NEAR(placer->viewport()->scale(), 1.5625, 0.001);
    // Two steps of 1.25 make 1.5625. The label does not show that number: a picture 800 wide that
    // is fitted to 400 is drawn 625 wide at this zoom, which reads as about 78 percent.
    ASSERT_EQ(placer->viewport()->percentLabel()->text(),
              ZoomViewport::percentText(placer->viewport()->scale() * placer->frame()->pictureRect().width() /
                                        800.0));
    CampaignMapPin* briar = placer->frame()->pins()[0];
    // A click on a pin chooses its stop and places nothing. With Briar Gate chosen, the next click
    // on the open map moves it there.
    clickMap(placer, briar->geometry().center());
    EXPECT_EQ(placer->chosen(), 0);
    // Below the pin's caption, which hangs under the spot.
    const QPointF second = placer->frame()->spotOf(0) + QPointF(20, 30);
    clickMap(placer, second);
    stop = storedTravel()["stops"][0];
    EXPECT_NEAR(spotOf(placer, stop).x(), clickedSpot(placer, second).x(), 0.5);
    EXPECT_NEAR(spotOf(placer, stop).y(), clickedSpot(placer, second).y(), 0.5);
    EXPECT_EQ(stop["notes"], "Rested at the toll house") << "other keys are carried along";

    // The Ferry's pin drags; then it is taken off the map.
    QWidget* surface = placer->viewport()->view()->viewport();
    // The pin stands above its spot, so aiming 8 units higher takes hold of the pin itself.
    const QPoint from = placer->viewport()->viewPointOf(placer->frame()->spotOf(2) - QPointF(0, 8));
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, from + QPoint(-10, 10));
    QTest::mouseMove(surface, from + QPoint(-30, 24));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(-30, 24));
    EXPECT_EQ(placer->chosen(), 2);
    // The drag ends 30 view pixels to the left, about 19 frame units at this zoom, so x falls
    // below 55. The value is now stored as a number, no longer as the string it was. The drag also
    // chose the stop, and its is_current flag stayed.
    EXPECT_NE(storedTravel()["stops"][2]["x_pct"], "55");
    EXPECT_LT(storedTravel()["stops"][2]["x_pct"].get<double>(), 55);
    EXPECT_EQ(storedTravel()["stops"][2]["is_current"], true);
    // Taking a stop off the map deletes both keys and does not set them to null. The stop itself
    // remains in the route and in the list of buttons.
    ASSERT_TRUE(test::click(placer->removeButton()));
    const Json ferry = storedTravel()["stops"][2];
    EXPECT_FALSE(ferry.contains("x_pct"));
    EXPECT_FALSE(ferry.contains("y_pct"));
    EXPECT_EQ(placer->frame()->pins().size(), 3);
    EXPECT_TRUE(placer->stopButtons()[2]->toolTip().endsWith(QStringLiteral("not on the map")));
    EXPECT_FALSE(placer->removeButton()->isVisible());
    // Watchtower is now the third pin but still the fourth stop, and its caption keeps the number
    // 4.
    EXPECT_EQ(placer->frame()->options().labels[2]["name"], "4. Watchtower") << "numbers count every stop";

    // A stop placed only by its namesake label has no place of its own to remove.
    ASSERT_TRUE(test::click(placer->stopButtons()[1]));
    EXPECT_FALSE(placer->removeButton()->isVisible());
}

// With no stop chosen a click on the map adds a stop there, as "click the map to drop a
// marker" promises; the first one becomes where the party is.
TEST_F(TravelSectionTest, AClickWithNoStopChosenAddsOne)
{
    startSignedIn();
    Json document = routeDocument();
    // The maps stay while the route is emptied, so the preview is there to click although no stop
    // exists.
    document["travel"] = Json::object();
    WhereHubBody* body = openWhere(document);
    ASSERT_TRUE(body->preview()->isVisibleTo(body));
    RoutePlacer* placer = openPlacer(body);
    ASSERT_NE(placer, nullptr);
    const QRect picture = placer->frame()->pictureRect();
    const QPointF spot = picture.topLeft() + QPointF(picture.width() * 0.25, picture.height() * 0.6);
    clickMap(placer, spot);
    Json travel = storedTravel();
    ASSERT_EQ(travel["stops"].size(), 1u);
    EXPECT_EQ(travel["stops"][0]["name"], "Stop");
    EXPECT_EQ(travel["stops"][0]["notes"], "");
    EXPECT_NEAR(spotOf(placer, travel["stops"][0]).x(), clickedSpot(placer, spot).x(), 0.5);
    // The first stop added also sets the current place. Its notes are stored as an empty string.
    EXPECT_EQ(travel["current_name"], "Stop");
    // Far enough away to miss the first stop's pin, because a click on a pin chooses that stop and
    // adds none.
    clickMap(placer, spot + QPointF(60, -40));
    travel = storedTravel();
    ASSERT_EQ(travel["stops"].size(), 2u);
    // Adding a stop leaves nothing chosen, so the next click adds another and does not move this
    // one.
    EXPECT_EQ(placer->chosen(), std::nullopt);
    EXPECT_EQ(placer->frame()->pins().size(), 2);
    EXPECT_EQ(placer->frame()->options().routePct->size(), 2);
    EXPECT_EQ(body->rows().size(), 2);

    // The large viewer places stops just the same.
    ASSERT_TRUE(click(QStringLiteral("mapViewNewWindow")));
    settle();
    ASSERT_NE(find<AppDialog>(QStringLiteral("mapViewDialogLarge")), nullptr);
    RoutePlacer* large = find<RoutePlacer>(QStringLiteral("routePlacer"));
    ASSERT_NE(large, nullptr);
    // The large viewer has a placer of its own, so the old pointer must not stand in for it, and
    // its picture has to load anew.
    ASSERT_NE(large, placer);
    ASSERT_TRUE(waitUntil([large] { return large->frame()->loadState() == MapFrame::Load::ready; }));
    settle();
    EXPECT_EQ(large->frame()->pins().size(), 2);
    EXPECT_EQ(large->stopButtons().size(), 2);
    // The picture has another size here, so the spot is worked out afresh. The pins still match
    // because positions are stored as percentages.
    const QRect wide = large->frame()->pictureRect();
    clickMap(large, wide.topLeft() + QPointF(wide.width() * 0.5, wide.height() * 0.5));
    EXPECT_EQ(storedTravel()["stops"].size(), 3u);
    EXPECT_EQ(large->frame()->pins().size(), 3);
}

// The viewer opens with the map drawn across its view and every stop listed beside it,
// before anything is zoomed or chosen, in a wide window and a narrow one.
TEST_F(TravelSectionTest, TheViewerOpensWithItsMapAndEveryStopShown)
{
    startSignedIn();
    // Each pass makes a new campaign and opens a new viewer, so nothing from the wide window
    // carries over to the narrow one.
    for (const QSize size : {QSize(1440, 878), QSize(800, 878)}) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        Json document = routeDocument();
        // The long name serves two checks. It is too wide for the panel, and it no longer equals
        // the label "Old Mill", so the stop loses its place and gets the "not on the map" status.
        document["travel"]["stops"][1]["name"] = "Dunwater Ford below the old mill";
        WhereHubBody* body = openWhere(document);
        RoutePlacer* placer = openPlacer(body);
        ASSERT_NE(placer, nullptr);
        const QWidget* view = placer->viewport()->view()->viewport();
        const QRect picture = placer->frame()->pictureRect();
        ASSERT_FALSE(picture.isEmpty());
        // Fitted: the whole picture inside the view, reaching across it one way or the other.
        EXPECT_TRUE(placer->viewport()->isFitted());
        const QRect drawn(placer->viewport()->viewPointOf(picture.topLeft()),
                          placer->viewport()->viewPointOf(picture.bottomRight()));
        EXPECT_TRUE(view->rect().contains(drawn)) << "the map is cut or off the view";
        // A fitted picture touches the view in one direction, which one depending on the shape of
        // the window, so either will do. 20 pixels are left for margins.
        EXPECT_TRUE(drawn.width() >= view->width() - 20 || drawn.height() >= view->height() - 20)
            << "the map is not drawn across the view";
        EXPECT_GE(view->height(), 200);
        const auto* stops = placer->findChild<QScrollArea*>(QStringLiteral("routeStops"));
        ASSERT_NE(stops, nullptr);
        ASSERT_EQ(placer->stopButtons().size(), 4);
        for (QPushButton* stop : placer->stopButtons()) {
            // The button's rectangle as the scroll area shows it. Lying wholly inside means that
            // the row can be seen without scrolling.
            const QRect row(stop->mapTo(stops->viewport(), QPoint(0, 0)), stop->size());
            EXPECT_TRUE(stops->viewport()->rect().contains(row)) << stop->text().toStdString() << " is cut";
            // A caption wider than the panel cuts its name with an ellipsis instead of running to
            // the row's edge, and keeps its status whole.
            const QString caption = stop->toolTip();
            const QString status = QStringLiteral(" \u00B7 not on the map");
            const QString shown = stop->text();
            // The place of the ellipsis, or -1 for an uncut caption, which must then equal the
            // tooltip. For "2. Dunwater… · not on the map" the part before it must begin the full
            // caption, and the part after it must be the status, or nothing for a placed stop.
            const qsizetype cut = shown.indexOf(QChar(0x2026));
            EXPECT_TRUE(shown == caption ||
                        (cut > 0 && caption.startsWith(shown.left(cut)) &&
                         shown.mid(cut + 1) == (caption.endsWith(status) ? status : QString())))
                << shown.toStdString();
            EXPECT_LT(stop->fontMetrics().horizontalAdvance(stop->text()), stop->width());
        }
        EXPECT_TRUE(placer->stopButtons()[1]->text().contains(QChar(0x2026)) &&
                    placer->stopButtons()[1]->text().endsWith(QStringLiteral(" \u00B7 not on the map")))
            << placer->stopButtons()[1]->text().toStdString();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("travel_viewer_open_%1_%2")
                     .arg(size.width())
                     .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
        // The loop ends in dark, so light is restored for the next pass. Escape then closes the
        // viewer before the window is resized.
        setTheme(ThemeMode::light);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }
}

// The viewer's percentage tells the scale a large picture is seen at, fitted down and then
// zoomed; a stop's row cut where the panel ends keeps its "not on the map".
TEST_F(TravelSectionTest, TheViewerTellsItsRealScaleAndACutRowItsStatus)
{
    startSignedIn();
    for (const QSize size : {QSize(1440, 878), QSize(800, 878)}) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        Json document = routeDocument();
        // Three times the usual size in both directions, so the picture has to be shrunk to fit
        // the view.
        document["maps"][0]["imagePath"] =
            json::fromQString(picture(QStringLiteral("large.png"), QSize(2400, 1500)));
        document["travel"]["stops"][3]["name"] = "The long road to the ruined abbey beyond the hills";
        WhereHubBody* body = openWhere(document);
        // The current place is 20 px bold.
        EXPECT_EQ(body->currentLabel()->textFont().pixelSize(), 20);
        EXPECT_EQ(body->currentLabel()->textFont().weight(), QFont::Bold);
        RoutePlacer* placer = openPlacer(body);
        ASSERT_NE(placer, nullptr);
        // Drawn width over real width: a picture fitted to 600 of its 2400 pixels at zoom 1 gives
        // 0.25. The limit of 0.9 makes sure the picture really was shrunk, as the label would
        // otherwise prove little.
        const double shown = placer->viewport()->scale() * placer->frame()->pictureRect().width() / 2400.0;
        ASSERT_LT(shown, 0.9) << "the picture is fitted down";
        EXPECT_EQ(placer->viewport()->percentLabel()->text(), ZoomViewport::percentText(shown));
        ASSERT_TRUE(test::click(placer->viewport()->zoomInButton()));
        const double zoomed = placer->viewport()->scale() * placer->frame()->pictureRect().width() / 2400.0;
        EXPECT_GT(zoomed, shown);
        EXPECT_EQ(placer->viewport()->percentLabel()->text(), ZoomViewport::percentText(zoomed));

        QPushButton* far = placer->stopButtons()[3];
        EXPECT_TRUE(far->text().contains(QChar(0x2026))) << far->text().toStdString();
        EXPECT_TRUE(far->text().endsWith(QStringLiteral(" \u00B7 not on the map")))
            << far->text().toStdString();
        // The tooltip keeps the full caption, which is where the part of the name cut from the row
        // can still be read.
        EXPECT_EQ(
            far->toolTip(),
            QStringLiteral("4. The long road to the ruined abbey beyond the hills \u00B7 not on the map"));
        EXPECT_LT(far->fontMetrics().horizontalAdvance(far->text()), far->width());
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("travel_viewer_scale_%1_%2")
                     .arg(size.width())
                     .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
        setTheme(ThemeMode::light);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }
}

// On a display the window is sized, shown and painted in the display's own order: the
// viewer opens on its whole map there too, wide and narrow, the first time and again.
TEST_F(TravelSectionTest, TheViewerShowsItsWholeMapInARealWindow)
{
    // Needs a real display, because the checks below read pixels from the screen. Elsewhere the
    // test is skipped and does not fail.
    if (!onRealDisplay())
        GTEST_SKIP() << "needs a window on an X display (ctest -L real_window)";
    startSignedIn();
    for (const QSize size : {QSize(1440, 878), QSize(800, 878)}) {
        resizeRealWindow(size.width(), size.height());
        WhereHubBody* body = openWhere(routeDocument());
        ASSERT_NE(body, nullptr);
        // The second pass opens the viewer again on the same page, where leftovers of the first
        // one could get in the way.
        for (const char* open : {"first open", "second open"}) {
            SCOPED_TRACE(std::to_string(size.width()) + ", " + open);
            // openPlacer() is not used here, as it waits for the picture to load. This test waits
            // until the map is seen on the display.
            ASSERT_TRUE(test::click(body->preview()));
            RoutePlacer* placer = find<RoutePlacer>(QStringLiteral("routePlacer"));
            ASSERT_NE(placer, nullptr);
            const QWidget* view = placer->viewport()->view()->viewport();
            // A spot of meadow, clear of the river, the wood and the pins, as the display shows it.
            const auto meadowOnScreen = [&] {
                const QRect picture = placer->frame()->pictureRect();
                if (picture.isEmpty())
                    return false;
                // In the 800 by 500 scene this is the point (200, 400). The river's middle is at y
                // = 195 there and the wood starts at x = 520, so the meadow's colour is expected.
                const QPointF spot(picture.x() + 0.25 * picture.width(),
                                   picture.y() + 0.8 * picture.height());
                const QPoint at = view->mapTo(&window(), placer->viewport()->viewPointOf(spot));
                const QImage shown = screenImage();
                // While the window is still being laid out the point can lie outside the captured
                // image, where no pixel can be read. The wait then tries again.
                if (!shown.rect().contains(at))
                    return false;
                const QColor colour = shown.pixelColor(at);
                // A tolerance of 16 per channel absorbs small colour shifts. The nearest other
                // colour, the wood, is 32 lower in red (0x5d against 0x7d), so it cannot pass for
                // meadow.
                return std::abs(colour.red() - 0x7d) < 16 && std::abs(colour.green() - 0x9a) < 16 &&
                       std::abs(colour.blue() - 0x6a) < 16;
            };
            EXPECT_TRUE(waitUntil(meadowOnScreen)) << "the map is not on the display";
            const QRect picture = placer->frame()->pictureRect();
            EXPECT_TRUE(placer->viewport()->isFitted());
            const QRect drawn(placer->viewport()->viewPointOf(picture.topLeft()),
                              placer->viewport()->viewPointOf(picture.bottomRight()));
            EXPECT_TRUE(view->rect().contains(drawn)) << "the map is cut or off the view";
            EXPECT_TRUE(drawn.width() >= view->width() - 20 || drawn.height() >= view->height() - 20)
                << "the map is not drawn across the view";
            // A window the display has not activated has no focus widget to take Escape.
            auto* dialog = find<AppDialog>(QStringLiteral("mapViewDialog"));
            ASSERT_NE(dialog, nullptr);
            // Watched before the close, which may delete it.
            const QPointer<RoutePlacer> closed(placer);
            dialog->closeDialog();
            test::finishAnimations(&window());
            // Closing may delete the viewer or just hide it, and both count. Without this wait the
            // second pass could find the old one.
            ASSERT_TRUE(waitUntil([closed] { return closed.isNull() || !closed->isVisible(); }));
        }
    }
}

// The viewer's zoom buttons are outlined squares as wide as they are tall, at every window
// width: the theme's button sizes once pressed them to the width of their icon.
TEST_F(TravelSectionTest, TheViewersZoomButtonsAreSquare)
{
    startSignedIn();
    WhereHubBody* body = openWhere(routeDocument());
    // The same page is kept while the window changes, and the viewer is opened anew at each width
    // and closed again before the next.
    for (const int width : {1440, 800}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 878);
        RoutePlacer* placer = openPlacer(body);
        ASSERT_NE(placer, nullptr);
        for (QAbstractButton* button :
             {placer->viewport()->zoomOutButton(), placer->viewport()->zoomInButton()}) {
            EXPECT_EQ(button->size(), QSize(32, 32)) << button->toolTip().toStdString();
            // The two icon buttons must also line up in height with the reset button next to them.
            EXPECT_EQ(button->height(), placer->viewport()->resetButton()->height());
        }
        auto* dialog = find<AppDialog>(QStringLiteral("mapViewDialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->closeDialog();
        settle();
    }
}

TEST_F(TravelSectionTest, PlacedRouteGallery)
{
    startSignedIn();
    Json document = routeDocument();
    // All three stops have positions of their own here, so the pictures show a complete route. The
    // middle stop is the current one.
    document["travel"] = Json::parse(R"({"stops":[
        {"name":"Briar Gate","notes":"Rested at the toll house","x_pct":12,"y_pct":22},
        {"name":"Old Mill","x_pct":38,"y_pct":46,"is_current":true,"notes":"Bought rope"},
        {"name":"Ferry","x_pct":72,"y_pct":64}],"current_name":"Old Mill"})");
    WhereHubBody* body = openWhere(document);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        // The pictures are saved to be looked at, so the map has to be there before either is
        // taken.
        ASSERT_TRUE(waitUntil([body] { return body->preview()->frame()->hasPicture(); }));
        settle();
        // The last row is pictured while it is being edited. The Escape after it leaves the row
        // without saving, so the dark pass starts from the same route.
        ASSERT_TRUE(test::click(body->rows()[2]->editButton()));
        test::saveScreenshot(body, QStringLiteral("travel_placed_") + theme);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        RoutePlacer* placer = openPlacer(body);
        ASSERT_NE(placer, nullptr);
        ASSERT_TRUE(waitUntil([placer] { return placer->frame()->hasPicture(); }));
        // Choosing a stop puts the viewer's chosen state into the picture as well.
        ASSERT_TRUE(test::click(placer->stopButtons()[1]));
        settle();
        grab(QStringLiteral("travel_viewer_") + theme);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }
}

// Pictures the section alone, with the mixed route of routeDocument(), so a stop that is not on
// the map appears in the list too.
TEST_F(TravelSectionTest, RouteOnAMapGallery)
{
    startSignedIn();
    WhereHubBody* body = openWhere(routeDocument());
    ASSERT_NE(body, nullptr);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        ASSERT_TRUE(waitUntil([body] { return body->preview()->frame()->hasPicture(); }));
        settle();
        const QString name = QStringLiteral("travel_route_") +
                             (mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark"));
        test::saveScreenshot(body, name);
    }
}

} // namespace
} // namespace rurevuru
