/*
 * Drives the maps section of a campaign page through real clicks, drags and key presses, then
 * checks both what the widgets show and what was written to the campaign's JSON. A typical test
 * signs in, builds map records with picture files on disk, opens a campaign holding them and acts
 * on a card or dialog. It then reads the stored document back, because edits in a card or dialog
 * must stay out of it until they are saved. Picture loading and file picking finish later than the
 * call that starts them, so those steps wait on a condition before going on. A last parameterised
 * test walks the same screens once per theme and grabs an image of each.
 */
#include "data/sync/push_sync.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/maps/add_map_dialog.h"
#include "features/campaigns/hub/maps/campaign_map_card.h"
#include "features/campaigns/hub/maps/campaign_map_pin.h"
#include "features/campaigns/hub/maps/label_map_dialog.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "features/campaigns/hub/maps/maps_hub_body.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "state/campaign_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_badge.h"
#include "widgets/app_check_item.h"
#include "widgets/app_dialog.h"
#include "widgets/app_file_field.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

using test::clearText;
using test::typeText;

// Shared setup for the map tests: it makes picture files and map records, opens the maps section
// and waits for a card's picture. Call startSignedIn() before openMaps(), as the tests here do,
// since openMaps() navigates inside the running app.
class MapsSectionTest : public test::ScreenFixture
{
protected:
    // Asks PushSync for the folder instead of spelling it out, so the paths in the test records
    // and the paths checked after a pick come from the same rule.
    QString attachments() const { return PushSync::attachmentsFolderOf(folder); }

    // A picture in the attachments folder.
    QString picture(const QString& name, QSize size = {800, 500})
    {
        // The folder may not exist yet, and QImage::save does not create missing directories.
        QDir().mkpath(attachments());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x5b, 0x7f, 0x6a));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0xe8, 0xdc, 0xb5), 12));
        painter.drawEllipse(image.rect().adjusted(60, 60, -60, -60));
        // The painter has to let go of the image before it is saved; ending it here also ensures
        // that the drawing is finished.
        painter.end();
        const QString path = attachments() + QLatin1Char('/') + name;
        image.save(path, "PNG");
        return path;
    }

    // Builds a stored map with five keys. The uuid is the lowercased title, so titles in one test
    // must differ in more than case or two maps would share an id. The labels argument is JSON
    // text and defaults to an empty list. The path is stored as given, without checking that the
    // file exists, which lets a test describe a map whose picture is gone.
    Json mapRecord(const QString& title, const QString& path, const char* labels = "[]")
    {
        Json record = Json::object();
        record["uuid"] = json::fromQString(title.toLower());
        record["title"] = json::fromQString(title);
        record["name"] = json::fromQString(title);
        record["imagePath"] = json::fromQString(path);
        record["labels"] = Json::parse(labels);
        return record;
    }

    // Creates a campaign whose document is the given JSON, goes to its page and toggles the maps
    // section open. Each call makes a new campaign and overwrites the campaign field, so
    // stored(campaign.uuid) refers to the latest one. Use the body from the latest call, since an
    // earlier one belongs to a page that has been navigated away from.
    MapsHubBody* openMaps(const Json& document)
    {
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(),
                                       QString::fromStdString(json::dumpCompact(document)));
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        auto* page = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
        page->toggle(QStringLiteral("maps"));
        settle();
        return get<MapsHubBody>(QStringLiteral("mapsHubBody"));
    }

    // Returns true once loading has ended either way: a failed load counts as well, so a missing
    // file ends the wait early. A test that needs the picture itself should check hasPicture() or
    // the ready state.
    bool waitLoaded(CampaignMapCard* card)
    {
        return waitUntil([card] {
            const MapFrame* frame = card->preview()->frame();
            return frame->loadState() == MapFrame::Load::failed || frame->hasPicture();
        });
    }

    // Set by openMaps(); its uuid is the key for reading the document back with stored().
    Campaign campaign;
};

TEST_F(MapsSectionTest, CardsShowTitlesCountsSecretsAndMissingPictures)
{
    startSignedIn();
    MapsHubBody* empty = openMaps(Json::object());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->cards().isEmpty());
    EXPECT_EQ(empty->emptyBody()->messageLabel()->text(),
              QStringLiteral(
                  "No maps yet. Upload a world map, dungeon sketch, or handout image and label the places."));

    // The three maps cover the count wording and the picture states. A label with an empty name,
    // and even an empty object, still counts as a place: one entry gives "1 place", two empty
    // objects give "2 places" and no entries give "0 places". The middle map points at a file that
    // was never written.
    Json maps = Json::array();
    maps.push_back(mapRecord(QStringLiteral("One"), picture(QStringLiteral("a.png")), R"([{"name":""}])"));
    maps.push_back(mapRecord(QStringLiteral("None"), attachments() + QStringLiteral("/gone.png")));
    maps.push_back(mapRecord(QStringLiteral("Two"), picture(QStringLiteral("b.png")), R"([{},{}])"));
    maps[2]["secret"] = true;
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    ASSERT_EQ(body->cards().size(), 3);
    const struct
    {
        const char* count;
        bool exists;
        bool secret;
    } expected[] = {{"1 place", true, false}, {"0 places", false, false}, {"2 places", true, true}};
    for (int i = 0; i < 3; ++i) {
        CampaignMapCard* card = body->cards()[i];
        EXPECT_EQ(card->countLabel()->text(), QString::fromLatin1(expected[i].count)) << i;
        // isVisibleTo(card) asks whether the widget is shown within its card, so the answer does
        // not depend on whether the section around the card is on screen.
        EXPECT_EQ(card->button(QStringLiteral("mapView"))->isVisibleTo(card), expected[i].exists) << i;
        EXPECT_EQ(card->preview()->isVisibleTo(card), expected[i].exists) << i;
        EXPECT_EQ(card->secretBadge()->isVisibleTo(card), expected[i].secret) << i;
        EXPECT_EQ(card->uploadButton()->text(),
                  expected[i].exists ? QStringLiteral("Replace image") : QStringLiteral("Upload image"));
    }
}

TEST_F(MapsSectionTest, EditorSavesTrimmedTitlesAndTheBoxOnlyOnSave)
{
    startSignedIn();
    Json maps = Json::array();
    maps.push_back(mapRecord(QStringLiteral("Coast"), picture(QStringLiteral("a.png"))));
    maps.push_back(mapRecord(QStringLiteral("Keep"), picture(QStringLiteral("b.png"))));
    maps[1]["secret"] = true;
    // The first map has no secret flag and the second has one, so a flag that turned up on the
    // first after this point could come only from the ticked box.
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    ASSERT_EQ(body->cards().size(), 2);
    CampaignMapCard* first = body->cards()[0];

    // Ticked and cancelled, then another map deleted: the flag never reached the document.
    ASSERT_TRUE(test::click(first->button(QStringLiteral("mapEdit"))));
    ASSERT_TRUE(test::click(first->secretCheck()));
    EXPECT_TRUE(first->secretCheck()->value());
    ASSERT_TRUE(test::click(first->button(QStringLiteral("mapCancel"))));
    // Deleting the other map forces a write of the maps while the cancelled tick is still recent.
    // If cancel had left the flag in the card's working copy, this write would carry it into the
    // document. Comparing the whole record with maps[0] also catches an added key, not just a
    // changed value.
    ASSERT_TRUE(test::click(body->cards()[1]->button(QStringLiteral("mapDelete"))));
    ASSERT_TRUE(confirm());
    settle();
    Json after = stored(campaign.uuid)["maps"];
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], maps[0]);
    // The pointer to the first card is used again after the list shrank, so this relies on the hub
    // keeping the card of a surviving map instead of building a new one.
    EXPECT_FALSE(first->secretBadge()->isVisibleTo(first));

    // A blank title is refused; blanks around a word are trimmed into title and name.
    ASSERT_TRUE(test::click(first->button(QStringLiteral("mapEdit"))));
    ASSERT_TRUE(clearText(first->titleField()));
    ASSERT_TRUE(typeText(first->titleField(), QStringLiteral("   ")));
    // A title of three spaces is empty after trimming. The save is refused with the editor left
    // open and the stored record unchanged, so the user can go on typing.
    ASSERT_TRUE(test::click(first->button(QStringLiteral("mapSave"))));
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(stored(campaign.uuid)["maps"][0], maps[0]);
    ASSERT_TRUE(clearText(first->titleField()));
    ASSERT_TRUE(typeText(first->titleField(), QStringLiteral("  Sword Coast ")));
    ASSERT_TRUE(test::click(first->button(QStringLiteral("mapSave"))));
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(stored(campaign.uuid)["maps"][0]["title"], "Sword Coast");
    EXPECT_EQ(stored(campaign.uuid)["maps"][0]["name"], "Sword Coast");
    // The box was not touched in this edit, so saving a title must not add an is_secret key to a
    // record that had none.
    EXPECT_FALSE(stored(campaign.uuid)["maps"][0].contains("is_secret"));
}

// A map can be marked secret by either of two keys, "secret" and "is_secret". The box opens ticked
// because "secret" is true; clearing it writes is_secret as false and leaves "secret" alone. The
// badge therefore stays, as one of the two is still true.
TEST_F(MapsSectionTest, ClearingGmOnlyKeepsTheBadgeWhileSecretStays)
{
    startSignedIn();
    Json maps = Json::array();
    maps.push_back(mapRecord(QStringLiteral("Vault"), picture(QStringLiteral("a.png"))));
    maps[0]["secret"] = true;
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    CampaignMapCard* card = body->cards()[0];
    ASSERT_TRUE(test::click(card->button(QStringLiteral("mapEdit"))));
    EXPECT_TRUE(card->secretCheck()->value());
    ASSERT_TRUE(test::click(card->secretCheck()));
    ASSERT_TRUE(test::click(card->button(QStringLiteral("mapSave"))));
    EXPECT_EQ(stored(campaign.uuid)["maps"][0]["is_secret"], false);
    EXPECT_EQ(stored(campaign.uuid)["maps"][0]["secret"], true);
    EXPECT_TRUE(body->cards()[0]->secretBadge()->isVisibleTo(card));
}

// placesWithLabels() compares names with outer blanks and case ignored, so no widgets or fixture
// are needed. Here "Harbor" and "harbor " both match the existing " HARBOR ", " Old Mill " is new
// and is added trimmed, "old mill" matches the entry just added, and the object without a name is
// skipped. One landmark results, and the existing place keeps its own blanks and type.
TEST(MapPlaces, NewLabelNamesBecomeLandmarks)
{
    const Json places = Json::parse(R"([{"name":" HARBOR ","type":"City"}])");
    const std::optional<Json> added = CampaignMapCard::placesWithLabels(
        places,
        Json::parse(
            R"([{"name":"Harbor"},{"name":"harbor "},{"name":" Old Mill "},{"name":"old mill"},{}])"));
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, Json::parse(R"([{"name":" HARBOR ","type":"City"},)"
                                  R"({"name":"Old Mill","type":"Landmark","summary":"","notes":""}])"));
    // An empty result means there is nothing to write. That covers labels whose names are blank or
    // absent, and a labels value that is not an array.
    EXPECT_FALSE(CampaignMapCard::placesWithLabels(places, Json::parse(R"([{"name":""},{"name":"  "},{}])")));
    EXPECT_FALSE(CampaignMapCard::placesWithLabels(places, Json::parse(R"("labels")")));
}

TEST_F(MapsSectionTest, ReplacingThePictureAndDeletingKeepOrder)
{
    startSignedIn();
    Json maps = Json::array();
    for (const char* title : {"A", "B", "C"})
        maps.push_back(mapRecord(QString::fromLatin1(title), picture(QString::fromLatin1(title) + ".png"),
                                 R"([{"name":"Pier","x_pct":10,"y_pct":20}])"));
    // A key that the card does not edit; it must still be there after the picture is replaced.
    maps[0]["image_id"] = 42;
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    CampaignMapCard* card = body->cards()[0];
    EXPECT_FALSE(card->uploadButton()->isEnabled());
    EXPECT_EQ(card->fileNameLabel()->text(), QStringLiteral("No file chosen"));

    // The picked file lies outside the attachments folder and has an uppercase extension. This
    // shows that the pick is copied in, and that the copy keeps the extension as it was written.
    QTemporaryDir elsewhere;
    const QString picked = elsewhere.filePath(QStringLiteral("New.PNG"));
    QFile::copy(picture(QStringLiteral("source.png")), picked);
    fileDialogs.openAnswer = picked;
    ASSERT_TRUE(test::click(card->button(QStringLiteral("mapChooseFile"))));
    // The button becomes enabled once the pick has been taken in, which need not happen within the
    // click. Reading pickedPath() before that could dereference an empty value.
    ASSERT_TRUE(waitUntil([&] { return card->uploadButton()->isEnabled(); }));
    const QString copy = *card->pickedPath();
    EXPECT_TRUE(copy.startsWith(attachments()));
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".PNG")));
    EXPECT_EQ(card->fileNameLabel()->text(), QStringLiteral("New.PNG")) << "the name the user picked";
    // The picked file survives a refresh from the hub.
    body->setData(stored(campaign.uuid)["maps"], Json::array());
    EXPECT_EQ(card->pickedPath(), copy);

    // This click is what writes the picked copy into the map. Only imagePath should change: the
    // labels still carry their positions, and the card goes back to having nothing picked.
    ASSERT_TRUE(test::click(card->uploadButton()));
    Json after = stored(campaign.uuid)["maps"];
    EXPECT_EQ(after[0]["imagePath"], copy.toStdString());
    EXPECT_EQ(after[0]["labels"], maps[0]["labels"]);
    EXPECT_EQ(after[0]["image_id"], 42);
    EXPECT_FALSE(card->uploadButton()->isEnabled());
    EXPECT_EQ(card->fileNameLabel()->text(), QStringLiteral("No file chosen"));

    // Declining the confirmation keeps all three maps. Accepting it removes B, and A and C stay in
    // their old order, which shows that the middle entry was removed and not an end one.
    ASSERT_TRUE(test::click(body->cards()[1]->button(QStringLiteral("mapDelete"))));
    ASSERT_TRUE(cancelConfirm());
    EXPECT_EQ(stored(campaign.uuid)["maps"].size(), 3u);
    ASSERT_TRUE(test::click(body->cards()[1]->button(QStringLiteral("mapDelete"))));
    ASSERT_TRUE(confirm());
    after = stored(campaign.uuid)["maps"];
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]["title"], "A");
    EXPECT_EQ(after[1]["title"], "C");
}

TEST_F(MapsSectionTest, LabelDialogDropsNamesLinksAndSavesIntoPlaces)
{
    startSignedIn();
    Json maps = Json::array();
    maps.push_back(mapRecord(QStringLiteral("Coast"), picture(QStringLiteral("a.png")),
                             R"([{"name":"Pier","x_pct":50,"y_pct":50}])"));
    // These places hold a name in capitals, a duplicate and a blank one. Together they test the
    // link options now and the merge into places on save.
    const Json places =
        Json::parse(R"([{"name":"HARBOR"},{"name":"Old Mill"},{"name":"Old Mill"},{"name":" "}])");
    MapsHubBody* body = openMaps(Json{{"maps", maps}, {"places", places}});
    CampaignMapCard* card = body->cards()[0];
    // The pin's position is read below, so the picture must have loaded and the layout settled
    // first; otherwise the click could land where the pin no longer is.
    ASSERT_TRUE(waitLoaded(card));
    settle();

    // A tap on a pin of the preview opens the dialog.
    CampaignMapPin* pin = card->preview()->frame()->pins()[0];
    // The click goes to the preview at the pin's centre, not to the pin widget, because the
    // preview is what handles the tap.
    QTest::mouseClick(card->preview(), Qt::LeftButton, {}, pin->mapTo(card->preview(), pin->rect().center()));
    auto* dialog = find<LabelMapDialog>(QStringLiteral("labelMapDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->hintText()->isVisible());
    EXPECT_FALSE(dialog->removeButton()->isVisible());
    // Label positions are percentages of the picture, so pictureRect() must be final before any
    // tap point is worked out from it.
    ASSERT_TRUE(waitUntil([&] { return dialog->frame()->loadState() == MapFrame::Load::ready; }));
    settle();

    // Each tap drops an unnamed pin there and selects it.
    QGraphicsView* view = dialog->viewport()->view();
    const QRect picture = dialog->frame()->pictureRect();
    // A quarter of the way across and halfway down, so x_pct should be 25. The existing pin is at
    // 50 and is not hit. The tolerance of 0.5 allows for the tap being rounded to a whole view
    // pixel.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      dialog->viewport()->viewPointOf(
                          picture.topLeft() + QPointF(picture.width() / 4.0, picture.height() / 2.0)));
    ASSERT_EQ(dialog->labels().size(), 2u);
    EXPECT_EQ(dialog->selected(), 1);
    EXPECT_NEAR(dialog->labels()[1]["x_pct"].get<double>(), 25, 0.5);
    EXPECT_EQ(dialog->frame()->pins()[1]->shownCaption(), QStringLiteral("Unnamed"));
    EXPECT_TRUE(dialog->removeButton()->isVisible());

    // Options repeat duplicate names; a name differing in case shows the placeholder.
    QStringList options;
    for (const AppSelectOption& option : dialog->linkSelect()->options())
        options.append(option.label);
    // The blank place gets no option, so four places give three names after the leading entry that
    // links to none.
    EXPECT_EQ(options, (QStringList{QStringLiteral("None—create from name"), QStringLiteral("HARBOR"),
                                    QStringLiteral("Old Mill"), QStringLiteral("Old Mill")}));
    // The keys go to the new pin's name without a click.
    ASSERT_EQ(QApplication::focusWidget(), dialog->nameField()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), "harbor ");
    EXPECT_EQ(dialog->labels()[1]["name"], "harbor ");
    // "harbor " is kept as typed, blank included, and is not taken as a link to "HARBOR". Choosing
    // the first option then leaves the typed name alone, while choosing a place replaces the
    // label's name and the text in the field.
    EXPECT_FALSE(dialog->linkSelect()->value().isValid());
    ASSERT_TRUE(choose(QStringLiteral("labelLinkPlace"), QStringLiteral("None—create from name")));
    EXPECT_EQ(dialog->labels()[1]["name"], "harbor ");
    ASSERT_TRUE(choose(QStringLiteral("labelLinkPlace"), QStringLiteral("Old Mill")));
    EXPECT_EQ(dialog->labels()[1]["name"], "Old Mill");
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Old Mill"));
    ASSERT_TRUE(test::click(dialog->secretCheck()));
    EXPECT_EQ(dialog->labels()[1]["is_secret"], true);
    EXPECT_TRUE(dialog->frame()->pins()[1]->isSecret());

    // Two more drops, one removed; an unnamed one is kept on save.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      dialog->viewport()->viewPointOf(
                          picture.topLeft() + QPointF(picture.width() * 0.75, picture.height() * 0.75)));
    ASSERT_TRUE(typeText(dialog->nameField(), QStringLiteral("Gone")));
    ASSERT_TRUE(test::click(dialog->removeButton()));
    EXPECT_FALSE(dialog->selected());
    EXPECT_TRUE(dialog->hintText()->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      dialog->viewport()->viewPointOf(
                          picture.topLeft() + QPointF(picture.width() * 0.75, picture.height() * 0.75)));
    ASSERT_EQ(dialog->labels().size(), 3u);
    // Tapping a pin selects it and shows its name untrimmed.
    dialog->frame()->tapAt(dialog->frame()->pins()[0]->geometry().center());
    EXPECT_EQ(dialog->selected(), 0);
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Pier"));

    ASSERT_TRUE(click(QStringLiteral("labelSave")));
    settle();
    const Json after = stored(campaign.uuid);
    // The saved labels are Pier, Old Mill and one with an empty name. The last stays on the map
    // but adds no place. The four old places, with their duplicate and blank entries, are left as
    // they were, so Pier lands at index 4.
    ASSERT_EQ(after["maps"][0]["labels"].size(), 3u);
    EXPECT_EQ(after["maps"][0]["labels"][1]["name"], "Old Mill");
    EXPECT_EQ(after["maps"][0]["labels"][2]["name"], "");
    EXPECT_EQ(after["places"].size(), 5u); // Pier is new; Old Mill was there
    EXPECT_EQ(after["places"][4]["name"], "Pier");
    EXPECT_EQ(after["places"][4]["type"], "Landmark");

    // Cancel changes nothing.
    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapLabelPlaces"))));
    auto* second = find<LabelMapDialog>(QStringLiteral("labelMapDialog"));
    ASSERT_NE(second, nullptr);
    // The label added here exists in the dialog alone; comparing the whole document shows that
    // neither maps nor places picked it up.
    second->addAt(5, 5);
    ASSERT_TRUE(click(QStringLiteral("labelCancel")));
    EXPECT_EQ(stored(campaign.uuid), after);
}

// A press on a pin and a move drags that pin, at any zoom, and keeps it selected; a drag
// off the pins pans; Cancel after a drag changes nothing.
TEST_F(MapsSectionTest, LabelPinsDragWhereTheyAreDroppedAndOtherDragsPan)
{
    startSignedIn();
    Json maps = Json::array();
    maps.push_back(
        mapRecord(QStringLiteral("Coast"), picture(QStringLiteral("a.png")),
                  R"([{"name":"Pier","x_pct":50,"y_pct":50},{"name":"Mill","x_pct":20,"y_pct":30}])"));
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    // A snapshot of the whole document, compared at the end to show that none of the drags was
    // written.
    const Json before = stored(campaign.uuid);
    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapLabelPlaces"))));
    auto* dialog = find<LabelMapDialog>(QStringLiteral("labelMapDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->frame()->loadState() == MapFrame::Load::ready; }));
    settle();
    MapZoomViewport* viewport = dialog->viewport();
    QWidget* surface = viewport->view()->viewport();
    const QRect picture = dialog->frame()->pictureRect();

    // Drags the pin by its head to a spot of the frame; returns where the spot was dropped.
    const auto drag = [&](int index, QPointF to) {
        CampaignMapPin* pin = dialog->frame()->pins()[index];
        const QPointF spotBefore = dialog->frame()->spotOf(index);
        // Takes hold of the pin 6 pixels below its top edge instead of at its tip. The offset is
        // the distance from that point to the tip, so aiming the pointer at "to" minus the offset
        // puts the tip, not the pointer, on the wanted spot.
        const QPointF grab = dialog->frame()->spotOf(index) - QPointF(0, pin->tip().y() - 6);
        const QPointF offset = dialog->frame()->spotOf(index) - grab;
        const QPoint from = viewport->viewPointOf(grab);
        const QPoint target = viewport->viewPointOf(to - offset);
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        // A short first move turns the press into a drag before the pointer reaches the target; a
        // press and release at one place would count as a tap.
        QTest::mouseMove(surface, from + QPoint(12, 9));
        QTest::mouseMove(surface, target);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, target);
        settle();
        // The spot moves as far as the pointer truly did, to the view's pixel.
        const QTransform toFrame = viewport->view()->viewportTransform().inverted();
        // View points are whole pixels, so the pointer cannot reach "to" exactly. Mapping the two
        // points really used back into the frame gives the distance truly covered. As it is a
        // difference of two mapped points, the scroll offset cancels out and the zoom scale alone
        // matters.
        return spotBefore + (toFrame.map(QPointF(target)) - toFrame.map(QPointF(from)));
    };
    // Turns a label's stored percentages back into frame coordinates. With a picture 400 wide that
    // starts at x 10, an x_pct of 30 gives 10 + 0.30 * 400 = 130.
    const auto landed = [&](int index) {
        const Json& label = dialog->labels()[std::size_t(index)];
        return QPointF(picture.x() + label["x_pct"].get<double>() / 100 * picture.width(),
                       picture.y() + label["y_pct"].get<double>() / 100 * picture.height());
    };

    const QPointF first = drag(0, picture.topLeft() + QPointF(picture.width() * 0.3, picture.height() * 0.7));
    EXPECT_NEAR(landed(0).x(), first.x(), 0.5);
    EXPECT_NEAR(landed(0).y(), first.y(), 0.5);
    EXPECT_EQ(dialog->selected(), 0) << "the dragged label is selected";
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Pier"));
    EXPECT_EQ(dialog->labels().size(), 2u) << "a drag drops no new label";

    // Three clicks take the view from 100% to 195%, which fits a factor of 1.25 a click (1.25
    // cubed is 1.953). At this zoom a pointer distance in view pixels is about twice the distance
    // in the frame, so a drag that ignored the scale would miss.
    for (int i = 0; i < 3; ++i)
        viewport->zoomInButton()->click();
    ASSERT_EQ(viewport->percentLabel()->text(), QStringLiteral("195%"));
    // A short move of 15 by 10 frame pixels, about 29 by 20 on screen, keeps the target within the
    // visible part of the zoomed picture. The check below confirms it, since events outside the
    // surface would test nothing useful.
    const QPointF spot = dialog->frame()->spotOf(1) + QPointF(15, 10);
    ASSERT_TRUE(surface->rect().contains(viewport->viewPointOf(spot)));
    const QPointF second = drag(1, spot);
    EXPECT_NEAR(landed(1).x(), second.x(), 0.5);
    EXPECT_NEAR(landed(1).y(), second.y(), 0.5);
    EXPECT_EQ(dialog->selected(), 1);
    EXPECT_EQ(viewport->percentLabel()->text(), QStringLiteral("195%")) << "dragging a pin does not zoom";

    // Off the pins a drag pans and moves no label.
    const Json labels = dialog->labels();
    // The view point of the frame's origin shows the scroll position: if panning works, it
    // changes. The press is near the top right of the picture, away from both pins.
    const QPoint origin = viewport->viewPointOf(QPointF(0, 0));
    const QPoint empty = viewport->viewPointOf(picture.topLeft() + QPointF(picture.width() * 0.9, 8));
    QTest::mousePress(surface, Qt::LeftButton, {}, empty);
    QTest::mouseMove(surface, empty + QPoint(-20, -12));
    QTest::mouseMove(surface, empty + QPoint(-40, -30));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, empty + QPoint(-40, -30));
    EXPECT_NE(viewport->viewPointOf(QPointF(0, 0)), origin);
    EXPECT_EQ(dialog->labels(), labels);

    ASSERT_TRUE(click(QStringLiteral("labelCancel")));
    settle();
    EXPECT_EQ(stored(campaign.uuid), before);
}

TEST_F(MapsSectionTest, AddMapNeedsATitleAndAPicture)
{
    startSignedIn();
    openMaps(Json::object());
    ASSERT_TRUE(click(QStringLiteral("trailing-maps")));
    ASSERT_NE(find(QStringLiteral("addMapDialog")), nullptr);
    auto* title = get<AppTextField>(QStringLiteral("addMapTitle"));
    // The field stops at 160 characters, so 170 typed ones are cut while typing and not at submit.
    ASSERT_TRUE(typeText(title, QString(170, QLatin1Char('x'))));
    EXPECT_EQ(title->text().size(), 160);
    ASSERT_TRUE(clearText(title));
    ASSERT_TRUE(typeText(title, QStringLiteral("   ")));
    // The two refusals are tested one after the other: first a blank title, then a good title with
    // no picture. The dialog stays open both times, and the title typed last is the one saved
    // further down.
    ASSERT_TRUE(click(QStringLiteral("addMapSubmit")));
    EXPECT_NE(find(QStringLiteral("addMapDialog")), nullptr);
    ASSERT_TRUE(clearText(title));
    ASSERT_TRUE(typeText(title, QStringLiteral("  Undermountain  ")));
    ASSERT_TRUE(click(QStringLiteral("addMapSubmit")));
    EXPECT_NE(find(QStringLiteral("addMapDialog")), nullptr);

    QTemporaryDir elsewhere;
    const QString picked = elsewhere.filePath(QStringLiteral("level.png"));
    QFile::copy(picture(QStringLiteral("src.png")), picked);
    fileDialogs.openAnswer = picked;
    auto* dialog = find<AddMapDialog>(QStringLiteral("addMapDialog"));
    ASSERT_TRUE(test::click(dialog->imageField()->row()));
    // The image path is empty until the picked file has been taken in, so submitting or reading it
    // earlier would be too soon.
    ASSERT_TRUE(waitUntil([&] { return dialog->imagePath().has_value(); }));
    // The user sees the name of the file picked, not the name of its copy.
    EXPECT_EQ(dialog->imageField()->row()->shownText(), QStringLiteral("level.png"));
    EXPECT_NE(QFileInfo(*dialog->imagePath()).fileName(), QStringLiteral("level.png"));
    ASSERT_TRUE(test::click(dialog->secretCheck()));
    ASSERT_TRUE(click(QStringLiteral("addMapSubmit")));
    settle();
    EXPECT_EQ(find(QStringLiteral("addMapDialog")), nullptr);
    const Json maps = stored(campaign.uuid)["maps"];
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]["title"], "Undermountain");
    EXPECT_EQ(maps[0]["name"], "Undermountain");
    EXPECT_EQ(maps[0]["is_secret"], true);
    EXPECT_EQ(maps[0]["labels"], Json::array());
    // The stored path must point directly into the attachments folder, not at the temporary folder
    // that the file was picked from.
    EXPECT_EQ(QFileInfo(QString::fromStdString(maps[0]["imagePath"].get<std::string>())).absolutePath(),
              QFileInfo(attachments()).absoluteFilePath());
    // The record has exactly six keys, five of which are checked above. A field added to new maps
    // will fail here and needs this number changed.
    EXPECT_EQ(maps[0].size(), 6u);
}

TEST_F(MapsSectionTest, ViewerOpensLargeInANewWindowWithTheSameMap)
{
    startSignedIn();
    // The sizes checked below are shares of this window: 0.92 * 800 = 736 for the dialog height
    // and 0.56 * 800 = 448 for the map. In the large viewer they are 0.92 * 1200 = 1104 for the
    // width and 0.72 * 800 = 576 for the map.
    resizeWindow(1200, 800);
    Json maps = Json::array();
    maps.push_back(mapRecord(QStringLiteral("Coast"), picture(QStringLiteral("a.png"), {1600, 1000}),
                             R"([{"name":"Pier","x_pct":50,"y_pct":50}])"));
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapView"))));
    auto* normal = find<AppDialog>(QStringLiteral("mapViewDialog"));
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->titleLabel()->text(), QStringLiteral("Coast"));
    EXPECT_EQ(normal->placementIn(window().size()).height(), int(0.92 * 800));
    auto* viewport = normal->findChild<MapZoomViewport*>();
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->frame()->options().height, int(0.56 * 800));
    EXPECT_EQ(viewport->frame()->pins().size(), 1);
    // Pins in the viewer are for looking at; unlike those in the card preview, they do not react
    // to taps.
    EXPECT_FALSE(viewport->frame()->pins()[0]->isTappable());

    // The first viewer closes as the large one opens, so the old dialog may be either destroyed or
    // merely hidden; the wait accepts both. Do not read through viewport after this click, since
    // it belongs to the old dialog.
    ASSERT_TRUE(click(QStringLiteral("mapViewNewWindow")));
    advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(waitUntil([&] {
        QWidget* old = find(QStringLiteral("mapViewDialog"));
        return !old || !old->isVisible();
    }));
    auto* large = find<AppDialog>(QStringLiteral("mapViewDialogLarge"));
    ASSERT_NE(large, nullptr);
    // The large viewer has no button for opening a further window.
    EXPECT_EQ(large->findChild<QPushButton*>(QStringLiteral("mapViewNewWindow")), nullptr);
    EXPECT_EQ(large->placementIn(window().size()).width(), int(0.92 * 1200));
    auto* largeViewport = large->findChild<MapZoomViewport*>();
    EXPECT_EQ(largeViewport->frame()->options().height, int(0.72 * 800));
    EXPECT_EQ(largeViewport->frame()->options().labels, viewport == nullptr ? Json() : maps[0]["labels"]);
}

// Adds a theme parameter to the map fixture, so that one test body runs once for each ThemeMode
// listed at the end.
class MapsGallery : public MapsSectionTest, public ::testing::WithParamInterface<ThemeMode>
{
};

TEST_P(MapsGallery, CardsDialogsAndViewer)
{
    startSignedIn();
    resizeWindow(1280, 900);
    setTheme(GetParam());
    // The mode goes into the name of each grab, which keeps the light and dark images apart.
    const QString mode = GetParam() == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    Json maps = Json::array();
    // The first map shows a plain, a secret and an unnamed pin together on a secret map. The
    // second has no picture file, so the card for a missing image is in the section as well.
    maps.push_back(mapRecord(
        QStringLiteral("Sword Coast"), picture(QStringLiteral("a.png"), {1600, 1000}),
        R"([{"name":"Harbor","x_pct":30,"y_pct":40},{"name":"Old Mill","x_pct":62,"y_pct":58,"is_secret":true},)"
        R"({"name":"","x_pct":80,"y_pct":25}])"));
    maps.push_back(
        mapRecord(QStringLiteral("Dungeon Level 2"), attachments() + QStringLiteral("/missing.png")));
    maps[0]["is_secret"] = true;
    MapsHubBody* body = openMaps(Json{{"maps", maps}});
    ASSERT_TRUE(waitLoaded(body->cards()[0]));
    settle();
    body->cards()[0]->preview()->ensurePolished();
    auto* scroll = find<QScrollArea>(QStringLiteral("hubScroll"));
    scroll->ensureWidgetVisible(body, 0, 0);
    // Scrolls so that the top of the maps section sits 80 pixels below the top of the view, or as
    // near as the scroll range allows. The position is taken relative to the scrolled content, so
    // it does not depend on where the view was before.
    scroll->verticalScrollBar()->setValue(body->mapTo(scroll->widget(), QPoint(0, 0)).y() - 80);
    settle();
    grab(QStringLiteral("maps-card-read-") + mode);
    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapEdit"))));
    // The map starts as secret, so this click clears the box for the picture. Cancel then drops
    // the change, and the later steps still see the stored map.
    ASSERT_TRUE(test::click(body->cards()[0]->secretCheck()));
    settle();
    grab(QStringLiteral("maps-card-edit-") + mode);
    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapCancel"))));

    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapLabelPlaces"))));
    auto* dialog = find<LabelMapDialog>(QStringLiteral("labelMapDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->frame()->hasPicture(); }));
    // Selecting a label brings up its fields, so the image shows the dialog in its editing state
    // and not with the hint.
    dialog->select(0);
    settle();
    grab(QStringLiteral("maps-label-dialog-") + mode);
    ASSERT_TRUE(click(QStringLiteral("labelCancel")));
    settle();

    ASSERT_TRUE(test::click(body->cards()[0]->button(QStringLiteral("mapView"))));
    auto* viewer = find<AppDialog>(QStringLiteral("mapViewDialog"));
    ASSERT_NE(viewer, nullptr);
    auto* viewport = viewer->findChild<MapZoomViewport*>();
    // Four steps of 1.25 give 2.44, the 244 in the image name. If the zoom step or this count
    // changes, the name has to change too. The large viewer is zoomed afresh below, with its own
    // four clicks.
    for (int i = 0; i < 4; ++i)
        viewport->zoomInButton()->click();
    ASSERT_TRUE(waitUntil([&] { return viewport->frame()->hasPicture(); }));
    settle();
    grab(QStringLiteral("maps-viewer-244-") + mode);
    ASSERT_TRUE(click(QStringLiteral("mapViewNewWindow")));
    settle();
    auto* large = find<AppDialog>(QStringLiteral("mapViewDialogLarge"));
    ASSERT_NE(large, nullptr);
    auto* largeViewport = large->findChild<MapZoomViewport*>();
    for (int i = 0; i < 4; ++i)
        largeViewport->zoomInButton()->click();
    ASSERT_TRUE(waitUntil([&] { return largeViewport->frame()->hasPicture(); }));
    settle();
    grab(QStringLiteral("maps-viewer-large-244-") + mode);
}

// A TEST_P body does not run until it is given values; these two make one run per theme.
INSTANTIATE_TEST_SUITE_P(Themes, MapsGallery, ::testing::Values(ThemeMode::light, ThemeMode::dark));

} // namespace
} // namespace rurevuru
