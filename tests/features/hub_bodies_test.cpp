/*
 * Checks two campaign panels built from raw JSON items, logged plants and recent activity, by
 * reading the text of their labels. Each starts from an empty array and gets its items through
 * setItems, so the tests cover odd field values and the step from empty to filled.
 */
#include "features/campaigns/activity_hub_body.h"
#include "features/campaigns/botany_field_guide.h"
#include "features/campaigns/botany_hub_body.h"
#include "features/campaigns/campaign_empty_body.h"
#include "support/scoped_time_zone.h"
#include "theme/text_label.h"

#include <QLabel>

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

    // Each item lacks something or holds an odd value. Without a name the title is "Plant", and
    // the number 7 is shown as text. Blank notes leave the rarity as subtitle, " Dried " is
    // trimmed, and with neither there is a dash.
    body.setItems(Json::parse(R"([{"name":"Plant","rarity":"Common"},{"rarity":"Rare","notes":"  "},)"
                              R"({"name":7,"notes":" Dried "},{"name":"Bare"}])"));
    EXPECT_EQ(body.countLabel()->text(), QStringLiteral("4 plants logged for this campaign."));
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
    body.setItems(Json::parse(R"([{"name":"A"},{"name":"B"},{"name":"C"},{"name":"D"}])"));
    EXPECT_EQ(body.plantRows()[0].row, first);
    EXPECT_EQ(body.plantRows()[0].title->text(), QStringLiteral("A"));
    body.setItems(Json::parse(R"([{"name":"A"}])"));
    EXPECT_EQ(body.countLabel()->text(), QStringLiteral("1 plant logged for this campaign."));
    EXPECT_EQ(body.plantRows().size(), 1);
}

TEST(ActivityHubBody, ShowsActorSummaryAndLocalTime)
{
    // Fixes the zone so that the result is the same on any machine. New York is five hours behind
    // UTC on 1 March, so 15:04:05Z reads 10:04:05; a time without a zone counts as local and stays
    // 15:04:05.
    test::ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral("2025-03-01T15:04:05Z")),
              QStringLiteral("Mar 1, 2025 10:04:05"));
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral("2025-03-01T15:04:05")),
              QStringLiteral("Mar 1, 2025 15:04:05"));
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral("   ")), QStringLiteral("—"));
    EXPECT_EQ(ActivityHubBody::timeText(QStringLiteral(" yesterday ")), QStringLiteral("yesterday"));
    EXPECT_EQ(ActivityHubBody::timeText(QString()), QStringLiteral("—"));

    ActivityHubBody body(Json::array());
    // The body is not shown in this test, so isVisible() would be false in either state;
    // isHidden() tells them apart.
    EXPECT_FALSE(body.emptyBody()->isHidden());
    EXPECT_EQ(body.emptyBody()->messageLabel()->text(), QStringLiteral("No recent activity yet."));
    // The line is rich text, so the summary's own angle brackets must come out escaped. A missing
    // actor reads "Someone".
    body.setItems(Json::parse(R"([{"summary":"joined <the> table","at":"  "},{"actor":"rin","summary":5}])"));
    EXPECT_TRUE(body.emptyBody()->isHidden());
    ASSERT_EQ(body.blocks().size(), 2);
    EXPECT_EQ(body.blocks()[0].line->text(),
              QStringLiteral("<span style=\"font-weight:600\">Someone </span>joined &lt;the&gt; table"));
    EXPECT_EQ(body.blocks()[0].time->text(), QStringLiteral("—"));
    EXPECT_EQ(body.blocks()[1].line->text(), QStringLiteral("<span style=\"font-weight:600\">rin </span>5"));
    EXPECT_EQ(body.blocks()[1].time->text(), QStringLiteral("—"));
}

} // namespace
} // namespace rurevuru
