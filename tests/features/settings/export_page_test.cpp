/*
 * Checks exporting at three depths: the text and selection rules of ExportPageState as plain
 * values, the height rule of ExportChecklist on its own, and the whole page driven by clicks in a
 * signed-in shell. The page tests share a fixture that opens the page, presses its buttons,
 * answers the save dialog through fileDialogs and reads the toast. Records are mostly made before
 * the page opens, and a test that makes or edits one later has to settle or wait before it looks
 * at the list. Written files go to a temporary folder and are read back, so an export is judged by
 * its content as well as by its message.
 */
#include "data/formats/json_io.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_row_summary.h"
#include "features/characters/list/character_summary_store.h"
#include "features/screen_rig.h"
#include "features/settings/export_checklist.h"
#include "features/settings/export_page.h"
#include "state/character_providers.h"
#include "support/ui/style_changes.h"
#include "theme/text_label.h"
#include "ui/list_row_view.h"
#include "widgets/admin_empty.h"
#include "widgets/app_alert.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace rurevuru {
namespace {

Character characterWith(const QString& sheetJson)
{
    Character character;
    character.uuid = QStringLiteral("c1");
    character.sheetJson = sheetJson;
    return character;
}

Npc npcWith(bool lite, const QString& dataJson)
{
    Npc npc;
    npc.uuid = QStringLiteral("n1");
    npc.isLite = lite;
    npc.dataJson = dataJson;
    return npc;
}

TEST(ExportMeta, CharacterLines)
{
    // The levels of all classes are added up while only the first class is named: Wizard 3 and
    // Cleric 2 give "Wizard - Level 5". A level of 0 shows as 1, and blank parts are trimmed away.
    // An empty class list gives "Character", but a missing one, or a sheet that cannot be read as
    // an object, gives "Fighter - Level 1".
    const QList<std::pair<QString, QString>> cases{
        {R"({"overview":{"classes":[{"name":"Wizard","level":3},{"name":"Cleric","level":2}],"race":"Elf"}})",
         "Wizard - Level 5 - Elf"},
        {R"({"overview":{"classes":[{"name":"Wizard","level":5}],"race":" Elf ","subrace":" High Elf "}})",
         "Wizard - Level 5 - Elf (High Elf)"},
        {R"({"overview":{"classes":[],"race":""}})", "Character - Level 1"},
        {R"({"overview":{"classes":[{"name":"Rogue","level":0}],"race":"  "}})", "Rogue - Level 1"},
        {"", "Fighter - Level 1"},
        {"   ", "Fighter - Level 1"},
        {"[1,2]", "Fighter - Level 1"},
        {"not json", "Fighter - Level 1"},
        {R"({"overview":{"race":"Dwarf","subrace":""}})", "Fighter - Level 1 - Dwarf"},
    };
    // The page reads the line from the character list's kept summaries once they are made,
    // and from the sheet before: both say the same.
    for (const auto& [sheet, expected] : cases) {
        EXPECT_EQ(ExportPageState::characterMeta(characterWith(sheet)), expected) << sheet.toStdString();
        EXPECT_EQ(CharacterRowSummary::of(characterWith(sheet)).classLevelRace, expected)
            << sheet.toStdString();
    }
}

TEST(ExportMeta, CampaignAndNpcLines)
{
    Campaign campaign;
    campaign.uuid = QStringLiteral("k1");
    // A member without a character counts as a member only, which is why the character is optional
    // here.
    auto member = [](const char* campaignUuid, std::optional<QString> character) {
        CampaignMember m;
        m.campaignUuid = QString::fromLatin1(campaignUuid);
        m.characterUuid = std::move(character);
        return m;
    };
    EXPECT_EQ(ExportPageState::campaignMeta(campaign, {}), QStringLiteral("0 members \u00b7 0 characters"));
    // The member of k2 is skipped, since only members whose campaign is k1 count, and the one left
    // has no character: 1 member, 0 characters.
    EXPECT_EQ(ExportPageState::campaignMeta(campaign, {member("k1", std::nullopt), member("k2", "x")}),
              QStringLiteral("1 member \u00b7 0 characters"));
    EXPECT_EQ(ExportPageState::campaignMeta(campaign, {member("k1", "a"), member("k1", "b"),
                                                       member("k1", "c"), member("k1", std::nullopt)}),
              QStringLiteral("4 members \u00b7 3 characters"));
    EXPECT_EQ(ExportPageState::campaignMeta(1, 1), QStringLiteral("1 member \u00b7 1 character"));

    // The first part comes from the lite flag, then class and campaign follow where they are not
    // blank. Data that is no JSON object leaves the first part alone. A class that is not text is
    // still shown, as its JSON: 12 stays 12 and a list keeps its brackets.
    const QList<std::tuple<bool, QString, QString>> npcs{
        {true, R"({"class_name":"Rogue"})", "Lite NPC \u00b7 Rogue"},
        {false, R"({"class_name":" Bard ","campaign_name":"Tomb"})", "NPC sheet \u00b7 Bard \u00b7 Tomb"},
        {true, "not json", "Lite NPC"},
        {true, "[]", "Lite NPC"},
        {true, R"({"class_name":null,"class":"Monk"})", "Lite NPC \u00b7 Monk"},
        {true, R"({"class":"Monk"})", "Lite NPC \u00b7 Monk"},
        // Only an absent or null class_name gives way to class.
        {true, R"({"class_name":"","class":"Monk"})", "Lite NPC"},
        {true, R"({"class_name":12})", "Lite NPC \u00b7 12"},
        {true, R"({"class_name":["a"]})", "Lite NPC \u00b7 [\"a\"]"},
        {true, R"({"campaign_name":"  "})", "Lite NPC"},
    };
    for (const auto& [lite, data, expected] : npcs)
        EXPECT_EQ(ExportPageState::npcMeta(npcWith(lite, data)), expected) << data.toStdString();
    EXPECT_EQ(ExportPageState::title(QString()), QStringLiteral("Untitled"));
    EXPECT_EQ(ExportPageState::title(QStringLiteral("<b>x</b>")), QStringLiteral("<b>x</b>"));
}

TEST(ExportSelection, SelectAllIsTickedOnlyWhileEveryShownRowIs)
{
    // Select all shows ticked only when its flag is set and the selection fits the number of rows
    // passed in. With a, b and c ticked it shows for 3 rows but not for 4, so a record that
    // arrives later clears the box without any handler having to reset the flag.
    ExportPageState state;
    EXPECT_FALSE(state.itemSelectAllShown(0)) << "the flag starts cleared";
    state.toggleItemSelectAll({"a", "b", "c"}, true);
    EXPECT_TRUE(state.itemSelectAllShown(3));
    EXPECT_FALSE(state.itemSelectAllShown(4)) << "a row added since is not ticked";
    // The last argument is the number of rows shown, which tickItem needs to tell whether this
    // tick completes the list: two of three clears the flag, three of three sets it again.
    state.tickItem("b", false, 3);
    EXPECT_FALSE(state.allItemsSelected);
    EXPECT_FALSE(state.itemSelectAllShown(3));
    state.tickItem("b", true, 3);
    EXPECT_TRUE(state.itemSelectAllShown(3)) << "ticking the last row ticks select all";
    state.toggleItemSelectAll({"a", "b", "c"}, false);
    EXPECT_TRUE(state.itemSelection.isEmpty());

    // The campaigns' flag starts set but shows only with every campaign ticked.
    ExportPageState campaigns;
    EXPECT_TRUE(campaigns.allCampaignsSelected);
    EXPECT_FALSE(campaigns.campaignSelectAllShown(3));
    campaigns.seedCampaigns({"x", "y", "z"});
    EXPECT_TRUE(campaigns.campaignSelectAllShown(3));
    campaigns.tickCampaign("y", false, 3);
    EXPECT_FALSE(campaigns.campaignSelectAllShown(3));
    // The second seeding is ignored as a whole. Were it not, a refreshed list of campaigns would
    // tick y again after the user had cleared it.
    campaigns.seedCampaigns({"x", "y", "z", "w"});
    EXPECT_FALSE(campaigns.campaignSelection.contains("y")) << "seeding happens once";

    // Switching kind forgets the selection and both checks; the same kind changes nothing.
    state.toggleItemSelectAll({"a"}, true);
    state.sheetAppFormat = true;
    // The result says whether the kind changed, and only a change resets the selection and the
    // checks.
    EXPECT_FALSE(state.setKind(ExportKind::character));
    EXPECT_TRUE(state.sheetAppFormat);
    EXPECT_TRUE(state.setKind(ExportKind::campaign));
    EXPECT_TRUE(state.itemSelection.isEmpty());
    EXPECT_FALSE(state.allItemsSelected);
    EXPECT_FALSE(state.sheetAppFormat);
}

TEST(ExportSelection, ChosenKeepsListOrderAndIgnoresWhatIsGone)
{
    std::vector<Npc> listed(3);
    listed[0].uuid = "a";
    listed[1].uuid = "b";
    listed[2].uuid = "c";
    // The result follows the order of the list and not that of the selection: c and a come back as
    // a, c. A uuid that is no longer listed is dropped, so a record deleted after it was ticked
    // does no harm.
    const std::vector<Npc> chosen = ExportPageState::chosen(listed, {"c", "a", "gone"}, false);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].uuid, "a");
    EXPECT_EQ(chosen[1].uuid, "c");
    // With the last argument true the selection is not consulted, so an empty one still yields all
    // three.
    EXPECT_EQ(ExportPageState::chosen(listed, {}, true).size(), 3u);
}

TEST(ExportSelection, TheOutcomeNamesWhatWentWrong)
{
    // A result without a path is what stands for a cancelled dialog.
    ExportResult cancelled;
    EXPECT_EQ(ExportPage::exportedMessage(cancelled), QStringLiteral("Export cancelled"));
    ExportResult written;
    written.path = QStringLiteral("/tmp/a.json");
    EXPECT_EQ(ExportPage::exportedMessage(written), QStringLiteral("Exported /tmp/a.json"));
    // Problems do not turn the outcome into a failure: the path comes first, then a dash and the
    // problems joined by spaces.
    written.problems = QStringList{QStringLiteral("One."), QStringLiteral("Two.")};
    EXPECT_EQ(ExportPage::exportedMessage(written), QStringLiteral("Exported /tmp/a.json \u2014 One. Two."));
}

// Drives the real page. The helpers settle after a click so that the state, the list and the toast
// have caught up before a test looks at them.
class ExportPageTest : public test::ScreenRig
{
protected:
    // The page once whole: the settings frame makes its panel a few turns after the frame
    // paints, and the page its JSON card a few after its own first paint.
    ExportPage* open()
    {
        go(QStringLiteral("/settings/export"));
        // The characters tab belongs to the JSON card, the last part to be made, so once it is
        // visible the rest of the page is there too.
        waitFor([this] {
            QWidget* tab = find<QWidget>(QStringLiteral("export-tab-characters"));
            return tab != nullptr && tab->isVisible();
        });
        return get<ExportPage>(QStringLiteral("ExportPage"));
    }
    Character addCharacter(const QString& name, const QString& sheetJson = QStringLiteral("{}"))
    {
        SheetData sheet(json::readObject(sheetJson));
        return db().createCharacter(false, name, sheet);
    }
    // The toast on screen, then time for it to go so that the next one shows.
    QString toast()
    {
        // Read before the clock moves on, since 4100 ms later the toast has gone. Calling this
        // twice for one message would therefore not give the same text twice.
        const QString text = snackBarText();
        advance(std::chrono::milliseconds(4100));
        return text;
    }
    static QStringList titles(ExportChecklist* list)
    {
        QStringList result;
        for (const ExportItem& item : list->model().items())
            result << item.title;
        return result;
    }
    static QList<bool> ticks(ExportChecklist* list)
    {
        QList<bool> result;
        for (const ExportItem& item : list->model().items())
            result << item.checked;
        return result;
    }
    void clickRow(ExportChecklist* list, int row)
    {
        // The rows are drawn by the view and are not widgets of their own, so the click goes to
        // the viewport at the middle of the row's rectangle.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        settle();
    }
    void pressButton(const QString& name)
    {
        click(name);
        settle();
    }
    // A file that does not open gives an empty Json, so a test notices it when it checks the
    // content it expects.
    Json readJson(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Json();
        return json::parse(QString::fromUtf8(file.readAll()));
    }
    QString savedPath(const QString& name) { return m_dir.filePath(name); }

    // GoogleTest builds a new fixture for each test, so each gets its own folder, removed with the
    // files in it when the test ends.
    QTemporaryDir m_dir;
};

TEST_F(ExportPageTest, EachWidgetIsMadeInItsPlaceAndStyledAboutOnce)
{
    startSignedIn();
    addCharacter(QStringLiteral("Ada"));
    settle();
    // Made before the page, so that it counts from the first widget on; the record is added and
    // settled earlier to keep the list's own update out of the count.
    test::StyleChanges changes;
    ExportPage* page = open();
    ASSERT_NE(page, nullptr);
    // Made inside its final parent, a widget is styled as it is made (a list's own parts once
    // more as the list sets them up); a card put together apart and moved in restyles every
    // widget in it at each level it moves.
    EXPECT_LE(changes.mostTakenBy(page), 2);
}

TEST_F(ExportPageTest, TabGoesThroughThePageFromTopToBottom)
{
    startSignedIn();
    addCharacter(QStringLiteral("Ada"));
    db().createCampaign(QStringLiteral("Frostfall"), QString());
    settle();
    ExportPage* page = open();
    ASSERT_NE(page, nullptr);
    QList<QWidget*> chain;
    // Qt's focus chain is a ring through the whole window, so the walk ends at the first widget
    // outside the page.
    for (QWidget* next = page->nextInFocusChain(); page->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        // A widget with a focus proxy hands its focus on, so it is not a stop of its own and is
        // left out.
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && !next->focusProxy())
            chain.append(next);
    }
    // Without a lower bound, a chain that came out empty or nearly so would pass the loop below
    // with nothing compared.
    ASSERT_GE(chain.size(), 8);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        // The stops have different parents, so their own positions cannot be compared; both are
        // mapped to the page first.
        const QPoint before = chain[i - 1]->mapTo(page, QPoint(0, 0));
        const QPoint at = chain[i]->mapTo(page, QPoint(0, 0));
        // Down the page, and left to right along a row.
        EXPECT_TRUE(at.y() > before.y() || (at.y() == before.y() && at.x() > before.x()))
            << chain[i - 1]->objectName().toStdString() << " then " << chain[i]->objectName().toStdString();
    }
}

// Watches a page's first paint and notes what it held then.
class FirstPaint : public QObject
{
public:
    // The filter sits on the application because the page does not exist yet when watching starts;
    // events for any widget pass through it.
    FirstPaint() { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    bool painted = false;
    // Starts as true, the failing answer, so a run that saw no paint cannot be taken for one in
    // which the card was absent.
    bool jsonCardThen = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* page = qobject_cast<ExportPage*>(watched);
        // A filter runs before the page handles the event, so this sees the page as it is about to
        // be painted. The painted flag keeps later paints, by which time the card exists, from
        // overwriting the note.
        if (event->type() == QEvent::Paint && page != nullptr && !painted) {
            painted = true;
            jsonCardThen = page->findChild<QWidget*>(QStringLiteral("export-json-body")) != nullptr;
        }
        // The event is passed on, or the page would not be painted at all.
        return false;
    }
};

TEST_F(ExportPageTest, TheJsonCardComesAfterThePagesFirstPaintAndTabReachesItInPlace)
{
    startSignedIn();
    for (int i = 0; i < 3; ++i)
        addCharacter(QStringLiteral("Hero %1").arg(i));
    db().createCampaign(QStringLiteral("Frostfall"), QString());
    settle();
    // Has to exist before open(), which returns only after the first paint is over.
    FirstPaint first;
    ExportPage* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(first.painted);
    // Made with the page, a long list of characters and its card took the opening turn past
    // a frame; below the campaigns, the card is out of the first screen anyway.
    EXPECT_FALSE(first.jsonCardThen);
    ASSERT_NE(page->itemChecklist(), nullptr);
    EXPECT_TRUE(page->itemChecklist()->isVisible());
    EXPECT_EQ(titles(page->itemChecklist()), QStringList({"Hero 0", "Hero 1", "Hero 2"}));
    EXPECT_EQ(page->kindTab(ExportKind::character)->text(), QStringLiteral("Characters (3)"));

    // Tab goes from the page's last control above the card into the card, and on through it.
    const auto nextStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        // The chain is a ring, so the search also stops on coming back to where it began;
        // otherwise a window with no other stop would loop forever.
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisible()))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextStop(get(QStringLiteral("export-obsidian-selected"))),
              page->kindTab(ExportKind::character));
    EXPECT_EQ(nextStop(page->kindTab(ExportKind::npc)), page->itemSelectAll());
    // The list is a single stop, its view; the rows are not stops themselves.
    EXPECT_EQ(nextStop(page->itemSelectAll()), page->itemChecklist()->view());
}

TEST(ExportChecklistHeight, AListIsAsTallAsItsRowsAsSoonAsTheyAreSet)
{
    const auto row = [](int i, bool meta) {
        return ExportItem{QString::number(i), QStringLiteral("Row %1").arg(i),
                          meta ? QStringLiteral("Level 3") : QString(), false};
    };
    ExportChecklist list;
    list.resize(500, 100);
    std::vector<ExportItem> items;
    for (int i = 0; i < 300; ++i)
        items.push_back(row(i, true));
    list.setItems(items);
    // Known at once, without a layout pass, so the page is laid out and painted once rather
    // than again each turn the list took to settle.
    const int tall = list.view()->height();
    // Equal bounds mean a fixed height, so a layout can neither squeeze the list nor stretch it.
    EXPECT_EQ(list.view()->minimumHeight(), list.view()->maximumHeight());
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tall, 300 * list.rowRect(0).height());
    // QRect::bottom() is the last pixel inside the rectangle, one less than top plus height, hence
    // the 1. With rows of 40, the last starts at 11960, its bottom is 11999, and the list is 12000
    // tall.
    EXPECT_EQ(list.rowRect(299).bottom() + 1, tall) << "every row shows; none is cut";

    // Rows of two heights: each counts its own.
    items[5] = row(5, false);
    items[7] = row(7, false);
    list.setItems(items);
    QCoreApplication::processEvents();
    const int shortRow = list.rowRect(5).height();
    EXPECT_LT(shortRow, list.rowRect(0).height());
    EXPECT_EQ(list.view()->minimumHeight(), 298 * list.rowRect(0).height() + 2 * shortRow);
    EXPECT_EQ(list.rowRect(299).bottom() + 1, list.view()->minimumHeight());

    list.setItems({});
    // An empty list takes no room at all, not even that of one row.
    EXPECT_EQ(list.view()->minimumHeight(), 0);
}

TEST_F(ExportPageTest, CharacterLinesFollowAnEditedSheetOnceTheSummariesAreMade)
{
    startSignedIn();
    const Character hero = addCharacter(
        QStringLiteral("Ada"),
        QStringLiteral(R"({"overview":{"classes":[{"name":"Wizard","level":3}],"race":"Elf"}})"));
    ExportPage* page = open();
    ExportChecklist* list = page->itemChecklist();
    // Anything but exactly one row gives an empty text, so the wait at the end keeps going if the
    // list is caught between two states.
    const auto metaShown = [list] {
        const std::vector<ExportItem>& items = list->model().items();
        return items.size() == 1 ? items.front().meta : QString();
    };
    EXPECT_EQ(metaShown(), QStringLiteral("Wizard - Level 3 - Elf"));
    // Summarised on workers meanwhile; a sheet edited since then is read again, never shown
    // from the summary of its older text.
    ASSERT_TRUE(waitUntil([&] { return state().read(characterSummariesProvider).cache().find(hero.uuid); }));
    // Edited only after a summary of the first sheet is kept, so there is an outdated one that the
    // page could wrongly show.
    SheetData sheet(json::readObject(QStringLiteral(
        R"({"overview":{"classes":[{"name":"Rogue","level":4}],"race":"Dwarf","subrace":"Hill"}})")));
    db().saveCharacter(hero, sheet);
    ASSERT_TRUE(waitUntil([&] { return metaShown() == QStringLiteral("Rogue - Level 4 - Dwarf (Hill)"); }));
}

TEST_F(ExportPageTest, CampaignsAreTickedOnceAfterTheFirstListThatHasThem)
{
    startSignedIn();
    db().createCampaign(QStringLiteral("Beta"), QString());
    db().createCampaign(QStringLiteral("alpha"), QString());
    db().createCampaign(QString(), QString());
    ExportPage* page = open();
    ExportChecklist* list = page->campaignChecklist();
    // The order ignores case, or Beta would come before alpha. The campaign without a name sorts
    // by its empty name, ahead of both, and not by the "Untitled" it is shown as.
    EXPECT_EQ(titles(list), QStringList({"Untitled", "alpha", "Beta"}));
    EXPECT_EQ(ticks(list), QList<bool>({true, true, true}));
    EXPECT_TRUE(page->campaignSelectAll()->value());
    EXPECT_FALSE(get(QStringLiteral("export-no-campaigns"))->isVisible());

    clickRow(list, 1);
    EXPECT_EQ(ticks(list), QList<bool>({true, false, true}));
    EXPECT_FALSE(page->campaignSelectAll()->value());
    clickRow(list, 1);
    EXPECT_TRUE(page->campaignSelectAll()->value());

    // A campaign made while the page is open stays unticked, and select all with it.
    db().createCampaign(QStringLiteral("Gamma"), QString());
    settle();
    // Gamma sorts last, so the three earlier ticks keep their rows and the new fourth row is the
    // one left clear.
    EXPECT_EQ(ticks(list), QList<bool>({true, true, true, false}));
    EXPECT_FALSE(page->campaignSelectAll()->value());
    // The box shows clear at this point, so the first press ticks all four rows, Gamma included,
    // and the second clears them.
    click(QStringLiteral("export-select-campaigns"));
    settle();
    EXPECT_EQ(ticks(list), QList<bool>({true, true, true, true}));
    click(QStringLiteral("export-select-campaigns"));
    settle();
    EXPECT_EQ(ticks(list), QList<bool>({false, false, false, false}));

    // Emptied so that the last check speaks of this press alone: the missing selection is reported
    // before a save dialog is asked for.
    fileDialogs.requests.clear();
    pressButton(QStringLiteral("export-obsidian-selected"));
    EXPECT_EQ(toast(), QStringLiteral("Select at least one campaign."));
    EXPECT_TRUE(fileDialogs.requests.empty());
}

TEST_F(ExportPageTest, WithoutCampaignsTheZipStillHoldsCharactersAndNpcs)
{
    startSignedIn();
    addCharacter(QStringLiteral("Vex"));
    db().createNpc(QStringLiteral("Barkeep"), QStringLiteral("{}"));
    open();
    EXPECT_TRUE(get(QStringLiteral("export-no-campaigns"))->isVisible());
    EXPECT_FALSE(get(QStringLiteral("export-campaign-block"))->isVisible());
    EXPECT_FALSE(get(QStringLiteral("export-obsidian-selected"))->isVisible());

    // The answer carries no ending; the export adds .zip, and both the toast and the file have to
    // use the completed name.
    fileDialogs.saveAnswer = savedPath(QStringLiteral("notes"));
    pressButton(QStringLiteral("export-obsidian-all"));
    const QString written = savedPath(QStringLiteral("notes.zip"));
    EXPECT_EQ(toast(), QStringLiteral("Exported ") + written);
    QFile zip(written);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const QByteArray bytes = zip.readAll();
    // Zip entries begin with PK. Their names are stored uncompressed, so the two records can be
    // looked for in the raw bytes without unpacking.
    EXPECT_TRUE(bytes.startsWith("PK"));
    EXPECT_TRUE(bytes.contains("Vex")) << "the character's note is in the archive";
    EXPECT_TRUE(bytes.contains("Barkeep"));
}

TEST_F(ExportPageTest, TabsCountSwitchAndForgetTheSelection)
{
    startSignedIn();
    addCharacter(
        QStringLiteral("Vex"),
        QStringLiteral(R"({"overview":{"classes":[{"name":"Wizard","level":3},{"name":"Cleric","level":2}],)"
                       R"("race":"Elf"}})"));
    addCharacter(QStringLiteral("Ash"));
    ExportPage* page = open();
    EXPECT_EQ(page->kindTab(ExportKind::character)->text(), QStringLiteral("Characters (2)"));
    EXPECT_EQ(page->kindTab(ExportKind::campaign)->text(), QStringLiteral("Campaigns (0)"));
    EXPECT_EQ(page->kindTab(ExportKind::npc)->text(), QStringLiteral("NPCs (0)"));
    ExportChecklist* list = page->itemChecklist();
    // Sorted by name, not by the order in which they were made, so row 0 is Ash and row 1 is Vex.
    EXPECT_EQ(titles(list), QStringList({"Ash", "Vex"}));
    EXPECT_EQ(list->model().item(1).meta, QStringLiteral("Wizard - Level 5 - Elf"));
    EXPECT_EQ(ticks(list), QList<bool>({false, false}));
    EXPECT_FALSE(page->itemSelectAll()->value());

    clickRow(list, 0);
    EXPECT_EQ(ticks(list), QList<bool>({true, false}));
    clickRow(list, 1);
    EXPECT_TRUE(page->itemSelectAll()->value()) << "ticking every row ticks select all";
    click(QStringLiteral("export-sheet-app"));
    settle();
    EXPECT_TRUE(page->sheetAppFormat()->value());

    // Pressing the tab shown changes nothing.
    click(QStringLiteral("export-tab-characters"));
    settle();
    EXPECT_EQ(ticks(list), QList<bool>({true, true}));
    EXPECT_TRUE(page->sheetAppFormat()->value());

    click(QStringLiteral("export-tab-campaigns"));
    settle();
    EXPECT_EQ(page->state().kind, ExportKind::campaign);
    // With no campaigns, the whole body of the card gives way to a message that names the kind.
    EXPECT_FALSE(get(QStringLiteral("export-json-body"))->isVisible());
    auto* nothing = get<AdminEmpty>(QStringLiteral("export-nothing"));
    EXPECT_TRUE(nothing->isVisible());
    EXPECT_EQ(nothing->messageLabel()->text(), QStringLiteral("You have no campaigns to export."));

    click(QStringLiteral("export-tab-characters"));
    settle();
    // The checklist taken at the start is still the page's own after both switches; only its rows
    // and ticks were replaced.
    EXPECT_EQ(ticks(list), QList<bool>({false, false})) << "switching back restores nothing";
    EXPECT_FALSE(page->itemSelectAll()->value());
    EXPECT_FALSE(page->sheetAppFormat()->value());
    EXPECT_EQ(get<QPushButton>(QStringLiteral("export-json-all"))->text(),
              QStringLiteral("Download all characters"));
}

TEST_F(ExportPageTest, JsonExportsWriteWhatWasChosenAndSayWhatHappened)
{
    startSignedIn();
    const Character ash = addCharacter(QStringLiteral("Ash"));
    addCharacter(QStringLiteral("Vex"));
    db().createNpc(QStringLiteral("Barkeep"), QStringLiteral(R"({"class_name":"Rogue"})"));
    db().createNpc(QStringLiteral("Guard"), QStringLiteral("{}"));
    ExportPage* page = open();

    pressButton(QStringLiteral("export-json-selected"));
    EXPECT_EQ(toast(), QStringLiteral("Select at least one character."));

    clickRow(page->itemChecklist(), 0);
    // No answer stands for a dialog the user closed, while an empty selection, tested just before,
    // is refused without needing one.
    fileDialogs.saveAnswer.reset();
    pressButton(QStringLiteral("export-json-selected"));
    EXPECT_EQ(toast(), QStringLiteral("Export cancelled"));

    fileDialogs.saveAnswer = savedPath(QStringLiteral("ash.json"));
    pressButton(QStringLiteral("export-json-selected"));
    EXPECT_EQ(toast(), QStringLiteral("Exported ") + savedPath(QStringLiteral("ash.json")));
    Json bundle = readJson(savedPath(QStringLiteral("ash.json")));
    // The file is read back to show that only the ticked row went in, and the uuid that it was the
    // right one.
    ASSERT_EQ(bundle["characters"].size(), 1u);
    EXPECT_EQ(json::stringOr(bundle["characters"][0]["uuid"]), ash.uuid);
    EXPECT_EQ(page->itemChecklist()->model().item(0).checked, true) << "the selection stays after an export";

    // The sheet-format check stops both buttons before any dialog opens.
    click(QStringLiteral("export-sheet-app"));
    settle();
    fileDialogs.requests.clear();
    const QString notAvailable =
        QStringLiteral("Fifth Edition Character Sheet export isn\u2019t available in the desktop app yet.");
    pressButton(QStringLiteral("export-json-selected"));
    EXPECT_EQ(toast(), notAvailable);
    pressButton(QStringLiteral("export-json-all"));
    EXPECT_EQ(toast(), notAvailable);
    EXPECT_TRUE(fileDialogs.requests.empty());
    // Cleared again, because while it is ticked neither button would get as far as writing a file.
    click(QStringLiteral("export-sheet-app"));
    settle();

    fileDialogs.saveAnswer = savedPath(QStringLiteral("all.json"));
    pressButton(QStringLiteral("export-json-all"));
    EXPECT_EQ(toast(), QStringLiteral("Exported ") + savedPath(QStringLiteral("all.json")));
    // Ash alone is still ticked from before, so two characters in the file show that the second
    // button ignores the ticks.
    EXPECT_EQ(readJson(savedPath(QStringLiteral("all.json")))["characters"].size(), 2u);

    // Download all NPCs takes every listed record whatever is ticked.
    click(QStringLiteral("export-tab-npcs"));
    settle();
    EXPECT_EQ(page->itemChecklist()->model().item(0).meta, QStringLiteral("Lite NPC \u00b7 Rogue"));
    pressButton(QStringLiteral("export-json-selected"));
    EXPECT_EQ(toast(), QStringLiteral("Select at least one NPC."));
    // Only Guard is ticked, yet both NPCs are expected in the file below.
    clickRow(page->itemChecklist(), 1);
    fileDialogs.saveAnswer = savedPath(QStringLiteral("npcs.json"));
    pressButton(QStringLiteral("export-json-all"));
    EXPECT_EQ(readJson(savedPath(QStringLiteral("npcs.json")))["npcs"].size(), 2u);
}

TEST_F(ExportPageTest, AFileThatCannotBeWrittenIsNeverReportedAsExported)
{
    startSignedIn();
    addCharacter(QStringLiteral("Ash"));
    open();
    // A folder where the file should go cannot be replaced by a file.
    const QString folder = savedPath(QStringLiteral("taken.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    fileDialogs.saveAnswer = folder;
    pressButton(QStringLiteral("export-json-all"));
    // The message is kept in a variable because toast() also lets it expire, and two checks need
    // the text.
    const QString shown = toast();
    EXPECT_FALSE(shown.startsWith(QStringLiteral("Exported"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(folder)) << shown.toStdString();
}

TEST_F(ExportPageTest, ProblemsFollowTheExportedPath)
{
    startSignedIn();
    const Npc npc = db().createNpc(QStringLiteral("Broken"), QStringLiteral("{}"));
    // Written straight to the table to get data that is not JSON into a stored NPC.
    Statement(db().ready(), "UPDATE npcs SET data_json = 'not json' WHERE uuid = ?").bindAll(npc.uuid).run();
    // A raw statement tells no one of the change, so the lists are told to read the table again
    // here.
    db().notify();
    ExportPage* page = open();
    page->setKind(ExportKind::npc);
    settle();
    fileDialogs.saveAnswer = savedPath(QStringLiteral("npcs.json"));
    pressButton(QStringLiteral("export-json-all"));
    const QString shown = toast();
    // The damaged record does not stop the export: the file is written, and the toast carries on
    // after the path with what was wrong.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Exported ") + savedPath(QStringLiteral("npcs.json")) +
                                 QStringLiteral(" \u2014 ")))
        << shown.toStdString();
}

TEST_F(ExportPageTest, AListThatCannotBeReadIsNamed)
{
    // Set up before signing in, so that even the first read of the NPCs fails.
    failQuery(npcsProvider, QStringLiteral("disk I/O error"));
    startSignedIn();
    ExportPage* page = open();
    auto* failure = get<AppAlert>(QStringLiteral("export-failure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->message(), QStringLiteral("disk I/O error"));
    // One failed list does not take the page down: the tabs are still made, and the characters
    // count is 0 because none were added.
    EXPECT_EQ(page->kindTab(ExportKind::character)->text(), QStringLiteral("Characters (0)"));
}

} // namespace
} // namespace rurevuru
