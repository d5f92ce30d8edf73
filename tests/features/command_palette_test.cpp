#include "shell_test_support.h"

#include "support/ui/paint_count.h"

#include "data/sheet/sheet_data.h"
#include "features/search/command_palette.h"
#include "features/search/result_row.h"
#include "features/shell/app_shell.h"
#include "features/shell/app_shell_state.h"
#include "state/object_value.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"
#include "ui/route_page.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QBackingStore>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

#include <algorithm>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

class CommandPaletteScreen : public test::ShellFixture
{
protected:
    CommandPalette* openPalette()
    {
        press(Qt::Key_K, Qt::ControlModifier);
        auto* palette = find<CommandPalette>(QStringLiteral("commandPalette"));
        EXPECT_NE(palette, nullptr);
        return palette;
    }

    // Types into the field as the keyboard does, then lets the delay pass.
    void search(CommandPalette* palette, const QString& text)
    {
        QTest::keyClicks(palette->field(), text);
        advance(std::chrono::milliseconds(CommandPalette::kDebounceMs));
    }

    QStringList shownTitles(CommandPalette* palette) const
    {
        QStringList titles;
        for (ResultRow* row : palette->findChildren<ResultRow*>())
            if (row->isVisible())
                titles << row->hit().title;
        return titles;
    }

    int selectedRow(CommandPalette* palette) const
    {
        const QList<ResultRow*> rows = palette->findChildren<ResultRow*>();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i]->isVisible() && rows[i]->isSelected())
                return i;
        return -1;
    }

    Character makeCharacter(const QString& name)
    {
        SheetData sheet;
        return db().createCharacter(false, name, sheet);
    }

    // What the window shows once its paints ran: its backing store.
    QImage shownImage()
    {
        settle();
        const auto* image = dynamic_cast<const QImage*>(window().backingStore()->paintDevice());
        return image != nullptr ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // The window painted anew, every widget of it.
    QImage paintedImage() const { return window().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A caret that does not blink, for pictures taken turns apart to match.
    struct SteadyCaret
    {
        SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(0); }
        ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); }
        int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    };
};

TEST_F(CommandPaletteScreen, TypesSearchesAfterTheDelayAndMovesWithArrows)
{
    startSignedIn();
    makeCharacter(QStringLiteral("Zyxia"));
    const Campaign campaign = db().createCampaign(QStringLiteral("Zyxian war"), QStringLiteral("Old\nnotes"));
    settle();

    CommandPalette* palette = openPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), palette->field());
    EXPECT_EQ(palette->size(), QSize(CommandPalette::kWidth, CommandPalette::kHeight));
    EXPECT_EQ(shownTitles(palette).size(), 6);

    QTest::keyClicks(palette->field(), QStringLiteral("zyx"));
    advance(119ms);
    EXPECT_EQ(shownTitles(palette).size(), 6) << "the pages stay until the delay has passed";
    advance(1ms);
    EXPECT_EQ(shownTitles(palette), QStringList({"Zyxia", "Zyxian war"}));
    EXPECT_EQ(selectedRow(palette), 0);

    const int computed = palette->computeCount();
    const struct
    {
        int key;
        int selected;
    } moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 0}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 1}};
    for (const auto& move : moves) {
        press(move.key);
        EXPECT_EQ(palette->selected(), move.selected);
        EXPECT_EQ(selectedRow(palette), move.selected);
    }
    // Held keys do not repeat here; the mouse entering a row selects it.
    press(Qt::Key_Down, Qt::NoModifier, true);
    EXPECT_EQ(palette->selected(), 1);
    QList<ResultRow*> rows = palette->findChildren<ResultRow*>();
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(rows[0], &enter);
    EXPECT_EQ(palette->selected(), 0);
    EXPECT_EQ(palette->computeCount(), computed) << "moving the selection recomputes nothing";

    // The keypad's Enter is not the main one.
    press(Qt::Key_Down);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(openPalettes(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(openPalettes(), 0);
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + campaign.uuid);
}

TEST_F(CommandPaletteScreen, EmptyResultsClicksAndEscape)
{
    startSignedIn();
    const Character hero = makeCharacter(QStringLiteral("Quillon"));
    settle();

    CommandPalette* palette = openPalette();
    search(palette, QStringLiteral("  qqzz "));
    auto* empty = get<TextLabel>(QStringLiteral("paletteEmpty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("No results for \u201Cqqzz\u201D."));
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(openPalettes(), 1) << "Enter with no results opens nothing";
    // The message follows the typed text at once; the selection resets only when it changes.
    QTest::keyClick(palette->field(), Qt::Key_X);
    EXPECT_EQ(empty->text(), QStringLiteral("No results for \u201Cqqzz x\u201D."));

    palette->field()->clear();
    search(palette, QStringLiteral("quill"));
    ASSERT_EQ(shownTitles(palette), QStringList({"Quillon"}));
    EXPECT_TRUE(test::click(palette->findChildren<ResultRow*>().first()));
    EXPECT_EQ(openPalettes(), 0);
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + hero.uuid);

    // Escape closes at once and the pending delay never lands on the closed palette.
    palette = openPalette();
    QTest::keyClicks(palette->field(), QStringLiteral("q"));
    press(Qt::Key_Escape);
    EXPECT_EQ(openPalettes(), 0);
    advance(200ms);
    EXPECT_FALSE(shell().state().paletteOpen());

    palette = openPalette();
    EXPECT_TRUE(click(QStringLiteral("paletteEsc")));
    EXPECT_EQ(openPalettes(), 0);
}

TEST_F(CommandPaletteScreen, EscapeGivesTheKeysBackAndTheNextOpeningIsFresh)
{
    startSignedIn();
    makeCharacter(QStringLiteral("Quillon"));
    settle();
    auto* help = get<QPushButton>(QStringLiteral("dashHelp"));

    // Made on demand, or made ahead and kept between openings: the same palette to the user.
    for (const bool ahead : {false, true}) {
        if (ahead) {
            prepareCommandPalette(state(), &shell());
            ASSERT_TRUE(waitUntil([&] {
                const QList<CommandPalette*> palettes = window().findChildren<CommandPalette*>();
                return std::any_of(palettes.begin(), palettes.end(), [](CommandPalette* palette) {
                    auto* layer = qobject_cast<OverlayLayer*>(palette->parentWidget());
                    return layer != nullptr && layer->options().keep && !palette->isVisible() &&
                           palette->testAttribute(Qt::WA_WState_Polished);
                });
            }));
        }
        help->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), help);
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(testing::Message() << "ahead " << ahead << ", opening " << opening);
            // One made on demand is gone once it has closed.
            QPointer<CommandPalette> palette = openPalette();
            ASSERT_NE(palette, nullptr);
            EXPECT_TRUE(palette->isVisible());
            EXPECT_EQ(openPalettes(), 1);
            EXPECT_EQ(QApplication::focusWidget(), palette->field());
            EXPECT_TRUE(palette->field()->text().isEmpty());
            EXPECT_EQ(shownTitles(palette).size(), 6);
            EXPECT_EQ(selectedRow(palette), 0);

            search(palette, QStringLiteral("quill"));
            EXPECT_EQ(palette->field()->text(), QStringLiteral("quill"));
            EXPECT_EQ(shownTitles(palette), QStringList({"Quillon"}));
            press(Qt::Key_Down);
            press(Qt::Key_Escape);
            EXPECT_EQ(openPalettes(), 0);
            EXPECT_TRUE(palette == nullptr || !palette->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), help);
            EXPECT_EQ(currentPath(), QStringLiteral("/"));
        }
    }
}

TEST_F(CommandPaletteScreen, TheWindowBeneathLooksAsItIsWhileOpenAndAfter)
{
    const SteadyCaret steady;
    startSignedIn();
    makeCharacter(QStringLiteral("Quillon"));
    settle();
    // While the palette shows, the window beneath is drawn from the picture taken as it opened:
    // it must look as the widgets beneath paint themselves, in either theme, after what the
    // opening changed beneath (the field it took the focus from), and after what changes
    // beneath while it is open (a text, a new size, a new theme) once that happened or it closed;
    // with nothing changed beneath while it showed, it closes putting that picture back.
    enum class Change { none, untouched, text, size, theme };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (const Change change :
             {Change::none, Change::untouched, Change::text, Change::size, Change::theme}) {
            SCOPED_TRACE(testing::Message()
                         << "dark " << (mode == ThemeMode::dark) << ", change " << int(change));
            setTheme(mode);
            resizeWindow(1280, 860);
            QLineEdit* beneath = focusPageField(QStringLiteral("before"));
            CommandPalette* palette = openPalette();
            ASSERT_NE(palette, nullptr);
            OverlayLayer* layer = overlay();
            ASSERT_NE(layer, nullptr);
            EXPECT_TRUE(layer->hasBackdrop());
            const QImage opened = shownImage();
            switch (change) {
            case Change::none:
                layer->dropBackdrop();
                EXPECT_EQ(opened, shownImage());
                EXPECT_EQ(opened, paintedImage());
                break;
            case Change::untouched:
                EXPECT_EQ(opened, shownImage());
                break;
            case Change::text:
                beneath->setText(QStringLiteral("after"));
                break;
            case Change::size:
                resizeWindow(1200, 820);
                EXPECT_FALSE(layer->hasBackdrop());
                EXPECT_EQ(shownImage(), paintedImage());
                break;
            case Change::theme:
                setTheme(mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light);
                EXPECT_FALSE(layer->hasBackdrop());
                EXPECT_EQ(shownImage(), paintedImage());
                break;
            }
            EXPECT_EQ(QApplication::focusWidget(), palette->field());
            // Far from the field and the pointer, drawn again only with the whole window: not
            // when the picture is put back, with what changed in the closing turn (the text)
            // painted over it.
            QWidget* brand = window().findChild<QWidget*>(QStringLiteral("sidebarBrand"));
            ASSERT_NE(brand, nullptr);
            const test::PaintCount brandPaints(brand);
            press(Qt::Key_Escape);
            EXPECT_EQ(openPalettes(), 0);
            EXPECT_EQ(QApplication::focusWidget(), beneath);
            const QImage closed = shownImage();
            EXPECT_EQ(brandPaints.paints == 0, change == Change::untouched || change == Change::text);
            EXPECT_EQ(closed, paintedImage());
            delete beneath;
        }
    }

    // A widget as large as the page that held the keyboard is drawn again along its edges only,
    // where its ring was.
    QWidget* page = currentPage();
    page->setFocusPolicy(Qt::StrongFocus);
    page->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_NE(openPalette(), nullptr);
    OverlayLayer* layer = overlay();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->hasBackdrop());
    const QImage opened = shownImage();
    layer->dropBackdrop();
    EXPECT_EQ(opened, shownImage());
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), page);
}

TEST_F(CommandPaletteScreen, TheDisplayShowsTheWindowBeneathAsItIsInARealWindow)
{
    if (!onRealDisplay())
        GTEST_SKIP() << "needs a window on an X display (ctest -L real_window)";
    const SteadyCaret steady;
    startSignedIn();
    focusPageField(QStringLiteral("before"));
    // The display takes the window's pictures a moment after they are drawn.
    const auto displayed = [this](const QImage& image) {
        return waitUntil([&] { return screenImage().convertToFormat(QImage::Format_RGB32) == image; });
    };
    // Closing over the window painted live, and putting back the picture of it.
    for (const bool live : {true, false}) {
        SCOPED_TRACE(testing::Message() << "live " << live);
        ASSERT_NE(openPalette(), nullptr);
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->hasBackdrop());
        const QImage opened = shownImage();
        EXPECT_TRUE(displayed(opened));
        if (live) {
            layer->dropBackdrop();
            EXPECT_EQ(shownImage(), opened);
            EXPECT_TRUE(displayed(opened));
        }
        press(Qt::Key_Escape);
        const QImage closed = shownImage();
        EXPECT_EQ(closed, paintedImage());
        EXPECT_TRUE(displayed(closed));
    }
}

TEST_F(CommandPaletteScreen, ListChangesShowWhileOpen)
{
    startSignedIn();
    CommandPalette* palette = openPalette();
    search(palette, QStringLiteral("vorn"));
    EXPECT_TRUE(shownTitles(palette).isEmpty());
    makeCharacter(QStringLiteral("Vorn"));
    EXPECT_TRUE(waitUntil([&] { return shownTitles(palette) == QStringList({"Vorn"}); }));
    EXPECT_EQ(palette->field()->text(), QStringLiteral("vorn"));
    EXPECT_EQ(QApplication::focusWidget(), palette->field());
}

} // namespace
} // namespace rurevuru
