#pragma once

#include "data/store/sqlite_statement.h"
#include "state/session_providers.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"

#include <QTest>

namespace rurevuru::test {

// The screen fixture with the few helpers the sign-in and public pages' tests share.
class ScreenRig : public ScreenFixture
{
protected:
    // Signed out, in a window of this size, on the location when one is given.
    void start(int width = 1440, int height = 900, const QString& location = {})
    {
        startSignedOut();
        resizeWindow(width, height);
        if (!location.isEmpty())
            go(location);
    }

    template <typename Page> Page* page() const { return qobject_cast<Page*>(currentPage()); }
    QString path() const { return currentPath(); }
    bool waitFor(const std::function<bool()>& done, int limitMs = 10000)
    {
        const bool ok = waitUntil(done, limitMs);
        settle();
        return ok;
    }
    int requestsTo(const QString& endpoint) const { return int(server.requestsTo(endpoint).size()); }

    FakeUser addAlice() { return server.service().addUser("alice@example.com", "alice", "secret pw"); }

    std::int64_t count(const char* sql) const
    {
        Statement statement(connection(), sql);
        return statement.step() ? statement.column(0).toInt() : -1;
    }
};

} // namespace rurevuru::test
