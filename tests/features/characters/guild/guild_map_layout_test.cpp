#include "features/characters/guild/guild_map.h"
#include "features/characters/guild/guild_map_canvas.h"
#include "theme/app_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rurevuru::guild {
namespace {

void expectNear(const QPointF& actual, const QPointF& expected, double within = 0.05)
{
    EXPECT_NEAR(actual.x(), expected.x(), within);
    EXPECT_NEAR(actual.y(), expected.y(), within);
}

GuildMapInput inputWith(const QString& activeHub, int items)
{
    GuildMapInput input;
    input.youLabel = QStringLiteral("Your turn");
    input.activeHub = activeHub;
    input.hubs.assign(guildHubs().begin(), guildHubs().end());
    for (int i = 0; i < items; ++i)
        input.items.push_back(
            {QString(), QStringLiteral("id%1").arg(i), QString(), QStringLiteral("Item %1").arg(i)});
    return input;
}

TEST(GuildMapLayout, HubsStandOnTheirCircle)
{
    const QPointF expected[] = {{600, 190}, {781.865, 295}, {781.865, 505},
                                {600, 610}, {418.135, 505}, {418.135, 295}};
    for (int i = 0; i < 6; ++i)
        expectNear(GuildMap::hubPos(i), expected[i], 0.001);
}

TEST(GuildMapLayout, FanIsOneArc)
{
    const std::vector<QPointF> timing = GuildMap::fan(GuildMap::hubPos(0), 4, hubAngle(0));
    ASSERT_EQ(timing.size(), 4u);
    const QPointF expected[] = {{537.8, 69.1}, {578.6, 55.7}, {621.4, 55.7}, {662.2, 69.1}};
    for (int j = 0; j < 4; ++j)
        expectNear(timing[std::size_t(j)], expected[j]);

    const std::vector<QPointF> one = GuildMap::fan(GuildMap::hubPos(2), 1, hubAngle(2));
    ASSERT_EQ(one.size(), 1u);
    expectNear(one[0], GuildMap::hubPos(2) + 136 * QPointF(std::cos(hubAngle(2)), std::sin(hubAngle(2))),
               1e-9);
    EXPECT_TRUE(GuildMap::fan(QPointF(), 0, 0).empty());

    const std::vector<QPointF> eight = GuildMap::fan(QPointF(), 8, 0);
    EXPECT_NEAR(QLineF(eight[0], eight[1]).length(), 18.4, 0.1);
    const std::vector<QPointF> two = GuildMap::fan(QPointF(), 2, 0);
    EXPECT_NEAR(QLineF(two[0], two[1]).length(), 124.4, 0.1);
}

TEST(GuildMapLayout, NodeSizesFollowTheKindText)
{
    const GuildMapScene scene = layoutGuildMap(inputWith(QStringLiteral("condition"), 2));
    for (const MapNode& node : scene.nodes) {
        const QSizeF size = guildNodeRect(node).size();
        if (node.kind == QLatin1String("you"))
            EXPECT_EQ(size, QSizeF(168, 52));
        else if (node.sublabel)
            EXPECT_EQ(size, QSizeF(node.kind == QLatin1String("condition") ? 118 : 128, 44))
                << node.label.toStdString();
        else
            EXPECT_EQ(size, QSizeF(118, 40)) << node.label.toStdString();
    }
    EXPECT_EQ(guildNodeSize(QStringLiteral("timing"), false, false), QSizeF(128, 40));
    EXPECT_EQ(guildNodeSize(QStringLiteral("weapon"), false, false), QSizeF(128, 40));
}

TEST(GuildMapLayout, EdgesNodesAndTaps)
{
    GuildMapInput input = inputWith(QStringLiteral("move"), 8);
    input.hubCounts[QStringLiteral("move")] = 16;
    input.pinned = {QStringLiteral("id3")};
    const GuildMapScene scene = layoutGuildMap(input);
    ASSERT_EQ(scene.edges.size(), 14u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.edges[std::size_t(i)].a, kMapCentre);
        EXPECT_EQ(scene.edges[std::size_t(i)].active, i == 1);
    }
    for (std::size_t j = 6; j < 14; ++j) {
        EXPECT_EQ(scene.edges[j].a, GuildMap::hubPos(1));
        EXPECT_TRUE(scene.edges[j].active);
    }
    ASSERT_EQ(scene.nodes.size(), 15u);
    EXPECT_EQ(scene.nodes[1].sublabel, QStringLiteral("16 options"));
    EXPECT_EQ(scene.nodes[0].sublabel, QStringLiteral("0 options"));
    EXPECT_TRUE(scene.nodes[1].selected);
    EXPECT_TRUE(scene.nodes[6 + 3].selected);
    EXPECT_FALSE(scene.nodes[6 + 2].selected);
    EXPECT_EQ(scene.nodes.back().kind, QStringLiteral("you"));

    // Neighbouring options overlap; the later one takes the tap.
    const QPointF between = (scene.nodes[6 + 4].position + scene.nodes[6 + 5].position) / 2;
    const MapNode* hit = nodeAt(scene, between);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->onTap, (MapTap{MapTap::Kind::pick, QStringLiteral("id5")}));
    EXPECT_EQ(nodeAt(scene, kMapCentre)->onTap.kind, MapTap::Kind::none);
    EXPECT_EQ(nodeAt(scene, GuildMap::hubPos(5))->onTap,
              (MapTap{MapTap::Kind::hub, QStringLiteral("condition")}));
}

TEST(GuildMapLayout, NoActiveHubNoFanAndAnEmptyHubStillActive)
{
    GuildMapScene scene = layoutGuildMap(inputWith(QStringLiteral("nowhere"), 3));
    EXPECT_EQ(scene.edges.size(), 6u);
    EXPECT_EQ(scene.nodes.size(), 7u);
    for (const MapEdge& edge : scene.edges)
        EXPECT_FALSE(edge.active);

    scene = layoutGuildMap(inputWith(QStringLiteral("spell"), 0));
    EXPECT_EQ(scene.edges.size(), 6u);
    EXPECT_TRUE(scene.edges[4].active);
    EXPECT_TRUE(scene.nodes[4].selected);
}

TEST(GuildMapLayout, StrokeColours)
{
    const AppTokens tokens = AppTokens::light();
    const std::pair<const char*, QRgb> kinds[] = {{"timing", 0x0F766E}, {"move", 0xDC2626},
                                                  {"scene", 0xD97706},  {"weapon", 0x78716C},
                                                  {"spell", 0x7C3AED},  {"condition", 0xDB2777}};
    for (const auto& [kind, rgb] : kinds) {
        const QColor colour = GuildMapCanvas::stroke(QString::fromUtf8(kind), false, tokens);
        EXPECT_EQ(colour.rgb() & 0xFFFFFF, rgb) << kind;
        EXPECT_NEAR(colour.alphaF(), 0.55, 0.01) << kind;
        EXPECT_EQ(GuildMapCanvas::stroke(QString::fromUtf8(kind), true, tokens), tokens.primary);
    }
    EXPECT_EQ(GuildMapCanvas::stroke(QStringLiteral("you"), false, tokens), tokens.primary);
    EXPECT_EQ(GuildMapCanvas::stroke(QStringLiteral("hub"), false, tokens), tokens.border);
}

} // namespace
} // namespace rurevuru::guild
