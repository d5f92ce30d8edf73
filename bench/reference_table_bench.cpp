// The reference screen's table of homebrew monsters with 5,000 entries of about 1 KB of
// document each, beside the seed catalog, open in a desktop-sized window in the program's
// theme.
//
// "Keystroke" is one character typed into the table's filter (filter, sort and a page of
// 50 drawn) and "KeystrokeBack" the one that brings every row back; "Star" is one
// toggleCatalogFavorite as the row's star makes it with every update it causes. Each must stay
// within a frame (16 ms). "OpenCatalog" opens the catalog hub as the sidebar's click does, on
// the account the real program is measured on: the CPU until the page has settled (the
// benchmark's time), the longest single turn in it (turn_ms, median of the iterations, and
// turn_max_ms; the bound is 6.5 ms here) and the click's own turn (click_ms).
// "OpenTableFromHub" opens a catalog's table from the hub as a card's link does, and
// "BackToHub" the hub from a table, timed the same way; "OpenOtherTableFromHub" opens another
// catalog's table from the hub after a first one was shown (the table is made once and kept),
// and "OpenEntryPage" an entry's page from its table, as the row menu's "Open page" does. Run
// by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_reference_table

#include "bench_container.h"
#include "data/json/json_util.h"
#include "features/reference/catalog_table_page.h"
#include "features/reference/reference_screen.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "ui/list_row_view.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kMonsters = 5000;

QString monsterDocument(int i)
{
    Json data = Json::object();
    data["ac"] = 10 + i % 12;
    data["hp"] = std::to_string(5 + i % 200) + " (" + std::to_string(1 + i % 20) + "d8)";
    data["attack"] = "Claw. Melee Weapon Attack: +" + std::to_string(i % 9) + " to hit, reach 5 ft.";
    std::string notes;
    while (notes.size() < 900)
        notes += "A creature of the deep places that hunts by night and sleeps by day. ";
    data["notes"] = notes;
    return json::dumpCompactQ(data);
}

class Scene
{
public:
    Scene() : db(&container.read(databaseProvider).get())
    {
        for (int i = 0; i < kMonsters; ++i)
            db->addHomebrew(monsterDocument(i), QStringLiteral("monster"),
                            QStringLiteral("Monster %1").arg(i));
        window = std::make_unique<QWidget>();
        window->resize(1280, 900);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new ReferenceScreen(
            container,
            PageRoute{{}, Location::parse(QStringLiteral("/reference?filter=homebrew&kind=monster"))});
        layout->addWidget(screen);
        window->show();
        settle();
        table = screen->tablePage();
    }

    ~Scene()
    {
        window.reset();
        settle();
        container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void key(Qt::Key key, char text = 0)
    {
        QLineEdit* edit = table->filterField()->lineEdit();
        if (text)
            QTest::keyClick(edit, text);
        else
            QTest::keyClick(edit, key);
        // The page is drawn as part of the keystroke.
        window->repaint();
    }

    // The write the row's star makes, with the delivery and the page's update it causes.
    void star()
    {
        const QString uuid = table->shownRows().keyAt(3);
        db->toggleCatalogFavorite(uuid, table->state().isFavorite(uuid));
        settle();
        window->repaint();
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    test::WindowStorePointer db;
    std::unique_ptr<QWidget> window;
    ReferenceScreen* screen = nullptr;
    CatalogTablePage* table = nullptr;
};

// "7" keeps about one monster in five.
void BM_Keystroke(benchmark::State& state)
{
    Scene scene;
    scene.table->filterField()->lineEdit()->setFocus();
    for (auto _ : state) {
        scene.key(Qt::Key_7, '7');
        state.PauseTiming();
        scene.key(Qt::Key_Backspace);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(scene.table->state().rows().size());
}

void BM_KeystrokeBack(benchmark::State& state)
{
    Scene scene;
    scene.table->filterField()->lineEdit()->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        scene.key(Qt::Key_7, '7');
        state.ResumeTiming();
        scene.key(Qt::Key_Backspace);
    }
}

void BM_SortByColumn(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.table->toggleSort(QStringLiteral("hp"));
        scene.window->repaint();
    }
}

void BM_Star(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.star();
    state.counters["starred"] = double(scene.table->state().favorites().size());
}

void BM_OpenCatalog(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    bench::PageOpening opening(fakes.container, {PageComponent::ReferenceScreen});
    bench::timeOpenings(state, opening, QStringLiteral("/reference"));
}

// A card's link on the hub opens a catalog's table in the same page; its back button (or the
// sidebar) brings the hub back.
void BM_OpenTableFromHub(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    bench::PageOpening opening(fakes.container, {PageComponent::ReferenceScreen});
    bench::timeOpenings(state, opening, QStringLiteral("/reference?filter=srd&kind=spell"),
                        QStringLiteral("/reference"));
}

void BM_BackToHub(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    bench::PageOpening opening(fakes.container, {PageComponent::ReferenceScreen});
    bench::timeOpenings(state, opening, QStringLiteral("/reference"),
                        QStringLiteral("/reference?filter=srd&kind=spell"));
}

void BM_OpenOtherTableFromHub(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    bench::PageOpening opening(fakes.container, {PageComponent::ReferenceScreen});
    const QString first = QStringLiteral("/reference?filter=srd&kind=monster");
    const QString other = QStringLiteral("/reference?filter=srd&kind=spell");
    std::vector<bench::PageOpening::Turns> runs;
    for (int warm = 0, n = int(state.max_iterations) + 1; warm < n; ++warm) {
        opening.makeShell(first);
        opening.show(QStringLiteral("/reference"));
        bench::PageOpening::settle();
        runs.push_back(opening.open(other));
    }
    // The first opening pays for what the program has warm by then.
    runs.erase(runs.begin());
    std::size_t run = 0;
    for (auto _ : state)
        state.SetIterationTime(runs[run++ % runs.size()].cpu);
    bench::reportOpenings(state, std::move(runs));
}

void BM_OpenEntryPage(benchmark::State& state)
{
    bench::BenchContainer fakes;
    const test::WindowStore db(fakes.container.read(databaseProvider).get());
    bench::fillReferenceAccount(db);
    auto spells = db.watchCatalog(QStringLiteral("spell"), QString());
    spells->start();
    const QString uuid = spells->result().at(0).uuid;
    bench::PageOpening opening(fakes.container,
                               {PageComponent::ReferenceScreen, PageComponent::CatalogEntryRoutePage});
    bench::timeOpenings(state, opening, QStringLiteral("/reference/entry/") + uuid + QStringLiteral("?filter=srd&kind=spell"),
                        QStringLiteral("/reference?filter=srd&kind=spell"));
}

} // namespace

BENCHMARK(BM_OpenCatalog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenTableFromHub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BackToHub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenOtherTableFromHub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenEntryPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Star)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
