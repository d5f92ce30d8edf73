/*
 * Opens the campaign hub in a signed-in app and checks how it looks: icons, alignment, outlines
 * and hover colours. Each test signs in, stores a campaign whose JSON holds the sections it needs,
 * goes to its page and opens sections before measuring. Positions are mapped into a common
 * ancestor, and colours are read from pictures grabbed of the widgets. Since layout and painting
 * follow later through events, the tests settle the app after a change before they look.
 */
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/hub_sheet_header.h"
#include "features/campaigns/hub/sections/places_hub_body.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_menu_button.h"

#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

// Adds to the screen fixture a way to open a hub with chosen data and a way to find where a
// widget's drawing begins.
class HubLookTest : public test::ScreenFixture
{
protected:
    // Needs a signed-in app, so call startSignedIn() first. The campaign is stored before the
    // navigation, because the route is built from its uuid. The default "{}" gives a hub whose
    // sections have no entries.
    CampaignDetailScreen* openHub(const QString& dataJson = QStringLiteral("{}"))
    {
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), dataJson);
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        return get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
    }

    // Where the first drawn pixel of a widget lies, from its left edge; -1 when it draws nothing.
    static int inkLeft(QWidget* widget)
    {
        const QImage image = widget->grab().toImage();
        // The top right pixel stands for the background, so this works only for a widget that
        // draws nothing in that corner.
        const QRgb background = image.pixel(image.width() - 1, 0);
        // Going column by column makes the first differing pixel the leftmost one, whatever its
        // height.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) != background)
                    return x;
            }
        }
        return -1;
    }

    Campaign campaign;
};

TEST_F(HubLookTest, ExpandAllShowsChevronsApartAndCollapseAllChevronsTogether)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    const QList<AppMenuAction>& actions = page->header()->menuButton()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].id, QStringLiteral("expand"));
    EXPECT_EQ(actions[0].icon, IconId("chevrons-up-down"));
    EXPECT_EQ(actions[1].id, QStringLiteral("collapse"));
    EXPECT_EQ(actions[1].icon, IconId("chevrons-down-up"));
}

TEST_F(HubLookTest, PlacesTextsSitLevelWithTheirButtons)
{
    startSignedIn();
    CampaignDetailScreen* page =
        openHub(QStringLiteral(R"({"places":[{"name":"Keep","type":"Region","summary":"Old walls"}]})"));
    // The section has to be opened and settled before its table can be found and measured.
    page->toggle(QStringLiteral("places"));
    settle();
    auto* places = page->accordion(QStringLiteral("places"))->findChild<PlacesHubBody*>();
    ASSERT_NE(places, nullptr);
    auto* view = places->table()->cellAt(0, 3)->findChild<QPushButton*>(QStringLiteral("placeView"));
    ASSERT_NE(view, nullptr);
    // Button and labels sit in different cells, so their centres are compared in the coordinates
    // of the whole body.
    const int middle = view->mapTo(places, view->rect().center()).y();
    for (int column = 0; column < 3; ++column) {
        auto* cell = qobject_cast<BodyCell*>(places->table()->cellAt(0, column));
        ASSERT_NE(cell, nullptr);
        TextLabel* label = cell->label();
        // One pixel of slack absorbs the rounding of centres when heights are odd and even.
        EXPECT_NEAR(label->mapTo(places, label->rect().center()).y(), middle, 1) << column;
    }
}

TEST_F(HubLookTest, AReminderOutlineHoldsItsRemoveButton)
{
    startSignedIn();
    CampaignDetailScreen* page =
        openHub(QStringLiteral(R"({"reminders":[{"body":"Bring the map","due":""}]})"));
    page->toggle(QStringLiteral("reminders"));
    settle();
    QWidget* row = get(QStringLiteral("reminderRow"));
    QWidget* remove = get(QStringLiteral("reminderRemove"));
    ASSERT_TRUE(row && remove);
    // The outline is drawn right of the button, and the check item draws none of its own.
    const QImage image = row->grab().toImage();
    const int y = remove->geometry().center().y();
    // Makes sure the two columns sampled next lie to the right of the button, or its own pixels
    // could pass for the outline.
    ASSERT_LT(remove->geometry().right(), image.width() - 3);
    // The outermost column carries the outline and the one two pixels further in doesn't, so their
    // colours must differ. The check item is sampled the same way below and must show equal
    // colours.
    EXPECT_NE(image.pixel(image.width() - 1, y), image.pixel(image.width() - 3, y));
    QWidget* check = get(QStringLiteral("reminderCheck"));
    const QImage checkImage = check->grab().toImage();
    const int middle = checkImage.height() / 2;
    EXPECT_EQ(checkImage.pixel(checkImage.width() - 1, middle),
              checkImage.pixel(checkImage.width() - 3, middle));
}

TEST_F(HubLookTest, EmptySectionsStartTheirMessageAtTheSameEdge)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    page->expandAll();
    settle();
    // Negative until the first section has been measured; that section then sets the edge for the
    // others.
    int edge = -1;
    int compared = 0;
    for (const QString& id : {QStringLiteral("places"), QStringLiteral("society"), QStringLiteral("lore"),
                              QStringLiteral("members"), QStringLiteral("achievements"),
                              QStringLiteral("reminders"), QStringLiteral("maps")}) {
        CampaignAccordion* accordion = page->accordion(id);
        ASSERT_NE(accordion, nullptr);
        TextLabel* message = nullptr;
        // An open section may hold several labels, so the empty message is recognised by being
        // visible and starting with "No ".
        for (TextLabel* label : accordion->body()->findChildren<TextLabel*>()) {
            if (label->isVisible() && label->text().startsWith(QStringLiteral("No ")))
                message = label;
        }
        ASSERT_NE(message, nullptr) << id.toStdString();
        // The label's own position isn't enough, because padding or alignment inside it can shift
        // the text; the offset of its first drawn pixel is added.
        const int left = message->mapTo(accordion, QPoint(0, 0)).x() + inkLeft(message);
        if (edge < 0)
            edge = left;
        EXPECT_NEAR(left, edge, 2) << id.toStdString();
        ++compared;
    }
    // Guards against a loop that ends early or compares fewer sections than listed.
    EXPECT_EQ(compared, 7);
}

TEST_F(HubLookTest, AHeaderLosesItsHighlightOnceTheMouseGoesToItsAddButton)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    CampaignAccordion* accordion = page->accordion(QStringLiteral("society"));
    QWidget* header = accordion->header();
    QWidget* add = accordion->trailing();
    QWidget* top = header->window();
    // Close to the right edge at half height, and used both as the mouse position and as the pixel
    // that is read.
    const QPoint probe(header->width() - 3, header->height() / 2);
    const auto shown = [&] { return header->grab().toImage().pixel(probe); };
    // Has to be read before the mouse first moves, as the later colours are compared with it.
    const QRgb plain = shown();
    QTest::mouseMove(top, header->mapTo(top, probe));
    settle();
    const QRgb hovered = shown();
    // The click leaves the mouse where it was, so the highlight is expected to stay unchanged.
    QTest::mouseClick(top, Qt::LeftButton, {}, header->mapTo(top, probe));
    settle();
    const QRgb clicked = shown();
    QTest::mouseMove(top, add->mapTo(top, add->rect().center()));
    settle();
    const QRgb left = shown();
    QTest::mouseClick(top, Qt::LeftButton, {}, add->mapTo(top, add->rect().center()));
    settle();
    EXPECT_NE(plain, hovered);
    EXPECT_EQ(clicked, hovered);
    EXPECT_EQ(left, plain) << "the highlight goes with the mouse";
    EXPECT_EQ(shown(), plain);
    // Focus a click left on the header shows nothing once the mouse is elsewhere.
    header->setFocus(Qt::MouseFocusReason);
    settle();
    // Without real focus the last comparison would pass for the wrong reason.
    ASSERT_TRUE(header->hasFocus());
    EXPECT_EQ(shown(), plain);
}

// Compares nothing; it grabs pictures for a person to look at. Two widths, two themes and three
// sections make twelve, with names such as "hub_look_maps_1440_light".
TEST_F(HubLookTest, Gallery)
{
    startSignedIn();
    CampaignDetailScreen* page =
        openHub(QStringLiteral(R"({"places":[{"name":"Keep","type":"Region","summary":"Old walls"}],)"
                               R"("reminders":[{"body":"Bring the map","due":"Friday"}]})"));
    page->expandAll();
    settle();
    for (const int width : {1440, 800}) {
        resizeWindow(width, 900);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString suffix =
                QStringLiteral("_%1_%2").arg(width).arg(mode == ThemeMode::light ? "light" : "dark");
            auto* scroll = get<QScrollArea>(QStringLiteral("hubScroll"));
            for (const char* id : {"maps", "places", "reminders"}) {
                // Scrolls by the section's own offset so that it starts at the top of the visible
                // part, as far as the scroll range allows.
                scroll->verticalScrollBar()->setValue(page->accordion(QString::fromLatin1(id))->y());
                settle();
                grab(QStringLiteral("hub_look_") + QString::fromLatin1(id) + suffix);
            }
            // Goes back to the top so that the next theme or width starts from the same position.
            scroll->verticalScrollBar()->setValue(0);
        }
    }
}

} // namespace
} // namespace rurevuru
