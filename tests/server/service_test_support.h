/*
 * Gives service tests a working Service over either kind of storage, with two accounts that each
 * have an open session. SetUp opens the storage, builds the service on it and adds the accounts; a
 * test may call openStorage again to act out a restart. Requests go in through call, and bodyOf
 * turns the replies into JSON.
 */
#pragma once

#include "server/memory_storage.h"
#include "server/service.h"
#include "server/sqlite_storage.h"
#include "support/fake_seams.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace rurevuru::server::test {

enum class StorageKind { memory, sqlite };

inline std::string storageName(const ::testing::TestParamInfo<StorageKind>& info)
{
    return info.param == StorageKind::memory ? "Memory" : "Sqlite";
}

// A service over the storage of the test's parameter, with two accounts and a fake clock.
class ServiceFixture : public ::testing::TestWithParam<StorageKind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        clock.setMicros(std::int64_t(1'735'732'800) * 1'000'000); // 2025-01-01T12:00:00Z
        openStorage();
        alice = service->addAccount(QStringLiteral("alice@example.test"), QStringLiteral("alice"),
                                    QStringLiteral("pw-a"));
        bob = service->addAccount(QStringLiteral("bob@example.test"), QStringLiteral("bob"),
                                  QStringLiteral("pw-b"));
        aliceToken = service->openSession(alice.uuid);
        bobToken = service->openSession(bob.uuid);
    }

    // Opens (again) the storage; for SQLite the same file, as a restarted server would.
    void openStorage()
    {
        // The service is built on a reference to the storage, so it has to go first.
        service.reset();
        storage.reset();
        if (GetParam() == StorageKind::memory)
            storage = std::make_unique<MemoryStorage>();
        else
            storage = std::make_unique<SqliteStorage>(folder.filePath(QStringLiteral("server.sqlite")));
        service = std::make_unique<Service>(
            *storage, ServiceConfig{QStringLiteral("http://127.0.0.1:1/r"), 1000}, &clock, &uuids);
    }

    // Body, token and query have the same type, so a swapped pair still compiles. A GET passes {}
    // as its body to reach the token.
    ServiceReply call(const char* method, const QString& endpoint, const QByteArray& body = {},
                      const QByteArray& token = {}, const QByteArray& query = {})
    {
        ServiceRequest request;
        request.method = method;
        request.inApi = true;
        request.endpoint = endpoint;
        request.query = query;
        request.bearerToken = token;
        request.body = body;
        return service->handle(request);
    }

    static Json bodyOf(const ServiceReply& reply)
    {
        // A body that is not JSON becomes a null value, so the comparison in the test fails
        // instead of the parsing.
        return json::tryParse(reply.body.toStdString()).value_or(Json());
    }

    // Members are destroyed in reverse order: the service goes before the storage, and both go
    // before the clock, the uuid source and the folder they use. Keep this order when adding
    // members.
    QTemporaryDir folder;
    rurevuru::test::FakeClock clock;
    rurevuru::test::FakeUuidSource uuids;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Service> service;
    AccountRecord alice;
    AccountRecord bob;
    QByteArray aliceToken;
    QByteArray bobToken;
};

} // namespace rurevuru::server::test
