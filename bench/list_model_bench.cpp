// The long-list model and its view over a live query of 5,000 catalog rows, in a shown
// window with the program's theme.
//
// "Refresh" is the live query's own run for a change event (reading the 5,000 rows again),
// "View" what the list then costs to follow that result: the keyed comparison, the signals,
// and the view's layout and repaint. For one changed row the view must cost no more than
// 1.2 times the refresh; for a delivery with nothing changed, under 1 ms; both within one
// 60 Hz frame (16 ms). "InsertOne" is a new row (every row laid out again, from the
// delegate's kept heights). The memory a row costs (model, keys, the delegate's kept
// height and the view's layout) is reported as bytes_per_row by "Fill".
//
// Times are the thread's CPU time, not the wall clock: on a machine shared with other work
// the wall clock mostly measures waiting for a core. Everything measured runs on this one
// thread (the offscreen platform paints here too).
//
// The view benchmarks also report the model's part alone (model_us: the comparison and
// the signals) beside the view's layout and repaint that follow from the event loop.
//
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_list_model
//       --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "theme/theme_controller.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"

#include "screen_bench_main.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kRows = 5000;
// A row on screen, so that its change is painted.
constexpr int kChangedRow = 4;

LiveListModel<CatalogEntry>::Recipe catalogRecipe()
{
    return {
        .key = [](const CatalogEntry& entry) { return entry.uuid; },
        .same =
            [](const CatalogEntry& a, const CatalogEntry& b) {
                return a.name == b.name && a.source == b.source && a.kind == b.kind &&
                       a.isHomebrew == b.isHomebrew && a.dataJson == b.dataJson;
            },
        .data = [](const CatalogEntry& entry, int role) -> QVariant {
            if (role == Qt::DisplayRole)
                return entry.name;
            if (role == ListRowDetailRole)
                return entry.source;
            return {};
        },
    };
}

QString uuidOf(int row)
{
    return QStringLiteral("bench-%1").arg(row, 5, 10, QLatin1Char('0'));
}

// CPU time of this thread, in nanoseconds.
qint64 threadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

class Scene
{
public:
    explicit Scene(bool withView = true)
    {
        fill();
        query = store.db.watchCatalog(QStringLiteral("bench"), {});
        query->start();
        store.settle();
        if (withView)
            show();
    }

    void show()
    {
        view = std::make_unique<ListRowView>();
        view->setModel(&model);
        view->resize(480, 640);
        model.apply(query->result());
        view->show();
        QCoreApplication::processEvents();
    }

    // A write to one listed row (the change every open list hears about).
    void changeOneRow()
    {
        Statement(store.db.ready(), "UPDATE catalog_entries SET data_json = ? WHERE uuid = ?")
            .bindAll(QStringLiteral("{\"round\":%1}").arg(++m_round), uuidOf(kChangedRow))
            .run();
        store.db.notify();
    }

    // A write elsewhere: the query runs again and finds its rows as they were.
    void changeNothing() { store.db.notify(); }

    void insertOneRow()
    {
        Statement(store.db.ready(),
                  "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                  "VALUES (?, 'bench', ?, 'Homebrew', '{}', 1)")
            .bindAll(QStringLiteral("added-%1").arg(m_round + 1),
                     QStringLiteral("Entry 00002 added %1").arg(m_round + 1))
            .run();
        ++m_round;
        store.db.notify();
    }

    double refreshSeconds()
    {
        const qint64 start = threadNs();
        store.settle();
        return double(threadNs() - start) / 1e9;
    }

    double viewSeconds()
    {
        const qint64 start = threadNs();
        model.apply(query->result());
        m_modelNs += threadNs() - start;
        ++m_updates;
        // The view's layout (on a zero timer) and its repaint.
        QCoreApplication::processEvents();
        return double(threadNs() - start) / 1e9;
    }

    void report(benchmark::State& state) const
    {
        if (m_updates > 0)
            state.counters["model_us"] = double(m_modelNs) / 1e3 / double(m_updates);
    }

    test::OpenStore store;
    std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>> query;
    LiveListModel<CatalogEntry> model{catalogRecipe()};
    std::unique_ptr<ListRowView> view;

private:
    void fill()
    {
        sqlite3* db = store.db.ready();
        execSql(db, "BEGIN");
        const QString data =
            QStringLiteral("{\"desc\":\"%1\",\"level\":3}").arg(QString(160, QLatin1Char('d')));
        for (int row = 0; row < kRows; ++row)
            Statement(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                          "VALUES (?, 'bench', ?, 'SRD', ?, 0)")
                .bindAll(uuidOf(row), QStringLiteral("Entry %1").arg(row, 5, 10, QLatin1Char('0')), data)
                .run();
        execSql(db, "COMMIT");
        store.db.notify();
        store.settle();
    }

    int m_round = 0;
    qint64 m_modelNs = 0;
    qint64 m_updates = 0;
};

void BM_RefreshOneChangedRow(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) {
        scene.changeOneRow();
        state.SetIterationTime(scene.refreshSeconds());
    }
}

void BM_ViewOneChangedRow(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.changeOneRow();
        scene.store.settle();
        state.SetIterationTime(scene.viewSeconds());
    }
    scene.report(state);
}

void BM_RefreshNothingChanged(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) {
        scene.changeNothing();
        state.SetIterationTime(scene.refreshSeconds());
    }
}

void BM_ViewNothingChanged(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.changeNothing();
        scene.store.settle();
        state.SetIterationTime(scene.viewSeconds());
    }
    scene.report(state);
}

void BM_ViewInsertOne(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.insertOneRow();
        scene.store.settle();
        state.SetIterationTime(scene.viewSeconds());
    }
    scene.report(state);
}

// The first delivery into a shown, empty list and the view's first layout and paint, with
// the heap this adds (the query's own result, whose texts the rows share, left out; so is
// the window's backing store, there before the rows came).
void BM_Fill(benchmark::State& state)
{
    Scene scene(false);
    double modelBytes = 0;
    double viewBytes = 0;
    for (auto _ : state) {
        auto model = std::make_unique<LiveListModel<CatalogEntry>>(catalogRecipe());
        auto view = std::make_unique<ListRowView>();
        view->resize(480, 640);
        view->setModel(model.get());
        view->show();
        QCoreApplication::processEvents();
        malloc_trim(0);
        const std::size_t before = heapInUse();
        const qint64 start = threadNs();
        model->apply(scene.query->result());
        const std::size_t withModel = heapInUse();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(threadNs() - start) / 1e9);
        modelBytes = double(withModel - before);
        viewBytes = double(heapInUse() - withModel);
        view.reset();
        model.reset();
    }
    state.counters["model_bytes_per_row"] = modelBytes / kRows;
    state.counters["view_bytes_per_row"] = viewBytes / kRows;
    state.counters["bytes_per_row"] = (modelBytes + viewBytes) / kRows;
}

} // namespace

BENCHMARK(BM_RefreshOneChangedRow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewOneChangedRow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshNothingChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewNothingChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewInsertOne)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
