#include "overlay_test_support.h"
#include "support/ui/paint_count.h"

#include "theme/icon_view.h"
#include "theme/text_label.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/cached_box_layout.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/row_stack_layout.h"
#include "widgets/toc_link.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>
#include <vector>

namespace rurevuru {
namespace {

using test::OverlayWindowTest;

TEST(PageHelpers, DashDateFormatAndFavoriteTone)
{
    EXPECT_EQ(dash(QStringLiteral("  ")), QStringLiteral("\u2014"));
    EXPECT_EQ(dash(QString()), QStringLiteral("\u2014"));
    EXPECT_EQ(dash(QStringLiteral(" a ")), QStringLiteral("a"));
    EXPECT_EQ(pageDateFmt().format(QDate(2026, 1, 5)), QStringLiteral("Jan 5, 2026"));
    EXPECT_EQ(pageDateFmt().format(QDate(2025, 12, 24)), QStringLiteral("Dec 24, 2025"));
    EXPECT_EQ(&pageDateFmt(), &pageDateFmt());

    ThemeController controller;
    controller.setApplyToApplication(false);
    QWidget widget;
    controller.setTheme(AppTheme::light(), false);
    EXPECT_EQ(favoriteTone(&widget).rgba(), 0xFFB45309);
    controller.setTheme(AppTheme::dark(), false);
    EXPECT_EQ(favoriteTone(&widget).rgba(), 0xFFFBBF24);
}

class PageLayoutTest : public OverlayWindowTest
{
};

TEST_F(PageLayoutTest, PageHeaderSwitchesAt720)
{
    makeWindow(1000, 400);
    auto* action = new QPushButton(QStringLiteral("New campaign"));
    auto* header = new PageHeader(QStringLiteral("Plan sessions and keep your world notes."), action);
    layout->addWidget(header);
    layout->addStretch(1);
    showWindow();
    for (int width : {720, 719, 1000, 400}) {
        header->setFixedWidth(width);
        settle();
        const bool row = width >= 720;
        EXPECT_EQ(header->isRowLayout(), row) << width;
        const QRect text = header->descriptionLabel()->geometry();
        if (row) {
            EXPECT_EQ(action->y(), 0) << width;
            EXPECT_EQ(action->geometry().right(), width - 1) << width;
            EXPECT_EQ(text.width(), (width - 16) / 2);
        } else {
            EXPECT_EQ(action->x(), 0) << width;
            EXPECT_EQ(action->y(), text.bottom() + 1 + 16) << width;
            EXPECT_EQ(header->height(), action->geometry().bottom() + 1);
        }
    }
    auto* alone = new PageHeader(QStringLiteral("Only a description."));
    layout->insertWidget(0, alone);
    settle();
    EXPECT_EQ(alone->height(), alone->descriptionLabel()->height());
}

TEST(AdminTableColumns, FixedFlexAndIntrinsicWidths)
{
    using W = AdminColumnWidth;
    const QList<W> rules = {W::fixed(48), W::flex(2), W::flex(1), W::intrinsic()};
    // Room to spare: flex columns share it 2 : 1.
    EXPECT_EQ(AdminTable::computeColumnWidths(600, rules, {48, 60, 60, 90}, {48, 60, 60, 90}),
              (QList<int>{48, 308, 154, 90}));
    // Too narrow: the flexible columns keep their minimum and the table is wider than offered.
    EXPECT_EQ(AdminTable::computeColumnWidths(200, rules, {48, 60, 70, 90}, {48, 60, 70, 90}),
              (QList<int>{48, 60, 70, 90}));
    // One flexible column at its minimum, the other takes the rest.
    EXPECT_EQ(AdminTable::computeColumnWidths(400, {W::flex(1), W::flex(9)}, {0, 0}, {100, 10}),
              (QList<int>{100, 300}));
}

TEST(AdminTableColumns, ColumnsGiveWayBeforeTheTableScrolls)
{
    using W = AdminColumnWidth;
    // #, a name that keeps 120, a badge column, a fixed column, the actions.
    const QList<W> rules = {W::fixed(48), W::flex(2).keeping(120), W::intrinsic(), W::fixed(104),
                            W::intrinsic()};
    const QList<int> intrinsic = {45, 0, 134, 106, 114};
    const QList<int> minimum = {45, 72, 66, 106, 83};
    const QList<int> floor = {45, 72, 80, 80, 114};
    struct Case
    {
        int offered;
        QList<int> widths;
    };
    const QList<Case> cases = {
        // Room for everything: the name takes the rest.
        {600, {48, 200, 134, 104, 114}},
        // 520 needed, 500 offered: #, the badge and the fixed column give 20 in proportion
        // to what they can give (3, 54 and 24); the name keeps what it keeps.
        {500, {47, 120, 121, 98, 114}},
        // Both at their floor, then the name gives way down to its minimum.
        {410, {45, 91, 80, 80, 114}},
        // Below every floor: the table is wider than offered and scrolls.
        {300, {45, 72, 80, 80, 114}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdminTable::computeColumnWidths(c.offered, rules, intrinsic, minimum, floor), c.widths)
            << c.offered;
    // Without floors nothing gives way.
    EXPECT_EQ(AdminTable::computeColumnWidths(300, rules, intrinsic, minimum),
              (QList<int>{48, 120, 134, 104, 114}));
}

// Spare room goes to the columns that would be cut, smallest lack first, so that a value or
// a badge a few pixels short reads whole rather than a long name taking nearly all of it.
TEST(AdminTableColumns, SpareRoomMakesTheSmallestCutsWholeFirst)
{
    const struct
    {
        QList<int> widths;
        QList<int> needs;
        QList<int> least;
        QList<int> expected;
        const char* what;
    } cases[] = {
        // #, name, type badge, owner, role, members, characters, updated, actions: 14 px spare
        // (# and role), far less than the name lacks.
        {{48, 120, 133, 77, 87, 88, 103, 118, 114},
         {45, 441, 134, 115, 76, 96, 106, 118, 114},
         {45, 120, 93, 77, 76, 73, 73, 118, 114},
         {45, 122, 134, 77, 76, 96, 106, 118, 114},
         "the badge, the counts, then the rest in proportion"},
        {{100, 50, 60}, {40, 70, 80}, {40, 40, 40}, {60, 70, 80}, "room for every lack"},
        {{100, 50, 50}, {90, 60, 60}, {90, 40, 40}, {90, 60, 50}, "room for one of two equal lacks"},
        {{100, 50, 80}, {40, 70, 0}, {40, 40, 0}, {80, 70, 80}, "a column measured apart stays"},
        {{100, 50}, {100, 70}, {90, 40}, {100, 50}, "nothing past what a column keeps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> widths = c.widths;
        AdminTable::lendToNeeds(widths, c.needs, c.least);
        EXPECT_EQ(widths, c.expected);
    }
}

TEST_F(PageLayoutTest, AdminTableFillsItsParentAndScrollsWhenWider)
{
    makeWindow(900, 400);
    auto makeRows = [] {
        QList<AdminTableRow> rows;
        for (int i = 0; i < 3; ++i) {
            rows.append({{new BodyCell(QString::number(i + 1), {true}),
                          new BodyCell(QStringLiteral("Curse of the Hollow"), {false, true}),
                          new BodyCell(dash(QString()), {true}),
                          new RowActions({new QPushButton(QStringLiteral("Open")),
                                          new QPushButton(QStringLiteral("Delete"))})},
                         i < 2});
        }
        return rows;
    };
    using W = AdminColumnWidth;
    auto* table = new AdminTable(
        {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Updated"), QStringLiteral("Actions")},
        makeRows(), {{0, W::fixed(48)}, {1, W::flex(2.4)}, {3, W::intrinsic()}});
    layout->addWidget(table);
    layout->addStretch(1);
    showWindow();
    settle();
    EXPECT_EQ(table->grid()->width(), table->viewport()->width());
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    const QList<int> widths = table->currentColumnWidths();
    EXPECT_EQ(widths[0], 48);
    int total = 0;
    for (int w : widths)
        total += w;
    EXPECT_EQ(total, table->viewport()->width());

    table->setFixedWidth(240);
    settle();
    EXPECT_GT(table->grid()->width(), 240);
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);

    // RowActions: 8 | Open 2 Delete | 12.
    auto* actions = table->cellAt(0, 3);
    ASSERT_NE(actions, nullptr);
    const auto buttons = actions->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->x(), 8);
    EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 2);
}

TEST_F(PageLayoutTest, AdminTableMeasuresAgainWhenACellOrTheRowsChange)
{
    makeWindow(900, 600);
    auto* note = new BodyCell(QStringLiteral("Short"));
    auto* button = new QPushButton(QStringLiteral("Go"));
    auto* table = new AdminTable({QStringLiteral("Note"), QStringLiteral("Action")},
                                 {{{note, button}, false}}, {{1, AdminColumnWidth::intrinsic()}});
    layout->addWidget(table);
    layout->addStretch(1);
    showWindow();
    settle();
    const int oneLine = table->heightForWidth(400);
    const int buttonColumn = table->currentColumnWidths()[1];

    // A cell that wraps onto a second line and an intrinsic cell that widens are both seen
    // by the next measure, though the table was asked at the same width before.
    note->label()->setText(QStringLiteral("A note long enough to wrap onto a second line at this width"));
    button->setText(QStringLiteral("Go to the far side of the map"));
    settle();
    EXPECT_GT(table->heightForWidth(400), oneLine);
    EXPECT_GT(table->currentColumnWidths()[1], buttonColumn);
    EXPECT_EQ(table->height(), table->heightForWidth(table->width()));

    const int before = table->heightForWidth(400);
    table->setRows(
        {{{note, button}, false}, {{new BodyCell(QStringLiteral("Another")), new QWidget}, false}});
    EXPECT_GT(table->heightForWidth(400), before);
}

TEST_F(PageLayoutTest, AdminTablePaintsItsLinesAgainOnlyWhenOneMoved)
{
    makeWindow(900, 600);
    const auto row = [](const QString& text) {
        return AdminTableRow{{new BodyCell(text), new QPushButton(QStringLiteral("Go"))}, true};
    };
    auto* table = new AdminTable({QStringLiteral("Note"), QStringLiteral("Action")},
                                 {row(QStringLiteral("One")), row(QStringLiteral("Two"))},
                                 {{1, AdminColumnWidth::intrinsic()}});
    layout->addWidget(table);
    layout->addStretch(1);
    showWindow();
    settle();
    test::PaintCount grid(table->grid());

    // Laid out again with nothing moved (the page around it growing): the rows stay as drawn.
    QCoreApplication::postEvent(table->grid(), new QEvent(QEvent::LayoutRequest));
    settle();
    EXPECT_EQ(grid.paints, 0);

    // A row more moves the lines below the old last row: they are drawn again.
    const QList<AdminTableRow> rows = {{{table->cellAt(0, 0), table->cellAt(0, 1)}, true},
                                       {{table->cellAt(1, 0), table->cellAt(1, 1)}, true},
                                       row(QStringLiteral("Three"))};
    table->setRows(rows);
    settle();
    EXPECT_GT(grid.paints, 0);
    EXPECT_EQ(table->rowCount(), 3);
}

TEST_F(PageLayoutTest, CachedBoxLayoutForgetsOnChangeAndNeverSqueezesWhenAsked)
{
    QWidget host;
    auto* column = new CachedBoxLayout(QBoxLayout::TopToBottom, &host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* first = new TextLabel(QStringLiteral("One line"), TextRole::BodyMedium);
    first->setWordWrap(true);
    auto* second = new TextLabel(QStringLiteral("Below"), TextRole::BodyMedium);
    second->setWordWrap(true);
    column->addWidget(first);
    column->addWidget(second);
    const int twoLabels = host.heightForWidth(200);
    EXPECT_EQ(host.heightForWidth(200), twoLabels);
    EXPECT_EQ(column->minimumHeightForWidth(200), twoLabels);

    first->setText(QStringLiteral("A text that needs several lines when only two hundred pixels are given"));
    const int longer = host.heightForWidth(200);
    EXPECT_GT(longer, twoLabels);
    EXPECT_EQ(column->minimumHeightForWidth(200), longer);
    EXPECT_GT(host.heightForWidth(100), longer); // each width is measured on its own

    // Given too little height, the items keep their heights and run past the bottom.
    column->setNeverSqueeze(true);
    column->setGeometry(QRect(0, 0, 200, 10));
    EXPECT_EQ(first->height(), first->heightForWidth(200));
    EXPECT_EQ(second->y(), first->height() + 4);
    EXPECT_EQ(second->height(), second->heightForWidth(200));
}

// A row that keeps its sizes in its own layout, as the hub's boxes do.
QWidget* cachedRow(const QString& text, TextLabel** label = nullptr)
{
    auto* row = new QWidget;
    auto* column = new CachedBoxLayout(QBoxLayout::TopToBottom, row);
    column->setContentsMargins(6, 6, 6, 6);
    auto* line = new TextLabel(text, TextRole::BodyMedium);
    line->setWordWrap(true);
    column->addWidget(line);
    if (label)
        *label = line;
    return row;
}

// Rows sit one below the other at the full inner width, each as high as it asks for.
void expectStacked(QWidget& host, const QList<QWidget*>& rows, int spacing, int margin)
{
    int y = margin;
    const int width = host.width() - 2 * margin;
    for (QWidget* row : rows) {
        if (row->isHidden())
            continue;
        EXPECT_EQ(row->geometry(), QRect(margin, y, width, row->heightForWidth(width)))
            << row->objectName().toStdString();
        y += row->height() + spacing;
    }
    EXPECT_EQ(host.layout()->heightForWidth(host.width()), y - spacing + margin);
}

TEST_F(PageLayoutTest, RowStackMeasuresAgainOnlyWhatChangedAndKeepsRowsInPlace)
{
    QWidget host;
    auto* stack = new RowStackLayout(&host);
    stack->setContentsMargins(3, 3, 3, 3);
    stack->setSpacing(5);
    TextLabel* firstLabel = nullptr;
    QWidget* first = cachedRow(QStringLiteral("Short"), &firstLabel);
    first->setObjectName(QStringLiteral("first"));
    auto* plain = new QLabel(QStringLiteral("A plain label"));
    plain->setObjectName(QStringLiteral("plain"));
    plain->setWordWrap(true);
    QWidget* last = cachedRow(QStringLiteral("Last"));
    last->setObjectName(QStringLiteral("last"));
    for (QWidget* row : {first, static_cast<QWidget*>(plain), last})
        stack->addWidget(row);
    host.resize(220, 400);
    host.show();
    QCoreApplication::processEvents();
    QList<QWidget*> rows{first, plain, last};
    expectStacked(host, rows, 5, 3);

    const int shortHeight = first->height();
    firstLabel->setText(QStringLiteral("A text long enough to need several lines at two hundred pixels"));
    plain->setText(QStringLiteral("The plain label also grows to more than one line of text here"));
    QCoreApplication::processEvents();
    EXPECT_GT(first->height(), shortHeight);
    expectStacked(host, rows, 5, 3);

    plain->hide();
    QCoreApplication::processEvents();
    expectStacked(host, rows, 5, 3);

    // A row taken out and a new one added (perhaps where the old one lived) is measured afresh.
    delete last;
    rows.removeLast();
    QWidget* added = cachedRow(QStringLiteral("A new row with text that wraps onto a second line"));
    added->setObjectName(QStringLiteral("added"));
    stack->addWidget(added);
    rows.append(added);
    QCoreApplication::processEvents();
    expectStacked(host, rows, 5, 3);

    host.resize(400, 400);
    QCoreApplication::processEvents();
    expectStacked(host, rows, 5, 3);
}

void expectTrackedRowChangesNoticed(bool nested);

// With only rows that report their own changes, the list keeps its totals and placement
// between passes; every kind of change must still reach it.
TEST_F(PageLayoutTest, RowStackOfTrackedRowsNoticesEveryKindOfChange)
{
    // As the widget's own layout, and nested in another one as the hub's lists are.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "own layout");
        expectTrackedRowChangesNoticed(nested);
    }
}

void expectTrackedRowChangesNoticed(bool nested)
{
    QWidget host;
    auto* stack = new RowStackLayout;
    if (nested) {
        auto* outer = new CachedBoxLayout(QBoxLayout::TopToBottom, &host);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(stack);
    } else {
        host.setLayout(stack);
    }
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    QList<QWidget*> rows;
    QList<TextLabel*> labels;
    for (int i = 0; i < 4; ++i) {
        TextLabel* label = nullptr;
        rows.append(cachedRow(QStringLiteral("Row %1").arg(i), &label));
        rows.last()->setObjectName(QStringLiteral("row%1").arg(i));
        labels.append(label);
        stack->addWidget(rows.last());
    }
    host.resize(240, 600);
    host.show();
    QCoreApplication::processEvents();
    expectStacked(host, rows, 4, 0);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a row's text wraps",
         [&] { labels[1]->setText(QStringLiteral("Now long enough to wrap onto two or three lines here")); }},
        {"a row hidden", [&] { rows[2]->hide(); }},
        {"the row shown again", [&] { rows[2]->show(); }},
        {"a row inserted between two",
         [&] {
             rows.insert(1, cachedRow(QStringLiteral("Inserted row")));
             rows[1]->setObjectName(QStringLiteral("inserted"));
             stack->insertWidget(1, rows[1]);
         }},
        {"a row removed",
         [&] {
             stack->removeWidget(rows[0]);
             delete rows.takeFirst();
         }},
        {"the spacing changed", [&] { stack->setSpacing(9); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        expectStacked(host, rows, stack->spacing(), 0);
    }
}

TEST_F(PageLayoutTest, BodyCellWithIconAndChildShowsTheChild)
{
    makeWindow(400, 200);
    auto* child = new QPushButton(QStringLiteral("Link"));
    auto* icon = new IconView(IconId("map"), 16);
    auto* cell = new BodyCell(QStringLiteral("hidden text"), {false, false, icon, child});
    layout->addWidget(cell);
    showWindow();
    EXPECT_EQ(cell->label(), nullptr);
    EXPECT_EQ(child->x() - icon->geometry().right() - 1, 6);
    EXPECT_EQ(icon->x(), 16);
}

TEST_F(PageLayoutTest, PinAndTocLinksReactToClicks)
{
    makeWindow(400, 300);
    auto* pin = new PinToggleButton(false);
    auto* link = new TocLink(IconId("settings"), QStringLiteral("Appearance"), true);
    layout->addWidget(pin);
    layout->addWidget(link);
    layout->addStretch(1);
    showWindow();
    EXPECT_EQ(pin->size(), QSize(32, 32));
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Pin to right sidebar"));
    pin->setPinned(true);
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Unpin from sidebar"));
    QSignalSpy pinClicks(pin, &QAbstractButton::clicked);
    QSignalSpy linkClicks(link, &QAbstractButton::clicked);
    QTest::mouseClick(pin, Qt::LeftButton);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 5, 5));
    EXPECT_EQ(pinClicks.count(), 1);
    EXPECT_EQ(linkClicks.count(), 1);
}

// A link keeps its label laid out between paints: renamed, it paints the new label as a link
// made with it does; a label too long for the link is cut as before.
TEST_F(PageLayoutTest, TocLinksPaintTheirLabelAsItIsNow)
{
    makeWindow(400, 300);
    struct Case
    {
        QString label;
        QString renamed;
    };
    const QString longLabel =
        QStringLiteral("A label far too long to stand whole in a contents card of this width");
    for (const Case& c :
         {Case{QStringLiteral("Appearance"), QStringLiteral("Accounts")},
          Case{QStringLiteral("Appearance"), longLabel}, Case{longLabel, QStringLiteral("Sync")}}) {
        SCOPED_TRACE(c.renamed.toStdString());
        auto* link = new TocLink(IconId("settings"), c.label);
        auto* fresh = new TocLink(IconId("settings"), c.renamed);
        link->setFixedWidth(220);
        fresh->setFixedWidth(220);
        layout->addWidget(link);
        layout->addWidget(fresh);
        showWindow();
        const QImage before = link->grab().toImage();
        link->setText(c.renamed);
        EXPECT_NE(link->grab().toImage(), before);
        EXPECT_EQ(link->grab().toImage(), fresh->grab().toImage());
        delete link;
        delete fresh;
    }
}

TEST_F(PageLayoutTest, HeatmapWeekdayLabelsFollowTheWindowWidth)
{
    makeWindow(640, 400);
    const QDate today(2026, 1, 7);
    auto* heatmap = new ActivityHeatmap({QDateTime(today, QTime(10, 0))}, QStringLiteral("campaign update"),
                                        QStringLiteral("campaign updates"), today);
    layout->addWidget(heatmap);
    layout->addStretch(1);
    showWindow();
    EXPECT_EQ(heatmap->totalText(), QStringLiteral("1 campaign updates in the last year"));
    // A list that asks for it says the singular for one, and only for one.
    heatmap->setSingularTotal(true);
    EXPECT_EQ(heatmap->totalText(), QStringLiteral("1 campaign update in the last year"));
    heatmap->setDates({QDateTime(today, QTime(10, 0)), QDateTime(today, QTime(11, 0))}, today);
    EXPECT_EQ(heatmap->totalText(), QStringLiteral("2 campaign updates in the last year"));
    heatmap->setSingularTotal(false);
    heatmap->setDates({QDateTime(today, QTime(10, 0))}, today);
    EXPECT_TRUE(heatmap->showsWeekdayLabels());
    EXPECT_EQ(heatmap->gridView()->width(), 53 * 11 + 28);
    window->resize(639, 400);
    settle();
    EXPECT_FALSE(heatmap->showsWeekdayLabels());
    EXPECT_EQ(heatmap->gridView()->width(), 53 * 11);
    window->resize(640, 400);
    settle();
    EXPECT_TRUE(heatmap->showsWeekdayLabels());
}

// A page laid out out of sight draws its year's grid ahead, at the size and with the weekday
// labels it shows with: its first paint copies that picture and draws nothing again, and it
// paints what a grid drawn in its paint would.
TEST_F(PageLayoutTest, HeatmapDrawnAheadOutOfSightIsThePictureItsFirstPaintCopies)
{
    const QDate today(2026, 1, 7);
    for (const int width : {639, 900}) {
        SCOPED_TRACE(width);
        makeWindow(width, 400);
        // Two pages of a stack, as the navigation keeps them: the one on screen holds a grid drawn
        // as it showed, the other is laid out out of sight at the same size.
        auto* stack = new QStackedWidget;
        layout->addWidget(stack);
        const auto pageWithHeatmap = [&] {
            auto* page = new QWidget;
            auto* column = new QVBoxLayout(page);
            auto* made =
                new ActivityHeatmap({QDateTime(today, QTime(10, 0))}, QStringLiteral("campaign update"),
                                    QStringLiteral("campaign updates"), today, page);
            column->addWidget(made);
            column->addStretch(1);
            stack->addWidget(page);
            return made;
        };
        ActivityHeatmap* shown = pageWithHeatmap();
        ActivityHeatmap* heatmap = pageWithHeatmap();
        QWidget* page = heatmap->parentWidget();
        showWindow();
        settle();
        ASSERT_FALSE(page->isVisible());
        page->setGeometry(stack->contentsRect());
        page->layout()->activate();
        EXPECT_TRUE(heatmap->gridPicture().isNull());

        EXPECT_TRUE(heatmap->drawAhead());
        const qint64 drawn = heatmap->gridPicture().cacheKey();
        EXPECT_FALSE(heatmap->drawAhead()) << "drawn once";
        stack->setCurrentWidget(page);
        const QImage painted = heatmap->gridView()->grab().toImage();
        EXPECT_EQ(heatmap->gridPicture().cacheKey(), drawn);
        EXPECT_EQ(heatmap->showsWeekdayLabels(), width >= 640);
        EXPECT_EQ(painted, shown->gridView()->grab().toImage());
    }
    // Hidden itself, it has nothing to draw.
    auto* hidden =
        new ActivityHeatmap({}, QStringLiteral("campaign update"), QStringLiteral("campaign updates"), today);
    layout->addWidget(hidden);
    hidden->hide();
    EXPECT_FALSE(hidden->drawAhead());
}

TEST(ActivityHeatmapColors, LevelsBlendFromMutedToPrimary)
{
    const AppTokens& light = lightTokens();
    EXPECT_EQ(ActivityHeatmap::cellColor(2, light), lerpColor(light.muted, light.primary, 0.48));
    EXPECT_EQ(ActivityHeatmap::cellColor(4, light), lerpColor(light.muted, light.primary, 0.88));
    // Level 0: muted at 80 % over border; both opaque in the light set.
    const QColor empty = ActivityHeatmap::cellColor(0, light);
    EXPECT_EQ(empty.alpha(), 255);
    EXPECT_NEAR(empty.red(), 0.8 * 0xF7 + 0.2 * 0xEB, 1);
}

} // namespace
} // namespace rurevuru
