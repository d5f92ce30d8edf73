#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "app/router_host.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_row_summary.h"
#include "features/characters/list/character_summary_store.h"
#include "features/one_shot/date_field.h"
#include "features/one_shot/hook_presets.h"
#include "features/one_shot/one_shot_screen.h"
#include "features/one_shot/one_shot_screen_state.h"
#include "state/router_state.h"
#include "support/scoped_time_zone.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/style_changes.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"
#include "ui/number_field_check.h"
#include "ui/text_field_checks.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/date_picker.h"
#include "widgets/overlay_host.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <sqlite3.h>


namespace rurevuru {
namespace {

TEST(OneShotState, PartyLabelAndParseTime)
{
    struct Label
    {
        const char* sheet;
        const char* label;
    };
    const Label labels[] = {
        {R"({"overview":{"race":"Elf","subrace":"High","classes":[{"name":"Wizard","level":3}]}})",
         "Aria - Elf (High) Wizard 3"},
        {R"({"overview":{"race":" ","subrace":"High","classes":[{"name":"Wizard","level":3}]}})",
         "Aria - Wizard 3"},
        {R"({"overview":{"race":"Dwarf","classes":[]}})", "Aria - Dwarf"},
        {R"({"overview":{"classes":[]}})", "Aria"},
        {"{broken", "Aria"},
    };
    for (const Label& c : labels) {
        SCOPED_TRACE(c.sheet);
        Character character;
        character.name = QStringLiteral("Aria");
        character.sheetJson = QString::fromUtf8(c.sheet);
        EXPECT_EQ(
            OneShotScreenState::partyLabel(character.name, CharacterRowSummary::of(character).raceAndClasses),
            QString::fromUtf8(c.label));
    }

    struct Time
    {
        const char* slot;
        QTime time;
    };
    for (const Time& c : {Time{"07:30", QTime(7, 30)}, Time{"x", QTime(19, 0)}, Time{"25:70", QTime(23, 59)},
                          Time{"9", QTime(9, 0)}, Time{"-3:-1", QTime(0, 0)}, Time{"10:x", QTime(10, 0)}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(OneShotScreenState::parseTime(QString::fromUtf8(c.slot)), c.time);
    }
    const QStringList& options = OneShotScreenState::timeOptions();
    ASSERT_EQ(options.size(), 48);
    EXPECT_EQ(options.front(), "00:00");
    EXPECT_EQ(options[1], "00:30");
    EXPECT_EQ(options.back(), "23:30");
}

TEST(OneShotState, PresetsReplaceTextsAndCustomKeepsThem)
{
    OneShotScreenState state(QDate(2025, 3, 7));
    EXPECT_EQ(state.day, QDate(2025, 3, 8));
    EXPECT_EQ(OneShotScreenState::dateFmt(state.day), "Sat, Mar 8, 2025");
    EXPECT_EQ(state.questTitle, "Steal the sealed crate");
    state.premise = QStringLiteral("My own idea");
    state.title = QStringLiteral("Kept");
    state.applyPreset(QStringLiteral("missing-caravan"));
    EXPECT_EQ(state.hookPreset, "missing-caravan");
    EXPECT_EQ(state.premise, hookPresets()[1].premise);
    EXPECT_EQ(state.npcName, "Mistress Halden");
    EXPECT_EQ(state.npcRole, "Guild factor");
    EXPECT_EQ(state.title, "Kept");
    for (const char* id : {"custom", "no-such-preset"}) {
        state.premise = QStringLiteral("Typed");
        state.applyPreset(QString::fromLatin1(id));
        EXPECT_EQ(state.hookPreset, "custom");
        EXPECT_EQ(state.premise, "Typed");
        EXPECT_EQ(state.questTitle, "Find the lost caravan");
    }
}

TEST(OneShotState, NotesHubDocumentAndEventTimes)
{
    OneShotScreenState state(QDate(2025, 3, 7));
    const QString premise = hookPresets()[0].premise;
    EXPECT_EQ(state.notes(), premise + "\n\nExpected length: 3 hours.\n\nLevel band: Levels 1-4.");
    EXPECT_EQ(
        json::dumpCompactQ(state.hubDocument()),
        QStringLiteral(
            R"({"one_shot":true,"level_band":"1-4","expected_hours":"3","hook_preset":"dockside-heist",)"
            R"("quests":[{"title":"Steal the sealed crate","status":"open","body":")") +
            premise + R"("}]})");

    struct Case
    {
        const char* hours;
        bool openQuest;
        const char* questTitle;
        const char* lengthLine;
        std::size_t quests;
    };
    for (const Case& c :
         {Case{"1", true, "Q", "Expected length: 1 hour.", 1},
          Case{"1.5", true, "  ", "Expected length: 1.5 hours.", 0}, Case{" ", false, "Q", nullptr, 0}}) {
        SCOPED_TRACE(c.hours);
        state.hours = QString::fromLatin1(c.hours);
        state.openQuest = c.openQuest;
        state.questTitle = QString::fromLatin1(c.questTitle);
        state.premise = QString();
        state.levelBand = QStringLiteral("11-16");
        const QString expected = c.lengthLine
                                     ? QString::fromLatin1(c.lengthLine) + "\n\nLevel band: Levels 11-16."
                                     : QStringLiteral("Level band: Levels 11-16.");
        EXPECT_EQ(state.notes(), expected);
        const Json hub = state.hubDocument();
        EXPECT_EQ(hub["expected_hours"], state.hours.trimmed().toStdString());
        EXPECT_EQ(hub["quests"].size(), c.quests);
    }

    state.start = QStringLiteral("23:30");
    state.end = QStringLiteral("00:30");
    auto [start, end] = state.eventTimes();
    EXPECT_EQ(start, QDateTime(QDate(2025, 3, 8), QTime(23, 30)));
    EXPECT_EQ(end, QDateTime(QDate(2025, 3, 9), QTime(0, 30)));
    state.end = QStringLiteral("23:30");
    std::tie(start, end) = state.eventTimes();
    EXPECT_EQ(end, QDateTime(QDate(2025, 3, 9), QTime(23, 30)));
}

class OneShotScreenTest : public test::ScreenFixture
{
protected:
    OneShotScreen* open()
    {
        go(QStringLiteral("/one-shot"));
        settle();
        return qobject_cast<OneShotScreen*>(currentPage());
    }

    Character pc(const QString& name, const Json& document = Json::object())
    {
        SheetData sheet(document);
        return db().createCharacter(false, name, sheet);
    }

    QStringList rowsOf(const char* sql)
    {
        QStringList rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db().ready(), sql, -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                cells.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            rows.append(cells.join(QLatin1Char('|')));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    void exec(const char* sql)
    {
        ASSERT_EQ(sqlite3_exec(db().ready(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    void tick(OneShotScreen* page, const QString& uuid) { page->toggleMember(uuid); }

    // Runs the event loop one turn at a time until `done`, so that a test sees each turn's
    // outcome (a wait of several turns at once would hide one).
    static bool turnsUntil(const std::function<bool()>& done)
    {
        for (QDeadlineTimer limit(5000); !done(); QCoreApplication::processEvents()) {
            if (limit.hasExpired())
                return false;
        }
        return true;
    }

    test::ScopedTimeZone zone{"America/New_York"};
};

TEST_F(OneShotScreenTest, InitialFormLaunchesEverything)
{
    startSignedIn();
    const Character bran = pc(QStringLiteral("bran"));
    const Character aria =
        pc(QStringLiteral("Aria"),
           Json::parse(R"({"overview":{"race":"Elf","classes":[{"name":"Wizard","level":3}]}})"));
    const Character gone = pc(QStringLiteral("Cato"));
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->partyView()->model()->rowCount(), 3);
    EXPECT_EQ(page->partyView()->model()->index(0, 0).data().toString(), "Aria - Elf Wizard 3");
    EXPECT_EQ(page->partyView()->model()->index(1, 0).data().toString(), "bran - Fighter 1");
    tick(page, bran.uuid);
    tick(page, gone.uuid);
    tick(page, aria.uuid);
    tick(page, gone.uuid); // unticked again
    EXPECT_EQ(page->state().selected, QStringList({bran.uuid, aria.uuid}));

    ASSERT_TRUE(click(QStringLiteral("oneShotLaunch")));
    ASSERT_TRUE(waitUntil([&] { return currentPath().startsWith("/campaigns/"); }));
    // Read before the sync's pull replaces the members with the server's.
    const QStringList campaigns = rowsOf("SELECT uuid, name, notes, data_json FROM campaigns");
    ASSERT_EQ(campaigns.size(), 1);
    const QStringList campaign = campaigns[0].split('|');
    EXPECT_EQ(currentPath(), "/campaigns/" + campaign[0]);
    EXPECT_EQ(campaign[1], "Midnight at Hollowmere");
    EXPECT_TRUE(campaign[2].endsWith("\n\nExpected length: 3 hours.\n\nLevel band: Levels 1-4."));
    const Json hub = Json::parse(campaign[3].toStdString());
    QStringList keys;
    for (const auto& [key, value] : hub.items())
        keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, QStringList({"one_shot", "level_band", "expected_hours", "hook_preset", "quests",
                                 "hook_npc_uuid"}));

    const QStringList npcs = rowsOf("SELECT uuid, name, data_json FROM npcs");
    ASSERT_EQ(npcs.size(), 1);
    EXPECT_EQ(npcs[0].section('|', 0, 0).toStdString(), hub["hook_npc_uuid"].get<std::string>());
    EXPECT_EQ(npcs[0].section('|', 1, 1), "Captain Veil");
    const Json card = Json::parse(npcs[0].section('|', 2).toStdString());
    EXPECT_EQ(card["class_name"], "Patron");
    EXPECT_EQ(card["campaign_uuid"], campaign[0].toStdString());

    // 1 January 2025 in the fake clock: tomorrow is the 2nd.
    EXPECT_EQ(rowsOf("SELECT title, starts_at, ends_at, summary, campaign_uuid FROM calendar_sessions"),
              QStringList(
                  {"Midnight at Hollowmere|2025-01-02T19:00:00.000|2025-01-02T22:00:00.000|Steal the sealed "
                   "crate|" +
                   campaign[0]}));
    EXPECT_EQ(rowsOf("SELECT display_name, character_uuid, role FROM campaign_members ORDER BY id"),
              QStringList({"bran|" + bran.uuid + "|player", "Aria|" + aria.uuid + "|player"}));
    EXPECT_FALSE(page->state().launching);
    EXPECT_EQ(page->state().title, "Midnight at Hollowmere"); // a launch keeps the form
}

TEST_F(OneShotScreenTest, DoubleClickLaunchesOnceAndBlankTitleNever)
{
    startSignedIn();
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    auto* title = get<AppTextField>(QStringLiteral("oneShotTitle"));
    QLineEdit* edit = title->lineEdit();
    clear(QStringLiteral("oneShotTitle"));
    type(QStringLiteral("oneShotTitle"), QString(130, QLatin1Char('t')));
    EXPECT_EQ(edit->text(), QString(120, QLatin1Char('t')));
    EXPECT_EQ(fieldError(title), textCutProblem(120)) << "a cut is said at the field";
    clear(QStringLiteral("oneShotTitle"));
    type(QStringLiteral("oneShotTitle"), QStringLiteral("   "));
    EXPECT_FALSE(page->launchButton()->isEnabled());
    page->launch();
    settle();
    EXPECT_TRUE(rowsOf("SELECT uuid FROM campaigns").isEmpty());
    type(QStringLiteral("oneShotTitle"), QStringLiteral("Night"));
    EXPECT_TRUE(page->launchButton()->isEnabled());
    EXPECT_EQ(page->findChild<AppTextField*>(QStringLiteral("oneShotTitle")), title);

    page->launch();
    EXPECT_TRUE(page->state().launching);
    EXPECT_FALSE(page->launchButton()->isEnabled());
    EXPECT_EQ(page->launchButton()->text(), "Launching…");
    EXPECT_TRUE(page->launchSpinner()->isVisible());
    page->launch();
    QTest::mouseDClick(page->launchButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(rowsOf("SELECT name FROM campaigns"), QStringList({"Night"}));
}

TEST_F(OneShotScreenTest, FailedSessionKeepsTheCampaignAndFreesTheButton)
{
    startSignedIn();
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    exec("CREATE TEMP TRIGGER refuse_sessions BEFORE INSERT ON main.calendar_sessions "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_TRUE(click(QStringLiteral("oneShotLaunch")));
    settle();
    EXPECT_EQ(rowsOf("SELECT name FROM campaigns"), QStringList({"Midnight at Hollowmere"}));
    EXPECT_EQ(rowsOf("SELECT name FROM npcs"), QStringList({"Captain Veil"}));
    EXPECT_TRUE(rowsOf("SELECT uuid FROM calendar_sessions").isEmpty());
    EXPECT_EQ(currentPath(), "/one-shot");
    EXPECT_FALSE(page->state().launching);
    EXPECT_TRUE(page->launchButton()->isEnabled());
    EXPECT_EQ(page->launchButton()->text(), "Launch one-shot");
    EXPECT_TRUE(snackBarText().isEmpty());
}

TEST_F(OneShotScreenTest, TomorrowSurvivesTheClockChange)
{
    // Sunday 3 November 2024, 23:30 in New York: the day the clocks went back.
    clock.setMicros(1'730'694'600'000'000);
    startSignedIn();
    clock.setMicros(1'730'694'600'000'000);
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->state().day, QDate(2024, 11, 4));
}

TEST_F(OneShotScreenTest, PresetsChecksAndSlotsShapeWhatIsWritten)
{
    startSignedIn();
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    auto* premise = get<AppTextField>(QStringLiteral("oneShotPremise"));
    clear(QStringLiteral("oneShotPremise"));
    type(QStringLiteral("oneShotPremise"), QStringLiteral("My own idea"));
    EXPECT_EQ(page->state().premise, "My own idea");
    ASSERT_TRUE(choose(QStringLiteral("oneShotPreset"), QStringLiteral("Missing caravan")));
    EXPECT_EQ(premise->text(), hookPresets()[1].premise);
    EXPECT_EQ(get<AppTextField>(QStringLiteral("oneShotNpcName"))->text(), "Mistress Halden");
    clear(QStringLiteral("oneShotPremise"));
    type(QStringLiteral("oneShotPremise"), QStringLiteral("Typed again"));
    ASSERT_TRUE(choose(QStringLiteral("oneShotPreset"), QStringLiteral("Custom")));
    EXPECT_EQ(premise->text(), "Typed again");
    EXPECT_EQ(get<AppTextField>(QStringLiteral("oneShotQuestTitle"))->text(), "Find the lost caravan");

    click(QStringLiteral("oneShotCreateNpc"));
    EXPECT_FALSE(get(QStringLiteral("oneShotNpcName"))->isVisible());
    clear(QStringLiteral("oneShotHours"));
    type(QStringLiteral("oneShotHours"), QStringLiteral("1x"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("oneShotHours"))->text(), "1");
    ASSERT_TRUE(choose(QStringLiteral("oneShotStart"), QStringLiteral("23:30")));
    ASSERT_TRUE(choose(QStringLiteral("oneShotEnd"), QStringLiteral("00:30")));
    ASSERT_TRUE(click(QStringLiteral("oneShotLaunch")));
    ASSERT_TRUE(waitUntil([&] { return currentPath().startsWith("/campaigns/"); }));

    const QStringList campaign = rowsOf("SELECT notes, data_json FROM campaigns");
    ASSERT_EQ(campaign.size(), 1);
    EXPECT_EQ(campaign[0].section('|', 0, 0),
              "Typed again\n\nExpected length: 1 hour.\n\nLevel band: Levels 1-4.");
    EXPECT_FALSE(campaign[0].contains("hook_npc_uuid"));
    EXPECT_TRUE(campaign[0].contains(R"("hook_preset":"custom")"));
    EXPECT_TRUE(rowsOf("SELECT uuid FROM npcs").isEmpty());
    EXPECT_EQ(rowsOf("SELECT starts_at, ends_at FROM calendar_sessions"),
              QStringList({"2025-01-02T23:30:00.000|2025-01-03T00:30:00.000"}));
}

TEST_F(OneShotScreenTest, DateFieldTakesOnlyAChosenDay)
{
    startSignedIn();
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    auto* field = get<DateField>(QStringLiteral("oneShotDate"));
    EXPECT_EQ(field->value(), "Thu, Jan 2, 2025");
    for (const bool choose : {false, true}) {
        ASSERT_TRUE(test::click(field->box()));
        settle();
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        auto* dates = qobject_cast<DatePickerPanel*>(layer->panel());
        ASSERT_NE(dates, nullptr);
        EXPECT_EQ(dates->selected(), QDate(2025, 1, 2));
        ASSERT_TRUE(dates->select(QDate(2025, 3, 8)));
        ASSERT_TRUE(test::click(choose ? dates->okButton() : dates->cancelButton()));
        settle();
        EXPECT_EQ(page->state().day, choose ? QDate(2025, 3, 8) : QDate(2025, 1, 2));
        EXPECT_EQ(field->value(), choose ? "Sat, Mar 8, 2025" : "Thu, Jan 2, 2025");
    }
}

TEST_F(OneShotScreenTest, DateFieldIsFilledWithCardWhenDarkAndBackgroundWhenLight)
{
    startSignedIn();
    open();
    auto* box = get<DateField>(QStringLiteral("oneShotDate"))->box();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        settle();
        const AppTokens& tokens = tokensFor(box);
        const QColor expected = mode == ThemeMode::dark ? tokens.card : tokens.background;
        // Inside the outline, left of the text: the box's own fill.
        const QColor shown = box->grab().toImage().pixelColor(5, box->height() / 2);
        EXPECT_EQ(shown.name(), expected.name()) << (mode == ThemeMode::dark ? "dark" : "light");
    }
}

TEST_F(OneShotScreenTest, PairsStandSideBySideOnAWideCard)
{
    startSignedIn();
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    auto* hours = get<AppTextField>(QStringLiteral("oneShotHours"));
    auto* level = get(QStringLiteral("oneShotLevelBand"));
    auto* name = get(QStringLiteral("oneShotNpcName"));
    auto* role = get(QStringLiteral("oneShotNpcRole"));
    hours->setText(QStringLiteral("12345"));
    EXPECT_EQ(hours->text(), QStringLiteral("1234"));
    for (int width : {1440, 560}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 900);
        settle();
        const bool wide = level->parentWidget()->width() >= 560;
        EXPECT_EQ(wide, width == 1440);
        EXPECT_EQ(hours->y() == level->y(), wide);
        EXPECT_EQ(role->y() == name->y(), wide);
        if (wide) {
            EXPECT_EQ(hours->width(), level->width());
            EXPECT_EQ(hours->x(), level->x() + level->width() + 12);
        }
    }
    // Unticking hides the quest title; typing never remakes a field.
    click(QStringLiteral("oneShotOpenQuest"));
    settle();
    EXPECT_FALSE(get(QStringLiteral("oneShotQuestTitle"))->isVisible());
    EXPECT_FALSE(page->state().openQuest);
}

TEST_F(OneShotScreenTest, ALongPartyIsPartOfThePageAndTickedByKeyboard)
{
    startSignedIn();
    for (int i = 0; i < 30; ++i)
        pc(QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')));
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    resizeWindow(1100, 900);
    settle();
    ListRowView* party = page->partyView();
    ASSERT_EQ(party->model()->rowCount(), 30);
    // Every member shows in the card: the list is as tall as its rows and the page scrolls.
    EXPECT_EQ(party->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(party->verticalScrollBar()->isVisible());
    EXPECT_GE(party->viewport()->height(), party->visualRect(party->model()->index(29, 0)).bottom());
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("oneShotScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);

    // The last member, reached by keyboard, is brought into the page's view and ticked.
    party->setFocus(Qt::TabFocusReason);
    QTest::keyClick(party, Qt::Key_End);
    QTest::keyClick(party, Qt::Key_Space);
    settle();
    const QString last = party->model()->index(29, 0).data(ListRowKeyRole).toString();
    EXPECT_EQ(page->state().selected, QStringList{last});
    const QRect row = party->visualRect(party->model()->index(29, 0));
    const QPoint top = party->viewport()->mapTo(scroll->viewport(), row.topLeft());
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(top, row.size())));
    QTest::keyClick(party, Qt::Key_Return);
    settle();
    EXPECT_TRUE(page->state().selected.isEmpty());
}

TEST_F(OneShotScreenTest, AManyCharacterPartyWaitsForTheListsSummariesAndFollowsASave)
{
    startSignedIn();
    const Json elf = Json::parse(R"({"overview":{"race":"Elf","classes":[{"name":"Bard","level":2}]}})");
    std::vector<Character> made;
    for (int i = 0; i < 100; ++i)
        made.push_back(pc(QStringLiteral("Member %1").arg(i, 3, 10, QLatin1Char('0')), elf));
    settle();
    // Made before any summary: more rows than the page reads itself go to workers, and the
    // party card waits for them with a spinner (they can only land through the event loop).
    auto page = std::make_unique<OneShotScreen>(state(), PageRoute{});
    page->resize(1100, 900);
    page->show();
    // The page asked the list's workers for the rows as it opened.
    EXPECT_TRUE(state().read(characterSummariesProvider).cache().busy());
    // The card below the first screen comes a turn after the page paints, with the spinner
    // while the workers are still at it (they may be done by then).
    ASSERT_TRUE(turnsUntil([&] { return page->partyView() != nullptr; }));
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("oneShotPartyBody"));
    ASSERT_NE(body, nullptr);
    ListRowView* party = page->partyView();
    EXPECT_EQ(body->currentWidget() == party, party->model()->rowCount() == 100);
    if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("oneShotScroll")))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    test::saveScreenshot(page.get(), QStringLiteral("one_shot_party_loading"));
    ASSERT_TRUE(waitUntil([&] { return party->model()->rowCount() == 100; }));
    EXPECT_EQ(body->currentWidget(), party);
    EXPECT_EQ(party->model()->index(7, 0).data().toString(), QStringLiteral("Member 007 - Elf Bard 2"));

    // A save elsewhere changes one label in place; the tick stays.
    const QString uuid = made[7].uuid;
    page->toggleMember(uuid);
    SheetData sheet(Json::parse(
        R"({"overview":{"race":"Dwarf","subrace":"Hill","classes":[{"name":"Cleric","level":5}]}})"));
    db().saveCharacter(*db().characterByUuid(uuid), sheet);
    ASSERT_TRUE(waitUntil([&] {
        return party->model()->index(7, 0).data().toString() ==
               QStringLiteral("Member 007 - Dwarf (Hill) Cleric 5");
    }));
    EXPECT_EQ(page->state().selected, QStringList{uuid});
    EXPECT_EQ(party->model()->index(7, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

TEST_F(OneShotScreenTest, ALongPartyComesATurnAfterThePageInOneLineRows)
{
    startSignedIn();
    const QString longName =
        QStringLiteral("Member 000 ") + QString(120, QLatin1Char('w')) + QStringLiteral(" the End");
    pc(longName);
    for (int i = 1; i < 150; ++i)
        pc(QStringLiteral("Member %1").arg(i, 3, 10, QLatin1Char('0')));
    settle();
    const auto made = [&] {
        auto page = std::make_unique<OneShotScreen>(state(), PageRoute{});
        page->resize(1100, 900);
        page->show();
        return page;
    };
    // The first page waits for the list's summaries; the second finds them ready.
    auto first = made();
    ASSERT_TRUE(
        waitUntil([&] { return first->partyView() && first->partyView()->model()->rowCount() == 150; }));
    auto page = made();
    // The turn that makes the page shows what is on its first screen; the party card comes
    // once that has painted, with its spinner, and its rows in the turn after.
    EXPECT_EQ(page->partyView(), nullptr);
    ASSERT_TRUE(turnsUntil([&] { return page->partyView() != nullptr; }));
    auto* body = page->findChild<QStackedWidget*>(QStringLiteral("oneShotPartyBody"));
    ASSERT_NE(body, nullptr);
    ListRowView* party = page->partyView();
    EXPECT_EQ(party->model()->rowCount(), 0);
    EXPECT_EQ(body->currentWidget()->objectName(), QStringLiteral("oneShotPartyLoading"));
    ASSERT_TRUE(waitUntil([&] { return party->model()->rowCount() == 150; }));
    EXPECT_EQ(body->currentWidget(), party);

    // A label too long for the card stays on one line, whole in its tool tip; every row is as
    // tall as the first and the list as tall as its rows.
    settle();
    const QModelIndex longRow = party->model()->index(0, 0);
    const QString label = longRow.data(Qt::DisplayRole).toString();
    EXPECT_TRUE(label.startsWith(QStringLiteral("Member 000 www"))) << label.toStdString();
    EXPECT_EQ(longRow.data(Qt::ToolTipRole).toString(), label);
    ASSERT_GT(party->viewport()->width(), 0);
    EXPECT_GT(QFontMetrics(AppTheme::textFont(TextRole::BodyMedium)).horizontalAdvance(label),
              party->viewport()->width());
    const int height = party->visualRect(party->model()->index(1, 0)).height();
    EXPECT_EQ(party->visualRect(longRow).height(), height);
    EXPECT_LE(height, 2 * (ListRowDelegate::kPaddingY + ListRowDelegate::kInsetY) + 24);
    EXPECT_GE(party->viewport()->height(), 150 * height);

    page->toggleMember(party->model()->index(1, 0).data(ListRowKeyRole).toString());
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("oneShotScroll"));
    scroll->verticalScrollBar()->setValue(party->mapTo(scroll->widget(), QPoint(0, 0)).y() - 120);
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        settle();
        test::saveScreenshot(
            page.get(),
            QStringLiteral("one_shot_long_party_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
}

TEST_F(OneShotScreenTest, TheFirstScreenComesFirstAndWhatIsBelowFollowsWithoutMovingIt)
{
    startSignedIn();
    pc(QStringLiteral("Aria"));
    settle();
    for (const int height : {900, 2000}) {
        SCOPED_TRACE(height);
        auto page = std::make_unique<OneShotScreen>(state(), PageRoute{});
        page->resize(1100, height);
        page->show();
        const auto scroll = [&] { return page->findChild<QScrollArea*>(QStringLiteral("oneShotScroll")); };
        // The turn that makes the page makes the header and the cards the first screen shows.
        auto* title = page->findChild<AppTextField*>(QStringLiteral("oneShotTitle"));
        auto* role = page->findChild<AppTextField*>(QStringLiteral("oneShotNpcRole"));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(page->findChild<DateField*>(QStringLiteral("oneShotDate")), nullptr);
        EXPECT_EQ(page->launchButton(), nullptr);
        // What the user types meanwhile stays, and the cards below never move or narrow it
        // (only where the whole page fits does it widen, by the scroll bar it no longer needs).
        role->lineEdit()->setFocus();
        QTest::keyClicks(role->lineEdit(), QStringLiteral(" Prime"));
        QCoreApplication::processEvents();
        const QRect shown(title->mapTo(page.get(), QPoint(0, 0)), title->size());
        ASSERT_TRUE(turnsUntil([&] { return page->partyView() != nullptr; }));
        settle();
        const QRect after(title->mapTo(page.get(), QPoint(0, 0)), title->size());
        EXPECT_EQ(after.topLeft(), shown.topLeft());
        if (height == 900)
            EXPECT_EQ(after.size(), shown.size());
        else
            EXPECT_GT(after.width(), shown.width());
        EXPECT_EQ(role->text(), QStringLiteral("Patron Prime"));
        EXPECT_TRUE(role->lineEdit()->hasFocus());
        EXPECT_EQ(page->partyView()->model()->rowCount(), 1);
        // Where the whole page fits, its scroll bar goes once the page knows it.
        EXPECT_EQ(scroll()->verticalScrollBar()->isVisible(), height == 900);
        // Tab goes on from the hook's last field to the slot's first, in the order of the page.
        QTest::keyClick(role->lineEdit(), Qt::Key_Tab);
        auto* date = page->findChild<DateField*>(QStringLiteral("oneShotDate"));
        ASSERT_NE(date, nullptr);
        EXPECT_TRUE(date->isAncestorOf(QApplication::focusWidget()) || date == QApplication::focusWidget());
    }
}

TEST_F(OneShotScreenTest, TheClicksTurnLeavesThePageOnScreenUntilThePlannerIsReady)
{
    startSignedIn();
    pc(QStringLiteral("Aria"));
    settle();
    RoutePage* dashboard = currentPage();
    ASSERT_NE(dashboard, nullptr);
    state().read(routerProvider).go(QStringLiteral("/one-shot"));
    // Made and filled out of sight; the page on screen stays until the planner is styled and
    // put in place, a turn or two.
    EXPECT_EQ(currentPage(), dashboard);
    EXPECT_TRUE(dashboard->isVisible());
    auto* page = qobject_cast<OneShotScreen*>(routerHost().navigationShell()->branch(3)->top());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());
    int turns = 0;
    ASSERT_TRUE(turnsUntil([&] { return ++turns, page->isVisible(); }));
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(currentPage(), page);
    EXPECT_FALSE(dashboard->isVisible());
    // It takes typing at once, and the user goes back and forth as before.
    auto* title = page->findChild<AppTextField*>(QStringLiteral("oneShotTitle"));
    ASSERT_NE(title, nullptr);
    title->lineEdit()->setFocus();
    title->lineEdit()->selectAll();
    QTest::keyClicks(title->lineEdit(), QStringLiteral("Night"));
    QTest::keyClick(title->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(page->state().title, QStringLiteral("Night"));
    go(QStringLiteral("/"));
    EXPECT_EQ(currentPage(), dashboard);
    go(QStringLiteral("/one-shot"));
    EXPECT_EQ(currentPage(), page);
    EXPECT_EQ(title->text(), QStringLiteral("Night"));
}

TEST_F(OneShotScreenTest, EachWidgetIsMadeInItsPlaceAndStyledOnce)
{
    startSignedIn();
    pc(QStringLiteral("Aria"));
    settle();
    test::StyleChanges changes;
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->partyView(), nullptr);
    // Made inside its final parent, a widget is styled as it is made; a card put together
    // apart and moved in restyles every widget in it at each level it moves.
    EXPECT_LE(changes.mostTakenBy(page), 1);
}

TEST_F(OneShotScreenTest, TabGoesThroughTheWholePageFromTopToBottom)
{
    startSignedIn();
    pc(QStringLiteral("Aria"));
    settle();
    OneShotScreen* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->launchButton(), nullptr);
    QList<QWidget*> chain;
    for (QWidget* next = page->nextInFocusChain(); page->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && !next->focusProxy())
            chain.append(next);
    }
    // Every field of the first screen and of the cards made after it, the launch last.
    ASSERT_GE(chain.size(), 17);
    EXPECT_EQ(chain.back(), page->launchButton());
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QPoint before = chain[i - 1]->mapTo(page, QPoint(0, 0));
        const QPoint at = chain[i]->mapTo(page, QPoint(0, 0));
        // Down the page, and left to right along a row.
        EXPECT_TRUE(at.y() > before.y() || (at.y() == before.y() && at.x() > before.x()))
            << chain[i - 1]->objectName().toStdString() << " then " << chain[i]->objectName().toStdString();
    }
}

TEST_F(OneShotScreenTest, GalleryLightAndDark)
{
    startSignedIn();
    pc(QStringLiteral("Aria"),
       Json::parse(
           R"({"overview":{"race":"Elf","subrace":"High","classes":[{"name":"Wizard","level":3}]}})"));
    pc(QStringLiteral("Bran"));
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        setTheme(mode);
        OneShotScreen* page = open();
        ASSERT_NE(page, nullptr);
        for (int width : {1100, 540}) {
            resizeWindow(width, 1400);
            settle();
            grab(QStringLiteral("one_shot_%1_%2").arg(width).arg(theme));
        }
        resizeWindow(1100, 1400);
        settle();
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("oneShotScroll"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        page->launch();
        // The launch runs at the next turn: the picture shows it under way.
        test::saveScreenshot(&window(), QStringLiteral("one_shot_launching_%1").arg(theme));
        settle();
    }
}

} // namespace
} // namespace rurevuru
