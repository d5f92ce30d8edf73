#pragma once

#include "service.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace rurevuru::server {

class SqliteStorage;

// Answers requests on a few worker threads, so that no request holds up the event loop
// and the others. Each worker has a service over its own connection to the one database
// file: readers run side by side (WAL), writers one at a time.
class ServicePool
{
public:
    ServicePool(const QString& databasePath, const ServiceConfig& config, int workers);
    ~ServicePool();
    ServicePool(const ServicePool&) = delete;
    ServicePool& operator=(const ServicePool&) = delete;

    // Runs the request on a worker; `done` runs on the thread of `context` with the reply.
    // `context` must outlive the requests, or call waitForDone() before it goes.
    void submit(ServiceRequest request, QObject* context, std::function<void(const ServiceReply&)> done);

    // What a look at a token's session found.
    struct SessionCheck
    {
        bool answered = false; // false: the storage could not tell
        QString account;       // the uuid of the account whose session is open; empty: none
    };

    // Looks the session of a token up on a worker; `done` runs on the thread of `context`.
    void checkSession(QByteArray token, QObject* context, std::function<void(const SessionCheck&)> done);

    void waitForDone() { m_threads.waitForDone(); }

private:
    struct Lane;

    Lane* take();
    void giveBack(Lane* lane);

    std::vector<std::unique_ptr<Lane>> m_lanes;
    std::vector<Lane*> m_free;
    std::mutex m_lock;
    std::condition_variable m_laneFreed;
    QThreadPool m_threads;
};

} // namespace rurevuru::server
