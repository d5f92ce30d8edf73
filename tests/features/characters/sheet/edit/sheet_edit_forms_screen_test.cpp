/*
 * Drives the sheet's edit screen from end to end: text goes in through key and mouse events, one
 * save stores it, and the result is checked both as stored JSON and in a screen opened anew. The
 * fixture remembers the uuid of the sheet it created, so openEditing() has to run before reopen().
 * Dialog clicks are followed by settle(), because the fields or rows they bring up are looked up
 * next. The last test takes pictures of the forms at two widths in both themes and compares no
 * values.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/dialogs/prompt_weapon.h"
#include "features/characters/sheet/edit/edit_chip.h"
#include "state/preference_providers.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

class SheetEditFormsScreenTest : public test::SheetScreenFixture
{
protected:
    // Counting starts before the sheet is created, so writes() may already be above zero when this
    // returns. A test therefore takes its own baseline and compares differences.
    CharacterSheetScreen* openEditing(const Json& document)
    {
        startCountingWrites();
        m_uuid = createSheet(document);
        return reopen();
    }

    // Depends on m_uuid, which openEditing() sets. Tests take the returned page in place of the
    // one they held before.
    CharacterSheetScreen* reopen() { return reopenSheet(m_uuid, true); }

    // Opens a prompt with its button, types into its fields in order, and confirms.
    void answerPrompt(const QString& button, const QStringList& texts)
    {
        // The button takes the focus by hand first, so it is the focused widget at the moment its
        // dialog opens.
        get<QWidget>(button)->setFocus();
        click(button);
        settle();
        QList<AppTextField*> fields;
        // One list serves both kinds of dialog: names the open one lacks are skipped, and the
        // order here decides which text goes where. The weapon dialog gets name, attack and
        // damage, the others just promptField.
        for (const char* name : {"promptField", "weaponName", "weaponAttack", "weaponDamage"}) {
            if (auto* field = find<AppTextField>(QLatin1String(name)))
                fields.append(field);
        }
        // Stops at the shorter of the two lists, so a surplus text is dropped without a failure
        // here and shows up only in what the test checks later.
        for (qsizetype i = 0; i < texts.size() && i < fields.size(); ++i)
            QTest::keyClicks(fields.at(i)->input(), texts.at(i));
        click(QStringLiteral("promptConfirm"));
        settle();
    }

    // Returns the widgets sharing an object name, which repeated rows such as noteField need.
    // Index 0 is used below as the first row.
    template <typename T> QList<T*> findChildren(const QString& name) const
    {
        return window().findChildren<T*>(name);
    }

    QString text(const QString& field) const { return get<AppTextField>(field)->text(); }

    QString m_uuid;
};

TEST_F(SheetEditFormsScreenTest, EveryFormComesBackAfterSaveAndReload)
{
    // No form edits the homebrew key, so it shows whether a save keeps data it does not know. The
    // age is a number here, which matters for what typing into its field stores.
    CharacterSheetScreen* page = openEditing(Json::parse(R"({
        "overview": {"name": "Mira", "classes": [{"name": "Bard", "level": 3}]},
        "notes": {"text": "Rope"},
        "appearance": {"age": 30},
        "homebrew": {"luck": [1, 2]}
    })"));
    ASSERT_NE(page, nullptr);
    // Taken once the page is open, so writes from creating and opening the sheet do not count.
    const int writesBefore = writes();
    answerPrompt(QStringLiteral("addWeapon"),
                 {QStringLiteral("Rapier"), QStringLiteral("+5"), QStringLiteral("1d8+3")});
    answerPrompt(QStringLiteral("addNote"), {QStringLiteral("Torch")});
    // The prompt added "Torch" after the existing row, so index 0 is still "Rope" and the typed
    // letter turns it into "Ropes".
    typeKeepingEverything(page, findChildren<AppTextField>(QStringLiteral("noteField")).at(0),
                          QStringLiteral("s"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_traits")), QStringLiteral("Curious"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_accent")), QStringLiteral("Lilt"));
    answerPrompt(QStringLiteral("addLanguage"), {QStringLiteral("Elvish")});
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_features")),
                          QStringLiteral("Inspire"));
    answerPrompt(QStringLiteral("addItem"), {QStringLiteral("Lute")});
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_gp")), QStringLiteral("5"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_age")), QStringLiteral("1"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_allies")), QStringLiteral("Guild"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_backstory")), QStringLiteral("Sea"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_additional_features")),
                          QStringLiteral("Luck"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_treasure")), QStringLiteral("Ruby"));
    EXPECT_EQ(writes(), writesBefore) << "nothing is stored before the save";
    page->saveEdit();
    settle();
    // Edits on many forms end in a single write, not one for each form or field.
    EXPECT_EQ(writes(), writesBefore + 1);

    const SheetData saved = stored(m_uuid);
    const Json document = saved.toJson();
    EXPECT_EQ(document["weapons"], Json::parse(R"([{"name":"Rapier","attack":"+5","damage":"1d8+3"}])"));
    EXPECT_EQ(document["notes"]["text"], "Ropes\nTorch");
    EXPECT_EQ(document["personality"]["traits"], "Curious");
    EXPECT_EQ(document["personality"]["accent"], "Lilt");
    EXPECT_EQ(document["languages"], Json::array({"Elvish"}));
    EXPECT_EQ(document["features_equipment"]["features"], "Inspire");
    EXPECT_EQ(document["features_equipment"]["equipment"], "Lute");
    // Coins are stored as numbers. The age below is plain text: 1 typed after the stored 30 gives
    // the string "301", not a number.
    EXPECT_EQ(document["features_equipment"]["gp"], 5);
    EXPECT_EQ(document["appearance"]["age"], "301");
    // The allies field writes two places, this description and the top-level allies key, and both
    // must hold the same text.
    EXPECT_EQ(document["appearance"]["description"], "Guild");
    EXPECT_EQ(document["allies"], "Guild");
    EXPECT_EQ(document["story"]["text"], "Sea");
    EXPECT_EQ(document["extra"]["text"], "Luck");
    EXPECT_EQ(document["treasure"], "Ruby");
    EXPECT_EQ(document["homebrew"], Json::parse(R"({"luck": [1, 2]})"));
    EXPECT_EQ(document["overview"]["name"], "Mira");

    // Correct JSON does not prove that the forms can read it back, so the same sheet is opened
    // again and the fields are compared too.
    page = reopen();
    ASSERT_NE(page, nullptr);
    QStringList notes;
    for (AppTextField* field : findChildren<AppTextField>(QStringLiteral("noteField")))
        notes.append(field->text());
    EXPECT_EQ(notes, (QStringList{QStringLiteral("Ropes"), QStringLiteral("Torch")}));
    EXPECT_EQ(findChildren<EditChip>(QStringLiteral("languageChip")).size(), 1);
    EXPECT_EQ(text(QStringLiteral("field_traits")), QStringLiteral("Curious"));
    EXPECT_EQ(text(QStringLiteral("field_gp")), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("field_age")), QStringLiteral("301"));
    EXPECT_EQ(text(QStringLiteral("field_allies")), QStringLiteral("Guild"));
    EXPECT_EQ(text(QStringLiteral("field_backstory")), QStringLiteral("Sea"));
    EXPECT_EQ(text(QStringLiteral("field_additional_features")), QStringLiteral("Luck"));
    EXPECT_EQ(text(QStringLiteral("field_treasure")), QStringLiteral("Ruby"));
}

// An entry added through its dialog shows on its form, the rows before it kept, and the
// keyboard is back on the add button as the dialog closes, ready for the next one.
TEST_F(SheetEditFormsScreenTest, AnAddedEntryShowsOnItsFormAndTheKeyboardIsBackOnItsAddButton)
{
    CharacterSheetScreen* page = openEditing(Json::parse(R"({
        "overview": {"name": "Mira", "classes": [{"name": "Bard", "level": 3}]},
        "features_equipment": {"equipment": "Lute"},
        "notes": {"text": "Rope"}
    })"));
    ASSERT_NE(page, nullptr);
    // Rows and focus are compared from here on, so the page must have finished opening before the
    // first dialog.
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    struct Case
    {
        const char* button;
        QStringList typed;
        // The entries' widgets and the text the new last one shows.
        const char* entry;
        QString shown;
    };
    // The cases run one after another on the same page. Notes are editable fields while items and
    // weapons are labels, and a weapon takes three texts where the others take one.
    const Case cases[] = {
        {"addItem", {QStringLiteral("Backpack")}, "equipmentText", QStringLiteral("Backpack")},
        {"addNote", {QStringLiteral("Torch")}, "noteField", QStringLiteral("Torch")},
        {"addWeapon",
         {QStringLiteral("Rapier"), QStringLiteral("+5"), QStringLiteral("1d8+3")},
         "weaponText",
         QStringLiteral("Rapier")},
    };
    const auto texts = [this](const char* name) {
        QStringList shown;
        for (QWidget* widget : findChildren<QWidget>(QLatin1String(name))) {
            // Leaves out widgets hidden within the window, so the row counts compare what a user
            // could see.
            if (!widget->isVisibleTo(&window()))
                continue;
            if (auto* label = qobject_cast<TextLabel*>(widget))
                shown.append(label->text());
            else if (auto* field = qobject_cast<AppTextField*>(widget))
                shown.append(field->text());
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Read again for each case, as the baseline for the rows that must survive.
        const QStringList before = texts(c.entry);
        // The pointer is kept for the focus checks: they pass only if this very button outlives
        // the refresh, not a new one under the same name.
        auto* button = get<QWidget>(QLatin1String(c.button));
        button->setFocus();
        ASSERT_TRUE(click(QLatin1String(c.button)));
        settle();
        QStringList fields = {QStringLiteral("promptField"), QStringLiteral("weaponName"),
                              QStringLiteral("weaponAttack"), QStringLiteral("weaponDamage")};
        qsizetype typed = 0;
        for (const QString& name : fields) {
            auto* field = find<AppTextField>(name);
            // A text is used up only when a visible field takes it, so typed ends below the
            // expected count if the dialog lacks a field.
            if (field != nullptr && field->isVisible() && typed < c.typed.size())
                QTest::keyClicks(field->input(), c.typed.at(typed++));
        }
        ASSERT_EQ(typed, c.typed.size());
        QTest::mouseClick(get<QWidget>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        // Checked before settle() as well as after it: the focus must return as the dialog closes,
        // and the row refresh that follows must not take it away.
        EXPECT_EQ(QApplication::focusWidget(), button);
        settle();
        const QStringList after = texts(c.entry);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.mid(0, before.size()), before);
        // A substring is enough because a weapon row also shows its attack and damage after the
        // name.
        EXPECT_TRUE(after.last().contains(c.shown)) << after.last().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// Two widths by two themes by seven forms and two prompts give 36 pictures.
TEST_F(SheetEditFormsScreenTest, Gallery)
{
    CharacterSheetScreen* page = openEditing(Json::parse(R"({
        "overview": {"name": "Mira", "classes": [{"name": "Bard", "level": 3}]},
        "weapons": [{"name": "Rapier", "attack": "+5", "damage": "1d8+3 piercing"}, {"name": "Dagger", "damage": "1d4"}],
        "notes": {"text": "Owes the innkeeper 5 gp\nKeeps the map of the mill"},
        "personality": {"traits": "Curious about every door.", "ideals": "Freedom", "accent": "Soft lilt"},
        "languages": ["Common", "Elvish", "Dwarvish"],
        "features_equipment": {"features": "Bardic inspiration (d6)\nJack of all trades", "equipment": "Lute\nRope, 50 feet", "gp": 25},
        "appearance": {"age": 30, "eyes": "Green", "hair": "Red"},
        "story": {"text": "Born on a river boat."},
        "treasure": "A ruby the size of a thumb"
    })"));
    ASSERT_NE(page, nullptr);
    // The first name goes into the picture's name, the second finds the widget. They differ for
    // some forms: "story" is shown by its allies section.
    const std::pair<const char*, const char*> forms[] = {
        {"weapons", "weaponsSection"},          {"notes", "notesSection"},
        {"personality", "personalitySection"},  {"features", "featuresSection"},
        {"appearance", "appearanceSection"},    {"story", "alliesSection"},
        {"extra", "additionalFeaturesSection"},
    };
    for (const int width : {1100, 640}) {
        resizeWindow(width, 900);
        settle();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            settle();
            // Gives endings such as "_1100_light", which keep the pictures of different passes
            // apart.
            const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(
                mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark"));
            for (const auto& [name, section] : forms) {
                QWidget* target = get<QWidget>(QLatin1String(section));
                page->scrollArea()->ensureWidgetVisible(target, 0, 0);
                // Puts the section's top 8 pixels below the top of the view, as far as the scroll
                // range allows. The position is measured in the scrolled content, so it does not
                // depend on the current scroll offset.
                page->scrollArea()->verticalScrollBar()->setValue(
                    target->mapTo(page->scrollArea()->widget(), QPoint()).y() - 8);
                settle();
                grab(QStringLiteral("edit_form_") + QLatin1String(name) + suffix);
            }
            click(QStringLiteral("addWeapon"));
            settle();
            grab(QStringLiteral("edit_prompt_weapon") + suffix);
            // Cancelled, not confirmed, so the sheet stays the same for the passes that follow.
            click(QStringLiteral("promptCancel"));
            settle();
            click(QStringLiteral("addLanguage"));
            settle();
            grab(QStringLiteral("edit_prompt_language") + suffix);
            click(QStringLiteral("promptCancel"));
            settle();
        }
    }
}

} // namespace
} // namespace rurevuru
