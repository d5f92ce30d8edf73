/*
 * Checks the pages createPage makes and what they take from their route. One test makes each
 * component directly from a hand-built route; the others mount a signed-in RouterHost, go to a
 * location, let it settle and ask the current page what it read from the path and query. Because a
 * change of location may keep the page or make another, the tests ask current() again after going
 * somewhere.
 */
#include "app_test_support.h"

#include "app/page_factory.h"
#include "app/router_host.h"
#include "data/store/app_database.h"
#include "features/calendar/calendar_screen.h"
#include "features/characters/guild/action_guild_screen.h"
#include "features/characters/character_creator_route_page.h"
#include "features/games/games_host_screen.h"
#include "features/reference/catalog_entry_route_page.h"
#include "state/router_state.h"
#include "ui/route_page.h"

namespace rurevuru {
namespace {

// The pages the program makes, each reading what its route hands it.
class RoutePagesTest : public test::AppFixture
{
protected:
    void makeHost()
    {
        setSession(SessionStatus::signedIn);
        host = std::make_unique<RouterHost>(*container);
        host->resize(1000, 700);
        host->show();
        settle();
    }

    // The host was built on *container, so it is released before the base class tears down.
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

    // Null when the page on show is of another type, so a test asserts it before using it.
    template <typename Page> Page* current() const { return qobject_cast<Page*>(host->currentPage()); }

    std::unique_ptr<RouterHost> host;
};

TEST_F(RoutePagesTest, EveryPageIsMadeWithItsRouteAndNamedAfterItsComponent)
{
    PageRoute route;
    route.params.uuid = QStringLiteral("u1");
    route.location = Location::parse(QStringLiteral("/somewhere?x=1"));
    for (const PageComponent component : kPageComponents) {
        const int i = int(component);
        std::unique_ptr<RoutePage> page(createPage(component, *container, route));
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(page->objectName(), componentName(component));
        EXPECT_EQ(page->params().uuid, QStringLiteral("u1")) << i;
        EXPECT_EQ(page->location().toString(), QStringLiteral("/somewhere?x=1")) << i;
    }
}

TEST_F(RoutePagesTest, PagesReadTheirOwnChoicesFromTheRoute)
{
    makeHost();
    // In a query %20 and + both stand for a space, and the page trims what it reads: two spaces
    // leave nothing and count as no choice, the same as a missing id, while " rogue " becomes
    // "rogue".
    const std::pair<QString, std::optional<QString>> guilds[] = {
        {QStringLiteral("/characters/action-guild?id=%20%20"), std::nullopt},
        {QStringLiteral("/characters/action-guild?id=+rogue+"), QStringLiteral("rogue")},
        {QStringLiteral("/characters/action-guild"), std::nullopt},
    };
    for (const auto& [location, selected] : guilds) {
        go(location);
        auto* guild = current<ActionGuildScreen>();
        ASSERT_NE(guild, nullptr) << location.toStdString();
        EXPECT_EQ(guild->selectedId(), selected) << location.toStdString();
    }

    go(QStringLiteral("/calendar"));
    ASSERT_NE(current<CalendarScreen>(), nullptr);
    EXPECT_EQ(current<CalendarScreen>()->effectiveScope(), QStringLiteral("all"));
    go(QStringLiteral("/calendar?scope=%20camp%20"));
    EXPECT_EQ(current<CalendarScreen>()->effectiveScope(), QStringLiteral("camp"));

    // The entry page reads its identifier, kind and filter from the route; the entry's own
    // stand in for what the query leaves out.
    container->read(databaseProvider)
        .get()
        .addHomebrew(QStringLiteral("{}"), QStringLiteral("spell"), QStringLiteral("Net"),
                     QStringLiteral("Homebrew"), QStringLiteral("e1"));
    // The entry was stored as a homebrew spell. Here the query's kind wins over spell while the
    // filter comes from the entry; in the second visit the query's filter wins and the kind falls
    // back to spell.
    go(QStringLiteral("/reference/entry/e1?kind=monster"));
    auto* entry = current<CatalogEntryRoutePage>();
    ASSERT_NE(entry, nullptr);
    settle();
    EXPECT_EQ(entry->uuid(), QStringLiteral("e1"));
    EXPECT_EQ(entry->shownKind(), QStringLiteral("monster"));
    EXPECT_EQ(entry->shownFilter(), QStringLiteral("homebrew"));
    go(QStringLiteral("/reference/entry/e1?filter=srd"));
    entry = current<CatalogEntryRoutePage>();
    ASSERT_NE(entry, nullptr);
    settle();
    EXPECT_EQ(entry->shownKind(), QStringLiteral("spell"));
    EXPECT_EQ(entry->shownFilter(), QStringLiteral("srd"));

    go(QStringLiteral("/games"));
    auto* games = current<GamesHostScreen>();
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->gameId(), std::nullopt);
    EXPECT_EQ(games->showing(), QStringLiteral("GamesHubScreen"));
    go(QStringLiteral("/games/dice-duel"));
    // The same pointer as before: both game locations share one host page, which takes the new id
    // and swaps what it shows inside.
    EXPECT_EQ(current<GamesHostScreen>(), games);
    EXPECT_EQ(games->gameId(), QStringLiteral("dice-duel"));
    EXPECT_EQ(games->showing(), QStringLiteral("GamePlayScreen"));
}

TEST_F(RoutePagesTest, CreatorPageReadsItsChoicesAfterItsFirstFrame)
{
    makeHost();
    go(QStringLiteral("/characters/new?as=npc&race=Elf&class=Wizard"));
    auto* creator = current<CharacterCreatorRoutePage>();
    ASSERT_NE(creator, nullptr);
    // The request is read after the page's first frame, so it may still be empty until settle()
    // has run.
    settle();
    ASSERT_TRUE(creator->creatorRequest().has_value());
    EXPECT_TRUE(creator->creatorRequest()->asNpc);
    EXPECT_EQ(creator->creatorRequest()->race, QStringLiteral("Elf"));
    EXPECT_EQ(creator->creatorRequest()->characterClass, QStringLiteral("Wizard"));
    // A query without a background gives nullopt, not an empty string.
    EXPECT_EQ(creator->creatorRequest()->background, std::nullopt);
    EXPECT_EQ(creator->closeLocation(), QStringLiteral("/npcs"));
}

} // namespace
} // namespace rurevuru
