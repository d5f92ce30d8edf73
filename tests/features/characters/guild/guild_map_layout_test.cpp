/*
 * Checks the geometry of the guild map as plain calculation, from hub positions and fan slots to a
 * whole scene, its box sizes, taps and line colours. layoutGuildMap turns the input into nodes and
 * edges whose order the tests rely on: the six hubs come first, then the fanned items, then the
 * centre node, while edges list the six spokes before the fan lines. guildNodeRect gives the box
 * of a node, and nodeAt finds the node under a point with those later in the list on top.
 */
#include "features/characters/guild/guild_map.h"
#include "features/characters/guild/guild_map_canvas.h"
#include "theme/app_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rurevuru::guild {
namespace {

// The default tolerance suits expected values written to one decimal; exact positions pass a much
// smaller one.
void expectNear(const QPointF& actual, const QPointF& expected, double within = 0.05)
{
    EXPECT_NEAR(actual.x(), expected.x(), within);
    EXPECT_NEAR(actual.y(), expected.y(), within);
}

// Items get the ids id0, id1 and so on, which the pin and tap checks refer to. hubCounts stays
// empty unless a test fills it.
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
    // The circle has its centre at (600, 400) and a radius of 210, starting at the top and going
    // clockwise in steps of 60 degrees. Hub 1 is at -30 degrees: 600 + 210 * 0.866 = 781.865 and
    // 400 - 210 * 0.5 = 295.
    const QPointF expected[] = {{600, 190}, {781.865, 295}, {781.865, 505},
                                {600, 610}, {418.135, 505}, {418.135, 295}};
    for (int i = 0; i < 6; ++i)
        expectNear(GuildMap::hubPos(i), expected[i], 0.001);
}

TEST(GuildMapLayout, FanRingsKeepNeighboursApart)
{
    // Four options above the timing hub: two rings of two, 136 and 200 out, at -pi/2 +- 0.6.
    const std::vector<builder::FanSlot> timing = GuildMap::fan(GuildMap::hubPos(0), 4, hubAngle(0));
    ASSERT_EQ(timing.size(), 4u);
    // The inner ring comes first, left before right. For the first slot, 136 * sin(0.6) = 76.8 and
    // 136 * cos(0.6) = 112.2, so it lies at (600 - 76.8, 190 - 112.2). The member offset thus
    // holds a map position, not a distance from the hub.
    const QPointF expected[] = {{523.2, 77.8}, {676.8, 77.8}, {487.1, 24.9}, {712.9, 24.9}};
    for (int j = 0; j < 4; ++j)
        expectNear(timing[std::size_t(j)].offset, expected[j]);

    // A single option has no neighbour to avoid and sits straight out from the hub on the inner
    // ring.
    const std::vector<builder::FanSlot> one = GuildMap::fan(GuildMap::hubPos(2), 1, hubAngle(2));
    ASSERT_EQ(one.size(), 1u);
    expectNear(one[0].offset,
               GuildMap::hubPos(2) + 136 * QPointF(std::cos(hubAngle(2)), std::sin(hubAngle(2))), 1e-9);
    EXPECT_TRUE(GuildMap::fan(QPointF(), 0, 0).empty());
}

// Whatever hub is open and however many options it fans, no two boxes of the map overlap
// (one arc of 0.95 radians put eight 128-wide boxes 18.4 apart).
TEST(GuildMapLayout, NoTwoNodesOverlap)
{
    for (const GuildHub& hub : guildHubs()) {
        for (int count = 1; count <= kMapItems; ++count) {
            const GuildMapScene scene = layoutGuildMap(inputWith(hub.id, count));
            // Six hubs, the options and the centre node: with eight options that makes 15 boxes,
            // and each pair is compared once.
            ASSERT_EQ(scene.nodes.size(), std::size_t(6 + count + 1));
            for (std::size_t a = 0; a < scene.nodes.size(); ++a) {
                for (std::size_t b = a + 1; b < scene.nodes.size(); ++b) {
                    const QRectF overlap = guildNodeRect(scene.nodes[a]) & guildNodeRect(scene.nodes[b]);
                    // Boxes that merely touch at an edge have an empty intersection and pass.
                    EXPECT_TRUE(overlap.isEmpty()) << hub.id.toStdString() << " with " << count << ": "
                                                   << scene.nodes[a].label.toStdString() << " and "
                                                   << scene.nodes[b].label.toStdString();
                }
            }
            // Hubs keep their places on the circle.
            for (int i = 0; i < 6; ++i)
                expectNear(scene.nodes[std::size_t(i)].position, GuildMap::hubPos(i), 1e-9);
        }
    }
}

TEST(GuildMapLayout, NodeSizesFollowTheKindText)
{
    const GuildMapScene scene = layoutGuildMap(inputWith(QStringLiteral("condition"), 2));
    for (const MapNode& node : scene.nodes) {
        const QSizeF size = guildNodeRect(node).size();
        // The centre node is tested first because its size is the same with or without a second
        // line. For the others, a second line raises the height from 40 to 44, and the condition
        // kind is 118 wide where other hubs are 128.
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
    // The count is given apart from the items, so a hub can say 16 options while only eight are
    // fanned. Hubs without an entry show 0.
    input.hubCounts[QStringLiteral("move")] = 16;
    input.pinned = {QStringLiteral("id3")};
    const GuildMapScene scene = layoutGuildMap(input);
    ASSERT_EQ(scene.edges.size(), 14u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.edges[std::size_t(i)].a, kMapCentre);
        EXPECT_EQ(scene.edges[std::size_t(i)].active, i == 1);
    }
    // Both lists begin with six hub entries, so edge j leads to node j. This holds only as long as
    // the two orders stay in step.
    for (std::size_t j = 6; j < 14; ++j) {
        EXPECT_EQ(scene.edges[j].a, GuildMap::hubPos(1));
        EXPECT_EQ(scene.edges[j].b, scene.nodes[j].position);
        EXPECT_TRUE(scene.edges[j].active);
    }
    ASSERT_EQ(scene.nodes.size(), 15u);
    EXPECT_EQ(scene.nodes[1].sublabel, QStringLiteral("16 options"));
    EXPECT_EQ(scene.nodes[0].sublabel, QStringLiteral("0 options"));
    // Selected has two sources: a hub is selected when it is active, an item when its id is among
    // the pins.
    EXPECT_TRUE(scene.nodes[1].selected);
    EXPECT_TRUE(scene.nodes[6 + 3].selected);
    EXPECT_FALSE(scene.nodes[6 + 2].selected);
    EXPECT_EQ(scene.nodes.back().kind, QStringLiteral("you"));

    for (int j = 0; j < 8; ++j) {
        const MapNode* hit = nodeAt(scene, scene.nodes[std::size_t(6 + j)].position);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->onTap, (MapTap{MapTap::Kind::pick, QStringLiteral("id%1").arg(j)}));
    }
    // The centre is a node that can be hit but carries no action, so the pointer is not null here.
    EXPECT_EQ(nodeAt(scene, kMapCentre)->onTap.kind, MapTap::Kind::none);
    // Where boxes overlap, the one drawn later takes the tap.
    GuildMapScene stacked;
    stacked.nodes.push_back({kMapCentre, QStringLiteral("Back"), std::nullopt, QStringLiteral("move"), false,
                             false, MapTap{MapTap::Kind::pick, QStringLiteral("back")}});
    stacked.nodes.push_back({kMapCentre + QPointF(30, 0), QStringLiteral("Front"), std::nullopt,
                             QStringLiteral("move"), false, false,
                             MapTap{MapTap::Kind::pick, QStringLiteral("front")}});
    // The two centres are 30 apart and the point lies midway, well inside both boxes.
    EXPECT_EQ(nodeAt(stacked, kMapCentre + QPointF(15, 0))->onTap.value, QStringLiteral("front"));
    EXPECT_EQ(nodeAt(scene, GuildMap::hubPos(5))->onTap,
              (MapTap{MapTap::Kind::hub, QStringLiteral("condition")}));
}

TEST(GuildMapLayout, NoActiveHubNoFanAndAnEmptyHubStillActive)
{
    // Items given for a hub that does not exist are dropped: only six spokes and seven nodes
    // remain, with nothing active.
    GuildMapScene scene = layoutGuildMap(inputWith(QStringLiteral("nowhere"), 3));
    EXPECT_EQ(scene.edges.size(), 6u);
    EXPECT_EQ(scene.nodes.size(), 7u);
    for (const MapEdge& edge : scene.edges)
        EXPECT_FALSE(edge.active);

    // Activity follows the hub id and not the presence of items, so spell, at index 4, is still
    // highlighted with an empty fan.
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
        // QRgb keeps alpha in its top byte, so the mask leaves the 24 colour bits to compare. The
        // opacity is checked separately, with room for rounding.
        EXPECT_EQ(colour.rgb() & 0xFFFFFF, rgb) << kind;
        EXPECT_NEAR(colour.alphaF(), 0.55, 0.01) << kind;
        EXPECT_EQ(GuildMapCanvas::stroke(QString::fromUtf8(kind), true, tokens), tokens.primary);
    }
    EXPECT_EQ(GuildMapCanvas::stroke(QStringLiteral("you"), false, tokens), tokens.primary);
    // A kind outside the six hubs and the centre falls back to the border colour.
    EXPECT_EQ(GuildMapCanvas::stroke(QStringLiteral("hub"), false, tokens), tokens.border);
}

} // namespace
} // namespace rurevuru::guild
