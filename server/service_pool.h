#pragma once

#include "service.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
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
    // `context` must outlive the requests, or call waitForDone() before it goes. Requests
    // with a large body take long (a parse of tens of megabytes, then its write): at most
    // largeWorkers() of them run at once and the others wait their turn, so that sign-ins,
    // small pushes and pulls always find a worker.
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

    // Memory freed by a large request or reply is handed back to the system, off the event
    // loop; called by the event loop when a large reply was sent or dropped.
    static void handBackLater();
    // What a request or reply takes at least for that to be worth it.
    static constexpr qint64 kLargeBytes = 1024 * 1024;

    int largeWorkers() const { return m_largeWorkers; }

private:
    struct Lane;
    using Task = std::function<void()>;

    Lane* take();
    void giveBack(Lane* lane);
    void startLarge(Task task);
    static void runLarge(const Task& task);
    void largeDone();

    std::vector<std::unique_ptr<Lane>> m_lanes;
    std::vector<Lane*> m_free;
    std::mutex m_lock;
    std::condition_variable m_laneFreed;
    int m_largeWorkers = 1;
    int m_largeRunning = 0;
    std::deque<Task> m_largeWaiting; // under m_lock
    QThreadPool m_threads;
};

} // namespace rurevuru::server
