/*
 * Checks how the campaigns list lays out its columns, badges and activity heatmap at different
 * window widths. Each test signs in, fills the database with the same three campaigns through a
 * shared helper and opens the list. The layout tests then take the row's real content width, ask
 * the delegate for the column geometry at that width, and compare it with font measurements of the
 * text. Because the geometry depends on the width, it has to be asked for again after anything
 * that changes the space.
 */
#include "features/campaigns/list/campaigns_screen.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/table_rows.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "widgets/activity_heatmap.h"
#include "widgets/app_badge.h"

#include <QFontMetrics>
#include <QScrollBar>

namespace rurevuru {
namespace {

class CampaignsLayoutTest : public test::ScreenFixture
{
protected:
    CampaignsScreen* openFilledList()
    {
        // Rows are created before the page opens. The first campaign gets a member and a pin, so
        // the rows don't all look alike.
        const Campaign first = db().createCampaign(QStringLiteral("Curse of the Hollow Crown"), QString());
        db().addMember(first.uuid, QStringLiteral("Ada"), QStringLiteral("sheet-1"));
        db().pin(QStringLiteral("campaign"), first.uuid);
        // The first campaign ends up 348 days older than the other two. The LL suffix matters: 348
        // * 86,400,000 is 30,067,200,000, which overflows a 32-bit int.
        clock.advanceMillis(348LL * 86'400'000);
        db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                            QStringLiteral(R"({"one_shot":true})"));
        db().createCampaign(QStringLiteral("The Long Winter of the Eastmarch Vale and its Drowned Bells"),
                            QString());
        go(QStringLiteral("/campaigns"));
        settle();
        return get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    }

    // The width of a row's content, where the columns are laid.
    static int contentWidth(CampaignsScreen* page)
    {
        // Measured on row 0, so the list must hold at least one row; an invalid index would give
        // an empty rectangle.
        ListRowView* view = page->rowsView();
        return TableRowDelegate::contentRect(view->visualRect(view->model()->index(0, 0))).width();
    }
    // Whether a cell's text shows whole in its column.
    static bool whole(CampaignsScreen* page, int row, int column)
    {
        const TableRowDelegate::Cell cell =
            page->rowsDelegate()->cell(page->rowsView()->model()->index(row, 0), column);
        // The font has to match the cell's emphasis, since the same text can have a different
        // advance in the Label and Body roles.
        const QFontMetrics metrics(roleFont(cell.emphasized ? TypeRole::Label : TypeRole::Body));
        return metrics.horizontalAdvance(cell.text) <=
               page->rowsDelegate()->textWidths(contentWidth(page))[column];
    }
};

TEST_F(CampaignsLayoutTest, HeadersShowWholeAndDatesStayOnOneLine)
{
    startSignedIn();
    resizeWindow(1440, 800);
    CampaignsScreen* page = openFilledList();
    using C = CampaignsTableDelegate;
    const QList<int> room = page->rowsDelegate()->textWidths(contentWidth(page));
    const TableGeometry g = page->rowsDelegate()->geometry(contentWidth(page));
    const QFontMetrics head(TableRowDelegate::headFont());
    // A row is one line: beside the long name, the columns that leave first (the role, the
    // owner, the date) may have left; every other column shows, and every title shown reads
    // whole.
    for (int c = 0; c < C::actions; ++c) {
        const QString title = page->rowsDelegate()->columns()[c].title;
        // A column with no entry in shown counts as visible, so only an explicit false skips the
        // width check.
        if (!g.shown.value(c, true)) {
            EXPECT_TRUE(c == C::role || c == C::owner || c == C::updated) << title.toStdString() << " left";
            continue;
        }
        EXPECT_LE(head.horizontalAdvance(title), room[c]) << title.toStdString();
    }
    if (g.shown.value(C::updated, true)) {
        for (int row = 0; row < page->rows().rowCount(); ++row)
            EXPECT_TRUE(whole(page, row, C::updated)) << "the date of row " << row << " is cut";
    }
    // The type badge reads whole, with the pins rail open too, and so does the long name,
    // the table leaving out the columns it has no room for.
    state().read(pinsRailCollapsedProvider).set(false);
    settle();
    const int badge =
        std::max(AppBadge::sizeFor(C::typeText(true)).width(), AppBadge::sizeFor(C::typeText(false)).width());
    // The widths are asked for again because room was taken before the pins rail opened. The wider
    // of the two badge texts is the bound, as the list holds both one-shot and other campaigns.
    EXPECT_GE(page->rowsDelegate()->textWidths(contentWidth(page))[C::type], badge);
    // The row is looked up by name, so the test doesn't depend on sort order. If nothing matches,
    // -1 stops at the assertion below before it is used as a row.
    int longRow = -1;
    for (int row = 0; row < page->rows().rowCount(); ++row) {
        if (page->rows().item(row).name.startsWith(QStringLiteral("The Long Winter")))
            longRow = row;
    }
    ASSERT_GE(longRow, 0);
    EXPECT_TRUE(whole(page, longRow, C::name)) << "the name is the last to be cut";
}

TEST_F(CampaignsLayoutTest, AtANarrowWindowColumnsGiveWayInsteadOfScrolling)
{
    startSignedIn();
    CampaignsScreen* page = openFilledList();
    // Resizing comes after the list is filled, so this covers columns giving way in a page already
    // open.
    resizeWindow(800, 800);
    using C = CampaignsTableDelegate;
    ListRowView* view = page->rowsView();
    EXPECT_LE(view->width(), page->table()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    const TableGeometry g = page->rowsDelegate()->geometry(contentWidth(page));
    // An assertion, not an expectation, because the code below indexes into these lists.
    ASSERT_EQ(g.widths.size(), 9);
    EXPECT_GE(g.widths[C::name], 96) << "the name stays readable";
    int end = 0;
    for (int c = 0; c < g.widths.size(); ++c)
        end = std::max(end, g.starts[c] + g.widths[c]);
    EXPECT_LE(end, contentWidth(page)) << "the row runs past its width";
    for (int row = 0; row < page->rows().rowCount(); ++row) {
        // The name is left out here: at this width it may be cut, and is held only to the minimum
        // above.
        for (const int column : {C::position, C::role, C::members, C::characters, C::updated}) {
            if (g.shown.value(column, true)) {
                EXPECT_TRUE(whole(page, row, column)) << row << "," << column;
            }
        }
        // Every button of the row shows.
        EXPECT_EQ(test::tableButtons(view, row).size(), 2);
    }
}

TEST_F(CampaignsLayoutTest, TheHeatmapSpansItsCard)
{
    startSignedIn();
    CampaignsScreen* page = openFilledList();
    auto* heatmap = page->findChild<ActivityHeatmap*>(QStringLiteral("campaignsHeatmap"));
    ASSERT_NE(heatmap, nullptr);
    for (const int width : {1440, 1600}) {
        resizeWindow(width, 800);
        const int room = heatmap->width() - 32;
        // Allows a shortfall of less than one pixel per week, as whole-pixel columns leave. With
        // 10 weeks and a room of 205, columns of 20 fill 200 and pass (200 > 195), while columns
        // of 19 fill 190 and fail.
        EXPECT_GT(heatmap->gridView()->width(), room - HeatmapGrid::weekCount) << width;
        EXPECT_LE(heatmap->gridView()->width(), room) << width;
    }
}

TEST_F(CampaignsLayoutTest, Gallery)
{
    startSignedIn();
    openFilledList();
    for (const int width : {1440, 800}) {
        resizeWindow(width, 800);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            // Gives one image per width and theme, four in all, such as
            // campaigns_layout_1440_light.
            grab(QStringLiteral("campaigns_layout_%1_%2")
                     .arg(width)
                     .arg(mode == ThemeMode::light ? "light" : "dark"));
        }
    }
}

} // namespace
} // namespace rurevuru
