/*
 * Opens a character sheet page on a freshly stored sheet, drives its share, remove access, level
 * up, action flow and arrange dialogs with clicks and typing, and checks what was kept. Results
 * are read from three places: the keys in the pending outbox, the stored sheet document, and the
 * layout order held by its provider. A null overlay() is the sign that a dialog has closed, so a
 * test checks it after the closing click. The page's sheet must be created after signing in and
 * before the page opens, and openNew keeps that order. The last test only takes pictures, in both
 * themes.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"
#include "features/characters/turn_flow/action_flow_dialog.h"
#include "state/preference_providers.h"
#include "state/sheet_layout_order.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

class SheetDialogsTest : public test::SheetScreenFixture
{
protected:
    // Leaves the new sheet's uuid in m_uuid, which the tests use to build the outbox keys they
    // expect and to find the stored row again.
    CharacterSheetScreen* openNew(const Json& document)
    {
        startSignedIn();
        m_uuid = createSheet(document);
        return openSheet(m_uuid);
    }

    // Gives the entity key of each pending row as text. The keys are compounds such as
    // "share:uuid:identity:permission", so a test can check one whole request by looking for a
    // single string.
    QStringList outbox()
    {
        QStringList keys;
        for (const RowMap& row : db().pendingOutbox())
            keys << columnOf(row, "entity_uuid").textForm();
        return keys;
    }

    // A click on the dimmed barrier beside the dialog.
    void clickOutside()
    {
        // The assertion returns from this helper alone, not from the calling test, so callers
        // check overlay() themselves when the closing matters. The point (3, 3) counts from the
        // layer's top left corner and hits the barrier only while the dialog leaves that corner
        // free.
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        settle();
    }

    // Both arguments are JSON text: an object of ability scores and an array of class entries.
    // "{}" leaves every score unset.
    static Json sheetWith(const char* abilities, const char* classes)
    {
        Json doc = Json::parse(R"({"overview": {"name": "Mira"}, "combat": {"hp": 10, "max_hp": 10}})");
        doc["abilities"] = Json::parse(abilities);
        doc["overview"]["classes"] = Json::parse(classes);
        return doc;
    }

    QString m_uuid;
};

TEST_F(SheetDialogsTest, ShareQueuesTheLowerCasedIdentityAndNamesItAsTyped)
{
    CharacterSheetScreen* page = openNew(sheetWith("{}", R"([{"name": "Fighter", "level": 1}])"));
    // Later counts are compared with this snapshot instead of zero, so rows already pending for
    // the new sheet do not disturb the test.
    const QStringList before = outbox();
    page->shareSheet();
    ASSERT_TRUE(click(QStringLiteral("shareSubmit")));
    ASSERT_NE(overlay(), nullptr) << "a blank field: Share does nothing";
    ASSERT_TRUE(test::typeText(lineOf(QStringLiteral("shareIdentity")), QStringLiteral("  ")));
    ASSERT_TRUE(click(QStringLiteral("shareSubmit")));
    ASSERT_NE(overlay(), nullptr);
    // The two blanks from the refused attempt are still in the field and would otherwise stand
    // before the new text.
    ASSERT_TRUE(test::clearText(lineOf(QStringLiteral("shareIdentity"))));
    ASSERT_TRUE(
        test::typeText(lineOf(QStringLiteral("shareIdentity")), QStringLiteral("  Kai@Example.ORG ")));
    ASSERT_TRUE(choose(QStringLiteral("sharePermission"), QStringLiteral("Can edit")));
    ASSERT_TRUE(click(QStringLiteral("shareSubmit")));
    // The two refused clicks above must have queued nothing, or the difference would be more than
    // one row.
    EXPECT_EQ(outbox().size(), before.size() + 1);
    EXPECT_TRUE(
        outbox().contains(QStringLiteral("share:") + m_uuid + QStringLiteral(":kai@example.org:edit")))
        << outbox().join(QLatin1Char(' ')).toStdString();
    OverlayLayer* snack = currentSnackBar(page);
    ASSERT_NE(snack, nullptr);
    QStringList texts;
    for (const TextLabel* label : snack->findChildren<TextLabel*>())
        texts << label->text();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Share queued for Kai@Example.ORG. It syncs when you are online.")))
        << texts.join(QLatin1Char('|')).toStdString();

    // Cancel and a click outside queue nothing.
    const int queued = int(outbox().size());
    page->shareSheet();
    // The field is filled, so a Share click would have something to send; only the way of closing
    // keeps it out of the outbox.
    ASSERT_TRUE(test::typeText(lineOf(QStringLiteral("shareIdentity")), QStringLiteral("x")));
    ASSERT_TRUE(click(QStringLiteral("shareCancel")));
    page->shareSheet();
    ASSERT_TRUE(test::typeText(lineOf(QStringLiteral("shareIdentity")), QStringLiteral("x")));
    clickOutside();
    EXPECT_EQ(int(outbox().size()), queued);
}

TEST_F(SheetDialogsTest, RemoveAccessAsksWithTheNameAndRemovesOnlyOnRemove)
{
    CharacterSheetScreen* page = openNew(sheetWith("{}", R"([{"name": "Fighter", "level": 1}])"));
    // The entry is made by hand. Its first value, "kai", appears in the question, while the last
    // one, "user-kai", ends the removal key.
    const SheetShareEntry entry{QStringLiteral("kai"), QStringLiteral("view"), QStringLiteral("user-kai")};
    const QString removal = QStringLiteral("sheet:") + m_uuid + QStringLiteral(":user-kai");
    page->removeAccess(entry);
    EXPECT_EQ(get<TextLabel>(QStringLiteral("removeAccessText"))->text(),
              QStringLiteral("Remove kai\u2019s access to this sheet?"));
    ASSERT_TRUE(click(QStringLiteral("removeAccessCancel")));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(outbox().contains(removal));
    page->removeAccess(entry);
    ASSERT_TRUE(click(QStringLiteral("removeAccessSubmit")));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(outbox().contains(removal)) << outbox().join(QLatin1Char(' ')).toStdString();
}

// "cha" is not set at all, and the loop still expects every option after the first to be disabled,
// so a missing score must not open a class. Fighter, the class the sheet already has, gets no
// exception.
TEST_F(SheetDialogsTest, AtAllTensEveryClassWaitsOnItsPrerequisites)
{
    CharacterSheetScreen* page =
        openNew(sheetWith(R"({"str": 10, "dex": 10, "con": 10, "int": 10, "wis": 10})",
                          R"([{"name": "Fighter", "level": 1}])"));
    page->levelUp();
    // The list must hold more than the "Same class" entry, or the loop below would pass without
    // checking anything.
    const QList<AppSelectOption> options = get<AppSelect>(QStringLiteral("levelUpClass"))->options();
    ASSERT_GT(options.size(), 1);
    EXPECT_EQ(options.first().value.toString(), QString());
    EXPECT_EQ(options.first().label, QStringLiteral("Same class"));
    EXPECT_TRUE(options.first().enabled);
    for (qsizetype i = 1; i < options.size(); ++i) {
        EXPECT_FALSE(options[i].enabled) << options[i].label.toStdString();
        // The suffix belongs to the label alone; the value stays the bare class name.
        EXPECT_EQ(options[i].label, options[i].value.toString() + QStringLiteral(" (prereq)"));
    }
}

// One row of the level-up table. The classes and after fields are the JSON of the class list
// before and after the dialog, and name labels the trace when a row fails.
struct LevelUpCase
{
    const char* name;
    const char* classes;
    QString choice; // empty: "Same class"
    bool cancel;
    const char* after;
};

TEST_F(SheetDialogsTest, LevelUpRaisesTheChosenClassAndIsWrittenOnce)
{
    // In the second row the choice "Fighter" raises the stored "fighter" from 1 to 2 and keeps its
    // spelling, so the match ignores case and adds no second entry. In the third row no entry
    // matches, so Fighter is appended at level 1 and Wizard stays at 3.
    const std::vector<LevelUpCase> cases{
        {"same class raises the first",
         R"([{"name": "Wizard", "level": 3}, {"name": "Fighter", "level": 1}])",
         {},
         false,
         R"([{"name": "Wizard", "level": 4}, {"name": "Fighter", "level": 1}])"},
        {"an existing class", R"([{"name": "Wizard", "level": 3}, {"name": "fighter", "level": 1}])",
         QStringLiteral("Fighter"), false,
         R"([{"name": "Wizard", "level": 3}, {"name": "fighter", "level": 2}])"},
        {"a new class at level 1", R"([{"name": "Wizard", "level": 3}])", QStringLiteral("Fighter"), false,
         R"([{"name": "Wizard", "level": 3}, {"name": "Fighter", "level": 1}])"},
        {"cancel", R"([{"name": "Wizard", "level": 3}])", QStringLiteral("Fighter"), true,
         R"([{"name": "Wizard", "level": 3}])"},
        {"an empty class list stays as it is, and says so", "[]", {}, false, "[]"},
    };
    // Signing in happens once for the whole table, which is why the loop creates and opens each
    // sheet itself instead of calling openNew.
    startSignedIn();
    for (const LevelUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With str 15 and int 15 the Fighter choice can be picked; at all tens, as in the test
        // above, it is disabled.
        Json doc =
            sheetWith(R"({"str": 15, "dex": 10, "con": 12, "int": 15, "wis": 10, "cha": 10})", c.classes);
        m_uuid = createSheet(doc);
        // The raw text is kept, so the last check of the loop notices any rewrite of the row, not
        // just a changed class list.
        const std::string before = db().characterByUuid(m_uuid)->sheetJson.toStdString();
        auto* page = openSheet(m_uuid);
        ASSERT_NE(page, nullptr);
        page->levelUp();
        // An empty choice leaves the select untouched on its first option.
        if (!c.choice.isEmpty()) {
            ASSERT_TRUE(choose(QStringLiteral("levelUpClass"), c.choice));
        }
        ASSERT_TRUE(click(c.cancel ? QStringLiteral("levelUpCancel") : QStringLiteral("levelUpSubmit")));
        if (std::string(c.classes) == "[]") {
            // Nothing to raise: the dialog stays open and says why, until it is cancelled.
            EXPECT_NE(overlay(), nullptr);
            EXPECT_TRUE(get<QWidget>(QStringLiteral("levelUpNoClass"))->isVisible());
            ASSERT_TRUE(click(QStringLiteral("levelUpCancel")));
        }
        EXPECT_EQ(overlay(), nullptr);
        // Only the cancelled and the empty-list rows can fail here. For rows that raise a level
        // the right side is false, so a save may still be pending.
        EXPECT_FALSE(page->hasPendingSave() && (c.cancel || std::string(c.classes) == "[]"));
        // Gives a pending save time to reach the database before the stored sheet is read.
        advance(400ms);
        EXPECT_EQ(sheet::at(stored(m_uuid).sections["overview"], "classes"), Json::parse(c.after));
        if (c.cancel || std::string(c.classes) == "[]") {
            EXPECT_EQ(db().characterByUuid(m_uuid)->sheetJson.toStdString(), before) << "nothing written";
        }
    }
}

TEST_F(SheetDialogsTest, TheActionFlowOpensYourTurn)
{
    CharacterSheetScreen* page = openNew(sheetWith("{}", R"([{"name": "Fighter", "level": 1}])"));
    page->showActionsFlow();
    auto* dialog = get<ActionFlowDialog>(QStringLiteral("actionFlowDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(get<TextLabel>(QStringLiteral("actionFlowTitle"))->text(), QStringLiteral("Your turn"));
    // The dialog carries its own state, which must belong to the sheet of the page that opened it.
    EXPECT_EQ(dialog->state().uuid(), m_uuid);
    EXPECT_EQ(dialog->state().sheet().name(), page->sheet().name()) << "the page's working copy";
    clickOutside();
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(SheetDialogsTest, ArrangeMovesByArrowsAndByTheGripAndStoresOnlyOnSave)
{
    CharacterSheetScreen* page = openNew(sheetWith("{}", R"([{"name": "Fighter", "level": 1}])"));
    // Reads the provider anew on each call, so the same name gives the order before and after a
    // save. Within this test it hides the fixture's stored(uuid).
    const auto stored = [this] { return state().read(sheetLayoutOrderProvider).get(); };
    const QStringList start = stored();
    // The drag below needs a fourth row, arrangeRow_3.
    ASSERT_GE(start.size(), 4);
    // Looked up on each call because the dialog is closed and opened again several times, and a
    // kept pointer would belong to an earlier one.
    const auto list = [this] { return get<ArrangeSectionsList>(QStringLiteral("arrangeList")); };

    page->arrangeSections();
    // Row names count from 0: the first row cannot go up and the last cannot go down.
    EXPECT_FALSE(get(QStringLiteral("arrangeUp_0"))->isEnabled());
    EXPECT_FALSE(get(QStringLiteral("arrangeDown_%1").arg(start.size() - 1))->isEnabled());
    ASSERT_TRUE(click(QStringLiteral("arrangeUp_1")));
    EXPECT_EQ(list()->order().first(), start.at(1));
    // Close and a click outside keep the stored order, whatever was moved.
    ASSERT_TRUE(test::click(get<AppDialog>(QStringLiteral("arrangeDialog"))->closeButton()));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(stored(), start);
    page->arrangeSections();
    ASSERT_TRUE(click(QStringLiteral("arrangeDown_0")));
    clickOutside();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(stored(), start);

    // The first row dropped just above the fourth ends third.
    page->arrangeSections();
    QWidget* grip = get(QStringLiteral("arrangeGrip_0"));
    QWidget* fourth = get(QStringLiteral("arrangeRow_3"));
    // The release goes to the grip as well, since in Qt the widget that took the press also gets
    // the release. The drop point, 2 pixels below the top of the fourth row, is therefore mapped
    // into the grip's coordinates.
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(fourth->mapToGlobal(QPoint(20, 2))));
    settle();
    QStringList expected = start;
    // Taking the first row out shifts the others up by one, so dropping it before index 3 leaves
    // it at index 2: a, b, c, d becomes b, c, a, d.
    expected.move(0, 2);
    EXPECT_EQ(list()->order(), expected);
    ASSERT_TRUE(click(QStringLiteral("arrangeSave")));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(stored(), expected);
}

TEST_F(SheetDialogsTest, ResetDefaultAsksFirst)
{
    CharacterSheetScreen* page = openNew(sheetWith("{}", R"([{"name": "Fighter", "level": 1}])"));
    // The stored order must differ from the default, or the final check could not tell a reset
    // from doing nothing.
    QStringList moved = defaultSheetLayoutOrder();
    moved.move(0, 3);
    state().read(sheetLayoutOrderProvider).setOrder(moved);
    settle();
    page->arrangeSections();
    // One more move makes the dialog's working order differ from the stored one, so a cancelled
    // reset can be checked against both.
    ASSERT_TRUE(click(QStringLiteral("arrangeDown_0")));
    const QStringList working = get<ArrangeSectionsList>(QStringLiteral("arrangeList"))->order();
    ASSERT_TRUE(click(QStringLiteral("arrangeReset")));
    ASSERT_TRUE(cancelConfirm());
    ASSERT_NE(find(QStringLiteral("arrangeDialog")), nullptr) << "Cancel keeps the dialog open";
    EXPECT_EQ(get<ArrangeSectionsList>(QStringLiteral("arrangeList"))->order(), working);
    EXPECT_EQ(state().read(sheetLayoutOrderProvider).get(), moved);
    ASSERT_TRUE(click(QStringLiteral("arrangeReset")));
    ASSERT_TRUE(confirm());
    EXPECT_EQ(find(QStringLiteral("arrangeDialog")), nullptr);
    // Confirming closes the dialog and stores the default at once, with no click on Save.
    EXPECT_EQ(state().read(sheetLayoutOrderProvider).get(), defaultSheetLayoutOrder());
}

TEST_F(SheetDialogsTest, Gallery)
{
    CharacterSheetScreen* page =
        openNew(sheetWith(R"({"str": 13, "dex": 10, "con": 12, "int": 10, "wis": 10})",
                          R"([{"name": "Fighter", "level": 3}])"));
    resizeWindow(1100, 820);
    const SheetShareEntry entry{QStringLiteral("kai"), QStringLiteral("view"), QStringLiteral("user-kai")};
    // Pairs the picture name with the call that opens the dialog. The entry is copied into its
    // lambda, the page is captured as a pointer.
    const std::vector<std::pair<QString, std::function<void()>>> dialogs{
        {QStringLiteral("arrange"), [page] { page->arrangeSections(); }},
        {QStringLiteral("share"), [page] { page->shareSheet(); }},
        {QStringLiteral("remove_access"), [page, entry] { page->removeAccess(entry); }},
        {QStringLiteral("level_up"), [page] { page->levelUp(); }},
        {QStringLiteral("your_turn"), [page] { page->showActionsFlow(); }},
    };
    // Five dialogs and one opened class list in each of two themes make twelve pictures.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const auto& [name, show] : dialogs) {
            show();
            grab(QStringLiteral("sheet_dialog_%1_%2").arg(name, theme));
            // The dialog has to go before the next one is shown, or both would be in the picture.
            clickOutside();
        }
        page->levelUp();
        ASSERT_TRUE(test::click(get<AppSelect>(QStringLiteral("levelUpClass"))->trigger()));
        grab(QStringLiteral("sheet_dialog_level_up_classes_%1").arg(theme));
        // Escape is meant for the opened class list, which has the focus; the click that follows
        // closes the dialog beneath it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        clickOutside();
    }
}

} // namespace
} // namespace rurevuru
