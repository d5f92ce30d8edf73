#include "state/state_container.h"
#include "state/value.h"
#include "ui/summary_cache.h"
#include "ui/summary_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace rurevuru {
namespace {

struct Record
{
    QString id;
    QString text;
};

std::vector<Record> records(int count, const QString& text = QStringLiteral("v1"))
{
    std::vector<Record> out;
    for (int i = 0; i < count; ++i)
        out.push_back({QStringLiteral("r%1").arg(i), text});
    return out;
}

// Counts the summaries made and where, and the counts `changed` keeps, as a page would.
struct Fixture
{
    QObject context;
    std::atomic<int> made{0};
    std::atomic<int> madeElsewhere{0};
    int arrived = 0;
    int compared = 0;       // `same` checks, on the interface thread
    int comparedShared = 0; // of those, checks of one and the same text
    int live = 0;           // summaries present, from `changed`
    int total = 0;          // sum of the summaries' lengths, from `changed`
    const Qt::HANDLE main = QThread::currentThreadId();
    SummaryCache<Record, QString> cache{&context,
                                        {.key = [](const Record& r) { return r.id; },
                                         .same =
                                             [this](const Record& a, const Record& b) {
                                                 ++compared;
                                                 if (a.text.constData() == b.text.constData())
                                                     ++comparedShared;
                                                 return a.text == b.text;
                                             },
                                         .summarize =
                                             [this](const Record& r) {
                                                 ++made;
                                                 if (QThread::currentThreadId() != main)
                                                     ++madeElsewhere;
                                                 return r.id + QLatin1Char(':') + r.text;
                                             },
                                         .changed =
                                             [this](const QString* before, const QString* after) {
                                                 live += (after ? 1 : 0) - (before ? 1 : 0);
                                                 total += int((after ? after->size() : 0) -
                                                              (before ? before->size() : 0));
                                             }},
                                        [this] { ++arrived; }};

    bool waitForArrival(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (arrived < count && timer.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return arrived >= count;
    }
};

TEST(SummaryCache, AFewChangedRecordsAreSummarisedAtOnceAndTheRestKept)
{
    Fixture f;
    std::vector<Record> list = records(10);
    ASSERT_TRUE(f.cache.update(list));
    EXPECT_EQ(f.made, 10);
    EXPECT_EQ(f.madeElsewhere, 0);
    EXPECT_EQ(f.cache.at(QStringLiteral("r3")), QStringLiteral("r3:v1"));

    list[3].text = QStringLiteral("v2");
    list.erase(list.begin() + 7);
    list.push_back({QStringLiteral("r3"), QStringLiteral("repeated")}); // the first one counts
    ASSERT_TRUE(f.cache.update(list));
    EXPECT_EQ(f.made, 11) << "only the changed record again";
    EXPECT_EQ(f.cache.at(QStringLiteral("r3")), QStringLiteral("r3:v2"));
    EXPECT_EQ(f.cache.find(QStringLiteral("r7")), nullptr) << "a record that left is forgotten";
    EXPECT_EQ(f.cache.size(), 9);
    EXPECT_EQ(f.live, 9);
    EXPECT_EQ(f.total, 9 * 5);
    EXPECT_EQ(f.arrived, 0);
}

// Each record's summary by position matches its key's, however the list moved since the
// last update: kept in place, shifted by one, one moved up or down, reversed, with a repeated key, after a
// batch.
TEST(SummaryCache, SummariesByPositionFollowTheListAsItMoves)
{
    Fixture f;
    const auto expectPositions = [&](const std::vector<Record>& list, const char* step) {
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(f.cache.atPosition(i), *f.cache.find(list[i].id)) << step << " at " << i;
    };
    std::vector<Record> list = records(20);
    ASSERT_TRUE(f.cache.update(list));
    expectPositions(list, "first");

    list[5].text = QStringLiteral("v2");
    ASSERT_TRUE(f.cache.update(list));
    expectPositions(list, "one changed in place");
    EXPECT_EQ(f.cache.atPosition(5), QStringLiteral("r5:v2"));

    list.erase(list.begin());
    list.push_back({QStringLiteral("new"), QStringLiteral("v1")});
    ASSERT_TRUE(f.cache.update(list));
    expectPositions(list, "shifted by one");

    std::rotate(list.begin(), list.begin() + 12, list.begin() + 13);
    list.front().text = QStringLiteral("v3");
    ASSERT_TRUE(f.cache.update(list));
    expectPositions(list, "one sorted to the top, changed");
    EXPECT_EQ(f.cache.atPosition(0), list.front().id + QStringLiteral(":v3"));
    std::rotate(list.begin() + 2, list.begin() + 3, list.begin() + 15);
    ASSERT_TRUE(f.cache.update(list));
    expectPositions(list, "one sorted down");

    std::reverse(list.begin(), list.end());
    list.push_back(list.front()); // a repeated key shows its first record's summary
    list.back().text = QStringLiteral("ignored");
    ASSERT_TRUE(f.cache.update(list));
    expectPositions(list, "reversed");
    EXPECT_EQ(f.cache.atPosition(list.size() - 1), QStringLiteral("new:v1"));

    std::vector<Record> many = records(600);
    EXPECT_FALSE(f.cache.update(many));
    ASSERT_TRUE(f.waitForArrival(1));
    ASSERT_TRUE(f.cache.update(many));
    expectPositions(many, "after a batch");
    EXPECT_EQ(f.cache.size(), 600);
    EXPECT_EQ(f.live, 600);
}

TEST(SummaryCache, ManyNewRecordsAreSummarisedOnWorkersAndTakenByTheNextUpdate)
{
    Fixture f;
    const std::vector<Record> small = records(3);
    ASSERT_TRUE(f.cache.update(small));
    const std::vector<Record> list = records(1000);
    EXPECT_FALSE(f.cache.update(list));
    EXPECT_TRUE(f.cache.busy());
    EXPECT_EQ(f.cache.size(), 3) << "nothing comes or goes until the batch is taken";
    EXPECT_FALSE(f.cache.update(list)) << "a second update waits for the same batch";
    ASSERT_TRUE(f.waitForArrival(1));
    EXPECT_FALSE(f.cache.busy());
    ASSERT_TRUE(f.cache.update(list));
    EXPECT_EQ(f.made, 3 + 997);
    EXPECT_EQ(f.madeElsewhere, 997);
    EXPECT_EQ(f.cache.size(), 1000);
    EXPECT_EQ(f.live, 1000);
    EXPECT_EQ(f.cache.at(QStringLiteral("r999")), QStringLiteral("r999:v1"));
}

TEST(SummaryCache, ABatchOvertakenByANewerListIsSummarisedAgainWhereItNoLongerHolds)
{
    Fixture f;
    std::vector<Record> list = records(500);
    EXPECT_FALSE(f.cache.update(list));
    // Rows changed while the workers read the older versions.
    for (int i = 0; i < 10; ++i)
        list[std::size_t(i)].text = QStringLiteral("v2");
    ASSERT_TRUE(f.waitForArrival(1));
    ASSERT_TRUE(f.cache.update(list));
    EXPECT_EQ(f.cache.at(QStringLiteral("r0")), QStringLiteral("r0:v2"));
    EXPECT_EQ(f.cache.at(QStringLiteral("r10")), QStringLiteral("r10:v1"));
    EXPECT_EQ(f.made, 510);
}

TEST(SummaryCache, AListResultAlreadyTakenIsNotWalkedAgainUntilSomethingChanged)
{
    Fixture f;
    const int source = 0;
    std::vector<Record> list = records(10);
    ASSERT_TRUE(f.cache.update(&source, 1, list));
    const int made = f.made;
    const auto walks = [&](quint64 delivery, const std::vector<Record>& shown) {
        const int before = f.compared + f.made;
        EXPECT_TRUE(f.cache.update(&source, delivery, shown));
        return f.compared + f.made > before;
    };
    EXPECT_FALSE(walks(1, list)) << "the same result again";
    EXPECT_TRUE(walks(2, list)) << "a new result";
    EXPECT_FALSE(walks(2, list));
    ASSERT_TRUE(f.cache.update(records(3)));
    EXPECT_TRUE(walks(2, list)) << "another list was taken in between";
    f.cache.clear();
    EXPECT_TRUE(walks(2, list)) << "the summaries were forgotten";
    EXPECT_EQ(f.made, made + 7 + 10) << "the seven the shorter list dropped, then all ten";

    // A batch landing changes what the cache holds: the result it was started for is taken
    // once more, then not again; its records are found where they stand.
    const std::vector<Record> many = records(600, QStringLiteral("v2"));
    EXPECT_FALSE(f.cache.update(&source, 3, many));
    ASSERT_TRUE(f.waitForArrival(1));
    const int compared = f.compared;
    EXPECT_TRUE(walks(3, many));
    EXPECT_EQ(f.compared, compared + 600) << "each landed record is checked once, where it stands";
    EXPECT_FALSE(walks(3, many));
    EXPECT_EQ(f.cache.atPosition(599), QStringLiteral("r599:v2"));
}

// A list read again (each pull) holds its own copy of every text. The cache keeps no copy
// of its own beside it: an unchanged record's entry takes the new one, so the old copy goes
// with the old list, and the next walk meets the very same strings.
TEST(SummaryCache, AnUnchangedRecordTakesTheListReadAgain)
{
    const auto deepCopy = [](const std::vector<Record>& list) {
        std::vector<Record> copy;
        for (const Record& r : list)
            copy.push_back(
                {QString(r.id.constData(), r.id.size()), QString(r.text.constData(), r.text.size())});
        return copy;
    };
    for (const int count : {10, 600}) { // summarised here, and on workers
        SCOPED_TRACE(count);
        Fixture f;
        // Each text its own, as a list read from the store holds them.
        std::vector<Record> first = deepCopy(records(count, QStringLiteral("a sheet of some length")));
        if (!f.cache.update(first)) {
            ASSERT_TRUE(f.waitForArrival(1));
        }
        ASSERT_TRUE(f.cache.update(first));
        const int made = f.made;

        std::vector<Record> again = deepCopy(first);
        ASSERT_NE(again[0].text.constData(), first[0].text.constData());
        again[1].text = QStringLiteral("changed");
        ASSERT_TRUE(f.cache.update(again));
        EXPECT_EQ(f.made, made + 1) << "only the changed record is summarised again";
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(first[std::size_t(i)].text.isDetached()) << "the cache still holds record " << i;

        const int compared = f.compared;
        const int sharedBefore = f.comparedShared;
        ASSERT_TRUE(f.cache.update(again));
        EXPECT_EQ(f.compared - compared, count);
        EXPECT_EQ(f.comparedShared - sharedBefore, count) << "each walk compares the same strings";
    }
}

// A sign-out clears the summaries while workers may still be summarising the old
// account's list: what they bring is dropped, and the page waiting for it is still told.
TEST(SummaryCache, ABatchThatLandsAfterAClearIsDropped)
{
    Fixture f;
    const std::vector<Record> before = records(600, QStringLiteral("old account"));
    EXPECT_FALSE(f.cache.update(before));
    f.cache.clear();
    ASSERT_TRUE(f.waitForArrival(1));
    EXPECT_EQ(f.cache.size(), 0);
    EXPECT_EQ(f.live, 0);
    EXPECT_EQ(f.cache.find(QStringLiteral("r0")), nullptr);

    // The next list is summarised as a first one is, and only its records are kept.
    const std::vector<Record> after = records(300, QStringLiteral("new account"));
    EXPECT_FALSE(f.cache.update(after));
    ASSERT_TRUE(f.waitForArrival(2));
    ASSERT_TRUE(f.cache.update(after));
    EXPECT_EQ(f.cache.size(), 300);
    EXPECT_EQ(f.live, 300);
    EXPECT_EQ(f.cache.at(QStringLiteral("r0")), QStringLiteral("r0:new account"));
}

TEST(SummaryCache, NoArrivalReachesAContextThatIsGone)
{
    auto arrivals = std::make_shared<int>(0);
    auto context = std::make_unique<QObject>();
    SummaryCache<Record, QString> cache(
        context.get(),
        {.key = [](const Record& r) { return r.id; },
         .same = [](const Record& a, const Record& b) { return a.text == b.text; },
         .summarize = [](const Record& r) { return r.text; }},
        [arrivals] { ++*arrivals; });
    EXPECT_FALSE(cache.update(records(2000)));
    // The batch is done and its arrival queued when the page goes.
    QThreadPool::globalInstance()->waitForDone();
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(*arrivals, 0);
}

const Provider<Value<int>> heldListProvider(
    "summaryStoreHeldListProvider", [](StateContainer&) { return std::make_unique<Value<int>>(0); },
    Keep::whileWatched);

TEST(SummaryStore, KeepsItsSummariesWhileTheListLivesAndForgetsThemWhenItGoes)
{
    StateContainer container;
    int live = 0;
    SummaryStore<Record, QString> store(
        {.key = [](const Record& r) { return r.id; },
         .same = [](const Record& a, const Record& b) { return a.text == b.text; },
         .summarize = [](const Record& r) { return r.text; },
         .changed = [&live](const QString* before,
                            const QString* after) { live += (after ? 1 : 0) - (before ? 1 : 0); }});
    auto watch = std::make_unique<Watch<Value<int>>>(container.watch(heldListProvider));
    store.keepWhile(container.read(heldListProvider));
    store.keepWhile(container.read(heldListProvider)); // a second page over the same list
    ASSERT_TRUE(store.cache().update(records(10)));
    ASSERT_EQ(live, 10);

    watch.reset();
    QCoreApplication::processEvents();
    ASSERT_FALSE(container.contains(heldListProvider)) << "nothing holds the list";
    EXPECT_EQ(store.cache().size(), 0);
    EXPECT_EQ(live, 0) << "each summary went through `changed`";

    // A list made again is kept for in its turn.
    watch = std::make_unique<Watch<Value<int>>>(container.watch(heldListProvider));
    store.keepWhile(container.read(heldListProvider));
    ASSERT_TRUE(store.cache().update(records(3)));
    EXPECT_EQ(store.cache().size(), 3);
}

} // namespace
} // namespace rurevuru
