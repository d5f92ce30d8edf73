// The export page with 200 characters (sheets of about 4 KB) on the Characters tab, open in a
// desktop-sized window in the program's theme.
//
// "Save" is one saveCharacter of a character elsewhere with every update it causes, against
// the same write with charactersProvider watched by a bare listener: the page's own share
// should be small next to the query's re-run. "Tick" (one row) and "SelectAll" (every row,
// then none) must each stay within a frame (16 ms). Run by hand:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_export_page

#include "bench_container.h"
#include "data/store/app_database.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/settings/export_checklist.h"
#include "features/settings/export_page.h"
#include "screen_bench_main.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/store_fixture.h"
#include "theme/theme_controller.h"
#include "ui/list_row_view.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kCharacters = 200;

// A sheet of about 4 KB: classes, a race and a long backstory.
SheetData sheetOf(int i)
{
    Json document = Json::object();
    document["overview"] = Json{{"classes", Json::array({Json{{"name", "Wizard"}, {"level", 1 + i % 20}}})},
                                {"race", "Elf"},
                                {"subrace", "High Elf"}};
    document["story"] = Json{{"backstory", std::string(3800, char('a' + i % 26))}};
    return SheetData(document);
}

class Scene
{
public:
    explicit Scene(bool page) : db(&container.read(databaseProvider).get())
    {
        for (int i = 0; i < kCharacters; ++i) {
            SheetData sheet = sheetOf(i);
            const Character made =
                db->createCharacter(false, QStringLiteral("Hero %1").arg(i, 3, 10, QChar('0')), sheet);
            if (i == kCharacters / 2)
                target = made;
        }
        if (page) {
            window = std::make_unique<QWidget>();
            window->resize(1280, 900);
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            screen = new ExportPage(container);
            layout->addWidget(screen);
            window->show();
        } else {
            list = &container.read(charactersProvider);
            QObject::connect(list, &StateValue::changed, list,
                             [this] { benchmark::DoNotOptimize(list->state().latest()); });
        }
        settle();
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
        // Pages update one turn after a delivery.
        QCoreApplication::processEvents();
    }

    void save()
    {
        SheetData sheet = sheetOf(++m_saves);
        db->saveCharacter(target, sheet);
        settle();
    }

    void click(QWidget* widget, const QPoint& at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    void tickRow()
    {
        ExportChecklist* list = screen->itemChecklist();
        click(list->view()->viewport(), list->rowRect(kCharacters / 2).center());
    }

    void selectAll() { click(screen->itemSelectAll(), QPoint(4, 4)); }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    AppDatabase* db;
    Character target;
    std::unique_ptr<QWidget> window;
    ExportPage* screen = nullptr;
    StreamValue<std::vector<Character>>* list = nullptr;

private:
    int m_saves = 0;
};

void BM_SaveWithBareListener(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.save();
}

void BM_SaveWithPage(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.save();
}

void BM_TickRow(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.tickRow();
}

void BM_SelectAll(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.selectAll();
}

// What one changed sheet costs the page at least: its meta line read from the new text.
void BM_CharacterMeta(benchmark::State& state)
{
    Character character;
    character.sheetJson = sheetOf(7).encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportPageState::characterMeta(character));
}

} // namespace

BENCHMARK(BM_CharacterMeta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_SaveWithPage)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_TickRow)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(60);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
