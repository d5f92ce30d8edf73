/*
 * Exercises the state providers through a StateContainer over a database in a temporary folder,
 * with the clock, uuids, randomness and locale faked. Data goes in through the store that db()
 * returns, settle() lets the change events reach the streams, and the test then checks what the
 * providers hold. Where the moment of a list or a failure matters, a provider is overridden with a
 * fake stream before its dependents are first read. Keyed providers are mostly held through watch
 * handles, and dropping the last handle releases the member once turnEventLoop() has run.
 */
#include "data/formats/json_io.h"
#include "data/sheet/sheet_data.h"
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/catalog_providers.h"
#include "state/catalog_type_counts.h"
#include "state/character_providers.h"
#include "state/combat_providers.h"
#include "state/shell_providers.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_seams.h"
#include "support/fake_stream_source.h"
#include "support/fake_system_locale.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// A container whose platform is made of fakes, over a store in a temporary folder.
template <typename Folder> class ContainerOn
{
public:
    ContainerOn()
    {
        // The members are already built when this body runs, so the Platform can be made on them
        // at whatever moment it is first needed. The factory captures this, so the fixture has to
        // stay at one address.
        container.override(platformProvider, [this](StateContainer&) {
            return std::make_unique<Platform>(folder, clock, uuids, random, systemLocale);
        });
    }
    ~ContainerOn()
    {
        // Teardown comes first, and the deferred deletes it may have posted are then carried out
        // by hand, because no event loop is running to do it. Both happen while the fakes are
        // still alive. Some tests tear the container down themselves, so this call can be the
        // second one.
        container.teardown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first call makes the store and later calls return the same one, so a write made through
    // it reaches the store the providers listen to.
    AppDatabase& db() { return container.read(databaseProvider).get(); }
    // Needed between a write to the store and a check on a stream that should have followed it.
    void settle() { test::letEventsArrive(db()); }
    // Lets queued release checks run.
    static void turnEventLoop() { QCoreApplication::sendPostedEvents(); }

    // Declared first and so destroyed last, after the container that keeps its database inside it.
    Folder folder;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    test::FakeRandomSource random;
    test::FakeSystemLocale systemLocale;
    StateContainer container; // last: torn down before the seams go
};

// Each test gets a new fixture object, and with it its own folder, store and container, so no rows
// carry over between tests.
class ProvidersTest : public ::testing::Test, public ContainerOn<test::TempAppSupportFolder>
{
};

// Writes the row with plain SQL rather than through a method of the store, so the change has to be
// announced with notify() or the streams would not query again.
void insertNotification(AppDatabase& db, std::int64_t remoteId, bool read)
{
    Statement(db.ready(),
              "INSERT INTO notifications (remote_id, title, is_read, created_at) VALUES (?, ?, ?, ?)")
        .bindAll(remoteId, QStringLiteral("Note"), read ? 1 : 0, QStringLiteral("2025-01-01T10:00:00.000Z"))
        .run();
    db.notify();
}

// The name doubles as the uuid, so entries with different names are distinct. The counting tests
// vary just the homebrew flag.
CatalogEntry entry(const QString& name, bool homebrew)
{
    CatalogEntry e;
    e.uuid = name;
    e.name = name;
    e.kind = QStringLiteral("spell");
    e.isHomebrew = homebrew;
    return e;
}

AppNotification notification(bool read)
{
    AppNotification n;
    n.isRead = read;
    return n;
}

TEST_F(ProvidersTest, TheStoreIsMadeOnceOnTheSeamsAndClosedAtTeardown)
{
    AppDatabase& store = db();
    EXPECT_EQ(&store, &db());
    EXPECT_TRUE(store.filePath().startsWith(folder.path()));
    // Comparing addresses shows that the store uses the fixture's own clock and not a copy, which
    // is what lets a test move time forward.
    EXPECT_EQ(&store.clock(), &clock);
    EXPECT_FALSE(store.applyingRemote());

    int closes = 0;
    QObject::connect(&store, &AppDatabase::closed, [&closes] { ++closes; });
    // Torn down by hand while the counter is still in scope, since the fixture's destructor would
    // do it too late to be checked.
    container.teardown();
    EXPECT_EQ(closes, 1);
}

// Every list stream delivers its first result at once, and fails with the store.
template <typename V> void expectFirstResult(StateContainer& container, const Provider<V>& provider)
{
    // The same check runs over many providers, so the trace tells which of them failed.
    SCOPED_TRACE(provider.name());
    // There is no settle() between the read and the check: the first result has to be there as
    // soon as the provider is made.
    const auto& state = container.read(provider).state();
    EXPECT_TRUE(state.hasData());
}

template <typename V> void expectStoreError(StateContainer& container, const Provider<V>& provider)
{
    SCOPED_TRACE(provider.name());
    const auto& state = container.read(provider).state();
    // Stops here if there is no error to ask for. ASSERT returns from this helper alone, so the
    // remaining providers are still checked.
    ASSERT_TRUE(state.hasError());
    EXPECT_TRUE(state.error().contains("application-support folder")) << state.error().toStdString();
}

// The providers have different value types, so check must be a generic callable such as a lambda
// with an auto parameter. A new list provider has to be added here by hand to be covered by both
// tests that use this.
template <typename Check> void forEveryListStream(StateContainer& c, Check check)
{
    check(c, pendingSyncCountProvider);
    check(c, sessionsProvider);
    check(c, campaignsProvider);
    check(c, npcsProvider);
    check(c, sheetNpcsProvider);
    check(c, charactersProvider);
    check(c, pinsProvider);
    check(c, campaignMembersProvider);
    check(c, sharedItemsProvider);
    check(c, encountersProvider);
    check(c, contactsProvider);
    check(c, catalogFavoritesProvider);
    check(c, notificationsProvider);
    check(c, archivedNpcsProvider);
    check(c, archivedNpcSheetsProvider);
    check(c, archivedCharactersProvider);
}

TEST_F(ProvidersTest, EveryListStreamDeliversItsFirstResult)
{
    forEveryListStream(container, [](StateContainer& c, const auto& p) { expectFirstResult(c, p); });
}

TEST(ProvidersOnMissingFolderTest, EveryStreamHoldsTheStoresError)
{
    // Built as a local rather than through ProvidersTest, because this test needs a different kind
    // of folder.
    ContainerOn<test::MissingAppSupportFolder> fixture;
    forEveryListStream(fixture.container, [](StateContainer& c, const auto& p) { expectStoreError(c, p); });
    // Keyed providers take an argument and so are not in the shared list. No such campaign needs
    // to exist, as the store fails before a row could be looked up.
    const auto& campaign = fixture.container.read(campaignProvider(QStringLiteral("c1"))).state();
    EXPECT_TRUE(campaign.hasError());
    const auto& entry = fixture.container.read(catalogEntryProvider(QStringLiteral("e1"))).state();
    EXPECT_TRUE(entry.hasError());
    // The derived counts show zero rather than the error.
    EXPECT_EQ(fixture.container.read(catalogCountsProvider).get(), CatalogCounts());
    EXPECT_EQ(fixture.container.read(notificationsUnreadProvider).get(), 0);
}

TEST_F(ProvidersTest, ListsFollowWritesAndKeepAnErrorForGood)
{
    // The three references are taken once, before any write, and used to the end, so the values
    // must update in place rather than be replaced.
    auto& campaigns = container.read(campaignsProvider);
    auto& characters = container.read(charactersProvider);
    auto& npcSheets = container.read(sheetNpcsProvider);
    ASSERT_TRUE(campaigns.state().hasData());
    EXPECT_TRUE(campaigns.state().data().empty());

    db().createCampaign("Rime", "");
    SheetData sheet;
    db().createCharacter(false, "Aria", sheet);
    SheetData npcSheet;
    // The flag picks the list: with false the character shows up in charactersProvider, with true
    // in sheetNpcsProvider.
    db().createCharacter(true, "Borin", npcSheet);
    settle();
    ASSERT_EQ(campaigns.state().data().size(), 1u);
    EXPECT_EQ(campaigns.state().data()[0].name, "Rime");
    ASSERT_EQ(characters.state().data().size(), 1u);
    EXPECT_EQ(characters.state().data()[0].name, "Aria");
    ASSERT_EQ(npcSheets.state().data().size(), 1u);
    EXPECT_EQ(npcSheets.state().data()[0].name, "Borin");

    // Without its table the campaigns query fails the next time it runs, which the notify() below
    // brings about.
    execSql(db().ready(), "DROP TABLE campaigns");
    db().notify();
    settle();
    ASSERT_TRUE(campaigns.state().hasError());
    // The error does not discard the last good list: latest() still gives the one campaign from
    // before the drop.
    EXPECT_EQ(campaigns.state().latest()->size(), 1u);

    // A failed stream stays failed; the others go on.
    execSql(db().ready(), "CREATE TABLE campaigns (id INTEGER)");
    db().createCharacter(false, "Cael", sheet);
    settle();
    EXPECT_TRUE(campaigns.state().hasError());
    EXPECT_EQ(characters.state().data().size(), 2u);
}

TEST_F(ProvidersTest, PendingCountFollowsTheOutboxAndCanBeRestarted)
{
    auto& pending = container.read(pendingSyncCountProvider);
    EXPECT_EQ(pending.state().data(), 0);
    db().enqueueOutbox("campaign", "c1");
    db().enqueueOutbox("campaign", "c2");
    settle();
    EXPECT_EQ(pending.state().data(), 2);
    // The count is checked straight after the restart without settling, so a restarted stream must
    // deliver its first result at once, as a new one does.
    pending.restart();
    ASSERT_TRUE(pending.state().hasData());
    EXPECT_EQ(pending.state().data(), 2);
}

TEST_F(ProvidersTest, FamilyMembersAreSharedByEqualKeys)
{
    const CatalogQuery everyKind{std::nullopt, QStringLiteral("fire")};
    auto first = container.watch(catalogProvider(everyKind));
    // Built separately from equal parts, so sharing has to come from comparing keys by value. A
    // query with no kind and one for "spell" are different keys even with the same search text.
    auto again = container.watch(catalogProvider(CatalogQuery{std::nullopt, QStringLiteral("fire")}));
    auto spells =
        container.watch(catalogProvider(CatalogQuery{QStringLiteral("spell"), QStringLiteral("fire")}));
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), spells.get());

    auto campaign = container.watch(campaignProvider(QStringLiteral("c1")));
    // The first handle is still held here, so the member stays alive and the second watch finds it
    // instead of making another.
    EXPECT_EQ(campaign.get(), container.watch(campaignProvider(QStringLiteral("c1"))).get());
    EXPECT_NE(campaign.get(), container.watch(campaignProvider(QStringLiteral("c2"))).get());
}

TEST_F(ProvidersTest, SingleRecordMembersFollowTheirRow)
{
    const Campaign made = db().createCampaign("Rime", "");
    auto campaign = container.watch(campaignProvider(made.uuid));
    auto missing = container.watch(characterProvider(QStringLiteral("nobody")));
    ASSERT_TRUE(campaign->state().hasData());
    ASSERT_TRUE(campaign->state().data().has_value());
    EXPECT_EQ(campaign->state().data()->name, "Rime");
    // A missing row is a result and not an error: the state has data, and that data is an empty
    // optional. Check hasData() before looking inside.
    ASSERT_TRUE(missing->state().hasData());
    EXPECT_FALSE(missing->state().data().has_value());

    db().deleteCampaign(made.uuid);
    settle();
    // Deleting the row takes the member back to the empty optional.
    EXPECT_FALSE(campaign->state().data().has_value());
}

TEST_F(ProvidersTest, AMemberNobodyWatchesIsReleasedAndMadeAfreshLater)
{
    const QString uuid = QStringLiteral("homebrew-1");
    auto watched = container.watch(catalogEntryProvider(uuid));
    ASSERT_TRUE(watched->state().hasData());
    EXPECT_FALSE(watched->state().data().has_value());

    db().addHomebrew("{}", "item", "Rope", "Homebrew", uuid);
    settle();
    // Read once: the member does not follow the new row.
    EXPECT_FALSE(watched->state().data().has_value());

    auto catalog = container.watch(catalogProvider(CatalogQuery{std::nullopt, QStringLiteral("rope")}));
    // Taken while both members are held, so the drop of exactly two below shows that they went and
    // nothing else did.
    const int valuesWhileWatched = container.valueCount();
    watched.reset();
    catalog.reset();
    // Dropping the last handle merely queues a check, so the members go when the posted events are
    // run.
    turnEventLoop();
    EXPECT_FALSE(container.contains(catalogEntryProvider(uuid)));
    EXPECT_FALSE(container.contains(catalogProvider(CatalogQuery{std::nullopt, QStringLiteral("rope")})));
    EXPECT_EQ(container.valueCount(), valuesWhileWatched - 2);

    // The released member is made anew and reads the store again, so this time it finds the row
    // that the earlier one missed.
    auto again = container.watch(catalogEntryProvider(uuid));
    ASSERT_TRUE(again->state().hasData());
    ASSERT_TRUE(again->state().data().has_value());
    EXPECT_EQ(again->state().data()->name, "Rope");
}

TEST_F(ProvidersTest, CatalogCountsOverTheStore)
{
    auto& counts = container.read(catalogCountsProvider);
    // The number of seeded entries is taken as a baseline instead of being written down, so the
    // test holds when the seed data changes.
    const CatalogCounts seeded = counts.get();
    EXPECT_GT(seeded.all, 0);
    EXPECT_EQ(seeded.homebrew, 0);
    EXPECT_EQ(seeded.srd, seeded.all);

    db().addHomebrew("{}", "item", "Rope");
    settle();
    // The fields are all, homebrew and srd: one added entry raises the first by one and the second
    // from 0 to 1, and leaves the third alone.
    EXPECT_EQ(counts.get(), (CatalogCounts{seeded.all + 1, 1, seeded.all}));
}

TEST_F(ProvidersTest, CatalogTypeCountsOverTheStoreAreThoseOfTheWholeList)
{
    auto& typeCounts = container.read(catalogTypeCountsProvider);
    // Computes the expected counts independently from the full catalog list. It watches rather
    // than reads, so the list can be released once the handle goes at the end of the call.
    const auto ofTheList = [this] {
        auto list = container.watch(catalogProvider(CatalogQuery{std::nullopt, QString()}));
        std::vector<CatalogEntryFacts> facts;
        for (const CatalogEntry& entry : list->state().data())
            facts.push_back(CatalogEntryFacts::of(entry));
        return catalogTypeCounts(facts);
    };
    settle();
    EXPECT_GT(typeCounts.get().value(QStringLiteral("srd:spells")), 0);
    EXPECT_EQ(typeCounts.get(), ofTheList());

    // Each entry reaches its type by a different route: the category field, a level of 0 given as
    // text, the length of the subraces array (two names count as 2), and a resource_type that
    // outweighs the "item" kind.
    db().addHomebrew(R"({"category":"Weapon"})", "item", "Spear");
    db().addHomebrew(R"({"level":"0"})", "spell", "Spark");
    db().addHomebrew(R"({"subraces":[{"name":"Hill"},{"name":"Deep"}]})", "race", "Stoneborn");
    db().addHomebrew(R"({"resource_type":"backgrounds"})", "item", "Drifter");
    settle();
    EXPECT_EQ(typeCounts.get().value(QStringLiteral("hb:weapons")), 1);
    EXPECT_EQ(typeCounts.get().value(QStringLiteral("hb:cantrips")), 1);
    EXPECT_EQ(typeCounts.get().value(QStringLiteral("hb:subraces")), 2);
    EXPECT_EQ(typeCounts.get().value(QStringLiteral("hb:backgrounds")), 1);
    EXPECT_EQ(typeCounts.get(), ofTheList());
    // Counting never made the catalog's list: only the comparisons above did.
    turnEventLoop();
    EXPECT_FALSE(container.contains(catalogProvider(CatalogQuery{std::nullopt, QString()})));
}

TEST_F(ProvidersTest, CatalogCountsAreZeroUntilTheListArrives)
{
    test::FakeStreamSource<std::vector<CatalogEntryFacts>> source;
    // The override has to be in place before the counts are read, since reading them makes the
    // facts stream they depend on.
    container.override(catalogFactsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<CatalogEntryFacts>>>(source.source());
    });
    auto& counts = container.read(catalogCountsProvider);
    EXPECT_EQ(counts.get(), CatalogCounts());

    std::vector<CatalogEntryFacts> entries;
    // Entries 0, 1 and 2 are homebrew and 3 to 9 are not, which gives 10 in all, 3 homebrew and 7
    // srd.
    for (int i = 0; i < 10; ++i)
        entries.push_back(CatalogEntryFacts::of(entry(QString::number(i), i < 3)));
    source.push(entries);
    EXPECT_EQ(counts.get(), (CatalogCounts{10, 3, 7}));

    // A later failure keeps the last list counted.
    source.fail("gone");
    EXPECT_EQ(counts.get(), (CatalogCounts{10, 3, 7}));
}

TEST_F(ProvidersTest, CatalogCountsFailingBeforeAnyListAreZero)
{
    test::FakeStreamSource<std::vector<CatalogEntryFacts>> source;
    container.override(catalogFactsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<CatalogEntryFacts>>>(source.source());
    });
    auto& counts = container.read(catalogCountsProvider);
    // With no earlier list to fall back on, the failure leaves the counts at zero instead of
    // passing the error on.
    source.fail("gone");
    EXPECT_EQ(counts.get(), CatalogCounts());
}

TEST_F(ProvidersTest, UnreadNotificationsAreCountedFromTheLatestList)
{
    test::FakeStreamSource<std::vector<AppNotification>> source;
    container.override(notificationsProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<AppNotification>>>(source.source());
    });
    auto& unread = container.read(notificationsUnreadProvider);
    EXPECT_EQ(unread.get(), 0);
    source.push({notification(false), notification(true), notification(false)});
    EXPECT_EQ(unread.get(), 2);
}

TEST_F(ProvidersTest, UnreadNotificationsFollowTheStore)
{
    auto& unread = container.read(notificationsUnreadProvider);
    EXPECT_EQ(unread.get(), 0);
    insertNotification(db(), 1, false);
    insertNotification(db(), 2, true);
    insertNotification(db(), 3, false);
    settle();
    EXPECT_EQ(unread.get(), 2);
    // The store announces this change itself, so unlike the plain inserts above it needs no
    // notify().
    db().markAllNotificationsRead();
    settle();
    EXPECT_EQ(unread.get(), 0);
}

TEST_F(ProvidersTest, SwitchesStartFalseAndHoldWhatTheyAreSet)
{
    for (const Provider<Switch>* provider :
         {&mobilePinsOpenProvider, &mobileSidebarOpenProvider, &pinsRailCollapsedProvider}) {
        SCOPED_TRACE(provider->name());
        Switch& flag = container.read(*provider);
        EXPECT_FALSE(flag.get());
        flag.set(true);
        // Read through the container again, to show that the value lives there and not just behind
        // the reference.
        EXPECT_TRUE(container.read(*provider).get());
    }
}

// File pickers that are always cancelled.
class CancelledDialogs final : public FileDialogs
{
public:
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override
    {
        ++asked;
        // An empty optional is how a picker reports that the user cancelled.
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString&, const QStringList&) override
    {
        ++asked;
        return std::nullopt;
    }
    int asked = 0;
};

TEST_F(ProvidersTest, JsonIoWorksOnTheStoreWithTheGivenFileDialogs)
{
    // Without an override there are no file dialogs to build on, so the read throws. The failed
    // attempt must leave nothing behind, because the same provider is read successfully below.
    EXPECT_THROW(container.read(jsonIoProvider), std::logic_error);

    // Borrowed from the container, which owns the dialogs. It stays null until the factory runs,
    // and that happens when jsonIoProvider is read.
    CancelledDialogs* dialogs = nullptr;
    container.override(fileDialogsProvider, [&dialogs](StateContainer&) {
        auto owned = std::make_unique<CancelledDialogs>();
        dialogs = owned.get();
        return std::make_unique<ObjectValue<FileDialogs>>(std::move(owned));
    });
    JsonIo& io = container.read(jsonIoProvider).get();
    EXPECT_EQ(&io, &container.read(jsonIoProvider).get());
    const ExportResult result = io.exportCharactersJson({});
    // Cancelling is an ordinary outcome: the export returns without a path and does not throw.
    EXPECT_FALSE(result.path.has_value());
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->asked, 1);
}

TEST_F(ProvidersTest, TheTableTimerLoadsFromTheStoreOnThePlatformClock)
{
    const std::int64_t now = clock.wallMillis();
    // Saved before the provider is first read, because the timer takes its starting state from
    // this setting when it is made.
    db().setSetting(
        "pins_timer_json",
        QStringLiteral(R"({"running":true,"mode":"up","base_ms":1000,"started_at_ms":%1})").arg(now - 5000));
    auto& timer = container.read(pinsTimerProvider);
    EXPECT_TRUE(timer.get().running);
    // The 1000 ms already counted plus the 5000 ms since the start time make 6000.
    EXPECT_EQ(timer.displayMs(), 6000);
    EXPECT_TRUE(timer.isTicking());

    clock.advanceMillis(500);
    // The shown time is worked out from the clock on demand, so moving the clock by 500 ms is
    // enough and no tick has to arrive.
    EXPECT_EQ(timer.displayMs(), 6500);

    // Typing a time stops the timer and makes that time its new base: 90 seconds are stored as
    // 90000 ms. The change is saved to the setting and queued in the outbox within the call, so no
    // settle() is needed before checking.
    timer.commitInput("90s");
    EXPECT_FALSE(timer.isTicking());
    EXPECT_TRUE(db().getSetting("pins_timer_json").contains("\"base_ms\":90000"));
    const std::vector<RowMap> outbox = db().pendingOutbox();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(columnOf(outbox[0], "entity_type").toText(), "pins_timer");

    // Torn down before the store it writes to.
    container.teardown();
}

} // namespace
} // namespace rurevuru
