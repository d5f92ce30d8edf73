/*
 * Checks the functions that turn plain sheet data into what the page shows: jump targets, share
 * entries, pin state, title and menu. Each test builds its input in memory and compares the
 * returned values, so no window or store takes part. Most cases are tables or lists in which one
 * input differs at a time, and the fallbacks for blank or malformed values are covered beside the
 * normal ones.
 */
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/sheet_header.h"
#include "features/characters/sheet/sheet_screen_model.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

QStringList ids(const QList<JumpTarget>& targets)
{
    QStringList result;
    for (const JumpTarget& target : targets)
        result.append(target.id);
    return result;
}

TEST(SheetScreenModel, JumpTargetsFollowTheOrderModeAndPlayMode)
{
    const QStringList order{QStringLiteral("combat"), QStringLiteral("story"), QStringLiteral("homebrew"),
                            QStringLiteral("personality")};
    struct Case
    {
        bool playMode;
        bool editing;
        QStringList expected;
    };
    // Play mode matters only while viewing: it drops story and personality but keeps homebrew, an
    // id with no label row. Editing removes the leading play target and restores every section,
    // whatever the play flag says. Gallery and sharing follow the ordered sections in all four
    // cases.
    const QList<Case> cases{
        {false, false, {"play", "combat", "story", "homebrew", "personality", "gallery", "sharing"}},
        {true, false, {"play", "combat", "homebrew", "gallery", "sharing"}},
        {false, true, {"combat", "story", "homebrew", "personality", "gallery", "sharing"}},
        {true, true, {"combat", "story", "homebrew", "personality", "gallery", "sharing"}},
    };
    for (const Case& c : cases) {
        const QList<JumpTarget> targets = sheetJumpTargets(order, c.playMode, c.editing);
        EXPECT_EQ(ids(targets), c.expected) << "play " << c.playMode << " editing " << c.editing;
        // These two are checked from the end because the number of targets before them varies by
        // mode. The gallery target is labelled differently from its id.
        EXPECT_EQ(targets.back().label, QStringLiteral("Sharing"));
        EXPECT_EQ(targets.at(targets.size() - 2).label, QStringLiteral("Images"));
    }
    const QList<JumpTarget> view = sheetJumpTargets(order, false, false);
    EXPECT_EQ(view.at(0).label, QStringLiteral("Play"));
    EXPECT_EQ(view.at(1).label, QStringLiteral("Combat"));
    EXPECT_EQ(view.at(3).label, QStringLiteral("homebrew")) << "an id without a row shows itself";

    // Every section of the default order has its own label: all fifteen in edit mode.
    const QList<JumpTarget> all = sheetJumpTargets(
        [] {
            QStringList order;
            for (const SheetSectionLabel& row : sheetSectionLabels())
                order.append(row.id);
            return order;
        }(),
        true, true);
    // Fifteen sections plus gallery and sharing make 17, as editing adds no play target. A new row
    // in the label table changes this number and may shift the index below. This is an ASSERT so
    // that a short list stops the test before at(10) is read.
    ASSERT_EQ(all.size(), 17);
    EXPECT_EQ(all.at(10).label, QStringLiteral("Extra & treasure"));
}

TEST(SheetScreenModel, ShareEntriesListOutgoingSheetsOfThisCharacter)
{
    const QString me = QStringLiteral("char-1");
    const auto item = [](const char* kind, const QString& uuid, const char* meta) {
        SharedItem shared;
        shared.kind = QString::fromLatin1(kind);
        shared.uuid = uuid;
        shared.metaJson = QString::fromUtf8(meta);
        return shared;
    };
    // Only the first, third and fourth items survive. The others fall out for a blank recipient
    // id, text that is not JSON, JSON that is an array instead of an object, an incoming kind, and
    // another character's uuid.
    const std::vector<SharedItem> items{
        item("sheet_out", me,
             R"({"shared_with_uuid": " u1 ", "shared_with_username": " Ana ", "permission": "edit"})"),
        item("sheet_out", me, R"({"shared_with_uuid": "  ", "shared_with_username": "Blank"})"),
        item("sheet_out", me,
             R"({"shared_with_uuid": "u2", "shared_with_username": "  ", "permission": " "})"),
        item("sheet_out", me, R"({"shared_with_uuid": "u3"})"),
        item("sheet_out", me, "not json"),
        item("sheet_out", me, R"(["u4"])"),
        item("sheet_in", me, R"({"shared_with_uuid": "u5"})"),
        item("sheet_out", QStringLiteral("char-2"), R"({"shared_with_uuid": "u6"})"),
    };
    // Values are trimmed, so " u1 " becomes u1 and " Ana " becomes Ana. A blank or absent username
    // turns into Player, and a blank or absent permission into view. Input order is kept.
    const QList<SheetShareEntry> expected{
        {QStringLiteral("Ana"), QStringLiteral("edit"), QStringLiteral("u1")},
        {QStringLiteral("Player"), QStringLiteral("view"), QStringLiteral("u2")},
        {QStringLiteral("Player"), QStringLiteral("view"), QStringLiteral("u3")},
    };
    EXPECT_EQ(sheetShareEntries(items, me), expected);
}

TEST(SheetScreenModel, PinnedWhenAPinOfTheNormalisedCharacterTypeNamesIt)
{
    const auto pin = [](const char* type, const char* id) {
        EntityPin p;
        p.entityType = QString::fromLatin1(type);
        p.entityId = QString::fromLatin1(id);
        return p;
    };
    // The campaign pin has the same id, so matching on id alone would not be enough. " Character "
    // still matches after its spaces and capital are normalised.
    EXPECT_TRUE(isCharacterPinned({pin("campaign", "c1"), pin(" Character ", "c1")}, QStringLiteral("c1")));
    // Type and id must match within one pin: here c1 belongs to the campaign and the character pin
    // names c2.
    EXPECT_FALSE(isCharacterPinned({pin("campaign", "c1"), pin("character", "c2")}, QStringLiteral("c1")));
    EXPECT_FALSE(isCharacterPinned({}, QStringLiteral("c1")));
}

TEST(SheetScreenModel, TitleFallsBackFromRaceLineToSheetNameToRecordName)
{
    Character record;
    record.name = QStringLiteral("Record name");
    struct Case
    {
        const char* document;
        const char* title;
    };
    // The race and class line wins even when the sheet has a name. In the second case a race of
    // one space and no classes leave that line empty, so Mira is used. In the third the sheet name
    // is only spaces, so the record's name is used.
    const QList<Case> cases{
        {R"({"overview": {"name": "Mira", "race": "Elf", "subrace": "High",
                          "classes": [{"name": "Wizard", "level": 3}]}})",
         "Elf (High) Wizard 3"},
        {R"({"overview": {"name": "Mira", "race": " ", "classes": []}})", "Mira"},
        {R"({"overview": {"name": "  ", "race": "", "classes": []}})", "Record name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetTitle(SheetData(Json::parse(c.document)), record), QString::fromUtf8(c.title));
}

TEST(SheetScreenModel, MenuEntriesFollowLevelPlayModeAndNpc)
{
    const auto labels = [](const QList<AppMenuAction>& actions) {
        QStringList result;
        for (const AppMenuAction& action : actions)
            result.append(action.label);
        return result;
    };
    // Level 19 is the last that still offers Level up; at 20 the entry is gone. The second call
    // also turns on the play and NPC flags, which change only the text of their own entries.
    EXPECT_EQ(labels(sheetMenuActions(19, false, false)),
              (QStringList{"Arrange", "Play mode", "Actions", "Character builder", "Action Guild", "Level up",
                           "Edit sheet", "Share", "All characters"}));
    EXPECT_EQ(labels(sheetMenuActions(20, true, true)),
              (QStringList{"Arrange", "Play mode on", "Actions", "Character builder", "Action Guild",
                           "Edit sheet", "Share", "All NPCs"}));
    const QList<AppMenuAction> actions = sheetMenuActions(1, false, false);
    // Checking both flags on every action also proves that no other entry is emphasized or
    // followed by a divider.
    for (const AppMenuAction& action : actions) {
        EXPECT_EQ(action.emphasized, action.id == QLatin1String("edit")) << action.id.toStdString();
        EXPECT_EQ(action.dividerAfter, action.id == QLatin1String("share")) << action.id.toStdString();
    }
}

} // namespace
} // namespace rurevuru
