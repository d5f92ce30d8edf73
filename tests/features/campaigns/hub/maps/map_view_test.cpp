/*
 * Tests the campaign map from its picture file or address up to zooming, tapping and pins. A frame
 * loads a picture in the background and places pins by percentages; a viewport wraps a frame for
 * zooming and panning, and a preview wraps one as a single button. Tests that depend on the
 * picture therefore wait until the load state is ready before they click or measure. The network
 * tests reuse the same fixture with two local servers, one playing the API and one a foreign host,
 * to see who receives the authorization header.
 */
#include "data/sync/push_sync.h"
#include "features/campaigns/hub/dashed_line_painter.h"
#include "features/campaigns/hub/maps/campaign_map_pin.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "features/campaigns/hub/travel/travel_route_painter.h"
#include "support/fake_seams.h"
#include "support/fake_server.h"
#include "support/ui/widget_driver.h"
#include "theme/text_label.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using test::ScriptedReply;

// Encodes a real PNG in memory, so the code under test goes through its normal decoding. The same
// bytes serve for files and for server replies.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives each test a temporary folder for pictures and the access settings a frame needs to load
// from it.
class MapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is derived the way the app derives it and created here, because picture()
        // opens files in it without creating directories.
        access.attachmentsFolder = PushSync::attachmentsFolderOf(folder);
        QDir().mkpath(access.attachmentsFolder);
    }

    // A picture of this size in the attachments folder.
    QString picture(QSize size, const QString& name = QStringLiteral("map.png"))
    {
        // Two calls with the same name write to the same file, so a test that needs two pictures
        // must name them.
        const QString path = access.attachmentsFolder + QLatin1Char('/') + name;
        QFile file(path);
        // The file is closed and flushed by its destructor on return, before a frame reads the
        // path.
        file.open(QIODevice::WriteOnly);
        file.write(pngBytes(size));
        return path;
    }

    // Copies the current access settings, so a test must finish changing them before it calls
    // this.
    MapFrame::Options frameOptions(const QString& path, const char* labels = "[]")
    {
        MapFrame::Options options;
        options.imagePath = path;
        options.labels = Json::parse(labels);
        options.height = 320;
        options.access = access;
        return options;
    }

    // Declared before the access settings, whose folder lies inside it.
    test::TempAppSupportFolder folder;
    MapImageAccess access;
};

TEST_F(MapViewTest, ZoomButtonsStepAndAlwaysReturnToTheOrigin)
{
    MapZoomViewport viewport(new MapFrame(frameOptions(picture({800, 400}))), QStringLiteral("hint"));
    viewport.resize(600, 400);
    viewport.show();
    // Loading is asynchronous, and the frame's size may still change until the picture is there.
    ASSERT_TRUE(test::waitUntil([&] { return viewport.frame()->loadState() == MapFrame::Load::ready; }));
    QStringList shown;
    for (int i = 0; i < 10; ++i) {
        viewport.zoomInButton()->click();
        shown.append(viewport.percentLabel()->text());
    }
    // Each click multiplies by 1.25: 1.25 × 1.25 = 1.5625 is shown as 156%. The ninth step would
    // give about 745% and is held at the limit of 600%.
    EXPECT_EQ(shown.join(QLatin1Char(' ')),
              QStringLiteral("125% 156% 195% 244% 305% 381% 477% 596% 600% 600%"));
    // Panned away, a click at the limit still brings the view home.
    QGraphicsView* view = viewport.view();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(view->viewport(), QPoint(200, 100));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    // Proves that the drag really moved the view; otherwise the return checked next would mean
    // nothing.
    EXPECT_NE(viewport.viewPointOf(QPointF(0, 0)), QPoint(0, 0));
    // The scale can't change any more here, but the click must still drop the offset.
    viewport.zoomInButton()->click();
    EXPECT_EQ(viewport.viewPointOf(QPointF(0, 0)), QPoint(0, 0));
    EXPECT_EQ(viewport.matrix(), QTransform::fromScale(6, 6));

    viewport.resetButton()->click();
    shown.clear();
    for (int i = 0; i < 6; ++i) {
        viewport.zoomOutButton()->click();
        shown.append(viewport.percentLabel()->text());
    }
    // Zooming out multiplies by 0.8: 0.64, 0.512 and 0.4096 follow, and the fifth step, about
    // 0.328, is held at the lower limit of 40%.
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("80% 64% 51% 41% 40% 40%"));

    // The wheel zooms about the pointer: the spot under it stays under it.
    viewport.resetButton()->click();
    const QPoint pointer(420, 150);
    // Remember the scene point before zooming, so it can be mapped back afterwards.
    const QPointF spot = viewport.view()->mapToScene(pointer);
    // An angle delta of 240 is two ordinary wheel notches of 120. The 144% expected below equals
    // 1.2 × 1.2, a factor of 1.2 for each notch.
    QWheelEvent wheel(pointer, view->viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(viewport.percentLabel()->text(), QStringLiteral("144%"));
    // mapFromScene gives whole pixels, so a small distance from the pointer is allowed.
    EXPECT_LE((QPointF(viewport.view()->mapFromScene(spot)) - QPointF(pointer)).manhattanLength(), 2);

    // A wheel zoom, then Reset: 100 % at the origin.
    viewport.resetButton()->click();
    // Zooming about a point away from the origin leaves an offset in the matrix, which Reset has
    // to clear along with the scale.
    viewport.zoomAbout(2.33, QPointF(300, 200));
    EXPECT_EQ(viewport.percentLabel()->text(), QStringLiteral("233%"));
    viewport.resetButton()->click();
    EXPECT_EQ(viewport.percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(viewport.matrix(), QTransform());
}

// The zoom buttons are named like every icon button, and the keys of image viewers zoom
// while the viewer has the keyboard, on the map or on one of its buttons.
TEST_F(MapViewTest, ZoomButtonsHaveNamesAndKeysZoom)
{
    MapZoomViewport viewport(new MapFrame(frameOptions(picture({800, 400}))), QStringLiteral("hint"));
    viewport.resize(600, 400);
    viewport.show();
    ASSERT_TRUE(test::waitUntil([&] { return viewport.frame()->loadState() == MapFrame::Load::ready; }));
    EXPECT_EQ(viewport.zoomInButton()->toolTip(), QStringLiteral("Zoom in"));
    EXPECT_EQ(viewport.zoomInButton()->accessibleName(), QStringLiteral("Zoom in"));
    EXPECT_EQ(viewport.zoomOutButton()->toolTip(), QStringLiteral("Zoom out"));
    EXPECT_EQ(viewport.zoomOutButton()->accessibleName(), QStringLiteral("Zoom out"));

    // The presses build on each other: 100% goes to 125% and 156%, back to 125%, is reset by 0,
    // then drops to 80%, where the letter A changes nothing. Plus comes with Shift and Equal
    // without it, since both sit on one key on many keyboards.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    } presses[] = {{Qt::Key_Plus, Qt::ShiftModifier, "125%"},
                   {Qt::Key_Equal, {}, "156%"},
                   {Qt::Key_Minus, {}, "125%"},
                   {Qt::Key_0, {}, "100%"},
                   {Qt::Key_Minus, {}, "80%"},
                   {Qt::Key_A, {}, "80%"}};
    // The casts give both entries the same pointer type, which the initializer list needs.
    for (QWidget* target :
         {static_cast<QWidget*>(viewport.view()), static_cast<QWidget*>(viewport.zoomInButton())}) {
        // The previous target ended at 100%, but the sequence states its own starting point so
        // that it holds for either target.
        viewport.setScale(1.0);
        for (const auto& press : presses) {
            QTest::keyClick(target, press.key, press.modifiers);
            EXPECT_EQ(viewport.percentLabel()->text(), QString::fromLatin1(press.shown))
                << target->metaObject()->className() << " key " << press.key;
        }
        QTest::keyClick(target, Qt::Key_0);
        EXPECT_EQ(viewport.matrix(), QTransform()) << "0 also returns to the origin";
    }
}

TEST_F(MapViewTest, SmallScaleChangesAreIgnoredAndPercentsRoundHalfAway)
{
    // No picture is needed to test the scale, so the path is empty and there is nothing to wait
    // for.
    MapZoomViewport viewport(new MapFrame(frameOptions(QString())), QStringLiteral("hint"));
    const struct
    {
        double scale;
        // A change below 0.01 is ignored: 1.0099 keeps 100%, while 1.011 and 0.99 are taken over.
        const char* shown; // after syncScale, starting from 100 %
    } cases[] = {{1.009, "100%"}, {1.0099, "100%"}, {1.011, "101%"}, {0.99, "99%"}, {2.446, "245%"}};
    for (const auto& c : cases) {
        viewport.setScale(1.0);
        // Sets the transform on the view directly, behind the viewport's back, so that syncScale()
        // is what has to notice the new scale.
        viewport.view()->setTransform(QTransform::fromScale(c.scale, c.scale));
        viewport.syncScale();
        EXPECT_EQ(viewport.percentLabel()->text(), QString::fromLatin1(c.shown)) << c.scale;
    }
    // 0.125 is 12.5%, and the half goes up to 13; likewise 0.5% becomes 1%.
    EXPECT_EQ(MapZoomViewport::percentText(0.125), QStringLiteral("13%"));
    EXPECT_EQ(MapZoomViewport::percentText(0.005), QStringLiteral("1%"));
}

TEST_F(MapViewTest, ATapGivesTheSamePercentagesAtEveryZoomAndADragIsNoTap)
{
    QList<QPointF> taps;
    MapFrame::Options options = frameOptions(picture({400, 200}));
    options.onTapAt = [&](double x, double y) { taps.append(QPointF(x, y)); };
    MapZoomViewport viewport(new MapFrame(options), QStringLiteral("hint"));
    viewport.resize(600, 400);
    viewport.show();
    ASSERT_TRUE(test::waitUntil([&] { return viewport.frame()->loadState() == MapFrame::Load::ready; }));
    QWidget* surface = viewport.view()->viewport();
    // 100 of 400 pixels across and 50 of 200 down, so the tap should report 25 percent on both
    // axes.
    const QPointF spot = viewport.frame()->pictureRect().topLeft() + QPointF(100, 50);

    QTest::mouseClick(surface, Qt::LeftButton, {}, viewport.viewPointOf(spot));
    // Four steps of 1.25 give about 2.44, the 244% checked below.
    for (int i = 0; i < 4; ++i)
        viewport.zoomInButton()->click();
    ASSERT_EQ(viewport.percentLabel()->text(), QStringLiteral("244%"));
    // Press, move and release further away: a pan that must not be reported as a tap.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(surface, QPoint(280, 260));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(280, 260));
    ASSERT_EQ(taps.size(), 1); // the pan dropped nothing
    // Computed after the pan, because the spot now lies elsewhere in the view.
    const QPoint zoomed = viewport.viewPointOf(spot);
    // Makes sure the pan hasn't pushed the spot out of view, where a click could not reach it.
    ASSERT_TRUE(surface->rect().contains(zoomed));
    QTest::mouseClick(surface, Qt::LeftButton, {}, zoomed);
    ASSERT_EQ(taps.size(), 2);
    // At 100% one view pixel is 0.25 percent of the picture's width, which this tolerance leaves
    // room for.
    EXPECT_NEAR(taps[0].x(), 25, 0.3);
    EXPECT_NEAR(taps[0].y(), 25, 0.3);
    EXPECT_NEAR(taps[1].x(), taps[0].x(), 0.1);
    EXPECT_NEAR(taps[1].y(), taps[0].y(), 0.1);
}

TEST_F(MapViewTest, PinsPointAtTheirSpot)
{
    // The labels are deliberately odd: percentages outside 0 to 100, a coordinate that is no
    // number, a blank name and a name too long for a caption.
    MapFrame frame(
        frameOptions(picture({400, 200}),
                     R"([{"x_pct":150,"y_pct":-20,"name":"  "},{"x_pct":"abc","y_pct":50,"name":"Harbor"},)"
                     R"({"x_pct":50,"y_pct":100,"name":"An extraordinarily long place name for a pin"}])"));
    frame.resize(500, 320);
    frame.show();
    ASSERT_TRUE(test::waitUntil([&] { return frame.loadState() == MapFrame::Load::ready; }));
    const QRect layer = frame.pictureRect();
    // The frame is 500 wide and the picture 400, so 50 pixels remain on each side.
    EXPECT_EQ(layer, QRect(50, 0, 400, 200)); // never scaled up, centred
    ASSERT_EQ(frame.pins().size(), 3);
    const struct
    {
        QPointF spot;
        const char* caption;
    } expected[] = {{{450, 0}, "Unnamed"}, {{50, 100}, "Harbor"}, {{250, 200}, nullptr}};
    // Out-of-range percentages are held at the edge: 150 and -20 become 100 and 0, giving x = 50 +
    // 400 = 450 and y = 0. The text "abc" counts as 0, so that pin sits on the left edge, at x =
    // 50 and half the height.
    for (int i = 0; i < 3; ++i) {
        // The head's lower corner is the spot, as a route's line joins it; the caption hangs
        // below.
        const QPointF tip = frame.pins()[i]->geometry().topLeft() + frame.pins()[i]->tip();
        EXPECT_NEAR(tip.x(), expected[i].spot.x(), 1) << i;
        EXPECT_NEAR(tip.y(), expected[i].spot.y(), 1) << i;
        // The tip lies in the middle of the pin's width, so a longer caption spreads to both sides
        // without moving the spot.
        EXPECT_NEAR(frame.pins()[i]->tip().x(), frame.pins()[i]->width() / 2.0, 0.5) << i;
        EXPECT_LT(frame.pins()[i]->tip().y(), frame.pins()[i]->height() / 2.0) << i;
        // The long name has no exact caption here because where it is cut depends on the font; its
        // ending and width are checked below instead.
        if (expected[i].caption) {
            EXPECT_EQ(frame.pins()[i]->shownCaption(), QString::fromLatin1(expected[i].caption));
        }
    }
    // U+2026 is the ellipsis that marks a shortened caption.
    EXPECT_TRUE(frame.pins()[2]->shownCaption().endsWith(QChar(0x2026)));
    EXPECT_LE(frame.pins()[2]->width(), int(CampaignMapPin::kCaptionMaxWidth));
    // Later pins lie above earlier ones.
    const QObjectList children = frame.children();
    // Qt paints siblings in the order of the children list, so a higher index means further up.
    EXPECT_LT(children.indexOf(frame.pins()[0]), children.indexOf(frame.pins()[2]));
}

TEST_F(MapViewTest, PinsAnswerOnlyWhenEditableElseThePreviewTakesTheTap)
{
    const char* labels = R"([{"x_pct":50,"y_pct":50,"name":"Harbor"}])";
    MapPreview::Options options;
    options.imagePath = picture({400, 200});
    options.labels = Json::parse(labels);
    options.access = access;
    // The options leave editing off, so the whole preview should act as one button.
    MapPreview preview(options);
    preview.resize(500, 300);
    preview.show();
    ASSERT_TRUE(test::waitUntil([&] { return preview.frame()->loadState() == MapFrame::Load::ready; }));
    QSignalSpy clicked(&preview, &QAbstractButton::clicked);
    CampaignMapPin* pin = preview.frame()->pins()[0];
    const QPoint onPin = pin->mapTo(&preview, pin->rect().center());
    // childAt() skips widgets that are transparent to the mouse, so null here means that a click
    // on the pin reaches the preview itself.
    EXPECT_EQ(preview.childAt(onPin), nullptr); // neither the pin nor the frame takes it
    QTest::mouseClick(&preview, Qt::LeftButton, {}, onPin);
    EXPECT_EQ(clicked.count(), 1);

    QList<int> pinTaps;
    QList<QPointF> drops;
    MapFrame::Options editable = frameOptions(options.imagePath, labels);
    // Both callbacks are set, to show that a tap on a pin and a tap beside it go to different
    // ones.
    editable.editable = true;
    editable.onPinTap = [&](int index) { pinTaps.append(index); };
    editable.onTapAt = [&](double x, double y) { drops.append(QPointF(x, y)); };
    MapFrame frame(editable);
    frame.resize(400, 200);
    frame.show();
    ASSERT_TRUE(test::waitUntil([&] { return frame.loadState() == MapFrame::Load::ready; }));
    // The first tap hits the pin and reports its index 0 without also dropping a new pin. The
    // second misses it: 10 of 400 pixels is 2.5 percent.
    frame.tapAt(frame.pins()[0]->geometry().center());
    frame.tapAt(QPointF(10, 10));
    EXPECT_EQ(pinTaps, QList<int>{0});
    ASSERT_EQ(drops.size(), 1);
    EXPECT_NEAR(drops[0].x(), 2.5, 0.01);
}

TEST(MapPainters, DashesAndRoutes)
{
    // Dashes are 5 long with gaps of 4, so they start at 0, 9 and 18, and the last is cut off at
    // the full width of 20. The y of 0.5 centres a one-pixel line on its row.
    EXPECT_EQ(DashedLinePainter::dashes(20),
              (QList<QLineF>{QLineF(0, 0.5, 5, 0.5), QLineF(9, 0.5, 14, 0.5), QLineF(18, 0.5, 20, 0.5)}));
    EXPECT_FALSE(DashedLinePainter{Qt::red}.shouldRepaint(DashedLinePainter{Qt::red}));
    EXPECT_TRUE(DashedLinePainter{Qt::red}.shouldRepaint(DashedLinePainter{Qt::blue}));

    // Paints a route on a transparent image and counts the pixels that got any colour, which shows
    // whether a line was drawn without fixing its exact look.
    const auto drawn = [](const QList<QPointF>& points) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        TravelRoutePainter{std::make_shared<const QList<QPointF>>(points), Qt::red}.paint(painter,
                                                                                          QSizeF(100, 100));
        // Painting has to be finished before the image is read.
        painter.end();
        int inked = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        return inked;
    };
    // A single point has nothing to connect, so nothing is painted.
    EXPECT_EQ(drawn({QPointF(50, 50)}), 0);
    EXPECT_GT(drawn({QPointF(0, 50), QPointF(100, 50)}), 90);
    auto list = std::make_shared<const QList<QPointF>>(QList<QPointF>{QPointF(0, 0), QPointF(1, 1)});
    const TravelRoutePainter route{list, Qt::red};
    EXPECT_FALSE(route.shouldRepaint(TravelRoutePainter{list, Qt::red}));
    // Routes are compared by the identity of their shared list, not by its contents. A changed
    // route must therefore come as a new list, or it would not be repainted.
    EXPECT_TRUE(route.shouldRepaint(
        TravelRoutePainter{std::make_shared<const QList<QPointF>>(*list), Qt::red})); // same points, new list
    EXPECT_TRUE(route.shouldRepaint(TravelRoutePainter{list, Qt::blue}));
}

// Adds the API server and a second one on another origin, and gives the access settings an API
// root and a token.
class MapPictureNetworkTest : public MapViewTest
{
protected:
    void SetUp() override
    {
        // The base part comes first, as it sets the attachments folder in the same access
        // settings.
        MapViewTest::SetUp();
        ASSERT_TRUE(api.start());
        other.start();
        access.apiRoot = api.apiRoot();
        access.authorization = "Bearer secret-token";
    }

    // Loads one picture in a frame of its own and returns the final state. If nothing is settled
    // within 8000 ms it returns pending, which matches neither ready nor failed and so fails the
    // caller's check.
    MapFrame::Load loaded(const QString& path)
    {
        MapFrame frame(frameOptions(path));
        test::waitUntil([&] { return frame.loadState() != MapFrame::Load::pending; }, 8000);
        return frame.loadState();
    }

    test::FakeServer api;
    test::FakeServer other;
};

TEST_F(MapPictureNetworkTest, OnlyTheApiOriginGetsTheTokenAndRedirectsAwayCarryNone)
{
    const ScriptedReply png = ScriptedReply::text(200, "image/png", pngBytes({40, 20}));
    api.script(QStringLiteral("attachment"), png);
    other.scriptPath(QStringLiteral("/pic.png"), png);
    ScriptedReply away = ScriptedReply::text(302, "text/plain", "");
    // Points the redirect at a picture the other server really offers, so a failure later on isn't
    // caused by a missing target.
    away.headers = {{"Location", (other.siteRoot() + QStringLiteral("/pic.png")).toUtf8()}};
    api.scriptPath(QStringLiteral("/away"), away);

    // An address under the API root must carry the token, which is checked on the recorded
    // request.
    EXPECT_EQ(loaded(api.apiRoot() + QStringLiteral("attachment?id=7")), MapFrame::Load::ready);
    ASSERT_FALSE(api.requestsTo(QStringLiteral("attachment")).isEmpty());
    EXPECT_EQ(api.requestsTo(QStringLiteral("attachment")).last().header("authorization"),
              QByteArray("Bearer secret-token"));

    EXPECT_EQ(loaded(other.siteRoot() + QStringLiteral("/pic.png")), MapFrame::Load::ready);
    ASSERT_EQ(other.requests().size(), 1);
    // The same picture from the other origin loads too, but its request goes out without the
    // header.
    EXPECT_FALSE(other.requests().last().hasHeader("authorization"));

    // Drops the direct request made above, so that the loop below sees just what the redirect may
    // cause.
    other.clearRequests();
    // A redirect to another origin ends as failed. The loop holds with no request at all as well
    // as with one, as long as none carries the token.
    EXPECT_EQ(loaded(api.siteRoot() + QStringLiteral("/away")), MapFrame::Load::failed);
    for (const test::RecordedRequest& request : other.requests())
        EXPECT_FALSE(request.hasHeader("authorization"));
}

TEST_F(MapPictureNetworkTest, FailuresShowTheErrorText)
{
    // A good status isn't enough: the HTML page and the PNG cut to its first 60 bytes both arrive
    // with 200 and must still fail, like the error statuses and the dropped connection.
    const struct
    {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        {"unauthorized", ScriptedReply::json(401, Json::parse(R"({"error":"no"})"))},
        {"missing", ScriptedReply::text(404, "text/plain", "gone")},
        {"html", ScriptedReply::text(200, "text/html", "<html>sign in</html>")},
        {"cut", ScriptedReply::text(200, "image/png", pngBytes({400, 200}).left(60))},
        {"dropped",
         [] {
             ScriptedReply reply;
             reply.mode = ScriptedReply::Mode::drop;
             return reply;
         }()},
    };
    for (const auto& c : cases) {
        api.scriptPath(QStringLiteral("/") + QString::fromLatin1(c.name), c.reply);
        EXPECT_EQ(loaded(api.siteRoot() + QStringLiteral("/") + QString::fromLatin1(c.name)),
                  MapFrame::Load::failed)
            << c.name;
    }
    // A failure is not remembered: the next frame asks again.
    api.scriptPath(QStringLiteral("/missing"), ScriptedReply::text(200, "image/png", pngBytes({40, 20})));
    // The same address failed in the loop above, so becoming ready now shows that a new request
    // was made.
    EXPECT_EQ(loaded(api.siteRoot() + QStringLiteral("/missing")), MapFrame::Load::ready);

    // A local file that is not a picture fails the same way, and the box says so.
    const QString notPicture = access.attachmentsFolder + QStringLiteral("/notes.png");
    QFile file(notPicture);
    file.open(QIODevice::WriteOnly);
    file.write("hello");
    file.close();
    MapFrame frame(frameOptions(notPicture));
    frame.resize(300, 200);
    ASSERT_TRUE(test::waitUntil([&] { return frame.loadState() == MapFrame::Load::failed; }));
    // After a failure the frame asks for the height of its error box instead of the 320 set in the
    // options.
    EXPECT_EQ(frame.heightForWidth(300), MapFrame::kErrorHeight);
    EXPECT_EQ(MapFrame::kErrorText, QStringLiteral("Could not load map image."));
}

} // namespace
} // namespace rurevuru
