#include "features/campaigns/list/campaigns_screen.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"

namespace rurevuru {
namespace {

class CampaignsLayoutTest : public test::ScreenFixture
{
protected:
    CampaignsScreen* openFilledList()
    {
        const Campaign first = db().createCampaign(QStringLiteral("Curse of the Hollow Crown"), QString());
        db().addMember(first.uuid, QStringLiteral("Ada"), QStringLiteral("sheet-1"));
        db().pin(QStringLiteral("campaign"), first.uuid);
        clock.advanceMillis(348LL * 86'400'000);
        db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                            QStringLiteral(R"({"one_shot":true})"));
        db().createCampaign(QStringLiteral("The Long Winter of the Eastmarch Vale and its Drowned Bells"),
                            QString());
        go(QStringLiteral("/campaigns"));
        settle();
        return get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    }
};

TEST_F(CampaignsLayoutTest, HeadersShowWholeAndDatesStayOnOneLine)
{
    startSignedIn();
    resizeWindow(1440, 800);
    CampaignsScreen* page = openFilledList();
    AdminTable* table = page->table();
    for (HeadCell* head : table->grid()->findChildren<HeadCell*>())
        EXPECT_FALSE(head->label()->isCut()) << head->label()->text().toStdString();
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* updated = qobject_cast<BodyCell*>(table->cellAt(row, 7));
        ASSERT_NE(updated, nullptr);
        EXPECT_FALSE(updated->label()->wordWrap());
        EXPECT_FALSE(updated->label()->isCut());
    }
    // The type badge reads whole, with the pins rail open too, while the name can give way.
    state().read(pinsRailCollapsedProvider).set(false);
    settle();
    for (int row = 0; row < table->rowCount(); ++row) {
        QWidget* type = table->cellAt(row, 2);
        ASSERT_NE(type, nullptr);
        EXPECT_GE(type->width(), type->sizeHint().width()) << "the type of row " << row << " is cut";
    }
    // The name is the last to be cut: the long one reads whole on its two lines, as the
    // table left out the columns it had no room for.
    BodyCell* name = nullptr;
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* cell = qobject_cast<BodyCell*>(table->cellAt(row, 1));
        if (cell && cell->label()->text().startsWith(QStringLiteral("The Long Winter")))
            name = cell;
    }
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->label()->isCut());
}

TEST_F(CampaignsLayoutTest, AtANarrowWindowColumnsGiveWayInsteadOfScrolling)
{
    startSignedIn();
    CampaignsScreen* page = openFilledList();
    resizeWindow(800, 800);
    AdminTable* table = page->table();
    EXPECT_LE(table->grid()->width(), table->viewport()->width());
    const QList<int> widths = table->currentColumnWidths();
    ASSERT_EQ(widths.size(), 9);
    EXPECT_GE(widths[1], 96) << "the name stays readable";
    const QStringList wholeHeaders = {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Actions")};
    for (HeadCell* head : table->grid()->findChildren<HeadCell*>()) {
        if (wholeHeaders.contains(head->label()->text())) {
            EXPECT_FALSE(head->label()->isCut()) << head->label()->text().toStdString();
        }
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        for (const int column : {0, 4, 5, 6, 7}) {
            auto* value = qobject_cast<BodyCell*>(table->cellAt(row, column));
            ASSERT_NE(value, nullptr);
            EXPECT_FALSE(value->label()->isCut()) << row << "," << column;
        }
        QWidget* actions = table->cellAt(row, 8);
        EXPECT_GE(actions->width(), actions->sizeHint().width());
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
            grab(QStringLiteral("campaigns_layout_%1_%2")
                     .arg(width)
                     .arg(mode == ThemeMode::light ? "light" : "dark"));
        }
    }
}

} // namespace
} // namespace rurevuru
