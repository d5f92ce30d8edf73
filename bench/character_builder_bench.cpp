// The character builder over 500 homebrew entries per hub kind (race, class, background,
// skill, item, spell), against the same page over 6 per kind, with the program's theme.
//
// "HubTap" is one tap on a hub of the map (the diagram laid out and repainted, the panel
// refilled with the hub's options), alternating between Race and Class; with 500 entries
// per kind it must stay within twice the cost with 6. "FilterKeystroke" is one key typed
// into the panel's option filter (and taken back on the next). Each must also stay within a
// frame (16 ms) of interface-thread work. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_character_builder
//   (ratios are steadier with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true)

#include "bench_container.h"
#include "features/characters/builder/builder_map.h"
#include "features/characters/builder/builder_panel.h"
#include "features/characters/builder/character_builder_screen.h"
#include "screen_bench_main.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"
#include "widgets/zoom_viewport.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace rurevuru;

namespace {

class Scene
{
public:
    explicit Scene(int perKind)
    {
        const test::WindowStore db(fakes.container.read(databaseProvider).get());
        const QString kinds[] = {QStringLiteral("race"),       QStringLiteral("class"),
                                 QStringLiteral("background"), QStringLiteral("skill"),
                                 QStringLiteral("item"),       QStringLiteral("spell")};
        const QString data = QStringLiteral(R"({"size":"Medium","speed":30,"hit_die":8,"ability":"dex",)"
                                            R"("subraces":[{"name":"First"},{"name":"Second"}]})");
        sqlite3_exec(db.ready(), "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& kind : kinds) {
            for (int i = 0; i < perKind; ++i)
                db.addHomebrew(data, kind, QStringLiteral("%1 %2").arg(kind).arg(i, 3, 10, QLatin1Char('0')));
        }
        sqlite3_exec(db.ready(), "COMMIT", nullptr, nullptr, nullptr);
        test::letEventsArrive(db);

        window.resize(1500, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new CharacterBuilderScreen(fakes.container, PageRoute{});
        layout->addWidget(screen);
        window.show();
        settle();
        screen->setSource(QStringLiteral("homebrew"));
        settle();
        filter = screen->panel()->filterField()->lineEdit();
    }

    ~Scene()
    {
        window.close();
        settle();
        fakes.container.teardown();
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void tapHub(const QString& label)
    {
        for (const builder::MapNode& node : screen->map()->scene().nodes) {
            if (node.label != label)
                continue;
            ZoomViewport* viewport = screen->map()->viewport();
            QTest::mouseClick(viewport->view()->viewport(), Qt::LeftButton, {},
                              viewport->viewPointOf(node.position));
            return;
        }
    }

    bench::BenchContainer fakes;
    QWidget window;
    CharacterBuilderScreen* screen = nullptr;
    QLineEdit* filter = nullptr;
};

void BM_HubTap(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    bool race = false;
    for (auto _ : state) {
        scene.tapHub(race ? QStringLiteral("Race") : QStringLiteral("Class"));
        race = !race;
        Scene::settle();
    }
    if (scene.screen->screenState().activeHub.isEmpty())
        state.SkipWithError("no hub opened");
}
BENCHMARK(BM_HubTap)->Arg(6)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FilterKeystroke(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    scene.filter->setFocus();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(scene.filter, typed ? Qt::Key_Backspace : Qt::Key_1);
        typed = !typed;
        Scene::settle();
    }
}
BENCHMARK(BM_FilterKeystroke)->Arg(6)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
