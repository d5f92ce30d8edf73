// The NPC register and the character list with long lists, as a user meets them: the first
// show of the page, the return to it after a save made on a page above it, one pin (and, on
// the character list, one star) toggled while it shows. Each case times the interface
// thread's whole work: the store's write and query, the page's update, layout and paint,
// until the page shows everything (rows summarised on workers included: the wait for them
// costs this thread nothing, and wall_ms shows it). 1,000 and 5,000 rows (lite NPC cards
// beside 100 NPC sheets; player characters with 4 KB sheets), a 1440 by 900 window, the
// program's theme. The first show is timed with the lists held (held:1, as in the program,
// where the shell's pins rail watches them from sign-in on and their rows are summarised on
// workers a moment after sign-in), held before their rows are summarised (held:2, a first
// show in that moment) and with the page starting them (held:0, the store's read of every
// row included). In held:0 and held:2 the first iteration summarises every row on workers,
// first_ms; the pages after it find the summaries kept. turn_ms is the longest single turn
// of the event loop in any timed step: the longest the window goes unanswered.
//
// Run it by hand and read the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_long_lists --benchmark_repetitions=5
//       (on one line)
//
// --first-open=characters (or npcs) times instead the first visit to that page in the running
// program, in a process that has shown nothing else: the program's window signed in as a
// cached account (1,000 characters, 300 NPCs), left alone for ten seconds after sign-in as a
// user would be (--click-after=MS for another moment), then the page asked for as its
// navigation asks. It prints the interface
// thread's CPU time until the page has settled (cpu_ms), the longest turn (turn_ms) and the
// wall time to the last drawing (paint_ms). Each sample needs a process of its own:
// bench/first_open_bench.sh runs them. --first-open=dashboard times the start itself: from the
// window's show on the cached account until the dashboard has drawn (cpu_ms, turn_ms).

#include "app/rurevuru_app.h"
#include "bench_container.h"
#include "bench_sheets.h"
#include "data/documents/lite_npc.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/store/sqlite_statement.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_screen.h"
#include "features/npcs/npc_row_summaries.h"
#include "features/npcs/npcs_screen.h"
#include "screen_bench_main.h"
#include "state/auth_controller.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"
#include "ui/async_state_view.h"

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace rurevuru;
using namespace rurevuru::bench;

namespace {

constexpr int kSheetNpcs = 100;

enum class Kind { npcs, characters };

QString cardDocument(int i)
{
    Json document = Json::object();
    document["npc_type"] = i % 3 == 0 ? "Villain" : "Ally";
    document["class_name"] = "Guard";
    document["race"] = "Human";
    document["ac"] = 10 + i % 8;
    document["hp"] = 5 + i % 40;
    document["hp_max"] = 45;
    document["description"] = std::string(200, char('a' + i % 26));
    return liteNpc::encode(document);
}

// About 4 KB: classes, race and background, notes and 20 changelog entries.
SheetData characterSheet(int index)
{
    return SheetData(bench::fourKilobyteSheet(index));
}

// The longest single turn of the event loop in a timed step: how long the window goes
// unanswered at worst (a frame is 16 ms), beside the step's whole work. A step's own code
// (a click's handler) is one turn; so is each pass of the event loop after it.
struct Turns
{
    bool timing = false;
    double longest = 0;
};
Turns turns;

template <typename Work> void turn(Work work)
{
    if (!turns.timing) {
        work();
        return;
    }
    const double start = threadSeconds();
    work();
    turns.longest = std::max(turns.longest, threadSeconds() - start);
}

void loopPass(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    turn([flags] { QCoreApplication::processEvents(flags); });
}

class Scene
{
public:
    Scene(Kind kind, int rows) : db(&fakes.container.read(databaseProvider).get()), m_kind(kind)
    {
        if (kind == Kind::npcs) {
            for (int i = 0; i < rows; ++i) {
                const Npc npc =
                    db->createNpc(QStringLiteral("Card %1").arg(i, 5, 10, QLatin1Char('0')), cardDocument(i));
                if (i == rows / 2)
                    m_card = npc;
            }
            for (int i = 0; i < kSheetNpcs; ++i) {
                SheetData sheet(Json{
                    {"overview",
                     {{"race", "Elf"}, {"classes", Json::array({Json{{"name", "Wizard"}, {"level", 5}}})}}}});
                db->createCharacter(true, QStringLiteral("Sheet %1").arg(i), sheet);
            }
        } else {
            for (int i = 0; i < rows; ++i) {
                SheetData sheet = characterSheet(i);
                const Character created = db->createCharacter(
                    false, QStringLiteral("Hero %1").arg(i, 5, 10, QLatin1Char('0')), sheet);
                if (i == rows / 2)
                    m_character = created;
                fakes.clock.advanceMillis(1000);
            }
            m_sheet = characterSheet(rows / 2);
        }
        settle();
        stack = std::make_unique<QStackedWidget>();
        stack->resize(1440, 900);
        above = new QWidget;
        stack->addWidget(above);
        stack->show();
        settle();
    }

    ~Scene()
    {
        closePage();
        stack.reset();
        m_holder.reset();
        settle();
        fakes.container.teardown();
    }

    void settle()
    {
        // Every change the store announced is delivered, and every live query has run.
        for (int round = 0; round < 1000 && db->deliveringEvent() < db->announcedEvents(); ++round)
            loopPass();
        // Pages render one turn after a delivery, and paint after that.
        loopPass();
        loopPass();
        loopPass();
        // Rows summarised on workers: this thread sleeps until they land, then renders.
        while (page && stateView()->face() == AsyncStateView::Face::loading)
            loopPass(QEventLoop::WaitForMoreEvents);
        // A long list's first rows come in the turns after its frame.
        while (page && fillingRows())
            loopPass();
        // A layout pass may post another (a list fitting its height to a new width): the
        // page has settled once a pass finds nothing more to do.
        for (int pass = 0; pass < 4; ++pass)
            loopPass();
    }

    // Watches the lists as the shell's pins rail does in the program, from sign-in on, and
    // if `summarise`, summarises their rows on workers as the program does a moment after.
    void holdLists(bool summarise)
    {
        const auto nothing = [] {};
        fakes.container.watch(pinsProvider, m_holder.get(), nothing);
        fakes.container.watch(charactersProvider, m_holder.get(), nothing);
        fakes.container.watch(sheetNpcsProvider, m_holder.get(), nothing);
        fakes.container.watch(campaignsProvider, m_holder.get(), nothing);
        fakes.container.watch(npcsProvider, m_holder.get(), nothing);
        settle();
        if (!summarise)
            return;
        if (m_kind == Kind::npcs)
            NpcsScreen::prepareSummaries(fakes.container);
        else
            CharactersScreen::prepareSummaries(fakes.container);
        while (summarising())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    bool summarising()
    {
        if (m_kind == Kind::characters)
            return fakes.container.read(characterSummariesProvider).cache().busy();
        return fakes.container.read(sheetNpcSummariesProvider).cache().busy() ||
               fakes.container.read(liteNpcSummariesProvider).cache().busy();
    }

    void openPage()
    {
        // Made in the stack that shows it, as the program's page stack makes its pages.
        turn([this] {
            page = m_kind == Kind::npcs
                       ? static_cast<QWidget*>(new NpcsScreen(fakes.container, PageRoute{}, stack.get()))
                       : new CharactersScreen(fakes.container, PageRoute{}, stack.get());
            stack->addWidget(page);
            stack->setCurrentWidget(page);
        });
        settle();
    }

    bool fillingRows() const
    {
        if (auto* characters = qobject_cast<CharactersScreen*>(page))
            return characters->fillingRows();
        auto* npcs = qobject_cast<NpcsScreen*>(page);
        return npcs != nullptr && npcs->fillingRows();
    }

    AsyncStateView* stateView() const
    {
        return m_kind == Kind::npcs ? static_cast<NpcsScreen*>(page)->stateView()
                                    : static_cast<CharactersScreen*>(page)->stateView();
    }

    void closePage()
    {
        if (!page)
            return;
        stack->setCurrentWidget(above);
        delete page;
        page = nullptr;
        settle();
    }

    // A save made on a page above the list: one row's shown values change.
    void saveOneRow()
    {
        if (m_kind == Kind::npcs) {
            Json document = liteNpc::decode(m_card.dataJson);
            document["ac"] = 10 + (++m_saves % 9);
            turn([&] { db->saveNpc(m_card, liteNpc::encode(document), m_card.name); });
        } else {
            m_sheet.overview()["background"] = (++m_saves % 2) ? "Sage" : "Acolyte";
            turn([this] { db->saveCharacter(m_character, m_sheet); });
        }
        settle();
    }

    void togglePin()
    {
        if (m_kind == Kind::npcs)
            turn([this] { db->togglePin(QStringLiteral("npc"), m_card.uuid); });
        else
            turn([this] { db->togglePin(QStringLiteral("character"), m_character.uuid); });
        settle();
    }

    void toggleStar()
    {
        turn([this] { db->toggleFavorite(*db->characterByUuid(m_character.uuid)); });
        settle();
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    std::unique_ptr<QStackedWidget> stack;
    QWidget* above = nullptr;
    QWidget* page = nullptr;

private:
    std::unique_ptr<QObject> m_holder = std::make_unique<QObject>();
    Kind m_kind;
    Npc m_card;
    Character m_character;
    SheetData m_sheet;
    int m_saves = 0;
};

// Times one step as the interface thread's CPU time, adds its wall time to `wall`, and
// keeps its longest turn in `turns`.
template <typename Step> double timed(Step step, double& wall)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadSeconds();
    turns.timing = true;
    step();
    turns.timing = false;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return threadSeconds() - cpu;
}

// Wall time per step, and the longest turn of any step: turn_ms.
void reportWall(benchmark::State& state, double wall)
{
    state.counters["wall_ms"] =
        1000 * wall / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["turn_ms"] = 1000 * turns.longest;
    turns.longest = 0;
}

void BM_FirstShow(benchmark::State& state)
{
    Scene scene(Kind(state.range(0)), int(state.range(1)));
    if (state.range(2))
        scene.holdLists(state.range(2) == 1);
    double wall = 0;
    double first = -1;
    for (auto _ : state) {
        const double cpu = timed([&] { scene.openPage(); }, wall);
        state.SetIterationTime(cpu);
        if (first < 0)
            first = cpu;
        scene.closePage();
    }
    reportWall(state, wall);
    // The first show summarises every row on workers; later pages find the summaries kept.
    state.counters["first_ms"] = 1000 * first;
}

// Back on the list after a save made above it: the list catches up and shows.
void BM_ReturnAfterSave(benchmark::State& state)
{
    Scene scene(Kind(state.range(0)), int(state.range(1)));
    scene.openPage();
    double wall = 0;
    for (auto _ : state) {
        scene.stack->setCurrentWidget(scene.above);
        scene.settle();
        scene.saveOneRow();
        state.SetIterationTime(timed(
            [&] {
                // The click that goes back is a turn of its own: the page renders in it.
                turn([&] { scene.stack->setCurrentWidget(scene.page); });
                scene.settle();
            },
            wall));
    }
    reportWall(state, wall);
}

void BM_Pin(benchmark::State& state)
{
    Scene scene(Kind(state.range(0)), int(state.range(1)));
    scene.openPage();
    double wall = 0;
    for (auto _ : state)
        state.SetIterationTime(timed([&] { scene.togglePin(); }, wall));
    reportWall(state, wall);
}

void BM_Star(benchmark::State& state)
{
    Scene scene(Kind::characters, int(state.range(0)));
    scene.openPage();
    double wall = 0;
    for (auto _ : state)
        state.SetIterationTime(timed([&] { scene.toggleStar(); }, wall));
    reportWall(state, wall);
}

} // namespace

// Arguments: the list (0 the NPC register, 1 the character list) and its rows; for the first
// show, held: 0 the page starts the lists, 1 they are held and their rows summarised, 2 they
// are held but not summarised yet (a first show in the moment after sign-in).
BENCHMARK(BM_FirstShow)
    ->ArgsProduct({{0, 1}, {1000, 5000}, {0, 1, 2}})
    ->ArgNames({"list", "rows", "held"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_ReturnAfterSave)
    ->ArgsProduct({{0, 1}, {1000, 5000}})
    ->ArgNames({"list", "rows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_Pin)
    ->ArgsProduct({{0, 1}, {1000, 5000}})
    ->ArgNames({"list", "rows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_Star)
    ->Arg(1000)
    ->Arg(5000)
    ->ArgNames({"rows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

namespace {

// The wall time of the last drawing of any widget.
class PaintClock final : public QObject
{
public:
    std::chrono::steady_clock::time_point last;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            last = std::chrono::steady_clock::now();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

template <typename Condition> bool loopUntil(Condition done)
{
    for (int pass = 0; pass < 20000 && !done(); ++pass)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

template <typename Store> bool busy(StateContainer& container, const Provider<Store>& store)
{
    return container.contains(store) && container.read(store).cache().busy();
}

// The cached account of a first open: 1,000 characters, 300 NPC cards, a signed-in user.
void fillCachedAccount(bench::BenchContainer& fakes)
{
    const test::WindowStore db(fakes.container.read(databaseProvider).get());
    {
        Transaction transaction(db.ready());
        for (int i = 0; i < 1000; ++i) {
            SheetData sheet = characterSheet(i);
            db.createCharacter(false, QStringLiteral("Hero %1").arg(i, 5, 10, QLatin1Char('0')), sheet);
        }
        for (int i = 0; i < 300; ++i)
            db.createNpc(QStringLiteral("Card %1").arg(i, 5, 10, QLatin1Char('0')), cardDocument(i));
        LocalUser user;
        user.uuid = QStringLiteral("bench-user");
        user.email = QStringLiteral("bench@localhost");
        user.username = QStringLiteral("bench");
        db.setSetting(QStringLiteral("auth_user_json"), json::dumpCompactQ(user.toJson()));
        transaction.commit();
    }
    fakes.tokens.write(QStringLiteral("bench-token"));
}

// The start of the program on a cached account, from the window's show until the dashboard
// has drawn and nothing more is drawn for several turns: the longest turn (the window's
// first paint, with every cache cold, is the costly one) and the thread's CPU time.
int firstDashboard()
{
    bench::BenchContainer fakes;
    fillCachedAccount(fakes);
    QMainWindow window;
    window.resize(1440, 900);
    RurevuruApp root(fakes.container, window);
    AuthController& auth = fakes.container.read(authProvider);
    RouterState& router = fakes.container.read(routerProvider);
    PaintClock paints;
    qApp->installEventFilter(&paints);
    const double cpu = threadSeconds();
    turns.timing = true;
    turn([&] { window.show(); });
    for (int quiet = 0, pass = 0; quiet < 6 && pass < 20000; ++pass) {
        const int before = paints.paints;
        loopPass(QEventLoop::AllEvents);
        const bool shown =
            !auth.isRestoring() && router.location().path == QStringLiteral("/") && paints.paints > 0;
        quiet = shown && paints.paints == before ? quiet + 1 : 0;
    }
    turns.timing = false;
    qApp->removeEventFilter(&paints);
    std::printf("page=dashboard cpu_ms=%.2f turn_ms=%.2f\n", 1000 * (threadSeconds() - cpu),
                1000 * turns.longest);
    return 0;
}

int firstOpen(const QString& list, int clickAfterMs)
{
    const bool npcs = list == QStringLiteral("npcs");
    bench::BenchContainer fakes;
    fillCachedAccount(fakes);

    QMainWindow window;
    window.resize(1440, 900);
    RurevuruApp root(fakes.container, window);
    window.show();
    AuthController& auth = fakes.container.read(authProvider);
    RouterState& router = fakes.container.read(routerProvider);
    // Signed in as the cached account once the restore finds no server.
    if (!loopUntil([&] { return !auth.isRestoring() && router.location().path == QStringLiteral("/"); })) {
        std::fprintf(stderr, "the dashboard did not show\n");
        return 1;
    }
    // The moments after sign-in, in steps of the program's timers; rows handed to workers
    // land before the clock moves on, as they would in the seconds of a real start.
    const auto summarising = [&fakes] {
        return busy(fakes.container, characterSummariesProvider) ||
               busy(fakes.container, sheetNpcSummariesProvider) ||
               busy(fakes.container, liteNpcSummariesProvider);
    };
    for (int at = 0; at < clickAfterMs; at += 50) {
        fakes.timers.advance(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
        loopUntil([&] { return !summarising(); });
    }

    PaintClock paints;
    qApp->installEventFilter(&paints);
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadSeconds();
    turns.timing = true;
    turn([&] { router.go(npcs ? QStringLiteral("/npcs") : QStringLiteral("/characters")); });
    AsyncStateView* view = nullptr;
    // Until the page shows its rows and nothing has been drawn for several turns.
    for (int quiet = 0, pass = 0; quiet < 6 && pass < 20000; ++pass) {
        const int before = paints.paints;
        loopPass(view != nullptr && view->face() == AsyncStateView::Face::loading
                     ? QEventLoop::WaitForMoreEvents
                     : QEventLoop::AllEvents);
        QWidget* page = root.routerHost()->currentPage();
        bool filling = false;
        if (auto* screen = qobject_cast<CharactersScreen*>(page)) {
            view = screen->stateView();
            filling = screen->fillingRows();
        } else if (auto* screen = qobject_cast<NpcsScreen*>(page)) {
            view = screen->stateView();
            filling = screen->fillingRows();
        }
        const bool settled =
            view != nullptr && view->isVisible() && view->face() != AsyncStateView::Face::loading && !filling;
        quiet = settled && paints.paints == before ? quiet + 1 : 0;
    }
    turns.timing = false;
    const double used = threadSeconds() - cpu;
    qApp->removeEventFilter(&paints);
    if (view == nullptr) {
        std::fprintf(stderr, "the page did not show\n");
        return 1;
    }
    std::printf("list=%s cpu_ms=%.2f turn_ms=%.2f paint_ms=%.2f\n", qPrintable(list), 1000 * used,
                1000 * turns.longest, std::chrono::duration<double, std::milli>(paints.last - start).count());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QString firstOpenList;
    int clickAfterMs = 10000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--first-open="))
            firstOpenList = QString::fromLatin1(argument.mid(int(qstrlen("--first-open="))));
        else if (argument.startsWith("--click-after="))
            clickAfterMs = argument.mid(int(qstrlen("--click-after="))).toInt();
    }
    if (!firstOpenList.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        if (firstOpenList == QStringLiteral("dashboard"))
            return firstDashboard();
        return firstOpen(firstOpenList, clickAfterMs);
    }
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
