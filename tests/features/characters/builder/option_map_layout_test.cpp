/*
 * Checks the geometry behind the option map as plain numbers: node sizes, the fan of slots round a
 * point, the nudging of colliding boxes, and the finished scene with its taps. The first tests
 * call the building blocks on their own; the later ones start from baseInput(), change some fields
 * and lay the scene out again. They read nodes by index, so they rest on the drawing order: the
 * six hubs first, then leaves and fanned nodes, and the you node last. Angles are radians with y
 * pointing down, so -pi/2 is straight up.
 */
#include "features/characters/builder/builder_map_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rurevuru::builder {
namespace {

constexpr double kTolerance = 1e-3;

// Compares the coordinates one by one, so a failure shows which axis is off; `what` tells apart
// the calls within one test.
void expectNear(const QPointF& actual, const QPointF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance) << what;
}

TEST(OptionMapLayout, NodeSizesFollowKindSublabelAndWidth)
{
    struct Case
    {
        const char* kind;
        std::optional<QString> sublabel;
        bool wide;
        QSizeF size;
    };
    // In these rows a wide node is 168 across, a hub 128 and the rest 118. The you node is 52
    // high; the others are 40, or 44 with a sublabel. The subrace row passes an empty string, not
    // a missing one, and that still counts as a sublabel.
    const Case cases[] = {
        {"you", std::nullopt, true, {168, 52}},
        {"you", std::nullopt, false, {118, 52}},
        {"hub", QStringLiteral("3 options"), false, {128, 44}},
        {"hub", std::nullopt, false, {128, 40}},
        {"race", std::nullopt, false, {118, 40}},
        {"subrace", QString(), false, {118, 44}},
        {"class", std::nullopt, true, {168, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builderNodeSize(QString::fromLatin1(c.kind), c.sublabel, c.wide), c.size) << c.kind;
}

TEST(OptionMapLayout, FanFillsRingsWideEnoughForTheirNodes)
{
    const double up = -std::numbers::pi / 2;
    const QPointF origin(600, 190);
    // Turns radius and angle into the expected spot here in the test, so the fan is checked
    // against its own arithmetic.
    auto at = [&](double radius, double angle) {
        return origin + radius * QPointF(std::cos(angle), std::sin(angle));
    };

    const std::vector<FanSlot> six = fanFrom(origin, 6, up, 136);
    ASSERT_EQ(six.size(), 6U);
    // Two slots share a ring, 0.6 to either side of the direction, and each ring lies 64 beyond
    // the last: 136, 200, 264.
    const double radii[] = {136, 136, 200, 200, 264, 264};
    for (std::size_t i = 0; i < six.size(); ++i) {
        const double angle = up + (i % 2 == 0 ? -0.6 : 0.6);
        EXPECT_NEAR(six[i].angle, angle, kTolerance) << i;
        expectNear(six[i].offset, at(radii[i], angle), "six");
    }

    const std::vector<FanSlot> three = fanFrom(origin, 3, up, 158);
    ASSERT_EQ(three.size(), 3U);
    expectNear(three[0].offset, at(158, up - 0.6), "three, first");
    expectNear(three[1].offset, at(158, up + 0.6), "three, second");
    // An odd last slot has no partner to spread from, so it takes the fan's own direction, at 158
    // + 64 = 222.
    EXPECT_NEAR(three[2].angle, up, kTolerance);
    expectNear(three[2].offset, at(222, up), "three, alone on the second ring");

    const std::vector<FanSlot> one = fanFrom(origin, 1, 0.3, 136);
    ASSERT_EQ(one.size(), 1U);
    EXPECT_NEAR(one[0].angle, 0.3, kTolerance);
    expectNear(one[0].offset, at(136, 0.3), "one");

    // A count of zero or less gives no slots and is not an error.
    EXPECT_TRUE(fanFrom(origin, 0, up, 136).empty());
    EXPECT_TRUE(fanFrom(origin, -2, up, 136).empty());
}

TEST(OptionMapLayout, OccupyNudgesAwayFromTheFirstBoxItHits)
{
    std::vector<PlacedBox> placed;
    // Nothing in the way: the target stands.
    expectNear(occupy(placed, QPointF(100, 100), {118, 40}), {100, 100}, "free");
    // Far enough apart along x by exactly the gap is no collision (the tests are strict).
    expectNear(occupy(placed, QPointF(100 + 118 + 14, 100), {118, 40}), {232, 100}, "touching");
    // Each call also adds its box to the list, which is how the second call had the first one to
    // measure against.
    ASSERT_EQ(placed.size(), 2U);

    // On the very same spot, the away direction comes from the map centre (600, 400).
    std::vector<PlacedBox> same{{600, 190, 118, 40}};
    const QPointF moved = occupy(same, QPointF(600, 190), {118, 40}, -std::numbers::pi / 2);
    EXPECT_EQ(same.size(), 2U);
    // Up from the centre: away is (0, -1); the tangent of -pi/2 is (1, 0): sideways right.
    EXPECT_GT(moved.x(), 600);
    EXPECT_LT(moved.y(), 190);
    // The box gets free along x: half of both widths plus the gap is (118 + 118) / 2 + 14 = 132.
    EXPECT_GE(std::abs(moved.x() - 600), (118 + 118) / 2.0 + 14) << "placed clear of the first box";

    // A box that cannot get free in 48 nudges is placed where the last nudge left it.
    std::vector<PlacedBox> wall{{600, 400, 100000, 100000}};
    const QPointF stuck = occupy(wall, QPointF(600, 400), {10, 10}, 0.0);
    EXPECT_LT(std::abs(stuck.x() - 600), 50000) << "still inside the wall, placed anyway";
    EXPECT_LT(std::abs(stuck.y() - 400), 50000);
    // Each nudge moves 22 sideways, so 48 of them went at most 48 x 28 and at least 48 x 16.
    const double travelled = std::hypot(stuck.x() - 600, stuck.y() - 400);
    // The bounds are 768 and 1344, both tiny beside the wall's half width of 50000, so the nudges
    // are bound to run out inside it.
    EXPECT_GT(travelled, 48 * 16.0);
    EXPECT_LT(travelled, 48 * 28.0);
    ASSERT_EQ(wall.size(), 2U);
    // The stored box must carry the returned position, since later calls are tested against what
    // is stored.
    EXPECT_EQ(wall.back().x, stuck.x());
}

// A map with the race hub open, nothing picked and no options to fan. Two hubs have a count, so
// the other four show what a missing count gives. Tests replace selectedForHub to make a pick.
BuilderMapInput baseInput()
{
    BuilderMapInput input;
    input.youLabel = QStringLiteral("You");
    input.activeHub = QStringLiteral("race");
    const char* ids[] = {"race", "class", "background", "skill", "gear", "magic"};
    for (const char* id : ids)
        input.hubs.push_back({QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), QString()});
    input.hubCounts = {{QStringLiteral("race"), 8}, {QStringLiteral("class"), 1}};
    input.selectedForHub = [](const QString&) { return std::optional<QString>(); };
    return input;
}

TEST(OptionMapLayout, HubsStandOnTheirCircleInDrawingOrder)
{
    BuilderMapInput input = baseInput();
    const BuilderMapScene scene = layoutBuilderMap(input);
    ASSERT_EQ(scene.nodes.size(), 7U);
    // The hubs stand 60 degrees apart on a circle of radius 210 round (600, 400), clockwise from
    // the top. The second is at x = 600 + 210 cos 30° = 781.865 and y = 400 - 210 sin 30° = 295.
    const QPointF centres[] = {{600, 190}, {781.865, 295}, {781.865, 505},
                               {600, 610}, {418.135, 505}, {418.135, 295}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(scene.nodes[i].position.x(), centres[i].x(), kTolerance) << i;
        EXPECT_NEAR(scene.nodes[i].position.y(), centres[i].y(), kTolerance) << i;
        EXPECT_EQ(scene.nodes[i].kind, QStringLiteral("hub"));
        EXPECT_EQ(scene.nodes[i].selected, i == 0);
        // The first six edges run in the order of the hubs, so one index serves both.
        EXPECT_EQ(scene.edges[std::size_t(i)].active, i == 0);
    }
    EXPECT_EQ(scene.nodes[0].sublabel, QStringLiteral("8 options"));
    EXPECT_EQ(scene.nodes[1].sublabel, QStringLiteral("1 options"));
    EXPECT_EQ(scene.nodes[2].sublabel, QStringLiteral("0 options"));
    EXPECT_EQ(scene.nodes.back().kind, QStringLiteral("you"));
    EXPECT_EQ(scene.nodes.back().position, QPointF(600, 400));
    EXPECT_EQ(scene.nodes.back().size(), QSizeF(168, 52));
}

TEST(OptionMapLayout, OptionsFanOnlyWithoutAPickAndSubracesOnlyFromALeafWithThem)
{
    BuilderMapInput input = baseInput();
    input.options = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                     QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    BuilderMapScene scene = layoutBuilderMap(input);
    // Six hubs, six options and you make 13; the options take indexes 6 to 11.
    ASSERT_EQ(scene.nodes.size(), 13U);
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(scene.nodes[i].kind, QStringLiteral("race"));
        EXPECT_EQ(scene.nodes[i].onTap, (MapTap{MapTap::Kind::pick, input.options[i - 6]}));
        EXPECT_LT(scene.nodes[i].position.y(), 190) << "above the race hub";
    }
    // The outer ring reaches above the canvas.
    EXPECT_LT(scene.nodes[10].position.y(), 0);

    input.selectedForHub = [](const QString& hub) {
        return hub == QLatin1String("race") ? std::optional<QString>(QStringLiteral("Elf")) : std::nullopt;
    };
    scene = layoutBuilderMap(input);
    ASSERT_EQ(scene.nodes.size(), 8U) << "a picked hub fans nothing when its leaf has no subraces";
    const MapNode& leaf = scene.nodes[6];
    EXPECT_EQ(leaf.label, QStringLiteral("Elf"));
    EXPECT_TRUE(leaf.selected);
    expectNear(leaf.position, {600, 54}, "136 beyond the hub");
    // Tapping the leaf leads back to its hub, while an option's tap above is a pick.
    EXPECT_EQ(leaf.onTap, (MapTap{MapTap::Kind::hub, QStringLiteral("race")}));

    input.subraces = {QStringLiteral("High Elf"), QStringLiteral("Wood Elf"), QStringLiteral("Drow")};
    input.selectedSubrace = QStringLiteral("Drow");
    scene = layoutBuilderMap(input);
    ASSERT_EQ(scene.nodes.size(), 11U);
    EXPECT_EQ(scene.nodes[7].kind, QStringLiteral("subrace"));
    EXPECT_FALSE(scene.nodes[7].selected);
    EXPECT_TRUE(scene.nodes[9].selected);
    // The subraces fan from the leaf at 190 - 136 = 54, not from the hub, with a first radius of
    // 158. The first two reach 54 - 158 cos 0.6, about -76, which is why the bound below is -60.
    expectNear(scene.nodes[9].position, {600, 54 - 222}, "the third subrace alone on its ring");
    EXPECT_LT(scene.nodes[7].position.y(), -60);

    // An active hub other than the picked one fans its options; the race leaf stays.
    input.activeHub = QStringLiteral("class");
    input.options = {QStringLiteral("Bard")};
    scene = layoutBuilderMap(input);
    // Six hubs, the race leaf, Bard and you make 9. The three subraces are still in the input, but
    // they are not drawn while another hub is open.
    ASSERT_EQ(scene.nodes.size(), 9U);
    EXPECT_EQ(scene.nodes[7].kind, QStringLiteral("class"));
}

TEST(OptionMapLayout, TapsHitTheFrontMostNode)
{
    BuilderMapInput input = baseInput();
    const BuilderMapScene scene = layoutBuilderMap(input);
    // The you node is 168 wide, so 80 off its centre is within the half width of 84. The race hub,
    // 44 high with its count, is hit the same way at 20 of 22.
    const MapNode* you = nodeAt(scene, QPointF(600 + 80, 400));
    ASSERT_NE(you, nullptr);
    EXPECT_EQ(you->kind, QStringLiteral("you"));
    const MapNode* hub = nodeAt(scene, QPointF(600, 190 + 20));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->onTap, (MapTap{MapTap::Kind::hub, QStringLiteral("race")}));
    EXPECT_EQ(nodeAt(scene, QPointF(10, 10)), nullptr);

    // A node laid over the you node loses the tap to it: you is drawn last.
    BuilderMapScene stacked = scene;
    // Put at the front of the list, the extra node is drawn first, so both nodes cover the point
    // and the later one must win.
    stacked.nodes.insert(stacked.nodes.begin(), MapNode{QPointF(600, 400), QStringLiteral("under"),
                                                        std::nullopt, QStringLiteral("race"), false, false,
                                                        MapTap{MapTap::Kind::pick, QStringLiteral("under")}});
    EXPECT_EQ(nodeAt(stacked, QPointF(600, 400))->kind, QStringLiteral("you"));
}

} // namespace
} // namespace rurevuru::builder
