// Fills an account of a running local server with the reference account at a size a real
// start is measured with (1,000 characters with 4 KB sheets, 300 NPC cards, 100 campaigns
// with hubs and encounters, 1,000 sessions, 150 contacts), so that the program itself can be
// timed signing in to it and starting on it (the turn logger of the interface thread, or
// anything else that watches the real program).
//   bench_server_account SITE_ROOT LOGIN PASSWORD [SHARES]
// With SHARES, the account also shares that many of its sheets, each with a player of its own
// (the shared page's list). SITE_ROOT is the server's "http://127.0.0.1:PORT/rurevuru"; the
// account is made first with the server program's own "add-account" command, which prints its
// password.
//   bench_server_account --choose-local
// chooses the local server in the store of the application-support folder the environment
// points at (HOME, XDG_DATA_HOME), as a user would on the sign-in page before signing in.

#include "data/remote/api_config.h"
#include "data/remote/login_result.h"
#include "data/remote/remote_api.h"
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "data/sync/sync_controller.h"

#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/uuid_source.h"
#include "reference_account.h"
#include "server_bench_support.h"
#include "support/fake_dev_log.h"
#include "support/fake_timer_source.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <algorithm>
#include <cstdio>

using namespace rurevuru;
using namespace rurevuru::bench;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--choose-local") {
        SystemAppSupportFolder folder;
        SystemClock clock;
        SystemUuidSource uuids;
        AppDatabase db(folder, clock, uuids);
        db.setSetting(QStringLiteral("api_env"), ApiConfig::nameOf(ApiEnv::local));
        db.close();
        return 0;
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s SITE_ROOT LOGIN PASSWORD [SHARES]\n", argv[0]);
        return 2;
    }
    const QString siteRoot = QString::fromLocal8Bit(argv[1]);
    const LoginResult login =
        await(RemoteApi(siteRoot + QStringLiteral("/api/desktop/"))
                  .login(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])));
    if (login.token.isEmpty()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    const Json data = bench::startAccount();
    test::OpenStore store;
    store.db.applyRemotePull(data);
    queueAll(store.db, data);
    test::FakeDevLog log;
    test::FakeTimerSource timers;
    SyncController::Sources sources;
    sources.readApiEnv = [] { return ApiEnv::local; };
    sources.readToken = [&login] { return login.token; };
    sources.siteRoots.local = siteRoot;
    SyncController sync(store.db, store.folder, sources, log, timers);
    await(sync.flush());
    const int shares = argc == 5 ? std::max(0, QByteArray(argv[4]).toInt()) : 0;
    const Json& characters = data["characters"];
    for (int i = 0; i < shares && std::size_t(i) < characters.size(); ++i) {
        store.db.queueShareSheet(
            QString::fromStdString(characters[std::size_t(i)]["uuid"].get<std::string>()),
            QStringLiteral("friend%1@example.test").arg(i),
            i % 3 == 0 ? QStringLiteral("edit") : QStringLiteral("view"));
    }
    if (shares > 0)
        await(sync.flush());
    if (store.outboxCount() != 0) {
        std::fprintf(stderr, "the server left %d changes unsent\n", int(store.outboxCount()));
        return 1;
    }
    std::printf("characters=%zu npcs=%zu campaigns=%zu shares=%d\n", data["characters"].size(),
                data["npcs"].size(), data["campaigns"].size(), shares);
    return 0;
}
