/*
 * Drives the character creator with clicks, typing and pastes, and judges it by what its widgets
 * show and what lands in the database. Each test signs in, goes to a route and opens the creator,
 * through open() or by the /characters/new route. With open(), the dialog's answer lands in
 * `results`: no value for a dismissal, false for a cancel, true for a created sheet. The steps run
 * Basics, Abilities, Combat, Skills, Personality, Details, and creatorStepChip1 to
 * creatorStepChip6 jump to them in that order. Widgets are looked up by name, so renaming one
 * breaks the lookups here.
 */
#include "state/preference_controllers.h"
#include "support/ui/screen_fixture.h"
#include "ui/number_field_check.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/character_creator_dialog.h"
#include "features/characters/character_creator_route_page.h"
#include "features/characters/creator/character_creator_screen.h"
#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/creator_notice.h"
#include "features/characters/creator/toggle_chip.h"
#include "features/characters/creator/two_col.h"
#include "features/characters/creator/wizard_header.h"
#include "theme/text_label.h"
#include "ui/route_page.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace rurevuru {
namespace {

using creator::ToggleChip;

// GoogleTest builds a new fixture object for each test, so `results` starts empty every time and
// its whole content can be compared at the end.
class CharacterCreatorScreenTest : public test::ScreenFixture
{
protected:
    // Shows the creator over the current page, so a test must have gone to a route first. The
    // callback records each answer instead of acting on it. The returned pointer is good for as
    // long as the dialog stays open; a test that goes on after closing must not use it.
    CharacterCreatorScreen* open(const CharacterCreatorOptions& options = {})
    {
        auto* screen =
            showCharacterCreator(currentPage(), state(), options,
                                 [this](std::optional<bool> created) { results.push_back(created); });
        settle();
        return screen;
    }

    // Gives null while no creator is up, so waitUntil can poll it after a route change, when the
    // creator may not be there at once.
    CharacterCreatorScreen* creator() const
    {
        return find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen"));
    }

    // Short readers for what the user sees. They look the widget up on each call, so they hold no
    // pointer from one step or dialog to the next.
    QString text(const char* name) const { return get<AppTextField>(QString::fromLatin1(name))->text(); }
    QString notice() const { return get<creator::CreatorNotice>(QStringLiteral("creatorNotice"))->message(); }
    QString stepTitle() const { return get<TextLabel>(QStringLiteral("creatorStepTitle"))->text(); }
    bool chip(const char* name) const { return get<ToggleChip>(QString::fromLatin1(name))->isSelected(); }
    QPushButton* nextButton() const { return get<QPushButton>(QStringLiteral("creatorNext")); }

    // Fills what the first step asks for before it lets the user go on, apart from the level,
    // which is left as it stands. It must run while Basics is showing. A failed ASSERT here leaves
    // this helper but not the test that called it, so later failures may stem from this one.
    void fillBasics(const char* className = "Barbarian", const char* race = "Dwarf")
    {
        ASSERT_TRUE(type(QStringLiteral("creatorName"), QStringLiteral("Ilsa Quickhand")));
        ASSERT_TRUE(choose(QStringLiteral("creatorClass"), QString::fromLatin1(className)));
        ASSERT_TRUE(choose(QStringLiteral("creatorRace"), QString::fromLatin1(race)));
        ASSERT_TRUE(choose(QStringLiteral("creatorBackground"), QStringLiteral("Sage")));
        ASSERT_TRUE(choose(QStringLiteral("creatorAlignment"), QStringLiteral("Lawful Good")));
    }

    // Counts the rows with its own SQL and not through the app's queries, so the check does not
    // depend on how the app reads sheets. The statement is finalized before returning, since an
    // open one would keep hold of the connection.
    int characterRows()
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db().ready(), "SELECT COUNT(*) FROM characters", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return count;
    }

    // Makes the database itself fail an insert, so the creator meets a genuine SQLite error with a
    // known message. The trigger is TEMP: it lives in this connection and does not touch the
    // stored schema. Calls must alternate, true and then false, because creating it twice or
    // dropping a missing one is an SQL error and fails the ASSERT.
    void refuseInserts(bool refuse)
    {
        const char* sql = refuse ? "CREATE TEMP TRIGGER refuse_new_sheets BEFORE INSERT ON main.characters "
                                   "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"
                                 : "DROP TRIGGER refuse_new_sheets;";
        ASSERT_EQ(sqlite3_exec(db().ready(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // One entry for each time the dialog answered, in order. An empty optional is a dismissal and
    // differs from false.
    std::vector<std::optional<bool>> results;
};

// Walks the whole form once, checking at each step the values derived from earlier ones, then
// compares the stored sheet with what was entered.
TEST_F(CharacterCreatorScreenTest, WalksTheStepsAndCreatesTheSheet)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    CharacterCreatorScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text("creatorPlayer"), QString::fromLatin1(kUsername)) << "the signed-in user's name";
    EXPECT_EQ(QApplication::focusWidget(), get<AppTextField>(QStringLiteral("creatorName"))->lineEdit());
    EXPECT_EQ(get<QWidget>(QStringLiteral("creatorBack"))->isVisible(), false);

    // Next on the empty form must stay on Basics and name the first thing that is lacking.
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Basics"));
    EXPECT_EQ(notice(), QStringLiteral("Character name is required."));
    fillBasics();
    EXPECT_EQ(notice(), QStringLiteral("Character name is required.")) << "the notice stays while editing";

    auto* level = get<AppTextField>(QStringLiteral("creatorLevel"));
    // Emptied first, so that the typed 5 makes up the whole level.
    ASSERT_TRUE(clear(QStringLiteral("creatorLevel")));
    ASSERT_TRUE(type(QStringLiteral("creatorLevel"), QStringLiteral("5x")));
    EXPECT_EQ(level->text(), QStringLiteral("5")) << "digits only";
    EXPECT_EQ(QApplication::focusWidget(), level->lineEdit()) << "typing a level keeps the focus";
    // Both values follow the level as it is typed: five d12 for a Barbarian of level 5, and a
    // proficiency bonus of 3.
    EXPECT_EQ(screen->state().hitDice, QStringLiteral("5d12"));
    EXPECT_EQ(screen->state().profBonus, QStringLiteral("3"));
    EXPECT_EQ(get<AppSelect>(QStringLiteral("creatorSubrace"))->value(),
              QVariant(QStringLiteral("Hill Dwarf")));

    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Abilities"));
    EXPECT_TRUE(notice().isEmpty());
    // Set right before the roll, so that nothing else draws from it first. Draws count from zero,
    // so a 5 is a six on the die. Four dice are rolled and the lowest is dropped: 6 + 6 + 6 = 18
    // for Strength, and 1 + 1 + 1 = 3 for the others.
    random = test::FakeRandomSource({5, 5, 5, 0, 0}); // 6 6 6 1 for Strength, then ones
    ASSERT_TRUE(click(QStringLiteral("creatorRollAll")));
    EXPECT_EQ(text("creatorScore_str"), QStringLiteral("18"));
    EXPECT_EQ(text("creatorScore_cha"), QStringLiteral("3"));
    EXPECT_EQ(get<TextLabel>(QStringLiteral("creatorModifier_str"))->text(), QStringLiteral("STR +4"));
    // The modifier is half of the score less 10, rounded down and not towards zero: (3 - 10) / 2 =
    // -3.5 gives -4.
    EXPECT_EQ(get<TextLabel>(QStringLiteral("creatorModifier_con"))->text(), QStringLiteral("CON -4"));
    ASSERT_TRUE(clear(QStringLiteral("creatorScore_con")));
    ASSERT_TRUE(type(QStringLiteral("creatorScore_con"), QStringLiteral("14")));

    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Combat"));
    // The Constitution of 14 typed on the step before gives +2, and 12 for the d12 plus 2 is 14.
    // Level 5 adds nothing to this default.
    EXPECT_EQ(text("creatorHpMax"), QStringLiteral("14"));
    EXPECT_EQ(text("creatorHitDice"), QStringLiteral("5d12"));
    EXPECT_EQ(text("creatorProfBonus"), QStringLiteral("3"));

    ASSERT_TRUE(click(QStringLiteral("creatorStepChip4")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Skills"));
    // These two saves come from the Barbarian class; the test has not clicked them.
    EXPECT_TRUE(chip("creatorSave_str"));
    EXPECT_TRUE(chip("creatorSave_con"));
    EXPECT_FALSE(chip("creatorSave_dex"));
    ASSERT_TRUE(click(QStringLiteral("creatorSkill_stealth")));
    ASSERT_TRUE(click(QStringLiteral("creatorSkill_arcana")));
    // A second click takes the skill off again, so arcana alone is left.
    ASSERT_TRUE(click(QStringLiteral("creatorSkill_stealth")));
    EXPECT_EQ(screen->state().skills, QStringList({"arcana"}));

    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    // Common is already chosen when the step opens, so this click removes it. That is why the
    // stored sheet lists Dwarvish alone.
    ASSERT_TRUE(click(QStringLiteral("creatorLanguage_Common")));
    ASSERT_TRUE(click(QStringLiteral("creatorLanguage_Dwarvish")));
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    // The same button is Next on the earlier steps and creates the sheet on the last one.
    EXPECT_EQ(nextButton()->text(), QStringLiteral("Create character"));
    ASSERT_TRUE(type(QStringLiteral("creatorTreasure"), QStringLiteral("a silver key")));

    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    ASSERT_EQ(results, std::vector<std::optional<bool>>({true}));
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(currentPath().startsWith(QStringLiteral("/characters/")));
    // Creating ends on the new sheet's own page, so the path yields the uuid to look the row up
    // by.
    const QString uuid = currentPath().mid(QStringLiteral("/characters/").size());
    const std::optional<Character> row = db().characterByUuid(uuid);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, QStringLiteral("Ilsa Quickhand"));
    EXPECT_FALSE(row->isNpc);
    EXPECT_EQ(characterRows(), 1);
    const SheetData sheet = SheetData::decode(row->sheetJson);
    ASSERT_FALSE(sheet.changelog().empty());
    EXPECT_EQ(sheet.changelog().front()["summary"], "Created");
    EXPECT_EQ(sheet.changelog().front()["details"], "Level 5 Barbarian (Dwarf)");
    EXPECT_EQ(sheet.skillProficiencies(), QStringList({"arcana"}));
    EXPECT_EQ(sheet.languages(), QStringList({"Dwarvish"}));
    EXPECT_EQ(sheet.treasureText(), QStringLiteral("a silver key"));
    EXPECT_EQ(sheet.abilityScore(QStringLiteral("str")), 18);
}

// Follows one oversized number through each way of leaving its step, then adds a second one on
// another step to see which of them Create goes back to.
TEST_F(CharacterCreatorScreenTest, ANumberTooLargeIsSaidAtItsFieldAndNothingIsWritten)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    CharacterCreatorScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    fillBasics();
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip3")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Combat"));
    // This pointer is used to the end of the form, also after other steps have been shown, so the
    // field has to outlive a change of step.
    auto* max = get<AppTextField>(QStringLiteral("creatorHpMax"));
    EXPECT_EQ(fieldError(max), QString());

    // Pasted, as a user would bring a number from elsewhere.
    QApplication::clipboard()->setText(QStringLiteral("99999999999999999999"));
    max->lineEdit()->selectAll();
    QTest::keyClick(max->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(max->text(), QStringLiteral("99999999999999999999"));
    EXPECT_EQ(fieldError(max), QStringLiteral("This number is too large."));
    EXPECT_TRUE(max->descriptionLabel()->isVisible());
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(mode == ThemeMode::light ? QStringLiteral("creator_hp_max_error_light")
                                      : QStringLiteral("creator_hp_max_error_dark"));
    }
    setTheme(ThemeMode::light);

    // Neither Next nor a later chip leaves a step that holds such a number; the top says why.
    const QString holds = CharacterCreatorScreenState::kNumberPastSheet;
    // After the first attempt the form is still on Combat, so the chip is tried from the same
    // place as Next.
    for (const char* forward : {"creatorNext", "creatorStepChip6"}) {
        ASSERT_TRUE(click(QString::fromLatin1(forward)));
        EXPECT_EQ(stepTitle(), QStringLiteral("Combat")) << forward;
        EXPECT_EQ(notice(), holds) << forward;
    }
    grabThemes(QStringLiteral("creator_number_holds_step"));
    resizeWindow(800, 900);
    grabThemes(QStringLiteral("creator_number_holds_step_800"));
    resizeWindow(1440, 900);

    // Back is a way out; Create from a later step comes back here with the same words.
    ASSERT_TRUE(click(QStringLiteral("creatorBack")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Abilities"));
    EXPECT_TRUE(notice().isEmpty());
    // This jump passes over Combat, which still holds the bad number, and is let through: a move
    // forward checks the numbers of the step being left, not of those it skips.
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Details"));
    // A coin beyond what a sheet holds, though within 64 bits, is just as much too large.
    ASSERT_TRUE(type(QStringLiteral("creatorCoin_gp"), QStringLiteral("3000000000")));
    EXPECT_EQ(fieldError(get<AppTextField>(QStringLiteral("creatorCoin_gp"))),
              QStringLiteral("This number is too large."));
    // Two steps now hold a number too large, Combat and Details. Create looks at the whole form
    // and goes to the earlier step, though the user is standing on the later one.
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Combat")) << "Create goes back to the field";
    EXPECT_EQ(notice(), holds);
    EXPECT_TRUE(max->isVisible());
    EXPECT_EQ(characterRows(), 0);
    EXPECT_TRUE(results.empty());

    // An empty field counts as fitting, so the notice goes before a new number is typed.
    ASSERT_TRUE(clear(QStringLiteral("creatorHpMax")));
    EXPECT_TRUE(notice().isEmpty()) << "the words go once the step's numbers fit";
    ASSERT_TRUE(type(QStringLiteral("creatorHpMax"), QStringLiteral("30")));
    EXPECT_EQ(fieldError(max), QString());
    ASSERT_TRUE(clear(QStringLiteral("creatorHpCurrent")));
    // 35 is above the maximum of 30 but not too large for a sheet, so the step lets it pass. It is
    // brought down to 30 when the sheet is made, as the last check shows.
    ASSERT_TRUE(type(QStringLiteral("creatorHpCurrent"), QStringLiteral("35")));
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Skills"));
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    // With Combat in order, the coin is what still stops Create, and the form stays on Details.
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Details")) << "the coin still holds too much";
    EXPECT_EQ(notice(), holds);
    EXPECT_EQ(characterRows(), 0);
    ASSERT_TRUE(clear(QStringLiteral("creatorCoin_gp")));
    ASSERT_TRUE(type(QStringLiteral("creatorCoin_gp"), QStringLiteral("12")));
    EXPECT_TRUE(notice().isEmpty());
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    ASSERT_EQ(results, std::vector<std::optional<bool>>({true}));
    const QString uuid = currentPath().mid(QStringLiteral("/characters/").size());
    const SheetData sheet = SheetData::decode(db().characterByUuid(uuid)->sheetJson);
    // Current and maximum came from one form: the current one never exceeds the maximum.
    EXPECT_EQ(sheet.maxHp(), 30);
    EXPECT_EQ(sheet.hp(), 30);
}

// A score pasted past the range of scores counts as its end, and its field says so, as a
// number too large does on the other steps; a score within the range says nothing.
TEST_F(CharacterCreatorScreenTest, AScorePastTheRangeSaysWhatItCountsAs)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    ASSERT_NE(open(), nullptr);
    fillBasics();
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip2")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Abilities"));
    auto* strength = get<AppTextField>(QStringLiteral("creatorScore_str"));
    // The order matters: the last case is in range and follows one that is not, so it also shows
    // that the words go away again. 45 counts as 30, which gives (30 - 10) / 2 = +10; 0 counts as
    // 1, which gives -4.5, rounded down to -5.
    const struct
    {
        const char* pasted;
        const char* modifier;
        const char* words;
    } cases[] = {
        {"99999999999", "STR +10", "Counts as 30."},
        {"45", "STR +10", "Counts as 30."},
        {"0", "STR -5", "Counts as 1."},
        {"12", "STR +1", ""},
    };
    for (const auto& c : cases) {
        // Adds the pasted text to each failure in this round, since the checks are the same for
        // all cases.
        SCOPED_TRACE(c.pasted);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        strength->lineEdit()->selectAll();
        QTest::keyClick(strength->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        settle();
        EXPECT_EQ(strength->text(), QString::fromLatin1(c.pasted)) << "the field keeps what was pasted";
        EXPECT_EQ(get<TextLabel>(QStringLiteral("creatorModifier_str"))->text(), QString::fromLatin1(c.modifier));
        EXPECT_EQ(fieldError(strength), QString::fromLatin1(c.words));
        // Without words the label is hidden, not left as an empty line below the field.
        EXPECT_EQ(strength->descriptionLabel()->isVisible(), *c.words != '\0');
        const TextLabel* words = strength->descriptionLabel();
        // The words may wrap in a narrow column, so the label needs at least the height they take
        // at its present width.
        EXPECT_GE(words->height(), words->heightForWidth(words->width())) << "the words are clipped";
    }
    // The last case left the field without words, so a score out of range is pasted again for the
    // pictures.
    QApplication::clipboard()->setText(QStringLiteral("99999999999"));
    strength->lineEdit()->selectAll();
    QTest::keyClick(strength->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    settle();
    for (const int width : {1440, 800}) {
        resizeWindow(width, 900);
        grabThemes(QStringLiteral("creator_score_clamped_%1").arg(width));
    }
}

TEST_F(CharacterCreatorScreenTest, TheFieldsCreateChecksAreMarkedRequired)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    open();
    const std::pair<const char*, bool> fields[] = {
        {"creatorName", true}, {"creatorLevel", true}, {"creatorPlayer", false}};
    for (const auto& [name, required] : fields)
        EXPECT_EQ(get<AppTextField>(QString::fromLatin1(name))->requiredMark()->isVisible(), required)
            << name;
    const std::pair<const char*, bool> pickers[] = {
        {"creatorClass", true},     {"creatorRace", true},     {"creatorBackground", true},
        {"creatorAlignment", true}, {"creatorSubrace", false}, {"creatorNameSuggest", false}};
    for (const auto& [name, required] : pickers) {
        TextLabel* mark = get<AppSelect>(QString::fromLatin1(name))->requiredMark();
        // A picker that is not required may have no mark at all, so the pointer is checked before
        // its visibility.
        EXPECT_EQ(mark != nullptr && mark->isVisible(), required) << name;
    }
    grabThemes(QStringLiteral("creator_basics_required"));
    resizeWindow(800, 900);
    grabThemes(QStringLiteral("creator_basics_required_800"));
}

// Covers the chips as a way round Next: jumping forward from Basics meets the same checks, while
// going back or clicking the current chip does not.
TEST_F(CharacterCreatorScreenTest, ChipsCheckOnlyForwardMovesOffTheFirstStep)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    open();
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Basics"));
    EXPECT_EQ(notice(), QStringLiteral("Character name is required."));
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip1")));
    EXPECT_TRUE(notice().isEmpty()) << "the current chip clears the notice";

    ASSERT_TRUE(type(QStringLiteral("creatorName"), QStringLiteral("Rin")));
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    // The checks run in a fixed order and report one lack at a time: with a name given, the class
    // comes next.
    EXPECT_EQ(notice(), QStringLiteral("Class is required."));
    fillBasics("Fighter", "Elf");
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip3")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Combat"));
    ASSERT_TRUE(clear(QStringLiteral("creatorAc")));
    ASSERT_TRUE(type(QStringLiteral("creatorAc"), QStringLiteral("17")));
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    ASSERT_TRUE(click(QStringLiteral("creatorBack")));
    EXPECT_EQ(stepTitle(), QStringLiteral("Personality"));
    // Going back to Basics changes nothing yet. It is the move forward from there that works the
    // defaults out anew, so the typed 17 gives way to 10.
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip1")));
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip3")));
    EXPECT_EQ(text("creatorAc"), QStringLiteral("10")) << "leaving the first step brings the defaults back";
}

TEST_F(CharacterCreatorScreenTest, PickersFollowTheCatalogAndKeepChoicesTheyNoLongerOffer)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    CharacterCreatorOptions options;
    // A race that the rules' list does not have. The picker cannot show it, but the form keeps it,
    // and the stored sheet at the end still says Kenku.
    options.initialRace = QStringLiteral("Kenku");
    CharacterCreatorScreen* screen = open(options);
    auto* race = get<AppSelect>(QStringLiteral("creatorRace"));
    auto* classes = get<AppSelect>(QStringLiteral("creatorClass"));
    EXPECT_EQ(race->triggerText(), QStringLiteral("Select a race"))
        << "an unmatched race shows the placeholder";
    EXPECT_EQ(get<AppSelect>(QStringLiteral("creatorSubrace"))->options().size(), 1);

    ASSERT_TRUE(choose(QStringLiteral("creatorNameSuggest"), QStringLiteral("Kael Stormborn")));
    EXPECT_EQ(text("creatorName"), QStringLiteral("Kael Stormborn"));
    // The suggestion picker hands its pick to the name field and goes back to its prompt; it holds
    // no value of its own.
    EXPECT_EQ(get<AppSelect>(QStringLiteral("creatorNameSuggest"))->triggerText(),
              QStringLiteral("Suggest from catalog\u2026"));

    ASSERT_TRUE(choose(QStringLiteral("creatorClass"), QStringLiteral("Wizard")));
    // Reads the options anew on each call, because the picker's list is replaced when the catalog
    // changes.
    const auto offers = [classes](const QString& name) {
        for (const AppSelectOption& option : classes->options()) {
            if (option.label == name)
                return true;
        }
        return false;
    };
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("class"), QStringLiteral("Gunslinger"));
    ASSERT_TRUE(waitUntil([&] { return offers(QStringLiteral("Gunslinger")); }))
        << "a new catalog entry reaches the open picker";
    // With the homebrew source on, the one homebrew class is all that is offered. Wizard is no
    // longer in the list, so the picker shows its placeholder although the form still holds the
    // choice.
    ASSERT_TRUE(click(QStringLiteral("creatorSource_homebrew")));
    ASSERT_EQ(classes->options().size(), 1);
    EXPECT_EQ(classes->options().front().label, QStringLiteral("Gunslinger"));
    EXPECT_EQ(classes->triggerText(), QStringLiteral("Select a class"));
    EXPECT_EQ(screen->state().className, QStringLiteral("Wizard")) << "the filter keeps the choice";
    // A source with no entry of a kind falls back to the rules' entries, so this picker is not
    // left empty.
    EXPECT_EQ(race->options().size(), 9) << "no homebrew race: the rules' races";

    ASSERT_TRUE(choose(QStringLiteral("creatorBackground"), QStringLiteral("Hermit")));
    ASSERT_TRUE(choose(QStringLiteral("creatorAlignment"), QStringLiteral("Chaotic Good")));
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    ASSERT_EQ(results, std::vector<std::optional<bool>>({true}));
    const QString uuid = currentPath().mid(QStringLiteral("/characters/").size());
    SheetData sheet = SheetData::decode(db().characterByUuid(uuid)->sheetJson);
    EXPECT_EQ(sheet.overview()["race"], "Kenku");
    EXPECT_EQ(sheet.overview()["subrace"], "");
    EXPECT_EQ(sheet.overview()["classes"][0]["name"], "Wizard");
}

// Opens the creator four times and leaves it in four ways, then compares all the answers at once,
// in the order they came.
TEST_F(CharacterCreatorScreenTest, EscapeAnswersNothingCancelAndCloseAnswerFalse)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    open();
    // The key goes to the widget with the focus, which is the name field after opening, so Escape
    // has to work from inside a text field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    open();
    // The corner of the overlay lies outside the centred dialog, so this click lands beside the
    // form.
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(4, 4)); // the barrier
    settle();
    open();
    ASSERT_TRUE(click(QStringLiteral("creatorCancel")));
    open();
    ASSERT_TRUE(click(QStringLiteral("creatorClose")));
    EXPECT_EQ(results, std::vector<std::optional<bool>>({std::nullopt, std::nullopt, false, false}));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(characterRows(), 0);
    EXPECT_EQ(currentPath(), QStringLiteral("/characters"));
}

TEST_F(CharacterCreatorScreenTest, TheRouteOpensTheNpcFormAndEndsOnTheRegister)
{
    startSignedIn();
    go(QStringLiteral("/characters/new?as=npc&race=Dwarf"));
    // A QPointer turns null when the page is destroyed, so the check further down can ask whether
    // the page is gone without touching it.
    QPointer<RoutePage> page = currentPage();
    ASSERT_TRUE(waitUntil([this] { return creator() != nullptr; }));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("creatorName"))->label(), QStringLiteral("NPC name"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("creatorPlayer"))->label(), QStringLiteral("DM / controller"));
    EXPECT_EQ(get<AppSelect>(QStringLiteral("creatorRace"))->value(), QVariant(QStringLiteral("Dwarf")));
    EXPECT_EQ(get<AppSelect>(QStringLiteral("creatorSubrace"))->triggerText(), QStringLiteral("Hill Dwarf"));
    EXPECT_EQ(creator()->state().speed, QStringLiteral("30")) << "the pre-filled race brings its speed";

    fillBasics("Cleric", "Dwarf");
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    EXPECT_EQ(nextButton()->text(), QStringLiteral("Create NPC"));
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    // The route change does not have to happen within the click, so the path is polled. An NPC
    // ends on the register and not on its own sheet.
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/npcs"); }));
    settle();
    EXPECT_TRUE(page.isNull()) << "the route page went with the creator";
    EXPECT_EQ(characterRows(), 1);

    go(QStringLiteral("/characters/new?class=Wizard"));
    ASSERT_TRUE(waitUntil([this] { return creator() != nullptr; }));
    // A class from the link fills in its hit die as a chosen one would: one d6 for a Wizard at
    // level 1.
    EXPECT_EQ(creator()->state().hitDice, QStringLiteral("1d6"));
    ASSERT_TRUE(click(QStringLiteral("creatorCancel")));
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters"); }));
}

// A refused insert must leave the form as it was, with Create ready for use again and no answer
// given to the caller.
TEST_F(CharacterCreatorScreenTest, AFailedWriteKeepsTheFormForAnotherTry)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    CharacterCreatorScreen* screen = open();
    fillBasics();
    ASSERT_TRUE(click(QStringLiteral("creatorStepChip6")));
    ASSERT_TRUE(type(QStringLiteral("creatorNotes"), QStringLiteral("keep me")));
    refuseInserts(true);
    ASSERT_TRUE(click(QStringLiteral("creatorNext")));
    // The message from the trigger reaches the user, so the database's own reason is not
    // swallowed.
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(nextButton()->isEnabled());
    EXPECT_EQ(nextButton()->text(), QStringLiteral("Create character"));
    EXPECT_EQ(stepTitle(), QStringLiteral("Details"));
    EXPECT_EQ(text("creatorNotes"), QStringLiteral("keep me"));
    EXPECT_EQ(text("creatorName"), QStringLiteral("Ilsa Quickhand"));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(characterRows(), 0);

    refuseInserts(false);
    // finish() may close and destroy the screen, so the guard decides whether there is still a
    // screen to call. The two calls follow each other with no settle() between them, to catch a
    // second Create while the first is still under way.
    QPointer<CharacterCreatorScreen> guard(screen);
    screen->finish();
    if (guard)
        screen->finish(); // a second Create while the first is done makes no second sheet
    settle();
    EXPECT_EQ(results, std::vector<std::optional<bool>>({true}));
    EXPECT_EQ(characterRows(), 1);
}

TEST_F(CharacterCreatorScreenTest, ColumnsStandSideBySideFromHalfTheDialog)
{
    startSignedIn();
    go(QStringLiteral("/characters"));
    struct Case
    {
        int window;
        int dialog;
        bool sideBySide;
    };
    // In the two narrower windows the dialog is 32 less than the window: 600 gives 568 and 580
    // gives 548. At 1280 it stops at 672. The change from one column to two lies between the first
    // two cases.
    for (const Case c : {Case{600, 568, true}, Case{580, 548, false}, Case{1280, 672, true}}) {
        resizeWindow(c.window, 800);
        open();
        CharacterCreatorScreen* screen = creator();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->width(), c.dialog) << c.window;
        EXPECT_EQ(screen->height(), 720) << c.window;
        auto* columns = get<creator::TwoCol>(QStringLiteral("creatorBasicsColumns"));
        EXPECT_EQ(columns->isSideBySide(), c.sideBySide) << c.window << " gives " << columns->width();
        // Closes the dialog before the next width, so that each round measures one freshly opened
        // in its own window size.
        ASSERT_TRUE(click(QStringLiteral("creatorCancel")));
        settle();
    }
}

} // namespace
} // namespace rurevuru
