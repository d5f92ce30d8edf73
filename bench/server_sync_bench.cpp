// A push of the reference account and its pull, through the real server program on
// loopback, against the client's applyRemotePull of the same snapshot in the same run. The
// push is the client's whole flush (SyncController) of an outbox that names every record of
// the account: reading the records, encoding them, the pushes it splits them into, and the
// outbox rows it clears. The pull is the client's RemoteApi reading the whole account. The
// aim: push + pull within a few times the first apply (into an empty store).
//
// --percent=N sizes the account in percent of the reference account (100 when not given);
// bench/server_sync_bench.sh runs 50, 100 and 200, each in a process of its own, and prints
// how each doubling scales. --server=PATH runs another build of the server program (an
// older one, for a comparison).

#include "data/remote/login_result.h"
#include "data/remote/remote_api.h"
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "data/sync/sync_controller.h"

#include "reference_account.h"
#include "server_bench_support.h"
#include "server/server_process.h"
#include "support/fake_dev_log.h"
#include "support/fake_timer_source.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace rurevuru;
using namespace rurevuru::bench;

namespace {

QString serverProgram;

// One server program for the whole run, with one signed-in account.
struct Server
{
    server::test::ServerProcess process{serverProgram};
    QString token;

    static Server& instance()
    {
        static Server server;
        return server;
    }

private:
    Server()
    {
        const QString password =
            process.addAccount(QStringLiteral("bench@example.test"), QStringLiteral("bench"));
        if (password.isEmpty() || !process.start())
            return;
        token = await(RemoteApi(process.siteRoot() + QStringLiteral("/api/desktop/"))
                          .login(QStringLiteral("bench"), password))
                    .token;
    }
};

// The server's own time for the last `count` requests of a kind, from its log lines
// ("POST push 200 123 ms"): what is left of the round trip is the client's and the wire's.
double serverMillis(const char* line, int count)
{
    const QList<QByteArray> lines = Server::instance().process.log().split('\n');
    double total = 0;
    int seen = 0;
    for (qsizetype i = lines.size() - 1; i >= 0 && seen < count; --i) {
        if (!lines[i].startsWith(line))
            continue;
        total += lines[i].mid(qsizetype(std::strlen(line))).split(' ').value(0).toDouble();
        ++seen;
    }
    return seen == 0 ? 0 : total / seen;
}

// Processor time in ms used so far by this process (every thread) and the server program: on
// a busy machine the real time of a case is mostly the wait for a processor.
double processorMillis()
{
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    double total = ms(own.ru_utime) + ms(own.ru_stime);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Server::instance().process.processId()));
    if (stat.open(QIODevice::ReadOnly)) {
        // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            total += double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 /
                     double(sysconf(_SC_CLK_TCK));
    }
    return total;
}

// Adds the processor time `timed` takes to `spent`.
template <typename Timed> void counted(double& spent, Timed timed)
{
    const double before = processorMillis();
    timed();
    spent += processorMillis() - before;
}

void reportProcessor(benchmark::State& state, double spent)
{
    state.counters["cpu_ms"] = spent / double(std::max<std::int64_t>(1, state.iterations()));
}

RemoteApi api()
{
    Server& server = Server::instance();
    return RemoteApi(server.process.siteRoot() + QStringLiteral("/api/desktop/"), server.token);
}

void BM_ServerPush(benchmark::State& state)
{
    if (Server::instance().token.isEmpty()) {
        state.SkipWithError("the server program did not start");
        return;
    }
    Server& server = Server::instance();
    const Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    store.db.applyRemotePull(data);
    test::FakeDevLog log;
    test::FakeTimerSource timers;
    SyncController::Sources sources;
    sources.readApiEnv = [] { return ApiEnv::local; };
    sources.readToken = [&server] { return server.token; };
    sources.siteRoots.local = server.process.siteRoot();
    SyncController sync(store.db, store.folder, sources, log, timers);
    int pushes = 0;
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queueAll(store.db, data);
        const int before = int(server.process.log().count("POST push 200 "));
        state.ResumeTiming();
        counted(spent, [&] { await(sync.flush()); });
        state.PauseTiming();
        pushes += int(server.process.log().count("POST push 200 ")) - before;
        if (store.outboxCount() != 0) {
            state.SkipWithError("the flush left rows in the outbox");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["pushes"] = double(pushes) / double(std::max<std::int64_t>(1, state.iterations()));
    // The server's time summed over the pushes of one flush.
    state.counters["server_ms"] = serverMillis("POST push 200 ", pushes) * state.counters["pushes"];
    reportProcessor(state, spent);
}

void BM_ServerPull(benchmark::State& state)
{
    if (Server::instance().token.isEmpty()) {
        state.SkipWithError("the server program did not start");
        return;
    }
    {
        test::OpenStore store;
        const Json data = snapshot(Sizes(int(state.range(0))));
        store.db.applyRemotePull(data);
        queueAll(store.db, data);
        test::FakeDevLog log;
        test::FakeTimerSource timers;
        SyncController::Sources sources;
        sources.readApiEnv = [] { return ApiEnv::local; };
        sources.readToken = [] { return Server::instance().token; };
        sources.siteRoots.local = Server::instance().process.siteRoot();
        SyncController sync(store.db, store.folder, sources, log, timers);
        await(sync.flush());
    }
    std::size_t rows = 0;
    double spent = 0;
    for (auto _ : state)
        counted(spent, [&] { rows = await(api().pull())["characters"].size(); });
    state.counters["characters"] = double(rows);
    state.counters["server_ms"] = serverMillis("GET pull 200 ", int(state.iterations()));
    reportProcessor(state, spent);
}

// The apply of a snapshot the store already holds: the periodic pull that brings nothing new.
void BM_ClientApplyRemotePull(benchmark::State& state)
{
    const Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    store.db.applyRemotePull(data);
    double spent = 0;
    for (auto _ : state)
        counted(spent, [&] { store.db.applyRemotePull(data); });
    reportProcessor(state, spent);
}

// The apply into an empty store: the first pull on a device, which push + pull is set against.
void BM_ClientFirstApplyRemotePull(benchmark::State& state)
{
    const Json data = snapshot(Sizes(int(state.range(0))));
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            test::OpenStore store;
            state.ResumeTiming();
            counted(spent, [&] { store.db.applyRemotePull(data); });
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    reportProcessor(state, spent);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Our own arguments leave the list before Google Benchmark reads it.
    int percent = 100;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--server=", 9) == 0)
            serverProgram = QString::fromLocal8Bit(argv[i] + 9);
        else if (std::strncmp(argv[i], "--percent=", 10) == 0)
            percent = std::atoi(argv[i] + 10);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (percent <= 0) {
        std::fprintf(stderr, "--percent wants a positive whole number\n");
        return 1;
    }
    for (auto* bench :
         {benchmark::RegisterBenchmark("BM_ClientApplyRemotePull", BM_ClientApplyRemotePull),
          benchmark::RegisterBenchmark("BM_ClientFirstApplyRemotePull", BM_ClientFirstApplyRemotePull),
          benchmark::RegisterBenchmark("BM_ServerPush", BM_ServerPush),
          benchmark::RegisterBenchmark("BM_ServerPull", BM_ServerPull)})
        // The same number of rounds at every size: left to choose, the library runs a small
        // account's case many times and a large one's once, so that only the large one is
        // timed on memory the process has not touched yet, and the sizes stop comparing.
        bench->Arg(percent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
