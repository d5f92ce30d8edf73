/*
 * Checks how a StateContainer creates, shares, replaces and releases its values. The recipes at
 * file scope build small values, some wrapped in tracked() so that their disposal leaves a name in
 * g_disposed, while the fixture feeds the members of itemProvider from fake streams whose starts
 * and cancels can be counted. A watch holds a family member; when the last hold goes, only a check
 * is queued, so a test has to turn the event loop before it can expect the release. The recipes
 * share globals across tests, which is why the fixture resets them before each one.
 */
#include "state/computed_value.h"
#include "state/future_value.h"
#include "state/state_container.h"
#include "state/stream_value.h"
#include "state/value.h"
#include "support/fake_stream_source.h"
#include "support/test_helpers.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>

namespace rurevuru {
namespace {

// Lets the queued release checks run.
using test::turnEventLoop;

// Global because the recipe is built at file scope and cannot reach the fixture. It counts runs in
// whichever container asks.
int g_plainCreations = 0;
QStringList g_disposed;

// Records its disposal by name into g_disposed.
template <typename V> std::unique_ptr<V> tracked(std::unique_ptr<V> value, const QString& name)
{
    // The name is captured by copy, since the callback runs long after the caller's argument is
    // gone.
    value->onDispose([name] { g_disposed << name; });
    return value;
}

const Provider<Value<int>> plainProvider("plainProvider", [](StateContainer&) {
    ++g_plainCreations;
    return tracked(std::make_unique<Value<int>>(7), "plain");
});

// Reading plainProvider here finishes its creation first, so it counts as the older value at
// teardown. The base is taken once: 7 gives 14, an override of 40 gives 80.
const Provider<Value<int>> dependentProvider("dependentProvider", [](StateContainer& c) {
    const int base = c.read(plainProvider).get();
    return tracked(std::make_unique<Value<int>>(base * 2), "dependent");
});

const Provider<Switch> flagProvider("flagProvider", [](StateContainer&) {
    return tracked(std::make_unique<Switch>(), "flag");
});

// The inner read throws while the outer creation is still under way, so the return below is never
// reached.
const Provider<Value<int>> loopProvider("loopProvider", [](StateContainer& c) -> std::unique_ptr<Value<int>> {
    c.read(loopProvider);
    return std::make_unique<Value<int>>(0);
});

struct QueryKey
{
    QString kind;
    QString text;
    bool operator<(const QueryKey& other) const
    {
        // Kind decides first and text breaks ties, so two keys are the same when neither sorts
        // before the other. Both fields must stay in the comparison, or different queries would
        // share one member.
        return std::tie(kind, text) < std::tie(other.kind, other.text);
    }
};

const Family<Value<QString>, QueryKey> queryFamilyProvider("queryFamilyProvider", [](StateContainer&,
                                                                                     const QueryKey& key) {
    return std::make_unique<Value<QString>>(key.kind + "|" + key.text);
});

// Members are streams fed by a per-test fake, installed through an override.
const Family<StreamValue<int>, QString> itemProvider("itemProvider", [](StateContainer&, const QString&) {
    return std::unique_ptr<StreamValue<int>>(); // every test overrides it
});

class StateContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_plainCreations = 0;
        g_disposed.clear();
        // sources[key] makes the fake on first use and finds the same one when a member is created
        // again, so its start and cancel counts run on across releases.
        container.override(itemProvider, [this](StateContainer&, const QString& key) {
            ++itemCreations[key];
            return std::make_unique<StreamValue<int>>(sources[key].source());
        });
    }

    // Declared before the container and so destroyed after it: the override refers to both maps,
    // and values that go with the container may still cancel their sources.
    std::map<QString, test::FakeStreamSource<int>> sources;
    std::map<QString, int> itemCreations;
    StateContainer container;
};

TEST_F(StateContainerTest, ValuesAreCreatedOnFirstReadAndShared)
{
    EXPECT_FALSE(container.contains(plainProvider));
    EXPECT_EQ(g_plainCreations, 0);

    Value<int>& first = container.read(plainProvider);
    Value<int>& second = container.read(plainProvider);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(g_plainCreations, 1);
    EXPECT_EQ(first.get(), 7);
    EXPECT_EQ(first.objectName(), "plainProvider");

    // A value read by another's recipe comes into being with it.
    EXPECT_EQ(container.read(dependentProvider).get(), 14);
    // The plain value was already there, so the dependent recipe added only its own.
    EXPECT_EQ(container.valueCount(), 2);

    // Two containers never share values.
    StateContainer other;
    EXPECT_NE(&other.read(plainProvider), &first);
}

// The second set(true) changes nothing yet still signals, so a listener cannot take a signal as
// proof of a different value.
TEST_F(StateContainerTest, SwitchStartsFalseAndSignalsEverySet)
{
    Switch& flag = container.read(flagProvider);
    EXPECT_FALSE(flag.get());
    int changes = 0;
    QObject::connect(&flag, &StateValue::changed, [&] { ++changes; });
    flag.set(true);
    flag.set(true);
    EXPECT_TRUE(flag.get());
    EXPECT_EQ(changes, 2);
}

// Creation order is flag, plain, dependent, member. Disposal in reverse lets a value go before
// those its recipe read, here dependent before plain.
TEST_F(StateContainerTest, TeardownRunsInReverseOrderOfCreation)
{
    container.read(flagProvider);
    container.read(dependentProvider); // creates plain first, then dependent
    // This family's recipe does not use tracked(), so the member's disposal is recorded by hand.
    container.read(queryFamilyProvider({"spell", "fire"})).onDispose([] { g_disposed << "member"; });
    auto watch = container.watch(queryFamilyProvider({"spell", "fire"}));

    container.teardown();
    EXPECT_EQ(g_disposed, (QStringList{"member", "dependent", "plain", "flag"}));
    EXPECT_EQ(container.valueCount(), 0);
    EXPECT_FALSE(watch); // the hold outlived its value harmlessly
    watch.reset();

    // After an explicit teardown the container starts over.
    EXPECT_EQ(container.read(plainProvider).get(), 7);
    // One creation came through dependentProvider before the teardown, the second from the read
    // just above.
    EXPECT_EQ(g_plainCreations, 2);
}

// The refused creation must also leave no half-made entry behind, hence the count of zero.
TEST_F(StateContainerTest, ReadingItselfWhileBeingCreatedIsRefused)
{
    EXPECT_THROW(container.read(loopProvider), std::logic_error);
    EXPECT_EQ(container.valueCount(), 0);
}

// The override is in place before the first read and also reaches recipes that read the provider:
// 40 * 2 is 80, and the original recipe never runs.
TEST_F(StateContainerTest, OverrideReplacesTheRecipe)
{
    container.override(plainProvider, [](StateContainer&) { return std::make_unique<Value<int>>(40); });
    EXPECT_EQ(container.read(dependentProvider).get(), 80);
    EXPECT_EQ(g_plainCreations, 0);
}

TEST_F(StateContainerTest, EqualKeysShareOneMember)
{
    auto a = container.watch(queryFamilyProvider({"", "orc"}));
    auto b = container.watch(queryFamilyProvider({"", "orc"}));
    auto c = container.watch(queryFamilyProvider({"monster", "orc"}));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(c->get(), "monster|orc");
    EXPECT_EQ(container.valueCount(), 2);
}

// Releasing the member destroys its value, which cancels the source. A later watch builds a new
// value that starts in loading and knows nothing of the 5 delivered earlier.
TEST_F(StateContainerTest, UnwatchedMemberIsReleasedAndItsSourceStops)
{
    auto watch = container.watch(itemProvider("a"));
    sources["a"].push(5);
    turnEventLoop();
    EXPECT_TRUE(container.contains(itemProvider("a")));
    EXPECT_EQ(watch->state().data(), 5);

    watch.reset();
    EXPECT_TRUE(container.contains(itemProvider("a"))); // not before the event loop runs
    turnEventLoop();
    EXPECT_FALSE(container.contains(itemProvider("a")));
    EXPECT_EQ(sources["a"].cancels(), 1);
    EXPECT_FALSE(sources["a"].running());

    // Watching the key again starts afresh.
    auto again = container.watch(itemProvider("a"));
    EXPECT_TRUE(again->state().isLoading());
    EXPECT_EQ(itemCreations["a"], 2);
    EXPECT_EQ(sources["a"].starts(), 2);
}

TEST_F(StateContainerTest, MemberIsKeptWhileAnyWatchHoldsIt)
{
    auto first = container.watch(itemProvider("a"));
    auto second = container.watch(itemProvider("a"));
    first.reset();
    turnEventLoop();
    EXPECT_TRUE(container.contains(itemProvider("a")));

    // Letting go and taking hold again within one turn keeps the same member.
    StreamValue<int>* before = second.get();
    // This queues a release check with no hold left; the check must look again when it runs,
    // because by then the third watch holds the member.
    second.reset();
    auto third = container.watch(itemProvider("a"));
    turnEventLoop();
    EXPECT_EQ(third.get(), before);
    // The equal address alone would not prove it, as a new value could be allocated at the old
    // place; the count does.
    EXPECT_EQ(itemCreations["a"], 1);
}

// A read takes no hold, so the reference it returns dangles once the event loop has turned.
TEST_F(StateContainerTest, ReadAloneKeepsAMemberOnlyUntilTheEventLoopRuns)
{
    StreamValue<int>& read = container.read(itemProvider("b"));
    EXPECT_EQ(&container.read(itemProvider("b")), &read);
    turnEventLoop();
    EXPECT_FALSE(container.contains(itemProvider("b")));
    EXPECT_EQ(sources["b"].cancels(), 1);
}

TEST_F(StateContainerTest, OwnerFormHoldsUntilTheOwnerIsDestroyed)
{
    auto owner = std::make_unique<QObject>();
    int seen = 0;
    auto& value = container.watch(itemProvider("c"), owner.get(), [&] { ++seen; });
    EXPECT_TRUE(value.state().isLoading());
    sources["c"].push(1);
    // The callback has run inside push(), before any turn of the event loop.
    EXPECT_EQ(seen, 1);
    turnEventLoop();
    EXPECT_TRUE(container.contains(itemProvider("c")));

    owner.reset();
    turnEventLoop();
    EXPECT_FALSE(container.contains(itemProvider("c")));
}

TEST_F(StateContainerTest, ComputedValueHoldsTheMembersItWatches)
{
    // Static, so the provider still exists when the fixture's container is destroyed after the
    // test body.
    static const Provider<ComputedValue<int>> totalProvider("totalProvider", [](StateContainer& c) {
        return std::make_unique<ComputedValue<int>>(c, [](Dependencies& deps) {
            const auto& state = deps.watch(itemProvider("all")).state();
            return state.latestOr(0) + (deps.watch(flagProvider).get() ? 100 : 0);
        });
    });
    auto& total = container.read(totalProvider);
    EXPECT_EQ(total.get(), 0);
    int changes = 0;
    QObject::connect(&total, &StateValue::changed, [&] { ++changes; });

    sources["all"].push(3);
    container.read(flagProvider).set(true);
    // 3 from the stream plus 100 for the flag; each of the two inputs caused one signal.
    EXPECT_EQ(total.get(), 103);
    EXPECT_EQ(changes, 2);

    turnEventLoop();
    // The test itself holds no watch on this member, so what keeps it is the computed value's
    // dependency. The single creation shows that computing again reused it.
    EXPECT_TRUE(container.contains(itemProvider("all")));
    EXPECT_EQ(itemCreations["all"], 1);
}

} // namespace
} // namespace rurevuru
