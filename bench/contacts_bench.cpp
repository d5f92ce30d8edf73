// The contacts page with 500 contacts, each with campaigns and sheets in its connections,
// open in a desktop-sized window in the program's theme.
//
// "Star" is one toggleContactFavorite with every update it causes (the contact moves to
// the favourites at the top and back), against the same write with contactsProvider
// watched by a bare listener: the page may cost at most twice the bare case. "Narrow" and
// "Widen" are one keystroke in the filter that hides most rows and the one that brings
// them back; each must stay within a frame (16 ms). "OpenFromSidebar" opens the page as a click
// in the sidebar does, over the account the real program is measured on (150 contacts): the
// longest single turn of the opening (turn_ms; the bound is 6.5 ms here), the click's own turn
// and the interface thread's CPU for the whole opening (the shared page's openings are in
// bench_shared_page). Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_contacts

#include "bench_container.h"
#include "data/json/json_util.h"
#include "features/contacts/contacts_screen.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kContacts = 500;

Json contactsSnapshot(int count)
{
    Json contacts = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        contacts.push_back(
            Json{{"uuid", "u" + n},
                 {"username", "player" + n},
                 {"is_favorite", i % 10 == 0},
                 {"is_saved", i % 3 == 0},
                 {"campaigns", Json::array({Json{{"uuid", "k" + n}, {"name", "Campaign " + n}},
                                            Json{{"uuid", "k-shared"}, {"name", "The Long Table"}}})},
                 {"shared_in", Json::array({Json{{"uuid", "c" + n}, {"name", "Sheet " + n}}})},
                 {"shared_out",
                  i % 2 ? Json::array() : Json::array({Json{{"uuid", "d" + n}, {"name", "Hero " + n}}})}});
    }
    return Json{{"contacts", contacts}};
}

class Scene
{
public:
    explicit Scene(bool page, int count = kContacts) : db(&container.read(databaseProvider).get())
    {
        db->applyRemotePull(contactsSnapshot(count));
        if (page) {
            window = std::make_unique<QWidget>();
            window->resize(1280, 900);
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            screen = new ContactsScreen(container, PageRoute{});
            layout->addWidget(screen);
            window->show();
        } else {
            // The bare listener reads each delivery and does nothing with it.
            list = &container.read(contactsProvider);
            QObject::connect(list, &StateValue::changed, list,
                             [this] { benchmark::DoNotOptimize(list->state().latest()); });
        }
        settle();
        // A contact in the middle of the list, not a favourite to start with.
        for (const Contact& contact : container.read(contactsProvider).state().latestOr({})) {
            if (contact.uuid == QLatin1String("u251"))
                target = contact;
        }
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

    void star()
    {
        db->toggleContactFavorite(target);
        target.isFavorite = !target.isFavorite;
        settle();
    }

    void key(Qt::Key key, char text = 0)
    {
        QLineEdit* edit = screen->filterField()->lineEdit();
        if (text)
            QTest::keyClick(edit, text);
        else
            QTest::keyClick(edit, key);
        QCoreApplication::processEvents();
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    test::WindowStorePointer db;
    Contact target;
    std::unique_ptr<QWidget> window;
    ContactsScreen* screen = nullptr;
    StreamValue<std::vector<Contact>>* list = nullptr;
};

void BM_StarWithBareListener(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.star();
}

void BM_StarWithPage(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.star();
}

// "7" keeps about one contact in five.
void BM_FilterKeystrokeNarrow(benchmark::State& state)
{
    Scene scene(true, int(state.range(0)));
    scene.screen->filterField()->lineEdit()->setFocus();
    for (auto _ : state) {
        scene.key(Qt::Key_7, '7');
        state.PauseTiming();
        scene.key(Qt::Key_Backspace);
        state.ResumeTiming();
    }
}

void BM_FilterKeystrokeWiden(benchmark::State& state)
{
    Scene scene(true, int(state.range(0)));
    scene.screen->filterField()->lineEdit()->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        scene.key(Qt::Key_7, '7');
        state.ResumeTiming();
        scene.key(Qt::Key_Backspace);
    }
}

void BM_OpenFromSidebar(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    {
        bench::PageOpening opening(fakes.container, {PageComponent::ContactsScreen});
        bench::timeOpenings(state, opening, QStringLiteral("/contacts"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

} // namespace

BENCHMARK(BM_OpenFromSidebar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StarWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_StarWithPage)->Unit(benchmark::kMicrosecond)->Iterations(200);
// 500 contacts, and 2,000 for a list far longer than most.
BENCHMARK(BM_FilterKeystrokeNarrow)->Unit(benchmark::kMillisecond)->Iterations(30)->Arg(kContacts)->Arg(2000);
BENCHMARK(BM_FilterKeystrokeWiden)->Unit(benchmark::kMillisecond)->Iterations(30)->Arg(kContacts)->Arg(2000);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
