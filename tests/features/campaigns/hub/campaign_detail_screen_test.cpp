/*
 * Runs the campaign hub against a real database: how it opens in steps, what its sections show and
 * store, and how it takes failures and the writes of others. The header and the sessions card
 * paint first, the section cards come in later turns, and complete() tells when the last has come.
 * A button's edit goes into the page's document and from there to the store, which stored() reads
 * back; a write made straight through db() plays another writer and reaches the page through the
 * providers. Event filters that record a first paint must exist before the navigation they watch.
 */
#include "data/documents/campaign_hub.h"
#include "data/sheet/sheet_data.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/danger_zone.h"
#include "features/campaigns/hub/hub_sheet_header.h"
#include "features/campaigns/hub/sections/botany_hub_body.h"
#include "features/campaigns/hub/sections/entry_list_body.h"
#include "features/campaigns/hub/sections/sessions_card.h"
#include "features/campaigns/hub/sections/sessions_table.h"
#include "features/campaigns/hub/sections/where_hub_body.h"
#include "features/campaigns/hub/travel/travel_stop_row.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "features/campaigns/list/campaigns_screen.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/router_state.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/style_changes.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/snack_bar.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace rurevuru {
namespace {

class CampaignDetailScreenTest : public test::ScreenFixture
{
protected:
    // Keeps the new row in the campaign member, so that stored() and later writes address the same
    // campaign. dataJson becomes the raw document text. Settling does not promise that the section
    // cards have come; openWholeHub() waits for that.
    CampaignDetailScreen* openHub(const QString& dataJson = QStringLiteral("{}"))
    {
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), dataJson);
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        return get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
    }

    // The hub once its section cards have all come.
    CampaignDetailScreen* openWholeHub(const QString& dataJson = QStringLiteral("{}"))
    {
        CampaignDetailScreen* page = openHub(dataJson);
        // ASSERT macros need a void function, so this one uses EXPECT and hands a null page on for
        // the caller to check.
        if (page != nullptr) {
            EXPECT_TRUE(waitUntil([page] { return page->complete(); }));
        }
        return page;
    }

    // The read comes before the settling because it may be what starts the list, whose first value
    // then arrives through events. latestOr() gives an empty list while there is no value.
    std::vector<Campaign> campaigns()
    {
        StreamValue<std::vector<Campaign>>& list = state().read(campaignsProvider);
        settle();
        return list.state().latestOr({});
    }

    // Gives object names, such as "accordion-activity" for the section "activity". The sessions
    // card is not an accordion and so is missing here, though openSections() counts it.
    QStringList openAccordions(CampaignDetailScreen* page) const
    {
        QStringList open;
        for (CampaignAccordion* accordion : page->findChildren<CampaignAccordion*>()) {
            if (accordion->isOpen())
                open << accordion->objectName();
        }
        return open;
    }

    // Makes every write of one kind to the campaigns table fail, or succeed again.
    void refuse(const char* what, bool refuse = true)
    {
        // The trigger has one fixed name for every kind of write, so a refusal must be lifted
        // before another is made: the second CREATE would fail on the name.
        const QString sql =
            refuse ? QStringLiteral("CREATE TEMP TRIGGER refuse_campaigns BEFORE %1 ON main.campaigns "
                                    "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;")
                         .arg(QLatin1String(what))
                   : QStringLiteral("DROP TRIGGER refuse_campaigns;");
        ASSERT_EQ(sqlite3_exec(db().ready(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // Set by openHub() or by the test itself; it names the row that stored() reads and that
    // db().saveCampaign() overwrites in another writer's place.
    Campaign campaign;
};

TEST_F(CampaignDetailScreenTest, OpeningStylesEachWidgetAboutOnceNotAtEveryLevelItMoves)
{
    startSignedIn();
    // Made before the hub opens so that the count takes in the opening itself.
    test::StyleChanges changes;
    CampaignDetailScreen* page = openHub();
    ASSERT_NE(page, nullptr);
    // A widget is styled as it joins its parent and at most a level or two more while its
    // card is put together; a page made apart and moved in level by level restyles every
    // widget at each level (each a full style sheet match once the widget is polished).
    EXPECT_LE(changes.mostTakenBy(page), 3);
}

TEST_F(CampaignDetailScreenTest, OpensWithEveryAccordionClosedAndTheMenuExpandsAndCollapses)
{
    startSignedIn();
    CampaignDetailScreen* page = openWholeHub();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChildren<CampaignAccordion*>().size(), 23);
    EXPECT_TRUE(openAccordions(page).isEmpty());
    // The sessions card is a section that starts open but is no accordion. That is why the counts
    // differ by one: 0 open accordions with 1 open section now, 23 with 24 once everything is
    // expanded.
    EXPECT_EQ(page->openSections(), QSet<QString>{QStringLiteral("sessions")});
    EXPECT_NE(page->sessionsCardSlot(), nullptr);
    EXPECT_EQ(page->header()->titleLabel()->text(), QStringLiteral("Hollow Crown"));
    EXPECT_EQ(page->header()->subtitleLabel()->text(),
              QStringLiteral("Owned by gamemaster · Your role: Owner"));
    EXPECT_EQ(page->accordion(QStringLiteral("law"))->subtitle(),
              QStringLiteral("Rules, laws, and municipal code."));

    ASSERT_TRUE(click(QStringLiteral("hubMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Expand all sections")));
    EXPECT_EQ(openAccordions(page).size(), 23);
    EXPECT_EQ(page->openSections().size(), 24);
    // A body exists only while its section is open: expanding makes it, and collapsing takes it
    // away again, as the null check further down shows.
    EXPECT_NE(page->accordion(QStringLiteral("botany"))->body(), nullptr);

    ASSERT_TRUE(click(QStringLiteral("hubMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Collapse all sections")));
    EXPECT_TRUE(openAccordions(page).isEmpty());
    EXPECT_EQ(page->accordion(QStringLiteral("botany"))->body(), nullptr);

    // The header toggles one section.
    ASSERT_TRUE(test::click(page->accordion(QStringLiteral("activity"))->header()));
    EXPECT_EQ(openAccordions(page), QStringList{QStringLiteral("accordion-activity")});
    ASSERT_TRUE(test::click(page->accordion(QStringLiteral("activity"))->header()));
    EXPECT_TRUE(openAccordions(page).isEmpty());
}

TEST_F(CampaignDetailScreenTest, ASectionsBodyIsMadeInTheClickAndShownOnceStyledUnlessClosedMeanwhile)
{
    startSignedIn();
    CampaignDetailScreen* page =
        openWholeHub(QStringLiteral(R"({"travel":{"stops":[{"name":"Inn"},{"name":"Ford"}],"current_name":"Inn"}})"));
    ASSERT_NE(page, nullptr);
    CampaignAccordion* where = page->accordion(QStringLiteral("where"));
    const QString id = QStringLiteral("where");
    // Presses of the header within one turn, and whether the card ends open.
    const struct
    {
        const char* name;
        int presses;
    } cases[] = {{"opened", 1}, {"closed before it showed", 2}, {"opened again before it showed", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.presses; ++i)
            page->toggle(id);
        // Each press flips the card, so an odd number of presses ends open: 1 and 3 do, 2 does
        // not.
        const bool open = c.presses % 2 == 1;
        // An open card holds its body at once, for whatever asks for it; it shows later.
        EXPECT_EQ(where->isOpen(), open);
        EXPECT_EQ(where->body() != nullptr, open);
        EXPECT_FALSE(where->bodyShown());
        if (open) {
            ASSERT_TRUE(waitUntil([&] { return where->bodyShown(); }));
        }
        // Also gives the closed case its chance to go wrong: a showing still pending from the
        // first press would run here and must not bring the body back.
        settle();
        EXPECT_EQ(where->bodyShown(), open);
        const QList<WhereHubBody*> bodies = page->findChildren<WhereHubBody*>();
        // Three presses ask for a body twice, yet one may remain; the body dropped by the second
        // press must not linger beside the new one.
        ASSERT_EQ(bodies.size(), open ? 1 : 0);
        if (open) {
            WhereHubBody* body = bodies.front();
            EXPECT_EQ(body, where->body());
            EXPECT_TRUE(body->isVisible());
            // Its parts show as the route says: the current place, both stops, "Here" on the first.
            EXPECT_TRUE(body->currentBox()->isVisible());
            EXPECT_FALSE(body->emptyLabel()->isVisible());
            ASSERT_EQ(body->rows().size(), 2);
            // "Inn" is both the first stop and the current name, so its row carries the badge and
            // the other row offers the button that would move the party there.
            EXPECT_TRUE(body->rows()[0]->hereBadge()->isVisible());
            EXPECT_FALSE(body->rows()[0]->hereButton()->isVisible());
            EXPECT_TRUE(body->rows()[1]->hereButton()->isVisible());
            // Closes the card again, since the next case counts its presses from a closed card.
            // The case with two presses already ends closed.
            page->toggle(id);
            settle();
        }
    }
}

// What the hub's column holds when it is first painted: its cards, where they stand, and
// how wide the scroll area leaves them.
class FirstPaint : public QObject
{
public:
    // The optional callback runs inside the first paint, for tests that must look at the page, or
    // act on it, before another turn passes.
    explicit FirstPaint(std::function<void(QWidget* column)> then = {}) : m_then(std::move(then))
    {
        // Filtering on the application sees the events of widgets not yet made, so the watcher can
        // be in place before the hub exists.
        qApp->installEventFilter(this);
    }

    bool painted = false;
    int cards = 0;
    bool dangerZone = false;
    QList<QRect> places;
    // Stays invalid if the column had no sessions slot at its first paint, which the test checks
    // before comparing places.
    QRect sessions;
    int viewportWidth = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A scroll area's content is a child of its viewport, so the scroll area is the
        // grandparent of the widget being painted.
        auto* scroll = qobject_cast<QScrollArea*>(watched->parent() ? watched->parent()->parent() : nullptr);
        if (painted || event->type() != QEvent::Paint || !scroll ||
            scroll->objectName() != QStringLiteral("hubScroll") || watched != scroll->widget())
            return false;
        // Set before anything is measured, so that later paints, and paints the callback may
        // cause, leave the record alone.
        painted = true;
        auto* column = static_cast<QWidget*>(watched);
        for (CampaignAccordion* card : column->findChildren<CampaignAccordion*>(Qt::FindDirectChildrenOnly))
            places << card->geometry();
        cards = int(places.size());
        dangerZone = column->findChild<DangerZone*>() != nullptr;
        if (QWidget* slot = column->findChild<QWidget*>(QStringLiteral("sessionsCardSlot")))
            sessions = slot->geometry();
        viewportWidth = scroll->viewport()->width();
        // A filter runs before the receiver gets the event, so the callback sees the column as it
        // is about to be drawn. Returning false afterwards lets the paint go on.
        if (m_then)
            m_then(column);
        return false;
    }

private:
    std::function<void(QWidget* column)> m_then;
};

TEST_F(CampaignDetailScreenTest, TheFirstTurnMakesTheSessionsAndTheCardsComeBelowInTabOrder)
{
    startSignedIn();
    resizeWindow(1440, 900);
    // Must be alive before openHub(), which settles and would let the first paint pass unseen.
    FirstPaint first;
    CampaignDetailScreen* page = openHub();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->complete(); }));
    ASSERT_TRUE(first.painted);
    auto* scroll = get<QScrollArea>(QStringLiteral("hubScroll"));
    // The first paint shows the header and the sessions card; every section card comes after.
    EXPECT_EQ(first.cards, 0);
    EXPECT_FALSE(first.dangerZone);
    ASSERT_TRUE(first.sessions.isValid());
    // The cards came in beneath, without moving or narrowing what was shown.
    const QList<CampaignAccordion*> cards =
        scroll->widget()->findChildren<CampaignAccordion*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cards.size(), 23);
    EXPECT_EQ(page->sessionsCardSlot()->geometry(), first.sessions);
    EXPECT_GT(cards.front()->geometry().top(), first.sessions.bottom());
    // A scroll bar that appeared with the cards would take its width from the viewport and lay the
    // visible part out anew.
    EXPECT_EQ(scroll->viewport()->width(), first.viewportWidth);
    // Tab goes through the cards top to bottom and ends in the danger zone.
    QList<QWidget*> order;
    QWidget* from = page->sessionsCardSlot();
    // The focus chain is a ring through the whole window, so the walk ends where it began and
    // skips widgets that Tab passes over or that lie outside the column.
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !scroll->widget()->isAncestorOf(next))
            continue;
        // Climbs from the focusable widget to the column's direct child that holds it, so the
        // order is compared card by card rather than control by control.
        QWidget* card = next;
        while (card && card->parentWidget() != scroll->widget())
            card = card->parentWidget();
        // Neighbouring stops in one card count once. A card that Tab left and came back to would
        // be listed twice and fail the comparison below.
        if (order.isEmpty() || order.back() != card)
            order << card;
    }
    QList<QWidget*> expected(cards.begin(), cards.end());
    expected.prepend(page->sessionsCardSlot());
    expected << page->dangerZone();
    EXPECT_EQ(order, expected);
}

TEST_F(CampaignDetailScreenTest, FocusReachingTheFirstScreenMakesTheRestAtOnce)
{
    startSignedIn();
    resizeWindow(1440, 900);
    bool completeOnFocus = false;
    FirstPaint first([&](QWidget* column) {
        auto* page = window().findChild<CampaignDetailScreen*>();
        // An ASSERT inside the lambda leaves the lambda alone; completeOnFocus then stays false
        // and fails the check after the hub has opened.
        ASSERT_FALSE(page->complete());
        // The user tabs into the sessions card before the cards below it have come.
        column->findChild<QWidget*>(QStringLiteral("sessionsCalendar"))->setFocus(Qt::TabFocusReason);
        // Read straight after setFocus(), with no turn in between, so the focus change itself must
        // have made the missing cards; otherwise Tab would find nothing below the sessions.
        completeOnFocus = page->complete();
    });
    CampaignDetailScreen* page = openHub();
    ASSERT_TRUE(first.painted);
    EXPECT_TRUE(completeOnFocus);
    EXPECT_EQ(page->findChildren<CampaignAccordion*>().size(), 23);
}

// How many rows the sessions table held when it was first painted.
class FirstTablePaint : public QObject
{
public:
    FirstTablePaint() { qApp->installEventFilter(this); }

    // -1 means the table has not been painted yet; 0 would mean that it was painted without rows.
    int rows = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (rows < 0 && event->type() == QEvent::Paint) {
            if (auto* table = qobject_cast<SessionsTable*>(watched))
                rows = table->table()->rowCount();
        }
        return false;
    }
};

TEST_F(CampaignDetailScreenTest, ManySessionsShowTheirRowsAfterTheFirstFrameAndTheCardsComeBelowThem)
{
    startSignedIn();
    resizeWindow(1440, 900);
    // A few sessions, and more than a turn's share of rows: the rest come in later turns.
    for (const int count : {5, 11}) {
        SCOPED_TRACE(count);
        campaign = db().createCampaign(QStringLiteral("Hollow Crown %1").arg(count), QString(),
                                       QStringLiteral("{}"));
        // Session i + 1 falls on the first of month i + 1, so 11 sessions run from 2025-01-01 to
        // 2025-11-01. Padding to two digits keeps the dates valid, and a count above 12 would not
        // parse.
        for (int i = 0; i < count; ++i) {
            db().createSession(campaign.uuid, std::nullopt, QString(),
                               *Timestamp::parse(QStringLiteral("2025-%1-01T18:00:00").arg(i + 1, 2, 10, QLatin1Char('0'))),
                               QStringLiteral("Session %1").arg(i + 1));
        }
        // The sessions are at hand when the hub opens, as the shell's pages have read them.
        state().read(sessionsProvider);
        settle();
        // Starts as true, the failing value, so that a callback that never ran cannot pass for a
        // card without rows.
        bool rowsAtFirstPaint = true;
        QRect sessionsAtFirstPaint;
        FirstPaint first([&](QWidget* column) {
            auto* card = column->findChild<SessionsCard*>();
            rowsAtFirstPaint = card->findChild<SessionsTable*>() != nullptr;
            sessionsAtFirstPaint = card->geometry();
        });
        FirstTablePaint firstTable;
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        CampaignDetailScreen* page = nullptr;
        // The hub of the round before may still be among the window's children, so the page is
        // picked by its uuid and not by being the first found.
        ASSERT_TRUE(waitUntil([&] {
            for (auto* hub : window().findChildren<CampaignDetailScreen*>())
                page = hub->uuid() == campaign.uuid ? hub : page;
            return page != nullptr && page->isVisible() && page->complete();
        }));
        ASSERT_TRUE(first.painted);
        // The first frame holds the card's frame alone; neither its rows nor "No sessions yet"
        // nor a card below it, which the rows would push down.
        EXPECT_FALSE(rowsAtFirstPaint);
        EXPECT_EQ(first.cards, 0);
        // The table showed with its first rows; a long list's last ones joined it after.
        EXPECT_GT(firstTable.rows, 0);
        // With 11 sessions the first paint must hold fewer than 11 rows; with 5 the number is left
        // open, since they may all fit in one turn.
        if (count > 8) {
            EXPECT_LT(firstTable.rows, count);
        }
        auto* card = page->findChild<SessionsCard*>();
        EXPECT_FALSE(card->emptyState()->isVisible());
        EXPECT_FALSE(card->rowsWaiting());
        ASSERT_EQ(card->table()->table()->rowCount(), count);
        EXPECT_TRUE(card->table()->isVisible());
        // Latest first, top to bottom.
        int lastTop = -1;
        // The highest number has the latest date, so with 5 sessions row 0 reads "Session 5" and
        // row 4 "Session 1".
        for (int row = 0; row < count; ++row) {
            auto* title = qobject_cast<BodyCell*>(card->table()->table()->cellAt(row, 1));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->label()->text(), QStringLiteral("Session %1").arg(count - row));
            // Measured in the card's coordinates. A strict increase shows that rows added in later
            // turns were laid out below the earlier ones and not on top of them.
            const int top = title->mapTo(card, QPoint(0, 0)).y();
            EXPECT_GT(top, lastTop);
            lastTop = top;
        }
        // Only the corner is compared, because the card grows downwards as its rows arrive.
        EXPECT_EQ(card->geometry().topLeft(), sessionsAtFirstPaint.topLeft());
        EXPECT_EQ(page->findChildren<CampaignAccordion*>().size(), 23);
        // Tab takes the calendar, the table, its rows top to bottom, then the first card.
        QStringList order;
        QWidget* afterRows = nullptr;
        for (QWidget* next = card->findChild<QWidget*>(QStringLiteral("sessionsCalendar")); afterRows == nullptr;
             next = next->nextInFocusChain()) {
            if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
                continue;
            // The calendar button and the table make 2 stops and each row 2 more, so 5 sessions
            // give 12 and 11 give 24. The stop after those is where Tab leaves the sessions card.
            if (order.size() == 2 + 2 * count)
                afterRows = next;
            else
                order << (next->objectName().isEmpty() ? QString::fromLatin1(next->metaObject()->className())
                                                       : next->objectName());
        }
        QStringList expected{QStringLiteral("sessionsCalendar"), QStringLiteral("rurevuru::AdminTable")};
        for (int i = 0; i < count; ++i)
            expected << QStringLiteral("starsPrompt") << QStringLiteral("sessionNotes");
        EXPECT_EQ(order, expected);
        EXPECT_EQ(afterRows, page->accordion(QStringLiteral("music"))->header());
        // Back to the dashboard, so that the next round opens its hub from the same place.
        go(QStringLiteral("/"));
        settle();
    }
}

// The hub's title as the page first shows: a page filled after it showed would show empty.
class TitleAtFirstShow : public QObject
{
public:
    // Must be installed while the page is still hidden; the first showing cannot be caught later.
    explicit TitleAtFirstShow(CampaignDetailScreen* page) : m_page(page) { page->installEventFilter(this); }

    std::optional<QString> title;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the page handles its Show event, so the title is the one it comes
        // on screen with. Later showings do not overwrite it.
        if (watched == m_page && event->type() == QEvent::Show && !title)
            title = m_page->header()->titleLabel()->text();
        return false;
    }

private:
    CampaignDetailScreen* m_page;
};

TEST_F(CampaignDetailScreenTest, OpenedFromAnotherBranchItIsMadeOutOfSightAndShowsAChangeMadeMeanwhile)
{
    startSignedIn();
    resizeWindow(1440, 900);
    campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), QStringLiteral("{}"));
    settle();
    RoutePage* before = currentPage();
    // From the dashboard, as a pin's shortcut opens it: the hub is made and filled out of
    // sight, the campaign list beneath it is left for later, and the dashboard stays meanwhile.
    state().read(routerProvider).go(QStringLiteral("/campaigns/") + campaign.uuid);
    // Looked up right after go(), with no settling in between, to catch the state in which the hub
    // already exists but the dashboard is still shown.
    auto* page = window().findChild<CampaignDetailScreen*>();
    ASSERT_NE(page, nullptr);
    const TitleAtFirstShow shown(page);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(currentPage(), before);
    EXPECT_EQ(window().findChild<CampaignsScreen*>(), nullptr);
    // A write lands while the hub is still on its way; the hub shows it once there.
    db().saveCampaign(campaign, QStringLiteral(R"({"role":"Player"})"));
    ASSERT_TRUE(waitUntil([&] { return page->isVisible() && page->complete(); }));
    EXPECT_EQ(currentPage(), page);
    EXPECT_EQ(shown.title, QStringLiteral("Hollow Crown"));
    // The role arrives with the reported write and may come a turn after the hub shows, so it is
    // waited for, whereas the title had to be there from the start.
    EXPECT_TRUE(waitUntil([&] {
        return page->header()->subtitleLabel()->text() == QStringLiteral("Owned by gamemaster · Your role: Player");
    }));
    // Whole, in Tab order down the column to the danger zone.
    auto* scroll = get<QScrollArea>(QStringLiteral("hubScroll"));
    QWidget* last = nullptr;
    int lastTop = -1;
    for (QWidget* next = page->sessionsCardSlot()->nextInFocusChain(); next != page->sessionsCardSlot();
         next = next->nextInFocusChain()) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !scroll->widget()->isAncestorOf(next))
            continue;
        const int top = next->mapTo(scroll->widget(), QPoint(0, 0)).y();
        // Controls on one line share a top, so an equal value passes and a step back upwards
        // fails.
        EXPECT_GE(top, lastTop) << next->objectName().toStdString();
        lastTop = top;
        last = next;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(page->dangerZone()->isAncestorOf(last));
    // The list comes beneath, made once the hub no longer opens, or at once on Back.
    ASSERT_TRUE(click(QStringLiteral("hubBack")));
    // No settling after the click: if the list had not been made yet, Back itself must have made
    // it.
    EXPECT_EQ(currentPageName(), QStringLiteral("CampaignsScreen"));
}

TEST_F(CampaignDetailScreenTest, OpenedFromTheListItIsMadeOutOfSightWhileTheListStays)
{
    startSignedIn();
    resizeWindow(1440, 900);
    campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), QStringLiteral("{}"));
    go(QStringLiteral("/campaigns"));
    settle();
    auto* list = qobject_cast<CampaignsScreen*>(currentPage());
    ASSERT_NE(list, nullptr);
    // Within the list's own branch, as its Open does: the list stays on screen until the hub,
    // made and styled out of sight, shows.
    state().read(routerProvider).go(QStringLiteral("/campaigns/") + campaign.uuid);
    // As in the opening from the dashboard, the hub is looked up before events run, while it is
    // hidden and the list still visible.
    auto* page = window().findChild<CampaignDetailScreen*>();
    ASSERT_NE(page, nullptr);
    const TitleAtFirstShow shown(page);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(list->isVisible());
    ASSERT_TRUE(waitUntil([&] { return page->isVisible() && page->complete(); }));
    EXPECT_EQ(currentPage(), page);
    // Filled out of sight, in a turn after the click's: it shows whole, never empty.
    EXPECT_EQ(shown.title, QStringLiteral("Hollow Crown"));
    EXPECT_FALSE(list->isVisible());
    // Back finds the same list, kept beneath.
    ASSERT_TRUE(click(QStringLiteral("hubBack")));
    // The same pointer as before the opening: the list was hidden and shown again, not rebuilt.
    EXPECT_EQ(currentPage(), list);
    EXPECT_TRUE(list->isVisible());
}

TEST_F(CampaignDetailScreenTest, BackRightAfterOpeningShowsTheListAtOnce)
{
    startSignedIn();
    // Opened by its address, as a pin opens it: the list beneath comes later, or when needed.
    CampaignDetailScreen* page = openHub();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(click(QStringLiteral("hubBack")));
    EXPECT_EQ(currentPageName(), QStringLiteral("CampaignsScreen"));
    auto* list = get<CampaignsScreen>(QStringLiteral("CampaignsScreen"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The campaign made by openHub() is already a row, so the list does not come up empty when
    // Back needs it early.
    ASSERT_EQ(list->rows().rowCount(), 1);
}

TEST_F(CampaignDetailScreenTest, PeopleSubtitlesCountMembersSheetsAndNpcs)
{
    startSignedIn();
    SheetData sheet;
    const Character linked = db().createCharacter(false, QStringLiteral("Ilsa"), sheet);
    const Character archived = db().createCharacter(false, QStringLiteral("Gone"), sheet);
    db().archiveCharacter(archived);
    const Character bandit = db().createCharacter(true, QStringLiteral("Bandit"), sheet);
    CampaignDetailScreen* page = openHub(QStringLiteral(R"({"owner_username":"rin","role":"Player"})"));
    EXPECT_EQ(page->accordion(QStringLiteral("members"))->subtitle(),
              QStringLiteral("0 players besides the owner"));
    EXPECT_EQ(page->accordion(QStringLiteral("characters"))->subtitle(), QStringLiteral("0 sheets linked"));
    // An NPC sheet this campaign does not link is not one of its full sheets.
    EXPECT_EQ(page->accordion(QStringLiteral("npcs"))->subtitle(), QStringLiteral("0 full sheets · 0 lite"));
    // Owner and role come from the document's owner_username and role. With neither set, the hub
    // names the signed-in user and calls the role Owner.
    EXPECT_EQ(page->header()->subtitleLabel()->text(), QStringLiteral("Owned by rin · Your role: Player"));

    db().addMember(campaign.uuid, QStringLiteral("Ada"), linked.uuid);
    settle();
    EXPECT_EQ(page->accordion(QStringLiteral("members"))->subtitle(),
              QStringLiteral("1 player besides the owner"));
    EXPECT_EQ(page->accordion(QStringLiteral("characters"))->subtitle(), QStringLiteral("1 sheet linked"));

    // A sheet linked twice is listed twice; an archived sheet counts as a player only.
    db().addMember(campaign.uuid, QStringLiteral("Bo"), linked.uuid);
    db().addMember(campaign.uuid, QStringLiteral("Cy"), archived.uuid);
    // A lite NPC belongs to the campaign named in its own text, so this one counts and the next,
    // which names another campaign, does not.
    db().createNpc(QStringLiteral("Innkeeper"),
                   QStringLiteral(R"({"campaign_uuid":")") + campaign.uuid + QStringLiteral(R"("})"));
    db().createNpc(QStringLiteral("Elsewhere"), QStringLiteral(R"({"campaign_uuid":"other"})"));
    // A card's text may name the campaign with escapes; it is still the campaign's.
    db().createNpc(QStringLiteral("Escaped"), QStringLiteral(R"({"campaign_uuid":"\u%1%2"})")
                                                  .arg(campaign.uuid.at(0).unicode(), 4, 16, QLatin1Char('0'))
                                                  .arg(campaign.uuid.mid(1)));
    settle();
    // Ada, Bo and Cy are 3 players. The sheet shared by Ada and Bo counts for each of them and
    // Cy's archived one not at all, which gives 2 sheets.
    EXPECT_EQ(page->accordion(QStringLiteral("members"))->subtitle(),
              QStringLiteral("3 players besides the owner"));
    EXPECT_EQ(page->accordion(QStringLiteral("characters"))->subtitle(), QStringLiteral("2 sheets linked"));
    EXPECT_EQ(page->accordion(QStringLiteral("npcs"))->subtitle(), QStringLiteral("0 full sheets · 2 lite"));

    // Linked by a member of the campaign, the NPC sheet is the campaign's, once.
    db().addMember(campaign.uuid, QStringLiteral("Bandit"), bandit.uuid);
    db().addMember(campaign.uuid, QStringLiteral("Bandit again"), bandit.uuid);
    settle();
    // Two members share the NPC sheet, yet it counts once: player sheets are counted by member,
    // NPC sheets by sheet.
    EXPECT_EQ(page->accordion(QStringLiteral("npcs"))->subtitle(), QStringLiteral("1 full sheets · 2 lite"));
}

TEST_F(CampaignDetailScreenTest, EveryTrailingButtonStoresItsItemAndOpensItsSection)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    struct Case
    {
        const char* section;
        const char* key;
        // The whole item as compact JSON, so the test fixes the default values and the order of
        // the keys as well.
        const char* item;
    };
    const Case cases[] = {
        {"places", "places", R"({"name":"Place","notes":""})"},
        {"society", "society", R"({"name":"Entry","notes":""})"},
        {"law", "law", R"({"name":"Entry","notes":""})"},
        {"lore", "lore", R"({"title":"Lore","body":"","secret":false})"},
        {"timeline", "timeline", R"({"date":"","title":"Event","body":"","secret":false})"},
        {"quests", "quests", R"({"title":"Quest","status":"open"})"},
        {"achievements", "achievements", R"({"name":"Award","notes":""})"},
        {"scholarships", "scholarships", R"({"name":"Scholarship","notes":""})"},
        {"botany", "botany", R"({"name":"Plant","rarity":"Common"})"},
        {"horoscopes", "horoscopes", R"({"name":"Horoscope","notes":""})"},
    };
    for (const Case& c : cases) {
        const QString section = QString::fromLatin1(c.section);
        ASSERT_TRUE(click(QStringLiteral("trailing-") + section)) << c.section;
        const Json document = stored(campaign.uuid);
        ASSERT_TRUE(document[c.key].is_array()) << c.section;
        // A new item goes to the end of its list, so back() is the one just added.
        EXPECT_EQ(json::dumpCompact(document[c.key].back()), c.item) << c.section;
        EXPECT_TRUE(page->accordion(section)->isOpen()) << c.section;
        EXPECT_TRUE(page->openSections().contains(section));
    }
    // Every add wrote the whole normalised document, each earlier add included.
    const Json document = stored(campaign.uuid);
    // The hub started from an empty document, yet the stored one has as many keys as the
    // normalised default: a save writes the sections nobody touched too.
    EXPECT_EQ(document.size(), campaignHub::data(QStringLiteral("{}")).size());
    for (const Case& c : cases)
        EXPECT_FALSE(document[c.key].empty()) << c.key;

    // A stop goes to the travel object and names the current stop only when none is set.
    ASSERT_TRUE(click(QStringLiteral("trailing-where")));
    EXPECT_EQ(
        json::dumpCompact(stored(campaign.uuid)["travel"]),
        R"({"stops":[{"name":"Stop","notes":""}],"current_name":"Stop","map_id":0,"current_stop_id":0,"image_id":""})");
    EXPECT_TRUE(page->accordion(QStringLiteral("where"))->isOpen());
    Json travel = stored(campaign.uuid)["travel"];
    // Names a current stop that is not in the list. Adding a second stop must leave "Ford" alone,
    // whereas the first add filled the empty name with "Stop".
    travel["current_name"] = "Ford";
    Json pulled = stored(campaign.uuid);
    pulled["travel"] = travel;
    db().saveCampaign(campaign, QString::fromStdString(json::dumpCompact(pulled)));
    settle();
    ASSERT_TRUE(click(QStringLiteral("trailing-where")));
    EXPECT_EQ(stored(campaign.uuid)["travel"]["current_name"], Json("Ford"));
    EXPECT_EQ(stored(campaign.uuid)["travel"]["stops"].size(), 2u);

    ASSERT_TRUE(click(QStringLiteral("trailing-characters")));
    EXPECT_EQ(currentPath(), QStringLiteral("/characters"));
    // The characters button left the hub, so it is opened again by its address before the NPC
    // button can be clicked.
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    ASSERT_TRUE(click(QStringLiteral("trailing-npcs")));
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs"));
}

TEST_F(CampaignDetailScreenTest, InviteSeatsAPlayerAndEnterDoesNotSubmit)
{
    startSignedIn();
    CampaignDetailScreen* page = openWholeHub();
    ASSERT_TRUE(click(QStringLiteral("trailing-members")));
    ASSERT_NE(find(QStringLiteral("seatDialog")), nullptr);
    auto* field = get<AppTextField>(QStringLiteral("seatPlayerName"));
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    type(QStringLiteral("seatPlayerName"), QStringLiteral("  Ada  "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_NE(find(QStringLiteral("seatDialog")), nullptr) << "Enter leaves the dialog open";
    EXPECT_TRUE(db().allMembers().empty());
    ASSERT_TRUE(click(QStringLiteral("seatAdd")));
    EXPECT_EQ(find(QStringLiteral("seatDialog")), nullptr);
    const std::vector<CampaignMember> members = db().allMembers();
    ASSERT_EQ(members.size(), 1u);
    // The name was typed with two spaces on each side. The seat has no sheet yet, so it raises the
    // number of players but not that of linked sheets.
    EXPECT_EQ(members[0].displayName, QStringLiteral("Ada"));
    EXPECT_EQ(members[0].role, QStringLiteral("player"));
    EXPECT_FALSE(members[0].characterUuid.has_value());
    EXPECT_TRUE(page->accordion(QStringLiteral("members"))->isOpen());
    EXPECT_EQ(page->accordion(QStringLiteral("members"))->subtitle(),
              QStringLiteral("1 player besides the owner"));

    // A blank name seats nobody.
    ASSERT_TRUE(click(QStringLiteral("trailing-members")));
    type(QStringLiteral("seatPlayerName"), QStringLiteral("   "));
    ASSERT_TRUE(click(QStringLiteral("seatAdd")));
    EXPECT_EQ(db().allMembers().size(), 1u);
}

TEST_F(CampaignDetailScreenTest, DeleteAsksInItsOwnDialogThenLeavesForTheList)
{
    startSignedIn();
    openWholeHub();
    ASSERT_TRUE(click(QStringLiteral("transferOwnership")));
    ASSERT_NE(currentSnackBar(&window()), nullptr);

    ASSERT_TRUE(click(QStringLiteral("deleteCampaign")));
    auto* dialog = get<AppDialog>(QStringLiteral("deleteCampaignDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Delete campaign?"));
    const auto* message = qobject_cast<TextLabel*>(dialog->body());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(),
              QStringLiteral("Delete “Hollow Crown”? Members and character links are removed; "
                             "sheets stay intact."));
    ASSERT_TRUE(click(QStringLiteral("deleteCampaignCancel")));
    // Cancel must leave both the row and the location as they were; the same two things are
    // checked again after the confirmed delete.
    EXPECT_EQ(campaigns().size(), 1u);
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + campaign.uuid);

    ASSERT_TRUE(click(QStringLiteral("deleteCampaign")));
    ASSERT_TRUE(click(QStringLiteral("deleteCampaignConfirm")));
    settle();
    EXPECT_TRUE(campaigns().empty());
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns"));
}

TEST_F(CampaignDetailScreenTest, FailedSavesAndAFailedDeleteAreShown)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    refuse("UPDATE");
    ASSERT_TRUE(click(QStringLiteral("trailing-society")));
    settle();
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    // The failed save leaves the page ahead of the store: one entry in the document, none in the
    // row. The next successful save relies on that kept edit.
    EXPECT_EQ(page->document()["society"].size(), 1u) << "the document keeps the edit";
    EXPECT_TRUE(stored(campaign.uuid)["society"].empty());

    // Saves that go on failing are not shown one by one.
    advance(std::chrono::seconds(5));
    ASSERT_TRUE(snackBarText().isEmpty());
    ASSERT_TRUE(click(QStringLiteral("trailing-society")));
    settle();
    EXPECT_TRUE(snackBarText().isEmpty());

    refuse("UPDATE", false);
    ASSERT_TRUE(click(QStringLiteral("trailing-society")));
    // Two refused adds and this one make three: a save writes the page's whole document, not just
    // the latest entry.
    EXPECT_EQ(stored(campaign.uuid)["society"].size(), 3u) << "the next save writes every edit kept";

    refuse("DELETE");
    ASSERT_TRUE(click(QStringLiteral("deleteCampaign")));
    ASSERT_TRUE(click(QStringLiteral("deleteCampaignConfirm")));
    settle();
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    EXPECT_EQ(campaigns().size(), 1u);
    // The hub may leave for the list only once the row is gone, so a refused delete keeps the user
    // on the page.
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + campaign.uuid);
}

TEST_F(CampaignDetailScreenTest, AMembersListThatFailsShowsTheErrorNotNoPlayers)
{
    test::FakeStreamSource<std::vector<CampaignMember>> members;
    // The provider is replaced before signing in and opening the hub, so the page reads the fake
    // stream from its first use on.
    state().override(campaignMembersProvider, [&members](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<CampaignMember>>>(members.source());
    });
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    // The fake has delivered nothing yet. The page must stay in its loading state and not take the
    // missing list for a campaign without players.
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading);
    members.fail(QStringLiteral("The members could not be read."));
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("The members could not be read."));
}

TEST_F(CampaignDetailScreenTest, AnUnknownCampaignIsNotFound)
{
    startSignedIn();
    go(QStringLiteral("/campaigns/no-such-campaign"));
    settle();
    auto* page = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->notFoundLabel()->isVisible());
    EXPECT_EQ(page->notFoundLabel()->text(), QStringLiteral("Campaign not found"));
    // The header has no campaign to name, so it is hidden rather than shown with empty labels.
    EXPECT_FALSE(page->header()->isVisible());
    grab(QStringLiteral("hub_not_found_light"));
    setTheme(ThemeMode::dark);
    grab(QStringLiteral("hub_not_found_dark"));
}

TEST_F(CampaignDetailScreenTest, AnUnrelatedChangeKeepsOpenSectionsAndRows)
{
    startSignedIn();
    CampaignDetailScreen* page = openWholeHub();
    ASSERT_TRUE(click(QStringLiteral("trailing-botany")));
    ASSERT_TRUE(test::click(page->accordion(QStringLiteral("activity"))->header()));
    auto* botany = qobject_cast<BotanyHubBody*>(page->accordion(QStringLiteral("botany"))->body());
    ASSERT_NE(botany, nullptr);
    ASSERT_EQ(botany->plantRows().size(), 1);
    EXPECT_EQ(botany->countLabel()->text(), QStringLiteral("1 plant logged for this campaign."));
    EXPECT_EQ(botany->plantRows()[0].title->text(), QStringLiteral("Plant"));
    // With no notes the subtitle falls back to the rarity; once notes arrive, further down, they
    // take its place.
    EXPECT_EQ(botany->plantRows()[0].subtitle->text(), QStringLiteral("Common"));
    // The row and body widgets are kept to compare identity: a rebuilt section would show the same
    // text but lose scroll position, focus or half-typed input.
    QWidget* row = botany->plantRows()[0].row;
    QWidget* activity = page->accordion(QStringLiteral("activity"))->body();

    // Both writes reach the hub's providers without touching its document. The pin must show in
    // the header, and nothing in the sections may be rebuilt.
    db().createCampaign(QStringLiteral("Another table"), QString());
    db().pin(QStringLiteral("campaign"), campaign.uuid);
    settle();
    EXPECT_TRUE(page->header()->pinButton()->isPinned());
    EXPECT_EQ(page->accordion(QStringLiteral("botany"))->body(), botany);
    EXPECT_EQ(page->accordion(QStringLiteral("activity"))->body(), activity);
    EXPECT_EQ(botany->plantRows()[0].row, row);

    // A pulled document reaches the open body through its setter.
    Json pulled = stored(campaign.uuid);
    pulled["botany"][0]["notes"] = "By the river";
    db().saveCampaign(campaign, QString::fromStdString(json::dumpCompact(pulled)));
    settle();
    // The same row widget with new text: a changed item is updated in place, not replaced.
    EXPECT_EQ(botany->plantRows()[0].row, row);
    EXPECT_EQ(botany->plantRows()[0].subtitle->text(), QStringLiteral("By the river"));
}

TEST_F(CampaignDetailScreenTest, TwoAddsInOneTurnBothLand)
{
    startSignedIn();
    openHub();
    auto* add = get<QPushButton>(QStringLiteral("trailing-society"));
    // No event is delivered between the two clicks, so the store has not reported the first write.
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    // The second add must build on the page's own document, which already holds the first. Built
    // on the text last reported by the store, it would overwrite the first entry and leave one.
    EXPECT_EQ(stored(campaign.uuid)["society"].size(), 2u);
}

TEST_F(CampaignDetailScreenTest, AnotherWritersTextIsAdoptedAndKeptByTheNextEdit)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    ASSERT_TRUE(click(QStringLiteral("trailing-law")));
    // Replaces the whole document text, so the law entry added just before is no longer in the
    // store.
    db().saveCampaign(campaign,
                      QStringLiteral(R"({"society":[{"name":"Guild","notes":"pulled"}],"role":"Player"})"));
    settle();
    EXPECT_EQ(page->document()["society"].size(), 1u);
    EXPECT_EQ(page->header()->subtitleLabel()->text(),
              QStringLiteral("Owned by gamemaster · Your role: Player"));

    ASSERT_TRUE(click(QStringLiteral("trailing-society")));
    const Json document = stored(campaign.uuid);
    // The pulled entry comes first and the new one after it, so the edit was made on the adopted
    // text and not on the page's earlier copy.
    EXPECT_EQ(json::dumpCompact(document["society"]),
              R"([{"name":"Guild","notes":"pulled"},{"name":"Entry","notes":""}])");
    EXPECT_EQ(document["role"], Json("Player"));
    // The pulled text had no law entry, and the hub does not bring it back.
    EXPECT_TRUE(document["law"].empty());
}

TEST_F(CampaignDetailScreenTest, AddedEntriesJoinTheStoredListAndItsOpenRows)
{
    startSignedIn();
    CampaignDetailScreen* page =
        openHub(QStringLiteral(R"({"society":["stray",3,{"name":"Guild","notes":"old"}],"role":"Player"})"));
    // toggle() flips the section, so calling it on an open one would close it and take the rows
    // away.
    if (!page->openSections().contains(QStringLiteral("society")))
        page->toggle(QStringLiteral("society"));
    settle();
    page->addNamedItem("society", QStringLiteral("Entry"));
    // Both adds run without a turn in between, so the second also checks that the first is already
    // in the page's document.
    page->addNamedItem("society", QStringLiteral("Second"));
    settle();
    const Json document = stored(campaign.uuid);
    // The list began with a string and a number beside "Guild"; the values that are not objects
    // are dropped when the document is written again.
    EXPECT_EQ(json::dumpCompact(document["society"]),
              R"([{"name":"Guild","notes":"old"},{"name":"Entry","notes":""},{"name":"Second","notes":""}])");
    EXPECT_EQ(document["role"], Json("Player"));
    EXPECT_EQ(page->document()["society"], document["society"]);
    auto* body = page->accordion(QStringLiteral("society"))->findChild<EntryListBody*>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->rowCount(), 3);
    const QStringList titles = {QStringLiteral("Guild"), QStringLiteral("Entry"), QStringLiteral("Second")};
    for (int i = 0; i < 3; ++i) {
        auto* title = body->row(i)->findChild<TextLabel*>(QStringLiteral("entryTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), titles[i]);
    }

    // A row's remove button takes its own entry out of the list the rows show.
    auto* remove = body->row(1)->findChild<QAbstractButton*>(QStringLiteral("entryRemove"));
    ASSERT_NE(remove, nullptr);
    // Row 1 is "Entry", so "Guild" and "Second" must remain. Had the rows still counted the two
    // dropped values, the index would point at another item.
    remove->click();
    settle();
    EXPECT_EQ(json::dumpCompact(stored(campaign.uuid)["society"]),
              R"([{"name":"Guild","notes":"old"},{"name":"Second","notes":""}])");
    ASSERT_EQ(body->rowCount(), 2);
    EXPECT_EQ(body->row(1)->findChild<TextLabel*>(QStringLiteral("entryTitle"))->text(),
              QStringLiteral("Second"));
}

TEST_F(CampaignDetailScreenTest, AnotherWritersTextRedrawsOnlyTheListsItChanged)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub(QStringLiteral(
        R"({"society":[{"name":"Guild"},{"name":"Court"}],"law":[{"name":"Curfew"}],"role":"Player"})"));
    page->expandAll();
    settle();
    // Looks the body up on each call instead of keeping a pointer, so the checks always see what
    // the section holds now.
    const auto body = [&](const char* id) {
        return page->accordion(QString::fromLatin1(id))->findChild<EntryListBody*>();
    };
    const auto titles = [&](const char* id) {
        QStringList titles;
        for (int i = 0; i < body(id)->rowCount(); ++i)
            titles.append(body(id)->row(i)->findChild<TextLabel*>(QStringLiteral("entryTitle"))->text());
        return titles;
    };
    ASSERT_NE(body("society"), nullptr);
    ASSERT_NE(body("law"), nullptr);
    struct Case
    {
        const char* text;
        QStringList society;
        QStringList law;
        // Whether the list's first row must still be the same widget after the write, not merely
        // show the same title.
        bool societyKept;
        bool lawKept;
    };
    // Each case follows from the one before. First the law entry alone changes, then only the
    // role, so both lists keep their rows; then society is dropped; last, society returns and law
    // gains "Toll" behind the row of "Tithe", which stays.
    const Case cases[] = {
        {R"({"society":[{"name":"Guild"},{"name":"Court"}],"law":[{"name":"Tithe"}],"role":"Player"})",
         {"Guild", "Court"},
         {"Tithe"},
         true,
         false},
        {R"({"society":[{"name":"Guild"},{"name":"Court"}],"law":[{"name":"Tithe"}],"role":"Owner"})",
         {"Guild", "Court"},
         {"Tithe"},
         true,
         true},
        {R"({"law":[{"name":"Tithe"}]})", {}, {"Tithe"}, false, true},
        {R"({"society":[{"name":"Guild"}],"law":[{"name":"Tithe"},{"name":"Toll"}]})",
         {"Guild"},
         {"Tithe", "Toll"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Society is empty after the third case, so there is no row to remember when the fourth
        // begins.
        const QWidget* societyRow = body("society")->rowCount() ? body("society")->row(0) : nullptr;
        const QWidget* lawRow = body("law")->row(0);
        db().saveCampaign(campaign, QString::fromUtf8(c.text));
        settle();
        EXPECT_EQ(titles("society"), c.society);
        EXPECT_EQ(titles("law"), c.law);
        // Checked only where the row must survive: after the third case society has no row 0 to
        // ask for.
        if (c.societyKept) {
            EXPECT_EQ(body("society")->row(0), societyRow);
        }
        EXPECT_EQ(body("law")->row(0) == lawRow, c.lawKept);
    }
}

TEST_F(CampaignDetailScreenTest, SignedOutWithAnUnreadableDocument)
{
    startSignedOut();
    // The text is valid JSON but an array, not an object, so the page takes it as an empty
    // document.
    campaign = db().createCampaign(QStringLiteral("Rime"), QString(), QStringLiteral("[1,2]"));
    // The route keeps a signed-out user away from the hub, so the page is built on its own.
    PageRoute route;
    route.params.uuid = campaign.uuid;
    CampaignDetailScreen page(state(), route);
    page.resize(1000, 800);
    page.show();
    settle();
    // With nobody signed in there is no user name to show, and the owner reads "You".
    EXPECT_EQ(page.header()->subtitleLabel()->text(), QStringLiteral("Owned by You · Your role: Owner"));
    EXPECT_EQ(page.document(), campaignHub::data(QStringLiteral("{}")));

    page.addNamedItem("society", QStringLiteral("Entry"));
    Json expected = campaignHub::data(QStringLiteral("{}"));
    expected["society"].push_back(Json{{"name", "Entry"}, {"notes", ""}});
    // The save replaces the array with a full normalised document that holds the new entry, and it
    // works without a signed-in user.
    EXPECT_EQ(stored(campaign.uuid), expected);
}

TEST_F(CampaignDetailScreenTest, Gallery)
{
    startSignedIn();
    resizeWindow(1280, 900);
    CampaignDetailScreen* page = openHub(QStringLiteral(
        R"({"botany":[{"name":"Silverleaf","notes":"Picked at the ford"},{"name":"Plant","rarity":"Common"}],)"
        R"("activity":[{"actor":"rin","summary":"added a quest","at":"2025-01-01T10:30:00Z"},{"summary":"logged a plant","at":"  "}]})"));
    db().addMember(campaign.uuid, QStringLiteral("Ada"));
    settle();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString suffix = mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        setTheme(mode);
        // The light round ends with every section expanded, so the dark one has to collapse them
        // for its first picture.
        page->collapseAll();
        grab(QStringLiteral("hub_closed") + suffix);
        page->expandAll();
        settle();
        grab(QStringLiteral("hub_expanded") + suffix);
        auto* scroll = get<QScrollArea>(QStringLiteral("hubScroll"));
        scroll->ensureWidgetVisible(page->accordion(QStringLiteral("botany")), 0, 0);
        // The card is a direct child of the scrolled column, so its y is also the scroll value
        // that brings its top to the top of the view.
        scroll->verticalScrollBar()->setValue(page->accordion(QStringLiteral("botany"))->y());
        settle();
        grab(QStringLiteral("hub_botany") + suffix);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
        grab(QStringLiteral("hub_bottom") + suffix);
        scroll->verticalScrollBar()->setValue(0);
        // Both dialogs are cancelled after their pictures, so the dark round starts from the same
        // members and the same campaign.
        ASSERT_TRUE(click(QStringLiteral("trailing-members")));
        type(QStringLiteral("seatPlayerName"), QStringLiteral("Bo"));
        grab(QStringLiteral("hub_seat_dialog") + suffix);
        ASSERT_TRUE(click(QStringLiteral("seatCancel")));
        ASSERT_TRUE(click(QStringLiteral("deleteCampaign")));
        grab(QStringLiteral("hub_delete_dialog") + suffix);
        ASSERT_TRUE(click(QStringLiteral("deleteCampaignCancel")));
    }
}

// Sections and the page repaint only what a change uncovers, and the rounded edges: what is
// on screen after rows were added, removed and a section closed must be what a full repaint draws.
TEST_F(CampaignDetailScreenTest, PartialRepaintsMatchAFullRepaint)
{
    startSignedIn();
    CampaignDetailScreen* page = openHub();
    page->toggle(QStringLiteral("society"));
    page->toggle(QStringLiteral("law"));
    settle();
    // Reads the pixels already on screen, the result of the partial repaints. The lambda below has
    // the window draw itself from scratch; both images get the same format so that comparing them
    // compares colours alone.
    const auto onScreen = [this] {
        return window()
            .screen()
            ->grabWindow(window().winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto repainted = [this] { return window().grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Three adds make the section grow, the removal pulls the rows below upwards, and closing
    // uncovers what lies beneath the card; each leaves a different area to repaint.
    for (const char* step : {"add", "add", "add", "remove", "close"}) {
        if (QLatin1String(step) == QLatin1String("add")) {
            ASSERT_TRUE(click(QStringLiteral("trailing-society")));
        } else if (QLatin1String(step) == QLatin1String("remove")) {
            const auto removes = page->accordion(QStringLiteral("society"))
                                     ->findChildren<QAbstractButton*>(QStringLiteral("entryRemove"));
            ASSERT_FALSE(removes.isEmpty());
            // The first row goes, so the two below it must move up and be drawn in their new
            // places.
            removes.first()->click();
        } else {
            page->toggle(QStringLiteral("society"));
        }
        settle();
        // Layouts pass a removal up one parent per turn; compare once they have finished
        // and the screen has been brought up to date.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        const QImage shown = onScreen();
        // A platform that cannot read the screen gives a null image; stopping here tells that
        // apart from a repaint that differs.
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == repainted()) << "after " << step;
    }
}

} // namespace
} // namespace rurevuru
