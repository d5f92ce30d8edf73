/*
 * Tests the page that shows and edits one lite NPC, driving it as a user would, through routes,
 * clicks and typing. A test signs in, puts a row in the database, opens that row's route, lets the
 * event loop settle, and then compares the widgets, the route and the stored JSON text. The page
 * has two faces over one document, a card for reading and a form for editing, and "?edit=1" on the
 * route picks the form. The card and the form are both built in later event loop turns, so the
 * order of visiting, settling and looking matters throughout.
 */
#include "data/documents/lite_npc.h"
#include "features/npcs/ability_box.h"
#include "features/npcs/npc_detail_screen.h"
#include "features/npcs/npc_edit_form.h"
#include "features/npcs/npc_pill.h"
#include "features/npcs/npc_view_card.h"
#include "features/npcs/npcs_screen.h"
#include "features/npcs/npcs_test_support.h"
#include "state/router_state.h"
#include "ui/number_field_check.h"
#include "ui/text_field_checks.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/page_header.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace rurevuru {
namespace {

// Adds shorthands for opening the page, for reading and replacing field texts by object name, and
// for decoding what the database holds. Signing in is left to each test, which must do it before
// it creates rows or opens a page.
class NpcDetailScreenTest : public test::NpcsFixture
{
protected:
    // Visits the NPC's route and returns the page once it has settled. With edit set, the query
    // "?edit=1" is added, so the page comes up with its form instead of its card.
    NpcDetailScreen* open(const Npc& npc, bool edit = false)
    {
        go(QStringLiteral("/npcs/") + npc.uuid + (edit ? QStringLiteral("?edit=1") : QString()));
        settle();
        return get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen"));
    }

    // The field is dereferenced as soon as it is found, so the form must already exist: open for
    // editing, or click Edit and settle, before calling this.
    QString fieldText(const char* name) { return get<AppTextField>(QString::fromLatin1(name))->text(); }
    // Emptying the field first makes the outcome independent of what the form loaded into it. Both
    // steps go through the fixture's typing helpers, so the field sees edits as from a user.
    void retype(const char* name, const QString& text)
    {
        clear(QString::fromLatin1(name));
        type(QString::fromLatin1(name), text);
    }
    // Takes just the uuid from the argument and reads the row again. The Npc a test holds is a
    // copy from creation time, so its own dataJson would not show a later save.
    Json storedDocument(const Npc& npc) { return liteNpc::decode(storedNpc(npc.uuid)->dataJson); }
};

// The view over the documents whose readings matter: defaults, texts, the second keys.
TEST_F(NpcDetailScreenTest, TheViewCardReadsWholeNumbersWithDefaults)
{
    startSignedIn();
    struct Case
    {
        // The raw document text, handed to the row as it is. That lets a case store an array or
        // text that is no JSON at all, and both must read as an empty document.
        const char* data;
        const char* ac;
        // Expected as shown text, because the pill's form varies: "7 / 20" when a current value
        // and a maximum are known, a bare "9" when there is no maximum.
        const char* hp;
        int strength;
        const char* modifier;
    };
    // Where two keys name one value, the first key wins even if it is the lower one: "hp" 9 beats
    // "hp_current" 4, and "max_hp" 0 beats "hp_max" 30, so no maximum is shown beside the 5.
    // Fractions are cut, 12.9 to 12, and digits in a string count as a number. A modifier is the
    // score less 10, halved and rounded down: 42 gives +16, 0 gives -5, and 9 gives -1, where
    // rounding towards zero would give 0.
    const Case cases[] = {
        {"[]", "10", "0", 10, "+0"},
        {"not json", "10", "0", 10, "+0"},
        {R"({"hp":"15"})", "10", "15", 10, "+0"},
        {R"({"hp_current":7,"hp_max":20})", "10", "7 / 20", 10, "+0"},
        {R"({"hp":9,"hp_current":4,"ac":12.9})", "12", "9", 10, "+0"},
        {R"({"max_hp":0,"hp_max":30,"hp":5})", "10", "5", 10, "+0"},
        {R"({"strength":42})", "10", "0", 42, "+16"},
        {R"({"strength":"0"})", "10", "0", 0, "-5"},
        {R"({"strength":9,"ac":-2})", "-2", "0", 9, "-1"},
    };
    for (const Case& c : cases) {
        // Each case gets a row of its own, so each visit is to a new route and no reading can be
        // left over from the case before.
        const Npc npc = card(QStringLiteral("Case"), c.data);
        NpcDetailScreen* page = open(npc);
        ASSERT_NE(page, nullptr);
        NpcViewCard* view = page->viewCard();
        EXPECT_EQ(view->acPill()->value(), QString::fromLatin1(c.ac)) << c.data;
        EXPECT_EQ(view->hpPill()->value(), QString::fromLatin1(c.hp)) << c.data;
        EXPECT_EQ(view->abilityBox(0)->score(), c.strength) << c.data;
        EXPECT_EQ(view->abilityBox(0)->modifierText()->text(), QString::fromLatin1(c.modifier)) << c.data;
        // No case sets an ability other than strength, so the sixth box must stay at 10
        // throughout. This catches a strength value that leaks into the other boxes.
        EXPECT_EQ(view->abilityBox(5)->scoreText()->text(), QStringLiteral("10"));
    }
}

// Opened from the register, the page is made out of sight and its card a turn later, each
// styled in a turn of its own; the register stays until the page shows whole, filled.
TEST_F(NpcDetailScreenTest, OpenedFromTheRegisterItShowsWholeAfterTurnsOutOfSight)
{
    startSignedIn();
    const Npc npc = card(QStringLiteral("Vex"), R"({"race":"Elf","notes":"Owes the guild"})");
    go(QStringLiteral("/npcs"));
    auto* beforeIt = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
    ASSERT_TRUE(beforeIt->isVisible());
    // Goes to the router directly and does not settle afterwards, because the loop below has to
    // run the event loop one turn at a time and look between turns.
    state().read(routerProvider).go(QStringLiteral("/npcs/") + npc.uuid);
    // The page is still hidden here, so it is searched for among all the window's children.
    // Exactly one must exist already, which shows that the visit makes the page without waiting
    // for the event loop.
    const QList<NpcDetailScreen*> made = window().findChildren<NpcDetailScreen*>();
    ASSERT_EQ(made.size(), 1);
    NpcDetailScreen* page = made.front();
    EXPECT_EQ(page->viewCard(), nullptr) << "the card comes in a turn of its own";
    int turns = 0;
    // The limit of 12 turns keeps a page that fails to appear from hanging the test; the assertion
    // after the loop then reports it. The register is checked before every turn, so a gap with
    // neither page visible would fail.
    for (; !page->isVisible() && turns < 12; ++turns) {
        EXPECT_TRUE(beforeIt->isVisible());
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(page->isVisible());
    // Fewer than three turns would mean that making and styling had been pushed together into one
    // long turn, which is what the steps exist to prevent.
    EXPECT_GE(turns, 3);
    EXPECT_FALSE(beforeIt->isVisible());
    ASSERT_NE(page->viewCard(), nullptr);
    EXPECT_TRUE(page->viewCard()->isVisible());
    EXPECT_EQ(page->viewCard()->card()->titleLabel()->text(), QStringLiteral("Vex"));
    EXPECT_TRUE(page->viewCard()->notesText()->isVisible());
    EXPECT_EQ(page->editForm(), nullptr) << "the form waits for the first paint";
    // A form that exists may still lack fields, so the wait asks for both: that it has been made
    // and that it reports itself whole.
    ASSERT_TRUE(waitUntil([page] { return page->editForm() != nullptr && page->editForm()->whole(); }));
    // The form takes the card's place below the header when editing.
    QLayout* column = page->viewCard()->parentWidget()->layout();
    // indexOf gives -1 for a widget that is not in the layout, so this comparison also fails if
    // the form was put somewhere other than the card's own column.
    EXPECT_LT(column->indexOf(page->viewCard()), column->indexOf(page->editForm()));
}

TEST_F(NpcDetailScreenTest, HeaderLineIdentityAndNotes)
{
    startSignedIn();
    const Campaign camp = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    // A type of blanks and a campaign uuid that matches no campaign both count as absent. The
    // header line then falls back to plain "NPC", with no separator or empty part left behind.
    const Npc bare = card(QStringLiteral("Nobody"), R"({"npc_type":"  ","campaign_uuid":"gone"})");
    NpcDetailScreen* page = open(bare);
    EXPECT_EQ(page->header()->description(), QStringLiteral("NPC"));
    EXPECT_EQ(page->viewCard()->card()->titleLabel()->text(), QStringLiteral("Nobody"));
    EXPECT_EQ(page->viewCard()->card()->descriptionLabel()->text(), QStringLiteral("—"));
    EXPECT_TRUE(page->viewCard()->noNotesText()->isVisible());
    EXPECT_FALSE(page->viewCard()->descriptionText()->isVisible());

    // Type, description and campaign uuid are stored with blanks around them. The page trims each
    // for reading, and the padded uuid must still find its campaign, so the header reads "Villain
    // · Hollow Crown".
    const Npc full = db().createNpc(
        QStringLiteral("Vex"),
        QStringLiteral(R"({"npc_type":" Villain ","race":"Tiefling","alignment":"CE",)"
                       R"("description":" Horns. ","notes":"Owes the guild","campaign_uuid":" )") +
            camp.uuid + QStringLiteral(R"( "})"));
    page = open(full);
    EXPECT_EQ(page->header()->description(), QStringLiteral("Villain · Hollow Crown"));
    EXPECT_EQ(page->viewCard()->card()->descriptionLabel()->text(), QStringLiteral("Tiefling · CE"));
    EXPECT_EQ(page->viewCard()->descriptionText()->text(), QStringLiteral("Horns."));
    EXPECT_TRUE(page->viewCard()->notesText()->isVisible());
    EXPECT_FALSE(page->viewCard()->noNotesText()->isVisible());
}

TEST_F(NpcDetailScreenTest, NotFoundThenFound)
{
    startSignedIn();
    go(QStringLiteral("/npcs/11111111-2222-4333-8444-555555555555"));
    settle();
    auto* page = get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->notFoundHeader()->isVisible());
    EXPECT_EQ(page->notFoundHeader()->description(), QStringLiteral("This lite NPC is not on this device."));
    // Created under the very uuid the open page is asking for. The page must notice the new row by
    // itself, since the test does not navigate again and keeps using the same page pointer.
    const Npc npc = db().createNpc(QStringLiteral("Late"), QStringLiteral("{}"), std::nullopt, true,
                                   QStringLiteral("11111111-2222-4333-8444-555555555555"));
    settle();
    EXPECT_FALSE(page->notFoundHeader()->isVisible());
    EXPECT_EQ(page->viewCard()->card()->titleLabel()->text(), QStringLiteral("Late"));

    // Archiving leaves the row in the database, yet the page must treat it like a missing one and
    // show the not-found header again.
    db().archiveNpc(npc);
    settle();
    EXPECT_TRUE(page->notFoundHeader()->isVisible());
    ASSERT_TRUE(click(QStringLiteral("npcNotFoundAll")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs"));
}

TEST_F(NpcDetailScreenTest, OpenedForEditingTheFormIsFilled)
{
    startSignedIn();
    const Campaign camp = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    const Npc npc =
        db().createNpc(QStringLiteral("Vex"),
                       QStringLiteral(R"({"npc_type":" Villain ","hp_current":7,"hp_max":20,"strength":42,)"
                                      R"("campaign_uuid":" )") +
                           camp.uuid + QStringLiteral(R"( "})"));
    NpcDetailScreen* page = open(npc, true);
    ASSERT_TRUE(page->editMode());
    EXPECT_TRUE(page->filled());
    EXPECT_TRUE(page->editForm()->isVisible());
    EXPECT_FALSE(page->viewCard()->isVisible());
    EXPECT_EQ(fieldText("npcName"), QStringLiteral("Vex"));
    EXPECT_EQ(fieldText("npcType"), QStringLiteral(" Villain ")) << "loaded untrimmed";
    EXPECT_EQ(fieldText("npcAc"), QStringLiteral("10"));
    EXPECT_EQ(fieldText("npcHp"), QStringLiteral("7"));
    EXPECT_EQ(fieldText("npcMaxHp"), QStringLiteral("20"));
    // 42 lies above the 30 that a save would cut it to. Loading leaves the stored number as it is,
    // so opening the form does not change a value by itself.
    EXPECT_EQ(fieldText("npcAbility-strength"), QStringLiteral("42"));
    EXPECT_EQ(fieldText("npcAbility-charisma"), QStringLiteral("10"));
    EXPECT_EQ(page->editForm()->campaignSelect()->triggerText(), QStringLiteral("Hollow Crown"));
    EXPECT_FALSE(get<QPushButton>(QStringLiteral("npcEdit"))->isVisible());
    EXPECT_TRUE(get<QPushButton>(QStringLiteral("npcHeaderCancel"))->isVisible());
}

TEST_F(NpcDetailScreenTest, EditThenCancelDropsTheTypingAndKeepsThePage)
{
    startSignedIn();
    const Npc npc = card(QStringLiteral("Vex"), R"({"race":"Elf"})");
    NpcDetailScreen* page = open(npc);
    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    // The compared path carries no query, so it reads the same in and out of edit mode. Whether
    // the form is open is asked of the page itself.
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs/") + npc.uuid);
    EXPECT_EQ(get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen")), page) << "kept across ?edit=1";
    EXPECT_TRUE(page->editMode());
    retype("npcRace", QStringLiteral("Orc"));
    // There are two ways to cancel, this button in the form and one in the header. Each is used
    // once, and Edit is opened between them to see that the form is filled from the document
    // again, not from the dropped "Orc".
    ASSERT_TRUE(click(QStringLiteral("npcFormCancel")));
    settle();
    EXPECT_FALSE(page->editMode());
    EXPECT_EQ(page->viewCard()->card()->descriptionLabel()->text(), QStringLiteral("Elf"));
    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    EXPECT_EQ(fieldText("npcRace"), QStringLiteral("Elf"));
    ASSERT_TRUE(click(QStringLiteral("npcHeaderCancel")));
    settle();
    EXPECT_FALSE(page->editMode());
    EXPECT_EQ(get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen")), page);
    // Compared as text and not as parsed JSON. A save would have added the form's other keys, such
    // as "class_name", so even a save with unchanged values would show here.
    EXPECT_EQ(storedNpc(npc.uuid)->dataJson, QStringLiteral(R"({"race":"Elf"})")) << "nothing written";
}

TEST_F(NpcDetailScreenTest, SaveWritesTheFormOverTheDocumentInPlace)
{
    startSignedIn();
    // "role" and "type" are keys the form does not write, and the campaign uuid matches no
    // campaign here. All three must survive a save, since it changes the document in place and
    // does not build a new one.
    const Npc npc = db().createNpc(QStringLiteral("Vex"),
                                   QStringLiteral(R"({"role":"spy","npc_type":"Villain","type":"old",)"
                                                  R"("campaign_uuid":" elsewhere ","ac":15})"));
    NpcDetailScreen* page = open(npc, true);
    EXPECT_EQ(page->editForm()->campaignSelect()->triggerText(), QStringLiteral("None"))
        << "a campaign not on this device shows the placeholder";

    // A blank name writes nothing, keeps the form and says so at the field.
    auto* name = get<AppTextField>(QStringLiteral("npcName"));
    retype("npcName", QStringLiteral("   "));
    EXPECT_EQ(fieldError(name), QString()) << "said when saving, not while typing";
    ASSERT_TRUE(click(QStringLiteral("npcSave")));
    settle();
    EXPECT_TRUE(page->editMode());
    EXPECT_EQ(storedNpc(npc.uuid)->name, QStringLiteral("Vex"));
    EXPECT_EQ(fieldError(name), nameMissingProblem());
    grabThemes(QStringLiteral("npc_form_name_needed"));

    // The message from the failed save must go as soon as the name has content, without a second
    // save. The blanks around the name are there to be trimmed on saving.
    retype("npcName", QStringLiteral("  Vex Prime  "));
    EXPECT_EQ(fieldError(name), QString());
    clear(QStringLiteral("npcType"));
    // The ability edits cover each way out of range: 0 is raised to 1, 99 is lowered to 30, and an
    // emptied field becomes 10. Armour class has no such floor, so -3 is stored, and emptied hit
    // points become 0.
    retype("npcAbility-strength", QStringLiteral("0"));
    retype("npcAbility-dexterity", QStringLiteral("99"));
    clear(QStringLiteral("npcAbility-constitution"));
    retype("npcAc", QStringLiteral("-3"));
    clear(QStringLiteral("npcHp"));
    ASSERT_TRUE(click(QStringLiteral("npcSave")));
    settle();
    EXPECT_FALSE(page->editMode());
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs/") + npc.uuid);
    const auto row = storedNpc(npc.uuid);
    EXPECT_EQ(row->name, QStringLiteral("Vex Prime"));
    // The whole text is compared, so key order counts too. Keys that were there keep their places
    // and new ones follow. Hit points and their maximum are each written under two keys, and the
    // unknown campaign keeps its uuid, trimmed.
    EXPECT_EQ(row->dataJson,
              QStringLiteral(
                  R"({"role":"spy","npc_type":"","type":"old","campaign_uuid":"elsewhere","ac":-3,)"
                  R"("race":"","class_name":"","alignment":"","hp":0,"hp_current":0,"max_hp":0,"hp_max":0,)"
                  R"("description":"","notes":"","strength":1,"dexterity":30,"constitution":10,)"
                  R"("intelligence":10,"wisdom":10,"charisma":10})"));
    // The type was emptied while "type" still holds "old". The header must read "NPC", so the
    // leftover key does not stand in for an empty "npc_type".
    EXPECT_EQ(page->header()->description(), QStringLiteral("NPC"));

    // "None" stores null.
    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    // The select already reads "None", as a placeholder for the unknown campaign, and the save
    // above kept that uuid. Picking "None" by hand is what turns it into null.
    ASSERT_TRUE(choose(QStringLiteral("npcCampaign"), QStringLiteral("None")));
    ASSERT_TRUE(click(QStringLiteral("npcSave")));
    settle();
    EXPECT_TRUE(storedDocument(npc)["campaign_uuid"].is_null());
}

TEST_F(NpcDetailScreenTest, ACampaignChosenInTheFormIsStored)
{
    startSignedIn();
    const Campaign camp = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    const Npc npc = card(QStringLiteral("Vex"));
    open(npc, true);
    ASSERT_TRUE(choose(QStringLiteral("npcCampaign"), QStringLiteral("Hollow Crown")));
    ASSERT_TRUE(click(QStringLiteral("npcSave")));
    settle();
    EXPECT_EQ(storedDocument(npc)["campaign_uuid"], camp.uuid.toStdString());
    auto* page = get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen"));
    EXPECT_EQ(page->header()->description(), QStringLiteral("NPC · Hollow Crown"));
}

// A write made elsewhere while the form is open (the combat tracker's hit points) shows in
// the fields the user left alone, and the save keeps both.
TEST_F(NpcDetailScreenTest, TheOpenFormTakesNewerValuesItsUserLeftAlone)
{
    startSignedIn();
    const Npc npc = card(QStringLiteral("Vex"), R"({"hp":30,"hp_current":30,"description":"old","ac":12})");
    open(npc, true);
    retype("npcDescriptionField", QStringLiteral("Scarred"));
    retype("npcAc", QStringLiteral("14"));
    // Builds on the stored document and not on the form, as another part of the program would. The
    // typed description and armour class are not saved yet, so this write knows nothing of them
    // and must not replace them in the fields.
    db().saveNpc(npc, liteNpc::withCombatValues(storedNpc(npc.uuid)->dataJson, 11, 13));
    settle();
    EXPECT_EQ(fieldText("npcHp"), QStringLiteral("11"));
    EXPECT_EQ(fieldText("npcDescriptionField"), QStringLiteral("Scarred"));
    EXPECT_EQ(fieldText("npcAc"), QStringLiteral("14")) << "typed over, so the typing stays";
    ASSERT_TRUE(click(QStringLiteral("npcSave")));
    settle();
    const Json document = storedDocument(npc);
    EXPECT_EQ(document["hp"], 11);
    EXPECT_EQ(document["hp_current"], 11);
    EXPECT_EQ(document["description"], "Scarred");
    EXPECT_EQ(document["ac"], 14);
}

TEST_F(NpcDetailScreenTest, AbilitiesSitInOneRowFrom720)
{
    startSignedIn();
    const Npc npc = card(QStringLiteral("Vex"));
    NpcDetailScreen* page = open(npc);
    // Counts the rows by the distinct top edges of the ability boxes: six boxes side by side share
    // one y and give 1. Searching direct children alone matters, as labels inside the boxes have
    // positions of their own and would add to the count.
    const auto rowsOf = [](QWidget* area) {
        QSet<int> tops;
        for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            tops.insert(child->y());
        return tops.size();
    };
    // The page's margins and the card body's take 2 * 16 + 2 * 16 + the scroll bar's room.
    for (const auto& [areaWidth, rows] : {std::pair{719, 2}, std::pair{720, 1}}) {
        int window = 1100;
        resizeWindow(window, 800);
        // Measures how much of the window is not ability area, then adds it to the wanted width.
        // With an area of 1000 in a window of 1100, extra is 100, and a window of 819 gives the
        // area its 719.
        const int extra = window - page->viewCard()->abilityArea()->width();
        resizeWindow(areaWidth + extra, 800);
        // The exact width is asserted first, because the layout changes between 719 and 720. One
        // pixel off and the row count would be tested on the wrong side of the limit.
        ASSERT_EQ(page->viewCard()->abilityArea()->width(), areaWidth);
        EXPECT_EQ(rowsOf(page->viewCard()->abilityArea()), rows) << areaWidth;
    }
    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    for (const auto& [areaWidth, rows] : {std::pair{719, 2}, std::pair{720, 1}}) {
        resizeWindow(1100, 800);
        const int extra = 1100 - page->editForm()->abilityArea()->width();
        resizeWindow(areaWidth + extra, 800);
        ASSERT_EQ(page->editForm()->abilityArea()->width(), areaWidth);
        EXPECT_EQ(rowsOf(page->editForm()->abilityArea()), rows) << areaWidth;
    }
}

// The form is made hidden in the turns after the card has shown. It ends whole, Tab goes from
// the header's last button through its fields in the order they stand, and a card changed
// meanwhile is what Edit fills it with.
TEST_F(NpcDetailScreenTest, TheFormMadeAfterTheCardEndsWholeInTabOrder)
{
    startSignedIn();
    const Npc npc = card(QStringLiteral("Vex"), R"({"race":"Elf"})");
    go(QStringLiteral("/npcs/") + npc.uuid);
    // Written right after the visit, with no settling between, so the document changes while the
    // page is still being built. Card and form must both end up with "Orc".
    db().saveNpc(npc, QStringLiteral(R"({"race":"Orc"})"), QStringLiteral("Vex"));
    auto* page = get<NpcDetailScreen>(QStringLiteral("NpcDetailScreen"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] { return page->editForm() != nullptr && page->editForm()->whole(); }));
    EXPECT_FALSE(page->editForm()->isVisible());
    EXPECT_EQ(page->viewCard()->card()->descriptionLabel()->text(), QStringLiteral("Orc"));

    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    EXPECT_EQ(fieldText("npcRace"), QStringLiteral("Orc"));
    QStringList order;
    QWidget* start = get<QWidget>(QStringLiteral("npcAll"));
    // The focus chain is a ring, so the walk ends when it is back at its start. The limit of 19 is
    // the number of names expected below and stops it from running on into the rest of the window.
    for (QWidget* next = start->nextInFocusChain(); next != start && order.size() < 19;
         next = next->nextInFocusChain()) {
        // Skips what Tab would not stop at: widgets without tab focus, those that hand focus to a
        // proxy, and hidden ones.
        if (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy() || !next->isVisible())
            continue;
        // The widget that takes focus may be an inner editor, so the walk climbs to the nearest
        // ancestor whose name starts with "npc". Stops in a row under one such name are then
        // listed once.
        QWidget* named = next;
        while (named != nullptr && !named->objectName().startsWith(QLatin1String("npc")))
            named = named->parentWidget();
        const QString name = named != nullptr ? named->objectName() : QString();
        if (order.isEmpty() || order.back() != name)
            order << name;
    }
    EXPECT_EQ(
        order,
        (QStringList{QStringLiteral("npcName"), QStringLiteral("npcType"), QStringLiteral("npcRace"),
                     QStringLiteral("npcRole"), QStringLiteral("npcAlignment"), QStringLiteral("npcCampaign"),
                     QStringLiteral("npcAc"), QStringLiteral("npcHp"), QStringLiteral("npcMaxHp"),
                     QStringLiteral("npcAbility-strength"), QStringLiteral("npcAbility-dexterity"),
                     QStringLiteral("npcAbility-constitution"), QStringLiteral("npcAbility-intelligence"),
                     QStringLiteral("npcAbility-wisdom"), QStringLiteral("npcAbility-charisma"),
                     QStringLiteral("npcDescriptionField"), QStringLiteral("npcNotesField"),
                     QStringLiteral("npcSave"), QStringLiteral("npcFormCancel")}));
}

TEST_F(NpcDetailScreenTest, PinAndArchive)
{
    startSignedIn();
    const Npc npc = card(QStringLiteral("Vex"));
    NpcDetailScreen* page = open(npc);
    EXPECT_FALSE(page->pinButton()->isPinned());
    ASSERT_TRUE(click(QStringLiteral("npcPin")));
    settle();
    EXPECT_TRUE(db().isPinned(QStringLiteral("npc"), npc.uuid));
    EXPECT_TRUE(page->pinButton()->isPinned());

    // Archive is pressed from edit mode here. The page must leave for the register without asking,
    // and the row stays in the database, marked as archived.
    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    ASSERT_TRUE(click(QStringLiteral("npcArchive")));
    settle();
    EXPECT_EQ(overlay(), nullptr) << "nothing is asked";
    EXPECT_TRUE(storedNpc(npc.uuid)->archived);
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs"));
}

TEST_F(NpcDetailScreenTest, Gallery)
{
    startSignedIn();
    const Campaign camp = db().createCampaign(QStringLiteral("Curse of the Hollow Crown"), QString());
    const Npc npc = db().createNpc(
        QStringLiteral("Gundren Rockseeker"),
        QStringLiteral(
            R"({"npc_type":"Ally","race":"Dwarf","class_name":"Merchant","alignment":"Lawful good",)"
            R"("ac":12,"hp":9,"hp_current":9,"max_hp":14,"hp_max":14,"strength":14,"dexterity":10,)"
            R"("constitution":15,"intelligence":12,"wisdom":11,"charisma":13,)"
            R"("description":"A gruff dwarf with a map to Wave Echo Cave tucked in his coat.",)"
            R"("notes":"Captured by the Black Spider; ransom worth 50 gp to the party.","campaign_uuid":")") +
            camp.uuid + QStringLiteral(R"("})"));
    open(npc);
    // A 700 pixel window leaves the abilities less than 720, so the narrow pictures show them in
    // two rows. Width and theme go into each name, as in "npc_view_700_dark", so no picture
    // replaces another.
    for (const int width : {1100, 700}) {
        resizeWindow(width, 800);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(
                QStringLiteral("npc_view_%1_%2").arg(width).arg(mode == ThemeMode::light ? "light" : "dark"));
        }
    }
    resizeWindow(1100, 1400);
    ASSERT_TRUE(click(QStringLiteral("npcEdit")));
    settle();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("npc_form_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
}

} // namespace
} // namespace rurevuru
