/*
 * Runs the spellcasting and resource editing of the character sheet through the whole screen:
 * prompts opened from their buttons, chips and rows on the page, the save button and the stored
 * document. Each test opens its own JSON document in edit mode and then works with named widgets
 * as a user would. Results are checked at up to three levels: the answer of a prompt, the page's
 * unsaved sheet, and the sheet read from the store after a save. Older shapes of the data, such as
 * resources kept as a map or slots as plain numbers, are used as input on purpose, because editing
 * rewrites them.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/dialogs/prompt_resource.h"
#include "features/characters/sheet/edit/edit_chip.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

class SpellResourceEditTest : public test::SheetScreenFixture
{
protected:
    // Takes the sheet as JSON text, so each test can start from the data shape it is about. The
    // result may be null, which is why callers assert on it before going on.
    CharacterSheetScreen* openEditing(const char* document)
    {
        startCountingWrites();
        m_uuid = createSheet(Json::parse(document));
        return openSheet(m_uuid, true);
    }

    // Clicks three pixels in from the top left corner of the overlay layer, away from the dialog,
    // to dismiss it. The ASSERT leaves this helper alone, not the calling test, so a missing layer
    // is recorded as a failure while the test carries on.
    void clickOutside()
    {
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        settle();
    }

    // Fills the resource dialog the way a user does; the reset only when given.
    void fillResource(const QString& name, const QString& current, const QString& max,
                      const QString& reset = {})
    {
        // The name is typed straight into the empty, focused field. The two number fields open
        // with 0 and 1 in them, so retype() is used there to replace the text instead of adding to
        // it.
        QLineEdit* nameLine = lineOf(QStringLiteral("resourceName"));
        EXPECT_EQ(QApplication::focusWidget(), nameLine) << "the name has the focus";
        QTest::keyClicks(nameLine, name);
        retype(QStringLiteral("resourceCurrent"), current);
        retype(QStringLiteral("resourceMax"), max);
        // With no reset given the select is left untouched, which lets the callers check that the
        // preset "Long rest" arrives as "long".
        if (!reset.isEmpty()) {
            EXPECT_TRUE(choose(QStringLiteral("resourceReset"), reset));
        }
    }

    // Kept from openEditing() so that a test can read the stored sheet or reopen it.
    QString m_uuid;
};

TEST_F(SpellResourceEditTest, ResourcePromptAnswersOnlyAConfirmedName)
{
    CharacterSheetScreen* page = openEditing("{}");
    ASSERT_NE(page, nullptr);
    enum class Close { confirm, cancel, escape, outside };
    // The fields are name, current, max, reset label, way of closing and expected answer. The
    // draft carries trimmed text, so " 3" becomes "3", but the prompt does not judge numbers: "x"
    // and "-2" pass through as typed. A blank name is the one input here that turns a confirm into
    // nullopt.
    const std::tuple<QString, QString, QString, QString, Close, std::optional<ResourceDraft>> cases[] = {
        {QStringLiteral(" Ki "), QStringLiteral(" 3"), QStringLiteral("4 "), QStringLiteral("Short rest"),
         Close::confirm, ResourceDraft{"Ki", "3", "4", "short"}},
        {QStringLiteral("Luck"),
         QStringLiteral("x"),
         QStringLiteral("-2"),
         {},
         Close::confirm,
         ResourceDraft{"Luck", "x", "-2", "long"}},
        {QStringLiteral("   "), QStringLiteral("1"), QStringLiteral("1"), {}, Close::confirm, std::nullopt},
        {QStringLiteral("Ki"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Manual"),
         Close::cancel, std::nullopt},
        {QStringLiteral("Ki"), QStringLiteral("1"), QStringLiteral("1"), {}, Close::escape, std::nullopt},
        {QStringLiteral("Ki"), QStringLiteral("1"), QStringLiteral("1"), {}, Close::outside, std::nullopt},
    };
    for (const auto& [name, current, max, reset, close, expected] : cases) {
        int calls = 0;
        std::optional<ResourceDraft> answer;
        AppDialog* dialog = promptResource(page, [&](std::optional<ResourceDraft> draft) {
            ++calls;
            answer = draft;
        });
        settle();
        // This dialog has no close button, unlike the text prompt, so the cases cover cancel,
        // Escape and a click outside instead.
        EXPECT_EQ(dialog->closeButton(), nullptr);
        // The presets are checked on every round, which also shows that nothing typed into the
        // previous dialog is carried over.
        EXPECT_EQ(get<AppTextField>(QStringLiteral("resourceCurrent"))->text(), QStringLiteral("0"));
        EXPECT_EQ(get<AppTextField>(QStringLiteral("resourceMax"))->text(), QStringLiteral("1"));
        EXPECT_EQ(get<AppSelect>(QStringLiteral("resourceReset"))->triggerText(),
                  QStringLiteral("Long rest"));
        fillResource(name, current, max, reset);
        if (!reset.isEmpty()) {
            EXPECT_EQ(get<AppSelect>(QStringLiteral("resourceReset"))->triggerText(), reset);
        }
        if (close == Close::confirm)
            click(QStringLiteral("resourceConfirm"));
        else if (close == Close::cancel)
            click(QStringLiteral("resourceCancel"));
        else if (close == Close::escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            clickOutside();
        settle();
        // The dialog must close even when a blank name was confirmed; the user is not held in it
        // until a name is given.
        EXPECT_EQ(find(QStringLiteral("resourceDialog")), nullptr);
        EXPECT_EQ(calls, 1) << name.toStdString();
        EXPECT_EQ(answer, expected) << name.toStdString();
    }
}

TEST_F(SpellResourceEditTest, AddsGoThroughTheirPromptsAndWriteLists)
{
    CharacterSheetScreen* page = openEditing(R"({
        "resources": {"Ki": {"max": 4, "used": 1}},
        "spellcasting": {"spells": [{"name": "Fireball", "level": 3}]}})");
    ASSERT_NE(page, nullptr);
    // Collects the labels anew on each call, since adding a resource changes which rows exist.
    const auto rows = [this] {
        QStringList texts;
        for (auto* text : window().findChildren<TextLabel*>(QStringLiteral("resourceText")))
            texts.append(text->text());
        return texts;
    };
    // The stored tracker has no current value; the row works it out as max minus used, 4 - 1 = 3.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Ki \u00b7 3/4")});
    // Max comes before current in these tuples, the reverse of the order fillResource() takes. The
    // first case shows the fallbacks: an empty current is stored as 0 and the unreadable max "x"
    // as 1. The second shows that a current of 5 above a max of 3 is kept, not cut down.
    const std::tuple<QString, QString, Json> adds[] = {
        {QStringLiteral("x"), QString(),
         Json{{"name", "Rage"}, {"current", 0}, {"max", 1}, {"reset", "long"}}},
        {QStringLiteral("3"), QStringLiteral("5"),
         Json{{"name", "Rage"}, {"current", 5}, {"max", 3}, {"reset", "long"}}},
    };
    for (const auto& [max, current, tracker] : adds) {
        click(QStringLiteral("addResource"));
        settle();
        fillResource(QStringLiteral("Rage"), current, max);
        click(QStringLiteral("resourceConfirm"));
        settle();
        // The first add turns the map into a list, with the key "Ki" becoming a name field. Its
        // max and used stay as they were instead of being converted to current. The second pass
        // repeats the check on data that is already a list.
        const Json list = page->sheet().toJson()["resources"];
        ASSERT_TRUE(list.is_array());
        EXPECT_EQ(list.front(), (Json{{"name", "Ki"}, {"max", 4}, {"used", 1}}));
        EXPECT_EQ(list.back(), tracker);
    }
    // Ki and two trackers named Rage: equal names are allowed and do not replace each other.
    EXPECT_EQ(rows().size(), 3);

    // The same spell twice gives two chips; one X takes both, and the map entry stays as its label.
    for (int i = 0; i < 2; ++i) {
        click(QStringLiteral("add_spells"));
        settle();
        QTest::keyClicks(lineOf(QStringLiteral("promptField")), "Shield");
        click(QStringLiteral("promptConfirm"));
        settle();
    }
    // Adding a spell rewrites the whole list as plain texts, so the Fireball entry with level 3
    // becomes "Fireball 3" although it was not touched.
    EXPECT_EQ(page->sheet().spellcasting()["spells"], Json::parse(R"(["Fireball 3","Shield","Shield"])"));
    const auto chips = get(QStringLiteral("chips_spells"))->findChildren<EditChip*>();
    ASSERT_EQ(chips.size(), 3);
    // Index 2 is the second Shield. Deletion goes by label and not by position, so the one at
    // index 1 leaves with it.
    test::click(chips.at(2)->deleteButton());
    settle();
    EXPECT_EQ(page->sheet().spellcasting()["spells"], Json::parse(R"(["Fireball 3"])"));
    EXPECT_EQ(get(QStringLiteral("chips_spells"))->findChildren<EditChip*>().size(), 1);

    click(QStringLiteral("add_cantrips"));
    settle();
    // Text is typed first so that the click outside has something to discard; an empty prompt
    // would add nothing either way.
    QTest::keyClicks(lineOf(QStringLiteral("promptField")), "Light");
    clickOutside();
    EXPECT_TRUE(page->sheet().knownCantrips().isEmpty()) << "nothing added";
}

TEST_F(SpellResourceEditTest, EverythingComesBackAfterSaveChanges)
{
    // The homebrew and cast_spells entries are not edited below. They are there to show that a
    // save carries along data the form leaves alone. The slots use the flat form, with the used
    // counts in a separate map.
    CharacterSheetScreen* page = openEditing(R"({"homebrew": {"keep": [1, 2]},
        "spellcasting": {"slots": {"1": 4}, "slots_used": {"1": 1}, "cast_spells": ["Bless"]}})");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(choose(QStringLiteral("field_ability"), QStringLiteral("Charisma (CHA)")));
    retype(QStringLiteral("field_save_dc"), QStringLiteral("17"));
    retype(QStringLiteral("field_attack_bonus"), QStringLiteral("-1"));
    // Slot keys land where the caret is, and nothing is made or dropped meanwhile.
    const int widgets = int(page->findChildren<QWidget*>().size());
    QLineEdit* used = lineOf(QStringLiteral("slotUsed_1"));
    used->setFocus();
    used->selectAll();
    QTest::keyClicks(used, "12");
    settle();
    EXPECT_EQ(QApplication::focusWidget(), used);
    // Both digits replaced the selected text and the caret stands behind them; a field rewritten
    // between the keys could have moved it.
    EXPECT_EQ(used->cursorPosition(), 2);
    EXPECT_EQ(int(page->findChildren<QWidget*>().size()), widgets);
    // Replaces the 12 from the typing check with the count that is expected in the store.
    retype(QStringLiteral("slotUsed_1"), QStringLiteral("2"));
    // Level 9 has no entry in the document, so this edit has to create one.
    retype(QStringLiteral("slotMax_9"), QStringLiteral("1"));
    click(QStringLiteral("add_cantrips"));
    settle();
    QTest::keyClicks(lineOf(QStringLiteral("promptField")), "Light");
    click(QStringLiteral("promptConfirm"));
    settle();
    click(QStringLiteral("addResource"));
    settle();
    fillResource(QStringLiteral("Ki"), QStringLiteral("2"), QStringLiteral("5"),
                 QStringLiteral("Short rest"));
    click(QStringLiteral("resourceConfirm"));
    settle();
    click(QStringLiteral("sheetSave"));
    settle();

    // Read from the store and not from the page, so the checks below cover what the save really
    // wrote.
    const Json document = stored(m_uuid).toJson();
    EXPECT_EQ(document["homebrew"], Json::parse(R"({"keep": [1, 2]})"));
    const Json& spellcasting = document["spellcasting"];
    EXPECT_EQ(spellcasting["ability"], "cha");
    EXPECT_EQ(spellcasting["save_dc"], 17);
    EXPECT_EQ(spellcasting["attack_bonus"], -1);
    // Level 1 moves from the flat 4 to a nested entry that takes the new used count. Level 9 was
    // given a max alone and gets used 0.
    EXPECT_EQ(spellcasting["slots"],
              Json::parse(R"({"1": {"max": 4, "used": 2}, "9": {"max": 1, "used": 0}})"));
    // The old used map is left at 1 although the nested count is now 2.
    EXPECT_EQ(spellcasting["slots_used"], Json::parse(R"({"1": 1})"));
    EXPECT_EQ(spellcasting["cast_spells"], Json::array({"Bless"}));
    EXPECT_EQ(spellcasting["cantrips"], Json::array({"Light"}));
    // The dialog's texts become numbers here, and the label "Short rest" is stored as "short".
    EXPECT_EQ(document["resources"], Json::parse(R"([{"name":"Ki","current":2,"max":5,"reset":"short"}])"));

    // Opens the saved sheet again to prove that the fields can read the form that was written, not
    // just that the JSON looks right.
    page = reopenSheet(m_uuid, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(get<AppSelect>(QStringLiteral("field_ability"))->triggerText(),
              QStringLiteral("Charisma (CHA)"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("field_save_dc"))->text(), QStringLiteral("17"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("field_attack_bonus"))->text(), QStringLiteral("-1"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("slotMax_1"))->text(), QStringLiteral("4"));
    // Shows 2 and not the 1 still present in slots_used: once an entry is nested, its own count
    // wins.
    EXPECT_EQ(get<AppTextField>(QStringLiteral("slotUsed_1"))->text(), QStringLiteral("2"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("slotMax_9"))->text(), QStringLiteral("1"));
    EXPECT_EQ(get(QStringLiteral("chips_cantrips"))->findChildren<EditChip*>().at(0)->text(),
              QStringLiteral("Light"));
    EXPECT_EQ(window().findChildren<TextLabel*>(QStringLiteral("resourceText")).at(0)->text(),
              QStringLiteral("Ki \u00b7 2/5 \u00b7 reset short"));
}

// Takes two section pictures and two prompt pictures for each width and theme, 16 in all, with the
// section or prompt, width and theme in the name.
TEST_F(SpellResourceEditTest, Gallery)
{
    // Mixes the accepted shapes on purpose: level 2 is a plain number between two nested slots,
    // one spell is a map among texts, and one resource stores current while the other stores used.
    CharacterSheetScreen* page = openEditing(R"({
        "overview": {"name": "Mira", "classes": [{"name": "Wizard", "level": 5}]},
        "abilities": {"int": 18},
        "spellcasting": {"ability": "int", "slots": {"1": {"max": 4, "used": 1}, "2": 3, "3": {"max": 2, "used": 0}},
                         "cantrips": ["Light", "Mage Hand", "Fire Bolt"],
                         "spells": [{"name": "Fireball", "level": 3}, "Shield", "Magic Missile", "Misty Step"]},
        "resources": [{"name": "Arcane Recovery", "current": 1, "max": 1, "reset": "long"},
                      {"name": "Ki", "max": 4, "used": 1, "reset": "short"}]})");
    ASSERT_NE(page, nullptr);
    for (const int width : {1100, 640}) {
        resizeWindow(width, 900);
        settle();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
            for (const QString& section :
                 {QStringLiteral("spellcastingSection"), QStringLiteral("resourcesSection")}) {
                QWidget* target = get(section);
                page->scrollArea()->ensureWidgetVisible(target, 0, 0);
                // The position is measured inside the scrolled content, so it does not depend on
                // how far the page is scrolled at the moment. Stopping 16 pixels short leaves a
                // small margin above: a section at 500 is shown from 484.
                const int top = target->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y();
                page->scrollArea()->verticalScrollBar()->setValue(top - 16);
                settle();
                grab(QStringLiteral("edit_%1_%2_%3").arg(section).arg(width).arg(theme));
            }
            promptResource(page, [](std::optional<ResourceDraft>) {});
            settle();
            grab(QStringLiteral("edit_resource_prompt_%1_%2").arg(width).arg(theme));
            // Each prompt is cancelled before the next is opened, which also keeps the sheet
            // unchanged, so every width and theme shows the same data.
            click(QStringLiteral("resourceCancel"));
            settle();
            click(QStringLiteral("add_spells"));
            settle();
            grab(QStringLiteral("edit_spell_prompt_%1_%2").arg(width).arg(theme));
            click(QStringLiteral("promptCancel"));
            settle();
        }
    }
}

} // namespace
} // namespace rurevuru
