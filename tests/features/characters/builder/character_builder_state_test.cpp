/*
 * Checks the builder's state object without any widgets, from catalog entries and characters built
 * out of raw JSON text. Characters and catalog lists go in first, then picks are set by hand or
 * loaded from a sheet, and the results are read back as a save or a derived view. Malformed sheets
 * and entries take the same path as good ones, so the fallbacks are covered too. Each test owns
 * its state, but the steps inside a test build on the picks left by earlier ones, so their order
 * matters.
 */
#include "data/json/json_util.h"
#include "features/characters/builder/character_builder_screen_state.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The uuid is joined from kind and name, so "race" and "Elf" give "race-Elf", and two entries with
// the same kind and name would share one. The homebrew flag sets both the source text and
// isHomebrew, which keeps the two in agreement.
CatalogEntry entry(const char* kind, const char* name, const char* data, bool homebrew = false)
{
    CatalogEntry e;
    e.uuid = QStringLiteral("%1-%2").arg(QString::fromLatin1(kind), QString::fromLatin1(name));
    e.kind = QString::fromLatin1(kind);
    e.name = QString::fromUtf8(name);
    e.source = homebrew ? QStringLiteral("Homebrew") : QStringLiteral("SRD");
    e.dataJson = QString::fromUtf8(data);
    e.isHomebrew = homebrew;
    return e;
}

// The sheet is stored as unparsed text, which lets a test pass "not json". The NPC and archived
// flags keep their defaults unless the caller sets them.
Character builderCharacter(const char* uuid, const char* name, const char* sheet)
{
    Character c;
    c.uuid = QString::fromLatin1(uuid);
    c.name = QString::fromLatin1(name);
    c.sheetJson = QString::fromUtf8(sheet);
    return c;
}

// Returns a copy, so the result outlives a temporary save. Callers that dereference saveFor()
// directly rely on it holding a value.
Json overviewOf(const BuilderSave& save)
{
    return json::member(save.sheet.toJson(), "overview");
}

TEST(CharacterBuilderState, OptionSubtitles)
{
    struct Case
    {
        CatalogEntry entry;
        const char* subtitle;
    };
    // A race object fills in a missing size or speed with Medium and 30 ft., while data that is
    // not a JSON object falls back to the source. That is why {} and [1,2] give different
    // subtitles. A hit die may be a number or a string, and a blank ability counts as absent.
    const Case cases[] = {
        {entry("race", "Elf", R"({"size":"Medium","speed":30})"), "Elf / Medium · 30 ft."},
        {entry("race", "Gnome", R"({})"), "Gnome / Medium · 30 ft."},
        {entry("race", "Giant", R"({"size":"Large","speed":40.5})"), "Giant / Large · 40.5 ft."},
        {entry("class", "Barbarian", R"({"hit_die":12})"), "Hit die d12 · SRD"},
        {entry("class", "Odd", R"({"hit_die":"8"})"), "Hit die d8 · SRD"},
        {entry("class", "Plain", R"({})"), "SRD"},
        {entry("skill", "Stealth", R"({"ability":" dex "})"), "DEX"},
        {entry("skill", "Lore", R"({"abilityLabel":"Int"})"), "INT"},
        {entry("skill", "Blank", R"({"ability":"  "})"), "SRD"},
        {entry("spell", "Light", R"({"level":0})"), "SRD"},
        {entry("race", "Broken", "not json"), "SRD"},
        {entry("race", "List", "[1,2]"), "SRD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterBuilderScreenState::optionSubtitle(c.entry), QString::fromUtf8(c.subtitle))
            << c.entry.name.toStdString();
}

TEST(CharacterBuilderState, SubracesAreTrimmedKeptInOrderWithDuplicates)
{
    struct Case
    {
        const char* data;
        QStringList names;
    };
    // The first row cuts seven items to three: the empty name, the object without a name, the
    // blank string and the bare 3 are dropped, and the repeated Wood Elf stays. A number is
    // accepted as the value of "name", though not as an item by itself.
    const Case cases[] = {
        {R"({"subraces":[{"name":" High Elf "},"Wood Elf",{"name":""},{"other":1},"  ",3,"Wood Elf"]})",
         {QStringLiteral("High Elf"), QStringLiteral("Wood Elf"), QStringLiteral("Wood Elf")}},
        {R"({"subraces":"High Elf"})", {}},
        {R"({})", {}},
        {R"([{"name":"x"}])", {}},
        {"{broken", {}},
        {R"({"subraces":[{"name":7}]})", {QStringLiteral("7")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterBuilderScreenState::subracesOf(entry("race", "Elf", c.data)), c.names) << c.data;
    EXPECT_TRUE(CharacterBuilderScreenState::subracesOf(std::nullopt).isEmpty());
}

TEST(CharacterBuilderState, PicksRaceClearsSubraceAndOpensTheHub)
{
    CharacterBuilderScreenState state;
    state.setPick(QStringLiteral("race"), QStringLiteral("Elf"));
    state.subracePick = QStringLiteral("High Elf");
    state.setPick(QStringLiteral("race"), QStringLiteral("Elf"));
    EXPECT_EQ(state.racePick, QStringLiteral("Elf"));
    EXPECT_FALSE(state.subracePick) << "the same race again clears the subrace too";

    // Picking in another hub moves the active hub but leaves the race pick alone.
    state.setPick(QStringLiteral("gear"), QStringLiteral("Rope"));
    EXPECT_EQ(state.activeHub, QStringLiteral("gear"));
    EXPECT_EQ(state.selectedForHub(QStringLiteral("gear")), QStringLiteral("Rope"));
    EXPECT_EQ(state.racePick, QStringLiteral("Elf"));
    EXPECT_FALSE(state.selectedForHub(QStringLiteral("nothing")));
}

TEST(CharacterBuilderState, LoadsPicksFromTheChosenSheet)
{
    CharacterBuilderScreenState state;
    state.setCharacters({
        builderCharacter("a", "Ayla", R"({"overview":{"race":" Elf ","subrace":"High Elf","background":"Sage",
                                   "classes":[{"name":" Wizard ","level":3}]}})"),
        builderCharacter("b", "Bare", R"({})"),
        builderCharacter("c", "NoClasses", R"({"overview":{"race":"Dwarf","classes":[]}})"),
        builderCharacter("d", "Broken", "not json"),
        builderCharacter("e", "OverviewList", R"({"overview":[1]})"),
    });
    // Set before any load so that the last loop can show it survives them all.
    state.skillPick = QStringLiteral("Stealth");

    state.loadCharacter(QStringLiteral("a"));
    EXPECT_EQ(state.racePick, QStringLiteral("Elf"));
    EXPECT_EQ(state.subracePick, QStringLiteral("High Elf"));
    EXPECT_EQ(state.backgroundPick, QStringLiteral("Sage"));
    EXPECT_EQ(state.classPick, QStringLiteral("Wizard"));

    // Must follow the load of "a": the Wizard expected below is left over from that sheet, since
    // this one has no class to offer.
    state.loadCharacter(QStringLiteral("c"));
    EXPECT_EQ(state.racePick, QStringLiteral("Dwarf"));
    EXPECT_FALSE(state.subracePick);
    EXPECT_EQ(state.classPick, QStringLiteral("Wizard")) << "an empty class list keeps the class pick";

    state.loadCharacter(QStringLiteral("b"));
    EXPECT_FALSE(state.racePick);
    EXPECT_FALSE(state.backgroundPick);
    EXPECT_EQ(state.classPick, QStringLiteral("Fighter")) << "the default sheet's class";

    // An unreadable sheet and an unknown uuid both become the current character without touching
    // the picks. The race is set again on each pass so that a change would show.
    for (const char* kept : {"d", "missing"}) {
        state.racePick = QStringLiteral("Orc");
        state.loadCharacter(QString::fromLatin1(kept));
        EXPECT_EQ(state.characterUuid, QString::fromLatin1(kept));
        EXPECT_EQ(state.racePick, QStringLiteral("Orc")) << kept;
        EXPECT_FALSE(state.saveFor()) << "nothing to write for " << kept;
    }

    // An empty optional and a null string both mean that no character is chosen. The first pass
    // starts with Orc still picked, so it shows the race being cleared.
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
        state.loadCharacter(none);
        EXPECT_FALSE(state.characterUuid);
        EXPECT_FALSE(state.racePick);
        EXPECT_FALSE(state.classPick);
        EXPECT_EQ(state.skillPick, QStringLiteral("Stealth")) << "catalog only keeps skill, gear and magic";
    }
}

TEST(CharacterBuilderState, SavesOnlyThePicksThatAreSet)
{
    CharacterBuilderScreenState state;
    state.setCharacters(
        {builderCharacter("a", "Ayla", R"({"overview":{"race":"Elf","subrace":"High Elf","background":"Sage",
        "classes":[{"name":"Wizard","level":3,"note":"x"},{"name":"Rogue","level":1}]},"extra":{"keep":1}})")});
    // Assigned directly instead of through loadCharacter, so the race, subrace and background
    // picks stay empty and their stored values must come through the save.
    state.characterUuid = QStringLiteral("a");
    state.skillPick = QStringLiteral("Stealth");

    state.classPick = QStringLiteral("Cleric");
    std::optional<BuilderSave> save = state.saveFor();
    ASSERT_TRUE(save);
    Json overview = overviewOf(*save);
    EXPECT_EQ(overview["race"], "Elf");
    EXPECT_EQ(overview["subrace"], "High Elf");
    EXPECT_EQ(overview["background"], "Sage");
    // Only the name of the first class is replaced; its level and note stay, and so does the
    // second class.
    EXPECT_EQ(overview["classes"],
              Json::parse(R"([{"name":"Cleric","level":3,"note":"x"},{"name":"Rogue","level":1}])"));
    EXPECT_EQ(save->sheet.toJson()["extra"]["keep"], 1);
    EXPECT_EQ(save->character.uuid, QStringLiteral("a"));

    // The same race again with its subrace cleared keeps the stored subrace.
    state.setPick(QStringLiteral("race"), QStringLiteral("Elf"));
    overview = overviewOf(*state.saveFor());
    EXPECT_EQ(overview["subrace"], "High Elf");

    // A new race with no subrace picked no longer carries the old race's subrace.
    state.setPick(QStringLiteral("race"), QStringLiteral("Dwarf"));
    overview = overviewOf(*state.saveFor());
    EXPECT_EQ(overview["race"], "Dwarf");
    // The key is still present, holding an empty string.
    EXPECT_EQ(overview["subrace"], "");

    // A picked subrace is written as it is.
    state.subracePick = QStringLiteral("Hill Dwarf");
    overview = overviewOf(*state.saveFor());
    EXPECT_EQ(overview["subrace"], "Hill Dwarf");
    // The skill pick set at the start is not written to the overview.
    EXPECT_FALSE(overview.contains("skill"));
}

TEST(CharacterBuilderState, SavingAClassIntoAnEmptyClassListStartsAtLevelOne)
{
    CharacterBuilderScreenState state;
    // The second sheet lists its class as a bare string, which is replaced by an object rather
    // than kept beside it.
    state.setCharacters({builderCharacter("a", "Ayla", R"({"overview":{"classes":[]}})"),
                         builderCharacter("b", "Bo", R"({"overview":{"classes":["Wizard"]}})")});
    state.classPick = QStringLiteral("Bard");
    for (const char* uuid : {"a", "b"}) {
        state.characterUuid = QString::fromLatin1(uuid);
        EXPECT_EQ(overviewOf(*state.saveFor())["classes"], Json::parse(R"([{"name":"Bard","level":1}])"))
            << uuid;
    }
}

TEST(CharacterBuilderState, DerivesListsCountsAndTheMapOptions)
{
    CharacterBuilderScreenState state;
    std::vector<CatalogEntry> races;
    for (const char* name : {"Aasimar", "Dragonborn", "Dwarf", "Elf", "Gnome", "Halfling", "Human", "Orc"})
        races.push_back(entry("race", name, R"({"subraces":["A","B"]})"));
    races.push_back(entry("race", "Homebrewed", "{}", true));
    state.setCatalog(QStringLiteral("race"), races);
    state.setCatalog(QStringLiteral("class"), {entry("class", "Bard", "{}", true)});
    Character npc = builderCharacter("n", "Zed", "{}");
    npc.isNpc = true;
    Character archived = builderCharacter("r", "Old", "{}");
    archived.isArchived = true;
    // Four characters go in and two come out, since the NPC and the archived one are left out of
    // the list.
    state.setCharacters({builderCharacter("b", "bob", "{}"), builderCharacter("a", "Alice", "{}"), npc, archived});

    BuilderView view = state.derive();
    ASSERT_EQ(view.characters.size(), 2U);
    EXPECT_EQ(view.characters[0].name, QStringLiteral("Alice"));
    EXPECT_EQ(view.centreLabel, QStringLiteral("You"));
    EXPECT_EQ(view.hubCounts[QStringLiteral("race")], 8);
    EXPECT_EQ(view.hubCounts[QStringLiteral("class")], 0);
    // The map takes the first six of the eight SRD races.
    EXPECT_EQ(view.mapOptions, (QStringList{"Aasimar", "Dragonborn", "Dwarf", "Elf", "Gnome", "Halfling"}));
    EXPECT_TRUE(view.subraces.isEmpty());

    state.setPick(QStringLiteral("race"), QStringLiteral("Orc"));
    state.filter = QStringLiteral("  D ");
    state.characterUuid = QStringLiteral("b");
    view = state.derive();
    // The picked race, eighth in the catalog, moves to the front and the map still holds six. The
    // text filter narrows only the panel, after its spaces are trimmed.
    EXPECT_EQ(view.mapOptions.front(), QStringLiteral("Orc"));
    EXPECT_EQ(view.mapOptions.size(), 6);
    EXPECT_EQ(view.panelOptions.size(), 2U) << "Dragonborn and Dwarf";
    EXPECT_EQ(view.hubCounts[QStringLiteral("race")], 8) << "counted before the text filter";
    EXPECT_EQ(view.subraces, (QStringList{"A", "B"}));
    EXPECT_EQ(view.centreLabel, QStringLiteral("bob"));

    state.source = QStringLiteral("homebrew");
    view = state.derive();
    EXPECT_FALSE(view.selectedEntry) << "the pick is filtered out";
    EXPECT_EQ(view.hubCounts[QStringLiteral("race")], 1);
    EXPECT_EQ(view.hubCounts[QStringLiteral("class")], 1);
    // Hiding the entry by source does not drop the pick, so the map input still reports Orc.
    EXPECT_EQ(state.mapInput(view).selectedForHub(QStringLiteral("race")), QStringLiteral("Orc"));
    state.source = QStringLiteral("both");
    // Eight SRD races plus one homebrew.
    EXPECT_EQ(state.derive().hubCounts[QStringLiteral("race")], 9);
}

} // namespace
} // namespace rurevuru
