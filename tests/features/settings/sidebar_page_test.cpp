/*
 * Checks the editing of the sidebar's layout at two levels. The rules tests call the SidebarEdits
 * functions, which take a layout and return a changed one, to pin down index, hiding and label
 * handling. The page tests then drive the settings page, which holds a pending copy of the layout,
 * and compare three things: the copy, the stored layout and the layout the live sidebar uses. Only
 * Save or a confirmed Reset may carry a change from the page to the store. Rows are built over
 * several turns, so most tests wait for the whole page before touching one.
 */
#include "data/documents/sidebar_nav_item.h"
#include "features/screen_rig.h"
#include "features/settings/sidebar_edits.h"
#include "features/settings/sidebar_layout_row.h"
#include "features/settings/sidebar_page.h"
#include "features/shell/app_sidebar.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "widgets/app_check_item.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_text_field.h"
#include "widgets/tab_chain.h"
#include "features/settings/settings_panel_wait.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <QLineEdit>

namespace rurevuru {
namespace {

// A top-level entry that has children of its own: builder, action-guild and games by default.
const QString kGroup = QStringLiteral("experimental");

TEST(SidebarEditsRules, ReorderCountsBeforeTheRowIsTakenOutAndMovesStayInBounds)
{
    const SidebarLayout base = SidebarLayout::defaults();
    const QStringList order = base.order;
    // The indexes below are written for 15 entries: 14 is the last row and 15 the gap after it.
    ASSERT_EQ(order.size(), 15);
    struct Case
    {
        // For 2 to 5 the entry is taken out first, so gap 5 becomes index 4. Gap 15 is still valid
        // and puts the first entry last, at 14; gap 16 is past the end and changes nothing.
        int from, to, moved; // where the third argument ends, or -1 for no change
    };
    for (const Case& c : QList<Case>{{2, 5, 4}, {4, 1, 1}, {0, 15, 14}, {3, 4, 3}, {3, 3, 3}, {0, 16, -1}}) {
        const SidebarLayout after = SidebarEdits::reorderTop(base, c.from, c.to);
        if (c.moved < 0)
            EXPECT_EQ(after.order, order);
        else
            EXPECT_EQ(after.order.indexOf(order[c.from]), c.moved) << c.from << " -> " << c.to;
    }
    // A step off either end gives back the same order instead of wrapping round.
    EXPECT_EQ(SidebarEdits::moveTop(base, 0, -1).order, order);
    EXPECT_EQ(SidebarEdits::moveTop(base, 14, 1).order, order);
    EXPECT_EQ(SidebarEdits::moveTop(base, 0, 1).order.first(), order[1]);

    const QStringList children = base.childrenOf(kGroup);
    ASSERT_EQ(children, (QStringList{"builder", "action-guild", "games"}));
    EXPECT_EQ(SidebarEdits::moveChild(base, kGroup, 0, -1), base);
    EXPECT_EQ(SidebarEdits::moveChild(base, kGroup, 2, 1), base);
    // The inner call takes "games" from 2 to 1, so the outer one has to name it by its new index,
    // 1, to bring it to 0.
    const SidebarLayout moved =
        SidebarEdits::moveChild(SidebarEdits::moveChild(base, kGroup, 2, -1), kGroup, 1, -1);
    EXPECT_EQ(moved.childrenOf(kGroup), (QStringList{"games", "builder", "action-guild"}));
    EXPECT_EQ(moved.order, order) << "a child never leaves its group";
    EXPECT_EQ(base.childOrder, SidebarLayout::defaults().childOrder) << "the source stays as it was";
}

TEST(SidebarEditsRules, DashboardIsNeverHiddenAndHideAllTakesTheOtherSeventeen)
{
    const SidebarLayout base = SidebarLayout::defaults();
    EXPECT_EQ(SidebarEdits::setVisible(base, QStringLiteral("dashboard"), false), base);
    // An unknown id is ignored and doesn't end up in the hidden list.
    EXPECT_EQ(SidebarEdits::setVisible(base, QStringLiteral("no-such-entry"), false), base);
    const SidebarLayout hidden = SidebarEdits::setVisible(base, QStringLiteral("games"), false);
    EXPECT_EQ(hidden.hidden, QStringList{QStringLiteral("games")});
    EXPECT_TRUE(SidebarEdits::setVisible(hidden, QStringLiteral("games"), true).hidden.isEmpty());

    // Starts from a layout where "games" is already hidden, so the count also shows that it isn't
    // listed twice. There are 15 top-level entries and 3 children, 18 in all, and 17 without the
    // dashboard.
    const SidebarLayout none = SidebarEdits::selectAll(hidden, false);
    EXPECT_EQ(none.hidden.size(), 17);
    EXPECT_FALSE(none.hidden.contains(QStringLiteral("dashboard")));
    for (const QString& id :
         {kGroup, QStringLiteral("builder"), QStringLiteral("action-guild"), QStringLiteral("games")})
        EXPECT_TRUE(none.hidden.contains(id)) << id.toStdString();
    EXPECT_TRUE(SidebarEdits::selectAll(none, true).hidden.isEmpty());
}

TEST(SidebarEditsRules, LabelsAreNormalisedCutAt40AndEmptyRemoves)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB2"); // one character, two UTF-16 units
    struct Case
    {
        QString text;
        // The limit of 40 counts UTF-16 units, but a pair is never split. With 39 letters the
        // emoji would take units 40 and 41, so it is dropped whole and 39 remain; with 38 it ends
        // exactly at 40 and stays.
        std::optional<QString> expected; // nothing: no own label
    };
    const QList<Case> cases{
        {"  My   table ", QString("My table")},
        {"Tabs\tand\nbreaks", QString("Tabs and breaks")},
        {QString(200, QLatin1Char('x')), QString(40, QLatin1Char('x'))},
        {QString(39, QLatin1Char('y')) + emoji, QString(39, QLatin1Char('y'))},
        {QString(38, QLatin1Char('y')) + emoji, QString(38, QLatin1Char('y')) + emoji},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    // An own label is set beforehand, so the blank cases prove that it is removed and not merely
    // that none was added.
    const SidebarLayout base =
        SidebarEdits::setLabel(SidebarLayout::defaults(), QStringLiteral("calendar"), QStringLiteral("Old"));
    for (const Case& c : cases) {
        const SidebarLayout after = SidebarEdits::setLabel(base, QStringLiteral("calendar"), c.text);
        // A null pointer means the entry has no own label, which is different from having an empty
        // one.
        const QString* label = after.labels.find(QStringLiteral("calendar"));
        EXPECT_EQ(label ? std::optional<QString>(*label) : std::nullopt, c.expected) << c.text.toStdString();
    }
}

class SidebarPageTest : public test::ScreenRig
{
protected:
    void open()
    {
        go(QStringLiteral("/settings/sidebar"));
        test::waitForSettingsPanel();
        // The panel can be there before its last rows are, and looking up a late row would fail. A
        // failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(test::waitUntil([this] { return page()->whole(); }));
    }
    SidebarPage* page() { return get<SidebarPage>(QStringLiteral("SidebarPage")); }
    SidebarLayout stored() { return state().read(sidebarLayoutProvider).get(); }
    // What the sidebar on screen was last given, read from the widget to show that a save gets
    // that far.
    SidebarLayout live() { return get<AppSidebar>(QStringLiteral("appSidebar"))->inputs().layout; }
    SidebarLayoutRow* row(const QString& id)
    {
        SidebarLayoutRow* found = page()->rowFor(id);
        // Names the missing id in the test output; the result is still null.
        if (!found)
            ADD_FAILURE() << "No row for " << id.toStdString();
        return found;
    }
    bool dimmed(const QString& id)
    {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row(id)->graphicsEffect());
        // An effect may be attached but switched off, so its presence alone doesn't mean the row
        // is dimmed.
        return effect && effect->isEnabled() && qFuzzyCompare(effect->opacity(), 0.55);
    }
    // Toasts queue: the earlier ones are let go first.
    bool toastShows(const QString& text)
    {
        // At most five steps of 4.1 seconds, stopping as soon as the wanted text is up.
        for (int i = 0; i < 5 && snackBarText() != text; ++i)
            advance(std::chrono::milliseconds(4100));
        return snackBarText() == text;
    }
    // Types at the cursor without clearing the field, so text already there is kept: "Lore" and "
    // more" together make "Lore more".
    void typeName(const QString& id, const QString& text)
    {
        QLineEdit* edit = row(id)->nameField()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, text);
        settle();
    }
};

TEST_F(SidebarPageTest, RowsComeAFewATurnAndEndWholeInTabOrderWithWhatWasTypedKept)
{
    startSignedIn();
    go(QStringLiteral("/settings/sidebar"));
    // Waits only for the page itself. The open() helper would wait for every row, and the
    // half-built state checked next would be gone.
    ASSERT_TRUE(test::waitUntil([this] { return find<SidebarPage>(QStringLiteral("SidebarPage")) != nullptr; }));
    const QStringList order = stored().order;
    ASSERT_FALSE(page()->whole()) << "the rows past the first screen come in later turns";
    ASSERT_LT(page()->shownOrder().size(), order.size());
    // The rows so far must be the start of the stored order, with no gaps, whatever their number.
    ASSERT_EQ(page()->shownOrder(), order.mid(0, page()->shownOrder().size()));

    // A name typed into a row that came first stays while the rest come.
    QLineEdit* edit = row(order.first())->nameField()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Home"));
    ASSERT_TRUE(test::waitUntil([this] { return page()->whole(); }));
    settle();
    EXPECT_EQ(page()->shownOrder(), order);
    EXPECT_EQ(edit->text(), QStringLiteral("Home"));
    EXPECT_TRUE(edit->hasFocus());

    // Tab goes from the buttons above the list through every row, top down, to those below.
    const std::vector<QWidget*> stops = tabStopsWithin(page());
    // Gives a widget's place in the tab order, or the size of the list when it isn't a stop at
    // all.
    const auto at = [&stops](QWidget* w) { return std::find(stops.begin(), stops.end(), w) - stops.begin(); };
    const auto hideAll = at(get<QWidget>(QStringLiteral("sidebarHideAll")));
    const auto save = at(get<QWidget>(QStringLiteral("sidebarSave")));
    std::ptrdiff_t previous = hideAll;
    for (const QString& id : order) {
        const auto field = at(row(id)->nameField()->lineEdit());
        EXPECT_GT(field, previous) << id.toStdString();
        previous = field;
    }
    EXPECT_GT(save, previous);
    // This closes the chain: each place is greater than the one before and the last is below the
    // size, so every widget looked up was really found among the stops.
    EXPECT_LT(save, std::ptrdiff_t(stops.size()));
}

TEST_F(SidebarPageTest, HideAllArrowsAndTheGripEditACopyThatReachesTheSidebarOnlyOnSave)
{
    startSignedIn();
    open();
    const SidebarLayout start = stored();
    ASSERT_EQ(page()->shownOrder(), start.order);
    const QString first = start.order.first();
    const QString last = start.order.last();
    EXPECT_FALSE(row(first)->upButton()->isEnabled());
    EXPECT_FALSE(row(last)->downButton()->isEnabled());
    // Children are bounded by their group: "builder" is its first and "games" its last, though
    // other rows lie above and below them.
    EXPECT_FALSE(row(QStringLiteral("builder"))->upButton()->isEnabled());
    EXPECT_FALSE(row(QStringLiteral("games"))->downButton()->isEnabled());
    EXPECT_EQ(row(QStringLiteral("builder"))->grip(), nullptr) << "children are not dragged";

    AppCheckItem* dashboard = row(QStringLiteral("dashboard"))->showCheck();
    EXPECT_FALSE(dashboard->isEnabled());
    EXPECT_TRUE(dashboard->value());
    click(QStringLiteral("sidebarHideAll"));
    EXPECT_EQ(page()->layout().hidden.size(), 17);
    EXPECT_FALSE(dimmed(QStringLiteral("dashboard")));
    for (const QString& id : {kGroup, QStringLiteral("games"), QStringLiteral("calendar")})
        EXPECT_TRUE(dimmed(id)) << id.toStdString();
    // The hiding is so far only in the page's copy; neither the store nor the sidebar has seen it.
    EXPECT_TRUE(stored().hidden.isEmpty());
    EXPECT_TRUE(live().hidden.isEmpty());
    click(QStringLiteral("sidebarSelectAll"));
    EXPECT_TRUE(page()->layout().hidden.isEmpty());
    click(QStringLiteral("sidebarShow_games"));
    EXPECT_EQ(page()->layout().hidden, QStringList{QStringLiteral("games")});

    // Rows move, they are not made again.
    SidebarLayoutRow* firstRow = row(first);
    click(QStringLiteral("sidebarDown_") + first);
    EXPECT_EQ(page()->shownOrder().at(1), first);
    // The same pointer after the move: a rebuilt row would lose its focus and cursor.
    EXPECT_EQ(row(first), firstRow);
    // These buttons are named by id, not by position, so the same name works twice and takes
    // "games" from 2 to 0 within its group.
    click(QStringLiteral("sidebarUp_games"));
    click(QStringLiteral("sidebarUp_games"));
    EXPECT_EQ(page()->layout().childrenOf(kGroup).first(), QStringLiteral("games"));

    // The third row dropped below the fifth ends fifth.
    const QString third = page()->shownOrder().at(2);
    QWidget* grip = row(third)->grip();
    SidebarLayoutRow* fifth = row(page()->shownOrder().at(4));
    // Two pixels above the fifth row's bottom edge, which picks the gap below it, given in the
    // grip's coordinates because the grip receives the mouse events.
    const QPoint below = grip->mapFromGlobal(fifth->mapToGlobal(QPoint(20, fifth->height() - 2)));
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    QTest::mouseMove(grip, below);
    // The line marking the drop place has a position only during a drag; -1 stands for no line.
    EXPECT_GE(page()->dropLineY(), 0);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, below);
    settle();
    EXPECT_EQ(page()->shownOrder().indexOf(third), 4);
    EXPECT_EQ(page()->dropLineY(), -1);

    // Kept before saving, because the save ends the pending copy that the stored and live orders
    // are compared with.
    const SidebarLayout edited = page()->layout();
    EXPECT_EQ(stored(), start);
    EXPECT_EQ(live(), start);
    click(QStringLiteral("sidebarSave"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Sidebar saved."));
    EXPECT_FALSE(page()->hasPendingLayout());
    EXPECT_EQ(stored().order, edited.order);
    EXPECT_EQ(live().order, edited.order);
    // Reads the setting's own text, so the key names and the shape of the JSON are checked as well
    // as the provider's value.
    const Json written = json::parse(db().getSetting(QStringLiteral("sidebar_layout"), {}).toStdString());
    EXPECT_EQ(written["child_order"][kGroup.toStdString()][0], "games");
    EXPECT_EQ(written["hidden"], Json::array({"games"}));
}

TEST_F(SidebarPageTest, NamesAreKeptAsTypedSavedNormalisedAndOnlyResetEmptiesThem)
{
    startSignedIn();
    open();
    typeName(QStringLiteral("calendar"), QStringLiteral("  Table   notes "));
    typeName(QStringLiteral("games"), QString(60, QLatin1Char('g')));
    // The field stops at 40 as it is typed into, before the save applies its own cut.
    EXPECT_EQ(row(QStringLiteral("games"))->nameField()->text().size(), 40);
    EXPECT_EQ(row(QStringLiteral("calendar"))->nameField()->lineEdit()->placeholderText(),
              sidebarNavById(QStringLiteral("calendar"))->label);
    // A stored change meanwhile neither replaces the copy nor the typed text.
    state().read(sidebarLayoutProvider).setLayout(SidebarEdits::selectAll(SidebarLayout::defaults(), false));
    settle();
    EXPECT_TRUE(page()->layout().hidden.isEmpty());
    EXPECT_EQ(row(QStringLiteral("calendar"))->nameField()->text(), QStringLiteral("  Table   notes "));

    click(QStringLiteral("sidebarSave"));
    EXPECT_EQ(*stored().labels.find(QStringLiteral("calendar")), QStringLiteral("Table notes"));
    EXPECT_EQ(stored().labels.find(QStringLiteral("games"))->size(), 40);
    // The save writes the page's whole copy, so the hiding stored in the meantime is replaced and
    // not merged.
    EXPECT_TRUE(stored().hidden.isEmpty());

    // Clearing a name and saving brings the default label back.
    row(QStringLiteral("calendar"))->nameField()->lineEdit()->clear();
    click(QStringLiteral("sidebarSave"));
    EXPECT_EQ(stored().labels.find(QStringLiteral("calendar")), nullptr);

    // The last save left nothing pending, so a new edit is needed to see that cancelling the reset
    // keeps it.
    click(QStringLiteral("sidebarDown_dashboard"));
    click(QStringLiteral("sidebarReset"));
    ASSERT_TRUE(cancelConfirm());
    EXPECT_TRUE(page()->hasPendingLayout());
    EXPECT_EQ(row(QStringLiteral("games"))->nameField()->text().size(), 40);
    click(QStringLiteral("sidebarReset"));
    ASSERT_TRUE(confirm());
    settle();
    // The messages of the two saves may still be ahead in the queue, so the text is waited for and
    // not read at once.
    EXPECT_TRUE(toastShows(QStringLiteral("Sidebar reset to default.")));
    EXPECT_EQ(stored(), SidebarLayout::defaults());
    EXPECT_EQ(page()->shownOrder(), SidebarLayout::defaults().order);
    EXPECT_TRUE(row(QStringLiteral("games"))->nameField()->text().isEmpty());
}

TEST_F(SidebarPageTest, LeavingDropsTheCopyAndReopeningShowsTheStoredNames)
{
    startSignedIn();
    // A stored name that isn't the default, so that coming back shows the store being read again
    // and not just an empty field.
    SidebarLayout saved =
        SidebarEdits::setLabel(SidebarLayout::defaults(), QStringLiteral("calendar"), QStringLiteral("Lore"));
    state().read(sidebarLayoutProvider).setLayout(saved);
    open();
    EXPECT_EQ(row(QStringLiteral("calendar"))->nameField()->text(), QStringLiteral("Lore"));
    // Two kinds of unsaved edit, a typed name and hidden rows, since both must be gone after
    // leaving.
    typeName(QStringLiteral("calendar"), QStringLiteral(" more"));
    click(QStringLiteral("sidebarHideAll"));
    go(QStringLiteral("/settings/about"));
    test::waitForSettingsPanel();
    EXPECT_EQ(stored(), saved);
    open();
    EXPECT_EQ(row(QStringLiteral("calendar"))->nameField()->text(), QStringLiteral("Lore"));
    EXPECT_FALSE(page()->hasPendingLayout());
    EXPECT_FALSE(dimmed(QStringLiteral("calendar")));
}

} // namespace
} // namespace rurevuru
