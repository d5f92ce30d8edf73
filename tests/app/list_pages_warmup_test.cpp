#include "app/list_pages_warmup.h"
#include "app/list_summaries_warmup.h"
#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "app/router_host.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_screen.h"
#include "features/npcs/npc_row_summaries.h"
#include "features/npcs/npcs_screen.h"
#include "state/state_container.h"
#include "support/ui/screen_fixture.h"
#include "ui/async_state_view.h"
#include "ui/list_row_view.h"
#include "widgets/admin_empty.h"

#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace rurevuru {
namespace {

class ListPagesWarmupTest : public test::ScreenFixture
{
protected:
    static constexpr int kRows = 300;

    void fillLists()
    {
        SheetData sheet(Json::object());
        for (int i = 0; i < kRows; ++i) {
            db().createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
            db().createNpc(QStringLiteral("Card %1").arg(i), QStringLiteral(R"({"ac":12,"hp":7})"));
        }
        settle();
    }

    // The top page of a branch made so far, whether or not it shows.
    RoutePage* madePage(const QString& location)
    {
        NavigationShell* shell = routerHost().navigationShell();
        const int branch = location == QStringLiteral("/characters") ? 1 : 5;
        PageStack* stack = shell != nullptr ? shell->branch(branch) : nullptr;
        return stack != nullptr ? stack->top() : nullptr;
    }

    template <typename Store> bool busy(const Provider<Store>& store)
    {
        return state().contains(store) && state().read(store).cache().busy();
    }

    // The moments after sign-in, in steps, with the summaries' workers waited for.
    void idle(std::chrono::milliseconds total)
    {
        for (std::chrono::milliseconds at{0}; at < total; at += std::chrono::milliseconds(50)) {
            advance(std::chrono::milliseconds(50));
            // Rows handed to the workers are in before the fake clock moves on.
            ASSERT_TRUE(waitUntil([this] {
                return !busy(characterSummariesProvider) && !busy(liteNpcSummariesProvider) &&
                       !busy(sheetNpcSummariesProvider);
            }));
        }
    }
};

// Some moments after sign-in both long lists' pages are made, filled and laid out out of
// sight, and their first visit shows those very pages at once, with every row.
TEST_F(ListPagesWarmupTest, TheFirstVisitShowsThePageMadeAhead)
{
    startSignedIn();
    fillLists();
    EXPECT_EQ(madePage(QStringLiteral("/characters")), nullptr) << "nothing is made at sign-in";

    idle(std::chrono::milliseconds(ListPagesWarmup::kDelayMs + 2000));
    auto* characters = qobject_cast<CharactersScreen*>(madePage(QStringLiteral("/characters")));
    auto* npcs = qobject_cast<NpcsScreen*>(madePage(QStringLiteral("/npcs")));
    ASSERT_NE(characters, nullptr);
    ASSERT_NE(npcs, nullptr);
    EXPECT_FALSE(characters->isVisible());
    EXPECT_EQ(currentPageName(), QStringLiteral("DashboardScreen")) << "the page shown stays";
    EXPECT_EQ(characters->rows().rowCount(), kRows) << "filled before it shows";
    EXPECT_EQ(npcs->liteRowsView()->model()->rowCount(), kRows);

    go(QStringLiteral("/characters"));
    settle();
    EXPECT_EQ(currentPage(), characters);
    EXPECT_EQ(characters->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(characters->rows().rowCount(), kRows);

    // A row added while the page lies unseen is there when it shows.
    db().createNpc(QStringLiteral("Card late"), QStringLiteral(R"({"ac":12,"hp":7})"));
    settle();
    go(QStringLiteral("/npcs"));
    settle();
    EXPECT_EQ(currentPage(), npcs);
    EXPECT_EQ(npcs->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(npcs->liteRowsView()->model()->rowCount(), kRows + 1);
    // Its rows were filled and measured out of sight: the table shows with the page.
    EXPECT_FALSE(npcs->fillingRows());
    EXPECT_TRUE(npcs->liteTable()->isVisible());
    EXPECT_TRUE(npcs->liteEmpty() == nullptr || !npcs->liteEmpty()->isVisible());
}

// A page made ahead is made in one turn, styled and rendered in the next, and put in its
// stack at a later step: no turn does all three.
TEST_F(ListPagesWarmupTest, APageMadeAheadIsMadeStyledAndPlacedInTurnsApart)
{
    startSignedIn();
    fillLists();
    RoutePage* made = nullptr;
    for (int at = 0; made == nullptr && at < 2 * ListPagesWarmup::kDelayMs; at += 50) {
        // The step's timer alone, nothing else of its turn.
        timers.advance(std::chrono::milliseconds(50));
        made = madePage(QStringLiteral("/characters"));
        if (made == nullptr) {
            settle();
            ASSERT_TRUE(waitUntil([this] {
                return !busy(characterSummariesProvider) && !busy(liteNpcSummariesProvider) &&
                       !busy(sheetNpcSummariesProvider);
            }));
        }
    }
    ASSERT_NE(made, nullptr);
    auto* stack = qobject_cast<PageStack*>(made->parentWidget());
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(made->testAttribute(Qt::WA_WState_Polished)) << "styled in the turn it was made";
    EXPECT_EQ(stack->indexOf(made), -1);

    auto* characters = qobject_cast<CharactersScreen*>(made);
    ASSERT_NE(characters, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(made->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(stack->indexOf(made), -1) << "put in its stack in the turn it was styled";
    EXPECT_EQ(characters->stateView()->face(), AsyncStateView::Face::loading)
        << "filled in the turn it was styled";

    timers.advance(std::chrono::milliseconds(ListPagesWarmup::kStepMs));
    EXPECT_EQ(stack->currentWidget(), made);
    EXPECT_EQ(characters->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_FALSE(made->isVisible());
    idle(std::chrono::milliseconds(1000));
    EXPECT_EQ(characters->rows().rowCount(), kRows);
}

// A list visited before the warm-up reaches it keeps the page its visit made: the branch is
// not made again.
TEST_F(ListPagesWarmupTest, AListVisitedFirstKeepsThePageItsVisitMade)
{
    startSignedIn();
    fillLists();
    go(QStringLiteral("/characters"));
    settle();
    RoutePage* visited = currentPage();
    go(QStringLiteral("/"));
    settle();

    idle(std::chrono::milliseconds(ListPagesWarmup::kDelayMs + 2000));
    EXPECT_EQ(madePage(QStringLiteral("/characters")), visited);
    EXPECT_NE(qobject_cast<NpcsScreen*>(madePage(QStringLiteral("/npcs"))), nullptr);
}

// Nothing is made while the user works the mouse or the keyboard, however long after sign-in;
// a pause lets the work go on.
TEST_F(ListPagesWarmupTest, WaitsWhileTheUserIsAtWork)
{
    startSignedIn();
    fillLists();
    for (int at = 0; at < 3 * ListPagesWarmup::kDelayMs; at += ListPagesWarmup::kIdleMs / 2) {
        if (at % 2 == 0)
            QTest::keyClick(&window(), Qt::Key_Shift);
        else
            QTest::mouseMove(&window(), QPoint(700 + at % 7, 400));
        idle(std::chrono::milliseconds(ListPagesWarmup::kIdleMs / 2));
        ASSERT_EQ(madePage(QStringLiteral("/characters")), nullptr) << "at " << at << " ms";
    }
    idle(std::chrono::milliseconds(ListPagesWarmup::kIdleMs + 2000));
    EXPECT_NE(qobject_cast<CharactersScreen*>(madePage(QStringLiteral("/characters"))), nullptr);
    EXPECT_NE(qobject_cast<NpcsScreen*>(madePage(QStringLiteral("/npcs"))), nullptr);
}

// A list opened while its page is half made ahead shows that page at once, whole, and the
// work goes on with the other list.
TEST_F(ListPagesWarmupTest, AListOpenedHalfMadeShowsThatPage)
{
    startSignedIn();
    fillLists();
    RoutePage* made = nullptr;
    for (int at = 0; made == nullptr && at < 2 * ListPagesWarmup::kDelayMs; at += 50) {
        idle(std::chrono::milliseconds(50));
        made = madePage(QStringLiteral("/characters"));
    }
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());

    go(QStringLiteral("/characters"));
    settle();
    EXPECT_EQ(currentPage(), made);
    auto* characters = qobject_cast<CharactersScreen*>(made);
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(characters->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(characters->rows().rowCount(), kRows);
    // Its table shows once its rows are measured, a few turns on.
    ASSERT_TRUE(waitUntil([characters] { return !characters->fillingRows(); }));
    EXPECT_TRUE(characters->table()->isVisible());
    grabThemes(QStringLiteral("list_pages_warmup_half_made_characters"));

    idle(std::chrono::milliseconds(2000));
    EXPECT_EQ(currentPage(), made) << "the page shown stays";
    EXPECT_NE(qobject_cast<NpcsScreen*>(madePage(QStringLiteral("/npcs"))), nullptr);
}

TEST_F(ListPagesWarmupTest, NothingIsMadeWhileSignedOut)
{
    startSignedOut();
    advance(std::chrono::milliseconds(10 * ListPagesWarmup::kDelayMs));
    EXPECT_EQ(routerHost().navigationShell(), nullptr);
    EXPECT_EQ(find<CharactersScreen>(QStringLiteral("CharactersScreen")), nullptr);
}

} // namespace
} // namespace rurevuru
