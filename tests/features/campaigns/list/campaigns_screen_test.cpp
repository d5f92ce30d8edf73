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
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_badge.h"
#include "widgets/app_text_field.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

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

class CampaignsScreenTest : public test::ScreenFixture
{
protected:
    CampaignsScreen* openList()
    {
        go(QStringLiteral("/campaigns"));
        return get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    }

    QString cellText(CampaignsScreen* page, int row, int column) const
    {
        auto* cell = qobject_cast<BodyCell*>(page->table()->cellAt(row, column));
        return cell && cell->label() ? cell->label()->text() : QString();
    }
};

TEST_F(CampaignsScreenTest, MadeBeneathAHubEachWidgetIsStyledAboutOnce)
{
    startSignedIn();
    const Campaign campaign =
        db().createCampaign(QStringLiteral("Hollow Crown"), QString(), QStringLiteral("{}"));
    test::StyleChanges changes;
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    CampaignsScreen* list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = window().findChild<CampaignsScreen*>()) != nullptr; }));
    // Made part by part inside its final parent, not apart and moved in level by level,
    // which styles every widget again at each level it moves.
    EXPECT_LE(changes.mostTakenBy(list), 2);
}

// A long list makes the rows of its first view with the page and the rest in the turns after it
// painted: it ends up whole, newest first, with Tab going down the rows in order, and a later
// change updates the row it touches in place.
TEST_F(CampaignsScreenTest, ALongListComesInStepsAndEndsWholeInOrder)
{
    startSignedIn();
    constexpr int kCount = 3 * CampaignsScreen::kRowsWithTheFrame + 5;
    std::vector<Campaign> made;
    for (int i = 0; i < kCount; ++i) {
        made.push_back(db().createCampaign(QStringLiteral("Campaign %1").arg(i), QString()));
        clock.advanceMillis(1000);
    }
    go(QStringLiteral("/campaigns"));
    CampaignsScreen* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = window().findChild<CampaignsScreen*>();
        return page != nullptr && page->table()->rowCount() > 0;
    }));
    EXPECT_LE(page->table()->rowCount(), CampaignsScreen::kRowsWithTheFrame);
    ASSERT_TRUE(waitUntil([page] { return !page->rowsWaiting(); }));
    ASSERT_EQ(page->table()->rowCount(), kCount);
    for (int row = 0; row < kCount; ++row) {
        EXPECT_EQ(cellText(page, row, 0), QString::number(row + 1));
        EXPECT_EQ(cellText(page, row, 1), QStringLiteral("Campaign %1").arg(kCount - 1 - row));
    }

    // Each row's pin and Open, row after row, whichever turn made the row.
    std::vector<QWidget*> expected;
    for (int row = 0; row < kCount; ++row) {
        const QString uuid = made[std::size_t(kCount - 1 - row)].uuid;
        expected.push_back(page->findChild<QWidget*>(QStringLiteral("pin-") + uuid));
        expected.push_back(page->findChild<QWidget*>(QStringLiteral("open-") + uuid));
    }
    std::vector<QWidget*> reached;
    for (QWidget* stop = expected.front(); reached.size() < expected.size(); stop = stop->nextInFocusChain()) {
        if (std::find(expected.begin(), expected.end(), stop) != expected.end())
            reached.push_back(stop);
        if (stop->nextInFocusChain() == expected.front())
            break;
    }
    EXPECT_EQ(reached, expected);

    // A member joining the oldest campaign changes its row, the last, in the widget already there.
    QWidget* cell = page->table()->cellAt(kCount - 1, 5);
    db().addMember(made.front().uuid, QStringLiteral("Ada"));
    ASSERT_TRUE(waitUntil([&] { return cellText(page, kCount - 1, 5) == QStringLiteral("2"); }));
    EXPECT_EQ(page->table()->cellAt(kCount - 1, 5), cell);
    EXPECT_EQ(page->table()->rowCount(), kCount);
}

TEST_F(CampaignsScreenTest, ScrollingALongListMakesEveryRowAtOnce)
{
    startSignedIn();
    constexpr int kCount = 4 * CampaignsScreen::kRowsWithTheFrame;
    for (int i = 0; i < kCount; ++i)
        db().createCampaign(QStringLiteral("Campaign %1").arg(i), QString());
    CampaignsScreen* page = openList();
    ASSERT_NE(page, nullptr);
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("campaignsScroll"));
    ASSERT_TRUE(waitUntil([&] { return page->table()->rowCount() > 0 && scroll->verticalScrollBar()->maximum() > 0; }));
    if (page->rowsWaiting()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        EXPECT_FALSE(page->rowsWaiting());
    }
    EXPECT_EQ(page->table()->rowCount(), kCount);
}

TEST_F(CampaignsScreenTest, SpinnerThenErrorTextThenThePage)
{
    test::FakeStreamSource<std::vector<Campaign>> source;
    state().override(campaignsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<Campaign>>>(source.source());
    });
    startSignedIn();
    CampaignsScreen* page = openList();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading);

    source.push({});
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("0 campaigns you own or play in."));
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->table()->isVisible());
    EXPECT_TRUE(page->heatmap()->isVisible());
    EXPECT_EQ(page->emptyState()->titleLabel()->text(), QStringLiteral("No campaigns yet"));

    source.fail(QStringLiteral("The store is closed."));
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("The store is closed."));
}

TEST_F(CampaignsScreenTest, AFailedMembersListNeverReadsAsNoMembers)
{
    test::FakeStreamSource<std::vector<CampaignMember>> members;
    state().override(campaignMembersProvider, [&members](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<CampaignMember>>>(members.source());
    });
    startSignedIn();
    const Campaign campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    CampaignsScreen* page = openList();
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading) << "the counts wait for the members";

    CampaignMember ada;
    ada.campaignUuid = campaign.uuid;
    ada.displayName = QStringLiteral("Ada");
    members.push({ada, ada});
    settle();
    ASSERT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(cellText(page, 0, 5), QStringLiteral("3"));

    // A later failure keeps the counts it had and says why above them.
    members.fail(QStringLiteral("The members could not be read."));
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_EQ(cellText(page, 0, 5), QStringLiteral("3"));
    EXPECT_TRUE(page->stateView()->staleErrorLabel()->isVisible());
    EXPECT_EQ(page->stateView()->staleErrorLabel()->text(), QStringLiteral("The members could not be read."));
    grab(QStringLiteral("campaigns_members_failed_light"));
    setTheme(ThemeMode::dark);
    grab(QStringLiteral("campaigns_members_failed_dark"));
}

TEST_F(CampaignsScreenTest, AFailedCreateIsShownAndStaysOnTheList)
{
    startSignedIn();
    openList();
    settle();
    ASSERT_EQ(sqlite3_exec(db().ready(),
                           "CREATE TEMP TRIGGER refuse_campaigns BEFORE INSERT ON main.campaigns "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(click(QStringLiteral("newCampaignButton")));
    ASSERT_TRUE(type(QStringLiteral("newCampaignName"), QStringLiteral("Tomb of Ash")));
    ASSERT_TRUE(click(QStringLiteral("newCampaignCreate")));
    settle();
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns"));
}

TEST_F(CampaignsScreenTest, RowsShowTypeOwnerCountsAndPins)
{
    startSignedIn();
    const Campaign full = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    clock.advanceMillis(5000);
    const Campaign shot = db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                                              QStringLiteral(R"({"campaign_type":"One shot"})"));
    db().addMember(full.uuid, QStringLiteral("Ada"));
    db().addMember(full.uuid, QStringLiteral("Bo"), QStringLiteral("sheet-1"));
    db().pin(QStringLiteral("campaign"), full.uuid);
    CampaignsScreen* page = openList();
    settle();
    ASSERT_EQ(page->table()->rowCount(), 2);
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 campaigns you own or play in."));

    // Newest change first.
    EXPECT_EQ(cellText(page, 0, 1), QStringLiteral("Night at the Mill"));
    EXPECT_EQ(cellText(page, 1, 0), QStringLiteral("2"));
    EXPECT_EQ(cellText(page, 1, 3), QString::fromLatin1(kUsername));
    EXPECT_EQ(cellText(page, 0, 4), QStringLiteral("Owner"));
    EXPECT_EQ(cellText(page, 1, 5), QStringLiteral("3"));
    EXPECT_EQ(cellText(page, 1, 6), QStringLiteral("1"));
    EXPECT_EQ(cellText(page, 0, 5), QStringLiteral("1"));
    const auto badge = [&](int row) { return page->table()->cellAt(row, 2)->findChild<AppBadge*>(); };
    EXPECT_EQ(badge(0)->text(), QStringLiteral("One shot"));
    EXPECT_EQ(badge(0)->variant(), AppBadgeVariant::primary);
    EXPECT_EQ(badge(1)->text(), QStringLiteral("Full campaign"));
    EXPECT_TRUE(get<PinToggleButton>(QStringLiteral("pin-") + full.uuid)->isPinned());

    // The year of activity ends on the clock's today, whatever the machine's date. A campaign
    // never changed since it was made is one update; a later change is another.
    const QDate today = clock.localNow().toDateTime().date();
    bool todayIsLastDay = false;
    for (const HeatmapDay& day : page->heatmap()->grid().weeks.last())
        todayIsLastDay = todayIsLastDay || (day.date == today && !day.future);
    EXPECT_TRUE(todayIsLastDay);
    EXPECT_EQ(page->heatmap()->grid().total, 2);
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("2 campaign updates in the last year"));
    clock.advanceMillis(5000);
    db().saveCampaign(full, QStringLiteral(R"({"campaign_type":"Full campaign"})"));
    settle();
    EXPECT_EQ(page->heatmap()->grid().total, 3);

    // Pinning changes that row's button in place.
    PinToggleButton* pin = get<PinToggleButton>(QStringLiteral("pin-") + shot.uuid);
    ASSERT_TRUE(test::click(pin));
    settle();
    EXPECT_TRUE(db().isPinned(QStringLiteral("campaign"), shot.uuid));
    EXPECT_EQ(get<PinToggleButton>(QStringLiteral("pin-") + shot.uuid), pin);
    EXPECT_TRUE(pin->isPinned());

    ASSERT_TRUE(click(QStringLiteral("open-") + full.uuid));
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + full.uuid);
}

TEST_F(CampaignsScreenTest, CreateIsRefusedForSpacesAndStoresTheNameTrimmed)
{
    startSignedIn();
    openList();
    settle();
    ASSERT_TRUE(click(QStringLiteral("createCampaignButton")));
    auto* dialog = get<NewCampaignDialog>(QStringLiteral("newCampaignDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->nameField()->lineEdit()->hasFocus());
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    type(QStringLiteral("newCampaignName"), QStringLiteral("   "));
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(find<NewCampaignDialog>(QStringLiteral("newCampaignDialog")), dialog)
        << "Enter on spaces submits nothing";

    // The name is cut at 120 characters.
    clear(QStringLiteral("newCampaignName"));
    type(QStringLiteral("newCampaignName"), QString(130, QLatin1Char('x')));
    EXPECT_EQ(dialog->nameField()->text().size(), NewCampaignDialog::kNameLimit);

    clear(QStringLiteral("newCampaignName"));
    type(QStringLiteral("newCampaignName"), QStringLiteral("  Salt Road  "));
    type(QStringLiteral("newCampaignDescription"), QStringLiteral("  Smugglers  "));
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(find<NewCampaignDialog>(QStringLiteral("newCampaignDialog")), nullptr);

    const std::vector<Campaign> campaigns = state().read(campaignsProvider).state().latestOr({});
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_EQ(campaigns[0].name, QStringLiteral("Salt Road"));
    EXPECT_EQ(campaigns[0].notes, QStringLiteral("Smugglers"));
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
    EXPECT_EQ(find<NewCampaignDialog>(QStringLiteral("newCampaignDialog")), nullptr);
    EXPECT_TRUE(state().read(campaignsProvider).state().latestOr({}).empty());
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns"));
}

TEST_F(CampaignsScreenTest, TheOneShotRepairWritesOnceThenNeverAgain)
{
    startSignedIn();
    const Campaign byType = db().createCampaign(QStringLiteral("Typed"), QString(),
                                                QStringLiteral(R"({"campaign_type":"One shot","lore":[]})"));
    const Campaign byYes =
        db().createCampaign(QStringLiteral("Yes"), QString(), QStringLiteral(R"({"one_shot":"yes"})"));
    const Campaign byNotes =
        db().createCampaign(QStringLiteral("Planned"), QStringLiteral("Level band: 1-4\nExpected length: 3"),
                            QStringLiteral("[1]"));
    const Campaign broken =
        db().createCampaign(QStringLiteral("Broken"), QStringLiteral("Level band: 1-4\nExpected length: 3"),
                            QStringLiteral("{oops"));
    const Campaign flagged =
        db().createCampaign(QStringLiteral("Flagged"), QString(), QStringLiteral(R"({"one_shot":true})"));
    settle();

    // Every write stamps a new change time, so the writes are the changed stamps between deliveries.
    int writes = 0;
    StreamValue<std::vector<Campaign>>& stream = state().read(campaignsProvider);
    QHash<QString, Timestamp> stamps;
    for (const Campaign& campaign : stream.state().latestOr({}))
        stamps.insert(campaign.uuid, campaign.updatedAt);
    QObject::connect(&stream, &StateValue::changed, [&] {
        for (const Campaign& campaign : stream.state().latestOr({})) {
            if (stamps.value(campaign.uuid) != campaign.updatedAt)
                ++writes;
            stamps.insert(campaign.uuid, campaign.updatedAt);
        }
    });
    clock.advanceMillis(1000);
    openList();
    ASSERT_TRUE(waitUntil(
        [&] { return storedCampaign(byNotes.uuid)->dataJson == QStringLiteral(R"({"one_shot":true})"); }));
    settle();
    EXPECT_EQ(storedCampaign(byType.uuid)->dataJson,
              QStringLiteral(R"({"campaign_type":"One shot","lore":[],"one_shot":true})"));
    EXPECT_EQ(storedCampaign(byYes.uuid)->dataJson, QStringLiteral(R"({"one_shot":true})"));
    EXPECT_EQ(storedCampaign(broken.uuid)->dataJson, QStringLiteral("{oops"));
    EXPECT_EQ(storedCampaign(flagged.uuid)->dataJson, QStringLiteral(R"({"one_shot":true})"));
    EXPECT_EQ(writes, 3);

    // Later builds find every flag in place and write nothing.
    db().pin(QStringLiteral("campaign"), flagged.uuid);
    settle();
    settle();
    clock.advanceMillis(1000);
    db().pin(QStringLiteral("campaign"), byType.uuid);
    settle();
    EXPECT_EQ(writes, 3);
}

TEST_F(CampaignsScreenTest, AWriteToAnotherTableDoesNotHoldTheRepairBack)
{
    startSignedIn();
    const Campaign typed = db().createCampaign(QStringLiteral("Typed"), QString(),
                                               QStringLiteral(R"({"campaign_type":"One shot"})"));
    settle();
    // The list opens and plans its pass; before the pass runs, a write announces a change
    // that no campaign query will ever deliver.
    state().read(routerProvider).go(QStringLiteral("/campaigns"));
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("item"), QStringLiteral("Brew"));
    ASSERT_TRUE(
        waitUntil([&] { return storedCampaign(typed.uuid)->dataJson.contains(QStringLiteral("one_shot")); }));
}

TEST_F(CampaignsScreenTest, AListBeneathAnotherPageCatchesUpWhenShownAndRepairsOnceEditsPause)
{
    startSignedIn();
    db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    QStackedWidget stack;
    auto* page = new CampaignsScreen(state(), PageRoute{});
    auto* cover = new QWidget;
    stack.addWidget(page);
    stack.addWidget(cover);
    stack.show();
    settle();
    ASSERT_EQ(page->table()->rowCount(), 1);

    stack.setCurrentWidget(cover);
    clock.advanceMillis(1000);
    const Campaign shot = db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                                              QStringLiteral(R"({"campaign_type":"One shot"})"));
    settle();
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
    ASSERT_EQ(page->table()->rowCount(), 2);
    EXPECT_EQ(cellText(page, 0, 1), QStringLiteral("Night at the Mill"));
    EXPECT_EQ(page->table()->cellAt(0, 2)->findChild<AppBadge*>()->text(), QStringLiteral("One shot"));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 campaigns you own or play in."));

    // Shown again before the pause, the list repairs at once.
    stack.setCurrentWidget(cover);
    clock.advanceMillis(1000);
    const Campaign second = db().createCampaign(QStringLiteral("Ember Vault"), QString(),
                                                QStringLiteral(R"({"type":"one-shot"})"));
    settle();
    stack.setCurrentWidget(page);
    settle();
    EXPECT_EQ(storedCampaign(second.uuid)->dataJson,
              QStringLiteral(R"({"type":"one-shot","one_shot":true})"));
}

TEST_F(CampaignsScreenTest, SignedOutEveryOwnerReadsYou)
{
    startSignedOut();
    db().createCampaign(QStringLiteral("Solo"), QString());
    db().createCampaign(QStringLiteral("Duo"), QString());
    // The route keeps a signed-out user away from the list, so the page is built on its own.
    CampaignsScreen page(state(), PageRoute{});
    page.resize(1000, 700);
    page.show();
    settle();
    ASSERT_EQ(page.table()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cellText(&page, row, 3), QStringLiteral("You"));
        EXPECT_EQ(cellText(&page, row, 4), QStringLiteral("Owner"));
    }
}

TEST_F(CampaignsScreenTest, Gallery)
{
    startSignedIn();
    resizeWindow(1280, 800);
    openList();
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
    clock.advanceMillis(86'400'000);
    db().createCampaign(QStringLiteral("Night at the Mill"), QString(),
                        QStringLiteral(R"({"one_shot":true})"));
    settle();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(mode == ThemeMode::light ? QStringLiteral("campaigns_list_light")
                                      : QStringLiteral("campaigns_list_dark"));
    }
}

} // namespace
} // namespace rurevuru
