// The character creator over a catalog of 5,000 homebrew races, classes and backgrounds of
// about 1 KB each (so every picker holds some 1,700 names), with the program's theme.
//
// "LevelKeystroke" is one key typed into the Level field (the combat values derived again and
// the step brought up to date in place), "PlainKeystroke" the same key in a plain text field
// of an ordinary dialog of the same width: the first must stay within three times the second.
// "StepChange" is one move between the first two steps, "SourcePill" one change of the
// reference-list filter (the three pickers offered their lists again); each, like a
// keystroke, must stay within a frame (16 ms) of interface-thread work. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_character_creator
//   (ratios are steadier with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true)

#include "bench_container.h"
#include "features/characters/character_creator_dialog.h"
#include "features/characters/creator/character_creator_screen.h"
#include "features/characters/creator/source_pills.h"
#include "screen_bench_main.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kEntries = 5000;

class Scene
{
public:
    Scene()
    {
        const test::WindowStore db(fakes.container.read(databaseProvider).get());
        const QString document = QStringLiteral("{\"desc\":\"%1\"}").arg(QString(1000, QLatin1Char('d')));
        const QString kinds[] = {QStringLiteral("race"), QStringLiteral("class"),
                                 QStringLiteral("background")};
        sqlite3_exec(db.ready(), "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kEntries; ++i)
            db.addHomebrew(document, kinds[i % 3],
                           QStringLiteral("Entry %1").arg(i, 4, 10, QLatin1Char('0')));
        sqlite3_exec(db.ready(), "COMMIT", nullptr, nullptr, nullptr);
        test::letEventsArrive(db);

        window.resize(1280, 800);
        window.show();
        creator = showCharacterCreator(&window, fakes.container);
        settle();
        CharacterCreatorScreenState& form = creator->state();
        form.name = QStringLiteral("Bench");
        form.className = QStringLiteral("Wizard");
        form.race = QStringLiteral("Elf");
        form.background = QStringLiteral("Sage");
        form.alignment = QStringLiteral("True Neutral");
        level = creator->findChild<AppTextField*>(QStringLiteral("creatorLevel"))->lineEdit();
        level->setFocus();
        settle();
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

    bench::BenchContainer fakes;
    QWidget window;
    CharacterCreatorScreen* creator = nullptr;
    QLineEdit* level = nullptr;
};

// Types a digit and takes it back, one keystroke per half.
void typeAndErase(benchmark::State& state, QLineEdit* field)
{
    field->setFocus();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(field, typed ? Qt::Key_Backspace : Qt::Key_2);
        typed = !typed;
        Scene::settle();
    }
}

void BM_LevelKeystroke(benchmark::State& state)
{
    Scene scene;
    typeAndErase(state, scene.level);
}
BENCHMARK(BM_LevelKeystroke)->Unit(benchmark::kMicrosecond);

void BM_PlainKeystroke(benchmark::State& state)
{
    Scene scene; // the same catalog and window, the creator closed
    scene.creator->cancel();
    Scene::settle();
    AppTextFieldOptions options;
    options.label = QStringLiteral("Level");
    options.initialValue = QStringLiteral("1");
    auto* field = new AppTextField(options);
    auto* dialog = new AppDialog(QStringLiteral("Plain"), field, CharacterCreatorScreen::kMaxWidth, true);
    dialog->open(&scene.window);
    Scene::settle();
    typeAndErase(state, field->lineEdit());
    dialog->closeDialog();
}
BENCHMARK(BM_PlainKeystroke)->Unit(benchmark::kMicrosecond);

void BM_StepChange(benchmark::State& state)
{
    Scene scene;
    int step = 0;
    for (auto _ : state) {
        step = 1 - step;
        scene.creator->goTo(step);
        Scene::settle();
    }
}
BENCHMARK(BM_StepChange)->Unit(benchmark::kMicrosecond);

void BM_SourcePill(benchmark::State& state)
{
    Scene scene;
    auto* pills = scene.creator->findChild<creator::SourcePills*>(QStringLiteral("creatorSources"));
    bool homebrew = false;
    for (auto _ : state) {
        homebrew = !homebrew;
        emit pills->changed(homebrew ? QStringLiteral("homebrew") : QStringLiteral("srd"));
        Scene::settle();
    }
}
BENCHMARK(BM_SourcePill)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
