#pragma once

#include "data/sync/sync_controller.h"
#include "data/sync/sync_test_support.h"
#include "support/fake_dev_log.h"
#include "support/fake_server.h"
#include "support/fake_timer_source.h"

#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace rurevuru::test {

using namespace std::chrono_literals;

inline QFuture<void> doneFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

struct SyncFixture : SyncStore
{
    FakeServer server;
    FakeDevLog log;
    FakeTimerSource timers;
    // The limits of the exchanges, which elapse only when a test moves these timers.
    FakeTimerSource limits;
    static constexpr std::chrono::milliseconds kReceive{500};
    FakeUser user;
    QString token;
    std::unique_ptr<SyncController> sync;
    std::vector<bool> onlineReports;
    QStringList notices;
    std::vector<SyncNotice> told;
    QString account = QStringLiteral("account-ada");
    int pulls = 0;

    SyncFixture()
    {
        EXPECT_TRUE(server.start());
        user = server.service().addUser("ada@example.com", "ada", "pw");
        token = server.service().issueToken(user.uuid);
        makeSync();
    }

    // A controller as the program makes one at start.
    void makeSync()
    {
        SyncController::Sources sources;
        sources.readApiEnv = [] { return ApiEnv::local; };
        sources.readToken = [this] { return token; };
        sources.readAccount = [this] { return account; };
        sources.siteRoots = server.siteRoots();
        sources.remoteOptions.standard = {300ms, 400ms, kReceive};
        sources.remoteOptions.timers = &limits;
        sync = std::make_unique<SyncController>(*db, folder, sources, log, timers);
        sync->onOnlineChanged = [this](bool online) { onlineReports.push_back(online); };
        sync->onNotice = [this](const SyncNotice& notice) {
            notices << notice.text;
            told.push_back(notice);
        };
        sync->onPushed = [this] {
            ++pulls;
            return doneFuture();
        };
    }

    void queueCharacter(const QString& uuid)
    {
        addCharacter(uuid, uuid);
        db->enqueueOutbox("character", uuid);
    }
    // Lets the flush that a timer started run to its end. A flush of a thousand rows takes
    // a sanitizer build on a busy machine close to three seconds: the wait allows more.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !sync->flushing(); }, 10000);
    }
    bool finish(QFuture<void> flush)
    {
        return QTest::qWaitFor([&] { return flush.isFinished(); }, 3000);
    }
    void elapse(std::chrono::milliseconds by)
    {
        timers.advance(by);
        EXPECT_TRUE(settle());
    }
    // As elapse, for a flush whose exchange with `endpoint` gets no whole reply: once the
    // server has the request and the client waits on the reply, its limit elapses.
    void elapseStalling(std::chrono::milliseconds by, const QString& endpoint)
    {
        timers.advance(by);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !server.requestsTo(endpoint).isEmpty() &&
                       limits.pendingIntervals() == std::vector<std::int64_t>{kReceive.count()};
            },
            3000));
        limits.advance(kReceive);
        EXPECT_TRUE(settle());
    }
    QStringList endpoints() const
    {
        QStringList names;
        for (const RecordedRequest& request : server.requests())
            names << request.endpoint;
        return names;
    }
    QStringList pushedUuids(int index = -1) const
    {
        const QList<RecordedRequest> pushes = server.requestsTo("push");
        QStringList uuids;
        if (pushes.isEmpty())
            return uuids;
        const Json payload = pushes.at(index < 0 ? pushes.size() - 1 : index).json();
        for (const Json& entry : json::member(payload, "characters"))
            uuids << QString::fromStdString(entry["uuid"].get<std::string>());
        return uuids;
    }
};

// Every character of every push, in order.
inline QStringList everyPushedUuid(const SyncFixture& s)
{
    QStringList uuids;
    for (int i = 0; i < s.server.requestsTo("push").size(); ++i)
        uuids << s.pushedUuids(i);
    return uuids;
}

} // namespace rurevuru::test
