#include "features/characters/sheet/sheet_screen_fixture.h"

#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/edit/spellcasting_edit.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/play/play_block.h"
#include "features/characters/sheet/play/play_panel.h"
#include "features/characters/sheet/sheet_header.h"
#include "features/characters/sheet/view/check_row.h"
#include "features/characters/sheet/view/sheet_view_body.h"
#include "rules/rules.h"
#include "state/router_state.h"
#include "state/sheet_layout_order.h"
#include "support/ui/first_frame.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <map>
#include <optional>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// The sheet page opens in parts: what the window shows first in the click's turn, the rest
// a part a turn after that first paint, or at once when the user reaches for it.
class SheetOpeningScreenTest : public test::SheetScreenFixture
{
protected:
    static Json fighter()
    {
        return Json::parse(R"({
            "overview": {"name": "Mira", "race": "Elf", "classes": [{"name": "Fighter", "level": 5}]},
            "abilities": {"str": 16, "dex": 14, "con": 15, "int": 10, "wis": 12, "cha": 8},
            "combat": {"ac": 17, "hp": 38, "max_hp": 44, "speed": 30, "hit_dice": "5d10"},
            "skills_saves": {"saves": ["str", "con"], "proficiencies": ["athletics", "perception"]},
            "weapons": [{"name": "Longsword", "attack": "+6", "damage": "1d8+3 slashing"}]
        })");
    }

    // The sheet page from the characters list, as a row's click opens it: made out of sight,
    // it shows a few turns later; returned in the turn it shows, with no turn run since.
    CharacterSheetScreen* clickOpen(const QString& uuid)
    {
        go(QStringLiteral("/characters"));
        state().read(routerProvider).go(QStringLiteral("/characters/") + uuid);
        auto* page = qobject_cast<CharacterSheetScreen*>(currentPage());
        if (page != nullptr)
            turnUntil([page] { return page->isVisible(); });
        return page;
    }

    // The parts of the page top down: header, play panel, each section, images, sharing.
    static QList<QWidget*> parts(CharacterSheetScreen* page)
    {
        QList<QWidget*> parts{page->header(), page->playPanel()};
        for (const QString& key : defaultSheetLayoutOrder())
            parts.append(page->viewBody()->sectionSlot(key));
        parts.append(page->findChild<QWidget*>(QStringLiteral("sheetImages")));
        parts.append(page->findChild<QWidget*>(QStringLiteral("sheetSharing")));
        return parts;
    }

    // Runs the event loop a turn at a time, as a part comes a turn, until the condition holds.
    static bool turnUntil(const std::function<bool()>& condition)
    {
        QDeadlineTimer limit(5000);
        while (!condition()) {
            if (limit.hasExpired()) {
                ADD_FAILURE() << "The awaited part did not come";
                return false;
            }
            QCoreApplication::processEvents();
        }
        return true;
    }

    // The parts, by their index in `all`, that Tab reaches from the header on, each listed once
    // for each run of its controls; expects them top down, each part once.
    static QList<qsizetype> walkedParts(CharacterSheetScreen* page, const QList<QWidget*>& all)
    {
        QWidget* content = page->scrollArea()->widget();
        const auto partOf = [&all](QWidget* widget) {
            for (qsizetype i = 0; i < all.size(); ++i) {
                if (all[i] == widget || all[i]->isAncestorOf(widget))
                    return i;
            }
            return qsizetype(-1);
        };
        QWidget* first = page->header();
        QList<qsizetype> walked;
        QWidget* next = first;
        do {
            if (content->isAncestorOf(next) && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)) {
                const qsizetype part = partOf(next);
                if (part >= 0 && (walked.isEmpty() || walked.last() != part))
                    walked.append(part);
            }
            next = next->nextInFocusChain();
        } while (next != first);
        QList<qsizetype> sorted = walked;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(walked, sorted) << "Tab goes top down, each part once";
        return walked;
    }

    // Every part made and shown, and Tab going through them top down.
    void expectWhole(CharacterSheetScreen* page)
    {
        const QList<QWidget*> all = parts(page);
        for (qsizetype i = 0; i < all.size(); ++i) {
            ASSERT_NE(all[i], nullptr) << "part " << i;
            EXPECT_TRUE(all[i]->isVisible()) << "part " << i;
        }
        QWidget* content = page->scrollArea()->widget();
        const QList<qsizetype> walked = walkedParts(page, all);
        EXPECT_TRUE(walked.contains(all.size() - 1)) << "the sharing's controls are on the chain";
        EXPECT_TRUE(walked.contains(1)) << "the play panel's controls are on the chain";

        // The saves and skills, made a few lines a turn, each on the chain once, in their order.
        QStringList lines;
        for (const QString& key : abilityKeys)
            lines << QStringLiteral("save_") + key;
        for (const SkillDef& skill : skillDefs())
            lines << QStringLiteral("skill_") + skill.key;
        QStringList tabbed;
        QWidget* first = page->header();
        QWidget* next = first;
        do {
            if (qobject_cast<CheckRow*>(next) != nullptr && content->isAncestorOf(next))
                tabbed << next->objectName();
            next = next->nextInFocusChain();
        } while (next != first);
        EXPECT_EQ(tabbed, lines);
    }
};

TEST_F(SheetOpeningScreenTest, TheFirstViewComesFirstAndTheRestEndsWholeInTabOrder)
{
    startCountingWrites();
    resizeWindow(1440, 900);
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = clickOpen(uuid);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->opening());
    ASSERT_NE(page->header(), nullptr);
    EXPECT_EQ(page->playPanel(), nullptr) << "a part of its own";
    const QStringList order = defaultSheetLayoutOrder();
    EXPECT_EQ(page->viewBody()->sectionSlot(order.first()), nullptr) << "a part of its own";
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("sheetSharing")), nullptr);
    EXPECT_EQ(page->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn)
        << "held while parts come, so nothing on screen narrows";

    // A change made meanwhile, as each part makes it: parts made after it show it.
    page->sheet().combat()["hp"] = 12;
    page->sheet().skillsSaves()["saves"] = Json::array({"str", "con", "dex"});
    page->queueSave();
    // The parts come top down: the play panel, then the first sections while the last is
    // still to come.
    ASSERT_TRUE(turnUntil([page] { return page->playPanel() != nullptr && page->playPanel()->isVisible(); }));
    EXPECT_EQ(page->playPanel()->hitPointsBlock()->valueLabel()->text(), QStringLiteral("12 / 44"));
    EXPECT_EQ(page->viewBody()->sectionSlot(order.first()), nullptr);
    ASSERT_TRUE(turnUntil([page, &order] {
        QWidget* first = page->viewBody()->sectionSlot(order.first());
        return first != nullptr && first->isVisible();
    }));
    EXPECT_TRUE(page->opening());
    EXPECT_EQ(page->viewBody()->sectionSlot(order.last()), nullptr) << "below the fold: later";
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    expectWhole(page);
    EXPECT_EQ(page->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    auto* combat = get<QWidget>(QStringLiteral("sheetCombat"));
    QStringList values;
    for (MiniStat* stat : combat->findChildren<MiniStat*>())
        values << stat->valueText()->text();
    EXPECT_TRUE(values.contains(QStringLiteral("12 / 44"))) << values.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(get<CheckRow>(QStringLiteral("save_dex"))->isProficient());
    EXPECT_FALSE(get<CheckRow>(QStringLiteral("save_wis"))->isProficient());
    advance(400ms);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(uuid).hp(), 12);
}

// Opened from the list beside it or from another branch, the page is made, styled, laid out
// and its texts shaped out of sight while the page before stays: its first frame paints the
// header where it was laid out, at the page's width, with the character's name; the rest of
// the page comes only after that frame, and focus on the page left moves into the sheet.
TEST_F(SheetOpeningScreenTest, MadeOutOfSightTheFirstFramePaintsTheHeaderAsLaidOutAndTakesTheFocus)
{
    startSignedIn();
    resizeWindow(1440, 900);
    const QString uuid = createSheet(fighter());
    for (const QStringList& before :
         {QStringList{QStringLiteral("/characters")},
          QStringList{QStringLiteral("/characters"), QStringLiteral("/campaigns")}}) {
        SCOPED_TRACE(before.join(QStringLiteral(", then ")).toStdString());
        for (const QString& location : before)
            go(location);
        ASSERT_TRUE(window().findChildren<CharacterSheetScreen*>().isEmpty());
        QWidget* leaving = currentPage();
        ASSERT_NE(leaving, nullptr);
        ASSERT_NE(test::focusFirstControl(leaving), nullptr);

        state().read(routerProvider).go(QStringLiteral("/characters/") + uuid);
        const QList<CharacterSheetScreen*> made = window().findChildren<CharacterSheetScreen*>();
        ASSERT_EQ(made.size(), 1);
        CharacterSheetScreen* page = made.front();
        EXPECT_FALSE(page->isVisible()) << "made out of sight";
        EXPECT_TRUE(leaving->isVisible()) << "the page left stays while the sheet is made";

        std::optional<test::FirstFrame> frame;
        std::map<TextLabel*, QRect> beforeShow;
        for (int turn = 0; !page->isVisible() && turn < 20; ++turn) {
            if (!frame && page->scrollArea() != nullptr)
                frame.emplace(page, page->scrollArea()->widget());
            beforeShow = test::labelPlaces(page);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(page->isVisible());
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(page->playPanel(), nullptr) << "the rest comes after the first frame, not out of sight";
        ASSERT_TRUE(waitUntil([&frame] { return frame->places.has_value(); }));
        EXPECT_EQ(*frame->places, beforeShow);
        ASSERT_NE(page->header(), nullptr);
        EXPECT_GT(page->header()->width(), page->width() / 2) << "laid out at the page's width";
        EXPECT_TRUE(page->header()->title()->text().contains(QStringLiteral("Elf")))
            << page->header()->title()->text().toStdString();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(page == focused || page->isAncestorOf(focused)) << focused->metaObject()->className();

        ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
        expectWhole(page);
    }
}

// Reaching for a part still to come makes the rest at once, in the same turn.
TEST_F(SheetOpeningScreenTest, ReachingForTheRestMakesItAtOnce)
{
    startCountingWrites();
    resizeWindow(1440, 900);
    struct Case
    {
        const char* name;
        std::function<void(CharacterSheetScreen*)> reach;
    };
    const Case cases[] = {
        {"focus in the header", [](CharacterSheetScreen* page) { page->header()->menuButton()->setFocus(); }},
        {"a jump to the sharing",
         [](CharacterSheetScreen* page) { page->jumpTo(QStringLiteral("sharing")); }},
        {"scrolling, once the parts come past the window",
         [](CharacterSheetScreen* page) {
             QScrollBar* bar = page->scrollArea()->verticalScrollBar();
             ASSERT_TRUE(turnUntil([bar] { return bar->maximum() > 0; }));
             ASSERT_TRUE(page->opening());
             bar->setValue(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterSheetScreen* page = clickOpen(createSheet(fighter(), QString::fromLatin1(c.name)));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->opening());
        c.reach(page);
        EXPECT_FALSE(page->opening());
        settle();
        expectWhole(page);
    }

    // Editing begins from the whole page, and the edit body ends holding every section.
    CharacterSheetScreen* page = clickOpen(createSheet(fighter(), QStringLiteral("Edited")));
    ASSERT_NE(page, nullptr);
    page->enterEdit();
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    settle();
    ASSERT_NE(page->editBody(), nullptr);
    for (const QString& key : defaultSheetLayoutOrder())
        EXPECT_NE(page->editBody()->findChild<QWidget*>(QStringLiteral("section_") + key), nullptr)
            << key.toStdString();
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("sheetSharing")), nullptr);
    EXPECT_EQ(writes(), 0);
}

// Editing and going back make the new mode's body as the page opens: what the window shows
// first in the switch's turn, the rest a part a turn after, while typing goes on undisturbed.
TEST_F(SheetOpeningScreenTest, ASwitchOfModeMakesTheNewBodyInStepsAndEndsWholeInTabOrder)
{
    startCountingWrites();
    resizeWindow(1440, 900);
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = clickOpen(uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));

    page->enterEdit();
    EXPECT_TRUE(page->opening());
    // A change made meanwhile: the forms made after it show it.
    page->sheet().combat()["hp"] = 12;
    const QStringList order = defaultSheetLayoutOrder();
    const auto box = [page](const QString& key) {
        return page->editBody()->findChild<QWidget*>(QStringLiteral("section_") + key);
    };
    const auto formShown = [&box](const QString& key) {
        QWidget* found = box(key);
        return found != nullptr && found->isVisible() && found->layout()->count() > 0;
    };
    EXPECT_NE(box(order.last()), nullptr) << "every box is there for the jump list";
    EXPECT_EQ(page->scrollArea()->widget()->minimumHeight(), page->scrollArea()->widget()->height())
        << "the page keeps its height, and the scroll position, while forms come";
    // The forms come top down after the switch's turn.
    ASSERT_TRUE(turnUntil([&formShown, &order] { return formShown(order.first()); }));
    EXPECT_FALSE(formShown(QStringLiteral("combat")));
    ASSERT_TRUE(turnUntil([&formShown] { return formShown(QStringLiteral("combat")); }));
    EXPECT_FALSE(formShown(order[order.size() - 2])) << "below the window: later";
    EXPECT_TRUE(page->opening());

    // A field reached while forms still come brings the rest at once; typing then keeps focus,
    // caret and text, and the texts that follow the value.
    auto* str = get<AppTextField>(QStringLiteral("field_str"));
    str->lineEdit()->setFocus();
    EXPECT_FALSE(page->opening());
    str->lineEdit()->selectAll();
    QTest::keyClick(str->lineEdit(), Qt::Key_Backspace);
    typeKeepingEverything(page, str, QStringLiteral("18"));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), str->lineEdit());
    EXPECT_EQ(str->text(), QStringLiteral("18"));
    EXPECT_EQ(str->lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(get<TextLabel>(QStringLiteral("caption_str"))->text(), QStringLiteral("STR \u00b7 +4"));
    EXPECT_EQ(lineOf(QStringLiteral("field_hp"))->text(), QStringLiteral("12"));
    for (const QString& key : order)
        EXPECT_TRUE(formShown(key) || key == QLatin1String("achievements")) << key.toStdString();
    // Tab: the header, the forms top down, then the images and the sharing made before them.
    QList<QWidget*> editParts{page->header()};
    for (const QString& key : order)
        editParts.append(box(key));
    editParts.append(page->findChild<QWidget*>(QStringLiteral("sheetImages")));
    editParts.append(page->findChild<QWidget*>(QStringLiteral("sheetSharing")));
    const QList<qsizetype> walked = walkedParts(page, editParts);
    EXPECT_TRUE(walked.contains(editParts.size() - 1)) << "the sharing's controls are on the chain";
    EXPECT_EQ(page->scrollArea()->widget()->minimumHeight(), 0) << "the held height goes once whole";
    // The spellcasting form, made a piece a turn, ends whole, its controls in Tab's order top
    // down: the overrides, each level's maximum and used, then the lists' Add buttons.
    QList<QWidget*> spellStops{lineOf(QStringLiteral("field_save_dc")),
                               lineOf(QStringLiteral("field_attack_bonus"))};
    for (int level = 1; level <= SpellcastingEdit::kSlotLevels; ++level) {
        spellStops << lineOf(QStringLiteral("slotMax_%1").arg(level))
                   << lineOf(QStringLiteral("slotUsed_%1").arg(level));
    }
    spellStops << get<QPushButton>(QStringLiteral("add_cantrips"))
               << get<QPushButton>(QStringLiteral("add_spells"));
    QList<QWidget*> tabbedSpells;
    for (QWidget* next = page->header()->nextInFocusChain(); next != page->header();
         next = next->nextInFocusChain()) {
        if (spellStops.contains(next) && next->isVisible())
            tabbedSpells << next;
    }
    EXPECT_EQ(tabbedSpells, spellStops);

    // Back to the view: the same steps, and the view shows what was edited.
    page->saveEdit();
    EXPECT_FALSE(page->isEditing());
    EXPECT_TRUE(page->opening());
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    expectWhole(page);
    EXPECT_EQ(page->playPanel()->hitPointsBlock()->valueLabel()->text(), QStringLiteral("12 / 44"));
    EXPECT_EQ(get<CheckRow>(QStringLiteral("skill_athletics"))->bonusText()->text(), QStringLiteral("+7"));
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(uuid).abilityScore(QStringLiteral("str")), 18);
}

} // namespace
} // namespace rurevuru
