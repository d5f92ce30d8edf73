/*
 * Drives the docs page inside a test window and checks its header, buttons, contents list, layout
 * and links. A shared fixture looks up the page and its parts and works out where a jump should
 * land. The tests start the app at a window size, act by clicks, navigation or session changes,
 * then wait for a condition or advance time before reading the result. Navigation and session
 * changes may replace the page, so the tests look it up again afterwards.
 */
#include "features/docs/docs_guide_view.h"
#include "features/docs/docs_rich_text.h"
#include "features/docs/docs_screen.h"
#include "features/screen_rig.h"
#include "state/auth_controller.h"
#include "theme/text_label.h"
#include "widgets/page_header.h"
#include "widgets/toc_link.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace rurevuru {
namespace {

// The helpers look widgets up on each call and keep no pointers, so they stay usable after
// navigation. Those reaching through docs() need it to be non-null, which the tests check first.
class DocsPage : public test::ScreenRig
{
protected:
    DocsScreen* docs() const { return page<DocsScreen>(); }
    QScrollBar* bar() const { return docs()->scrollArea()->verticalScrollBar(); }
    // Where a jump to the card should come to rest: its top 6 % below the viewport's top,
    // or the list's end.
    int wantedFor(const QString& id) const
    {
        QWidget* card = docs()->guide()->cardOf(id);
        // Mapping to the scrolled content widget, not the viewport, gives a position that does not
        // change with the current scroll value.
        const int top = card->mapTo(docs()->scrollArea()->widget(), QPoint(0, 0)).y();
        const int wanted = int(std::lround(top - 0.06 * docs()->scrollArea()->viewport()->height()));
        // With a viewport 800 high, a card at 500 gives 500 - 48 = 452, while one at 20 gives -28
        // and is held at 0. Cards near the end are held at the bar's maximum.
        return std::clamp(wanted, 0, bar()->maximum());
    }
    TocLink* toc(const char* id) const
    {
        return find<TocLink>(QStringLiteral("docsToc_") + QLatin1String(id));
    }
    bool visibleButton(const QString& label) const
    {
        // A missing button and a hidden one both count as not visible, so callers need not know
        // which way the page removes it.
        auto* button = find<QPushButton>(QStringLiteral("docsCta_") + label);
        return button != nullptr && button->isVisible();
    }
    // Clicks the link run whose label is given, in the rich text holding it.
    void clickLink(DocsRichText* text, const QString& label)
    {
        QString wanted;
        // If several runs share the label, the last one decides the path.
        for (const TextRun& run : text->runs())
            if (run.text == label)
                wanted = run.link;
        // A failed ASSERT leaves only this helper, and the calling test carries on, so its own
        // check of the path must still catch the miss.
        ASSERT_FALSE(wanted.isEmpty()) << label.toStdString();
        // Probing a grid of points 3 pixels apart finds the link wherever wrapping has put it. The
        // match is by path, so two links to the same path in one text would not be told apart.
        for (int y = 2; y < text->height(); y += 3)
            for (int x = 2; x < text->width(); x += 3)
                if (text->linkAt({x, y}) == wanted) {
                    QTest::mouseClick(text, Qt::LeftButton, {}, {x, y});
                    // Leave at once, since following the link may take down the page that owns
                    // this text.
                    return;
                }
        ADD_FAILURE() << "No link " << label.toStdString();
    }
};

TEST_F(DocsPage, HeaderAndButtonsFollowTheSession)
{
    // The account has to exist before the login further down can succeed.
    const test::FakeUser alice = addAlice();
    start(1440, 900, QStringLiteral("/docs"));
    ASSERT_NE(docs(), nullptr);
    auto* header = qobject_cast<PageHeader*>(docs()->header());
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->titleLabel(), nullptr);
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("Docs"));
    EXPECT_EQ(header->description(), DocsScreen::kDescription);
    EXPECT_TRUE(get(QStringLiteral("public-chip-docs"))->property("highlighted").toBool());
    EXPECT_TRUE(visibleButton(QStringLiteral("Create an account")));
    EXPECT_TRUE(visibleButton(QStringLiteral("Log in")));
    EXPECT_FALSE(visibleButton(QStringLiteral("Create a character")));
    EXPECT_EQ(docs()->guide()->active(), QStringLiteral("getting-started"));
    EXPECT_TRUE(toc("getting-started")->isSelected());
    EXPECT_EQ(bar()->value(), 0);

    auth().logIn(QStringLiteral("alice"), QStringLiteral("secret pw"));
    ASSERT_TRUE(waitFor([this] { return auth().isSignedIn(); }));
    // Signing in may leave the docs page, so navigate back only when it is no longer showing.
    if (docs() == nullptr)
        go(QStringLiteral("/docs"));
    // The help button belongs to the signed-in header, so its presence tells that the header has
    // caught up with the session.
    ASSERT_TRUE(
        waitFor([this] { return docs() != nullptr && find(QStringLiteral("docsHelpButton")) != nullptr; }));
    // Fetched again because the earlier pointer may refer to a header that has since been
    // replaced.
    header = qobject_cast<PageHeader*>(docs()->header());
    // When signed in, the header carries the description but no title label of its own.
    EXPECT_EQ(header->titleLabel(), nullptr);
    EXPECT_EQ(header->description(), DocsScreen::kDescription);
    EXPECT_TRUE(get(QStringLiteral("public-chip-docs"))->property("highlighted").toBool());
    EXPECT_FALSE(visibleButton(QStringLiteral("Create an account")));
    EXPECT_TRUE(visibleButton(QStringLiteral("Create a character")));
    EXPECT_TRUE(visibleButton(QStringLiteral("Open campaigns")));
    QPointer<DocsScreen> kept(docs());

    auth().logOut();
    ASSERT_TRUE(waitFor([this] { return !auth().isSignedIn(); }));
    go(QStringLiteral("/docs"));
    ASSERT_TRUE(waitFor([this] { return find(QStringLiteral("docsHelpButton")) == nullptr; }));
    EXPECT_TRUE(visibleButton(QStringLiteral("Create an account")));
    EXPECT_FALSE(visibleButton(QStringLiteral("Open campaigns")));
    (void)alice;
}

TEST_F(DocsPage, TipsHighlightsAtOnceAndScrollsAsFarAsTheEndAllows)
{
    start(1440, 900, QStringLiteral("/docs"));
    ASSERT_NE(docs(), nullptr);
    ASSERT_TRUE(click(QStringLiteral("docsToc_tips")));
    EXPECT_TRUE(toc("tips")->isSelected());
    EXPECT_FALSE(toc("getting-started")->isSelected());
    // The highlight changes with the click, but the bar has not moved yet, because the scroll is
    // animated and needs time to pass.
    EXPECT_EQ(bar()->value(), 0);
    // 120 ms falls inside the animation, so the bar must be strictly between start and end. The
    // next 200 ms bring the total to 320 ms, by which time it must be at rest.
    advance(std::chrono::milliseconds(120));
    const int midway = bar()->value();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, bar()->maximum());
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(bar()->value(), wantedFor(QStringLiteral("tips")));

    // Scrolling by hand leaves the highlight where it is.
    bar()->setValue(0);
    settle();
    EXPECT_TRUE(toc("tips")->isSelected());

    ASSERT_TRUE(click(QStringLiteral("docsToc_campaigns")));
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(bar()->value(), wantedFor(QStringLiteral("campaigns")));
    // Being short of the maximum shows that this jump stopped at the card's own position, not at
    // the end of the list.
    EXPECT_LT(bar()->value(), bar()->maximum());

    // A short window: the last card's top cannot come up, the list's end stops it.
    resizeWindow(1440, 2400);
    ASSERT_TRUE(click(QStringLiteral("docsToc_tips")));
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

// Tests both sides of the limit: at 959 the contents card lies above the first section, at 960 to
// the left of it.
TEST_F(DocsPage, ContentsStandBesideTheSectionsFrom960OfWindowWidth)
{
    start(959, 900, QStringLiteral("/docs"));
    ASSERT_NE(docs(), nullptr);
    DocsGuideView* guide = docs()->guide();
    EXPECT_FALSE(guide->isSideBySide());
    QWidget* first = guide->cardOf(QStringLiteral("getting-started"));
    // Brings both cards into the guide's coordinates, so their edges can be compared even if their
    // parents differ.
    auto rectOf = [guide](QWidget* w) { return QRect(w->mapTo(guide, QPoint(0, 0)), w->size()); };
    // QRect::bottom() is top + height - 1, so a card at 0 with height 100 ends at 99 and one
    // starting at 100 passes. The strict comparison thus rules out overlap but allows touching.
    // The same holds for right() below.
    EXPECT_LT(rectOf(guide->tocCard()).bottom(), rectOf(first).top());
    resizeWindow(960, 900);
    EXPECT_TRUE(guide->isSideBySide());
    EXPECT_EQ(guide->tocCard()->width(), DocsGuideView::kTocWidth);
    EXPECT_LT(rectOf(guide->tocCard()).right(), rectOf(first).left());
    EXPECT_EQ(rectOf(guide->tocCard()).top(), rectOf(first).top());
}

TEST_F(DocsPage, StepTwoLinksGoWhereTheySay)
{
    const struct
    {
        QString label;
        QString path;
    } cases[] = {{QStringLiteral("Import JSON"), QStringLiteral("/characters")},
                 {QStringLiteral("New character"), QStringLiteral("/characters/new")}};
    startSignedIn();
    resizeWindow(1440, 900);
    for (const auto& c : cases) {
        // The click in the previous round left the docs page, so each round starts by returning to
        // it.
        go(QStringLiteral("/docs"));
        ASSERT_TRUE(waitFor([this] { return docs() != nullptr; }));
        QWidget* card = docs()->guide()->cardOf(QStringLiteral("getting-started"));
        DocsRichText* step = nullptr;
        // Finds the step by the label in its text, so the test does not depend on the step's
        // position in the card.
        for (auto* text : card->findChildren<DocsRichText*>())
            if (text->text().contains(c.label))
                step = text;
        ASSERT_NE(step, nullptr);
        clickLink(step, c.label);
        // Navigation may finish after the click returns, so wait for the path instead of reading
        // it once.
        ASSERT_TRUE(waitFor([&] { return path() == c.path; })) << path().toStdString();
    }

    // "Create a character" opens the creator over the page, which stays where it is.
    go(QStringLiteral("/docs"));
    ASSERT_TRUE(waitFor([this] { return docs() != nullptr; }));
    ASSERT_TRUE(click(QStringLiteral("docsCta_Create a character")));
    ASSERT_TRUE(waitFor([this] { return overlay() != nullptr; }));
    // An unchanged path tells the overlay apart from a navigation to /characters/new, where the
    // "New character" link leads.
    EXPECT_EQ(path(), QStringLiteral("/docs"));
}

} // namespace
} // namespace rurevuru
