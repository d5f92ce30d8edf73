// The session tools at the table: one "Create poll" with every update it causes (the write,
// the session list's delivery, the page's draw and paint), against the same write with
// sessionsProvider watched by a bare listener; and one keystroke in a catalog search row,
// which the other row follows. A session with 200 polls, 200 gifts, 100 links, 100 related
// entries, 50 handouts and 100 replies, the program's theme.
//
// Run it by hand, reading the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_session_tools --benchmark_repetitions=6
//       --benchmark_enable_random_interleaving=true   (on one line)

#include "bench_container.h"
#include "data/json/json_util.h"
#include "data/documents/session_hub_meta.h"
#include "features/sessions/catalog_search_row.h"
#include "features/sessions/gifts_card.h"
#include "features/sessions/polls_card.h"
#include "features/sessions/session_detail_screen.h"
#include "features/sessions/session_detail_screen_state.h"
#include "screen_bench_main.h"
#include "state/calendar_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace rurevuru;

namespace {

// Both write cases use this count, because each round adds a poll: the document goes from 200 to
// 500 polls in either case, and the two medians can be set against each other.
constexpr int kWrites = 300;

Json entry(const std::string& text)
{
    return json::parse(std::string_view(text));
}

std::string n(int i)
{
    return std::to_string(i);
}

SessionHubMeta toolsDocument()
{
    SessionHubMeta meta;
    // This member has no comma around it; each literal that appends it supplies the comma before
    // it and the closing brace after it. All entries share the one time.
    const std::string at = "\"at\":\"2025-01-01T12:00:00.000\"";
    for (int i = 0; i < 200; ++i) {
        meta.polls.push_back(
            entry("{\"type\":\"Food\",\"multi\":false,\"question\":\"Which tavern tonight, number " + n(i) +
                  "?\",\"options\":[\"The Broken Wheel\",\"The Drowned Bell\"]," + at + "}"));
        meta.gifts.push_back(entry("{\"character_uuid\":\"c1\",\"character_name\":\"Ash\",\"type\":\"Item\","
                                   "\"name\":\"Gift " +
                                   n(i) + "\",\"note\":\"A heavy key of black iron.\",\"to_sheet\":true," +
                                   at + "}"));
    }
    for (int i = 0; i < 100; ++i) {
        meta.links.push_back(
            entry("{\"kind\":\"npc\",\"uuid\":\"n" + n(i) + "\",\"name\":\"Innkeeper " + n(i) + "\"}"));
        meta.related.push_back(entry("{\"label\":\"Place " + n(i) + "\",\"note\":\"appeared in\"}"));
        meta.starsReplies.push_back(entry("{\"author\":\"Player " + n(i) +
                                          "\",\"star\":\"The bridge fight.\",\"wish\":\"More puzzles.\"," +
                                          at + "}"));
    }
    for (int i = 0; i < 50; ++i)
        meta.handouts.push_back(entry("{\"name\":\"map" + n(i) + ".png\",\"path\":\"/h/map" + n(i) +
                                      ".png\",\"caption\":\"Crypt\"}"));
    return meta;
}

// Decides whether the writes are seen by a listener with an empty callback or by the real session
// page.
enum class Page { none, shown };

// A store with a single session, whose document holds all the tools' entries, so the cost of a
// round lies in that document and not in a long list. createPoll() and keystrokes() use the page
// and need Page::shown; bareWrite() needs only the store and the scene's copy of the document.
class Scene
{
public:
    explicit Scene(Page page) : db(&fakes.container.read(databaseProvider).get())
    {
        target = db->createSession(std::nullopt, std::nullopt, QString(),
                                   Timestamp::fromDateTime(QDateTime(QDate(2025, 1, 1), QTime(19, 0))),
                                   QStringLiteral("Session"));
        meta = toolsDocument();
        SessionChanges changes;
        // The whole document travels in linksJson, while linkCount is the number of links alone,
        // here 100.
        changes.linksJson = meta.encode();
        changes.linkCount = std::int64_t(meta.links.size());
        db->updateSession(target.id, target.uuid, std::nullopt, changes);
        // Lets the events of the create and the update through before anything watches, so that
        // the listener or the page starts from the finished document.
        test::letEventsArrive(*db);

        if (page == Page::none) {
            listener = std::make_unique<QObject>();
            // The empty callback keeps the provider watched without drawing anything, which gives
            // the page's case its baseline.
            fakes.container.watch(sessionsProvider, listener.get(), [] {});
        } else {
            PageRoute route;
            route.params.uuid = target.uuid;
            // The screen has no parent and is shown as a window of its own, so the scene owns it
            // through the pointer and must delete it before the container.
            session = std::make_unique<SessionDetailScreen>(fakes.container, route);
            session->resize(1280, 900);
            session->show();
        }
        settle();
    }

    ~Scene()
    {
        // The page and the listener were set up on the container, so they go before its teardown,
        // with a settle() between to run what their removal queued.
        session.reset();
        listener.reset();
        settle();
        fakes.container.teardown();
    }

    // Delivers the store's events before running the event loop, so the updates and paints they
    // cause are finished when the timed round ends.
    void settle()
    {
        test::letEventsArrive(*db);
        QCoreApplication::processEvents();
    }

    // Has the same members as the polls of toolsDocument(), with the time read from the fake
    // clock, so that a bare write encodes the same kind of entry as the rest.
    Json poll()
    {
        Json entry = Json::object();
        entry["type"] = "Decision";
        entry["multi"] = false;
        entry["question"] = "Where next?";
        entry["options"] = Json::array({"Dungeon", "Tavern", "Travel north"});
        entry["at"] = fakes.clock.localNow().toIso().toStdString();
        return entry;
    }

    // The write a "Create poll" makes, without a page.
    void bareWrite()
    {
        // The new poll stays at the front of meta, so the next round encodes it again together
        // with all the earlier ones: 201 polls in the first round, 500 in the last.
        meta.polls.insert(meta.polls.begin(), poll());
        SessionChanges changes;
        changes.linksJson = meta.encode();
        changes.linkCount = std::int64_t(meta.links.size());
        db->updateSession(target.id, target.uuid, std::nullopt, changes);
        settle();
    }

    // The question is put straight into the page's state, which keeps typing out of the measured
    // time. It is set anew before every create(), so a round does not depend on what the one
    // before left in the field.
    void createPoll()
    {
        session->screenState().setText(SessionField::pollQuestion, QStringLiteral("Where next?"));
        session->pollsCard()->create();
        settle();
    }

    // One key typed into the first search row, then taken back: two keystrokes.
    void keystrokes()
    {
        // This is the gifts card's row. The event loop runs after each key so that the two changes
        // are handled apart and not merged into one repaint, and the backspace leaves the text as
        // it was for the next round.
        QLineEdit* edit = session->giftsCard()->searchRow()->queryField()->lineEdit();
        QTest::keyClick(edit, Qt::Key_A);
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }

    // Must stay declared before db, whose initialiser reads the store from this container; as the
    // first member it also outlives the others.
    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    CalendarSession target;
    SessionHubMeta meta;
    std::unique_ptr<QObject> listener;
    // Null in a scene made with Page::none, where only listener is set.
    std::unique_ptr<SessionDetailScreen> session;
};

void BM_UpdateWithBareListener(benchmark::State& state)
{
    Scene scene(Page::none);
    for (auto _ : state)
        scene.bareWrite();
}

void BM_CreatePoll(benchmark::State& state)
{
    Scene scene(Page::shown);
    for (auto _ : state)
        scene.createPoll();
}

void BM_SearchKeystrokePair(benchmark::State& state)
{
    Scene scene(Page::shown);
    // The field gets the focus once, outside the loop, because keystrokes() sends its keys without
    // setting it.
    scene.session->giftsCard()->searchRow()->queryField()->lineEdit()->setFocus();
    for (auto _ : state)
        scene.keystrokes();
}

} // namespace

BENCHMARK(BM_UpdateWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(kWrites);
BENCHMARK(BM_CreatePoll)->Unit(benchmark::kMicrosecond)->Iterations(kWrites);
// One iteration is a key and its backspace, so 400 iterations are 800 keystrokes, and the time for
// a single one is about half of what is reported.
BENCHMARK(BM_SearchKeystrokePair)->Unit(benchmark::kMicrosecond)->Iterations(400);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
