#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/fake_seams.h"
#include "support/fake_timer_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>

namespace rurevuru {
namespace {

// A window holding a stack of two pages, as the navigation keeps the pages a user visited:
// the first shows, the second is kept out of sight.
struct KeptPages
{
    QWidget window;
    QStackedWidget* stack = nullptr;
    QLineEdit* typed = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* kept = nullptr;
    QLineEdit* keptTyped = nullptr;
    QScrollArea* keptScroll = nullptr;

    KeptPages()
    {
        window.resize(420, 360);
        auto* layout = new QVBoxLayout(&window);
        stack = new QStackedWidget;
        layout->addWidget(stack);
        QWidget* shown = makePage(typed, scroll);
        kept = makePage(keptTyped, keptScroll);
        stack->addWidget(shown);
        stack->addWidget(kept);
    }

    static QWidget* makePage(QLineEdit*& typed, QScrollArea*& scroll)
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Session notes")));
        typed = new QLineEdit;
        layout->addWidget(typed);
        auto* save = new QPushButton(QStringLiteral("Save"));
        save->setProperty("variant", QStringLiteral("filled"));
        layout->addWidget(save);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Ranger"), QStringLiteral("Bard")});
        layout->addWidget(combo);
        scroll = new QScrollArea;
        auto* body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        for (int i = 0; i < 30; ++i)
            rows->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
        return page;
    }

    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The kept page was shown once, as a page a user visited and left.
        stack->setCurrentWidget(kept);
        QApplication::processEvents();
        stack->setCurrentIndex(0);
        QApplication::processEvents();
    }

    // The kept page brought back, as the stack draws it (leaving out a fade over the window).
    QImage keptLook()
    {
        stack->setCurrentWidget(kept);
        QApplication::processEvents();
        return stack->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QColor keptTextColour() const
    {
        return kept->findChild<QLabel*>()->palette().color(QPalette::WindowText);
    }
};

class HiddenPageRestyleTest : public ::testing::Test
{
protected:
    HiddenPageRestyleTest()
    {
        timers.moveAlong(clock);
        controller.setTheme(AppTheme::light(), false);
    }
    // The tests after these draw on the light theme.
    ~HiddenPageRestyleTest() override { controller.setTheme(AppTheme::light(), false); }

    // Runs the change's turns until none is left.
    void settle()
    {
        for (int turn = 0; turn < 200 && !timers.pendingDelays().empty(); ++turn)
            timers.advance(std::chrono::milliseconds(ThemeController::kFrameMs));
    }

    // The kept page as a start in the theme in force draws it.
    static std::pair<QImage, QColor> freshKeptLook()
    {
        KeptPages fresh;
        fresh.show();
        QImage look = fresh.keptLook();
        return {look, fresh.keptTextColour()};
    }

    test::FakeClock clock;
    test::FakeTimerSource timers;
    ThemeController controller{clock, timers};
};

// However the kept page comes back after a change (during the fade, after it settled, after
// a second change made before the first ended), it shows in the last theme, as a start in
// that theme shows it.
TEST_F(HiddenPageRestyleTest, AKeptPageShowsInTheLastTheme)
{
    struct Case
    {
        const char* name;
        bool twice;
        bool settleFirst;
    };
    for (const Case& c :
         {Case{"during the fade", false, false}, Case{"once settled", false, true},
          Case{"after two quick changes", true, true}, Case{"during the second change", true, false}}) {
        SCOPED_TRACE(c.name);
        controller.setTheme(AppTheme::light(), false);
        auto pages = std::make_unique<KeptPages>();
        pages->show();

        controller.setTheme(AppTheme::dark(), true);
        if (c.twice) {
            timers.advance(std::chrono::milliseconds(50));
            controller.setTheme(AppTheme::light(), true);
        }
        if (c.settleFirst)
            settle();
        // Styled as it shows, before it paints, though the window may still be covered.
        pages->stack->setCurrentWidget(pages->kept);
        const QColor text = pages->keptTextColour();
        settle();
        EXPECT_TRUE(timers.pendingDelays().empty());
        const QImage shown = pages->keptLook();
        const bool dark = !c.twice;
        EXPECT_EQ(controller.theme().isDark(), dark);

        pages.reset();
        controller.setTheme(dark ? AppTheme::dark() : AppTheme::light(), false);
        const auto [freshLook, freshText] = freshKeptLook();
        EXPECT_EQ(text, freshText);
        EXPECT_TRUE(shown == freshLook);
    }
}

// A change restyles the pages in place: what the user typed, where the caret and the focus
// are and how far a list is scrolled stay, on the page shown and on a kept one.
TEST_F(HiddenPageRestyleTest, AChangeKeepsTypedTextFocusAndScroll)
{
    KeptPages pages;
    pages.show();
    pages.stack->setCurrentWidget(pages.kept);
    pages.keptTyped->setText(QStringLiteral("The ferryman owes a favour"));
    pages.keptScroll->verticalScrollBar()->setValue(120);
    pages.stack->setCurrentIndex(0);
    pages.typed->setFocus();
    QTest::keyClicks(pages.typed, "Owlbear at dawn");
    pages.typed->setCursorPosition(3);
    pages.scroll->verticalScrollBar()->setValue(90);

    controller.setTheme(AppTheme::dark(), true);
    settle();

    EXPECT_TRUE(pages.typed->hasFocus());
    EXPECT_EQ(pages.typed->text(), QStringLiteral("Owlbear at dawn"));
    EXPECT_EQ(pages.typed->cursorPosition(), 3);
    EXPECT_EQ(pages.scroll->verticalScrollBar()->value(), 90);
    pages.stack->setCurrentWidget(pages.kept);
    EXPECT_EQ(pages.keptTyped->text(), QStringLiteral("The ferryman owes a favour"));
    EXPECT_EQ(pages.keptScroll->verticalScrollBar()->value(), 120);
}

// A window shown once and then put out of sight (a panel of its own, a pop-up) comes back in
// the last theme, whether the change was animated or not; a change between light and dark
// leaves the application's style sheet as it is, the one sheet holding both looks.
TEST_F(HiddenPageRestyleTest, AWindowOutOfSightShowsInTheLastTheme)
{
    const auto grabbed = [](KeptPages& pages) {
        pages.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pages.window));
        // Where the focus is depends on which window was active before, not on the theme.
        if (QWidget* focused = pages.window.focusWidget())
            focused->clearFocus();
        return pages.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const bool animate : {true, false}) {
        SCOPED_TRACE(animate ? "animated" : "at once");
        controller.setTheme(AppTheme::light(), false);
        KeptPages shown;
        shown.show();
        auto away = std::make_unique<KeptPages>();
        away->show();
        away->window.hide();

        const QString sheet = qApp->styleSheet();
        controller.setTheme(AppTheme::dark(), animate);
        EXPECT_EQ(qApp->styleSheet(), sheet);
        settle();
        const QImage back = grabbed(*away);
        EXPECT_EQ(qApp->styleSheet(), sheet);

        away.reset();
        KeptPages fresh;
        EXPECT_TRUE(back == grabbed(fresh));
    }
}

// A window whose page holds more than a turn restyles: a column of cards in a scroll area,
// the last of them hidden until asked for.
struct CardsWindow
{
    QWidget window;
    QWidget* lastCard = nullptr;

    CardsWindow()
    {
        window.resize(520, 640);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Encounter")));
        auto* scroll = new QScrollArea;
        auto* body = new QWidget;
        auto* cards = new QVBoxLayout(body);
        for (int i = 0; i < 7; ++i) {
            auto* card = new QWidget;
            auto* rows = new QVBoxLayout(card);
            rows->addWidget(new QLabel(QStringLiteral("Hero %1").arg(i)));
            rows->addWidget(new QLineEdit(QStringLiteral("HP %1").arg(10 + i)));
            auto* heal = new QPushButton(QStringLiteral("Heal"));
            heal->setProperty("variant", QStringLiteral("filled"));
            rows->addWidget(heal);
            auto* conditions = new QWidget;
            auto* names = new QVBoxLayout(conditions);
            for (int j = 0; j < 12; ++j)
                names->addWidget(new QLabel(QStringLiteral("Condition %1").arg(j)));
            rows->addWidget(conditions);
            cards->addWidget(card);
            lastCard = card;
        }
        lastCard->hide();
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
    }

    QImage shown()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (QWidget* focused = window.focusWidget())
            focused->clearFocus();
        QApplication::processEvents();
        return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Each widget's colours, as what the sheet leaves to the palette is drawn from them.
    QList<QPalette> palettes() const
    {
        QList<QPalette> all{window.palette()};
        for (const QWidget* widget : window.findChildren<QWidget*>())
            all.append(widget->palette());
        return all;
    }
};

// The window on screen is restyled beneath the fade's picture a part a turn; however the
// change goes (once, twice in quick succession, with a part shown in the middle of it), it
// settles as a start in the last theme draws it.
TEST_F(HiddenPageRestyleTest, ACoveredWindowSettlesAsAStartInTheLastThemeDrawsIt)
{
    struct Case
    {
        const char* name;
        bool twice;
        bool showMidway;
    };
    for (const Case& c : {Case{"one change", false, false}, Case{"two quick changes", true, false},
                          Case{"a card shown midway", false, true}}) {
        SCOPED_TRACE(c.name);
        controller.setTheme(AppTheme::light(), false);
        auto cards = std::make_unique<CardsWindow>();
        cards->shown();

        controller.setTheme(AppTheme::dark(), true);
        timers.advance(std::chrono::milliseconds(0));
        if (c.twice) {
            timers.advance(std::chrono::milliseconds(50));
            controller.setTheme(AppTheme::light(), true);
            timers.advance(std::chrono::milliseconds(0));
        }
        if (c.showMidway)
            cards->lastCard->show();
        settle();
        EXPECT_TRUE(timers.pendingDelays().empty());
        const bool dark = !c.twice;
        EXPECT_EQ(controller.theme().isDark(), dark);
        const QImage settled = cards->shown();
        const QList<QPalette> colours = cards->palettes();

        cards.reset();
        controller.setTheme(dark ? AppTheme::dark() : AppTheme::light(), false);
        CardsWindow fresh;
        if (c.showMidway)
            fresh.lastCard->show();
        EXPECT_TRUE(settled == fresh.shown());
        const QList<QPalette> freshColours = fresh.palettes();
        ASSERT_EQ(colours.size(), freshColours.size());
        for (qsizetype i = 0; i < colours.size(); ++i)
            EXPECT_TRUE(colours[i] == freshColours[i]) << i;
    }
}

struct ResizeCount : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

// A kept page resized out of sight lays itself out as it shows, not for the pictures the fade
// draws of the window: the change leaves it as it was, and it shows laid out to its new size.
TEST_F(HiddenPageRestyleTest, AKeptPageResizedOutOfSightIsLaidOutAsItShows)
{
    KeptPages pages;
    pages.show();
    pages.kept->resize(pages.kept->width() - 60, pages.kept->height() + 40);
    ASSERT_TRUE(pages.kept->testAttribute(Qt::WA_PendingResizeEvent));
    ResizeCount resizes;
    pages.kept->installEventFilter(&resizes);

    controller.setTheme(AppTheme::dark(), true);
    settle();
    EXPECT_EQ(resizes.count, 0);
    EXPECT_TRUE(pages.kept->testAttribute(Qt::WA_PendingResizeEvent));

    pages.stack->setCurrentWidget(pages.kept);
    QApplication::processEvents();
    EXPECT_EQ(resizes.count, 1);
    EXPECT_EQ(pages.kept->size(), pages.stack->size());
    const QMargins margins = pages.kept->layout()->contentsMargins();
    EXPECT_EQ(pages.keptTyped->width(), pages.kept->width() - margins.left() - margins.right());
}

} // namespace
} // namespace rurevuru
