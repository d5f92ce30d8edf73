/*
 * Tests the spellcasting and resources forms on their own, without the screen, its prompts or a
 * store. A small fixture owns a sheet, a counter and the form built over that sheet; keys and
 * clicks go to the form's widgets, and the tests then read the sheet directly, since edits land in
 * it at once. Most tests are tables that pair a stored shape with what is displayed, and some add
 * an edit and the JSON it should leave. Malformed input is a large part of the tables, because the
 * forms must show something sensible for it.
 */
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/edit_chip.h"
#include "features/characters/sheet/edit/resources_edit.h"
#include "features/characters/sheet/edit/spellcasting_edit.h"
#include "theme/text_label.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Holds one form of either type together with the sheet it edits. The form's callback adds to
// changes, so a test can tell whether an edit was reported. The callback captures this fixture, so
// the fixture has to stay where it was built.
template <typename Form> struct FormFixture
{
    explicit FormFixture(const Json& document) : sheet(document), form(sheet, [this] { ++changes; })
    {
        form.resize(1000, 900);
        form.show();
    }
    // The template keyword is required because the type of form depends on the template parameter;
    // without it the angle bracket would be read as a comparison.
    AppTextField* field(const QString& name) const { return form.template findChild<AppTextField*>(name); }
    void type(const QString& name, const QString& text) const
    {
        // The old text is removed with its own key press, because typing an empty string sends no
        // keys. This is how the cases that type "" manage to clear a field.
        QLineEdit* line = field(name)->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    // Rows made after a change are shown by their layout once the events ran.
    QStringList chips(const QString& key) const
    {
        QCoreApplication::processEvents();
        QStringList labels;
        // Chips that are hidden within the form are skipped, so the list matches what a user would
        // see, in the order the children are found.
        for (auto* chip : form.template findChild<QWidget*>(QStringLiteral("chips_") + key)
                              ->template findChildren<EditChip*>())
            if (chip->isVisibleTo(&form))
                labels.append(chip->text());
        return labels;
    }
    QStringList rows() const
    {
        // Events run first for the same reason as in chips(): new rows are not visible before
        // that.
        QCoreApplication::processEvents();
        QStringList texts;
        for (auto* text : form.template findChildren<TextLabel*>(QStringLiteral("resourceText")))
            if (text->isVisibleTo(&form))
                texts.append(text->text());
        return texts;
    }

    // Declared before form because members are built in this order and the form's constructor
    // takes the sheet. On destruction the form goes first, while its sheet still exists.
    SheetData sheet;
    int changes = 0;
    Form form;
};

using SpellFixture = FormFixture<SpellcastingEdit>;
using ResourceFixture = FormFixture<ResourcesEdit>;

TEST(SpellcastingEdit, SlotFieldsReadEitherFormAndWriteTheNestedMap)
{
    struct Case
    {
        const char* name;
        const char* document;
        int level;
        // The max and used texts the two fields show before anything is typed.
        std::pair<QString, QString> shown;
        const char* field; // "slotMax" or "slotUsed"
        QString typed;
        const char* stored; // the slots afterwards
    };
    // Typing into one level writes the nested form for it. A max of 25 is stored as 20, but used
    // may exceed max, as 3 of 2 does. In the flat case level 1 takes its 4 and the typed 2, and
    // level 2 stays as it was. A list in place of the map reads as 0 and 0 and is replaced, and a
    // cleared field is stored as 0.
    const Case cases[] = {
        {"clamped to 20", R"({})", 1, {"0", "0"}, "slotMax", "25", R"({"1":{"max":20,"used":0}})"},
        {"used above max",
         R"({"slots":{"3":{"max":2,"used":0}}})",
         3,
         {"2", "0"},
         "slotUsed",
         "3",
         R"({"3":{"max":2,"used":3}})"},
        {"flat form",
         R"({"slots":{"1":4,"2":{"max":1,"used":1}},"slots_used":{"1":1}})",
         1,
         {"4", "1"},
         "slotUsed",
         "2",
         R"({"1":{"max":4,"used":2},"2":{"max":1,"used":1}})"},
        {"not a map", R"({"slots":[3,2]})", 2, {"0", "0"}, "slotMax", "3", R"({"2":{"max":3,"used":0}})"},
        {"cleared",
         R"({"slots":{"4":{"max":3,"used":2}}})",
         4,
         {"3", "2"},
         "slotUsed",
         "",
         R"({"4":{"max":3,"used":0}})"},
    };
    for (const Case& c : cases) {
        SpellFixture f(Json{{"spellcasting", Json::parse(c.document)}});
        const QString level = QString::number(c.level);
        EXPECT_EQ(f.field(QStringLiteral("slotMax_") + level)->text(), c.shown.first) << c.name;
        EXPECT_EQ(f.field(QStringLiteral("slotUsed_") + level)->text(), c.shown.second) << c.name;
        f.type(QString::fromLatin1(c.field) + QLatin1Char('_') + level, c.typed);
        EXPECT_EQ(f.sheet.spellcasting()["slots"], Json::parse(c.stored)) << c.name;
        // The field keeps the typed text even when the stored number differs: 25 stays on display
        // while 20 is stored, and a cleared field stays empty instead of jumping to 0.
        EXPECT_EQ(f.field(QString::fromLatin1(c.field) + QLatin1Char('_') + level)->text(), c.typed)
            << c.name;
        // A lower bound, because type() sends several keys and each may be reported as a change of
        // its own.
        EXPECT_GE(f.changes, 1) << c.name;
    }
    // The flat used count stays where it was and no longer counts for that level.
    SpellFixture flat(Json::parse(R"({"spellcasting":{"slots":{"1":4},"slots_used":{"1":1}}})"));
    flat.type(QStringLiteral("slotUsed_1"), QStringLiteral("2"));
    EXPECT_EQ(flat.sheet.spellcasting()["slots_used"], Json::parse(R"({"1":1})"));
    EXPECT_EQ(flat.form.slotRow(1).used, 2);
}

TEST(SpellcastingEdit, AbilityAndOverridesStoreWhatTheFieldsMean)
{
    // A stored ability is matched without regard to case or outer spaces, an unknown one shows as
    // None, and a missing one falls back to Intelligence.
    const std::tuple<Json, QString, QString> abilities[] = {
        {Json{{"ability", " WIS "}}, QStringLiteral("wis"), QStringLiteral("Wisdom (WIS)")},
        {Json{{"ability", "luck"}}, QString(), QStringLiteral("None")},
        {Json::object(), QStringLiteral("int"), QStringLiteral("Intelligence (INT)")},
    };
    for (const auto& [spellcasting, value, shown] : abilities) {
        SpellFixture f(Json{{"spellcasting", spellcasting}});
        auto* select = f.form.findChild<AppSelect*>(QStringLiteral("field_ability"));
        EXPECT_EQ(select->value().toString(), value) << shown.toStdString();
        EXPECT_EQ(select->triggerText(), shown);
        // Sends the select's own signal in place of opening its list and picking None. The stored
        // result is an empty text and not a removed key, which matters because a missing key would
        // show Intelligence again.
        emit select->changed(QString());
        EXPECT_EQ(f.sheet.spellcasting()["ability"], "");
        EXPECT_EQ(select->triggerText(), QStringLiteral("None"));
    }

    // The fraction of 15.7 is dropped for display. No attack bonus is stored, so that field shows
    // the one the sheet calculates.
    SpellFixture f(Json::parse(R"({"abilities":{"int":16},"spellcasting":{"save_dc":15.7}})"));
    EXPECT_EQ(f.field(QStringLiteral("field_save_dc"))->text(), QStringLiteral("15"));
    EXPECT_EQ(f.field(QStringLiteral("field_attack_bonus"))->text(), QString::number(f.sheet.spellAtk()));
    // All rows are typed into the same form. The save DC takes no minus sign, so "-31" turns into
    // 31, whereas the attack bonus accepts -3. Text that is not a number, such as "+x", stays
    // visible but is stored as 0, and 99 is not capped.
    const std::tuple<const char*, QString, QString, int> typed[] = {
        {"save_dc", QString(), QString(), 0},
        {"save_dc", QStringLiteral("-31"), QStringLiteral("31"), 31},
        {"attack_bonus", QStringLiteral("-3"), QStringLiteral("-3"), -3},
        {"attack_bonus", QStringLiteral("+x"), QStringLiteral("+x"), 0},
        {"attack_bonus", QStringLiteral("99"), QStringLiteral("99"), 99},
    };
    for (const auto& [key, text, shown, stored] : typed) {
        const QString name = QStringLiteral("field_") + QString::fromLatin1(key);
        f.type(name, text);
        EXPECT_EQ(f.field(name)->text(), shown) << key;
        EXPECT_EQ(f.sheet.spellcasting()[key], stored) << key << " " << text.toStdString();
    }
}

TEST(SpellcastingEdit, ChipDeletesEveryEqualLabelAndStoresPlainTexts)
{
    // Five stored entries give four chips: the one with a blank name is left out. Fireball shows
    // its level 3, while Light at level 0 shows no number.
    SpellFixture f(Json::parse(R"({"spellcasting":{
        "spells":[{"name":"Fireball","level":3},"Shield",{"name":"Light","level":0},"Shield",{"name":" "}],
        "cantrips":[]}})"));
    EXPECT_EQ(f.chips(QStringLiteral("spells")),
              (QStringList{QStringLiteral("Fireball 3"), QStringLiteral("Shield"), QStringLiteral("Light"),
                           QStringLiteral("Shield")}));
    EXPECT_TRUE(f.form.findChild<QWidget*>(QStringLiteral("empty_cantrips"))->isVisibleTo(&f.form));
    EXPECT_FALSE(f.form.findChild<QWidget*>(QStringLiteral("empty_spells"))->isVisibleTo(&f.form));
    auto* shield =
        f.form.findChild<QWidget*>(QStringLiteral("chips_spells"))->findChildren<EditChip*>().at(1);
    QTest::mouseClick(shield->deleteButton(), Qt::LeftButton);
    // The first Shield's button removes both. What remains is written back as the chip labels, so
    // the maps become texts and the blank entry is gone as well.
    EXPECT_EQ(f.sheet.spellcasting()["spells"], Json::parse(R"(["Fireball 3","Light"])"));
    EXPECT_EQ(f.chips(QStringLiteral("spells")),
              (QStringList{QStringLiteral("Fireball 3"), QStringLiteral("Light")}));
    // Two equal entries were removed, but that is one edit and is reported once.
    EXPECT_EQ(f.changes, 1);
    f.form.setSpellList(QStringLiteral("spells"), {});
    EXPECT_TRUE(f.form.findChild<QWidget*>(QStringLiteral("empty_spells"))->isVisibleTo(&f.form));
}

TEST(ResourcesEdit, RowsShowTrackersAsStored)
{
    // A missing current is worked out from max and used (4 - 1 = 3), a null one counts as 0, and a
    // missing max is 0. A max of "x" or 3.5 is shown as stored. A reset that is empty or not a
    // text is left out. In a map the key serves as the name unless the entry has its own, and
    // entries that are not maps, such as 5 or "Bad":3, give no row.
    const std::pair<const char*, QStringList> cases[] = {
        {R"([{"name":"Ki","current":3,"max":4,"reset":"short"}])",
         {QStringLiteral("Ki \u00b7 3/4 \u00b7 reset short")}},
        {R"([{"max":4,"used":1}])", {QStringLiteral("Resource \u00b7 3/4")}},
        {R"([{"name":"Rage","current":null,"max":"x","reset":""}])", {QStringLiteral("Rage \u00b7 0/x")}},
        {R"([{"name":"Luck","current":2,"max":3.5,"reset":7}, 5, "text"])",
         {QStringLiteral("Luck \u00b7 2/3.5")}},
        {R"({"Ki":{"max":4,"used":1},"Bad":3,"Sorcery":{"name":"Sorcery points","current":1}})",
         {QStringLiteral("Ki \u00b7 3/4"), QStringLiteral("Sorcery points \u00b7 1/0")}},
        {R"({})", {}},
    };
    for (const auto& [resources, rows] : cases) {
        ResourceFixture f(Json{{"resources", Json::parse(resources)}});
        EXPECT_EQ(f.rows(), rows) << resources;
        // The notice and the rows exclude each other: it is visible exactly when the case expects
        // no rows.
        EXPECT_EQ(f.form.findChild<QWidget*>(QStringLiteral("noResources"))->isVisibleTo(&f.form),
                  rows.isEmpty());
    }
}

TEST(ResourcesEdit, RemoveWritesTheOtherTrackersAsAList)
{
    // Starts from a map, so the first removal also has to change the shape.
    ResourceFixture f(Json::parse(R"({"resources":{"Ki":{"max":4,"used":1},"Rage":{"current":2,"max":3}}})"));
    QTest::mouseClick(f.form.findChildren<QWidget*>(QStringLiteral("removeResource")).at(1), Qt::LeftButton);
    // Rage, the second row, is gone and Ki has become a list entry named after its key. It keeps
    // max and used instead of gaining a current value.
    EXPECT_EQ(f.sheet.toJson()["resources"], Json::parse(R"([{"name":"Ki","max":4,"used":1}])"));
    EXPECT_EQ(f.rows(), QStringList{QStringLiteral("Ki \u00b7 3/4")});
    // The buttons are looked up again after rows() has let the events run, so index 0 is taken
    // from the rows that remain.
    QTest::mouseClick(f.form.findChildren<QWidget*>(QStringLiteral("removeResource")).at(0), Qt::LeftButton);
    // Removing the last tracker leaves an empty list, neither the old map nor a missing key.
    EXPECT_EQ(f.sheet.toJson()["resources"], Json::array());
    EXPECT_TRUE(f.form.findChild<QWidget*>(QStringLiteral("noResources"))->isVisibleTo(&f.form));
    EXPECT_EQ(f.changes, 2);
}

} // namespace
} // namespace rurevuru
