/*
 * Checks sheet layouts and view cards without opening a screen. The layout tests hand a width or a
 * rectangle straight to the layout and read the geometry of the children, so no widget has to be
 * shown. The card tests parse a JSON sheet and compare marks, numbers and fallback texts; where a
 * tap edits the sheet, the stored lists change, a callback reports it and refresh() brings the row
 * up to date. SheetViewBody is tested for its gaps and for reusing its section slots.
 */
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/characters/sheet/sheet_grid_layout.h"
#include "features/characters/sheet/sheet_stat_grid.h"
#include "features/characters/sheet/two_col.h"
#include "features/characters/sheet/two_col_grid.h"
#include "features/characters/sheet/view/abilities_card.h"
#include "features/characters/sheet/view/check_row.h"
#include "features/characters/sheet/view/combat_card.h"
#include "features/characters/sheet/view/overview_meta.h"
#include "features/characters/sheet/view/saves_skills_row.h"
#include "features/characters/sheet/view/sheet_view_body.h"
#include "features/characters/sheet/view/weapons_card.h"
#include "theme/text_label.h"

#include <QRawFont>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Returned without a parent; the layout widget it is handed to takes it over. Just the height is
// set, so the widths come from the layouts.
QWidget* box(int height = 40)
{
    auto* widget = new QWidget;
    widget->setMinimumHeight(height);
    return widget;
}

QList<QWidget*> boxes(int count)
{
    QList<QWidget*> result;
    for (int i = 0; i < count; ++i)
        result.append(box(40 + 10 * i));
    return result;
}

TEST(SheetLayouts, StatGridColumnsComeFromTheGivenWidth)
{
    SheetStatGrid grid(boxes(7));
    struct Case
    {
        int width;
        int columns;
    };
    // Three cells of 136 with two gaps of 12 need exactly 432, so 431 drops to two. There is at
    // least one column, and no more than there are cells: 2000 would have room for more than
    // seven.
    for (const Case& c : {Case{432, 3}, Case{431, 2}, Case{100, 1}, Case{2000, 7}})
        EXPECT_EQ(grid.grid()->columnsFor(c.width), c.columns) << c.width;

    grid.grid()->setGeometry(QRect(0, 0, 432, 500));
    const QList<QWidget*> cells = grid.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cells.size(), 7);
    // The boxes are 40 to 100 high. The first row takes 60 from its third box, the second starts
    // at 60 + 12 = 72 and takes 90, and the last holds the box of 100 alone. Across, each step is
    // 136 + 12 = 148, so the third cell starts at 296.
    EXPECT_EQ(cells[0]->geometry(), QRect(0, 0, 136, 60)) << "a row is as high as its highest cell";
    EXPECT_EQ(cells[2]->geometry(), QRect(296, 0, 136, 60));
    EXPECT_EQ(cells[3]->geometry(), QRect(0, 72, 136, 90));
    EXPECT_EQ(grid.grid()->heightForWidth(432), 60 + 12 + 90 + 12 + 100);

    SheetStatGrid two(boxes(2));
    EXPECT_EQ(two.grid()->columnsFor(5000), 2);
    SheetStatGrid none;
    EXPECT_EQ(none.grid()->heightForWidth(600), 0);
}

TEST(SheetLayouts, TwoColumnsFromTheirBreakpointsStackedBelow)
{
    TwoCol pair(box(50), box(80));
    const QList<QWidget*> sides = pair.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    pair.columns()->setGeometry(QRect(0, 0, 720, 200));
    // The gap is 16: each side gets (720 - 16) / 2 = 352, and the right one starts at 352 + 16 =
    // 368. Both sides keep their own height, so the pair is as high as the higher one, 80;
    // stacked, it needs 50 + 16 + 80 = 146.
    EXPECT_EQ(sides[0]->geometry(), QRect(0, 0, 352, 50));
    EXPECT_EQ(sides[1]->geometry(), QRect(368, 0, 352, 80));
    EXPECT_EQ(pair.columns()->heightForWidth(720), 80);
    pair.columns()->setGeometry(QRect(0, 0, 719, 200));
    EXPECT_EQ(sides[0]->geometry(), QRect(0, 0, 719, 50));
    EXPECT_EQ(sides[1]->geometry(), QRect(0, 66, 719, 80));
    EXPECT_EQ(pair.columns()->heightForWidth(719), 146);

    TwoColGrid grid(boxes(5));
    const QList<QWidget*> items = grid.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    grid.columns()->setGeometry(QRect(0, 0, 600, 400));
    for (int i : {0, 2, 4})
        EXPECT_EQ(items[i]->x(), 0) << i;
    for (int i : {1, 3})
        EXPECT_EQ(items[i]->x(), 308) << i;
    // The columns run down independently: items 2 and 3 begin under their own predecessors, at 56
    // and 66, and don't share a row line.
    EXPECT_EQ(items[2]->y(), 40 + 16);
    EXPECT_EQ(items[3]->y(), 50 + 16);
    EXPECT_TRUE(grid.columns()->isSideBySide(560));
    EXPECT_FALSE(grid.columns()->isSideBySide(559));
    grid.columns()->setGeometry(QRect(0, 0, 559, 400));
    EXPECT_EQ(items[1]->geometry(), QRect(0, 56, 559, 50));
}

TEST(SheetLayouts, CardsBreakAtTheirOwnWidths)
{
    const SheetData sheet;
    OverviewMeta overview(sheet);
    struct Case
    {
        int width;
        int columns;
    };
    for (const Case& c : {Case{720, 3}, Case{719, 2}, Case{420, 2}, Case{419, 1}})
        EXPECT_EQ(overview.grid()->columnsFor(c.width), c.columns) << c.width;
    AbilitiesCard abilities(sheet);
    EXPECT_EQ(abilities.grid()->columnsFor(560), 6);
    EXPECT_EQ(abilities.grid()->columnsFor(559), 2);

    SheetData editable;
    SavesSkillsRow row(editable, [] {});
    EXPECT_TRUE(row.columns()->isSideBySide(720));
    EXPECT_FALSE(row.columns()->isSideBySide(719));
    row.columns()->setGeometry(QRect(0, 0, 1016, 2000));
    // Goes up two levels from a check row to the widget laid out as the saves column, so it
    // depends on that nesting. Of the 1016, the gap takes 16, and two fifths of the remaining 1000
    // are 400.
    const QWidget* saves = row.saveRows().front()->parentWidget()->parentWidget();
    EXPECT_EQ(saves->width(), 400) << "saving throws take two parts of five";
}

TEST(SheetViewBody, GapsFollowKeptKeysOnly)
{
    SheetData sheet;
    SheetViewBody body(
        sheet, [] {}, [] {});
    // Invalidating drops cached size hints, so each call measures the layout as it stands after
    // the latest place(). The width of 800 matters just when the height depends on it, hence the
    // two branches.
    const auto height = [&body] {
        QLayout* column = body.layout();
        column->invalidate();
        return column->hasHeightForWidth() ? column->totalHeightForWidth(800)
                                           : column->totalSizeHint().height();
    };
    body.place({}, {});
    EXPECT_EQ(height(), 0);
    // place() takes the keys in order and then the hidden ones. The 16 is the gap alone, as the
    // empty box adds no height.
    body.place({QStringLiteral("achievements")}, {});
    EXPECT_EQ(height(), 16) << "the empty box keeps its gap";
    body.place({QStringLiteral("achievements"), QStringLiteral("story")}, {QStringLiteral("story")});
    EXPECT_EQ(height(), 16) << "a hidden key leaves no gap";
    EXPECT_EQ(body.sectionSlot(QStringLiteral("story")), nullptr);
    EXPECT_EQ(body.shownKeys(), QStringList{QStringLiteral("achievements")});

    body.place({QStringLiteral("combat"), QStringLiteral("personality"), QStringLiteral("overview")},
               {QStringLiteral("personality")});
    EXPECT_EQ(body.shownKeys(), (QStringList{QStringLiteral("combat"), QStringLiteral("overview")}));
    QWidget* combat = body.sectionSlot(QStringLiteral("combat"));
    ASSERT_NE(combat, nullptr);
    // The slot has to be the same widget as before, so place() must move it and not build a new
    // one for the key.
    body.place({QStringLiteral("overview"), QStringLiteral("combat")}, {});
    EXPECT_EQ(body.sectionSlot(QStringLiteral("combat")), combat) << "a new order moves the slot";
}

TEST(SheetCards, ProficiencyTogglesEditTheStoredListsOnly)
{
    SheetData sheet(Json::parse(R"({"skills_saves": {"proficiencies": ["stealth", "athletics", "stealth"],
                                                     "expertise": ["arcana"]}})"));
    // Removal takes out one entry, not all equal ones. "stealth" is stored twice and still listed
    // afterwards, so it would take a second toggle to clear it.
    SavesSkillsRow::toggle(sheet, "proficiencies", QStringLiteral("stealth"));
    EXPECT_EQ(sheet.skillProficiencies(), (QStringList{"athletics", "stealth"}))
        << "the first occurrence goes";
    SavesSkillsRow::toggle(sheet, "proficiencies", QStringLiteral("arcana"));
    EXPECT_EQ(sheet.skillProficiencies(), (QStringList{"athletics", "stealth", "arcana"}));
    EXPECT_EQ(sheet.skillExpertise(), QStringList{"arcana"});

    // A section that isn't an object must not stop the toggle: the text gives way to a section
    // that holds the new list, and the saves list can join it.
    SheetData bare(Json::parse(R"({"skills_saves": "broken"})"));
    SavesSkillsRow::toggle(bare, "proficiencies", QStringLiteral("athletics"));
    EXPECT_EQ(bare.skillProficiencies(), QStringList{"athletics"});
    SavesSkillsRow::toggle(bare, "saves", QStringLiteral("dex"));
    EXPECT_EQ(bare.saveProficiencies(), QStringList{"dex"});
}

TEST(SheetCards, CheckRowsShowMarksAndBonusesAndTapsToggle)
{
    SheetData sheet(Json::parse(R"({"overview": {"classes": [{"name": "Rogue", "level": 1}]},
        "abilities": {"int": 12, "str": 10, "dex": 8},
        "skills_saves": {"proficiencies": [], "expertise": ["arcana"]}})"));
    int changes = 0;
    // The callback just counts. A tap edits the sheet and reports it once; the test then calls
    // refresh() itself.
    SavesSkillsRow row(sheet, [&] { ++changes; });
    const auto skill = [&row](const QString& label) {
        for (CheckRow* check : row.skillRows()) {
            if (check->labelText()->text() == label)
                return check;
        }
        // The cast gives both returns the same type, which the lambda needs to deduce its result.
        return static_cast<CheckRow*>(nullptr);
    };
    CheckRow* arcana = skill(QStringLiteral("Arcana"));
    ASSERT_NE(arcana, nullptr);
    // Expertise alone doesn't fill the mark. int 12 gives +1 and level 1 a proficiency of +2, so
    // expertise alone makes +3; with proficiency added it is 1 + 2 + 2 = +5.
    EXPECT_FALSE(arcana->isProficient());
    EXPECT_EQ(arcana->markText()->text(), QStringLiteral("\u25CB"));
    EXPECT_EQ(arcana->bonusText()->text(), QStringLiteral("+3")) << "+1 and one proficiency from expertise";
    EXPECT_EQ(arcana->abilityText()->text(), QStringLiteral("INT"));
    arcana->click();
    EXPECT_EQ(changes, 1);
    row.refresh();
    EXPECT_EQ(skill(QStringLiteral("Arcana")), arcana);
    EXPECT_TRUE(arcana->isProficient());
    EXPECT_EQ(arcana->markText()->text(), QStringLiteral("\u25CF"));
    EXPECT_EQ(arcana->bonusText()->text(), QStringLiteral("+5"));

    // A bonus of zero still carries a plus sign, and dex 8 gives -1. Save rows name the ability in
    // their label and have no separate ability text.
    EXPECT_EQ(row.saveRows()[0]->bonusText()->text(), QStringLiteral("+0"));
    EXPECT_EQ(row.saveRows()[1]->bonusText()->text(), QStringLiteral("-1"));
    EXPECT_EQ(row.saveRows()[1]->abilityText(), nullptr);
    EXPECT_EQ(row.saveRows()[1]->labelText()->text(), QStringLiteral("Dexterity"));

    // The interface face has no circles; a face listed after it draws them.
    bool drawn = false;
    for (const QString& family : checkMarkFont().families()) {
        const QRawFont face = QRawFont::fromFont(QFont(family));
        // Qt may substitute another face when a family isn't installed, so the name is compared to
        // be sure that the listed one was loaded. A single face has to have both circles.
        if (face.isValid() && face.familyName() == family && face.supportsCharacter(U'\u25CF') &&
            face.supportsCharacter(U'\u25CB'))
            drawn = true;
    }
    EXPECT_TRUE(drawn);
}

TEST(SheetCards, WeaponLinesFallBackAsStored)
{
    struct Case
    {
        const char* row;
        WeaponLine line;
    };
    // Missing and empty differ for the name: no key gives "Weapon", an empty text the dash. notes
    // hides description as soon as its key is there, so the row with blank notes shows an empty
    // text and not "Heavy".
    const QList<Case> cases{
        {R"({"attack": 5, "damage": " 1d6 "})", {"Weapon", "", "5", "1d6"}},
        {R"({"name": "", "attack": "", "damage": null})", {"\u2014", "", "\u2014", "\u2014"}},
        {R"({"name": " Axe ", "notes": "  ", "description": "Heavy"})", {"Axe", "", "\u2014", "\u2014"}},
        {R"({"name": "Axe", "description": " Heavy "})", {"Axe", "Heavy", "\u2014", "\u2014"}},
        {R"({"name": "Axe", "notes": "Thrown", "description": "Heavy"})",
         {"Axe", "Thrown", "\u2014", "\u2014"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeaponsCard::lineOf(Json::parse(c.row)), c.line) << c.row;

    // Entries that aren't objects give no row, so this list counts as empty although it has two
    // entries.
    SheetData none(Json::parse(R"({"weapons": ["Axe", 3]})"));
    WeaponsCard card(none, [] {});
    EXPECT_TRUE(card.rows().isEmpty());
    EXPECT_FALSE(card.emptyText()->isHidden());
    EXPECT_EQ(card.emptyText()->text(), QStringLiteral("No weapons recorded yet."));
}

TEST(SheetCards, OverviewAndCombatShowStoredAndDerivedValues)
{
    SheetData sheet(Json::parse(R"({"overview": {"player": "  ", "classes": [{"name": "Bard", "level": 5}]},
        "combat": {"ac": 15, "hp": 12, "max_hp": 20, "temp_hp": 3, "speed": 25, "hit_dice": " ",
                   "hit_dice_used": 2, "death_success": 1, "death_fail": "2"},
        "abilities": {"dex": 14, "wis": 9}})"));
    sheet.overview().erase("xp");
    EXPECT_EQ(OverviewMeta::values(sheet), (QStringList{"\u2014", "\u2014", "0 XP", "+3", "No", "9"}));
    const QList<CombatCard::Shown> combat = CombatCard::values(sheet);
    QStringList values;
    for (const CombatCard::Shown& shown : combat)
        values.append(shown.value);
    // dex 14 gives the +2. The hit dice total comes from level 5, and 2 of them are used, which
    // leaves 3 / 5. The text "2" stored for death_fail counts as a number.
    EXPECT_EQ(values,
              (QStringList{"15", "+2", "25 ft", "12 / 20", "3", "3 / 5", "S\u00A01/3 \u00B7 F\u00A02/3"}));
    EXPECT_EQ(combat[5].suffix, QString()) << "a blank hit dice text gives no suffix";

    sheet.combat()["hit_dice_used"] = 9;
    sheet.combat()["hit_dice"] = "1d8";
    // Nine used of five stops at 0 and doesn't go down to -4.
    EXPECT_EQ(CombatCard::values(sheet)[5].value, QStringLiteral("0 / 5"));
    EXPECT_EQ(CombatCard::values(sheet)[5].suffix, QStringLiteral("1d8"));
}

} // namespace
} // namespace rurevuru
