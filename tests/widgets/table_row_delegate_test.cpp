#include "theme/app_fonts.h"
#include "theme/app_tokens.h"
#include "theme/type_role.h"
#include "ui/table_row_delegate.h"

#include <QImage>
#include <QPainter>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>

namespace rurevuru {
namespace {

using W = AdminColumnWidth;

// "#", a name that keeps 120, two texts, a level (value, floor 48), a date (content-wide,
// never cut) and 300 pixels of actions.
QList<TableColumn> columns()
{
    return {{QStringLiteral("#"), W::fixed(44), true, 40},
            {QStringLiteral("Name"), W::flex(2.4).keeping(120)},
            {QStringLiteral("Race"), W::flex(1.3)},
            {QStringLiteral("Class"), W::flex(1.5)},
            {QStringLiteral("Level"), W::fixed(80), true, 48},
            {QStringLiteral("Updated"), W::intrinsic()},
            {QStringLiteral("Actions"), W::fixed(300)}};
}

const QList<int> kContent{0, 0, 0, 0, 0, 112, 0};

TEST(TableGeometry, ColumnsGiveWayBeforeTheActionsAndDatesDo)
{
    const struct
    {
        int width;
        const char* what;
    } cases[] = {
        {1400, "room for every rule"},
        {900, "the flexible texts share less"},
        {700, "values give way to their floors"},
        {560, "texts are cut past their minimum"},
        {420, "narrower than every floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TableGeometry g = TableGeometry::of(c.width, columns(), kContent);
        ASSERT_EQ(g.widths.size(), 7);
        // The row never runs past its width and the actions end it, whole.
        EXPECT_EQ(g.starts.last() + g.widths.last(), c.width);
        EXPECT_EQ(g.widths.last(), 300);
        for (qsizetype i = 0; i + 1 < g.starts.size(); ++i) {
            EXPECT_EQ(g.starts[i] + g.widths[i], g.starts[i + 1]) << i;
            EXPECT_GE(g.widths[i], 0) << i;
        }
        if (c.width >= 700) {
            EXPECT_EQ(g.widths[5], 112) << "the date is never cut while any text can give way";
            EXPECT_GE(g.widths[4], 48);
            EXPECT_GE(g.widths[0], 40);
        }
        if (c.width >= 900) {
            EXPECT_EQ(g.widths[0], 44);
            EXPECT_EQ(g.widths[4], 80);
            EXPECT_GE(g.widths[1], 120);
            EXPECT_GT(g.widths[1], g.widths[3]) << "the name has the largest share";
        }
    }
}

// Room a column has past what its title and values need goes to the columns that would cut
// theirs; a column never gives more than its spare room, and the actions never move.
TEST(TableGeometry, RoomGoesWhereValuesWouldBeCut)
{
    const struct
    {
        int width;
        QList<int> needs; // #, name, race, class, level, updated, actions
        const char* what;
    } cases[] = {
        {800, {30, 230, 70, 190, 60, 112, 0}, "the position and the level lend what they can"},
        {900, {30, 120, 60, 200, 40, 112, 0}, "a long class takes the room the others do not need"},
        {1400, {30, 100, 60, 60, 50, 112, 0}, "every value fits: the rules stand"},
        {760, {44, 500, 300, 300, 80, 112, 0}, "more need than room: only spare room moves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TableGeometry plain = TableGeometry::of(c.width, columns(), kContent);
        const TableGeometry g = TableGeometry::of(c.width, columns(), kContent, c.needs);
        ASSERT_EQ(g.widths.size(), 7);
        EXPECT_EQ(g.starts.last() + g.widths.last(), c.width);
        EXPECT_EQ(g.widths.last(), 300);
        // What no column lends below: its floor, what a flexible one keeps (or its minimum),
        // or its whole width.
        const QList<int> least{40, 120, 48, 48, 48, 112};
        int spare = 0;
        int lack = 0;
        for (qsizetype i = 0; i + 1 < g.widths.size(); ++i) {
            EXPECT_EQ(g.starts[i] + g.widths[i], g.starts[i + 1]) << i;
            EXPECT_GE(g.widths[i], std::min(plain.widths[i], least[i]))
                << "column " << i << " lent past its floor";
            spare += std::max(0, plain.widths[i] - std::max(c.needs[i], least[i]));
            lack += std::max(0, c.needs[i] - plain.widths[i]);
            if (plain.widths[i] >= c.needs[i])
                EXPECT_GE(g.widths[i], c.needs[i]) << "column " << i << " gave more than its spare room";
            else
                EXPECT_GE(g.widths[i], plain.widths[i]) << "column " << i << " lost room it needs";
        }
        if (lack <= spare) {
            for (qsizetype i = 0; i + 1 < g.widths.size(); ++i)
                EXPECT_GE(g.widths[i], c.needs[i]) << "column " << i << " is cut while others have room";
        }
        if (lack == 0) {
            EXPECT_EQ(g.widths, plain.widths);
        }
    }
}

// Columns leave a table too narrow for them in their drop order; then the actions gather,
// and what that frees brings back the columns that left last; only then is anything cut.
TEST(AdminTablePlan, ColumnsLeaveInOrderThenActionsGather)
{
    // #, name, race (leaves third), class, level, background (second), date (first), actions
    // that gather from 260 to 120.
    const QList<AdminColumnWidth> rules{W::fixed(44),
                                        W::flex(2.4),
                                        W::flex(1.3).droppedAt(3),
                                        W::flex(1.5),
                                        W::fixed(80),
                                        W::flex(1.4).droppedAt(2),
                                        W::intrinsic().droppedAt(1),
                                        W::intrinsic()};
    const QList<int> wants{44, 170, 90, 140, 80, 110, 120, 260};
    const int all = std::accumulate(wants.begin(), wants.end(), 0);
    using Shown = QList<bool>;
    const struct
    {
        int width;
        Shown shown;
        bool gathered;
        const char* what;
    } cases[] = {
        {all, {true, true, true, true, true, true, true, true}, false, "room for every column"},
        {all - 1, {true, true, true, true, true, true, false, true}, false, "the date leaves first"},
        {all - 121, {true, true, true, true, true, false, false, true}, false, "then the background"},
        {all - 230, {true, true, true, true, true, false, false, true}, false, "the race still fits"},
        {all - 231, {true, true, false, true, true, false, false, true}, false, "then the race"},
        {all - 321,
         {true, true, true, true, true, false, false, true},
         true,
         "then the actions gather, and the room that frees brings the race back"},
        {600, {true, true, false, true, true, false, false, true}, true, "too little room to bring it back"},
        {200, {true, true, false, true, true, false, false, true}, true, "narrower still: the rest is cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AdminColumnPlan plan = AdminTable::planColumns(c.width, wants, rules, 7, 120);
        EXPECT_EQ(plan.shown, c.shown);
        EXPECT_EQ(plan.gathered, c.gathered);
    }
    // A table whose actions cannot gather only leaves columns out.
    const AdminColumnPlan plan = AdminTable::planColumns(200, wants, rules);
    EXPECT_FALSE(plan.gathered);
    EXPECT_EQ(plan.shown, (Shown{true, true, false, true, true, false, false, true}));
}

// Laid out, a column that left the row is 0 wide where the next one starts, the shown
// texts keep what they read whole in, and the actions end the row at their gathered width.
TEST(TableGeometry, FitLeavesColumnsOutBeforeCuttingTexts)
{
    QList<TableColumn> table = columns();
    table[2].width = table[2].width.droppedAt(2);
    table[5].width = table[5].width.droppedAt(1);
    const QList<int> wants{44, 180, 100, 140, 80, 112, 300};
    const QList<int> needs{30, 260, 100, 140, 60, 112, 0};
    for (const int width : {1200, 900, 760, 700, 560}) {
        SCOPED_TRACE(width);
        const TableGeometry g = TableGeometry::fit(width, table, kContent, needs, wants, 160);
        ASSERT_EQ(g.widths.size(), 7);
        ASSERT_EQ(g.shown.size(), 7);
        EXPECT_EQ(g.starts.last() + g.widths.last(), width);
        EXPECT_EQ(g.widths.last(), g.gathered ? 160 : 300);
        int wanted = g.widths.last();
        for (qsizetype i = 0; i + 1 < g.widths.size(); ++i)
            wanted += g.shown[i] ? wants[i] : 0;
        for (qsizetype i = 0; i + 1 < g.widths.size(); ++i) {
            EXPECT_EQ(g.starts[i] + g.widths[i], g.starts[i + 1]) << i;
            EXPECT_EQ(g.widths[i] > 0, g.shown[i]) << i;
            if (g.shown[i] && table[i].width.kind == W::Kind::Flex && wanted <= width) {
                EXPECT_GE(g.widths[i], wants[i]) << "column " << i << " is cut while it could read whole";
            }
        }
        EXPECT_TRUE(g.shown[1]) << "the name never leaves";
        if (!g.shown[2]) {
            EXPECT_FALSE(g.shown[5]) << "the race left before the date";
        }
    }
    EXPECT_TRUE(TableGeometry::fit(1200, table, kContent, needs, wants, 160).shown[5]);
    EXPECT_FALSE(TableGeometry::fit(900, table, kContent, needs, wants, 160).shown[5]);
    EXPECT_FALSE(TableGeometry::fit(760, table, kContent, needs, wants, 160).shown[2]);
    EXPECT_FALSE(TableGeometry::fit(760, table, kContent, needs, wants, 160).gathered);
    EXPECT_TRUE(TableGeometry::fit(700, table, kContent, needs, wants, 160).gathered);
    EXPECT_TRUE(TableGeometry::fit(560, table, kContent, needs, wants, 160).gathered);
}

TEST(TableGeometry, AWideRowKeepsTheRulesAndPutsTheRoomBeforeTheActions)
{
    QList<TableColumn> fixedOnly{{QStringLiteral("#"), W::fixed(44)},
                                 {QStringLiteral("Actions"), W::fixed(100)}};
    const TableGeometry g = TableGeometry::of(600, fixedOnly, {0, 0});
    EXPECT_EQ(g.widths, (QList<int>{44, 100}));
    EXPECT_EQ(g.starts, (QList<int>{0, 500}));
}

// A table of one compact position column, a name, a date at least 118 wide and two buttons.
class SmallTable : public TableRowDelegate
{
public:
    SmallTable()
        : TableRowDelegate(
              {{QStringLiteral("#"), W::fixed(44), true, 40, TableColumn::Cells::position},
               {QStringLiteral("Name of the row"), W::flex(1), false, 0, TableColumn::Cells::emphasized},
               {QStringLiteral("Updated"), W::fixed(118), false, 0, TableColumn::Cells::date},
               {QStringLiteral("Actions"), W::intrinsic()}})
    {}

    QList<TableButton> buttons(const QModelIndex&) const override
    {
        return {TableButton::pinToggle(0, false), TableButton::plain(1, QStringLiteral("Edit"))};
    }

protected:
    QString text(const QModelIndex&, int column) const override
    {
        return QStringLiteral("cell %1").arg(column);
    }
};

TEST(TableRowDelegate, DatesKeepTheirWidthAndTitlesStopShortOfTheNextColumn)
{
    const SmallTable table;
    for (const int width : {900, 400, 260}) {
        SCOPED_TRACE(width);
        const TableGeometry g = table.geometry(width);
        EXPECT_EQ(g.widths[2], TableRowDelegate::dateColumnWidth(118)) << "a date is never cut";
        EXPECT_GE(g.widths[2], 118);
        const QList<int> starts = table.textStarts(width);
        const QList<int> widths = table.textWidths(width);
        ASSERT_EQ(widths.size(), 4);
        // A title as wide as its cells' text leaves the next column's margins clear.
        for (qsizetype c = 0; c + 1 < starts.size(); ++c) {
            const int gap = starts[c + 1] - (starts[c] + widths[c]);
            EXPECT_GE(gap, 2 * TableRowDelegate::kCompactPadding) << c;
        }
        EXPECT_EQ(starts.last() + widths.last(), width) << "the actions end the row";
    }
}

// Two flexible columns read from a model's rows ("first|second"), then the actions.
class TwoTexts : public TableRowDelegate
{
public:
    TwoTexts()
        : TableRowDelegate({{QStringLiteral("A"), W::flex(1)},
                            {QStringLiteral("B"), W::flex(1)},
                            {QStringLiteral("Actions"), W::intrinsic()}})
    {}

    QList<TableButton> buttons(const QModelIndex&) const override
    {
        return {TableButton::pinToggle(0, false)};
    }

protected:
    QString text(const QModelIndex& index, int column) const override
    {
        return index.data().toString().section(QLatin1Char('|'), column, column);
    }
};

// The room each column needs follows the rows through every change: a value that grew, one
// that shrank back, and a text seen before in another row.
TEST(TableRowDelegate, NeedsFollowTheRowsThroughEachChange)
{
    const QString wide = QStringLiteral("a value far too wide to show whole in half the row");
    QStringListModel rows;
    TwoTexts table;
    table.setModel(&rows);
    struct Case
    {
        QStringList rows;
        int wider; // -1 column A is wider, 0 as wide, 1 column B is wider
        const char* what;
    };
    const Case cases[] = {
        {{QStringLiteral("x|y"), QStringLiteral("y|x")}, 0, "short values share the row"},
        {{QStringLiteral("x|y"), wide + QStringLiteral("|x")}, -1, "a value grew in A"},
        {{QStringLiteral("x|y"), QStringLiteral("y|x")}, 0, "and shrank back"},
        {{QStringLiteral("x|") + wide, QStringLiteral("y|x")}, 1, "the same text, now in B"},
        {{QStringLiteral("x|y")}, 0, "the wide row went"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (rows.rowCount() == c.rows.size()) {
            for (int row = 0; row < c.rows.size(); ++row)
                rows.setData(rows.index(row), c.rows[row]);
        } else {
            rows.setStringList(c.rows);
        }
        const TableGeometry g = table.geometry(500);
        const int difference = g.widths[1] - g.widths[0];
        EXPECT_EQ((difference > 2) - (difference < -2), c.wider) << g.widths[0] << " " << g.widths[1];
    }
}

// A position, two texts read from a model's rows ("first|second"), then the actions.
class NumberedTexts : public TableRowDelegate
{
public:
    NumberedTexts()
        : TableRowDelegate({{QStringLiteral("#"), W::fixed(44), true, 40, TableColumn::Cells::position},
                            {QStringLiteral("A"), W::flex(1)},
                            {QStringLiteral("B"), W::flex(1), false, 0, TableColumn::Cells::emphasized},
                            {QStringLiteral("Actions"), W::intrinsic()}})
    {}

    QList<TableButton> buttons(const QModelIndex&) const override
    {
        return {TableButton::pinToggle(0, false)};
    }

protected:
    QString text(const QModelIndex& index, int column) const override
    {
        return index.data().toString().section(QLatin1Char('|'), column - 1, column - 1);
    }
};

// A long table keeps what each of its first rows needs and measures again only the rows a
// change touched: through every kind of change its needs stay those of a table measuring
// every row afresh, and its columns move (header and rows repainted) only when they did.
TEST(TableRowDelegate, KeptNeedsFollowEveryKindOfRowChange)
{
    // As the program does at start: a font registered after a measure would change the widths
    // of texts the table keeps without their fonts comparing unequal.
    ASSERT_TRUE(loadAppFonts());
    const QString wideA = QStringLiteral("a value in A far too wide to show whole");
    const QString wideB = QStringLiteral("a value in B wider still than the one in A is");
    QStringList start;
    for (int row = 0; row < 600; ++row)
        start << QStringLiteral("row %1|b").arg(row);
    start[550] = wideA + QStringLiteral("|b"); // past the measured rows
    QStringListModel rows(start);
    NumberedTexts table;
    table.setModel(&rows);
    int moved = 0;
    QObject::connect(&table, &TableRowDelegate::columnsChanged, [&moved] { ++moved; });
    const QModelIndex top;
    const struct
    {
        std::function<void()> change;
        bool columnsMove; // whether the header and every row repaint
        const char* what;
    } cases[] = {
        {[&] { rows.setData(rows.index(3), QStringLiteral("row 3|c")); }, false, "a value as wide as before"},
        {[&] { rows.setData(rows.index(580), QStringLiteral("x|") + wideB); }, false,
         "a wide value past the measured rows"},
        {[&] { rows.moveRows(top, 550, 1, top, 0); }, true, "a wide row moved among the first"},
        {[&] { rows.setData(rows.index(0), QStringLiteral("short|b")); }, true, "it shrank back"},
        {[&] { rows.setData(rows.index(499), QStringLiteral("y|") + wideB); }, true,
         "the last measured row grew"},
        {[&] { rows.insertRows(0, 2); }, true, "rows inserted push it past the measured ones"},
        {[&] { rows.removeRows(0, 2); }, true, "and removed bring it back"},
        {[&] { rows.moveRows(top, 499, 1, top, 590); }, true, "moved far down"},
        {[&] { rows.moveRows(top, 580, 1, top, 10); }, false, "a short row moved up from there"},
        {[&] { rows.moveRows(top, 10, 1, top, 12); }, false, "moved a little down"},
        {[&] { rows.moveRows(top, 589, 1, top, 11); }, true, "the wide row moved back up"},
        {[&] { rows.removeRows(20, rows.rowCount() - 20); }, true, "fewer rows, shorter positions"},
        {[&] { rows.setData(rows.index(11), QStringLiteral("|")); }, true, "the last wide value went"},
        {[&] { rows.setStringList({QStringLiteral("a|") + wideA}); }, true, "a new list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)table.neededWidths();
        moved = 0;
        c.change();
        NumberedTexts fresh;
        fresh.setModel(&rows);
        EXPECT_EQ(table.neededWidths(), fresh.neededWidths());
        EXPECT_EQ(moved > 0, c.columnsMove);
    }
}

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

// A row painted by a table that painted it before (its shaped texts kept) looks as the
// same row painted by a table that never did: after its text changed, after the row got
// narrower (its text now cut) and wider again.
TEST(TableRowDelegate, KeptShapedTextsPaintAsFreshOnes)
{
    loadAppFonts();
    const auto painted = [](TwoTexts& table, const QStringListModel& rows, int width) {
        QImage image(width, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, 44);
        table.paint(&painter, option, rows.index(0, 0));
        return image;
    };
    const auto fresh = [&painted](const QString& row, int width) {
        QStringListModel rows({row});
        TwoTexts table;
        table.setModel(&rows);
        return painted(table, rows, width);
    };
    const QString before = QStringLiteral("Aldric the Grey|Harbour watch");
    const QString after = QStringLiteral("Bertrand of the Long Road|Harbour watch");
    QStringListModel rows({before});
    TwoTexts table;
    table.setModel(&rows);
    const QImage first = painted(table, rows, 600);
    rows.setData(rows.index(0), after);
    EXPECT_EQ(painted(table, rows, 600), fresh(after, 600)) << "after the text changed";
    EXPECT_NE(first, fresh(after, 600));
    EXPECT_EQ(painted(table, rows, 260), fresh(after, 260)) << "narrower";
    EXPECT_EQ(painted(table, rows, 600), fresh(after, 600)) << "wide again";
}

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

// A star and a pin that follow the row ("star" and "pin" in its text), "Open" and "Edit".
class StripToggles : public TableRowDelegate
{
public:
    StripToggles()
        : TableRowDelegate({{QStringLiteral("A"), W::flex(1)}, {QStringLiteral("Actions"), W::intrinsic()}})
    {}

    QList<TableButton> buttons(const QModelIndex& index) const override
    {
        const QString row = index.data().toString();
        return {TableButton::favoriteToggle(0, row.contains(QStringLiteral("star"))),
                TableButton::pinToggle(1, row.contains(QStringLiteral("pin"))),
                TableButton::outlined(2, QStringLiteral("Open")),
                TableButton::plain(3, QStringLiteral("Edit"))};
    }

    using TableRowDelegate::paintButtons;
    using TableRowDelegate::paintButtonStrip;

protected:
    QString text(const QModelIndex& index, int) const override { return index.data().toString(); }
};

int stripDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The buttons copied from a strip drawn before look as the same buttons drawn afresh, on
// a plain row and a hovered one, in both themes; a toggle turned over copies its new look,
// never the strip of the other state.
TEST(TableRowDelegate, CopiedButtonStripsLookAsDrawnOnes)
{
    loadAppFonts();
    QStringListModel rows({QStringLiteral("plain"), QStringLiteral("star pin"), QStringLiteral("pin")});
    StripToggles table;
    table.setModel(&rows);
    const QRect rowRect(0, 0, 700, 44);
    const auto drawn = [&](int row, const AppTokens& tokens, const QColor& ground, bool copied) {
        QImage image(rowRect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto placed = table.buttonRects(rows.index(row), rowRect);
        if (copied)
            table.paintButtonStrip(painter, placed, tokens, QPoint(-1, -1));
        else
            table.paintButtons(painter, placed, tokens, QPoint(-1, -1));
        return image;
    };
    {
        // The favourite's colour is the one a row last painted with.
        QImage scratch(rowRect.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        QStyleOptionViewItem option;
        option.rect = rowRect;
        table.paint(&painter, option, rows.index(0));
    }
    for (const AppTokens* tokens : {&AppTokens::light(), &AppTokens::dark()}) {
        for (const QColor& ground : {tokens->card, tokens->accent}) {
            for (const int row : {0, 1, 2, 1, 0}) {
                SCOPED_TRACE(QStringLiteral("%1 on %2")
                                 .arg(rows.index(row).data().toString(), ground.name())
                                 .toStdString());
                const QImage fresh = drawn(row, *tokens, ground, false);
                EXPECT_LE(stripDifference(drawn(row, *tokens, ground, true), fresh), 2);
                EXPECT_LE(stripDifference(drawn(row, *tokens, ground, true), fresh), 2) << "copied again";
            }
        }
    }
    EXPECT_GT(stripDifference(drawn(0, AppTokens::light(), Qt::white, true),
                              drawn(1, AppTokens::light(), Qt::white, true)),
              60)
        << "a star and a pin on look apart from both off";
}

} // namespace
} // namespace rurevuru

namespace rurevuru {
namespace {

// The widest position found from its digits is the widest of every position shaped, in the
// table's fonts and a font whose figures are all of one width.
TEST(TableRowDelegate, WidestPositionIsTheWidestShaped)
{
    loadAppFonts();
    QFont fixedFigures(QStringLiteral("monospace"));
    fixedFigures.setPixelSize(14);
    for (const QFont& font : {roleFont(TypeRole::Body), roleFont(TypeRole::Label), fixedFigures}) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (int count = 1; count <= 1200; ++count) {
            widest = std::max(widest, metrics.horizontalAdvance(QString::number(count)));
            if (count % 37 == 0 || count == 9 || count == 99 || count == 100 || count == 500 ||
                count == 1200) {
                EXPECT_EQ(TableRowDelegate::widestPosition(font, count), widest)
                    << font.family().toStdString() << " up to " << count;
            }
        }
    }
}

} // namespace
} // namespace rurevuru
