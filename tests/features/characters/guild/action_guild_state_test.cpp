/*
 * Exercises the action guild's state object without a window. Tests set the filter, source, active
 * hub, pins, catalogs and characters, then read the results again: hubItems gives the rows of one
 * hub after filtering, and derive gathers the active hub's rows, its pins, the shorter list for
 * the map and the counts of all hubs. The same state also turns the chosen character into a centre
 * label and a builder address. Pins and filter are independent, so hiding a row does not unpin it.
 */
#include "features/characters/guild/action_guild_screen_state.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

CatalogEntry entry(const QString& uuid, const QString& kind, const QString& name, bool homebrew)
{
    CatalogEntry e;
    e.uuid = uuid;
    e.kind = kind;
    e.name = name;
    e.isHomebrew = homebrew;
    return e;
}

// The result points into the given vector, so the vector must outlive it, which is why callers
// keep the list in a local variable. With duplicate names the first row wins, and a missing name
// gives null.
const GuildItem* itemNamed(const std::vector<GuildItem>& items, const QString& name)
{
    for (const GuildItem& item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

QStringList namesOf(const std::vector<GuildItem>& items)
{
    QStringList names;
    for (const GuildItem& item : items)
        names.append(item.name);
    return names;
}

TEST(ActionGuildState, SecondLinesOfEachTableHub)
{
    ActionGuildScreenState state;
    // The second line comes from different data in each hub: a number of actions for timing, the
    // ways to spend it for move, and related actions for scene and condition. Four conditions have
    // an empty second line, but their rows must still exist.
    const struct
    {
        const char* hub;
        const char* name;
        const char* meta;
    } cases[] = {
        {"timing", "Action", "14 actions"},
        {"timing", "Reaction", "3 actions"},
        {"move", "Cast a spell", "action, bonus, reaction"},
        {"move", "Opportunity attack", "reaction"},
        {"scene", "You are prone", "Attack, Dash, Escape a grapple"},
        {"scene", "In melee", "Attack, Disengage, Dodge"},
        {"condition", "Restrained", "Escape a grapple, Cast a spell, Help"},
        {"condition", "Incapacitated", ""},
        {"condition", "Paralyzed", ""},
        {"condition", "Petrified", ""},
        {"condition", "Stunned", ""},
    };
    for (const auto& c : cases) {
        const std::vector<GuildItem> items = state.hubItems(QString::fromUtf8(c.hub));
        const GuildItem* item = itemNamed(items, QString::fromUtf8(c.name));
        // Stops the test on a missing row, since the next line dereferences the pointer.
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->meta, QString::fromUtf8(c.meta)) << c.name;
    }
    const std::vector<GuildItem> timing = state.hubItems(QStringLiteral("timing"));
    ASSERT_EQ(timing.size(), 4u);
    // A row gives its rule as how, its id and its label.
    EXPECT_EQ(timing[0].id, QStringLiteral("action"));
    EXPECT_TRUE(timing[0].how.startsWith(QStringLiteral("Once on your turn")));
    // hubItems returns the whole list of 16, not the eight that the map takes, and an unknown hub
    // gives an empty list instead of an error.
    EXPECT_EQ(state.hubItems(QStringLiteral("move")).size(), 16u);
    EXPECT_TRUE(state.hubItems(QStringLiteral("nowhere")).empty());
}

TEST(ActionGuildState, FilterReadsLabelsOnlyAndCountsFollowIt)
{
    ActionGuildScreenState state;
    // Entries stored under the kind item appear in the hub called weapon; the two names differ.
    state.setCatalog(QStringLiteral("item"), {entry("i1", "item", "Dash Boots", false)});
    // Spaces around the filter and its letter case are ignored, so this text matches as
    // "opportunity".
    state.filter = QStringLiteral("  OPPORTUNITY ");
    EXPECT_EQ(namesOf(state.hubItems(QStringLiteral("move"))), QStringList{"Opportunity attack"});
    EXPECT_TRUE(state.hubItems(QStringLiteral("scene")).empty()) << "Leaving reach is not matched by its id";

    // Matching is by substring, so "action" also finds Reaction, and only the fourth timing row
    // drops out.
    state.filter = QStringLiteral("action");
    EXPECT_EQ(namesOf(state.hubItems(QStringLiteral("timing"))),
              (QStringList{"Action", "Bonus action", "Reaction"}));

    state.filter = QStringLiteral("dash");
    const GuildView view = state.derive();
    // Only the Dash row of move and the item Dash Boots match. The scene row "You are prone" has
    // Dash in its second line and still counts 0, because second lines are not searched.
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("move")), 1);
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("timing")), 0);
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("scene")), 0);
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("condition")), 0);
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("weapon")), 1);
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("spell")), 0);
    // Each hub needs a key in hubCounts even when its count is 0, since at() throws on a missing
    // one.
    for (const GuildHub& hub : guildHubs())
        EXPECT_EQ(view.hubCounts.at(hub.id), int(state.hubItems(hub.id).size())) << hub.id.toStdString();
}

TEST(ActionGuildState, CatalogHubsFollowTheSource)
{
    ActionGuildScreenState state;
    state.setCatalog(QStringLiteral("item"),
                     {entry("a", "item", "Armor", false), entry("b", "item", "Blade", true),
                      entry("c", "item", "Chain", false)});
    state.setCatalog(QStringLiteral("spell"), {entry("s", "spell", "Shield", false)});
    // With the source left at its default, the homebrew Blade is left out and two of the three
    // items remain.
    std::vector<GuildItem> weapons = state.hubItems(QStringLiteral("weapon"));
    ASSERT_EQ(weapons.size(), 2u);
    // The fields stand in the order how, id, meta, name. A catalog row has no rule text, takes the
    // entry's uuid as its id and shows its source as the second line.
    EXPECT_EQ(weapons[0], (GuildItem{QString(), QStringLiteral("a"), QStringLiteral("5th Edition"),
                                     QStringLiteral("Armor")}));
    state.source = QStringLiteral("homebrew");
    weapons = state.hubItems(QStringLiteral("weapon"));
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0].meta, QStringLiteral("Homebrew"));
    EXPECT_TRUE(state.hubItems(QStringLiteral("spell")).empty());
    state.source = QStringLiteral("both");
    EXPECT_EQ(namesOf(state.hubItems(QStringLiteral("weapon"))), (QStringList{"Armor", "Blade", "Chain"}));
    EXPECT_EQ(state.derive().hubCounts.at(QStringLiteral("weapon")), 3);
}

TEST(ActionGuildState, PinsBelongToOneHubAndOpenIt)
{
    ActionGuildScreenState state;
    state.togglePin(QStringLiteral("move"), QStringLiteral("dash"));
    EXPECT_EQ(state.activeHub, QStringLiteral("move"));
    EXPECT_EQ(state.pinsOf(QStringLiteral("move")), QSet<QString>{"dash"});
    EXPECT_TRUE(state.pinsOf(QStringLiteral("timing")).isEmpty());
    // The same id pinned under two hubs makes two separate pins, so removing one later must leave
    // the other.
    state.togglePin(QStringLiteral("timing"), QStringLiteral("dash"));
    EXPECT_EQ(state.activeHub, QStringLiteral("timing"));
    // derive reports the pins of the active hub only, not the pins of all hubs together.
    EXPECT_EQ(state.derive().pinned, QSet<QString>{"dash"});

    // A pin hidden by the filter stays and shows again.
    state.activeHub = QStringLiteral("move");
    state.filter = QStringLiteral("zzz");
    EXPECT_TRUE(state.derive().items.empty());
    EXPECT_EQ(state.derive().pinned, QSet<QString>{"dash"});
    state.filter.clear();
    state.togglePin(QStringLiteral("move"), QStringLiteral("dash"));
    EXPECT_TRUE(state.pinsOf(QStringLiteral("move")).isEmpty());
    EXPECT_EQ(state.pinsOf(QStringLiteral("timing")), QSet<QString>{"dash"});
}

TEST(ActionGuildState, MapTakesTheFirstEightItems)
{
    ActionGuildScreenState state;
    state.activeHub = QStringLiteral("move");
    const GuildView view = state.derive();
    // The map list is the first half of the full list in the same order, from Attack to Ready,
    // while the count on the hub still tells of all 16.
    ASSERT_EQ(view.items.size(), 16u);
    ASSERT_EQ(view.mapItems.size(), 8u);
    EXPECT_EQ(view.mapItems.front().name, QStringLiteral("Attack"));
    EXPECT_EQ(view.mapItems.back().name, QStringLiteral("Ready"));
    EXPECT_EQ(view.hubCounts.at(QStringLiteral("move")), 16);
}

TEST(ActionGuildState, CharacterLabelAndBuilderPath)
{
    ActionGuildScreenState state;
    Character ayla;
    ayla.uuid = QStringLiteral("u-ayla");
    ayla.name = QStringLiteral("Ayla");
    // The copy shares the name Ayla and differs only in uuid and isNpc, so the single character
    // kept below shows that NPCs are dropped by their flag.
    Character npc = ayla;
    npc.uuid = QStringLiteral("u-npc");
    npc.isNpc = true;
    state.setCharacters({npc, ayla});
    EXPECT_EQ(state.characters().size(), 1u);

    EXPECT_EQ(state.centreLabel(), QStringLiteral("Your turn"));
    EXPECT_EQ(state.builderPath().toString(), QStringLiteral("/characters/builder"));

    state.chooseCharacter(QStringLiteral("u-ayla"));
    EXPECT_EQ(state.centreLabel(), QStringLiteral("Ayla"));
    EXPECT_EQ(state.builderPath().toString(), QStringLiteral("/characters/builder?id=u-ayla"));

    // A chosen uuid is kept even when it is not in the list: the label falls back to "Your turn",
    // but the builder address still carries the id.
    state.chooseCharacter(QStringLiteral("u-npc"));
    EXPECT_EQ(state.centreLabel(), QStringLiteral("Your turn"));
    EXPECT_EQ(state.builderPath().toString(), QStringLiteral("/characters/builder?id=u-npc"));

    // An identifier from the address cannot add a key or cut the route.
    state.chooseCharacter(QStringLiteral("a&edit=1#x"));
    const Location path = state.builderPath();
    // The characters &, = and # become %26, %3D and %23. Parsing the address again must give back
    // one key with the original text, which proves that the escaping is undone exactly once.
    EXPECT_EQ(path.toString(), QStringLiteral("/characters/builder?id=a%26edit%3D1%23x"));
    const Location read = Location::parse(path.toString());
    EXPECT_EQ(read.path, QStringLiteral("/characters/builder"));
    EXPECT_EQ(read.query.size(), 1);
    EXPECT_EQ(read.queryValue(QStringLiteral("id")), QStringLiteral("a&edit=1#x"));

    // An id of nothing but spaces means no choice, so it clears the character chosen before.
    state.chooseCharacter(QStringLiteral("   "));
    EXPECT_FALSE(state.characterUuid);
}

} // namespace
} // namespace rurevuru
