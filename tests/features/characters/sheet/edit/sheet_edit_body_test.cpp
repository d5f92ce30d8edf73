/*
 * Builds the sheet edit form over a document in memory, types into its fields and clicks its rows
 * as a user would, then reads the document and the shown texts back. EditFixture ties the two
 * sides together: input goes through widgets found by object name, and the outcome is read from
 * its SheetData. The stored value and the text in a field may differ on purpose, so they are
 * checked apart. Other tests measure the layout at the exact widths where columns change, some of
 * them on a single part without the whole form.
 */
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/changelog_edit.h"
#include "features/characters/sheet/edit/create_grid.h"
#include "features/characters/sheet/edit/edit_check_row.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "features/characters/sheet/edit/identity_edit.h"
#include "features/characters/sheet/edit/sheet_edit_body.h"
#include "features/characters/sheet/view/ability_cells_grid.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The last test measures the gap between achievements and changelog, so these two must stay
// neighbours in this order.
const QStringList kOrder = {QStringLiteral("overview"),     QStringLiteral("abilities"),
                            QStringLiteral("combat"),       QStringLiteral("skills_saves"),
                            QStringLiteral("achievements"), QStringLiteral("changelog")};

// Owns the document and the form that edits it. Members are destroyed in reverse order, so body
// goes before the sheet it works on. The change callback holds this, so a fixture must stay where
// it was built.
struct EditFixture
{
    explicit EditFixture(const Json& document = Json::object()) : sheet(document)
    {
        // The first callback turns a section id into the object name of its box, as in
        // "section_combat", which the last test searches for. The second counts reported changes.
        body = std::make_unique<SheetEditBody>(
            sheet, kOrder, [](const QString& id) { return QStringLiteral("section_") + id; },
            [this] { ++changes; }, [] {});
        body->resize(1000, 3000);
        // Under Qt a child of a hidden window is never visible, so without this call the checks
        // for a folded change log would pass for no reason.
        body->show();
    }
    // Gives null for an unknown name. Where several fields share a name, as the class rows do, it
    // gives just one of them.
    AppTextField* field(const QString& name) const { return body->findChild<AppTextField*>(name); }
    // Types as a user does: the old text selected and replaced key by key.
    void type(const QString& name, const QString& text) const { typeInto(field(name), text); }
    static void typeInto(AppTextField* target, const QString& text)
    {
        QLineEdit* line = target->lineEdit();
        // Backspace removes the selection even when no keys follow, so an empty text really leaves
        // the field empty. Each key is an edit of its own: typing "40" passes through "4".
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    QString label(const QString& name) const { return body->findChild<TextLabel*>(name)->text(); }

    SheetData sheet;
    int changes = 0;
    std::unique_ptr<SheetEditBody> body;
};

// An edit form sits in the same card as the read-only sections: its body is padded away
// from the card's edges, not flush with them.
TEST(SheetEditBody, AFormIsPaddedInsideItsCardLikeTheReadOnlySections)
{
    auto* body = new QWidget;
    EditSection section(QStringLiteral("Identity"), QStringLiteral("Header details."), body);
    section.resize(600, 300);
    section.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(body->x(), 16);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: in a width of 600
    // a body ending at pixel 583 leaves 600 - 583 - 1 = 16. The same holds for bottom().
    EXPECT_EQ(section.width() - body->geometry().right() - 1, 16);
    EXPECT_EQ(section.height() - body->geometry().bottom() - 1, 16);
}

TEST(SheetEditBody, NumberFieldsStoreParsedDefaultedAndClampedValuesAndKeepTheTypedText)
{
    struct Case
    {
        const char* field;
        const char* section;
        const char* key;
        QString typed;
        int stored;
    };
    // Typed text beyond a limit is stored at that limit: "12000" becomes 9999 and a max_hp of "0"
    // becomes 1. An empty text stores the field's default, which may come from the rest of the
    // sheet: for hit_dice_max it is 3, the level of the Rogue below.
    const Case cases[] = {
        {"field_max_hp", "combat", "max_hp", "", 1},
        {"field_max_hp", "combat", "max_hp", "0", 1},
        {"field_max_hp", "combat", "max_hp", "12000", 9999},
        {"field_hp", "combat", "hp", "", 0},
        {"field_temp_hp", "combat", "temp_hp", "10000", 9999},
        {"field_death_success", "combat", "death_success", "5", 3},
        {"field_ac", "combat", "ac", "", 10},
        {"field_speed", "combat", "speed", "", 30},
        {"field_initiative", "combat", "initiative", "-2", -2},
        {"field_hit_dice_max", "combat", "hit_dice_max", "", 3},
        {"field_str", "abilities", "str", "40", 30},
        {"field_str", "abilities", "str", "", 10},
        {"field_xp", "overview", "xp", "", 0},
        {"field_proficiency_bonus", "overview", "proficiency_bonus", "0", 1},
        {"field_proficiency_bonus", "overview", "proficiency_bonus", "12", 9},
        {"field_proficiency_bonus", "overview", "proficiency_bonus", "", 2},
    };
    for (const Case& c : cases) {
        // A new form for each row keeps one row's stored value from carrying over to the next.
        EditFixture f(
            Json{{"overview", {{"classes", Json::array({Json{{"name", "Rogue"}, {"level", 3}}})}}}});
        f.type(c.field, c.typed);
        const Json& value = f.sheet.map(c.section)[c.key];
        EXPECT_TRUE(value.is_number_integer()) << c.field << " " << c.typed.toStdString();
        EXPECT_EQ(value.get<int>(), c.stored) << c.field << " " << c.typed.toStdString();
        // The field is not corrected while typing: "12000" stays on show although 9999 is stored.
        EXPECT_EQ(f.field(c.field)->text(), c.typed);
        // Typing reports a change for more than one key, so only a lower bound is fixed.
        EXPECT_GE(f.changes, 1);
    }
}

TEST(SheetEditBody, DependentTextsFollowAChangeInPlace)
{
    EditFixture f(Json{{"abilities", {{"dex", 14}}},
                       {"overview", {{"classes", Json::array({Json{{"name", "Rogue"}, {"level", 5}}})}}}});
    // The count is compared again at the end, to show that the texts were updated without adding
    // or removing widgets.
    const int widgets = int(f.body->findChildren<QWidget*>().size());
    f.type(QStringLiteral("field_initiative"), QStringLiteral("-2"));
    // Dex 14 gives +2, and the typed -2 brings the total to +0.
    EXPECT_EQ(f.body->findChild<SectionCard*>(QStringLiteral("combatSection"))->descriptionLabel()->text(),
              QStringLiteral("HP, AC, speed, initiative (0 uses DEX +2 \u2192 +0)."));
    f.type(QStringLiteral("field_dex"), QStringLiteral("16"));
    auto* save = f.body->findChild<EditCheckRow*>(QStringLiteral("save_dex"));
    // Dex 16 gives +3. Ticking the save adds the proficiency bonus of a level 5 character, also 3,
    // which makes +6.
    EXPECT_EQ(save->text(), QStringLiteral("Dexterity +3"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(save->text(), QStringLiteral("Dexterity +6"));
    f.type(QStringLiteral("field_str"), QStringLiteral("40"));
    // The caption follows the stored score, not the typed one: 40 is held at 30, and (30 - 10) / 2
    // = 10. An empty field counts as 10, so the caption falls to +0.
    EXPECT_EQ(f.label(QStringLiteral("caption_str")), QStringLiteral("STR \u00b7 +10"));
    f.type(QStringLiteral("field_str"), QString());
    EXPECT_EQ(f.label(QStringLiteral("caption_str")), QStringLiteral("STR \u00b7 +0"));
    EXPECT_EQ(int(f.body->findChildren<QWidget*>().size()), widgets);
}

TEST(SheetEditBody, ClassRowsStayTiedToTheirEntries)
{
    EditFixture f(Json{{"overview", {{"classes", Json::array()}}}});
    auto* identity = f.body->findChild<IdentityEdit*>();
    // An empty class list still shows one row, prefilled with Fighter.
    ASSERT_EQ(identity->classRowCount(), 1);
    EXPECT_EQ(f.field(QStringLiteral("className"))->text(), QStringLiteral("Fighter"));
    EXPECT_TRUE(f.sheet.classLevels().empty()) << "the shown row writes nothing until a change";
    EditFixture::typeInto(f.field(QStringLiteral("className")), QStringLiteral("Wizard"));
    QTest::mouseClick(f.body->findChild<QWidget*>(QStringLiteral("addClass")), Qt::LeftButton);
    auto levels = f.body->findChildren<AppTextField*>(QStringLiteral("classLevel"));
    ASSERT_EQ(levels.size(), 2);
    EditFixture::typeInto(levels.at(1), QStringLiteral("25"));
    EXPECT_EQ(levels.at(1)->text(), QStringLiteral("25"));
    // The second row shows 25 but stores 20. With the first row at level 1 the character level is
    // 21.
    EXPECT_EQ(f.sheet.overview()["classes"][1]["level"].get<int>(), 20);
    EXPECT_TRUE(f.label(QStringLiteral("levelLine")).startsWith(QStringLiteral("Character level 21 (sum")));
    // Removing the first row moves the second entry to index 0, and the row that stays must now
    // write there.
    QTest::mouseClick(f.body->findChildren<QWidget*>(QStringLiteral("removeClass")).at(0), Qt::LeftButton);
    EXPECT_EQ(identity->classRowCount(), 1);
    EXPECT_EQ(f.sheet.overview()["classes"].size(), 1u);
    EXPECT_EQ(f.sheet.overview()["classes"][0]["level"].get<int>(), 20);
    // Removed rows are deleted later through posted events. Sending those now makes findChildren
    // stop finding them; after this, levels.at(0) must not be used, while levels.at(1) still
    // lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.body->findChildren<AppTextField*>(QStringLiteral("classLevel")).size(), 1);
    EXPECT_EQ(levels.at(1)->text(), QStringLiteral("25")) << "the second row stays with its entry";
    // The last row cannot be removed, so its button is hidden.
    EXPECT_FALSE(f.body->findChild<QWidget*>(QStringLiteral("removeClass"))->isVisibleTo(f.body.get()));
}

TEST(SheetEditBody, RaceTextSplitsIntoRaceAndSubrace)
{
    // The text is split at its first opening bracket only if it ends with a closing one and has
    // something before the bracket. " Elf (High (Moon)) " is trimmed first, then loses just the
    // outer pair, giving "Elf" and "High (Moon)". Otherwise the whole text is the race and the
    // subrace is empty.
    const std::tuple<QString, std::string, std::string> cases[] = {
        {QStringLiteral("Elf (High)"), "Elf", "High"},
        {QStringLiteral("Elf (High"), "Elf (High", ""},
        {QStringLiteral("(High)"), "(High)", ""},
        {QStringLiteral(" Elf (High (Moon)) "), "Elf", "High (Moon)"},
    };
    for (const auto& [typed, race, subrace] : cases) {
        EditFixture f;
        f.type(QStringLiteral("field_race"), typed);
        EXPECT_EQ(f.sheet.overview()["race"], race) << typed.toStdString();
        EXPECT_EQ(f.sheet.overview()["subrace"], subrace) << typed.toStdString();
    }
}

TEST(SheetEditBody, CreateGridStacksBelow720)
{
    // A single field must also keep to half the width, so one and three fields are both tried.
    for (int count : {1, 3}) {
        QList<QWidget*> fields;
        for (int i = 0; i < count; ++i)
            fields.append(new QWidget);
        CreateGrid grid(fields);
        grid.resize(720, 400);
        grid.show();
        // Two columns with a gap of 16 leave (720 - 16) / 2 = 352 for each; one pixel less and a
        // field takes the full 719.
        EXPECT_EQ(fields.at(0)->width(), (720 - 16) / 2);
        grid.resize(719, 400);
        QCoreApplication::processEvents();
        EXPECT_EQ(fields.at(0)->width(), 719);
    }
}

TEST(SheetEditBody, AbilityCellsBreakAt560)
{
    EditFixture f;
    auto* grid = f.body->findChild<AbilityCellsGrid*>(QStringLiteral("abilityCells"));
    auto* strength = f.field(QStringLiteral("field_str"))->parentWidget();
    // At 560 six cells share a row with five gaps of 8, so a cell is 520 / 6 = 86 wide, rounded
    // down. At 559 there are two columns with a gap of 12, and a cell is 547 / 2 = 273.
    for (const auto& [width, cell] : {std::pair{560, (560 - 5 * 8) / 6}, std::pair{559, (559 - 12) / 2}}) {
        // The height follows from the width, as fewer columns need more rows.
        grid->resize(width, grid->heightForWidth(width));
        EXPECT_EQ(strength->width(), cell) << width;
    }
}

TEST(SheetEditBody, ChecksAndInspirationWriteTheirLists)
{
    // The skill is stored twice on purpose: a click takes out one entry, not every match, and the
    // box shows what is left in the list.
    EditFixture f(Json{{"skills_saves", {{"proficiencies", Json::array({"stealth", "stealth"})}}}});
    auto* stealth = f.body->findChild<EditCheckRow*>(QStringLiteral("skill_stealth"));
    ASSERT_TRUE(stealth->isChecked());
    QTest::mouseClick(stealth, Qt::LeftButton);
    EXPECT_EQ(f.sheet.skillsSaves()["proficiencies"], Json::array({"stealth"}));
    EXPECT_TRUE(stealth->isChecked()) << "one of the two is still stored";
    QTest::mouseClick(f.body->findChild<EditCheckRow*>(QStringLiteral("check_inspiration")), Qt::LeftButton);
    EXPECT_EQ(f.sheet.combat()["inspiration"], true);
}

TEST(SheetEditBody, ChangeLogOpensToTheTwentyNewest)
{
    Json log = Json::array();
    // The list starts with the newest entry, so of the 25 here "Entry 0" to "Entry 19" are shown
    // and the last five are left out.
    for (int i = 0; i < 25; ++i)
        log.push_back(Json{{"at", "2026-01-01T10:00:00.000"},
                           {"summary", "Entry " + std::to_string(i)},
                           {"details", i == 0 ? "   " : "HP 10 to 12"}});
    EditFixture f(Json{{"changelog", log}});
    auto* card = f.body->findChild<ChangelogEdit*>();
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(card->body()->isVisible());
    QTest::mouseClick(card->header(), Qt::LeftButton);
    const auto entries = card->body()->findChildren<QWidget*>(QStringLiteral("changelogEntry"));
    ASSERT_EQ(entries.size(), 20);
    // The entry whose details are only blanks has two labels; one with real details has a third.
    EXPECT_EQ(entries.at(0)->findChildren<TextLabel*>().size(), 2) << "blank details show no line";
    EXPECT_EQ(entries.at(1)->findChildren<TextLabel*>().size(), 3);
    EXPECT_EQ(entries.at(19)->findChildren<TextLabel*>().at(0)->text(), QStringLiteral("Entry 19"));
    QTest::mouseClick(card->header(), Qt::LeftButton);
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(card->body()->isVisible());

    EditFixture empty;
    auto* emptyCard = empty.body->findChild<ChangelogEdit*>();
    // Opened through toggle() rather than a click on the header.
    emptyCard->toggle();
    EXPECT_EQ(emptyCard->body()->findChild<TextLabel*>()->text(), QStringLiteral("No changes recorded yet."));
}

TEST(SheetEditBody, EveryKeyGetsItsNamedBoxAndAchievementsAnEmptyOne)
{
    EditFixture f;
    // The search covers direct children only, so a box nested inside another section would not
    // count.
    for (const QString& key : kOrder)
        EXPECT_NE(f.body->findChild<QWidget*>(QStringLiteral("section_") + key, Qt::FindDirectChildrenOnly),
                  nullptr)
            << key.toStdString();
    auto* achievements = f.body->findChild<QWidget*>(QStringLiteral("section_achievements"));
    auto* changelog = f.body->findChild<QWidget*>(QStringLiteral("section_changelog"));
    EXPECT_EQ(achievements->height(), 0);
    // The empty box has height 0, so the distance between the two tops is exactly one gap of 16.
    EXPECT_EQ(changelog->y() - achievements->y(), 16) << "the gap after the empty box stays";
}

} // namespace
} // namespace rurevuru
