#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "app/router_host.h"
#include "features/characters/sheet/dialogs/arrange_sections_dialog.h"
#include "features/characters/sheet/sheet_screen_model.h"
#include "features/screen_rig.h"
#include "features/settings/account_page.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_choice_grid.h"
#include "features/settings/settings_field_grid.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_panel_parts.h"
#include "features/settings/settings_panel_wait.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_sections.h"
#include "features/settings/settings_toc.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "support/ui/paint_count.h"
#include "theme/text_label.h"
#include "widgets/app_check_item.h"
#include "widgets/app_text_field.h"
#include "widgets/page_header.h"
#include "widgets/section_card.h"
#include "widgets/toc_link.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

namespace rurevuru {
namespace {

TEST(SettingsTables, SectionsAndPanelsAreFoundByTheExactIdAndFallBackToTheAccount)
{
    struct Case
    {
        QString id;
        QString section;
        QString panel;
    };
    const QList<Case> cases{
        {"account", "account", "AccountPage"},
        {"password", "password", "PasswordPage"},
        {"security", "security", "SecurityPage"},
        {"appearance", "appearance", "AppearancePage"},
        {"language", "language", "LanguagePage"},
        {"mobile", "mobile", "MobilePage"},
        {"sheet-layout", "sheet-layout", "SheetLayoutPage"},
        {"sidebar", "sidebar", "SidebarPage"},
        {"archive", "archive", "ArchivePage"},
        {"export", "export", "ExportPage"},
        {"import", "import", "ImportPage"},
        {"about", "about", "AboutPage"},
        {"", "account", "AccountPage"},
        {"Account", "account", "AccountPage"},
        {"nothing", "account", "AccountPage"},
        {"about ", "account", "AccountPage"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingsSectionById(c.id).id, c.section) << c.id.toStdString();
        const QList<SettingsPanel>& panels = settingsPanelsFor(c.id);
        ASSERT_EQ(panels.size(), 1) << c.id.toStdString();
        EXPECT_EQ(panels[0].name, c.panel) << c.id.toStdString();
    }
    // Every section has an icon of its own.
    QSet<QString> icons;
    for (const SettingsSection& section : settingsSections())
        icons.insert(section.icon);
    EXPECT_EQ(icons.size(), settingsSections().size());
}

class SettingsFrame : public test::ScreenRig
{
protected:
    void open(const QString& location)
    {
        go(location);
        if (location.startsWith(QStringLiteral("/settings")))
            test::waitForSettingsPanel();
        else
            settle();
    }
    SettingsScreen* screen() const { return page<SettingsScreen>(); }
    // Turns of the event loop, one at a time, until done holds (at most 200).
    static bool turnUntil(const std::function<bool()>& done)
    {
        for (int turn = 0; turn < 200 && !done(); ++turn)
            QCoreApplication::processEvents();
        return done();
    }
    bool shown(const char* name)
    {
        QWidget* widget = find<QWidget>(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisible();
    }
    SettingsLayout* frame() const { return screen() ? screen()->layoutFrame() : nullptr; }
    QWidget* panel() const
    {
        SettingsLayout* layout = frame();
        return layout && !layout->panels().isEmpty() ? layout->panels().front() : nullptr;
    }
    QString header() const { return frame() ? frame()->header()->description() : QString(); }
    QString highlighted() const
    {
        const QList<TocLink*>& links = frame()->toc()->links();
        for (qsizetype i = 0; i < links.size(); ++i)
            if (links[i]->isSelected())
                return settingsSections()[i].id;
        return {};
    }
};

TEST_F(SettingsFrame, TheBarePathShowsTheAccountAndOnlyTheShownPageMakesAPanel)
{
    startSignedIn();
    open(QStringLiteral("/settings"));
    EXPECT_EQ(path(), QStringLiteral("/settings/account"));
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(header(), settingsSectionById(QStringLiteral("account")).description);
    EXPECT_EQ(highlighted(), QStringLiteral("account"));
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("AccountPage"));

    // The page at /settings lies beneath the section's page and has made nothing.
    const QList<RoutePage*> stack = routerHost().navigationShell()->branch(8)->pages();
    ASSERT_EQ(stack.size(), 2);
    auto* beneath = qobject_cast<SettingsScreen*>(stack[0]);
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(beneath->section(), QStringLiteral("account"));
    EXPECT_EQ(beneath->layoutFrame(), nullptr);
    EXPECT_EQ(stack[1], screen());
}

// Opened from another page (as Ctrl+, does), the section's page is made out of sight with
// its frame and panel and shows a few turns later, the page on screen meanwhile; the bare
// page beneath comes after it and makes nothing. Settled, the panel is whole, filled and in
// Tab order.
TEST_F(SettingsFrame, OpenedFromAnotherPageItShowsInStepsAndEndsWhole)
{
    startSignedIn();
    RoutePage* before = currentPage();
    ASSERT_NE(before, nullptr);
    state().read(routerProvider).go(QStringLiteral("/settings/account"));
    PageStack* stack = routerHost().navigationShell()->branch(8);
    ASSERT_NE(stack, nullptr);
    auto* opening = qobject_cast<SettingsScreen*>(stack->top());
    ASSERT_NE(opening, nullptr);
    EXPECT_NE(opening->layoutFrame(), nullptr);
    EXPECT_FALSE(opening->isVisible());
    EXPECT_TRUE(before->isVisible());

    ASSERT_TRUE(waitUntil([opening] { return opening->isVisible(); }));
    EXPECT_EQ(screen(), opening);
    EXPECT_EQ(highlighted(), QStringLiteral("account"));
    // The frame shows first, the panel once the frame has painted, its cards a step a turn;
    // the page beneath waits for them.
    SettingsLayout* layout = opening->layoutFrame();
    EXPECT_TRUE(layout->makingPanel());
    EXPECT_TRUE(opening->opening());
    // Focus the user put in the frame meanwhile stays where it is.
    TocLink* link = layout->toc()->links().at(1);
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([layout] { return !layout->makingPanel(); }));
    EXPECT_EQ(QApplication::focusWidget(), link);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("AccountPage"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-username"))->text(), QString::fromLatin1(kUsername));
    ASSERT_TRUE(waitFor([stack] { return !stack->makingBeneath(); }));
    auto* beneath = qobject_cast<SettingsScreen*>(stack->pages().front());
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(beneath->layoutFrame(), nullptr);
    EXPECT_EQ(stack->currentWidget(), opening);

    // Whole, every card shows, and Tab goes from the contents through the panels' list into
    // the cards, top to bottom.
    for (const char* name : {"settings-username", "settings-email-alerts", "settings-delete-confirm"})
        EXPECT_TRUE(get<QWidget>(QString::fromLatin1(name))->isVisible()) << name;
    layout->toc()->links().constLast()->setFocus(Qt::TabFocusReason);
    for (const char* next :
         {"settings-panel-scroll", "settings-username", "settings-email", "settings-account-password",
          "settings-save-account", "settings-email-alerts", "settings-save-alerts", "settings-delete-confirm",
          "settings-delete-password", "settings-delete-account", "settings-export-first"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = get<QWidget>(QString::fromLatin1(next));
        if (auto* field = qobject_cast<AppTextField*>(expected))
            expected = field->lineEdit();
        EXPECT_EQ(QApplication::focusWidget(), expected) << next;
    }
}

// What the user types or ticks in the cards on screen while the panel's later cards come is
// kept as they join; the account arriving meanwhile fills only what is still empty.
TEST_F(SettingsFrame, WhatIsSetWhileThePanelComesIsKept)
{
    startSignedIn();
    open(QStringLiteral("/characters"));
    state().read(routerProvider).go(QStringLiteral("/settings/account"));
    ASSERT_TRUE(turnUntil([&] { return shown("settings-username"); }));
    EXPECT_FALSE(shown("settings-email-alerts"));
    auto* username = get<AppTextField>(QStringLiteral("settings-username"));
    username->setText(QString());
    username->lineEdit()->insert(QStringLiteral("typed"));

    ASSERT_TRUE(turnUntil([&] { return shown("settings-email-alerts"); }));
    EXPECT_EQ(find<QWidget>(QStringLiteral("settings-delete-confirm")), nullptr);
    auto* alerts = get<AppCheckItem>(QStringLiteral("settings-email-alerts"));
    ASSERT_TRUE(alerts->value());
    QTest::mouseClick(alerts, Qt::LeftButton, {}, alerts->rect().center());
    EXPECT_FALSE(alerts->value());

    ASSERT_TRUE(waitFor([this] { return frame() != nullptr && !frame()->makingPanel(); }));
    EXPECT_TRUE(shown("settings-delete-confirm"));
    EXPECT_EQ(username->text(), QStringLiteral("typed"));
    EXPECT_FALSE(alerts->value());
}

// The controls Tab should reach in a panel: every one that takes Tab, is shown and enabled,
// in reading order (top down, then left to right).
QList<QWidget*> readingOrder(QWidget* panel)
{
    QList<QWidget*> stops;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->focusProxy() == nullptr &&
            widget->isVisibleTo(panel) && widget->isEnabled())
            stops.append(widget);
    }
    std::stable_sort(stops.begin(), stops.end(), [panel](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(panel, a->rect().center());
        const QPoint pb = b->mapTo(panel, b->rect().center());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return stops;
}

// Panels whose later parts join their own card (the appearance groups, the sheet layout's rows,
// the import notes and button, the rows of language cards, the mobile cards) end up whole, and Tab goes from the contents
// through them in reading order, the controls that came later included.
TEST_F(SettingsFrame, PanelsWithPartsInsideThemEndWholeInReadingOrder)
{
    startSignedIn();
    open(QStringLiteral("/settings/account"));
    struct Case
    {
        const char* section;
        const char* lastMade; // a control of the panel's last part
        int stops;
    };
    // Appearance: 3 themes, 7 accents, the custom swatch, the hex field, Reset, 2 + 2 cards.
    // Sheet layout: 15 rows of up and down, less the first up and the last down, then Save
    // and Reset. Import: the file and Import. Language: Browser and the six languages. Mobile:
    // 3 orientations, 3 swipe checks, 2 directions, the scroll lock.
    for (const Case& c :
         {Case{"appearance", "settings-sheet-play", 17}, Case{"sheet-layout", "arrangeDown_13", 30},
          Case{"import", "settings-import", 2}, Case{"language", "settings-language-th", 7},
          Case{"mobile", "settings-lock-scroll", 9}}) {
        SCOPED_TRACE(c.section);
        click(QStringLiteral("settings-toc-") + QString::fromLatin1(c.section));
        ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
        ASSERT_NE(find<QWidget>(QString::fromLatin1(c.lastMade)), nullptr);
        const QList<QWidget*> expected = readingOrder(panel());
        EXPECT_EQ(expected.size(), c.stops);
        frame()->toc()->links().constLast()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), frame()->panelScrollArea());
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next)
                << next->objectName().toStdString() << " got "
                << QApplication::focusWidget()->objectName().toStdString();
        }
    }
}

// What changes while a panel's inside parts come shows in them as they join: a preference set
// elsewhere, a row moved before the rows below it are made.
TEST_F(SettingsFrame, WhatChangesWhileInsidePartsComeShowsInThem)
{
    startSignedIn();
    open(QStringLiteral("/settings/account"));

    click(QStringLiteral("settings-toc-appearance"));
    ASSERT_TRUE(turnUntil([&] { return shown("settings-theme-dark"); }));
    EXPECT_EQ(find<QWidget>(QStringLiteral("settings-sidebar-collapsed")), nullptr);
    click(QStringLiteral("settings-theme-dark"));
    state().read(sidebarCollapsedProvider).setCollapsed(true);
    state().read(playModeProvider).setEnabled(true);
    ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-theme-dark"))->isSelected());
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-sidebar-collapsed"))->isSelected());
    EXPECT_FALSE(get<SettingsChoiceCard>(QStringLiteral("settings-sidebar-expanded"))->isSelected());
    EXPECT_TRUE(get<SettingsChoiceCard>(QStringLiteral("settings-sheet-play"))->isSelected());

    click(QStringLiteral("settings-toc-sheet-layout"));
    ASSERT_TRUE(turnUntil([&] { return shown("arrangeDown_4"); }));
    EXPECT_EQ(find<QWidget>(QStringLiteral("arrangeRow_5")), nullptr);
    auto* list = get<ArrangeSectionsList>(QStringLiteral("sheetLayoutList"));
    const QStringList before = list->order();
    click(QStringLiteral("arrangeDown_4"));
    ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
    ASSERT_TRUE(list->whole());
    EXPECT_EQ(list->order().at(5), before.at(4));
    const auto labelOf = [](const QString& id) {
        for (const SheetSectionLabel& row : sheetSectionLabels())
            if (row.id == id)
                return row.label;
        return id;
    };
    for (int i : {4, 5, 14}) {
        QWidget* row = get<QWidget>(QStringLiteral("arrangeRow_%1").arg(i));
        EXPECT_EQ(row->findChildren<TextLabel*>().front()->text(), labelOf(list->order().at(i))) << i;
    }
    EXPECT_FALSE(get<QWidget>(QStringLiteral("arrangeDown_14"))->isEnabled());
}

TEST_F(SettingsFrame, AnIdThatNamesNoSectionShowsTheAccountHeaderHighlightAndPanel)
{
    startSignedIn();
    for (const QString& id : {QStringLiteral("nothing"), QStringLiteral("Account")}) {
        open(QStringLiteral("/settings/") + id);
        EXPECT_EQ(path(), QStringLiteral("/settings/") + id);
        EXPECT_EQ(screen()->section(), id);
        EXPECT_EQ(header(), settingsSectionById(QStringLiteral("account")).description);
        EXPECT_EQ(highlighted(), QStringLiteral("account"));
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->objectName(), QStringLiteral("AccountPage"));
    }
}

TEST_F(SettingsFrame, AnotherSectionDropsThePanelAndWhatWasTypedInIt)
{
    startSignedIn();
    open(QStringLiteral("/settings/account"));
    SettingsScreen* page = screen();
    QPointer<QWidget> first = panel();
    ASSERT_TRUE(clear(QStringLiteral("settings-username")));
    type(QStringLiteral("settings-username"), QStringLiteral("typed"));
    type(QStringLiteral("settings-account-password"), QStringLiteral("pw"));

    // Tapping the selected entry changes nothing.
    click(QStringLiteral("settings-toc-account"));
    EXPECT_EQ(panel(), first.data());
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-username"))->text(), QStringLiteral("typed"));

    click(QStringLiteral("settings-toc-password"));
    EXPECT_EQ(path(), QStringLiteral("/settings/password"));
    EXPECT_EQ(screen(), page); // the router kept the page and handed it the new section
    EXPECT_EQ(screen()->section(), QStringLiteral("password"));
    EXPECT_EQ(highlighted(), QStringLiteral("password"));
    EXPECT_EQ(header(), QStringLiteral("Choose a new password for signing in."));
    EXPECT_EQ(panel()->objectName(), QStringLiteral("PasswordPage"));
    EXPECT_TRUE(waitFor([&] { return first.isNull(); }));

    click(QStringLiteral("settings-toc-account"));
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-username"))->text(), QString::fromLatin1(kUsername));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-account-password"))->text(), QString());

    click(QStringLiteral("settings-toc-archive"));
    EXPECT_EQ(highlighted(), QStringLiteral("archive"));
    ASSERT_EQ(frame()->panels().size(), 1);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("ArchivePage"));
}

// A panel of many rows left for another is hidden and out of the column as the next shows,
// and deleted only in a later turn; the next panel still ends whole.
TEST_F(SettingsFrame, ThePanelLeftIsDeletedInATurnAfterTheNextShowed)
{
    startSignedIn();
    open(QStringLiteral("/settings/sidebar"));
    ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
    QPointer<QWidget> left = panel();
    ASSERT_EQ(left->objectName(), QStringLiteral("SidebarPage"));

    QWidget* link = get<QWidget>(QStringLiteral("settings-toc-export"));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    ASSERT_TRUE(
        turnUntil([&] { return panel() != nullptr && panel() != left.data() && panel()->isVisible(); }));
    EXPECT_EQ(panel()->objectName(), QStringLiteral("ExportPage"));
    ASSERT_FALSE(left.isNull()) << "deleted in the turn the next panel showed";
    EXPECT_TRUE(left->isHidden());
    EXPECT_FALSE(frame()->panels().contains(left.data()));

    ASSERT_TRUE(turnUntil([&] { return left.isNull(); }));
    ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
    EXPECT_EQ(frame()->panels().size(), 1);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("ExportPage"));
    EXPECT_EQ(highlighted(), QStringLiteral("export"));
}

// Counts the paints of every section card, whether made yet or not.
class CardPaints : public QObject
{
public:
    CardPaints() { qApp->installEventFilter(this); }
    ~CardPaints() override { qApp->removeEventFilter(this); }

    QHash<const QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<SectionCard*>(watched) != nullptr)
            ++paints[watched];
        return false;
    }
};

// A section change draws the panel once, laid out at its new height: never first half laid
// out and then again. A panel with later parts draws each once as it joins, below what is
// already drawn, which stays as it is; a part that joins inside the panel's own card draws
// the card again, grown, and nothing else. The panel left, deleted in a later turn where it
// lies hidden, draws nothing.
TEST_F(SettingsFrame, ASectionChangeDrawsThePanelsOnce)
{
    startSignedIn();
    open(QStringLiteral("/settings/account"));
    ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
    struct Case
    {
        const char* section;
        int columnParts; // cards of their own below the panel
        int insideParts; // joining the panel's card
    };
    for (const Case& c :
         {Case{"mobile", 0, 2}, Case{"account", 2, 0}, Case{"appearance", 0, 3}, Case{"sheet-layout", 0, 2},
          Case{"archive", 0, 1}, Case{"import", 0, 2}, Case{"language", 0, 2}, Case{"about", 0, 0}}) {
        SCOPED_TRACE(c.section);
        const QPointer<QWidget> left = panel();
        test::PaintCount counter(frame()->panelScrollArea()->widget());
        CardPaints cards;
        click(QStringLiteral("settings-toc-") + QString::fromLatin1(c.section));
        ASSERT_TRUE(waitFor([this] { return !frame()->makingPanel(); }));
        ASSERT_TRUE(waitFor([&] { return left.isNull(); }));
        settle();
        EXPECT_EQ(panel()->objectName(), settingsPanelsFor(QString::fromLatin1(c.section)).front().name);
        EXPECT_EQ(c.columnParts + c.insideParts > 0, dynamic_cast<SettingsPanelParts*>(panel()) != nullptr);
        QWidget* column = frame()->panelScrollArea()->widget();
        const QList<SectionCard*> parts = column->findChildren<SectionCard*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(parts.size(), c.columnParts);
        EXPECT_EQ(counter.paints, 1 + c.columnParts + c.insideParts);
        // Below the window, a card is not drawn yet.
        for (SectionCard* card : column->findChildren<SectionCard*>()) {
            const int joined = panel()->isAncestorOf(card) ? c.insideParts : 0;
            EXPECT_LE(cards.paints.value(card), 1 + joined) << card->titleLabel()->text().toStdString();
        }
    }
}

TEST_F(SettingsFrame, LeavingTheSettingsDropsWhatThePanelHeld)
{
    startSignedIn();
    open(QStringLiteral("/settings/password"));
    SettingsScreen* page = screen();
    type(QStringLiteral("settings-current-password"), QStringLiteral("half typed"));
    click(QStringLiteral("settings-change-password"));
    QPointer<QWidget> first = panel();
    ASSERT_TRUE(get<QWidget>(QStringLiteral("settings-password-error"))->isVisible());

    open(QStringLiteral("/characters"));
    open(QStringLiteral("/settings/password"));
    EXPECT_EQ(screen(), page) << "the page itself is kept";
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-current-password"))->text(), QString());
    EXPECT_FALSE(get<QWidget>(QStringLiteral("settings-password-error"))->isVisible());

    // Moving between sections, and the page's own redirect, are not leaving.
    EXPECT_TRUE(SettingsScreen::isSettingsPath(QStringLiteral("/settings")));
    EXPECT_TRUE(SettingsScreen::isSettingsPath(QStringLiteral("/Settings/account")));
    EXPECT_FALSE(SettingsScreen::isSettingsPath(QStringLiteral("/settingsx")));
    EXPECT_FALSE(SettingsScreen::isSettingsPath(QStringLiteral("/characters/settings")));
}

TEST_F(SettingsFrame, TheContentsStandBesideThePanelsFrom640PixelsOfBodyWidth)
{
    startSignedIn();
    SettingsLayout layout(state(), QStringLiteral("account"));
    // The body is the frame less 16 on either side.
    layout.resize(640 + 32, 800);
    layout.show();
    settle();
    ASSERT_EQ(layout.body()->width(), 640);
    EXPECT_TRUE(layout.isSideBySide());
    EXPECT_TRUE(layout.tocScrollArea()->isVisible());
    EXPECT_EQ(layout.tocScrollArea()->width(), SettingsLayout::kTocWidth);
    EXPECT_EQ(layout.panelScrollArea()->x(), SettingsLayout::kTocWidth + 16);
    EXPECT_EQ(layout.toc()->parentWidget()->parentWidget()->parentWidget(), layout.tocScrollArea());

    auto* username = layout.findChild<AppTextField*>(QStringLiteral("settings-username"));
    username->setText(QStringLiteral("kept"));
    layout.resize(639 + 32, 800);
    settle();
    ASSERT_EQ(layout.body()->width(), 639);
    EXPECT_FALSE(layout.isSideBySide());
    EXPECT_FALSE(layout.tocScrollArea()->isVisible());
    EXPECT_EQ(layout.panelScrollArea()->x(), 0);
    // One list: the contents, then 16 below them the panels.
    QWidget* column = layout.panelScrollArea()->widget();
    EXPECT_EQ(layout.toc()->parentWidget(), column);
    EXPECT_EQ(layout.panels().front()->y(), layout.toc()->geometry().bottom() + 1 + 16);
    EXPECT_EQ(username->text(), QStringLiteral("kept"));
}

TEST_F(SettingsFrame, GridsChangeShapeAtTheirWidths)
{
    start();
    auto* a = new AppTextField();
    auto* b = new AppTextField();
    SettingsFieldGrid two({a, b});
    two.resize(640, two.heightForWidth(640));
    two.show();
    settle();
    EXPECT_EQ(a->y(), b->y());
    EXPECT_EQ(a->width(), (640 - 12) / 2);
    EXPECT_EQ(b->x(), a->width() + 12);
    two.resize(639, two.heightForWidth(639));
    settle();
    EXPECT_EQ(a->width(), 639);
    EXPECT_EQ(b->y(), a->height() + 12);

    auto* single = new AppTextField();
    SettingsFieldGrid one({single});
    one.resize(1000, one.heightForWidth(1000));
    one.show();
    settle();
    EXPECT_FALSE(one.isRowAt(1000));
    EXPECT_EQ(single->width(), 1000);

    auto* first = new SettingsChoiceCard(IconId("globe"), QStringLiteral("One"), QStringLiteral("First"));
    auto* second = new SettingsChoiceCard(IconId("globe"), QStringLiteral("Two"), QStringLiteral("Second"));
    SettingsChoiceGrid grid({first, second}, 3);
    grid.resize(720, grid.heightForWidth(720));
    grid.show();
    settle();
    EXPECT_EQ(first->width(), (720 - 2 * 12) / 3);
    EXPECT_EQ(second->x(), first->width() + 12);
    EXPECT_EQ(first->y(), second->y());
    grid.resize(719, grid.heightForWidth(719));
    settle();
    EXPECT_EQ(first->width(), 719);
    EXPECT_EQ(second->y(), first->height() + 12);
}

} // namespace
} // namespace rurevuru
