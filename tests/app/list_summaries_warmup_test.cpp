#include "app/list_summaries_warmup.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_screen.h"
#include "features/npcs/npc_row_summaries.h"
#include "features/npcs/npcs_screen.h"
#include "state/state_container.h"
#include "support/ui/screen_fixture.h"
#include "ui/async_state_view.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rurevuru {
namespace {

class ListSummariesWarmupTest : public test::ScreenFixture
{
protected:
    // Enough rows that a page would send them to the workers and wait behind a spinner.
    static constexpr int kRows = 300;

    void fillLists()
    {
        SheetData sheet(Json::object());
        for (int i = 0; i < kRows; ++i) {
            db().createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
            db().createNpc(QStringLiteral("Card %1").arg(i), QStringLiteral(R"({"ac":12,"hp":7})"));
        }
        for (int i = 0; i < 20; ++i)
            db().createCharacter(true, QStringLiteral("Villain %1").arg(i), sheet);
        settle();
    }

    bool summarised()
    {
        auto& characters = state().read(characterSummariesProvider).cache();
        auto& lite = state().read(liteNpcSummariesProvider).cache();
        auto& sheets = state().read(sheetNpcSummariesProvider).cache();
        return !characters.busy() && !lite.busy() && !sheets.busy() && characters.size() == kRows &&
               lite.size() == kRows && sheets.size() == 20;
    }
};

// A moment after sign-in the long lists are summarised on workers, so that the first visit
// to either page shows every row at once, with no spinner and no wait.
TEST_F(ListSummariesWarmupTest, TheFirstVisitToALongListFindsItsRowsReady)
{
    startSignedIn();
    fillLists();
    EXPECT_EQ(state().read(characterSummariesProvider).cache().size(), 0) << "nothing before the delay";

    advance(std::chrono::milliseconds(ListSummariesWarmup::kDelayMs));
    ASSERT_TRUE(waitUntil([this] { return summarised(); }));

    go(QStringLiteral("/characters"));
    settle();
    auto* characters = get<CharactersScreen>(QStringLiteral("CharactersScreen"));
    EXPECT_FALSE(characters->summarising());
    EXPECT_EQ(characters->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(characters->rows().rowCount(), kRows);

    go(QStringLiteral("/npcs"));
    settle();
    auto* npcs = get<NpcsScreen>(QStringLiteral("NpcsScreen"));
    EXPECT_FALSE(npcs->summarising());
    EXPECT_EQ(npcs->stateView()->face(), AsyncStateView::Face::body);
}

// Signed out, nothing is summarised: the lists are not held, and none is read for it.
TEST_F(ListSummariesWarmupTest, NothingIsReadWhileSignedOut)
{
    startSignedOut();
    advance(std::chrono::milliseconds(10 * ListSummariesWarmup::kDelayMs));
    EXPECT_FALSE(state().contains(characterSummariesProvider));
    EXPECT_FALSE(state().contains(liteNpcSummariesProvider));
}

} // namespace
} // namespace rurevuru
