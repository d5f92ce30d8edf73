#include "app_test_support.h"

#include "app/error_page.h"
#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "app/router_host.h"
#include "features/shell/app_shell.h"
#include "probe_page.h"
#include "state/router_state.h"
#include "support/ui/paint_count.h"
#include "support/ui/widget_driver.h"
#include "ui/app_navigation.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

QString optionalText(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("none");
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The text of one route parameter ("none" when absent, "true"/"false" for flags).
QString routeParamText(const PageParams& params, const QString& name)
{
    if (name == QLatin1String("uuid"))
        return optionalText(params.uuid);
    if (name == QLatin1String("section"))
        return optionalText(params.section);
    if (name == QLatin1String("id"))
        return optionalText(params.id);
    if (name == QLatin1String("scope"))
        return optionalText(params.scope);
    if (name == QLatin1String("filter"))
        return optionalText(params.filter);
    if (name == QLatin1String("kind"))
        return optionalText(params.kind);
    if (name == QLatin1String("doc")) {
        if (!params.doc)
            return QStringLiteral("none");
        return *params.doc == LegalDoc::terms ? QStringLiteral("terms") : QStringLiteral("privacy");
    }
    if (name == QLatin1String("asNpc"))
        return flagText(params.asNpc);
    if (name == QLatin1String("editing"))
        return flagText(params.editing);
    return QStringLiteral("none");
}

// What a page was handed: "location", "?name" for a query value of the location, or the
// name of a route parameter.
QString routeText(const RoutePage& page, const QString& name)
{
    if (name == QLatin1String("location"))
        return page.location().toString();
    if (name.startsWith(QLatin1Char('?')))
        return page.location().queryValue(name.mid(1)).value_or(QStringLiteral("none"));
    return routeParamText(page.params(), name);
}

class RouterHostTest : public test::AppFixture
{
protected:
    void makeHost(SessionStatus status = SessionStatus::signedIn, PageMaker maker = test::probePages())
    {
        setSession(status);
        host = std::make_unique<RouterHost>(*container, std::move(maker));
        host->resize(1000, 700);
        host->show();
        settle();
    }

    void TearDown() override
    {
        host.reset();
        test::AppFixture::TearDown();
    }

    void go(const QString& location)
    {
        host->router().go(location);
        settle();
    }

    test::ProbePage* page() const { return dynamic_cast<test::ProbePage*>(host->currentPage()); }
    QString pageName() const { return page() != nullptr ? page()->objectName() : QString(); }
    QList<RoutePage*> branchPages(int index) const
    {
        PageStack* stack = host->navigationShell()->branch(index);
        return stack != nullptr ? stack->pages() : QList<RoutePage*>{};
    }

    std::unique_ptr<RouterHost> host;
};

TEST_F(RouterHostTest, BranchesAreBuiltOnFirstVisitAndKeepTheirPages)
{
    makeHost();
    go(QStringLiteral("/"));
    ASSERT_NE(host->shell(), nullptr);
    EXPECT_EQ(host->currentView(), host->shell());
    EXPECT_EQ(host->navigationShell()->builtBranchCount(), 1);
    EXPECT_EQ(host->navigationShell()->currentIndex(), 0);
    RoutePage* dashboard = host->currentPage();
    EXPECT_EQ(pageName(), QStringLiteral("DashboardScreen"));

    go(QStringLiteral("/characters/abc"));
    EXPECT_EQ(host->navigationShell()->builtBranchCount(), 2);
    EXPECT_EQ(host->navigationShell()->currentIndex(), 1);
    const QList<RoutePage*> characters = branchPages(1);
    ASSERT_EQ(characters.size(), 2);
    // The child lies above its parent; only the top page is shown.
    EXPECT_EQ(characters[0]->objectName(), QStringLiteral("CharactersScreen"));
    EXPECT_EQ(characters[1]->objectName(), QStringLiteral("CharacterSheetScreen"));
    EXPECT_EQ(host->currentPage(), characters[1]);
    EXPECT_TRUE(characters[1]->isVisible());
    EXPECT_FALSE(characters[0]->isVisible());
    EXPECT_FALSE(dashboard->isVisible());
    // A fresh page is made with its route; nothing is handed to it again.
    EXPECT_EQ(page()->madeWith.params.uuid, QStringLiteral("abc"));
    EXPECT_EQ(page()->madeWith.location.path, QStringLiteral("/characters/abc"));
    EXPECT_EQ(page()->params().uuid, QStringLiteral("abc"));
    EXPECT_EQ(page()->routeChanges, 0);

    go(QStringLiteral("/"));
    EXPECT_EQ(host->currentPage(), dashboard);
    EXPECT_EQ(branchPages(1), characters);
    EXPECT_TRUE(dashboard->isVisible());

    // Going back into the branch at the same location keeps its pages.
    go(QStringLiteral("/CHARACTERS/abc"));
    EXPECT_EQ(branchPages(1), characters);
    EXPECT_EQ(host->navigationShell()->builtBranchCount(), 2);
    EXPECT_EQ(page()->routeChanges, 1);
    EXPECT_EQ(page()->location().path, QStringLiteral("/CHARACTERS/abc"));

    // A location of the branch that needs only the parent drops the child.
    go(QStringLiteral("/characters"));
    ASSERT_EQ(branchPages(1).size(), 1);
    EXPECT_EQ(branchPages(1)[0], characters[0]);
}

TEST_F(RouterHostTest, APageBeneathAFreshPageIsMadeInALaterTurnOrAtOnceWhenItShows)
{
    makeHost();
    go(QStringLiteral("/"));
    const auto made = [&](const char* name) {
        QList<test::ProbePage*> pages;
        for (test::ProbePage* page : host->findChildren<test::ProbePage*>(QString::fromLatin1(name))) {
            if (page->parentWidget() != nullptr)
                pages << page;
        }
        return pages;
    };
    // The turn that shows a sheet opened from elsewhere makes the sheet alone.
    host->router().go(QStringLiteral("/characters/abc"));
    EXPECT_EQ(pageName(), QStringLiteral("CharacterSheetScreen"));
    EXPECT_TRUE(made("CharactersScreen").isEmpty());
    // The list comes beneath it in a later turn, with the route it would have had.
    ASSERT_TRUE(test::waitUntil([&] { return !made("CharactersScreen").isEmpty(); }));
    test::ProbePage* list = made("CharactersScreen").front();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(pageName(), QStringLiteral("CharacterSheetScreen"));
    EXPECT_EQ(list->madeWith.location.path, QStringLiteral("/characters/abc"));
    EXPECT_EQ(branchPages(1), (QList<RoutePage*>{list, host->currentPage()}));

    // Back to a page still to be made makes it at once, with the route it shows at.
    host->router().go(QStringLiteral("/campaigns/one"));
    EXPECT_TRUE(made("CampaignsScreen").isEmpty());
    host->router().go(QStringLiteral("/campaigns?q=x"));
    ASSERT_EQ(pageName(), QStringLiteral("CampaignsScreen"));
    EXPECT_EQ(page()->madeWith.location.toString(), QStringLiteral("/campaigns?q=x"));
    settle();
    EXPECT_TRUE(page()->isVisible());
    EXPECT_EQ(branchPages(2).size(), 1);
}

TEST_F(RouterHostTest, ComponentKeysDecideBetweenReuseAndAFreshPage)
{
    makeHost();
    go(QStringLiteral("/campaigns/one"));
    const QList<RoutePage*> first = branchPages(2);
    ASSERT_EQ(first.size(), 2);
    go(QStringLiteral("/campaigns/two"));
    const QList<RoutePage*> second = branchPages(2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_NE(second[1], first[1]);
    EXPECT_EQ(page()->madeWith.params.uuid, QStringLiteral("two"));

    go(QStringLiteral("/calendar"));
    RoutePage* calendar = host->currentPage();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(pageName(), QStringLiteral("CalendarScreen"));
    EXPECT_EQ(calendar->params().scope, std::nullopt);
    go(QStringLiteral("/calendar?scope=all"));
    EXPECT_EQ(host->currentPage(), calendar);
    EXPECT_EQ(calendar->params().scope, QStringLiteral("all"));
    go(QStringLiteral("/calendar?scope=%20camp%20"));
    EXPECT_NE(host->currentPage(), calendar);
    RoutePage* scoped = host->currentPage();
    ASSERT_NE(scoped, nullptr);
    EXPECT_EQ(page()->madeWith.params.scope, QStringLiteral(" camp "));
    // The session page sits above the calendar, which stays alive underneath.
    go(QStringLiteral("/calendar/sessions/s1?scope=%20camp%20"));
    ASSERT_EQ(branchPages(6).size(), 2);
    EXPECT_EQ(branchPages(6)[0], scoped);
    // Another scope gives a fresh calendar; the old one is gone (its address may be reused).
    const QPointer<RoutePage> scopedGuard(scoped);
    go(QStringLiteral("/calendar/sessions/s1?scope=other"));
    EXPECT_TRUE(scopedGuard.isNull());
    EXPECT_EQ(dynamic_cast<test::ProbePage*>(branchPages(6)[0])->madeWith.params.scope,
              QStringLiteral("other"));

    go(QStringLiteral("/games"));
    RoutePage* games = host->currentPage();
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(pageName(), QStringLiteral("GamesHostScreen"));
    go(QStringLiteral("/games/dice-duel"));
    EXPECT_EQ(host->currentPage(), games);
    EXPECT_EQ(games->location().path, QStringLiteral("/games/dice-duel"));
    go(QStringLiteral("/games"));
    EXPECT_EQ(host->currentPage(), games);
    EXPECT_EQ(games->location().path, QStringLiteral("/games"));
    EXPECT_EQ(page()->routeChanges, 2);

    go(QStringLiteral("/npcs/n1"));
    RoutePage* npc = host->currentPage();
    EXPECT_FALSE(npc->params().editing);
    go(QStringLiteral("/npcs/n1?edit=1"));
    EXPECT_EQ(host->currentPage(), npc);
    EXPECT_TRUE(npc->params().editing);
    go(QStringLiteral("/npcs/n1?edit=true"));
    EXPECT_FALSE(page()->params().editing);
}

TEST_F(RouterHostTest, PagesReadWhatTheRouteHandsThem)
{
    makeHost();
    struct Case
    {
        QString location;
        QString component;
        QString name;
        QString shown;
    };
    const QList<Case> cases{
        {QStringLiteral("/characters/new?as=npc"), QStringLiteral("CharacterCreatorRoutePage"),
         QStringLiteral("asNpc"), QStringLiteral("true")},
        {QStringLiteral("/characters/new?as=NPC"), QStringLiteral("CharacterCreatorRoutePage"),
         QStringLiteral("asNpc"), QStringLiteral("false")},
        {QStringLiteral("/characters/builder"), QStringLiteral("CharacterBuilderScreen"),
         QStringLiteral("location"), QStringLiteral("/characters/builder")},
        {QStringLiteral("/characters/action-guild?id=%20%20"), QStringLiteral("ActionGuildScreen"),
         QStringLiteral("id"), QStringLiteral("  ")},
        {QStringLiteral("/characters/action-guild?id=+rogue+"), QStringLiteral("ActionGuildScreen"),
         QStringLiteral("id"), QStringLiteral(" rogue ")},
        {QStringLiteral("/reference?filter=srd&kind=spell"), QStringLiteral("ReferenceScreen"),
         QStringLiteral("?filter"), QStringLiteral("srd")},
        {QStringLiteral("/terms"), QStringLiteral("LegalScreen"), QStringLiteral("doc"),
         QStringLiteral("terms")},
        {QStringLiteral("/privacy"), QStringLiteral("LegalScreen"), QStringLiteral("doc"),
         QStringLiteral("privacy")},
    };
    for (const Case& c : cases) {
        go(c.location);
        EXPECT_EQ(pageName(), c.component) << c.location.toStdString();
        if (page() != nullptr) {
            EXPECT_EQ(routeText(*page(), c.name), c.shown) << c.location.toStdString();
        }
    }
}

TEST_F(RouterHostTest, UnmatchedLocationShowsTheErrorPageAndHomeGoesToTheDashboard)
{
    makeHost();
    go(QStringLiteral("/characters"));
    go(QStringLiteral("/characters/abc/more"));
    ErrorPage* error = host->errorPage();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(host->currentView(), error);
    EXPECT_EQ(host->shell(), nullptr); // the whole window, no shell
    EXPECT_EQ(host->currentPage(), nullptr);
    EXPECT_TRUE(error->errorText().contains(QStringLiteral("no routes for location: /characters/abc/more")));
    EXPECT_TRUE(error->errorLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(error->homeButton()->text(), QStringLiteral("Home"));

    QTest::mouseClick(error->homeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(host->router().location().path, QStringLiteral("/"));
    EXPECT_EQ(pageName(), QStringLiteral("DashboardScreen"));
    EXPECT_EQ(host->errorPage(), nullptr);

    ErrorPage blank;
    blank.setErrorText(QString());
    EXPECT_EQ(blank.errorText(), QStringLiteral("page not found"));
    // Markup in a location is shown as typed.
    blank.setErrorText(QStringLiteral("no routes for location: /<b>x</b>"));
    EXPECT_EQ(blank.errorLabel()->textFormat(), Qt::PlainText);
}

TEST_F(RouterHostTest, EverySessionChangeRunsTheRedirectForTheLocationOnScreen)
{
    makeHost(SessionStatus::loading);
    // The restore is running: the sign-in page shows, full window.
    EXPECT_EQ(host->router().location().path, QStringLiteral("/login"));
    EXPECT_EQ(host->currentView(), host->outsidePages());
    EXPECT_EQ(pageName(), QStringLiteral("LoginScreen"));
    EXPECT_EQ(host->shell(), nullptr);
    go(QStringLiteral("/help"));
    EXPECT_EQ(host->router().location().path, QStringLiteral("/login"));

    const int before = host->router().authRefresh().value();
    setSession(SessionStatus::signedIn);
    settle();
    EXPECT_EQ(host->router().authRefresh().value(), before + 1);
    EXPECT_EQ(host->router().location().path, QStringLiteral("/"));
    // The shell after a sign-in is made over a few turns.
    EXPECT_TRUE(QTest::qWaitFor([this] { return pageName() == QStringLiteral("DashboardScreen"); }, 5000));
    EXPECT_EQ(host->outsidePages(), nullptr);

    go(QStringLiteral("/signup"));
    EXPECT_EQ(host->router().location().path, QStringLiteral("/"));

    go(QStringLiteral("/npcs/n1"));
    setSession(SessionStatus::signedOut);
    settle();
    EXPECT_EQ(host->router().location().path, QStringLiteral("/login"));
    EXPECT_EQ(pageName(), QStringLiteral("LoginScreen"));
    EXPECT_EQ(host->shell(), nullptr);

    // Public pages stay for a signed-out user; they live in a branch of the shell.
    go(QStringLiteral("/docs"));
    EXPECT_EQ(pageName(), QStringLiteral("DocsScreen"));
    EXPECT_NE(host->shell(), nullptr);
    go(QStringLiteral("/games"));
    EXPECT_EQ(host->router().location().path, QStringLiteral("/login"));
    go(QStringLiteral("/signup"));
    EXPECT_EQ(pageName(), QStringLiteral("SignupScreen"));
}

TEST_F(RouterHostTest, AnyWidgetInTheWindowCanNavigate)
{
    makeHost();
    QWidget window;
    attachStateContainer(&window, *container);
    auto* deep = new QPushButton(&window);
    EXPECT_EQ(stateContainerOf(deep), container.get());
    EXPECT_TRUE(goTo(deep, QStringLiteral("/combat")));
    settle();
    EXPECT_EQ(pageName(), QStringLiteral("CombatScreen"));

    QWidget stray;
    EXPECT_FALSE(goTo(&stray, QStringLiteral("/")));
}

TEST_F(RouterHostTest, APageCanNavigateFromItsOwnHandler)
{
    makeHost();
    go(QStringLiteral("/characters/a"));
    QPointer<RoutePage> sheet = host->currentPage();
    // Navigating replaces the page that started it; it is deleted only later.
    host->router().go(QStringLiteral("/characters/b"));
    EXPECT_FALSE(sheet.isNull());
    settle();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(page()->params().uuid, QStringLiteral("b"));
}

// A probe that opens in steps and counts how often it shows and renders.
class SteppedPage : public test::ProbePage
{
public:
    SteppedPage(StateContainer& container, PageComponent component, const PageRoute& route, QWidget* parent,
                bool laidOut = false)
        : ProbePage(container, component, route, parent)
    {
        if (laidOut)
            openInStepsLaidOut();
        else
            openInSteps();
        renderNow();
    }

    int shows = 0;
    int renders = 0;
    // Whether it has something to draw ahead of its first paint, and the turns (as the test
    // counts them in `turn`) of its last render, its drawing ahead and its show.
    bool drawsAhead = false;
    int turn = 0;
    int renderTurn = -1;
    int drawTurn = -1;
    int showTurn = -1;
    bool renderedStyled = false;

    // What a watched value's change asks of the page.
    void dataChanged() { requestRender(); }
    bool drawAhead() override
    {
        if (!drawsAhead || drawTurn >= 0)
            return false;
        drawTurn = turn;
        return true;
    }

protected:
    void render() override
    {
        ++renders;
        renderTurn = turn;
        renderedStyled = testAttribute(Qt::WA_WState_Polished);
    }
    void showEvent(QShowEvent* event) override
    {
        ++shows;
        showTurn = turn;
        ProbePage::showEvent(event);
    }
};

// The page of `stepped` (the one-shot planner unless told) opens in steps, laid out before it
// shows when `laidOut`; every other page is a plain probe.
PageMaker steppedOneShot(PageComponent stepped = PageComponent::OneShotScreen, bool laidOut = false)
{
    return [stepped, laidOut](PageComponent component, StateContainer& container, const PageRoute& route,
                              QWidget* parent) {
        if (component != stepped)
            return test::probePages()(component, container, route, parent);
        RoutePage* page = new SteppedPage(container, component, route, parent, laidOut);
        page->setObjectName(componentName(component));
        return page;
    };
}

TEST_F(RouterHostTest, APageThatOpensInStepsShowsWhenMadeStyledAndPlacedEachInATurnOfItsOwn)
{
    makeHost(SessionStatus::signedIn, steppedOneShot());
    go(QStringLiteral("/"));
    RoutePage* dashboard = host->currentPage();
    ASSERT_NE(dashboard, nullptr);

    // The click's turn makes the page and fills it out of sight; the dashboard stays.
    host->router().go(QStringLiteral("/one-shot"));
    PageStack* stack = host->navigationShell()->branch(3);
    ASSERT_NE(stack, nullptr);
    auto* page = dynamic_cast<SteppedPage*>(stack->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->renders, 1);
    EXPECT_FALSE(page->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(stack->indexOf(page), -1);
    EXPECT_EQ(host->currentPage(), dashboard);
    EXPECT_TRUE(dashboard->isVisible());

    // Then one turn after another: styled, put in its stack, shown; the dashboard meanwhile.
    int turn = 0;
    int styled = -1;
    int placed = -1;
    for (; !page->isVisible() && turn < 10; ++turn) {
        if (styled < 0 && page->testAttribute(Qt::WA_WState_Polished))
            styled = turn;
        if (placed < 0 && stack->indexOf(page) >= 0)
            placed = turn;
        EXPECT_EQ(host->currentPage(), dashboard);
        EXPECT_TRUE(dashboard->isVisible());
        EXPECT_EQ(page->shows, 0);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(styled, 1);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(turn, 2);
    EXPECT_EQ(host->currentPage(), page);
    EXPECT_EQ(host->navigationShell()->currentIndex(), 3);
    EXPECT_FALSE(dashboard->isVisible());
    EXPECT_EQ(page->renders, 1);

    // Kept in its branch, the page shows again at once.
    go(QStringLiteral("/"));
    host->router().go(QStringLiteral("/one-shot"));
    EXPECT_EQ(host->currentPage(), page);
    EXPECT_TRUE(page->isVisible());
}

// A page laid out before it shows is filled (its first render and what its data asked for out
// of sight since, rows summarised on workers) once it is styled, and draws what its first paint
// would draw at length, each in a turn of its own before the show's: neither the click's turn
// nor the show's carries them.
TEST_F(RouterHostTest, APageLaidOutBeforeShowingRendersAndDrawsAheadInTurnsOfTheirOwn)
{
    for (const bool drawsAhead : {false, true}) {
        SCOPED_TRACE(drawsAhead);
        // A host starts on the router's location: the planner's, left by the case before.
        if (host)
            go(QStringLiteral("/"));
        makeHost(SessionStatus::signedIn, steppedOneShot(PageComponent::OneShotScreen, true));
        go(QStringLiteral("/"));
        host->router().go(QStringLiteral("/one-shot"));
        auto* page = dynamic_cast<SteppedPage*>(host->navigationShell()->branch(3)->top());
        ASSERT_NE(page, nullptr);
        page->drawsAhead = drawsAhead;
        page->dataChanged();
        EXPECT_EQ(page->renders, 0);
        for (; !page->isVisible() && page->turn < 12; ++page->turn)
            QCoreApplication::processEvents();
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(page->renders, 1);
        EXPECT_TRUE(page->renderedStyled);
        EXPECT_LT(page->renderTurn, page->showTurn);
        if (drawsAhead) {
            EXPECT_GT(page->drawTurn, page->renderTurn);
            EXPECT_LT(page->drawTurn, page->showTurn);
        } else {
            EXPECT_EQ(page->drawTurn, -1);
        }
        settle();
        EXPECT_EQ(page->renders, 1);
        EXPECT_EQ(page->shows, 1);
    }
}

// A page that opens in steps over a page of its branch not made yet (an NPC's page over the
// register, a settings section over the bare settings page): the top page alone is made in
// the click's turn and shows in steps; the page beneath comes after it, and Back finds it.
TEST_F(RouterHostTest, APageOpeningInStepsOverAFreshPageShowsFirstAndThePageBeneathComesAfter)
{
    makeHost(SessionStatus::signedIn, steppedOneShot(PageComponent::NpcDetailScreen));
    go(QStringLiteral("/"));
    RoutePage* dashboard = host->currentPage();
    ASSERT_NE(dashboard, nullptr);

    host->router().go(QStringLiteral("/npcs/n1"));
    PageStack* stack = host->navigationShell()->branch(5);
    ASSERT_NE(stack, nullptr);
    auto* page = dynamic_cast<SteppedPage*>(stack->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->renders, 1);
    EXPECT_TRUE(stack->makingBeneath());
    EXPECT_EQ(stack->count(), 0);
    int turn = 0;
    for (; !page->isVisible() && turn < 10; ++turn) {
        EXPECT_EQ(host->currentPage(), dashboard);
        EXPECT_TRUE(stack->makingBeneath());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(turn, 2);
    EXPECT_EQ(host->currentPage(), page);
    EXPECT_EQ(page->shows, 1);

    ASSERT_TRUE(test::waitUntil([stack] { return !stack->makingBeneath(); }));
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0)->objectName(), QStringLiteral("NpcsScreen"));
    EXPECT_EQ(stack->currentWidget(), page);
    EXPECT_TRUE(page->isVisible());
    go(QStringLiteral("/npcs"));
    EXPECT_EQ(pageName(), QStringLiteral("NpcsScreen"));
}

// A branch made for a visit and the pages made beneath a page on screen join their stacks
// beneath what shows: the page on screen is not painted again for them.
TEST_F(RouterHostTest, BranchesAndPagesMadeBeneathThePageOnScreenRepaintNothingOfIt)
{
    makeHost(SessionStatus::signedIn, steppedOneShot(PageComponent::NpcDetailScreen));
    go(QStringLiteral("/"));
    RoutePage* dashboard = host->currentPage();
    ASSERT_NE(dashboard, nullptr);
    test::PaintCount onDashboard(dashboard);
    ASSERT_TRUE(test::waitUntil([&] {
        dashboard->update();
        return onDashboard.paints > 0;
    }));
    settle();
    onDashboard.paints = 0;

    host->router().go(QStringLiteral("/npcs/n1"));
    PageStack* stack = host->navigationShell()->branch(5);
    ASSERT_NE(stack, nullptr);
    auto* page = dynamic_cast<SteppedPage*>(stack->top());
    ASSERT_NE(page, nullptr);
    test::PaintCount onPage(page);
    while (!page->isVisible()) {
        ASSERT_TRUE(dashboard->isVisible());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(onDashboard.paints, 0);

    ASSERT_TRUE(test::waitUntil([&] { return onPage.paints > 0; }));
    onPage.paints = 0;
    ASSERT_TRUE(test::waitUntil([stack] { return !stack->makingBeneath(); }));
    settle();
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(onPage.paints, 0);
}

TEST_F(RouterHostTest, ANewerVisitWinsOverAPageStillOpeningInSteps)
{
    // Whatever step the opening is at when the user goes elsewhere: back to the page on
    // screen, or to another branch, and then to the planner again; a page laid out before it
    // shows takes two turns more.
    for (const bool laidOut : {false, true}) {
        for (const int turns : {0, 1, 2, 3, 4}) {
            if (!laidOut && turns > 2)
                continue;
            for (const char* elsewhere : {"/", "/combat"}) {
                SCOPED_TRACE(testing::Message() << laidOut << " " << turns << " " << elsewhere);
                makeHost(SessionStatus::signedIn, steppedOneShot(PageComponent::OneShotScreen, laidOut));
                go(QStringLiteral("/"));
                host->router().go(QStringLiteral("/one-shot"));
                QPointer<SteppedPage> page =
                    dynamic_cast<SteppedPage*>(host->navigationShell()->branch(3)->top());
                ASSERT_FALSE(page.isNull());
                for (int i = 0; i < turns; ++i)
                    QCoreApplication::processEvents();
                const bool shownAlready = page->isVisible();
                host->router().go(QString::fromLatin1(elsewhere));
                settle();
                EXPECT_EQ(host->navigationShell()->currentIndex(), elsewhere == QLatin1String("/") ? 0 : 4);
                // Never shown over the newer location.
                EXPECT_FALSE(page->isVisible());
                if (!shownAlready) {
                    EXPECT_EQ(page->shows, 0);
                }
                // The planner again: the page made first, finished meanwhile, shows at once.
                host->router().go(QStringLiteral("/one-shot"));
                EXPECT_EQ(host->currentPage(), page.data());
                EXPECT_TRUE(page->isVisible());
                EXPECT_EQ(host->navigationShell()->branch(3)->pages().size(), 1);
                host.reset();
                settle();
            }
        }
    }
}

TEST_F(RouterHostTest, APageOpenedTwiceWhileItOpensInStepsShowsOnce)
{
    makeHost(SessionStatus::signedIn, steppedOneShot());
    go(QStringLiteral("/"));
    host->router().go(QStringLiteral("/one-shot"));
    RoutePage* page = host->navigationShell()->branch(3)->top();
    // A second link to it in the same turn, with another query: the same page, handed it.
    host->router().go(QStringLiteral("/one-shot?again=1"));
    settle();
    EXPECT_EQ(host->currentPage(), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->location().queryValue(QStringLiteral("again")), QStringLiteral("1"));
}

} // namespace
} // namespace rurevuru
