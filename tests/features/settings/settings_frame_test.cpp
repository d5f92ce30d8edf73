#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "app/router_host.h"
#include "features/screen_rig.h"
#include "features/settings/account_page.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_choice_grid.h"
#include "features/settings/settings_field_grid.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_pages.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_sections.h"
#include "features/settings/settings_toc.h"
#include "state/router_state.h"
#include "support/ui/paint_count.h"
#include "widgets/app_text_field.h"
#include "widgets/page_header.h"
#include "widgets/toc_link.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>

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
        settle();
    }
    SettingsScreen* screen() const { return page<SettingsScreen>(); }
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

    ASSERT_TRUE(waitFor([opening] { return opening->isVisible(); }));
    EXPECT_EQ(screen(), opening);
    EXPECT_EQ(highlighted(), QStringLiteral("account"));
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("AccountPage"));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-username"))->text(), QString::fromLatin1(kUsername));
    ASSERT_TRUE(waitFor([stack] { return !stack->makingBeneath(); }));
    auto* beneath = qobject_cast<SettingsScreen*>(stack->pages().front());
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(beneath->layoutFrame(), nullptr);
    EXPECT_EQ(stack->currentWidget(), opening);

    QWidget* username = get<AppTextField>(QStringLiteral("settings-username"))->lineEdit();
    username->setFocus(Qt::TabFocusReason);
    for (const char* next : {"settings-email", "settings-account-password"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), get<AppTextField>(QString::fromLatin1(next))->lineEdit()) << next;
    }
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
    EXPECT_TRUE(first.isNull());

    click(QStringLiteral("settings-toc-account"));
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-username"))->text(), QString::fromLatin1(kUsername));
    EXPECT_EQ(get<AppTextField>(QStringLiteral("settings-account-password"))->text(), QString());

    click(QStringLiteral("settings-toc-archive"));
    EXPECT_EQ(highlighted(), QStringLiteral("archive"));
    ASSERT_EQ(frame()->panels().size(), 1);
    EXPECT_EQ(panel()->objectName(), QStringLiteral("ArchivePage"));
}

// A section change draws the panels once, laid out at their new height: never first half
// laid out and then again.
TEST_F(SettingsFrame, ASectionChangeDrawsThePanelsOnce)
{
    startSignedIn();
    open(QStringLiteral("/settings/account"));
    for (const char* section : {"mobile", "account", "appearance", "about"}) {
        SCOPED_TRACE(section);
        test::PaintCount counter(frame()->panelScrollArea()->widget());
        click(QStringLiteral("settings-toc-") + QString::fromLatin1(section));
        settle();
        EXPECT_EQ(panel()->objectName(), settingsPanelsFor(QString::fromLatin1(section)).front().name);
        EXPECT_EQ(counter.paints, 1);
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
