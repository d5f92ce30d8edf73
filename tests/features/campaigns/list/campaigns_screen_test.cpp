/*
 * Drives the campaign list page in a window over a local store and checks what its rows, cards,
 * dialogs and the route show afterwards. Most tests put campaigns into the store, open the list
 * through the router and let deliveries reach the page. Where the order or failure of deliveries
 * matters, a fake stream takes the provider's place before sign-in, and the test pushes values or
 * errors by hand. The clock belongs to the fixture, so a test moves it between writes to give
 * campaigns distinct change times, on which the row order rests. The later tests cover the repair
 * that writes a one_shot flag into stored campaign data, including when it runs and that it stops.
 */
#include "data/json/json_util.h"
#include "features/campaigns/list/campaigns_screen.h"
#include "features/campaigns/list/new_campaign_dialog.h"
#include "state/campaign_providers.h"
#include "state/router_state.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/style_changes.h"
#include "support/ui/table_rows.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/list_row_roles.h"
#include "ui/list_row_view.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <sqlite3.h>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// The helpers read the list two ways: cellText goes through the view by row and column, while row
// goes through the page's model by uuid. A test that checks both sees that the text shown and the
// data behind it agree.
class CampaignsScreenTest : public test::ScreenFixture
{
protected:
    // Sign-in has to come first, because the route keeps a signed-out user away from the list. A
    // provider override has to come before that again.
    CampaignsScreen* openList()
    {
        go(QStringLiteral("/campaigns"));
        return get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    }

    // Rows count from 0 here, while the position column shows them from 1, so row 1 has the
    // position text "2".
    static QString cellText(CampaignsScreen* page, int row, int column)
    {
        return test::tableCell(page->rowsView(), row, column);
    }
    static int rowCount(CampaignsScreen* page) { return page->rows().rowCount(); }
    // The uuid must be in the list, since rowOf answers -1 for one that is not. Call this again
    // after each change and do not keep the reference, as the rows behind it are updated by
    // deliveries.
    static const CampaignTableRow& row(CampaignsScreen* page, const QString& uuid)
    {
        return page->rows().item(page->rows().rowOf(uuid));
    }
    // Whether the row shows whole in the page's scroll area.
    static bool rowShows(CampaignsScreen* page, int row)
    {
        // The page's scroll area does the scrolling, not the list, so the row's box is carried
        // from the list's viewport into the scroll area's before the two are compared. A row cut
        // off by a single pixel counts as not shown.
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("campaignsScroll"));
        ListRowView* view = page->rowsView();
        const QRect box = view->visualRect(view->model()->index(row, 0));
        const QRect shown(view->viewport()->mapTo(scroll->viewport(), box.topLeft()), box.size());
        return scroll->viewport()->rect().contains(shown);
    }
    // With no current row the index is invalid and its data is empty, so the key comes back as an
    // empty string.
    static QString currentKey(CampaignsScreen* page)
    {
        return page->rowsView()->currentIndex().data(ListRowKeyRole).toString();
    }
    // A campaign as a delivery carries it, changed `age` seconds before the clock's now.
    Campaign delivered(const QString& uuid, const QString& name, int age)
    {
        Campaign campaign;
        campaign.uuid = uuid;
        campaign.name = name;
        campaign.dataJson = QStringLiteral(R"({"one_shot":false})");
        // Made 86'400'000'000 microseconds, which is one day, before the clock's now. An age below
        // 86400 seconds therefore keeps the change later than the creation.
        campaign.createdAt = Timestamp::fromUtcMicros(clock.utcNow().microsSinceEpoch() - 86'400'000'000LL);
        // The LL suffix makes the product 64 bits wide; as an int it would overflow from an age of
        // 2148 seconds. A greater age gives an older change, and so a place further down the list.
        campaign.updatedAt = Timestamp::fromUtcMicros(clock.utcNow().microsSinceEpoch() - age * 1'000'000LL);
        return campaign;
    }
    // Sends the key straight to the rows whether or not they have the focus, so a test about focus
    // has to check that on its own. Runs of keys that need settling just once call QTest directly.
    void key(CampaignsScreen* page, Qt::Key key)
    {
        QTest::keyClick(page->rowsView(), key);
        settle();
    }
};

// The route names one campaign, not the list, yet the list is made as well, beneath that
// campaign's page. The test looks for it by type in the whole window, since it is not the page in
// front.
TEST_F(CampaignsScreenTest, MadeBeneathAHubEachWidgetIsStyledAboutOnce)
{
    startSignedIn();
    const Campaign campaign =
        db().createCampaign(QStringLiteral("Hollow Crown"), QString(), QStringLiteral("{}"));
    // Has to exist before the route changes, or the style changes taken while the list is being
    // made would go uncounted.
    test::StyleChanges changes;
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    CampaignsScreen* list = nullptr;
    // The lambda stores what it finds in list while it waits, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return (list = window().findChild<CampaignsScreen*>()) != nullptr; }));
    // Made part by part inside its final parent, not apart and moved in level by level,
    // which styles every widget again at each level it moves.
    EXPECT_LE(changes.mostTakenBy(list), 2);
}

// A list past its first view (here past a hundred campaigns) fills its rows in the turn after
// its frame and ends whole,
// newest first. Tab reaches it after the page's button; on it the keyboard walks the rows,
// Space pins the current one, Enter opens it.
TEST_F(CampaignsScreenTest, ALongListEndsWholeInOrderAndAnswersTheKeysOnItsRows)
{
    startSignedIn();
    constexpr int kCount = 130;
    // Without more campaigns than come with the first frame, the later fill would not run and the
    // test would pass without covering it.
    static_assert(kCount > int(CampaignsScreen::kRowsWithTheFrame));
    // Kept in the order of creation, oldest first, which is the reverse of the order in the list:
    // made[0] ends in the last row and made[1] in the one above it.
    std::vector<Campaign> made;
    for (int i = 0; i < kCount; ++i) {
        made.push_back(db().createCampaign(QStringLiteral("Campaign %1").arg(i), QString()));
        // A second between campaigns gives each its own change time. With equal times the order
        // checked below would not be settled by the clock.
        clock.advanceMillis(1000);
    }
    go(QStringLiteral("/campaigns"));
    CampaignsScreen* page = nullptr;
    // The row count alone would not show that the later fill has ended, and the keys and scrolling
    // below need the rows visible, so the wait asks for all of it.
    ASSERT_TRUE(waitUntil([&] {
        page = window().findChild<CampaignsScreen*>();
        return page != nullptr && !page->fillingRows() && rowCount(page) == kCount &&
               page->rowsView()->isVisible();
    }));
    // With 130 campaigns, row 0 has position 1 and the name Campaign 129, and row 129 has position
    // 130 and the name Campaign 0.
    for (int row = 0; row < kCount; ++row) {
        EXPECT_EQ(cellText(page, row, CampaignsTableDelegate::position), QString::number(row + 1));
        EXPECT_EQ(cellText(page, row, CampaignsTableDelegate::name),
                  QStringLiteral("Campaign %1").arg(kCount - 1 - row));
    }
    // No campaign is pinned yet, so the first button offers to pin. The same button changes its
    // label once the row is pinned, which is checked further down.
    EXPECT_EQ(test::tableButtons(page->rowsView(), 0),
              (QStringList{QStringLiteral("Pin to right sidebar"), QStringLiteral("Open")}));

    // Scrolled to its end, the page shows the last campaign's row.
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("campaignsScroll"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(rowShows(page, kCount - 1));
    // Back to the top, so that the End key below has to scroll the page by itself for the last row
    // to show.
    scroll->verticalScrollBar()->setValue(0);

    // Tab from the page's button reaches the rows.
    QWidget* newButton = get<QWidget>(QStringLiteral("newCampaignButton"));
    // The focus is put on the button directly; what is tested is the way from there to the rows.
    newButton->setFocus(Qt::TabFocusReason);
    // Each Tab goes to whichever widget has the focus by then. The bound of 40 ends the loop when
    // the rows are out of reach, and the assertion after it reports that.
    for (int i = 0; i < 40 && !page->rowsView()->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(page->rowsView()->hasFocus());

    // Home gives the walk a known start whatever row became current when the focus arrived. Three
    // times Down from row 0 then ends on row 3.
    key(page, Qt::Key_Home);
    ASSERT_EQ(page->rowsView()->currentIndex().row(), 0);
    EXPECT_TRUE(page->rowsView()->showsFocusRing());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(page->rowsView(), Qt::Key_Down);
    settle();
    EXPECT_EQ(page->rowsView()->currentIndex().row(), 3);
    key(page, Qt::Key_End);
    ASSERT_EQ(page->rowsView()->currentIndex().row(), kCount - 1);
    EXPECT_TRUE(rowShows(page, kCount - 1)) << "the page scrolls to the current row";
    // One up from the last row, 129, gives row 128. The current row is thus neither the first nor
    // the last, and the member change made later falls on a different row.
    key(page, Qt::Key_Up);
    ASSERT_EQ(page->rowsView()->currentIndex().row(), kCount - 2);
    const QString uuid = currentKey(page);
    // Row 128 shows Campaign 1, since 130 - 1 - 128 = 1, and that is made[1].
    EXPECT_EQ(uuid, made[1].uuid);

    key(page, Qt::Key_Space);
    // The store has the pin as soon as the key is handled, while the row learns of it through a
    // delivery. That is why the row is waited for and the store is not.
    EXPECT_TRUE(db().isPinned(QStringLiteral("campaign"), uuid));
    ASSERT_TRUE(waitUntil([&] { return row(page, uuid).pinned; }));
    // The row is asked for by number here, so this also shows that pinning leaves the campaign in
    // its place. With no buttons in the row, value(0) gives an empty string and the check fails
    // without reading out of bounds.
    EXPECT_EQ(test::tableButtons(page->rowsView(), kCount - 2).value(0),
              QStringLiteral("Unpin from sidebar"));
    // Space on a pinned row takes the pin off again, so the same key goes both ways.
    key(page, Qt::Key_Space);
    EXPECT_FALSE(db().isPinned(QStringLiteral("campaign"), uuid));
    ASSERT_TRUE(waitUntil([&] { return !row(page, uuid).pinned; }));
    EXPECT_EQ(currentKey(page), uuid) << "the current row stays through its own change";

    // A member joining the oldest campaign changes its row, the last, where it stands.
    db().addMember(made.front().uuid, QStringLiteral("Ada"));
    // The owner counts as a member, so one person added turns "1" into "2".
    ASSERT_TRUE(waitUntil(
        [&] { return cellText(page, kCount - 1, CampaignsTableDelegate::members) == QStringLiteral("2"); }));
    EXPECT_EQ(rowCount(page), kCount);
    // The change was in the row below the current one, and neither the current row nor the focus
    // may move because of it.
    EXPECT_EQ(currentKey(page), uuid);
    EXPECT_TRUE(page->rowsView()->hasFocus());

    QTest::keyClick(page->rowsView(), Qt::Key_Return);
    settle();
    // Compared with the uuid kept from before, because Return has left the list for the campaign's
    // own page.
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + uuid);
}

// Campaigns added, renamed and removed by a delivery (a pull's) change the rows where they
// stand: the list keeps its focus, its current row and the page's scroll.
TEST_F(CampaignsScreenTest, ADeliveryUpdatesTheRowsInPlace)
{
    // The override's lambda holds this source by reference, so the source is declared first and
    // has to live as long as the provider may be read.
    test::FakeStreamSource<std::vector<Campaign>> source;
    state().override(campaignsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<Campaign>>>(source.source());
    });
    // Sign-in follows the override, so the page opened next reads the fake stream and not the
    // store.
    startSignedIn();
    // A fixed size keeps 120 rows taller than the page, which the scroll check needs.
    resizeWindow(1280, 800);
    CampaignsScreen* page = openList();
    ASSERT_NE(page, nullptr);
    constexpr int kCount = 120;
    std::vector<Campaign> campaigns;
    // Keys are padded to three digits, so 5 becomes c005 and 118 stays c118. The ages run from 10
    // to 129 seconds, so the vector is already newest first, and ages below 10 stay free for a
    // campaign that must land on top.
    for (int i = 0; i < kCount; ++i)
        campaigns.push_back(delivered(QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')),
                                      QStringLiteral("Campaign %1").arg(i), i + 10));
    source.push(campaigns);
    ASSERT_TRUE(waitUntil([&] { return rowCount(page) == kCount && page->rowsView()->isVisible(); }));
    page->rowsView()->setFocus(Qt::TabFocusReason);
    // End goes to row 119 and Up to row 118, which holds c118. Current row and scroll are then
    // both far from where a rebuilt list would start.
    key(page, Qt::Key_End);
    key(page, Qt::Key_Up);
    ASSERT_EQ(currentKey(page), QStringLiteral("c118"));
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("campaignsScroll"));
    const int scrolled = scroll->verticalScrollBar()->value();
    // At a scroll of 0 the later comparison would hold even for a page that had jumped back to the
    // top.
    ASSERT_GT(scrolled, 0);

    // One added on top, one renamed, one removed, all above the current row.
    campaigns[5].name = QStringLiteral("Renamed by a pull");
    // Index 10 is still c010 here because nothing has been inserted yet. After the insertion
    // below, the same index would hold c009.
    campaigns.erase(campaigns.begin() + 10);
    // An age of 1 second is newer than the 10 seconds of c000, so the newcomer belongs in row 0,
    // as it is placed here.
    campaigns.insert(campaigns.begin(), delivered(QStringLiteral("new"), QStringLiteral("Newcomer"), 1));
    source.push(campaigns);
    // One campaign came and one went, so the row count is 120 before and after and would not show
    // that the delivery has arrived. The new name on top does.
    ASSERT_TRUE(waitUntil(
        [&] { return cellText(page, 0, CampaignsTableDelegate::name) == QStringLiteral("Newcomer"); }));
    EXPECT_EQ(rowCount(page), kCount);
    // The renamed campaign had index 5, and the newcomer pushed it to row 6.
    EXPECT_EQ(cellText(page, 6, CampaignsTableDelegate::name), QStringLiteral("Renamed by a pull"));
    EXPECT_EQ(page->rows().rowOf(QStringLiteral("c010")), -1);
    // One row removed above c118 and one added leave it in row 118, so the same scroll value still
    // shows the same rows around it.
    EXPECT_EQ(currentKey(page), QStringLiteral("c118"));
    EXPECT_TRUE(page->rowsView()->hasFocus());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);

    // The current campaign removed: the row beside it becomes current.
    campaigns.erase(campaigns.begin() + kCount - 2);
    // With one removed and one added above it, c118 was back at index 118, which is kCount - 2,
    // and that entry is now gone from the vector.
    source.push(campaigns);
    ASSERT_TRUE(waitUntil([&] { return rowCount(page) == kCount - 1; }));
    // Either neighbour may become current. The test asks only that some row is, since keys such as
    // Space and Return act on the current one.
    EXPECT_NE(currentKey(page), QStringLiteral("c118"));
    EXPECT_FALSE(currentKey(page).isEmpty());
}

TEST_F(CampaignsScreenTest, SpinnerThenErrorTextThenThePage)
{
    // With the source under the test's control, the page can be held before its first delivery, a
    // state the store would pass through quickly.
    test::FakeStreamSource<std::vector<Campaign>> source;
    state().override(campaignsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<Campaign>>>(source.source());
    });
    startSignedIn();
    CampaignsScreen* page = openList();
    ASSERT_NE(page, nullptr);
    // Nothing has been pushed yet, and that reads as loading. An empty list, pushed next, is an
    // answer and shows the page.
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading);

    source.push({});
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    // The wording follows the number: 0 takes the plural here, 1 takes "campaign" below.
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("0 campaigns you own or play in."));
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->table()->isVisible());
    // The empty state takes the place of the table alone; the heatmap stays visible beside it.
    EXPECT_TRUE(page->heatmap()->isVisible());
    EXPECT_EQ(page->emptyState()->titleLabel()->text(), QStringLiteral("No campaigns yet"));

    // One campaign shows the table with its row; none again, the empty state.
    source.push({delivered(QStringLiteral("solo"), QStringLiteral("Solo"), 1)});
    settle();
    EXPECT_FALSE(page->emptyState()->isVisible());
    EXPECT_TRUE(page->table()->isVisible());
    // Stops the test when the row is missing, since the next check reads a cell of row 0.
    ASSERT_EQ(rowCount(page), 1);
    EXPECT_EQ(cellText(page, 0, CampaignsTableDelegate::name), QStringLiteral("Solo"));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("1 campaign you own or play in."));
    source.push({});
    settle();
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->table()->isVisible());
    // The table is hidden by now, yet its rows have to be gone too, or they would be there when it
    // shows again.
    EXPECT_EQ(rowCount(page), 0);

    // The failure comes after values were delivered, the last of them an empty list. The error
    // then takes the whole page, while a failing members stream leaves the body in place in the
    // next test.
    source.fail(QStringLiteral("The store is closed."));
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("The store is closed."));
}

TEST_F(CampaignsScreenTest, AFailedMembersListNeverReadsAsNoMembers)
{
    test::FakeStreamSource<std::vector<CampaignMember>> members;
    // Only the members come from a fake stream. The campaigns still come from the store, so they
    // arrive while the members are held back.
    state().override(campaignMembersProvider, [&members](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<CampaignMember>>>(members.source());
    });
    startSignedIn();
    const Campaign campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    CampaignsScreen* page = openList();
    settle();
    // A body shown now would have to give some member count before one is known.
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading) << "the counts wait for the members";

    CampaignMember ada;
    ada.campaignUuid = campaign.uuid;
    ada.displayName = QStringLiteral("Ada");
    // The same member pushed twice counts as two entries, and with the owner that makes 3.
    members.push({ada, ada});
    settle();
    ASSERT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(cellText(page, 0, CampaignsTableDelegate::members), QStringLiteral("3"));

    // A later failure keeps the counts it had and says why above them.
    members.fail(QStringLiteral("The members could not be read."));
    // Neither the face nor the count may fall back here. A count of 1 would claim that the
    // campaign has nobody but its owner.
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(cellText(page, 0, CampaignsTableDelegate::members), QStringLiteral("3"));
    EXPECT_TRUE(page->stateView()->staleErrorLabel()->isVisible());
    EXPECT_EQ(page->stateView()->staleErrorLabel()->text(), QStringLiteral("The members could not be read."));
    // Both themes are grabbed in the failed state, with the message standing above the counts.
    grab(QStringLiteral("campaigns_members_failed_light"));
    setTheme(ThemeMode::dark);
    grab(QStringLiteral("campaigns_members_failed_dark"));
}

TEST_F(CampaignsScreenTest, AFailedCreateIsShownAndStaysOnTheList)
{
    startSignedIn();
    openList();
    settle();
    // A temporary trigger belongs to the connection that makes it, so it goes on the store's own
    // handle. It aborts each insert into campaigns with the given message, and the create below
    // runs into a real SQLite error. It comes after the page has opened, so only the create meets
    // it.
    ASSERT_EQ(sqlite3_exec(db().ready(),
                           "CREATE TEMP TRIGGER refuse_campaigns BEFORE INSERT ON main.campaigns "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(click(QStringLiteral("newCampaignButton")));
    ASSERT_TRUE(type(QStringLiteral("newCampaignName"), QStringLiteral("Tomb of Ash")));
    ASSERT_TRUE(click(QStringLiteral("newCampaignCreate")));
    settle();
    // Only a part is compared, because the message may carry more text around SQLite's own.
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    // A create that succeeds moves on to the new campaign's path, so an unchanged path shows that
    // the failure stopped that step.
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns"));
}

TEST_F(CampaignsScreenTest, RowsShowTypeOwnerCountsAndPins)
{
    startSignedIn();
    const Campaign full = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    // Five seconds make the second campaign the newer one, so "Night at the Mill" is row 0 and
    // "Hollow Crown" row 1.
    clock.advanceMillis(5000);
    const Campaign shot = db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                                              QStringLiteral(R"({"campaign_type":"One shot"})"));
    db().addMember(full.uuid, QStringLiteral("Ada"));
    // Bo comes with a sheet and Ada without one. With the owner that gives 3 members in the row
    // but just 1 character.
    db().addMember(full.uuid, QStringLiteral("Bo"), QStringLiteral("sheet-1"));
    db().pin(QStringLiteral("campaign"), full.uuid);
    CampaignsScreen* page = openList();
    settle();
    ASSERT_EQ(rowCount(page), 2);
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 campaigns you own or play in."));

    // Newest change first.
    using C = CampaignsTableDelegate;
    EXPECT_EQ(cellText(page, 0, C::name), QStringLiteral("Night at the Mill"));
    EXPECT_EQ(cellText(page, 1, C::position), QStringLiteral("2"));
    // Signed in, the owner column shows the username; signed out it reads "You", which has its own
    // test below.
    EXPECT_EQ(cellText(page, 1, C::owner), QString::fromLatin1(kUsername));
    EXPECT_EQ(cellText(page, 0, C::role), QStringLiteral("Owner"));
    EXPECT_EQ(cellText(page, 1, C::members), QStringLiteral("3"));
    EXPECT_EQ(cellText(page, 1, C::characters), QStringLiteral("1"));
    EXPECT_EQ(cellText(page, 0, C::members), QStringLiteral("1"));
    // The stored data says this only through campaign_type, and the row still knows it as a one
    // shot. Data that says nothing, as in the other campaign, reads as a full campaign.
    EXPECT_TRUE(row(page, shot.uuid).oneShot);
    EXPECT_FALSE(row(page, full.uuid).oneShot);
    EXPECT_EQ(C::typeText(true), QStringLiteral("One shot"));
    EXPECT_EQ(C::typeVariant(true), AppBadgeVariant::primary);
    EXPECT_EQ(C::typeText(false), QStringLiteral("Full campaign"));
    EXPECT_TRUE(row(page, full.uuid).pinned);
    EXPECT_EQ(test::tableButtons(page->rowsView(), 1).value(0), QStringLiteral("Unpin from sidebar"));

    // The year of activity ends on the clock's today, whatever the machine's date. A campaign
    // never changed since it was made is one update; a later change is another.
    const QDate today = clock.localNow().toDateTime().date();
    // The last week of the grid may also hold days after today, which are marked as future. So the
    // test looks for today anywhere in that week and does not take its last cell.
    bool todayIsLastDay = false;
    for (const HeatmapDay& day : page->heatmap()->grid().weeks.last())
        todayIsLastDay = todayIsLastDay || (day.date == today && !day.future);
    EXPECT_TRUE(todayIsLastDay);
    EXPECT_EQ(page->heatmap()->grid().total, 2);
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("2 campaign updates in the last year"));
    // The clock has to move before the save, so that the change time differs from the creation
    // time. The total then goes from 2 to 3.
    clock.advanceMillis(5000);
    db().saveCampaign(full, QStringLiteral(R"({"campaign_type":"Full campaign"})"));
    settle();
    EXPECT_EQ(page->heatmap()->grid().total, 3);

    // The pointer on each of a row's buttons: the pin changes that row in place, Open opens it.
    const int shotRow = page->rows().rowOf(shot.uuid);
    // The button is found by its label. The row number serves for both clicks, since a pin does
    // not move the row.
    ASSERT_TRUE(test::clickTableButton(page->rowsView(), shotRow, QStringLiteral("Pin to right sidebar")));
    settle();
    EXPECT_TRUE(db().isPinned(QStringLiteral("campaign"), shot.uuid));
    EXPECT_TRUE(row(page, shot.uuid).pinned);
    ASSERT_TRUE(test::clickTableButton(page->rowsView(), shotRow, QStringLiteral("Unpin from sidebar")));
    settle();
    EXPECT_FALSE(db().isPinned(QStringLiteral("campaign"), shot.uuid));
    EXPECT_FALSE(row(page, shot.uuid).pinned);

    // Looked up afresh, because the save above made this campaign the latest changed and rows
    // stand newest change first. It was row 1 before that.
    const int fullRow = page->rows().rowOf(full.uuid);
    ASSERT_TRUE(test::clickTableButton(page->rowsView(), fullRow, QStringLiteral("Open")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + full.uuid);
}

TEST_F(CampaignsScreenTest, CreateIsRefusedForSpacesAndStoresTheNameTrimmed)
{
    startSignedIn();
    openList();
    settle();
    // This button opens the same dialog as newCampaignButton, which the other tests use, so both
    // ways in are covered.
    ASSERT_TRUE(click(QStringLiteral("createCampaignButton")));
    auto* dialog = get<NewCampaignDialog>(QStringLiteral("newCampaignDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->nameField()->lineEdit()->hasFocus());
    // An empty name leaves nothing to create, and three spaces must count the same, so the button
    // stays off after typing them.
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    type(QStringLiteral("newCampaignName"), QStringLiteral("   "));
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    // Enter in the field submits without the button, as the end of this test shows, so a disabled
    // button alone does not cover this way in.
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    // Comparing the pointer shows that the dialog is still open and still the same one, which the
    // checks below go on using.
    ASSERT_EQ(find<NewCampaignDialog>(QStringLiteral("newCampaignDialog")), dialog)
        << "Enter on spaces submits nothing";

    // The name is cut at 120 characters.
    clear(QStringLiteral("newCampaignName"));
    // 130 characters are typed and 120 stay, so the limit acts while typing and not first on
    // saving.
    type(QStringLiteral("newCampaignName"), QString(130, QLatin1Char('x')));
    EXPECT_EQ(dialog->nameField()->text().size(), NewCampaignDialog::kNameLimit);

    clear(QStringLiteral("newCampaignName"));
    // Spaces on both sides are allowed while typing and are gone from the name and the notes that
    // reach the store.
    type(QStringLiteral("newCampaignName"), QStringLiteral("  Salt Road  "));
    type(QStringLiteral("newCampaignDescription"), QStringLiteral("  Smugglers  "));
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(find<NewCampaignDialog>(QStringLiteral("newCampaignDialog")), nullptr);

    // Read through the provider the list uses, where latestOr gives an empty list if no value has
    // come. The size check then guards the index below.
    const std::vector<Campaign> campaigns = state().read(campaignsProvider).state().latestOr({});
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_EQ(campaigns[0].name, QStringLiteral("Salt Road"));
    EXPECT_EQ(campaigns[0].notes, QStringLiteral("Smugglers"));
    // The dialog adds no data of its own, so a new campaign starts with an empty object.
    EXPECT_EQ(campaigns[0].dataJson, QStringLiteral("{}"));
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + campaigns[0].uuid);
}

TEST_F(CampaignsScreenTest, CancelCreatesNothing)
{
    startSignedIn();
    openList();
    settle();
    ASSERT_TRUE(click(QStringLiteral("newCampaignButton")));
    type(QStringLiteral("newCampaignName"), QStringLiteral("Left unsaid"));
    ASSERT_TRUE(click(QStringLiteral("newCampaignCancel")));
    // The dialog has to be gone, the list empty and the route unchanged; a name already typed
    // makes no difference.
    EXPECT_EQ(find<NewCampaignDialog>(QStringLiteral("newCampaignDialog")), nullptr);
    EXPECT_TRUE(state().read(campaignsProvider).state().latestOr({}).empty());
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns"));
}

TEST_F(CampaignsScreenTest, TheOneShotRepairWritesOnceThenNeverAgain)
{
    startSignedIn();
    // Five cases follow. Three need the flag: one by campaign_type, one whose one_shot is the text
    // "yes", and one by its notes. The broken data and the flag already set must be left alone.
    const Campaign byType = db().createCampaign(QStringLiteral("Typed"), QString(),
                                                QStringLiteral(R"({"campaign_type":"One shot","lore":[]})"));
    const Campaign byYes =
        db().createCampaign(QStringLiteral("Yes"), QString(), QStringLiteral(R"({"one_shot":"yes"})"));
    // Here the notes alone mark the one shot, and the data is valid JSON but an array. The repair
    // has no keys to keep, so it stores a new object with just the flag.
    const Campaign byNotes =
        db().createCampaign(QStringLiteral("Planned"), QStringLiteral("Level band: 1-4\nExpected length: 3"),
                            QStringLiteral("[1]"));
    // The notes are the same as in the case above, so only the unreadable data makes the
    // difference: it stays byte for byte as it was.
    const Campaign broken =
        db().createCampaign(QStringLiteral("Broken"), QStringLiteral("Level band: 1-4\nExpected length: 3"),
                            QStringLiteral("{oops"));
    const Campaign flagged =
        db().createCampaign(QStringLiteral("Flagged"), QString(), QStringLiteral(R"({"one_shot":true})"));
    // Lets the stream deliver all five, so that the stamps taken next are those from before the
    // repair.
    settle();

    // Every write stamps a new change time, so the writes are the changed stamps between deliveries.
    int writes = 0;
    StreamValue<std::vector<Campaign>>& stream = state().read(campaignsProvider);
    QHash<QString, Timestamp> stamps;
    for (const Campaign& campaign : stream.state().latestOr({}))
        stamps.insert(campaign.uuid, campaign.updatedAt);
    // Each delivery is compared with the one before it, and the new stamps are kept at once, so
    // one write counts once however often the list is delivered again.
    QObject::connect(&stream, &StateValue::changed, [&] {
        for (const Campaign& campaign : stream.state().latestOr({})) {
            if (stamps.value(campaign.uuid) != campaign.updatedAt)
                ++writes;
            stamps.insert(campaign.uuid, campaign.updatedAt);
        }
    });
    // The repair must run at a later time than the creation. At the same time its writes would
    // carry the old stamps and go uncounted.
    clock.advanceMillis(1000);
    openList();
    ASSERT_TRUE(waitUntil(
        [&] { return storedCampaign(byNotes.uuid)->dataJson == QStringLiteral(R"({"one_shot":true})"); }));
    settle();
    // The flag is added after the keys already there, and those keep their values and their order.
    EXPECT_EQ(storedCampaign(byType.uuid)->dataJson,
              QStringLiteral(R"({"campaign_type":"One shot","lore":[],"one_shot":true})"));
    EXPECT_EQ(storedCampaign(byYes.uuid)->dataJson, QStringLiteral(R"({"one_shot":true})"));
    EXPECT_EQ(storedCampaign(broken.uuid)->dataJson, QStringLiteral("{oops"));
    EXPECT_EQ(storedCampaign(flagged.uuid)->dataJson, QStringLiteral(R"({"one_shot":true})"));
    // One write each for the type, the "yes" and the notes; none for the broken data or the
    // campaign already flagged.
    EXPECT_EQ(writes, 3);

    // Later builds find every flag in place and write nothing.
    db().pin(QStringLiteral("campaign"), flagged.uuid);
    settle();
    settle();
    // Moves the clock again, so that a needless write would get a new stamp and raise the count
    // past 3.
    clock.advanceMillis(1000);
    db().pin(QStringLiteral("campaign"), byType.uuid);
    settle();
    EXPECT_EQ(writes, 3);
}

TEST_F(CampaignsScreenTest, AWriteToAnotherTableDoesNotHoldTheRepairBack)
{
    startSignedIn();
    // The type alone calls for the flag, so the repair has one write to make, and the test can
    // wait for it.
    const Campaign typed = db().createCampaign(QStringLiteral("Typed"), QString(),
                                               QStringLiteral(R"({"campaign_type":"One shot"})"));
    settle();
    // The list opens and plans its pass; before the pass runs, a write announces a change
    // that no campaign query will ever deliver.
    state().read(routerProvider).go(QStringLiteral("/campaigns"));
    // Must follow the route change with no settling in between. Otherwise the pass could already
    // have run, and this write would come too late to disturb it.
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("item"), QStringLiteral("Brew"));
    ASSERT_TRUE(
        waitUntil([&] { return storedCampaign(typed.uuid)->dataJson.contains(QStringLiteral("one_shot")); }));
}

TEST_F(CampaignsScreenTest, AListBeneathAnotherPageCatchesUpWhenShownAndRepairsOnceEditsPause)
{
    startSignedIn();
    db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    // Stands in for pages lying on top of each other: a stacked widget hides the pages that are
    // not current, so the list goes on living while hidden.
    QStackedWidget stack;
    // Both pages are made without a parent; addWidget hands them to the stack, which deletes them
    // when the test ends.
    auto* page = new CampaignsScreen(state(), PageRoute{});
    auto* cover = new QWidget;
    stack.addWidget(page);
    stack.addWidget(cover);
    stack.show();
    settle();
    ASSERT_EQ(rowCount(page), 1);

    // From here the list is hidden, and the campaign added next arrives while nobody sees the
    // rows.
    stack.setCurrentWidget(cover);
    clock.advanceMillis(1000);
    const Campaign shot = db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                                              QStringLiteral(R"({"campaign_type":"One shot"})"));
    settle();
    // One millisecond short of the pause nothing may have been written; the next advance adds that
    // millisecond and the repair follows. The pair pins down the length of the wait.
    advance(CampaignsScreen::kHiddenRepairPause - 1ms);
    EXPECT_EQ(storedCampaign(shot.uuid)->dataJson, QStringLiteral(R"({"campaign_type":"One shot"})"))
        << "beneath another page the pass waits for the edits there to pause";
    advance(1ms);
    ASSERT_TRUE(waitUntil([&] {
        return storedCampaign(shot.uuid)->dataJson ==
               QStringLiteral(R"({"campaign_type":"One shot","one_shot":true})");
    }));
    settle();

    stack.setCurrentWidget(page);
    // Nothing settles between showing the page and this check, so the rows have to be caught up by
    // the time the switch returns.
    ASSERT_EQ(rowCount(page), 2);
    EXPECT_EQ(cellText(page, 0, CampaignsTableDelegate::name), QStringLiteral("Night at the Mill"));
    EXPECT_TRUE(page->rows().item(0).oneShot);
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 campaigns you own or play in."));

    // Shown again before the pause, the list repairs at once.
    stack.setCurrentWidget(cover);
    clock.advanceMillis(1000);
    // Marked by a key and spelling not used so far, type with "one-shot", which has to lead to the
    // same flag.
    const Campaign second = db().createCampaign(QStringLiteral("Ember Vault"), QString(),
                                                QStringLiteral(R"({"type":"one-shot"})"));
    settle();
    stack.setCurrentWidget(page);
    // Only pending work is run here and the pause is not advanced through, so the flag must come
    // from the page being shown.
    settle();
    EXPECT_EQ(storedCampaign(second.uuid)->dataJson,
              QStringLiteral(R"({"type":"one-shot","one_shot":true})"));
}

TEST_F(CampaignsScreenTest, SignedOutEveryOwnerReadsYou)
{
    // Campaigns are in the local store without an account too, so there are rows to fill but no
    // username to name the owner by.
    startSignedOut();
    db().createCampaign(QStringLiteral("Solo"), QString());
    db().createCampaign(QStringLiteral("Duo"), QString());
    // The route keeps a signed-out user away from the list, so the page is built on its own.
    CampaignsScreen page(state(), PageRoute{});
    // Outside the fixture's window nothing gives the page a size, so it gets one before it is
    // shown.
    page.resize(1000, 700);
    page.show();
    settle();
    ASSERT_EQ(rowCount(&page), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cellText(&page, row, CampaignsTableDelegate::owner), QStringLiteral("You"));
        EXPECT_EQ(cellText(&page, row, CampaignsTableDelegate::role), QStringLiteral("Owner"));
    }
}

TEST_F(CampaignsScreenTest, Gallery)
{
    startSignedIn();
    resizeWindow(1280, 800);
    openList();
    // Both themes are grabbed while there is still no campaign. Cancelling the dialog at the end
    // of each turn keeps the list empty for the next one.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString suffix = mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        setTheme(mode);
        grab(QStringLiteral("campaigns_empty") + suffix);
        ASSERT_TRUE(click(QStringLiteral("newCampaignButton")));
        type(QStringLiteral("newCampaignName"), QStringLiteral("Salt Road"));
        grab(QStringLiteral("campaigns_dialog") + suffix);
        ASSERT_TRUE(click(QStringLiteral("newCampaignCancel")));
    }
    const Campaign first = db().createCampaign(QStringLiteral("Curse of the Hollow Crown"), QString());
    db().addMember(first.uuid, QStringLiteral("Ada"), QStringLiteral("sheet-1"));
    db().pin(QStringLiteral("campaign"), first.uuid);
    // A full day, 86'400'000 ms, lies between the two campaigns, so their updates fall on
    // different days of the heatmap and their order is settled.
    clock.advanceMillis(86'400'000);
    db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                        QStringLiteral(R"({"one_shot":true})"));
    settle();
    // The same themes again, now with two rows: one pinned with a member and a sheet, the other a
    // plain one shot.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(mode == ThemeMode::light ? QStringLiteral("campaigns_list_light")
                                      : QStringLiteral("campaigns_list_dark"));
    }
}

} // namespace
} // namespace rurevuru
