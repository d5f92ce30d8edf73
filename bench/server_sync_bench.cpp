// A push of the reference account and its pull, through the real server program on
// loopback with the client's own RemoteApi, against the client's applyRemotePull of the
// same snapshot in the same run. The aim: push + pull within three times the apply.
//
// Argument: the size of the account in percent of the reference account.

#include "data/app_database.h"
#include "data/remote_api.h"

#include "reference_account.h"
#include "server/server_process.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

using namespace rurevuru;
using namespace rurevuru::bench;

namespace {

template <typename T> T await(const QFuture<T>& future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return future.result();
}

// The snapshot's lists as push entries.
Json pushPayloadOf(const Json& snapshot)
{
    Json payload = Json::object();
    for (const char* list : {"characters", "campaigns", "npcs", "calendar_sessions"}) {
        Json entries = Json::array();
        for (Json entry : snapshot[list]) {
            entry.erase("created_at");
            entry["op"] = "upsert";
            entries.push_back(std::move(entry));
        }
        payload[list] = std::move(entries);
    }
    return payload;
}

// One server program for the whole run, with one signed-in account.
struct Server
{
    server::test::ServerProcess process;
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
    const Json payload = pushPayloadOf(snapshot(Sizes(int(state.range(0)))));
    for (auto _ : state)
        benchmark::DoNotOptimize(await(api().push(payload)));
}

void BM_ServerPull(benchmark::State& state)
{
    if (Server::instance().token.isEmpty()) {
        state.SkipWithError("the server program did not start");
        return;
    }
    await(api().push(pushPayloadOf(snapshot(Sizes(int(state.range(0)))))));
    std::size_t rows = 0;
    for (auto _ : state)
        rows = await(api().pull())["characters"].size();
    state.counters["characters"] = double(rows);
}

void BM_ClientApplyRemotePull(benchmark::State& state)
{
    const Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    store.db.applyRemotePull(data);
    for (auto _ : state)
        store.db.applyRemotePull(data);
}

} // namespace

BENCHMARK(BM_ClientApplyRemotePull)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerPush)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerPull)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
