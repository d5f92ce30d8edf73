// The session page at the table: one "Send private note" with every update it causes (the
// write, the session list's delivery, the page's draw and paint), against the same write
// with sessionsProvider watched by a bare listener; and one repaint of the running timer.
// A session document of about 100 KB (200 safety messages, 100 polls, 100 gifts, 50 links),
// the calendar with 2,000 events beneath the page, the program's theme.
//
// "OpenFromHub" opens a session of the account the real program is measured on as its Notes
// button in a campaign's sessions does: turn_ms is the opening's longest turn (the bound is
// 6.5 ms), click_ms the click's own turn.
//
// Run it by hand, reading the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_session_page --benchmark_repetitions=6
//       --benchmark_enable_random_interleaving=true   (on one line)

#include "bench_container.h"
#include "page_opening.h"
#include "data/json/json_util.h"
#include "data/documents/session_hub_meta.h"
#include "features/calendar/calendar_screen.h"
#include "features/sessions/safety_tools_card.h"
#include "features/sessions/session_detail_screen.h"
#include "features/sessions/table_timer_card.h"
#include "screen_bench_main.h"
#include "state/calendar_providers.h"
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

// The Scene constructor spreads these sessions over three years, so a day holds one or two; the
// one at index 1000 becomes the session under test.
constexpr int kEvents = 2000;
// Shared by the bare write and the send, because each round makes the document one message longer.
// With the same count both cases go from 200 to 500 safety messages and stay comparable.
constexpr int kSends = 300;

Json entry(const std::string& text)
{
    return json::parse(std::string_view(text));
}

// About 100 KB of document.
SessionHubMeta largeDocument()
{
    // The lists are filled in memory only; the Scene constructor encodes the result and writes it
    // to the store.
    SessionHubMeta meta;
    const std::string note(150, 'n');
    // The index added to the text keeps each note different. 100 + i % 900 always has three
    // digits, so the fraction stays a valid count of milliseconds: i = 0 gives .100 and i = 199
    // gives .299.
    for (int i = 0; i < 200; ++i)
        meta.safety.push_back(entry("{\"signal\":\"Pause\",\"note\":\"" + note + std::to_string(i) +
                                    "\",\"at\":\"2025-01-01T12:00:00." + std::to_string(100 + i % 900) +
                                    "\"}"));
    for (int i = 0; i < 100; ++i)
        meta.polls.push_back(
            entry("{\"type\":\"Food\",\"multi\":false,\"question\":\"Which tavern tonight, number " +
                  std::to_string(i) +
                  "?\",\"options\":[\"The Broken Wheel\",\"The Drowned Bell\",\"Mother Ash's\"],"
                  "\"at\":\"2025-01-01T12:00:00.000\"}"));
    for (int i = 0; i < 100; ++i)
        meta.gifts.push_back(entry("{\"character_uuid\":\"00000000-0000-4000-8000-000000000001\","
                                   "\"character_name\":\"Ash\",\"type\":\"Item\",\"name\":\"Gift " +
                                   std::to_string(i) +
                                   "\",\"note\":\"A heavy key of black iron, cold to the touch.\","
                                   "\"to_sheet\":true,\"at\":\"2025-01-01T12:00:00.000\"}"));
    // 10 + i runs from 10 to 59, always two digits, so that the last group of the uuid keeps its
    // twelve characters.
    for (int i = 0; i < 50; ++i)
        meta.links.push_back(entry("{\"kind\":\"npc\",\"uuid\":\"00000000-0000-4000-8000-0000000001" +
                                   std::to_string(10 + i) + "\",\"name\":\"Innkeeper " + std::to_string(i) +
                                   "\"}"));
    return meta;
}

// Chooses what watches the sessions while a case writes: none leaves only a listener with an empty
// callback, shown builds the real page.
enum class Page { none, shown };

// One store, one target session and either a listener or a page, built before the timed loop
// starts. send() and repaintTimer() go through the session pointer, so they need a scene made with
// Page::shown; bareWrite() works on the scene's own copy of the document.
class Scene
{
public:
    explicit Scene(Page page) : db(&fakes.container.read(databaseProvider).get())
    {
        const QDate first(2024, 1, 1);
        for (int i = 0; i < kEvents; ++i) {
            // The product comes before the division, so the whole-number result keeps its spread:
            // i = 1000 gives 1000 * 1095 / 2000 = 547 days, which is 2025-07-01, and the last
            // event falls on day 1094.
            const QDate day = first.addDays(qint64(i) * 3 * 365 / kEvents);
            const CalendarSession session = db->createSession(
                std::nullopt, std::nullopt, QString(), Timestamp::fromDateTime(QDateTime(day, QTime(19, 0))),
                QStringLiteral("Session %1").arg(i));
            // The target comes from the middle of the range, so the list has about as many
            // sessions before it as after it.
            if (i == kEvents / 2)
                target = session;
        }
        meta = largeDocument();
        SessionChanges changes;
        // linksJson carries the whole encoded document, safety messages, polls and gifts included,
        // while linkCount counts the links alone.
        changes.linksJson = meta.encode();
        changes.linkCount = std::int64_t(meta.links.size());
        db->updateSession(target.id, target.uuid, std::nullopt, changes);
        // The events of the setup are let through before a listener or page exists, so that
        // neither starts with the backlog of 2,000 creates.
        test::letEventsArrive(*db);

        if (page == Page::none) {
            listener = std::make_unique<QObject>();
            // The listener is the watch's context object and the callback does nothing, so a round
            // measures the write and its delivery without any drawing.
            fakes.container.watch(sessionsProvider, listener.get(), [] {});
        } else {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            // The stack owns both screens once they are added. Only its current widget is visible,
            // so the calendar stays alive and hidden beneath the session page, as it does in use.
            stack->addWidget(new CalendarScreen(fakes.container, PageRoute{}));
            PageRoute route;
            route.params.uuid = target.uuid;
            session = new SessionDetailScreen(fakes.container, route);
            stack->addWidget(session);
            stack->setCurrentWidget(session);
            stack->show();
        }
        settle();
    }

    ~Scene()
    {
        // The screens and the listener go first because they were set up on the container;
        // settle() then runs what their removal left in the queue, and the container is torn down
        // last.
        stack.reset();
        listener.reset();
        settle();
        fakes.container.teardown();
    }

    void settle()
    {
        // Store events come first and the event loop second, so that the layout and paint an event
        // asks for still fall inside the round that caused it.
        test::letEventsArrive(*db);
        QCoreApplication::processEvents();
    }

    // The write a send makes, without a page.
    void bareWrite()
    {
        Json message = Json::object();
        message["signal"] = "Ouch";
        message["note"] = "";
        message["at"] = fakes.clock.localNow().toIso().toStdString();
        // The message goes to the front and stays in meta, so each round encodes a slightly larger
        // document than the last. The link count stays at 50.
        meta.safety.insert(meta.safety.begin(), std::move(message));
        SessionChanges changes;
        changes.linksJson = meta.encode();
        changes.linkCount = std::int64_t(meta.links.size());
        db->updateSession(target.id, target.uuid, std::nullopt, changes);
        settle();
    }

    // Drives the card as a user would: the signal has to be chosen before send() can use it.
    // settle() is part of the timed work, since the page's answer to the write is what is
    // measured.
    void send()
    {
        session->safetyCard()->select(QStringLiteral("Ouch"));
        session->safetyCard()->send();
        settle();
    }

    // The fake clock moves on by a second first, so that a running timer has a new time to show.
    // Nothing is written to the store, so the event loop alone is enough here.
    void repaintTimer()
    {
        fakes.clock.advanceMillis(1000);
        session->timerCard()->refreshTime();
        QCoreApplication::processEvents();
    }

    // Must stay declared before db, which the constructor initialises from this container; being
    // first, it is also destroyed last.
    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    CalendarSession target;
    SessionHubMeta meta;
    std::unique_ptr<QObject> listener;
    std::unique_ptr<QStackedWidget> stack;
    // Owned by stack and valid only until that is reset; null in a scene made with Page::none.
    SessionDetailScreen* session = nullptr;
};

void BM_UpdateWithBareListener(benchmark::State& state)
{
    Scene scene(Page::none);
    for (auto _ : state)
        scene.bareWrite();
}

void BM_SendPrivateNote(benchmark::State& state)
{
    Scene scene(Page::shown);
    for (auto _ : state)
        scene.send();
}

void BM_RunningTimerRepaint(benchmark::State& state)
{
    Scene scene(Page::shown);
    // The timer is started and its updates settled before the loop, so that the rounds hold only
    // the ticks.
    scene.fakes.container.read(pinsTimerProvider).toggleRunning();
    scene.settle();
    for (auto _ : state)
        scene.repaintTimer();
}

void BM_OpenFromHub(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    {
        // The inner block ends the opening before the event loop runs once more and the container
        // is torn down, since the opening was made on that container.
        bench::PageOpening opening(fakes.container, {PageComponent::SessionDetailScreen});
        bench::timeOpenings(state, opening,
                            QStringLiteral("/calendar/sessions/") + QString::fromStdString(bench::id("ssssssss", 83)),
                            QStringLiteral("/campaigns"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

} // namespace

// With manual time the library reports what is handed to it for each iteration. The body has no
// loop of its own, so timeOpenings has to run the iterations and set their times.
BENCHMARK(BM_OpenFromHub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UpdateWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(kSends);
BENCHMARK(BM_SendPrivateNote)->Unit(benchmark::kMicrosecond)->Iterations(kSends);
// Each round advances the fake clock by a second, so the timer runs through 400 seconds in one
// case.
BENCHMARK(BM_RunningTimerRepaint)->Unit(benchmark::kMicrosecond)->Iterations(400);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
