/*
 * Checks that details of the sheet page hold at window widths of 1440 and 800: how the death saves
 * wrap, the width of the jump list, the space below the change log and the image captions. One
 * stored sheet is opened anew for each width; the measurements come first, then each theme takes
 * its pictures of the view and of edit mode. Switching modes rebuilds the view body, so its
 * widgets are looked up again in each theme round, and a switch must have finished opening before
 * the next step.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"

#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/view/changelog_card.h"
#include "features/characters/sheet/view/sheet_view_body.h"
#include "theme/text_label.h"
#include "widgets/app_field.h"
#include "widgets/app_popup_menu.h"
#include "widgets/app_select.h"
#include "widgets/overlay_host.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

namespace rurevuru {
namespace {

class SheetLayoutScreenTest : public test::SheetScreenFixture
{
protected:
    static Json fighter()
    {
        // Gives "Level 2" to "Level 4" on the first three days of the month. "Level 4" is appended
        // last, and the test looks for it as the bottom row.
        Json log = Json::array();
        for (int i = 0; i < 3; ++i)
            log.push_back(Json{{"at", "2026-12-0" + std::to_string(i + 1) + "T10:00:00Z"},
                               {"summary", "Level " + std::to_string(i + 2)}});
        Json sheet = Json::parse(R"({
            "overview": {"name": "Mira", "race": "Elf", "classes": [{"name": "Fighter", "level": 5}]},
            "abilities": {"str": 16, "dex": 14, "con": 15, "int": 10, "wis": 12, "cha": 8},
            "combat": {"ac": 17, "hp": 38, "max_hp": 44, "speed": 30, "hit_dice": "5d10"}
        })");
        sheet["changelog"] = log;
        return sheet;
    }

    // The lines a label breaks its text into at its width.
    static QStringList linesOf(const TextLabel* label)
    {
        // Repeats the label's wrapping with its own font and content width, as the label offers no
        // list of its lines here.
        QTextLayout layout(label->text(), label->textFont());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        // createLine() returns an invalid line once the text is used up. The width must be set
        // before the line's start and length are read, because it decides where the line ends.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            // A break leaves the space before it on the line, so it is trimmed off.
            lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    void scrollTo(CharacterSheetScreen* page, QWidget* target)
    {
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        // The target's place is measured from the visible top, so the current scroll value is
        // added to it. With the bar at 200 and the target 300 below the top, the new value is 492,
        // leaving 8 above it. The bar clamps values outside its range.
        bar->setValue(bar->value() + target->mapTo(page->scrollArea()->viewport(), QPoint()).y() - 8);
        settle();
    }
};

TEST_F(SheetLayoutScreenTest, DeathSavesJumpListChangeLogAndImageCaptionsHoldAt1440And800)
{
    startCountingWrites();
    const QString uuid = createSheet(fighter());
    for (const int width : {1440, 800}) {
        SCOPED_TRACE(width);
        // Resized before opening, so the page is laid out at this width from the start.
        resizeWindow(width, 900);
        CharacterSheetScreen* page = openSheet(uuid);
        ASSERT_NE(page, nullptr);

        // "S 0/3 · F 0/3" breaks, when it must, only around the dot.
        QWidget* combat = get<QWidget>(QStringLiteral("sheetCombat"));
        const QList<MiniStat*> stats = combat->findChildren<MiniStat*>();
        // The count guards the use of last() below, which takes the death saves to be the final
        // stat.
        ASSERT_EQ(stats.size(), 7);
        const QStringList lines = linesOf(stats.last()->valueText());
        // A break inside a half, such as "S" alone on a line, leaves a line without "/3" and
        // fails.
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(QStringLiteral("/3"))) << line.toStdString();

        // The jump list shows every label whole.
        ASSERT_TRUE(test::click(get<AppSelect>(QStringLiteral("sheetJump"))->trigger()));
        ASSERT_NE(overlay(), nullptr);
        auto* menu = qobject_cast<AppPopupMenu*>(overlay()->panel());
        ASSERT_NE(menu, nullptr);
        bool sawAttacks = false;
        for (int i = 0; i < menu->entries().size(); ++i) {
            const QString label = menu->entries()[i].label;
            sawAttacks = sawAttacks || label == QStringLiteral("Attacks & weapons");
            // The natural width is that of a row holding the label alone, so an entry at least as
            // wide has no need to shorten it.
            EXPECT_GE(menu->entryRect(i).width(), SelectMenuRow{label}.naturalWidth()) << label.toStdString();
        }
        // Without this, a menu with no entries would pass the loop unnoticed.
        EXPECT_TRUE(sawAttacks);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();

        // The change log keeps 16 below its last row.
        QWidget* slot = page->viewBody()->sectionSlot(QStringLiteral("changelog"));
        ASSERT_NE(slot, nullptr);
        scrollTo(page, slot);
        auto* log = slot->findChild<ChangelogCard*>();
        ASSERT_NE(log, nullptr);
        // Expanded before the search, which accepts only visible labels.
        log->setExpanded(true);
        settle();
        TextLabel* lastRow = nullptr;
        for (TextLabel* label : log->findChildren<TextLabel*>())
            if (label->text() == QStringLiteral("Level 4") && label->isVisible())
                lastRow = label;
        ASSERT_NE(lastRow, nullptr);
        QWidget* row = lastRow->parentWidget();
        // The row's lower edge in the card's own coordinates: in a card 200 high it must lie at
        // 184.
        const int rowBottom = row->mapTo(log, QPoint(0, row->height())).y();
        EXPECT_EQ(log->height() - rowBottom, 16);

        // "Image" and "Caption" share one caption style, and one line when side by side.
        auto* image = get<AppField>(QStringLiteral("sheetImageField"));
        auto* caption = get<AppField>(QStringLiteral("sheetImageCaption"));
        scrollTo(page, image);
        EXPECT_EQ(image->captionLabel()->textFont(), caption->captionLabel()->textFont());
        EXPECT_EQ(image->captionLabel()->colorToken(), caption->captionLabel()->colorToken());
        if (width == 1440) {
            // The captions have different parents, so their heights are compared in window
            // coordinates. At 800 only the style is compared.
            EXPECT_EQ(image->captionLabel()->mapTo(&window(), QPoint()).y(),
                      caption->captionLabel()->mapTo(&window(), QPoint()).y());
        }
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
            // Edit mode and back make the view body afresh.
            scrollTo(page, get<QWidget>(QStringLiteral("sheetCombat")));
            grab(QStringLiteral("sheet_layout_combat_%1_%2").arg(width).arg(theme));
            // Looked up again, since the slot found earlier belongs to a view body that a mode
            // switch has replaced by the second theme.
            QWidget* changelog = page->viewBody()->sectionSlot(QStringLiteral("changelog"));
            changelog->findChild<ChangelogCard*>()->setExpanded(true);
            scrollTo(page, changelog);
            grab(QStringLiteral("sheet_layout_changelog_%1_%2").arg(width).arg(theme));
            page->scrollArea()->verticalScrollBar()->setValue(0);
            grab(QStringLiteral("sheet_layout_view_%1_%2").arg(width).arg(theme));
            page->enterEdit();
            ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
            settle();
            grab(QStringLiteral("sheet_layout_edit_%1_%2").arg(width).arg(theme));
            // Cancelling rather than saving leaves the sheet unchanged for the next theme and
            // width.
            page->cancelEdit();
            ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
            settle();
        }
    }
}

} // namespace
} // namespace rurevuru
