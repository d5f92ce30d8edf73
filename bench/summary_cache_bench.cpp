// A long list's row summaries over 5,000 records with 4 KB sheets (as the character list's:
// a record's version is its times and its sheet text), across pulls that read the list
// again unchanged: each pull delivers a new copy of every record, whose texts equal the old
// ones but are not the same strings. Each iteration is one such pull: the list held is
// replaced by the one read again, the cache is brought up to date with it, and then the
// list is walked once more as a page's render walks it; that walk's CPU time is reported.
// The heap in use is read before the first pull (heap_before_mb) and after the last
// (heap_after_mb): the cache should keep no second copy of the texts.
//
//   build-test/bench/bench_summary_cache --benchmark_repetitions=5

#include "bench_sheets.h"
#include "data/json/json_util.h"
#include "data/store/models.h"
#include "ui/summary_cache.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <vector>

using namespace rurevuru;

namespace {

constexpr int kRows = 5000;

// What a row shows of a record, made from its sheet.
struct RowSummary
{
    QString race;
    QString classes;
    QString updated;

    static RowSummary of(const Character& character)
    {
        const Json sheet = json::parse(character.sheetJson);
        const Json& overview = json::member(sheet, "overview");
        QStringList classes;
        for (const Json& entry : json::member(overview, "classes"))
            classes << json::textOf(json::member(entry, "name"));
        return {json::textOf(json::member(overview, "race")), classes.join(QStringLiteral(", ")),
                character.updatedAt.toIso()};
    }
    // As the character list's: the times first, then the sheet text.
    static bool sameVersion(const Character& from, const Character& now)
    {
        return from.createdAt == now.createdAt && from.updatedAt == now.updatedAt &&
               sameText(from.sheetJson, now.sheetJson);
    }
};

// A copy of every text, as reading the rows from the store again gives.
std::vector<Character> readAgain(const std::vector<Character>& list)
{
    const auto copy = [](const QString& text) { return QString(text.constData(), text.size()); };
    std::vector<Character> again;
    again.reserve(list.size());
    for (const Character& c : list) {
        Character read = c;
        read.uuid = copy(c.uuid);
        read.name = copy(c.name);
        read.sheetJson = copy(c.sheetJson);
        again.push_back(std::move(read));
    }
    return again;
}

double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void waitWhileBusy(const SummaryCache<Character, RowSummary>& cache)
{
    while (cache.busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

void BM_WalkAfterPull(benchmark::State& state)
{
    QObject context;
    SummaryCache<Character, RowSummary> cache(&context,
                                              {.key = [](const Character& c) { return c.uuid; },
                                               .same = &RowSummary::sameVersion,
                                               .summarize = &RowSummary::of},
                                              [] {});
    std::vector<Character> list;
    list.reserve(kRows);
    const Timestamp at = Timestamp::parse(QStringLiteral("2024-06-01T10:00:00.000Z")).value();
    for (int i = 0; i < kRows; ++i) {
        Character c;
        c.id = i + 1;
        c.uuid = QStringLiteral("character-%1").arg(i);
        c.name = QStringLiteral("Hero %1").arg(i, 5, 10, QLatin1Char('0'));
        c.sheetJson = QString::fromStdString(bench::fourKilobyteSheet(i).dump());
        c.createdAt = at;
        c.updatedAt = at;
        list.push_back(std::move(c));
    }
    if (!cache.update(list))
        waitWhileBusy(cache);
    if (!cache.update(list))
        state.SkipWithError("the summaries did not settle");
    const double before = heapMegabytes();

    for (auto _ : state) {
        list = readAgain(list);
        if (!cache.update(list))
            waitWhileBusy(cache);
        const auto start = std::chrono::steady_clock::now();
        const bool ready = cache.update(list);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ready)
            state.SkipWithError("a pull of an unchanged list summarised again");
    }
    state.counters["heap_before_mb"] = before;
    state.counters["heap_after_mb"] = heapMegabytes();
}

} // namespace

BENCHMARK(BM_WalkAfterPull)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
