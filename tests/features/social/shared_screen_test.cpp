/*
 * Exercises the page of shared sheets and campaigns: filters, row actions, confirmations, tab
 * order, row measuring and updates in place. Most tests put a fake stream behind the items
 * provider before signing in, open the page, push lists by hand and click at rectangles computed
 * by the delegate for a row found by kind and uuid. The unshare and leave test fills the local
 * database instead, so queued writes can be counted. The page is made, filled and measured over
 * several event-loop turns, so tests settle or wait before reading it, except where a state
 * between turns is what they check.
 */
#include "data/json/json_util.h"
#include "features/shared/shared_screen.h"
#include "features/shared/text_fit.h"
#include "state/router_state.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "ui/wrapped_text.h"
#include "widgets/admin_empty.h"
#include "widgets/overlay_host.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace rurevuru {
namespace {

// Builds one list entry. The timestamp is the same for all of them, and the tests expect rows in
// the order they were pushed. The metadata defaults to an empty JSON object.
SharedItem item(const char* kind, const char* uuid, const char* name, const char* meta = "{}")
{
    SharedItem result;
    result.kind = QString::fromLatin1(kind);
    result.uuid = QString::fromLatin1(uuid);
    result.name = QString::fromLatin1(name);
    result.metaJson = QString::fromUtf8(meta);
    // The parse result is dereferenced without a check, so the literal has to stay a valid
    // timestamp.
    result.updatedAt = *Timestamp::parse(QStringLiteral("2025-03-07T12:00:00Z"));
    return result;
}

class SharedScreenTest : public test::ScreenFixture
{
protected:
    // Settles before looking the page up, so the steps in which it is made and shown have run.
    // Call it again after navigating away, to get the page then on screen.
    SharedScreen* openPage()
    {
        go(QStringLiteral("/shared"));
        settle();
        return get<SharedScreen>(QStringLiteral("SharedScreen"));
    }

    // The names listed, top to bottom; none while the table is hidden.
    static QStringList names(SharedScreen* page)
    {
        QStringList result;
        // The table is null until there are rows to show, so the pointer is tested before the
        // visibility.
        if (page->table() == nullptr || !page->table()->isVisible())
            return result;
        for (int i = 0; i < page->listed().rowCount(); ++i)
            result << page->listed().item(i).name;
        return result;
    }

    // Matches kind and uuid together. An item that is not listed, for example because a filter
    // hides it, gives -1, which actionAt turns into an empty rectangle and press into a failed
    // assertion.
    static int rowOf(SharedScreen* page, const QString& kind, const QString& uuid)
    {
        for (int i = 0; i < page->listed().rowCount(); ++i) {
            if (page->listed().item(i).kind == kind && page->listed().item(i).uuid == uuid)
                return i;
        }
        return -1;
    }

    // Where the row of an item paints an action's button; empty where it has none.
    static QRect actionAt(SharedScreen* page, const QString& kind, const QString& uuid,
                          SharedListDelegate::Action action)
    {
        const int row = rowOf(page, kind, uuid);
        if (row < 0)
            return {};
        // The delegate gets the item as well as the rectangle, because which buttons a row has
        // depends on its kind.
        return SharedListDelegate::actionRect(page->list()->visualRect(page->listed().index(row)),
                                              page->listed().item(row), action);
    }

    // False means that no button is painted. It is also the answer for an item that is not listed,
    // so a test relying on false should check separately that the row is there.
    bool offers(SharedScreen* page, const char* kind, const char* uuid, SharedListDelegate::Action action)
    {
        return !actionAt(page, QString::fromLatin1(kind), QString::fromLatin1(uuid), action).isEmpty();
    }

    // A click on the action's button, or on the name when `action` is null.
    void press(SharedScreen* page, const char* kind, const char* uuid,
               std::optional<SharedListDelegate::Action> action)
    {
        const QString k = QString::fromLatin1(kind);
        const QString u = QString::fromLatin1(uuid);
        const int row = rowOf(page, k, u);
        // A fatal assertion leaves this function but not the test that called it, so the caller
        // goes on after a missing row.
        ASSERT_GE(row, 0) << kind << " " << uuid;
        const QRect rect = page->list()->visualRect(page->listed().index(row));
        // The name is clicked 8 pixels in from its left edge and half the row's height less 9
        // below its top: for a row 40 high, 20 - 9 = 11 pixels down.
        const QPoint at =
            action ? actionAt(page, k, u, *action).center()
                   : SharedListDelegate::nameRect(rect).topLeft() + QPoint(8, rect.height() / 2 - 9);
        QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    int outboxSize() { return int(db().pendingOutbox().size()); }

    // The factory runs when the provider is read, not here, and holds the source by reference.
    // Call this before the sign-in and the visit, so that the page gets the fake stream.
    void useSource(test::FakeStreamSource<std::vector<SharedItem>>& source)
    {
        state().override(sharedItemsProvider, [&source](StateContainer&) {
            return std::make_unique<StreamValue<std::vector<SharedItem>>>(source.source());
        });
    }
};

// Opened from another page, the page is made out of sight and shows a few turns later, the
// page on screen meanwhile; a list that arrives while it is made shows once it does.
TEST_F(SharedScreenTest, OpensInStepsAndShowsWhatArrivedMeanwhile)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    // Kept to check that the page shown after the sign-in stays on screen while the next one is
    // being made.
    RoutePage* before = currentPage();
    ASSERT_NE(before, nullptr);
    // The router is called directly and nothing is settled afterwards, so the checks that follow
    // see the state between two turns.
    state().read(routerProvider).go(QStringLiteral("/shared"));
    auto* page = find<SharedScreen>(QStringLiteral("SharedScreen"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(before->isVisible());
    // The page asks for the list in the turn after the one that made it.
    EXPECT_FALSE(source.running());
    // The push waits until the page has asked for the list, so there is a listener to receive it.
    ASSERT_TRUE(waitUntil([&source] { return source.running(); }));
    source.push({item("sheet_in", "c1", "Ann", R"({"class_name":"Wizard","level":5,"owner_username":"bob"})"),
                 item("campaign_owned", "k2", "Tomb")});
    ASSERT_TRUE(waitUntil([page] { return page->isVisible(); }));
    settle();
    EXPECT_EQ(currentPage(), page);
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    EXPECT_EQ(names(page), (QStringList{"Ann", "Tomb"}));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 items."));
}

// A long list already read when the visit comes: the page is made in the visit's turn and
// makes its table and lists the rows in the next one, out of sight; the first turn that shows
// it shows every row, the count and the rows in Tab's order after the filters.
TEST_F(SharedScreenTest, ALongListReadBeforeTheVisitIsWholeWhenThePageFirstShows)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    // Reading the provider starts the stream before any visit, so the list pushed below is already
    // held when the page is made.
    state().read(sharedItemsProvider);
    std::vector<SharedItem> items;
    for (int i = 0; i < 300; ++i) {
        // The byte arrays live to the end of the pass, long enough for item() to copy their text.
        // Counting names from 1000 gives them all four digits, Hero 1000 to Hero 1299.
        const QByteArray uuid = "c" + QByteArray::number(i);
        const QByteArray name = "Hero " + QByteArray::number(1000 + i);
        items.push_back(item("sheet_in", uuid.constData(), name.constData()));
    }
    source.push(items);

    state().read(routerProvider).go(QStringLiteral("/shared"));
    auto* page = find<SharedScreen>(QStringLiteral("SharedScreen"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->listed().rowCount(), 0) << "the rows come in a turn of their own";
    // Turns the event loop by hand and stops at the first turn that shows the page, giving up
    // after 100. Settling here could run further turns and hide a page that first appeared half
    // filled.
    for (int turn = 0; turn < 100 && !page->isVisible(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->listed().rowCount(), 300);
    ASSERT_NE(page->table(), nullptr);
    EXPECT_TRUE(page->table()->isVisible());
    // With rows to show from the start, the empty state was not even made.
    EXPECT_EQ(page->emptyState(), nullptr);
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("300 items."));
    const std::vector<QWidget*> stops = tabStopsWithin(page);
    // Gives a widget's position in Tab's order. One that is missing gets stops.size(), so the
    // comparison with that size below proves that the list really is among the stops.
    const auto at = [&stops](const QWidget* widget) {
        return std::find(stops.begin(), stops.end(), widget) - stops.begin();
    };
    EXPECT_LT(at(get(QStringLiteral("sharedFilterOut"))), at(page->list()));
    EXPECT_LT(at(page->list()), std::ptrdiff_t(stops.size()));
    settle();
    EXPECT_EQ(names(page).size(), 300);
}

TEST_F(SharedScreenTest, FiltersTitlesDescriptionsAndWhatEachKindOffers)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    EXPECT_TRUE(page->spinnerBox()->isVisible());
    // One item of each kind the page knows, plus "guild", which it does not know and must still
    // list.
    source.push(
        {item("sheet_in", "c1", "Ann", R"({"class_name":"Wizard","level":5,"owner_username":"bob"})"),
         item("sheet_out", "c2", "Brom", R"({"shared_with_uuid":"u-b","shared_with_username":"bob"})"),
         item("campaign_joined", "k1", "Saga"), item("campaign_owned", "k2", "Tomb"),
         item("guild", "g1", "Odd")});
    settle();
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    EXPECT_EQ(names(page), (QStringList{"Ann", "Brom", "Saga", "Tomb", "Odd"}));
    EXPECT_EQ(page->card()->titleLabel()->text(), QStringLiteral("Shared"));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("5 items."));

    using Action = SharedListDelegate::Action;
    // What each kind should offer: opening for the four known kinds, unsharing for an outgoing
    // sheet alone, leaving for a joined campaign alone, and nothing for the unknown kind.
    const struct
    {
        const char* kind;
        const char* uuid;
        bool open, unshare, leave;
    } offered[] = {{"sheet_in", "c1", true, false, false},
                   {"sheet_out", "c2", true, true, false},
                   {"campaign_joined", "k1", true, false, true},
                   {"campaign_owned", "k2", true, false, false},
                   {"guild", "g1", false, false, false}};
    for (const auto& offer : offered) {
        // Names the kind in a failure message, since the same three checks run for all five rows.
        SCOPED_TRACE(offer.kind);
        EXPECT_EQ(offers(page, offer.kind, offer.uuid, Action::open), offer.open);
        EXPECT_EQ(offers(page, offer.kind, offer.uuid, Action::unshare), offer.unshare);
        EXPECT_EQ(offers(page, offer.kind, offer.uuid, Action::leave), offer.leave);
    }
    // The unknown kind's name is no link: a click on it stays on the page.
    press(page, "guild", "g1", std::nullopt);
    EXPECT_EQ(currentPath(), QStringLiteral("/shared"));

    // The incoming filter keeps sheet_in and campaign_joined, the outgoing one sheet_out and
    // campaign_owned. The unknown kind belongs to neither and shows up just in the unfiltered
    // list.
    click(QStringLiteral("sharedFilterIn"));
    settle();
    EXPECT_EQ(names(page), (QStringList{"Ann", "Saga"}));
    EXPECT_EQ(page->card()->titleLabel()->text(), QStringLiteral("Shared with me"));
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("2 items."));
    click(QStringLiteral("sharedFilterOut"));
    settle();
    EXPECT_EQ(names(page), (QStringList{"Brom", "Tomb"}));
    EXPECT_EQ(page->card()->titleLabel()->text(), QStringLiteral("Shared by me"));

    // The outgoing filter is still on, so a list holding one incoming sheet leaves nothing to
    // show. The empty state then speaks for the filter, although the list itself is not empty.
    source.push({item("sheet_in", "c1", "Ann")});
    settle();
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_EQ(page->card()->descriptionLabel()->text(),
              QStringLiteral("You have not shared any sheets or campaign tables yet."));
    click(QStringLiteral("sharedFilterIn"));
    settle();
    // A count of one takes the singular.
    EXPECT_EQ(page->card()->descriptionLabel()->text(), QStringLiteral("1 item."));

    // A failed list shows the empty state, never an error.
    source.fail(QStringLiteral("The store is closed."));
    settle();
    // The failure arrives while a row is on screen, so the empty state has to take the place of a
    // list already shown, not just of a spinner.
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->spinnerBox()->isVisible());
    click(QStringLiteral("sharedOpenCampaigns"));
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/campaigns"); }));
}

// The table and the empty state are made when first shown, each in its place for Tab: the
// filters, then the list, then the empty state's buttons, whichever came first.
TEST_F(SharedScreenTest, TableAndEmptyStateMadeWhenFirstShownKeepTheirTabPlaces)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    // An empty list comes first so that the empty state is made before the table, the reverse of
    // the order Tab should follow.
    source.push({});
    // Both accessors return null until their widget is made, so these waits test the pointer
    // before asking for visibility.
    ASSERT_TRUE(waitUntil([page] { return page->emptyState() && page->emptyState()->isVisible(); }));
    EXPECT_EQ(page->table(), nullptr);
    source.push({item("sheet_in", "c1", "Ann")});
    ASSERT_TRUE(waitUntil([page] { return page->table() && page->table()->isVisible(); }));
    EXPECT_FALSE(page->emptyState()->isVisible());
    const std::vector<QWidget*> stops = tabStopsWithin(page);
    // A widget that is not a stop gets stops.size(). The last comparison below rules that out for
    // the final button, and the chain of smaller positions rules it out for those before it.
    const auto at = [&stops](const QWidget* widget) {
        return std::find(stops.begin(), stops.end(), widget) - stops.begin();
    };
    EXPECT_LT(at(get(QStringLiteral("sharedFilterOut"))), at(page->list()));
    // The empty state is hidden by now, yet its buttons are still expected in the chain behind the
    // list.
    EXPECT_LT(at(page->list()), at(get(QStringLiteral("sharedOpenCharacters"))));
    EXPECT_LT(at(get(QStringLiteral("sharedOpenCharacters"))),
              at(get(QStringLiteral("sharedOpenCampaigns"))));
    EXPECT_LT(at(get(QStringLiteral("sharedOpenCampaigns"))), std::ptrdiff_t(stops.size()));
    EXPECT_EQ(names(page), QStringList{"Ann"});
}

TEST_F(SharedScreenTest, OpensSheetsAndCampaignsByTheirIdentifiers)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    // The space and the slash in this uuid must be escaped in the route: "c 1/x" becomes
    // "c%201%2Fx". A bare slash would split the identifier into two path segments.
    source.push({item("sheet_in", "c 1/x", "Ann"), item("campaign_joined", "k1", "Saga")});
    settle();
    press(page, "sheet_in", "c 1/x", SharedListDelegate::Action::open);
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/characters/c%201%2Fx"); }));
    // The pointer is fetched afresh after leaving, so nothing depends on the earlier page still
    // existing.
    page = openPage();
    // Clicks the name, where the sheet above was opened by its button, so both ways of opening are
    // covered.
    press(page, "campaign_joined", "k1", std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/campaigns/k1"); }));
}

TEST_F(SharedScreenTest, EnterOpensTheCurrentItem)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    source.push({item("guild", "g1", "Odd"), item("campaign_owned", "k2", "Tomb")});
    settle();
    page->list()->setFocus();
    // Row 0 is the unknown kind, which has nothing to open. Settling after the key gives a wrong
    // navigation time to happen before the path is checked.
    page->list()->setCurrentIndex(page->listed().index(0));
    QTest::keyClick(page->list(), Qt::Key_Return); // opens nothing
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/shared"));
    page->list()->setCurrentIndex(page->listed().index(1));
    QTest::keyClick(page->list(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return currentPath() == QStringLiteral("/campaigns/k2"); }));
}

TEST_F(SharedScreenTest, UnshareAndLeaveAskFirstAndDropTheRow)
{
    startSignedIn();
    SharedScreen* page = openPage();
    // No fake stream here: the rows come from the database, so a confirmed action shows both as a
    // dropped row and as a queued write. The pull itself must queue nothing, which the first
    // outbox check relies on.
    db().applyRemotePull(Json{
        {"shared", Json{{"outgoing_sheets",
                         Json::array({Json{{"uuid", "c2"},
                                           {"name", "Brom"},
                                           {"shared_with_uuid", "u-b"},
                                           {"shared_with_username", "bob"}},
                                      Json{{"uuid", "c3"}, {"name", "Cid"}, {"shared_with_uuid", "  "}}})},
                        {"joined_campaigns", Json::array({Json{{"uuid", "k1"}, {"name", "Saga"}}})}}}});
    settle();
    ASSERT_EQ(names(page).size(), 3);

    // Without a recipient the button does nothing at all.
    press(page, "sheet_out", "c3", SharedListDelegate::Action::unshare);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(outboxSize(), 0);

    press(page, "sheet_out", "c2", SharedListDelegate::Action::unshare);
    ASSERT_NE(overlay(), nullptr);
    // The panel's labels are compared as a whole list, so one label too many fails as well as a
    // wrong text.
    QStringList texts;
    for (TextLabel* label : overlay()->panel()->findChildren<TextLabel*>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Unshare sheet", "Remove bob\u2019s access to Brom?"}));
    EXPECT_EQ(overlay()->panel()->findChild<QPushButton*>(QStringLiteral("appConfirmProceed"))->text(),
              QStringLiteral("Unshare"));
    cancelConfirm();
    settle();
    // Cancelling must leave both the rows and the outbox as they were.
    EXPECT_EQ(names(page).size(), 3);
    EXPECT_EQ(outboxSize(), 0);
    press(page, "sheet_out", "c2", SharedListDelegate::Action::unshare);
    confirm();
    ASSERT_TRUE(waitUntil([&] { return !names(page).contains(QStringLiteral("Brom")); }));
    EXPECT_EQ(outboxSize(), 1);

    press(page, "campaign_joined", "k1", SharedListDelegate::Action::leave);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->panel()->findChild<QPushButton*>(QStringLiteral("appConfirmProceed"))->text(),
              QStringLiteral("Leave"));
    // Escape has to count as a refusal, just like the cancel button.
    QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(names(page).contains(QStringLiteral("Saga")));
    press(page, "campaign_joined", "k1", SharedListDelegate::Action::leave);
    confirm();
    // Cid stays, because its unshare had no recipient and never went through.
    ASSERT_TRUE(waitUntil([&] { return names(page) == QStringList{"Cid"}; }));
    // One write for the unshare and one for the leave. The two refused dialogs added none.
    EXPECT_EQ(outboxSize(), 2);
}

// A text that certainly fits on one line is measured without shaping it; whatever the text and
// the width, near the edge of fitting or far from it, the height is the one a layout gives.
TEST_F(SharedScreenTest, TextFitMeasuresAsTheLayoutDoes)
{
    startSignedIn();
    // Chosen to strain a shortcut that skips shaping: kerning pairs and ligatures, accents, a word
    // with no place to break, runs of spaces, characters that may need another font, a line break
    // that makes two lines at any width, and an empty string.
    const QString texts[] = {
        QStringLiteral("Ann"),
        QStringLiteral("Shared thing 12"),
        QStringLiteral("Wizard \u00B7 Lv 12 \u00B7 to player12 \u00B7 edit"),
        QStringLiteral("AVAVAV To Ty Wa LT fi ffl"),
        QStringLiteral("\u2014"),
        QStringLiteral("Caf\u00E9 \u0141\u00F3d\u017A \u201Cquoted\u201D \u2026"),
        QStringLiteral("Averyveryverylongwordwithoutanybreakatall"),
        QStringLiteral("  spaced   out  "),
        QStringLiteral("\u6F22\u5B57 mixed with Latin"),
        QStringLiteral("two\nlines"),
        QString(),
    };
    // The two roles that rows are set in: Strong for the name, Body for the details.
    for (const TypeRole role : {TypeRole::Strong, TypeRole::Body}) {
        const QFont font = roleFont(role);
        const TextFit fit(font);
        for (const QString& text : texts) {
            // The advance is cut to a whole number and the widths are placed around it. An advance
            // of 100.6 gives 100, so the widths tried are 1, 20, 50, 98, 100, 101, 103, 108, 140
            // and 2000.
            const int advance = int(QFontMetricsF(font).horizontalAdvance(text));
            for (const int width : {1, 20, advance / 2, advance - 2, advance, advance + 1, advance + 3,
                                    advance + 8, advance + 40, 2000}) {
                // Short texts produce widths of zero or less: the empty string has advance 0, so
                // its 0 / 2, 0 - 2 and 0 are skipped.
                if (width <= 0)
                    continue;
                EXPECT_EQ(fit.height(text, width), wrappedTextHeight(font, text, width))
                    << text.toStdString() << " at " << width;
            }
        }
    }
}

// A list longer than a turn measures shows its first rows measured, stands the rest at one
// line and measures them in later turns: settled, every row is as tall as its texts wrapped to
// its columns, and the list as tall as its rows.
TEST_F(SharedScreenTest, ManyRowsEndMeasuredAsTheirTextsWrap)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    std::vector<SharedItem> items;
    const QByteArray meta = R"({"class_name":"Wizard","level":3,"owner_username":"someone"})";
    for (int i = 0; i < 600; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Every seventh item from 3 on (3, 10, 17 up to 598) gets a name meant to wrap, 86 of the
        // 600, so tall rows are spread through the whole list and not just among those measured
        // first.
        const QByteArray name = i % 7 == 3
                                    ? "The Long and Winding Road to the Sunken Crown of Vell, part " + n
                                    : "Shared thing " + n;
        items.push_back(item("sheet_in", ("c" + n).constData(), name.constData(), meta.constData()));
    }
    source.push(items);
    ASSERT_TRUE(waitUntil([page] { return page->list() != nullptr; }));
    auto* delegate = qobject_cast<SharedListDelegate*>(page->list()->rowDelegate());
    ASSERT_NE(delegate, nullptr);
    // Both conditions are needed: a delegate that is not measuring says little while the list has
    // yet to be shown.
    ASSERT_TRUE(waitUntil([&] { return page->list()->isVisible() && !delegate->measuring(); }));
    settle();

    ListRowView* list = page->list();
    // Rebuilds the width left for the columns: the viewport less inset and padding on both sides.
    // It has to match the delegate's own sum, or the expected wrapping would differ.
    const int width = list->viewport()->width() - 2 * (ListRowDelegate::kInsetX + ListRowDelegate::kPaddingX);
    const SharedListDelegate::Columns c = SharedListDelegate::columns(width);
    int total = 0;
    int taller = 0;
    for (int row = 0; row < page->listed().rowCount(); ++row) {
        const SharedItem& shown = page->listed().item(row);
        // A row is as tall as the tallest of its buttons, its wrapped name and its wrapped
        // details, so a one-line row does not fall below the button height.
        const int content = std::max(
            {SharedListDelegate::kButtonHeight,
             wrappedTextHeight(roleFont(TypeRole::Strong), shown.name, c.nameWidth),
             wrappedTextHeight(roleFont(TypeRole::Body), SharedItemView::details(shown), c.detailsWidth)});
        const int height = list->visualRect(page->listed().index(row)).height();
        // Padding and inset count twice, above and below the content. The fatal form stops at the
        // first wrong row instead of reporting hundreds.
        ASSERT_EQ(height, content + 2 * (ListRowDelegate::kPaddingY + ListRowDelegate::kInsetY))
            << "row " << row;
        taller += content > SharedListDelegate::kButtonHeight ? 1 : 0;
        total += height;
    }
    // Makes sure that some rows did wrap. Without it the loop could pass on one-line rows alone
    // and prove nothing about measuring.
    EXPECT_GT(taller, 0);
    // The list takes its whole height in the layout after the last rows were measured.
    EXPECT_TRUE(waitUntil([&] { return list->height() == total + 2 * list->frameWidth(); }))
        << list->height() << " against " << total + 2 * list->frameWidth();
}

// Rows come and go with the filter and a write in place: the current row, the keyboard focus
// and the page's scroll stay, and a renamed item's row grows to its new name.
TEST_F(SharedScreenTest, UpdatesInPlaceKeepingFocusAndScroll)
{
    test::FakeStreamSource<std::vector<SharedItem>> source;
    useSource(source);
    startSignedIn();
    SharedScreen* page = openPage();
    std::vector<SharedItem> items;
    // Odd numbers are incoming and even ones outgoing, so either filter keeps 100 of the 200 rows.
    for (int i = 0; i < 200; ++i) {
        const QByteArray n = QByteArray::number(i);
        items.push_back(
            item(i % 2 ? "sheet_in" : "sheet_out", ("c" + n).constData(), ("Shared thing " + n).constData()));
    }
    source.push(items);
    ASSERT_TRUE(waitUntil([page] { return page->list() != nullptr; }));
    auto* delegate = qobject_cast<SharedListDelegate*>(page->list()->rowDelegate());
    ASSERT_TRUE(waitUntil([&] { return page->list()->isVisible() && !delegate->measuring(); }));
    settle();
    ListRowView* list = page->list();
    list->setFocus(Qt::TabFocusReason);
    // Row 61 holds c61, an incoming sheet, so the filter used below keeps it.
    list->setCurrentIndex(page->listed().index(61));
    list->scrollTo(list->currentIndex());
    settle();
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("sharedScroll"));
    const int scrolled = scroll->verticalScrollBar()->value();
    // The page must really have scrolled, or a later jump to the top could not be told from
    // staying put.
    ASSERT_GT(scrolled, 0);
    const int oneLine = list->visualRect(page->listed().index(61)).height();

    // A filter that keeps the current row, and back: the rows it hid come back measured.
    page->setFilter(SharedItemView::Filter::in);
    settle();
    page->setFilter(SharedItemView::Filter::all);
    ASSERT_TRUE(waitUntil([&] { return !delegate->measuring(); }));
    settle();
    EXPECT_EQ(page->listed().rowCount(), 200);
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_EQ(page->listed().item(list->currentIndex().row()).uuid, QStringLiteral("c61"));
    EXPECT_TRUE(list->hasFocus());

    // The current item renamed to a name that wraps: its row grows where it stands.
    const QModelIndex current = list->currentIndex();
    ASSERT_TRUE(current.isValid());
    const QString key = page->listed().item(current.row()).uuid;
    // Only the name changes. The uuid and the order stay, so the pushed list reads as an update of
    // the same item.
    for (SharedItem& each : items) {
        if (each.uuid == key)
            each.name = QStringLiteral("A name long enough to wrap over several lines of its narrow column, "
                                       "and then some more words to be sure of it");
    }
    // Read again after the filter round, so the comparison at the end judges the rename alone.
    const int before = scroll->verticalScrollBar()->value();
    source.push(items);
    // The new height may be measured in a later turn, so it is polled against the one-line height
    // taken before.
    ASSERT_TRUE(waitUntil([&] { return list->visualRect(list->currentIndex()).height() > oneLine; }));
    EXPECT_EQ(page->listed().item(list->currentIndex().row()).uuid, key);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), before);

    // Tab still leaves the list for what follows it.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(list->hasFocus());
}

} // namespace
} // namespace rurevuru
