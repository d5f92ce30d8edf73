#include "shell_test_support.h"

#include "data/sheet/sheet_data.h"
#include "features/shell/app_shell.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/breadcrumbs.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/nav_link.h"
#include "features/shell/nav_row_list.h"
#include "features/shell/pin_row.h"
#include "features/shell/pins_rail.h"
#include "features/shell/profile_footer.h"
#include "features/shell/top_bar.h"
#include "support/ui/paint_count.h"
#include "widgets/app_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <string>

namespace rurevuru {
namespace {

// What a change of page costs the shell around the page: the rows whose state changed are
// painted again, and nothing else of the sidebar, the trail or the pins.
class ShellRepaint : public test::ShellFixture
{
protected:
    AppSidebar* sidebar() const { return shell().desktopShell()->sidebar(); }
    PinsRail* rail() const { return shell().desktopShell()->pinsRail(); }
    Breadcrumbs* trail() const { return topBar()->findChild<Breadcrumbs*>(); }
    QWidget* navRow(const QString& key) const { return sidebar()->list()->rowWidget(key); }

    // Counts the paints of the sidebar's rows (by key), its brand and footer, the crumbs
    // there are now (by position) and the pins (by title).
    void watchShell()
    {
        m_counts.clear();
        const auto watch = [this](QWidget* widget, const QString& name) {
            m_counts.emplace(name, std::make_unique<test::PaintCount>(widget));
        };
        for (QWidget* row : sidebar()->list()->rowWidgets())
            watch(row, row->objectName());
        watch(sidebar()->findChild<QWidget*>(QStringLiteral("sidebarBrand")), QStringLiteral("brand"));
        watch(sidebar()->footer(), QStringLiteral("footer"));
        const QList<CrumbButton*> crumbs = trail()->crumbButtons();
        for (qsizetype i = 0; i < crumbs.size(); ++i)
            watch(crumbs[i], QStringLiteral("crumb#%1").arg(i));
        for (PinRow* row : rail()->rows())
            watch(row, QStringLiteral("pin:") + row->view().title);
    }

    // Paints whatever waits, so that the counts start from a settled window.
    void paintPending()
    {
        settle();
        window().repaint();
        for (auto& [name, count] : m_counts)
            count->paints = 0;
    }

    // Waits for the paint of the row that the change must paint, then for whatever else the
    // same turns had to paint.
    std::string paintedAfter(const QString& mustPaint)
    {
        EXPECT_TRUE(waitUntil([&] { return m_counts.at(mustPaint)->paints > 0; })) << mustPaint.toStdString();
        settle();
        QStringList painted;
        for (const auto& [name, count] : m_counts) {
            if (count->paints > 0)
                painted << name;
        }
        return painted.join(QLatin1Char(' ')).toStdString();
    }

    std::map<QString, std::unique_ptr<test::PaintCount>> m_counts;
};

TEST_F(ShellRepaint, AClickInTheSidebarRepaintsTheTwoRowsWhoseMarkMovedAndTheCrumbsThatChanged)
{
    startSignedIn();
    resizeWindow(1440, 900);
    go(QStringLiteral("/"));
    settle();

    struct Step
    {
        const char* click;
        const char* left;
        const char* path;
        const char* painted;
    };
    // Each click comes while a field of the page holds the focus, so that the focus moves
    // into the sidebar with it.
    const Step steps[] = {
        {"npcs", "dashboard", "/npcs", "crumb#0 nav:dashboard nav:npcs"},
        {"calendar", "npcs", "/calendar", "crumb#1 nav:calendar nav:npcs"},
        {"contacts", "calendar", "/contacts", "crumb#1 nav:calendar nav:contacts"},
        {"dashboard", "contacts", "/", "crumb#0 nav:contacts nav:dashboard"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        focusPageField();
        watchShell();
        paintPending();
        auto* link = qobject_cast<NavLink*>(navRow(QString::fromLatin1(step.click)));
        ASSERT_NE(link, nullptr);
        // Neither the press nor the release paints the row out of turn: it is painted with
        // the rest of the change.
        test::PaintCount onLink(link);
        QTest::mousePress(link, Qt::LeftButton);
        QTest::mouseRelease(link, Qt::LeftButton);
        EXPECT_EQ(onLink.paints, 0);
        EXPECT_EQ(currentPath(), QString::fromLatin1(step.path));
        EXPECT_TRUE(link->fields().active);
        EXPECT_FALSE(qobject_cast<NavLink*>(navRow(QString::fromLatin1(step.left)))->fields().active);
        EXPECT_EQ(paintedAfter(QStringLiteral("nav:") + QString::fromLatin1(step.click)), step.painted);
    }
    // The trail that came with the last step is whole and its links still lead home.
    ASSERT_EQ(trail()->crumbButtons().first()->crumb().label, QStringLiteral("Dashboard"));
    EXPECT_TRUE(trail()->crumbButtons().first()->isLast());
}

TEST_F(ShellRepaint, APageChangeMovesThePinsMarkAndARenameRetitlesItsPin)
{
    startSignedIn();
    resizeWindow(1440, 900);
    SheetData sheet;
    const Character ilsa = db().createCharacter(false, QStringLiteral("Ilsa"), sheet);
    const Character bram = db().createCharacter(false, QStringLiteral("Bram"), sheet);
    db().pin(QStringLiteral("character"), ilsa.uuid);
    db().pin(QStringLiteral("character"), bram.uuid);
    ASSERT_TRUE(waitUntil([&] { return rail()->rows().size() == 2; }));
    settle();
    const auto pinRow = [this](const QString& title) -> PinRow* {
        for (PinRow* row : rail()->rows()) {
            if (row->view().title == title)
                return row;
        }
        return nullptr;
    };
    ASSERT_NE(pinRow(QStringLiteral("Ilsa")), nullptr);

    // Opening the pinned character marks its pin; the pins' texts are not read again for it.
    watchShell();
    paintPending();
    const int refreshes = rail()->refreshCount();
    go(QStringLiteral("/characters/") + ilsa.uuid);
    EXPECT_TRUE(pinRow(QStringLiteral("Ilsa"))->isActive());
    EXPECT_FALSE(pinRow(QStringLiteral("Bram"))->isActive());
    EXPECT_NE(paintedAfter(QStringLiteral("pin:Ilsa")).find("pin:Ilsa"), std::string::npos);
    EXPECT_EQ(m_counts.at(QStringLiteral("pin:Bram"))->paints, 0);
    EXPECT_EQ(rail()->refreshCount(), refreshes);

    // A rename reaches the pin and the trail in place.
    db().saveCharacter(ilsa, SheetData::decode(QStringLiteral(R"({"overview": {"name": "Ilsa the Bold"}})")));
    ASSERT_TRUE(waitUntil([&] { return pinRow(QStringLiteral("Ilsa the Bold")) != nullptr; }));
    EXPECT_TRUE(pinRow(QStringLiteral("Ilsa the Bold"))->isActive());
    ASSERT_TRUE(
        waitUntil([&] { return trail()->trail().value(2).label == QStringLiteral("Ilsa the Bold"); }));

    // Leaving the sheet takes the mark away again.
    go(QStringLiteral("/"));
    settle();
    EXPECT_FALSE(pinRow(QStringLiteral("Ilsa the Bold"))->isActive());
    EXPECT_EQ(trail()->trail().size(), 1);
}

// A press on a top-bar control that takes no focus itself hands the focus from the page to
// the shell: the control is painted pressed, and nothing else of the window with it.
TEST_F(ShellRepaint, APressOnATopBarButtonPaintsTheButtonAlone)
{
    startSignedIn();
    resizeWindow(1440, 900);
    go(QStringLiteral("/"));
    settle();
    for (const char* name : {"topBarTheme", "topBarCalculator"}) {
        SCOPED_TRACE(name);
        auto* button = topBar()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        focusPageField();
        watchShell();
        paintPending();
        test::PaintCount onButton(button);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), &shell());
        EXPECT_TRUE(waitUntil([&] { return onButton.paints > 0; }));
        settle();
        for (const auto& [row, count] : m_counts)
            EXPECT_EQ(count->paints, 0) << row.toStdString();
        // Let go away from the button: nothing is clicked.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-4, -4));
        settle();
    }
}

TEST_F(ShellRepaint, TheFocusMovingIntoADialogRepaintsNothingOfTheShellBeneathItsBarrier)
{
    startSignedIn();
    resizeWindow(1440, 900);
    go(QStringLiteral("/"));
    settle();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* first = new QPushButton(QStringLiteral("First"));
    auto* second = new QPushButton(QStringLiteral("Second"));
    column->addWidget(first);
    column->addWidget(second);
    auto* dialog = new AppDialog(QStringLiteral("Pick"), body, 512, true);
    dialog->open(currentPage());
    settle();
    // A first press in the window, on the panel's background, which takes no focus.
    QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(2, 2));
    watchShell();
    paintPending();
    // A press moves the focus from the barrier to a button, Tab on to the next control: only
    // the panel's controls are drawn again.
    for (QPushButton* button : {second, first}) {
        test::PaintCount panel(dialog);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), button);
        EXPECT_TRUE(waitUntil([&] { return panel.paints > 0; }));
        settle();
        QTest::mouseRelease(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), button);
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
        settle();
    }
    for (const auto& [name, count] : m_counts)
        EXPECT_EQ(count->paints, 0) << name.toStdString();
    // Closed, the barrier's going draws the shell again.
    dialog->closeDialog();
    EXPECT_NE(paintedAfter(QStringLiteral("brand")).find("nav:dashboard"), std::string::npos);
}

} // namespace
} // namespace rurevuru
