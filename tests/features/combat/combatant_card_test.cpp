/*
 * Drives the cards of a combat roster the way a user would, by clicking buttons and typing into
 * fields, then compares three things: the stored combatant, the combat log and what the card
 * shows. fight() has to run first in a test, because it opens the screen, starts the encounter and
 * fills page and uuid, which the other helpers rely on. A card is addressed by its place in the
 * roster and a stored combatant by its name, so names within one fight must differ. Changes made
 * straight in the store travel the other way, from the database back to the cards, once the event
 * loop has settled.
 */
#include "data/store/app_database.h"
#include "data/sheet/sheet_data.h"
#include "features/combat/add_combatant_card.h"
#include "features/combat/card_spot.h"
#include "features/combat/combat_screen.h"
#include "features/combat/combat_page_fixture.h"
#include "features/combat/combat_sidebar.h"
#include "features/combat/combatant_card.h"
#include "features/combat/combatant_edit_dialog.h"
#include "features/combat/death_marks.h"
#include "features/combat/encounter_main.h"
#include "features/combat/hp_bar.h"
#include "features/combat/kept_picture_button.h"
#include "support/store_fixture.h"
#include "support/ui/screen_fixture.h"
#include "theme/app_tokens.h"
#include "theme/button_style.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "ui/number_field_check.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

namespace rurevuru {
namespace {

using test::readNow;

class CombatantCardTest : public test::CombatPageFixture
{
protected:
    // A live encounter with these custom foes (name, initiative, HP, max HP), on screen.
    void fight(const std::vector<std::tuple<QString, int, int, int>>& foes)
    {
        // The order matters: the session must exist before navigating, and the page must have
        // settled before the screen can be looked up by name.
        startSignedIn();
        go(QStringLiteral("/combat"));
        settle();
        page = get<CombatScreen>(QStringLiteral("CombatScreen"));
        page->startEncounter(QStringLiteral("Bridge"));
        // The result is dereferenced unchecked, so startEncounter must have selected the new
        // encounter by the time it returns.
        uuid = *page->selectedUuid();
        // The fixed 12 is the armour class, which is why the expected card texts read "AC 12".
        for (const auto& [name, init, hp, max] : foes)
            db().addCombatant(uuid, name, QStringLiteral("custom"), init, 12, hp, max);
        // Lets the new combatants reach the roster; card(0) right after the inserts could
        // otherwise index rows that are not there yet.
        settle();
    }
    // Looks the row up afresh on each call. The result belongs to a place rather than to a
    // combatant, so after a re-sort the same card may show someone else. The position must lie
    // within the roster.
    CombatantCard* card(int position) { return page->roster()->rows().at(position); }
    QPushButton* button(CombatantCard* c, const char* name)
    {
        // Gives nullptr when the card has no child of that name; a button that exists but is
        // hidden is still found.
        return c->findChild<QPushButton*>(QLatin1String(name));
    }
    // Yields false for a missing button instead of dereferencing null, so callers wrap it in
    // ASSERT_TRUE and stop there.
    bool press(CombatantCard* c, const char* name)
    {
        QPushButton* b = button(c, name);
        return b && test::click(b);
    }
    QPushButton* conditionButton(CombatantCard* c, const QString& name)
    {
        // Matches on the visible text, so the name must be spelled as on the button; an unknown
        // name gives nullptr.
        for (QPushButton* b : c->conditionButtons()) {
            if (b->text() == name)
                return b;
        }
        return nullptr;
    }
    std::vector<Combatant> roster() { return db().combatantsOf(uuid); }
    // Reads the roster from the database again on each call, so the result is a snapshot that
    // later writes do not touch. A missing name records a failure and returns a default Combatant,
    // and the test carries on with that.
    Combatant stored(const QString& name)
    {
        for (const Combatant& c : roster()) {
            if (c.name == name)
                return c;
        }
        ADD_FAILURE() << "no combatant " << name.toStdString();
        return {};
    }
    // Messages of this encounter only, newest last, which is what the tests count on when they use
    // last() or mid().
    QStringList log()
    {
        QStringList lines;
        for (const CombatLog& line : readNow(db().watchCombatLog(uuid)))
            lines << line.message;
        return lines;
    }
    // Writes past the card, straight into the store, as a change made elsewhere would arrive.
    // Fields the callback does not set stay as they were. The row is found by its current name, so
    // after a rename the new name has to be given.
    void change(const QString& name, const std::function<void(AppDatabase::CombatantChanges&)>& set)
    {
        AppDatabase::CombatantChanges changes;
        set(changes);
        db().updateCombatant(stored(name).id, changes);
        settle();
    }
    void amount(CombatantCard* c, const QString& text)
    {
        // Clearing comes first because typing adds to what the field already holds; an empty text
        // just leaves the field empty.
        test::clearText(c->amountField()->lineEdit());
        test::typeText(c->amountField()->lineEdit(), text);
    }
    // Leaves the new text in the box without storing it. Pressing Enter or moving the focus away
    // is what commits it.
    void retypeInit(CombatantCard* c, const QString& text)
    {
        test::clearText(c->initiativeBox()->lineEdit());
        test::typeText(c->initiativeBox()->lineEdit(), text);
    }
    void enter(QWidget* target)
    {
        QTest::keyClick(target, Qt::Key_Return);
        settle();
    }
    qreal opacity(CombatantCard* c)
    {
        // Read in the middle of a fade, the opacity would be some value in between, so running
        // animations are brought to their end first.
        test::finishAnimations(c);
        return c->shownOpacity();
    }

    CombatScreen* page = nullptr;
    QString uuid;
};

TEST_F(CombatantCardTest, DamageDownsAndShowsTheSaves)
{
    // Starting at 3 of 10 HP lets one hit of 5 overshoot zero.
    fight({{QStringLiteral("Goblin"), 10, 3, 10}});
    CombatantCard* goblin = card(0);
    EXPECT_FALSE(goblin->deathRow()->isVisible());
    EXPECT_FALSE(goblin->savesRow()->isVisible());
    EXPECT_DOUBLE_EQ(opacity(goblin), 1.0);

    // Nothing happens at 0 or empty.
    ASSERT_TRUE(press(goblin, "combatantDamage"));
    // The press above ran with the field still empty; this one runs with 0. Both must leave the HP
    // at 3.
    amount(goblin, QStringLiteral("0"));
    ASSERT_TRUE(press(goblin, "combatantHeal"));
    EXPECT_EQ(stored(QStringLiteral("Goblin")).hp, 3);

    // 3 - 5 would be -2, but the buttons stop at 0. The log still names the full 5 that was asked
    // for.
    amount(goblin, QStringLiteral("5"));
    ASSERT_TRUE(press(goblin, "combatantDamage"));
    EXPECT_EQ(stored(QStringLiteral("Goblin")).hp, 0);
    EXPECT_EQ(log().last(), QStringLiteral("R1 Goblin took 5 (HP 0/10)"));
    EXPECT_EQ(goblin->amountField()->text(), QStringLiteral("5")) << "the amount is kept for the next press";
    EXPECT_EQ(goblin->hpLabel()->text(), QStringLiteral("HP 0 / 10"));
    EXPECT_TRUE(goblin->deathRow()->isVisible());
    EXPECT_TRUE(goblin->savesRow()->isVisible());
    EXPECT_NEAR(opacity(goblin), 0.72, 1e-9);
    // The fade covers the card, yet every click still reaches what lies beneath it.
    auto* success = goblin->findChild<QPushButton*>(QStringLiteral("combatantSuccess"));
    ASSERT_NE(success, nullptr);
    // childAt returns the topmost visible child that accepts the mouse. If the fade layer took
    // mouse events, it would be returned here instead of the button.
    EXPECT_EQ(goblin->childAt(success->mapTo(goblin, success->rect().center())), success);

    // One press more than there are marks: the fourth failure must leave the count at 3, both on
    // the card and in the store.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(press(goblin, "combatantFailure"));
    ASSERT_TRUE(press(goblin, "combatantSuccess"));
    EXPECT_EQ(goblin->failureMarks()->count(), 3);
    EXPECT_EQ(goblin->successMarks()->count(), 1);
    EXPECT_EQ(stored(QStringLiteral("Goblin")).deathSavesFail, 3);

    // Healing keeps the marks, hidden until down again.
    ASSERT_TRUE(press(goblin, "combatantPlus"));
    // One point of healing, 0 to 1, is enough to end the downed state and the fade.
    EXPECT_FALSE(goblin->deathRow()->isVisible());
    EXPECT_EQ(stored(QStringLiteral("Goblin")).deathSavesFail, 3);
    EXPECT_DOUBLE_EQ(opacity(goblin), 1.0);
    // Back from 1 to 0: the three failures reappear, since they stayed stored while the row was
    // hidden.
    ASSERT_TRUE(press(goblin, "combatantMinus"));
    EXPECT_EQ(goblin->failureMarks()->count(), 3);
    ASSERT_TRUE(press(goblin, "combatantResetSaves"));
    EXPECT_EQ(goblin->failureMarks()->count(), 0);
    // The reset was pressed after the minus, yet the last two lines are the heal and the hit, so
    // resetting the saves adds no line.
    EXPECT_EQ(log().mid(log().size() - 2),
              (QStringList{"R1 Goblin healed 1 (HP 1/10)", "R1 Goblin took 1 (HP 0/10)"}));
}

// The card paints its texts and badges itself: each state shows what it should where a
// label or badge stood, and a screen reader hears the same from the card.
TEST_F(CombatantCardTest, EachStatePaintsAndSaysItsTexts)
{
    // Ada has the higher initiative, so she takes place 0 and holds the first turn.
    fight({{QStringLiteral("Ada"), 15, 20, 20}, {QStringLiteral("Orc"), 10, 4, 15}});
    change(QStringLiteral("Orc"), [](auto& c) {
        c.hp = 0;
        c.deathSavesFail = 2;
        c.isHidden = true;
        c.conditions = QStringLiteral(R"(["Prone","Hexed"])");
    });
    // What one card lets a user read, with an empty string for a spot that is not visible.
    struct Shown
    {
        QString name, turn, hidden, source, ac, hp, badges, description;
        bool operator==(const Shown&) const = default;
    };
    // Collects the card's texts as seen. A badge that is in the list but not visible becomes
    // "(unseen)" rather than being dropped, so it breaks the comparison instead of slipping
    // through.
    const auto shown = [](CombatantCard* c) {
        QStringList badges;
        for (const CardSpot* badge : c->conditionBadges())
            badges << (badge->isVisible() ? badge->text() : QStringLiteral("(unseen)"));
        const auto seen = [](const CardSpot* spot) { return spot->isVisible() ? spot->text() : QString(); };
        return Shown{seen(c->nameLabel()),   seen(c->turnBadge()), seen(c->hiddenBadge()),
                     seen(c->sourceLabel()), seen(c->acLabel()),   seen(c->hpLabel()),
                     badges.join(QLatin1Char(',')),
                     c->accessibleName() + QStringLiteral(": ") + c->accessibleDescription()};
    };
    // Compares text by text rather than as a whole, so a failure names the one that differs, and
    // the trace names the combatant.
    const auto check = [&](int at, const Shown& expected) {
        SCOPED_TRACE(expected.name.toStdString());
        const Shown now = shown(card(at));
        EXPECT_EQ(now.name, expected.name);
        EXPECT_EQ(now.turn, expected.turn);
        EXPECT_EQ(now.hidden, expected.hidden);
        EXPECT_EQ(now.source, expected.source);
        EXPECT_EQ(now.ac, expected.ac);
        EXPECT_EQ(now.hp, expected.hp);
        EXPECT_EQ(now.badges, expected.badges);
        EXPECT_EQ(now.description, expected.description);
    };
    check(0, {"Ada", "Turn", "", "Custom", "AC 12", "HP 20 / 20", "", "Ada: Turn, Custom, AC 12, HP 20 / 20"});
    // Being down adds the death saves to the description. They stand between the HP and the
    // conditions, and the successes are said even at 0.
    check(1, {"Orc", "", "Hidden", "Custom", "AC 12", "HP 0 / 15", "Prone,Hexed",
              "Orc: Hidden, Custom, AC 12, HP 0 / 15, Death saves: 0 successes, 2 failures, "
              "Conditions: Prone, Hexed"});

    // In place: the turn passes, a condition goes, HP comes back.
    CombatantCard* orc = card(1);
    // Passes the turn from Ada to Orc, so the "Turn" badge has to leave one card and appear on the
    // other.
    page->nextTurn();
    change(QStringLiteral("Orc"), [](auto& c) {
        c.hp = 6;
        c.conditions = QStringLiteral(R"(["Hexed"])");
    });
    // The same object must still stand at this place: the card is updated, not rebuilt.
    ASSERT_EQ(card(1), orc);
    check(0, {"Ada", "", "", "Custom", "AC 12", "HP 20 / 20", "", "Ada: Custom, AC 12, HP 20 / 20"});
    // The change did not touch the two failures; at 6 HP the description simply leaves the saves
    // out.
    check(1, {"Orc", "Turn", "Hidden", "Custom", "AC 12", "HP 6 / 15", "Hexed",
              "Orc: Turn, Hidden, Custom, AC 12, HP 6 / 15, Conditions: Hexed"});

    // Its texts are no widgets of their own, save those of its fields.
    for (CombatantCard* each : page->roster()->rows()) {
        EXPECT_TRUE(each->findChildren<AppBadge*>().isEmpty());
        for (const TextLabel* label : each->findChildren<TextLabel*>()) {
            bool inField = false;
            // Climbs from the label towards the card and stops at the first text field or at the
            // card itself. The label is a descendant of the card, so the walk cannot run past it
            // to null.
            for (const QWidget* w = label->parentWidget(); w != each && !inField; w = w->parentWidget())
                inField = qobject_cast<const AppTextField*>(w) != nullptr;
            EXPECT_TRUE(inField) << label->text().toStdString();
        }
    }
}

TEST_F(CombatantCardTest, HealingStopsAtTheCapButLogsTheAsk)
{
    // One point below the maximum: the first press goes from 9998 to 9999, the second changes
    // nothing but is logged all the same.
    fight({{QStringLiteral("Giant"), 10, 9998, 9999}});
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(press(card(0), "combatantPlus"));
    EXPECT_EQ(stored(QStringLiteral("Giant")).hp, 9999);
    EXPECT_EQ(log().mid(log().size() - 2),
              (QStringList{"R1 Giant healed 1 (HP 9999/9999)", "R1 Giant healed 1 (HP 9999/9999)"}));
    // Presses faster than the store's news each count.
    ASSERT_TRUE(press(card(0), "combatantMinus"));
    // These two calls follow each other without a settle. Each must build on the one before: 9998,
    // 9997, 9996. Counting twice from the HP last shown would end at 9997.
    card(0)->adjust(-1, QStringLiteral("took"));
    card(0)->adjust(-1, QStringLiteral("took"));
    settle();
    EXPECT_EQ(stored(QStringLiteral("Giant")).hp, 9996);
    EXPECT_EQ(log().last(), QStringLiteral("R1 Giant took 1 (HP 9996/9999)"));
    // A number past 64 bits does not read: nothing happens.
    amount(card(0), QStringLiteral("1234567890123456789012345"));
    ASSERT_TRUE(press(card(0), "combatantDamage"));
    EXPECT_EQ(stored(QStringLiteral("Giant")).hp, 9996);
}

// The panel rewrites the stored JSON list on each click. Conditions already in the list must
// survive that, and a condition switched on goes to the end.
TEST_F(CombatantCardTest, ConditionsToggleFromThePanel)
{
    fight({{QStringLiteral("Bram"), 10, 5, 10}});
    // Hexed is set through the store, not the panel, and has to outlive Prone being switched on
    // and off.
    change(QStringLiteral("Bram"), [](auto& c) { c.conditions = QStringLiteral(R"(["Hexed"])"); });
    CombatantCard* bram = card(0);
    ASSERT_EQ(bram->conditionBadges().size(), 1);
    EXPECT_EQ(bram->conditionBadges().front()->text(), QStringLiteral("Hexed"));
    EXPECT_FALSE(bram->conditionsPanel()->isVisible());
    ASSERT_TRUE(press(bram, "combatantConditions"));
    ASSERT_TRUE(bram->conditionsPanel()->isVisible());
    ASSERT_EQ(bram->conditionButtons().size(), 15);

    ASSERT_TRUE(test::click(conditionButton(bram, QStringLiteral("Prone"))));
    EXPECT_EQ(stored(QStringLiteral("Bram")).conditions, QStringLiteral(R"(["Hexed","Prone"])"));
    // The style variant is how a toggle shows its state: filled while the condition is on,
    // outlined while it is off.
    EXPECT_EQ(conditionButton(bram, QStringLiteral("Prone"))->property("variant").toString(),
              QStringLiteral("filled"));
    EXPECT_EQ(bram->conditionBadges().size(), 2);
    ASSERT_TRUE(test::click(conditionButton(bram, QStringLiteral("Prone"))));
    EXPECT_EQ(stored(QStringLiteral("Bram")).conditions, QStringLiteral(R"(["Hexed"])"));
    EXPECT_EQ(conditionButton(bram, QStringLiteral("Prone"))->property("variant").toString(),
              QStringLiteral("outlined"));

    // Text that does not parse counts as no conditions, and the row that holds the badges is
    // hidden with them. The next click replaces the unreadable text with a proper list of one.
    change(QStringLiteral("Bram"), [](auto& c) { c.conditions = QStringLiteral("not json"); });
    EXPECT_TRUE(bram->conditionBadges().isEmpty());
    EXPECT_FALSE(bram->findChild<QWidget*>(QStringLiteral("combatantConditionBadges"))->isVisible());
    ASSERT_TRUE(test::click(conditionButton(bram, QStringLiteral("Stunned"))));
    EXPECT_EQ(stored(QStringLiteral("Bram")).conditions, QStringLiteral(R"(["Stunned"])"));
}

TEST_F(CombatantCardTest, InitiativeBoxRestoresWhatDoesNotRead)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20}, {QStringLiteral("Bram"), 10, 20, 20}});
    // Created after fight(), so the writes that set up the encounter are not counted.
    test::ChangeCounter changes(db());
    // This box belongs to place 0, not to Ada; once she is re-sorted at the end, it shows Bram's
    // initiative.
    QLineEdit* box = card(0)->initiativeBox()->lineEdit();
    EXPECT_EQ(box->text(), QStringLiteral("15"));
    // Only a leading minus and digits go in.
    retypeInit(card(0), QStringLiteral("+a-"));
    EXPECT_EQ(box->text(), QStringLiteral("-")) << "only the minus passes, at the start";
    // A lone minus is no number, so leaving the box brings back 15.
    ASSERT_TRUE(test::click(card(1)->amountField()->lineEdit())); // focus leaves the box
    EXPECT_EQ(box->text(), QStringLiteral("15"));
    // Retyping the stored value and confirming it must not cause a write.
    retypeInit(card(0), QStringLiteral("15"));
    enter(box);
    retypeInit(card(0), QString());
    enter(box);
    EXPECT_EQ(box->text(), QStringLiteral("15"));
    // All digits, so the filter lets them in, but the value is far too large for an integer and 15
    // returns.
    retypeInit(card(0), QStringLiteral("99999999999999999999"));
    enter(box);
    EXPECT_EQ(box->text(), QStringLiteral("15"));
    // Covers all four attempts above: the lone minus, the unchanged 15, the empty box and the
    // oversized number.
    EXPECT_EQ(changes.take(), 0) << "nothing written";
    retypeInit(card(0), QStringLiteral("-2"));
    enter(box);
    EXPECT_EQ(stored(QStringLiteral("Ada")).initiative, -2);
    // -2 is below Bram's 10, so Ada now stands second.
    EXPECT_EQ(card(1)->combatant().name, QStringLiteral("Ada")) << "re-sorted";
}

// Cards stay at their places while combatants move between them, so input meant for one creature
// must be dropped when the place changes hands.
TEST_F(CombatantCardTest, TypedAmountNeverFollowsAnotherCreature)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20}, {QStringLiteral("Bram"), 10, 20, 20}});
    // Three things are set on Bram's card before he moves: a typed amount, an open conditions
    // panel and a new initiative. With 18 against Ada's 15 he goes to place 0.
    amount(card(1), QStringLiteral("7"));
    ASSERT_TRUE(press(card(1), "combatantConditions"));
    retypeInit(card(1), QStringLiteral("18"));
    enter(card(1)->initiativeBox()->lineEdit());
    EXPECT_EQ(card(0)->combatant().name, QStringLiteral("Bram"));
    EXPECT_EQ(card(1)->combatant().name, QStringLiteral("Ada"));
    // The 7 does not travel with Bram to his new place either.
    EXPECT_EQ(card(0)->amountField()->text(), QString());
    EXPECT_EQ(card(1)->amountField()->text(), QString()) << "the place's amount empties for its new occupant";
    EXPECT_FALSE(card(1)->conditionsOpen());
    // The boxes, unlike the amounts, are refilled from whoever now stands there, including the box
    // that has just been typed in.
    EXPECT_EQ(card(0)->initiativeBox()->text(), QStringLiteral("18"));
    EXPECT_EQ(card(1)->initiativeBox()->text(), QStringLiteral("15"));
    // A press now lands on whoever the card shows.
    amount(card(1), QStringLiteral("3"));
    ASSERT_TRUE(press(card(1), "combatantDamage"));
    // 20 - 3 = 17 for Ada, who now holds the place; Bram, for whom the card was first used, keeps
    // his 20.
    EXPECT_EQ(stored(QStringLiteral("Ada")).hp, 17);
    EXPECT_EQ(stored(QStringLiteral("Bram")).hp, 20);
}

TEST_F(CombatantCardTest, TypingSurvivesAnotherCardsWrite)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20}, {QStringLiteral("Bram"), 10, 20, 20}});
    QLineEdit* box = card(1)->initiativeBox()->lineEdit();
    // Typed but not confirmed, so the store still holds 10 for Bram.
    retypeInit(card(1), QStringLiteral("1"));
    ASSERT_TRUE(box->hasFocus());
    // Bram's own initiative changes elsewhere while the box is being typed in.
    change(QStringLiteral("Ada"), [](auto& c) { c.hp = 3; });
    // 11 stays below Ada's 15, so the order holds and the card keeps showing Bram. A move would
    // clear the box for a different reason.
    change(QStringLiteral("Bram"), [](auto& c) { c.initiative = 11; });
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->cursorPosition(), 1);
    // Without focus the box follows.
    ASSERT_TRUE(test::click(card(1)->amountField()->lineEdit()));
    // The typed 1 wins over the 11 written in the meantime, because losing the focus commits the
    // box.
    EXPECT_EQ(stored(QStringLiteral("Bram")).initiative, 1) << "leaving the box stores it";
    // Again below 15, so Bram stays on this card and the box can be compared directly.
    change(QStringLiteral("Bram"), [](auto& c) { c.initiative = 4; });
    EXPECT_EQ(box->text(), QStringLiteral("4"));
}

// The share of the bar is current over maximum HP, which has no sensible value here: 5 / 0 is a
// division by zero and 5 / -4 would be negative. Both must give 0, while the label still shows the
// stored numbers.
TEST_F(CombatantCardTest, MaxHpZeroShowsAnEmptyBar)
{
    fight({{QStringLiteral("Wisp"), 10, 5, 0}, {QStringLiteral("Shade"), 9, 5, -4}});
    EXPECT_EQ(card(0)->hpLabel()->text(), QStringLiteral("HP 5 / 0"));
    EXPECT_DOUBLE_EQ(card(0)->hpBar()->share(), 0.0);
    EXPECT_EQ(card(1)->hpLabel()->text(), QStringLiteral("HP 5 / -4"));
    EXPECT_DOUBLE_EQ(card(1)->hpBar()->share(), 0.0);
}

// Walks one combatant through dismissal, a partial edit, extreme values, a clamp and a refused
// save. Each step starts from what the one before it stored.
TEST_F(CombatantCardTest, EditStoresOnlyOnSave)
{
    fight({{QStringLiteral("Goblin"), 10, 7, 7}});
    const auto openEdit = [this] {
        // EXPECT rather than ASSERT, since a lambda that returns a value cannot contain a fatal
        // assertion.
        EXPECT_TRUE(press(card(0), "combatantEdit"));
        return get<CombatantEditDialog>(QStringLiteral("combatantEditDialog"));
    };
    CombatantEditDialog* dialog = openEdit();
    ASSERT_EQ(dialog->hpField()->text(), QStringLiteral("7"));
    // Leaves two edits pending, an emptied HP and a changed initiative, for Escape to discard.
    test::clearText(dialog->hpField()->lineEdit());
    test::typeText(dialog->initiativeField()->lineEdit(), QStringLiteral("5"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    EXPECT_EQ(stored(QStringLiteral("Goblin")).initiative, 10) << "Escape stores nothing";

    dialog = openEdit();
    test::clearText(dialog->hpField()->lineEdit());
    test::clearText(dialog->nameField()->lineEdit());
    // The markup must come back as typed; the card is to show the tags as text, not as bold type.
    test::typeText(dialog->nameField()->lineEdit(), QStringLiteral("<b>Boss</b>"));
    test::click(dialog->hiddenItem());
    ASSERT_TRUE(click(QStringLiteral("editCombatantSave")));
    // The lookup needs the new name, because the save has renamed the combatant.
    Combatant boss = stored(QStringLiteral("<b>Boss</b>"));
    EXPECT_EQ(boss.hp, 7) << "an emptied HP keeps the stored one";
    EXPECT_TRUE(boss.isHidden);
    EXPECT_TRUE(card(0)->hiddenBadge()->isVisible());
    EXPECT_EQ(card(0)->nameLabel()->text(), QStringLiteral("<b>Boss</b>"));

    dialog = openEdit();
    test::clearText(dialog->hpField()->lineEdit());
    // The form accepts what the buttons do not: HP below zero, where damage stops at 0, and a
    // maximum above 9999. HP of -12 counts as down, just as 0 does.
    test::typeText(dialog->hpField()->lineEdit(), QStringLiteral("-12"));
    test::clearText(dialog->maxHpField()->lineEdit());
    test::typeText(dialog->maxHpField()->lineEdit(), QStringLiteral("20000"));
    ASSERT_TRUE(click(QStringLiteral("editCombatantSave")));
    boss = stored(QStringLiteral("<b>Boss</b>"));
    EXPECT_EQ(boss.hp, -12);
    EXPECT_EQ(boss.maxHp, 20000);
    EXPECT_TRUE(card(0)->deathRow()->isVisible());

    // Current and maximum come from one form: the current one never ends above the maximum.
    dialog = openEdit();
    test::clearText(dialog->hpField()->lineEdit());
    // 50 against a maximum of 40 is stored as 40 of 40.
    test::typeText(dialog->hpField()->lineEdit(), QStringLiteral("50"));
    test::clearText(dialog->maxHpField()->lineEdit());
    test::typeText(dialog->maxHpField()->lineEdit(), QStringLiteral("40"));
    ASSERT_TRUE(click(QStringLiteral("editCombatantSave")));
    boss = stored(QStringLiteral("<b>Boss</b>"));
    EXPECT_EQ(boss.hp, 40);
    EXPECT_EQ(boss.maxHp, 40);

    // A number too large to keep stays in its field, which says so; Save stores nothing.
    dialog = openEdit();
    test::clearText(dialog->maxHpField()->lineEdit());
    test::typeText(dialog->maxHpField()->lineEdit(), QStringLiteral("99999999999999999999"));
    EXPECT_EQ(fieldError(dialog->maxHpField()), QStringLiteral("This number is too large."));
    ASSERT_TRUE(click(QStringLiteral("editCombatantSave")));
    EXPECT_NE(find<CombatantEditDialog>(QStringLiteral("combatantEditDialog")), nullptr) << "still open";
    // Still the 40 from the previous save; the refused one must not have written part of the form.
    EXPECT_EQ(stored(QStringLiteral("<b>Boss</b>")).maxHp, 40);
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    // The whole log is compared, so neither the saves that changed HP nor the inserts in fight()
    // have added a line.
    EXPECT_EQ(log(), QStringList{QStringLiteral("R1 Encounter started")}) << "editing writes no line";
}

// The "Turn" marker stays with the combatant who has it while others join and leave; when
// that one leaves, the turn passes on and the log says to whom (a round later past the end).
TEST_F(CombatantCardTest, TheTurnStaysWithItsCombatantAsTheRosterChanges)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20},
           {QStringLiteral("Bram"), 10, 20, 20},
           {QStringLiteral("Cyl"), 5, 9, 9}});
    page->nextTurn();
    settle();
    ASSERT_TRUE(card(1)->isCurrent());
    // Joins the names of all cards that are marked, so two markers at once, or none, would fail
    // the comparison as well as a wrong one.
    const auto marked = [this] {
        QStringList current;
        for (CombatantCard* each : page->roster()->rows()) {
            if (each->isCurrent() && each->turnBadge()->isVisible())
                current << each->combatant().name;
        }
        return current.join(QLatin1Char(','));
    };
    const auto cardOf = [this](const QString& name) -> CombatantCard* {
        for (CombatantCard* c : page->roster()->rows()) {
            if (c->combatant().name == name)
                return c;
        }
        return nullptr;
    };
    // The cases run in order on one encounter, each starting from the roster the previous one
    // left.
    struct Case
    {
        const char* who;
        int joinsAt; // the initiative typed into "Add combatant"; 0 presses the card's Remove
        const char* marked;
        std::int64_t round;
        const char* lastLines;
    };
    // After both have joined, the order is Eve 25, Ada 15, Bram 10, Cyl 5, Fen 1. Removing Ada and
    // Cyl leaves Eve, Bram, Fen. When Bram goes, Fen is next in line; when Fen goes, nobody
    // follows, so the turn wraps to Eve and round 2 begins.
    const Case cases[] = {
        {"Eve", 25, "Bram", 1, "R1 Eve joined (Initiative 25, HP 7/7)"},
        {"Fen", 1, "Bram", 1, "R1 Fen joined (Initiative 1, HP 7/7)"},
        {"Ada", 0, "Bram", 1, "Removed Ada"},
        {"Cyl", 0, "Bram", 1, "Removed Cyl"},
        {"Bram", 0, "Fen", 1, "Removed Bram|R1 Fen\u2019s turn"},
        {"Fen", 0, "Eve", 2, "Removed Fen|R2 Eve\u2019s turn"},
    };
    for (const Case& c : cases) {
        const QString who = QString::fromUtf8(c.who);
        SCOPED_TRACE(c.who);
        // Remembering the length lets the check below look at exactly the lines this case added,
        // so an extra line fails it too.
        const qsizetype linesBefore = log().size();
        // 0 stands for a removal, so no case here can join with an initiative of 0.
        if (c.joinsAt != 0) {
            AddCombatantCard* add = page->sidebar()->addCard();
            add->nameField()->setText(who);
            add->initiativeField()->setText(QString::number(c.joinsAt));
            ASSERT_TRUE(click(QStringLiteral("foeAdd")));
        } else {
            // The card is found by name at this moment, because earlier joins and removals have
            // shifted the places.
            CombatantCard* target = cardOf(who);
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(press(target, "combatantRemove"));
        }
        settle();
        EXPECT_EQ(marked(), QString::fromUtf8(c.marked));
        EXPECT_EQ(page->shownEncounter()->round, c.round);
        EXPECT_EQ(log().mid(linesBefore).join(QLatin1Char('|')), QString::fromUtf8(c.lastLines));
    }
}

// The turn belongs to whoever holds it: a new initiative (typed in the box or saved in the
// dialog) re-sorts the roster and the "Turn" marker goes along, with no turn line logged.
TEST_F(CombatantCardTest, TheTurnStaysWithItsCombatantThroughAReSort)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20},
           {QStringLiteral("Bram"), 10, 20, 20},
           {QStringLiteral("Cyl"), 5, 9, 9}});
    page->nextTurn();
    settle();
    ASSERT_TRUE(card(1)->isCurrent());
    // Taken after the first turn has passed, so the final comparison covers only what the re-sorts
    // add.
    const QStringList linesBefore = log();
    const auto cardOf = [this](const QString& name) -> CombatantCard* {
        for (CombatantCard* c : page->roster()->rows()) {
            if (c->combatant().name == name)
                return c;
        }
        return nullptr;
    };
    struct Case
    {
        const char* who;
        int initiative;
        bool dialog;
    };
    // Bram's place moves 1, 0, 2, 2, 1, 0. At 20 he leads, at 1 he is last, and Cyl at 18 only
    // swaps with Ada. Ada at -3 drops below his 1, and at 19 he passes Cyl. The stored turn index
    // has to follow each step.
    const Case cases[] = {
        {"Bram", 20, false}, // the current one moves to the top
        {"Bram", 1, false},  // ... and to the bottom
        {"Cyl", 18, false},  // another one passes it
        {"Ada", -3, true},   // another one drops behind it, through the dialog
        {"Bram", 19, true},  // the current one, through the dialog
    };
    for (const Case& c : cases) {
        const QString who = QString::fromUtf8(c.who);
        // Looked up in each round, since the combatant may stand on another card after the
        // previous re-sort.
        CombatantCard* target = cardOf(who);
        ASSERT_NE(target, nullptr) << c.who;
        if (c.dialog) {
            ASSERT_TRUE(press(target, "combatantEdit"));
            auto* dialog = get<CombatantEditDialog>(QStringLiteral("combatantEditDialog"));
            test::clearText(dialog->initiativeField()->lineEdit());
            test::typeText(dialog->initiativeField()->lineEdit(), QString::number(c.initiative));
            ASSERT_TRUE(click(QStringLiteral("editCombatantSave")));
        } else {
            retypeInit(target, QString::number(c.initiative));
            enter(target->initiativeBox()->lineEdit());
        }
        settle();
        // Stops here if the new initiative was not stored; without a re-sort, the marker checks
        // below would prove nothing.
        ASSERT_EQ(stored(who).initiative, c.initiative) << c.who;
        QStringList current;
        for (CombatantCard* each : page->roster()->rows()) {
            if (each->isCurrent() && each->turnBadge()->isVisible())
                current << each->combatant().name;
        }
        EXPECT_EQ(current, QStringList{QStringLiteral("Bram")}) << c.who << " to " << c.initiative;
        const std::vector<Combatant> order = roster();
        // The position in the store's own order is what turnIndex must match. A missing Bram would
        // give the roster's size, which is no valid turn.
        const auto bram = std::find_if(order.begin(), order.end(),
                                       [](const Combatant& x) { return x.name == QStringLiteral("Bram"); });
        EXPECT_EQ(page->shownEncounter()->turnIndex, bram - order.begin()) << "stored with the marker";
        EXPECT_EQ(page->shownEncounter()->round, 1);
    }
    EXPECT_EQ(log(), linesBefore) << "the turn did not change hands";
}

// An ended encounter can still be opened to read. Its cards lose their controls and lock the
// initiative box, but keep showing who is down.
TEST_F(CombatantCardTest, InactiveEncounterShowsNoControls)
{
    fight({{QStringLiteral("Ada"), 15, 0, 20}});
    page->endEncounter();
    // Ending comes before opening again, and the card is fetched only after both, so the test
    // looks at the ended encounter's own row.
    page->openEncounter(uuid);
    settle();
    CombatantCard* ada = card(0);
    EXPECT_FALSE(ada->isLive());
    EXPECT_FALSE(ada->controls()->isVisible());
    EXPECT_FALSE(ada->initiativeBox()->lineEdit()->isEnabled());
    EXPECT_TRUE(ada->deathRow()->isVisible());
}

// Pushing writes a combatant's HP back to the character or NPC it was made from, found through the
// uuid stored with it.
TEST_F(CombatantCardTest, PushReportsInASnackBar)
{
    fight({});
    SheetData sheet;
    const Character ada = db().createCharacter(false, QStringLiteral("Ada"), sheet);
    // Data that cannot be parsed, so a push has nothing it could update.
    const Npc orc = db().createNpc(QStringLiteral("Orc"), QStringLiteral("{broken"));
    // 20000 is above the 9999 that a sheet takes; the check below expects the capped number.
    db().addCombatant(uuid, QStringLiteral("Ada"), QStringLiteral("character"), 15, 12, 20000, 31, false,
                      ada.uuid);
    db().addCombatant(uuid, QStringLiteral("Orc"), QStringLiteral("npc"), 10, 12, 4, 15, false, orc.uuid);
    db().addCombatant(uuid, QStringLiteral("Wolf"), QStringLiteral("custom"), 5, 12, 4, 15);
    settle();
    // Wolf is custom and has no source to push to. The button is there, so the call is sound, but
    // it is hidden.
    EXPECT_FALSE(button(card(2), "combatantPush")->isVisible());
    ASSERT_TRUE(press(card(0), "combatantPush"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Pushed HP to Ada"));
    EXPECT_EQ(SheetData::decode(db().characterByUuid(ada.uuid)->sheetJson).toJson()["combat"]["hp"], 9999);
    advance(std::chrono::milliseconds(4500)); // the first snack bar has gone
    ASSERT_TRUE(press(card(1), "combatantPush"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Could not push HP to Orc: its NPC data is not readable."));
    // The failed push must leave the unreadable text as it was, not replace it with a fresh
    // record.
    EXPECT_EQ(db().activeNpcs().front().dataJson, QStringLiteral("{broken"));
    // A single line contains "Pushed", so the attempt on Orc was not logged as done.
    EXPECT_EQ(log().filter(QStringLiteral("Pushed")), QStringList{QStringLiteral("Pushed HP to Ada")});
}

// A card's buttons copy the pictures they keep. Each state a button can be in looks as a plain
// theme button drawn in its place on the card does, however the button came to it: a picture
// kept from before the change would show here.
TEST_F(CombatantCardTest, KeptButtonPicturesLookAsTheStyleDrawsThem)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20}, {QStringLiteral("Bram"), 10, 20, 20}});
    test::finishAnimations(&window());
    CombatantCard* target = card(1);
    // The cast proves that the card uses the button that keeps pictures, and gives access to its
    // draw counter.
    auto* kept = qobject_cast<KeptPictureButton*>(button(target, "combatantEdit"));
    ASSERT_NE(kept, nullptr);
    // A plain button as the design system makes it, on the same row of the same card.
    QPushButton* plain = appButton(QStringLiteral("Edit"), {.size = ButtonSize::Small});
    plain->setParent(target);
    // Puts the plain button on the same row and at the same size, 40 pixels in from the card's
    // right edge. It is in no layout, so it has to be placed again whenever the kept button may
    // have moved or grown.
    const auto place = [&] {
        const QPoint at = kept->mapTo(target, QPoint(0, 0));
        plain->setGeometry(QRect(QPoint(target->width() - 40 - kept->width(), at.y()), kept->size()));
        plain->show();
    };
    place();
    settle();
    const auto pictures = [&] {
        test::finishAnimations(&window());
        place();
        // The card over the roster's surface it stands on, as the window shows it.
        QWidget* top = target->window();
        // Both pieces are cut from one grab of the window, so they share the same moment and the
        // same card fill beneath them.
        const QImage whole = top->grab(QRect(target->mapTo(top, QPoint(0, 0)), target->size())).toImage();
        return std::make_pair(whole.copy(QRect(kept->mapTo(target, QPoint(0, 0)), kept->size())),
                              whole.copy(plain->geometry()));
    };

    // change is applied to both buttons alike; around, where given, alters their surroundings
    // once.
    struct Case
    {
        const char* what;
        std::function<void(QPushButton*)> change;
        std::function<void()> around = {};
    };
    // The states build on each other: "let go" undoes "held down", and the turn and the dark theme
    // are both checked with the plain text variant. Reordering the rows changes what is compared.
    const Case cases[] = {
        {"at rest", [](QPushButton*) {}},
        {"held down", [](QPushButton* b) { b->setDown(true); }},
        {"let go", [](QPushButton* b) { b->setDown(false); }},
        {"disabled", [](QPushButton* b) { b->setEnabled(false); }},
        {"enabled", [](QPushButton* b) { b->setEnabled(true); }},
        {"a longer text", [](QPushButton* b) { b->setText(QStringLiteral("Edit again")); }},
        {"filled", [](QPushButton* b) { setButtonVariant(b, ButtonVariant::Filled); }},
        {"plain text", [](QPushButton* b) { setButtonVariant(b, ButtonVariant::Text); }},
        {"the card's turn", [](QPushButton*) {}, [&] {
             page->nextTurn();
             settle();
         }},
        {"dark", [](QPushButton*) {}, [&] { setTheme(ThemeMode::dark); }},
        {"outlined in the dark", [](QPushButton* b) { setButtonVariant(b, ButtonVariant::Outlined); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(kept);
        c.change(plain);
        if (c.around)
            c.around();
        settle();
        // The longer text may have widened the kept button, so its counterpart takes over the size
        // before the pictures are taken.
        plain->resize(kept->size());
        const auto [shown, drawn] = pictures();
        // Two null images compare equal, so an empty grab would otherwise pass.
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, drawn);
    }
    // Confirms that the card's turn really came up, and with it the changed fill behind the
    // button.
    ASSERT_TRUE(target->isCurrent());

    // Painted again as it was, the button copies its picture: the style draws nothing.
    const int draws = kept->drawCount();
    // repaint() paints at once rather than queueing the work, so the counter can be read on the
    // next line.
    target->repaint();
    EXPECT_EQ(kept->drawCount(), draws);
}

// What each action leaves on the cards, in order: the turn's marker, a downed card's death
// saves and their buttons, the live controls. The cards themselves stay the same throughout.
TEST_F(CombatantCardTest, ActionsLeaveTheCardsInTheirStates)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20},
           {QStringLiteral("Bram"), 10, 7, 20},
           {QStringLiteral("Cyl"), 5, 9, 9}});
    // The pointers as first shown, for comparison after each action.
    const QList<CombatantCard*> cards = page->roster()->rows();
    // Writes the roster as one string, such as "Ada:turn+live Bram:live", with the parts in a
    // fixed order; a card with none of them ends at its colon.
    const auto states = [this] {
        QStringList all;
        for (CombatantCard* c : page->roster()->rows()) {
            QStringList shown;
            if (c->turnBadge()->isVisible())
                shown << QStringLiteral("turn");
            if (c->deathRow()->isVisible())
                shown << QStringLiteral("down");
            if (c->savesRow()->isVisible())
                shown << QStringLiteral("saves");
            if (c->controls()->isVisible())
                shown << QStringLiteral("live");
            all << c->combatant().name + QLatin1Char(':') + shown.join(QLatin1Char('+'));
        }
        return all.join(QLatin1Char(' '));
    };
    struct Case
    {
        const char* action;
        std::function<void()> act;
        const char* leaves;
    };
    // One continuous fight. Bram's 7 HP fall to exactly 0, the turn moves on while he is down, 3
    // points bring him back up, and the third turn change wraps from Cyl to Ada. At the end nobody
    // is down, so the cards show nothing at all.
    const Case cases[] = {
        {"opened", [] {}, "Ada:turn+live Bram:live Cyl:live"},
        {"next turn", [&] { ASSERT_TRUE(click(QStringLiteral("combatNextTurn"))); },
         "Ada:live Bram:turn+live Cyl:live"},
        {"Bram takes 7", [&] {
             amount(card(1), QStringLiteral("7"));
             ASSERT_TRUE(press(card(1), "combatantDamage"));
         },
         "Ada:live Bram:turn+down+saves+live Cyl:live"},
        {"a success for Bram", [&] { ASSERT_TRUE(press(card(1), "combatantSuccess")); },
         "Ada:live Bram:turn+down+saves+live Cyl:live"},
        {"next turn again", [&] { ASSERT_TRUE(click(QStringLiteral("combatNextTurn"))); },
         "Ada:live Bram:down+saves+live Cyl:turn+live"},
        {"Bram healed 3", [&] {
             amount(card(1), QStringLiteral("3"));
             ASSERT_TRUE(press(card(1), "combatantHeal"));
         },
         "Ada:live Bram:live Cyl:turn+live"},
        {"the round wraps", [&] { ASSERT_TRUE(click(QStringLiteral("combatNextTurn"))); },
         "Ada:turn+live Bram:live Cyl:live"},
        {"the fight ends", [&] { page->endEncounter(); page->openEncounter(uuid); }, "Ada: Bram: Cyl:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A failed ASSERT inside act leaves only that lambda; the comparison below still runs for
        // the same case.
        c.act();
        settle();
        test::finishAnimations(&window());
        EXPECT_EQ(states(), QString::fromUtf8(c.leaves));
        EXPECT_EQ(page->roster()->rows(), cards) << "the cards are updated in place";
    }
}

// The expected colours are computed from the theme's tokens, so the test pins how a look is mixed,
// not fixed colour values.
TEST_F(CombatantCardTest, LookFollowsTheState)
{
    fight({{QStringLiteral("Ada"), 15, 20, 20}, {QStringLiteral("Bram"), 10, 20, 20}});
    // A look reached through a running animation would give blended colours, so the cards must be
    // at rest before they are read.
    test::finishAnimations(&window());
    const AppTokens& tokens = tokensFor(card(0));
    const CombatantCard::Look current = card(0)->currentLook();
    EXPECT_EQ(current.borderWidth, 1.5);
    EXPECT_EQ(current.border, lerpColor(tokens.ring, tokens.border, 0.45));
    EXPECT_EQ(current.fill, lerpColor(tokens.card, tokens.primary, 0.08));
    EXPECT_EQ(card(1)->currentLook().fill, withOpacity(tokens.muted, 0.22));
    change(QStringLiteral("Bram"), [](auto& c) { c.isHidden = true; });
    // Checked before the animations are finished: the change has settled, but the fade it started
    // must still be on its way.
    QVariantAnimation* fade = card(1)->lookAnimation();
    EXPECT_EQ(fade->duration(), 160);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    test::finishAnimations(&window());
    EXPECT_EQ(card(1)->currentLook().border, withOpacity(tokens.mutedForeground, 0.55));
    EXPECT_EQ(card(1)->currentLook().borderWidth, 1.0);

    // The box and the tap buttons keep their sizes.
    EXPECT_EQ(card(0)->initiativeBox()->lineEdit()->size(), QSize(68, 48));
    // Lower bounds only, so a button may grow with its text but not shrink below a comfortable
    // target.
    EXPECT_GE(button(card(0), "combatantMinus")->width(), 44);
    EXPECT_GE(button(card(0), "combatantMinus")->height(), 38);
    // The label uses the typographic minus sign, U+2212, not the hyphen on the keyboard, so a
    // search for "-1" would not find it.
    EXPECT_EQ(button(card(0), "combatantMinus")->text(), QStringLiteral("\u22121"));
}

} // namespace
} // namespace rurevuru
