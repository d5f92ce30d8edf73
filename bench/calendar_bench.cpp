// The calendar beneath an open session page, as a session log's edit reaches it: one
// updateSession with every update it causes, against the same write with sessionsProvider
// watched by a bare listener; one month step of the calendar on screen, and one choice of a scope
// chip (a campaign's, then All again). 2,000 events over three years, 50 campaigns, the
// program's theme.
//
// "OpenFromSidebar" opens the calendar as a click in the sidebar does, over the account the real
// program is measured on (1,000 sessions in 100 campaigns), its lists held as the dashboard
// holds them: the longest single turn of the opening (turn_ms; the bound is 6.5 ms here), the
// click's own turn and the interface thread's CPU for the whole opening (page_opening.h).
//
// Run it by hand, reading the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_calendar --benchmark_repetitions=6
//       --benchmark_enable_random_interleaving=true   (on one line)

#include "bench_container.h"
#include "features/calendar/calendar_screen.h"
#include "features/sessions/session_detail_screen.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

constexpr int kEvents = 2000;
constexpr int kCampaigns = 50;
constexpr int kEdits = 400;

enum class Page { none, beneath, shown };

class Scene
{
public:
    explicit Scene(Page page) : db(&fakes.container.read(databaseProvider).get())
    {
        std::vector<Campaign> campaigns;
        for (int i = 0; i < kCampaigns; ++i)
            campaigns.push_back(db->createCampaign(QStringLiteral("Campaign %1").arg(i), QString()));
        campaignUuid = campaigns[1].uuid;
        // Three years around the fake clock's 1 January 2025, about one event a day at 19:00.
        const QDate first(2024, 1, 1);
        for (int i = 0; i < kEvents; ++i) {
            const QDate day = first.addDays(qint64(i) * 3 * 365 / kEvents);
            const std::optional<QString> campaign =
                i % 5 == 0 ? std::nullopt
                           : std::optional<QString>(campaigns[std::size_t(i % kCampaigns)].uuid);
            const CalendarSession session = db->createSession(
                campaign, std::nullopt, QString(), Timestamp::fromDateTime(QDateTime(day, QTime(19, 0))),
                QStringLiteral("Session %1").arg(i));
            if (i == kEvents / 2)
                target = session;
        }
        test::letEventsArrive(*db);

        if (page == Page::none) {
            // The same deliveries, heard by a listener that does nothing with them.
            listener = std::make_unique<QObject>();
            fakes.container.watch(sessionsProvider, listener.get(), [] {});
        } else {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            calendar = new CalendarScreen(fakes.container, PageRoute{});
            stack->addWidget(calendar);
            if (page == Page::beneath) {
                PageRoute route;
                route.params.uuid = target.uuid;
                auto* session = new SessionDetailScreen(fakes.container, route);
                stack->addWidget(session);
                stack->setCurrentWidget(session);
            }
            stack->show();
        }
        settle();
    }

    ~Scene()
    {
        stack.reset();
        listener.reset();
        settle();
        fakes.container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        QCoreApplication::processEvents();
    }

    // A session log's write: new notes for one event.
    void write()
    {
        SessionChanges changes;
        changes.notes = QStringLiteral("Notes %1").arg(++m_edits);
        db->updateSession(target.id, target.uuid, std::nullopt, changes);
        settle();
    }

    void stepMonth()
    {
        if (++m_steps % 2)
            calendar->nextMonth();
        else
            calendar->previousMonth();
        // Layout and paint run in the event loop after the step.
        QCoreApplication::processEvents();
    }

    // A click on a scope chip: a campaign's, then All's.
    void toggleScope()
    {
        calendar->setScope(++m_toggles % 2 ? campaignUuid : QStringLiteral("all"));
        QCoreApplication::processEvents();
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    CalendarSession target;
    QString campaignUuid;
    std::unique_ptr<QObject> listener;
    std::unique_ptr<QStackedWidget> stack;
    CalendarScreen* calendar = nullptr;

private:
    int m_edits = 0;
    int m_steps = 0;
    int m_toggles = 0;
};

void BM_WriteWithBareListener(benchmark::State& state)
{
    Scene scene(Page::none);
    for (auto _ : state)
        scene.write();
}

void BM_WriteWithCalendarBeneathSession(benchmark::State& state)
{
    Scene scene(Page::beneath);
    for (auto _ : state)
        scene.write();
}

void BM_MonthStep(benchmark::State& state)
{
    Scene scene(Page::shown);
    for (auto _ : state)
        scene.stepMonth();
}

void BM_ScopeToggle(benchmark::State& state)
{
    Scene scene(Page::shown);
    for (auto _ : state)
        scene.toggleScope();
}

void BM_OpenFromSidebar(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    QObject holder;
    fakes.container.watch(campaignsProvider, &holder, [] {});
    fakes.container.watch(sessionsProvider, &holder, [] {});
    fakes.container.watch(pinsProvider, &holder, [] {});
    {
        bench::PageOpening opening(fakes.container, {PageComponent::CalendarScreen});
        bench::timeOpenings(state, opening, QStringLiteral("/calendar"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

} // namespace

BENCHMARK(BM_OpenFromSidebar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(kEdits);
BENCHMARK(BM_WriteWithCalendarBeneathSession)->Unit(benchmark::kMicrosecond)->Iterations(kEdits);
BENCHMARK(BM_MonthStep)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_ScopeToggle)->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
