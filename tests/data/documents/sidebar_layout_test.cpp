/*
 * Checks the table of sidebar entries and the user's layout laid over it. A stored setting is read
 * leniently into order, hidden ids, labels and child order, with ids the table does not know
 * dropped and missing ones filled in. Copies made in the same run are not cleaned that way, so the
 * lookups for visibility and children apply the table's rules again. The table tests come first
 * because the layout's defaults derive from the same entries.
 */
#include "data/documents/sidebar_layout.h"
#include "data/documents/sidebar_nav_item.h"
#include "data/json/json_util.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The 15 top-level ids in their default order. With the three children of "experimental" they make
// up the 18 entries of the table, so a new entry means changing this list or the child lists
// below.
const QStringList kDefaultOrder{"dashboard",    "characters", "campaigns", "one-shot",      "contacts",
                                "shared",       "npcs",       "calendar",  "notifications", "create",
                                "experimental", "reference",  "favorites", "homebrew",      "fifth_edition"};

TEST(SidebarNavItems, TableShape)
{
    const auto& items = sidebarNavItems();
    ASSERT_EQ(items.size(), 18u);
    EXPECT_EQ(sidebarTopLevelIds(), kDefaultOrder);

    int alwaysVisible = 0;
    for (const auto& item : items)
        alwaysVisible += item.alwaysVisible ? 1 : 0;
    // Together with the next line this says that the dashboard is the one entry that cannot be
    // hidden.
    EXPECT_EQ(alwaysVisible, 1);
    EXPECT_TRUE(sidebarNavById("dashboard")->alwaysVisible);

    const SidebarNavItem* experimental = sidebarNavById("experimental");
    // Stops the test before the pointer is used, because an unknown id gives null.
    ASSERT_NE(experimental, nullptr);
    EXPECT_EQ(experimental->children, (QStringList{"builder", "action-guild", "games"}));
    EXPECT_EQ(experimental->icon, U'\uE405');
    EXPECT_EQ(sidebarNavById("games")->parentId, "experimental");
    EXPECT_EQ(sidebarNavById("fifth_edition")->label, "5th Edition");
    // A group is not a parent: this entry belongs to the group "reference" and is still a
    // top-level id.
    EXPECT_EQ(sidebarNavById("fifth_edition")->group, "reference");
    EXPECT_EQ(sidebarNavById("create")->description, "Start a new character sheet");
    EXPECT_EQ(sidebarNavById("nope"), nullptr);
}

TEST(SidebarLayout, DefaultsAndTheirJson)
{
    const SidebarLayout layout = SidebarLayout::defaults();
    EXPECT_EQ(layout.order, kDefaultOrder);
    EXPECT_EQ(json::dumpCompact(layout.toJson()),
              R"({"order":["dashboard","characters","campaigns","one-shot","contacts","shared","npcs",)"
              R"("calendar","notifications","create","experimental","reference","favorites","homebrew",)"
              R"("fifth_edition"],"hidden":[],"labels":{},"child_order":{"experimental":["builder",)"
              R"("action-guild","games"]}})");
}

TEST(SidebarLayout, UnusableSettingsGiveDefaults)
{
    // The last text is a proper object whose order is of the wrong kind, which leads to the
    // defaults just as broken text does.
    for (const char* text : {"", "   ", "not json", "[1,2]", "\"text\"", "{}", R"({"order":"dashboard"})"})
        EXPECT_EQ(SidebarLayout::fromSetting(text), SidebarLayout::defaults()) << text;
}

TEST(SidebarLayout, OrderKeepsTopLevelIdsOnceThenAppendsTheRest)
{
    // Three of the five items fall away: "builder" is a child, the second "notifications" is a
    // repeat and 7 is not text.
    const auto layout =
        SidebarLayout::fromSetting(R"({"order":["notifications","dashboard","builder","notifications",7]})");
    QStringList expected{"notifications", "dashboard"};
    // The ids not named by the setting follow in default order, so an entry added to the table
    // later still shows up for users with a saved order.
    for (const QString& id : kDefaultOrder)
        if (!expected.contains(id))
            expected << id;
    EXPECT_EQ(layout.order, expected);
}

TEST(SidebarLayout, HiddenKeepsKnownHideableIdsOnce)
{
    // Children may be hidden as well as top-level entries, so "games" stays. The dashboard, the
    // repeat and the unknown id go.
    const auto layout =
        SidebarLayout::fromSetting(R"({"hidden":["dashboard","campaigns","campaigns","zzz","games"]})");
    EXPECT_EQ(layout.hidden, (QStringList{"campaigns", "games"}));

    // An always-visible entry is never hidden, even when a layout made in this run lists it.
    const auto saved = layout.copyWith(std::nullopt, QStringList{"dashboard", "experimental"});
    EXPECT_FALSE(saved.isHidden("dashboard"));
    EXPECT_TRUE(saved.isHidden("experimental"));
    EXPECT_FALSE(saved.isHidden("builder")); // hiding a group leaves its children to the caller
    EXPECT_FALSE(saved.isHidden("zzz"));
}

TEST(SidebarLayout, LabelsAreNormalisedAndFiltered)
{
    const auto layout = SidebarLayout::fromSetting(
        R"({"labels":{"characters":"  My\n\nheroes   and   their\tfriends, allies and rivals too ",)"
        R"("campaigns":"   ","zzz":"Foreign","npcs":null,"shared":12.5,"calendar":true}})");
    EXPECT_EQ(*layout.labels.find("characters"), "My heroes and their friends, allies and ");
    // Runs of white space become one space first, and then the text is cut to 40 characters. The
    // cut falls just after "and ", so the stored label ends in a space, which labelFor trims away.
    EXPECT_EQ(layout.labels.find("characters")->size(), 40);
    EXPECT_FALSE(layout.labels.contains("campaigns"));
    EXPECT_FALSE(layout.labels.contains("zzz"));
    EXPECT_EQ(*layout.labels.find("npcs"), "null");
    EXPECT_EQ(*layout.labels.find("shared"), "12.5");
    EXPECT_EQ(*layout.labels.find("calendar"), "true");

    EXPECT_EQ(layout.labelFor("characters"), "My heroes and their friends, allies and");
    EXPECT_EQ(layout.labelFor("campaigns"), "Campaigns");
    // An id that is not in the table serves as its own label.
    EXPECT_EQ(layout.labelFor("zzz"), "zzz");
}

TEST(SidebarLayout, NormalizeLabelNeverSplitsASurrogatePair)
{
    // This character takes two UTF-16 units. After 39 letters it would end at 41, so it is dropped
    // whole instead of being halved at 40. After 38 letters it ends at exactly 40 and stays.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString label = QString(39, 'a') + face + "tail";
    EXPECT_EQ(SidebarLayout::normalizeLabel(label), QString(39, 'a'));
    EXPECT_EQ(SidebarLayout::normalizeLabel(QString(38, 'a') + face + "x"), QString(38, 'a') + face);
    // No-break, em and ideographic spaces are trimmed and collapsed like plain ones.
    EXPECT_EQ(SidebarLayout::normalizeLabel(QString::fromUtf8("\u00a0 a \u2003 b\u3000")), "a b");
}

TEST(SidebarLayout, ChildOrderKeepsOnlyRealChildren)
{
    // "games" is kept once, "dashboard" is no child of "experimental", and the missing children
    // follow in table order. An empty list for a known entry is kept, but an unknown id or a value
    // that is not a list is dropped.
    const auto layout = SidebarLayout::fromSetting(
        R"({"child_order":{"experimental":["games","games","dashboard"],"dashboard":[],"zzz":["a"],)"
        R"("reference":"games"}})");
    EXPECT_EQ(*layout.childOrder.find("experimental"), (QStringList{"games", "builder", "action-guild"}));
    // An ASSERT, because the next line dereferences what find returns.
    ASSERT_TRUE(layout.childOrder.contains("dashboard"));
    EXPECT_TRUE(layout.childOrder.find("dashboard")->isEmpty());
    EXPECT_FALSE(layout.childOrder.contains("zzz"));
    EXPECT_FALSE(layout.childOrder.contains("reference"));
    EXPECT_EQ(layout.childOrder.size(), 2);

    EXPECT_EQ(layout.childrenOf("experimental"), (QStringList{"games", "builder", "action-guild"}));
    EXPECT_TRUE(layout.childrenOf("builder").isEmpty());
    EXPECT_TRUE(layout.childrenOf("zzz").isEmpty());

    // A saved child order is repaired when read, not when written.
    const auto saved = layout.copyWith(std::nullopt, std::nullopt, std::nullopt,
                                       SidebarLayout::ChildOrder{{"experimental", {"x", "action-guild"}}});
    // The unknown "x" is skipped and the missing children are added at lookup, while the JSON
    // below still holds the list as it was given.
    EXPECT_EQ(saved.childrenOf("experimental"), (QStringList{"action-guild", "builder", "games"}));
    EXPECT_EQ(json::dumpCompact(saved.toJson()["child_order"]), R"({"experimental":["x","action-guild"]})");
}

TEST(SidebarLayout, JsonRoundTrip)
{
    const auto layout = SidebarLayout::fromSetting(
        R"({"order":["reference"],"hidden":["games"],"labels":{"npcs":"People","builder":"Build"},)"
        R"("child_order":{"experimental":["action-guild"]},"extra":1})");
    const Json json = layout.toJson();
    EXPECT_EQ(json::dumpCompact(json["labels"]), R"({"npcs":"People","builder":"Build"})");
    // Holds because the setting was already completed when first read: the order of one id had
    // been filled up, so a second reading finds nothing to add.
    EXPECT_EQ(SidebarLayout::fromJson(json), layout);
}

} // namespace
} // namespace rurevuru
