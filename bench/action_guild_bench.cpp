// The action guild over N homebrew items and N spells, with the program's theme, for N = 8
// and N = 500.
//
// "HubTap" opens the Spells hub and the Weapons hub by turns with a tap on the map (the fan
// laid out and repainted, the panel refilled with every entry); with 500 of each it must
// stay within twice the cost with 8. "PinTap" pins and unpins an option on the map of the
// open Spells hub, and "FilterKeystroke" types one key into the option filter and takes it
// back (every hub counted again). Each must stay within a frame (16 ms) of interface-thread
// work. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_action_guild
//   (ratios are steadier with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true)

#include "bench_container.h"
#include "features/characters/guild/action_guild_screen.h"
#include "features/characters/guild/guild_map.h"
#include "features/characters/guild/guild_panel.h"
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
        sqlite3_exec(db.ready(), "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& kind : {QStringLiteral("item"), QStringLiteral("spell")}) {
            for (int i = 0; i < perKind; ++i)
                db.addHomebrew(QStringLiteral("{}"), kind,
                               QStringLiteral("%1 %2").arg(kind).arg(i, 3, 10, QLatin1Char('0')));
        }
        sqlite3_exec(db.ready(), "COMMIT", nullptr, nullptr, nullptr);
        test::letEventsArrive(db);

        window.resize(1500, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new ActionGuildScreen(fakes.container, PageRoute{});
        layout->addWidget(screen);
        window.show();
        settle();
        screen->setSource(QStringLiteral("homebrew"));
        screen->openHub(QStringLiteral("spell"));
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

    // A click on a part of the node no later node covers.
    bool tap(const QString& label)
    {
        const guild::GuildMapScene& scene = screen->map()->scene();
        for (const guild::MapNode& node : scene.nodes) {
            if (node.label != label)
                continue;
            const QRectF box = guild::guildNodeRect(node);
            for (double y = box.top() + 2; y < box.bottom(); y += 4) {
                for (double x = box.left() + 2; x < box.right(); x += 4) {
                    if (guild::nodeAt(scene, {x, y}) != &node)
                        continue;
                    ZoomViewport* viewport = screen->map()->viewport();
                    QTest::mouseClick(viewport->view()->viewport(), Qt::LeftButton, {},
                                      viewport->viewPointOf({x, y}));
                    return true;
                }
            }
        }
        return false;
    }

    bench::BenchContainer fakes;
    QWidget window;
    ActionGuildScreen* screen = nullptr;
    QLineEdit* filter = nullptr;
};

void BM_HubTap(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    bool spells = false;
    for (auto _ : state) {
        if (!scene.tap(spells ? QStringLiteral("Spells") : QStringLiteral("Weapons")))
            state.SkipWithError("no hub to tap");
        spells = !spells;
        Scene::settle();
    }
}
BENCHMARK(BM_HubTap)->Arg(8)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_PinTap(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        if (!scene.tap(QStringLiteral("spell 003")))
            state.SkipWithError("no option to tap");
        Scene::settle();
    }
}
BENCHMARK(BM_PinTap)->Arg(8)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FilterKeystroke(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    scene.filter->setFocus();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(scene.filter, typed ? Qt::Key_Backspace : Qt::Key_0);
        typed = !typed;
        Scene::settle();
    }
}
BENCHMARK(BM_FilterKeystroke)->Arg(8)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
