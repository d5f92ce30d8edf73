#include "data/app_database.h"
#include "data/push_sync.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "features/campaigns/hub/sections/where_hub_body.h"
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

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>

namespace rurevuru {
namespace {

class TravelSectionTest : public test::ScreenFixture
{
protected:
    QString attachments() const { return PushSync::attachmentsFolderOf(folder); }

    // A picture in the attachments folder: a meadow with a river across it.
    QString picture(const QString& name)
    {
        QDir().mkpath(attachments());
        QImage image(QSize(800, 500), QImage::Format_RGB32);
        image.fill(QColor(0x7d, 0x9a, 0x6a));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x4a, 0x72, 0x9c), 26));
        painter.drawLine(0, 120, 800, 420);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x5d, 0x7a, 0x50));
        painter.drawEllipse(QRect(520, 40, 220, 140));
        painter.end();
        const QString path = attachments() + QLatin1Char('/') + name;
        image.save(path, "PNG");
        return path;
    }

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

    static QStringList names(const Json& travel)
    {
        QStringList out;
        for (const Json& stop : json::member(travel, "stops"))
            out.append(QString::fromStdString(json::member(stop, "name").get<std::string>()) +
                       (json::member(stop, "is_current") == true ? QStringLiteral("*") : QString()));
        return out;
    }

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

    Campaign campaign;
    CampaignDetailScreen* page = nullptr;
};

TEST_F(TravelSectionTest, EmptyRouteAndCurrentNameWithoutStops)
{
    startSignedIn();
    WhereHubBody* body = openWhere(Json::object());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->emptyLabel()->isVisibleTo(body));
    EXPECT_EQ(body->emptyLabel()->text(), QStringLiteral("No route yet. Add the party’s first stop."));
    EXPECT_FALSE(body->currentBox()->isVisibleTo(body));
    EXPECT_FALSE(body->uploadHint()->isVisibleTo(body));
    EXPECT_FALSE(body->mapSelect()->isVisibleTo(body));

    // The hub's "Add stop" appends a stop and the body follows in place.
    ASSERT_TRUE(click(QStringLiteral("trailing-where")));
    settle();
    EXPECT_EQ(get<WhereHubBody>(QStringLiteral("whereHubBody")), body);
    ASSERT_EQ(body->rows().size(), 1);
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(body->uploadHint()->isVisibleTo(body));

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
    EXPECT_FALSE(body->rows()[0]->upButton()->isEnabled());
    EXPECT_FALSE(body->rows()[2]->downButton()->isEnabled());
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("B"));

    ASSERT_TRUE(test::click(body->rows()[2]->hereButton()));
    Json travel = stored(campaign.uuid)["travel"];
    EXPECT_EQ(names(travel), QStringList({"A", "B", "C*"}));
    EXPECT_EQ(travel["current_name"], "C");
    EXPECT_EQ(travel["extra"], "kept");
    EXPECT_EQ(travel["stops"][0]["is_current"], false);
    EXPECT_EQ(travel["stops"][2]["x"], 1);
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("C"));
    EXPECT_FALSE(body->rows()[1]->hereBadge()->isVisibleTo(body->rows()[1]));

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
    EXPECT_EQ(travel["current_name"], "");
    EXPECT_EQ(body->rows().size(), 2);
    EXPECT_EQ(body->currentLabel()->text(), QStringLiteral("C"));

    // A route that changes while the question is open loses the stop that was asked about.
    ASSERT_TRUE(test::click(body->rows()[0]->removeButton()));
    body->setData(Json::parse(R"({"stops":[{"name":"New"},{"name":"A"},{"name":"C"}]})"), Json::array());
    ASSERT_TRUE(confirm());
    EXPECT_EQ(names(stored(campaign.uuid)["travel"]), QStringList({"New", "C"}));
}

TEST_F(TravelSectionTest, ARouteChoiceStoresTheMapAndItsImage)
{
    startSignedIn();
    Json document = routeDocument();
    document["travel"]["image_id"] = "old";
    WhereHubBody* body = openWhere(document);
    AppSelect* select = body->mapSelect();
    ASSERT_TRUE(select->isVisibleTo(body));
    ASSERT_EQ(select->options().size(), 2);
    EXPECT_EQ(select->triggerText(), QStringLiteral("Greywater Vale"));
    EXPECT_TRUE(body->preview()->isVisibleTo(body));

    ASSERT_TRUE(choose(QStringLiteral("travelMapSelect"), QStringLiteral("Saltmarsh")));
    Json travel = stored(campaign.uuid)["travel"];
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
    EXPECT_EQ(*viewed->options().routePct, QList<QPointF>({{10, 20}, {22, 30}, {55, 62}}));
    const Json& labels = viewed->options().labels;
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]["name"], "1. Briar Gate");
    EXPECT_EQ(labels[1]["name"], "2. old mill ");
    EXPECT_EQ(labels[2]["name"], "3. Ferry");
}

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
