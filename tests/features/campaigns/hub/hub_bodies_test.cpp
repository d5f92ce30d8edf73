/*
 * Fills the plant list and the activity feed from JSON and reads back their labels, then checks by
 * picture the box that frames hub content. The body tests start from an empty array and push later
 * states through setItems, so they cover the first fill as well as the update of a live widget.
 * The box tests share an opaque child whose colour gives away a missing outline pixel, and they
 * wait for their windows to be exposed so that the layout has run before sizes and pixels are
 * read.
 */
#include "features/campaigns/hub/hub_box.h"
#include "features/campaigns/hub/sections/activity_hub_body.h"
#include "features/campaigns/hub/sections/botany_field_guide.h"
#include "features/campaigns/hub/sections/botany_hub_body.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "support/scoped_time_zone.h"
#include "theme/text_label.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(BotanyHubBody, CountsLoggedPlantsUnderTheWholeFieldGuide)
{
    BotanyHubBody body(Json::array());
    EXPECT_EQ(botanyFieldGuide().size(), 12u);
    EXPECT_EQ(botanyFieldGuide()[5].name, QStringLiteral("Ghostcap Mushroom"));
    EXPECT_EQ(body.countLabel()->text(), QStringLiteral("Nothing logged yet."));
    EXPECT_TRUE(body.plantRows().isEmpty());

    // Each item is odd in its own way: a missing name falls back to "Plant", the number 7 becomes
    // text, blank notes give way to the rarity, other notes are trimmed, and a row with neither
    // shows a dash.
    body.setItems(Json::parse(R"([{"name":"Plant","rarity":"Common"},{"rarity":"Rare","notes":"  "},)"
                              R"({"name":7,"notes":" Dried "},{"name":"Bare"}])"));
    EXPECT_EQ(body.countLabel()->text(), QStringLiteral("4 plants logged for this campaign."));
    // Has to stop the test on a wrong count, because the loop below indexes four rows.
    ASSERT_EQ(body.plantRows().size(), 4);
    const QStringList titles = {QStringLiteral("Plant"), QStringLiteral("Plant"), QStringLiteral("7"),
                                QStringLiteral("Bare")};
    const QStringList subtitles = {QStringLiteral("Common"), QStringLiteral("Rare"), QStringLiteral("Dried"),
                                   QStringLiteral("—")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(body.plantRows()[i].title->text(), titles[i]) << i;
        EXPECT_EQ(body.plantRows()[i].subtitle->text(), subtitles[i]) << i;
    }

    // The same number of plants keeps the rows; another number makes them again.
    QWidget* first = body.plantRows()[0].row;
    // Four items again, so the row widget must be the same object as before and merely take the
    // new title.
    body.setItems(Json::parse(R"([{"name":"A"},{"name":"B"},{"name":"C"},{"name":"D"}])"));
    EXPECT_EQ(body.plantRows()[0].row, first);
    EXPECT_EQ(body.plantRows()[0].title->text(), QStringLiteral("A"));
    body.setItems(Json::parse(R"([{"name":"A"}])"));
    EXPECT_EQ(body.countLabel()->text(), QStringLiteral("1 plant logged for this campaign."));
    EXPECT_EQ(body.plantRows().size(), 1);
}

TEST(ActivityHubBody, ShowsActorSummaryAndLocalTime)
{
    // Fixes the local zone so the results don't depend on the machine. New York is five hours
    // behind UTC on this date, so 15:04:05Z becomes 10:04:05.
    test::ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral("2025-03-01T15:04:05Z")),
              QStringLiteral("Mar 1, 2025 10:04:05"));
    // Without a zone suffix the text already counts as local time, and the hour stays 15.
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral("2025-03-01T15:04:05")),
              QStringLiteral("Mar 1, 2025 15:04:05"));
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral("   ")), QStringLiteral("—"));
    // Text that is no date is shown trimmed instead of being dropped; only blank text turns into a
    // dash.
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral(" yesterday ")), QStringLiteral("yesterday"));
    EXPECT_EQ(ActivityHubBody::timeText(QString()), QStringLiteral("—"));

    ActivityHubBody body(Json::array());
    EXPECT_FALSE(body.emptyBody()->isHidden());
    EXPECT_EQ(body.emptyBody()->messageLabel()->text(), QStringLiteral("No recent activity yet."));
    // The line is rich text, so the brackets in the summary must come out escaped or they would be
    // read as markup. A missing actor becomes "Someone", and the number 5 is shown as text.
    body.setItems(Json::parse(R"([{"summary":"joined <the> table","at":"  "},{"actor":"rin","summary":5}])"));
    EXPECT_TRUE(body.emptyBody()->isHidden());
    ASSERT_EQ(body.blocks().size(), 2);
    EXPECT_EQ(body.blocks()[0].line->text(),
              QStringLiteral("<span style=\"font-weight:600\">Someone </span>joined &lt;the&gt; table"));
    EXPECT_EQ(body.blocks()[0].time->text(), QStringLiteral("—"));
    EXPECT_EQ(body.blocks()[1].line->text(), QStringLiteral("<span style=\"font-weight:600\">rin </span>5"));
    EXPECT_EQ(body.blocks()[1].time->text(), QStringLiteral("—"));
}

// A child filling a box's column in an opaque colour, so that any outline pixel it
// covers shows in a picture.
QWidget* solidChild(QWidget* parent = nullptr)
{
    auto* child = new QWidget(parent);
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    child->setPalette(palette);
    // The box heights used below count on these 40 pixels plus the padding above and below.
    child->setFixedHeight(40);
    return child;
}

TEST(HubBox, PaddedBoxesDrawTheOverlaysOutlineThemselves)
{
    struct Case
    {
        int radius;
        int padding;
        bool own; // whether the box can draw the outline itself
    };
    // Paddings from none, through too little to clear the rounded corners, to the hub's own.
    const Case cases[] = {{8, 0, false}, {8, 1, false}, {8, 3, false}, {8, 4, true},  {8, 10, true},
                          {8, 12, true}, {0, 1, true},  {4, 2, false}, {16, 6, true}, {16, 12, true}};
    // At radius 8 the switch comes between padding 3 and 4, while at radius 0 a padding of 1 is
    // enough. With too little padding the child would cover parts of an outline painted beneath
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " padding " << c.padding);
        HubBox box(c.radius, c.padding);
        QWidget* child = solidChild();
        box.column()->addWidget(child);
        box.resize(120, 40 + 2 * c.padding);
        box.show();
        // Once the window is exposed the layout has placed the child, so its geometry can be
        // copied to the reference below.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

        EXPECT_EQ(box.paintsOwnOutline(), c.own);
        // A second direct child is the overlay, needed when the box can't paint the outline
        // itself.
        EXPECT_EQ(box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), c.own ? 1 : 2);

        // The look of the overlay laid over the same child: the box drawing its outline
        // under the child must come out the same, pixel for pixel.
        QWidget reference;
        reference.resize(box.size());
        solidChild(&reference)->setGeometry(child->geometry());
        // Created after the solid child, so it is stacked above it.
        new RoundedOutline(c.radius, &AppTokens::border, &reference);
        EXPECT_EQ(box.grab().toImage(), reference.grab().toImage());
    }
}

TEST(HubBox, StaticBoxRepaintsItsCornersWhenItsHeightChanges)
{
    QWidget window;
    window.setAutoFillBackground(true);
    // With static contents Qt keeps the old pixels on a resize and repaints just the newly exposed
    // area. The bottom edge and corners move with the height, so without a repaint of their own
    // the old ones would stay visible.
    window.setAttribute(Qt::WA_StaticContents);
    auto* box = new HubBox(8, 12, &window);
    box->setAttribute(Qt::WA_StaticContents);
    QWidget* child = solidChild();
    box->column()->addWidget(child);
    window.resize(200, 200);
    box->setGeometry(10, 10, 160, 64);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(box->paintsOwnOutline());

    // The heights grow, shrink and end at the starting 64, to cover both directions. The 24 below
    // is twice the padding of 12, so a height of 90 leaves the child 66.
    for (const int height : {90, 120, 70, 64}) {
        SCOPED_TRACE(height);
        child->setFixedHeight(height - 24);
        box->resize(160, height);
        // Layout and repaint are posted events, and one may post the next, so a single turn might
        // not be enough.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        // This reads the pixels really on the screen, while window.grab() paints the window
        // afresh; a stale corner shows as a difference between the two. The shared format keeps
        // alpha out of the comparison.
        const QImage shown =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == window.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
} // namespace rurevuru
