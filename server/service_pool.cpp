#include "service_pool.h"

#include "sqlite_storage.h"

#include <algorithm>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rurevuru::server {

namespace {

// The values a large body was read into are many small blocks, which the allocator keeps
// for reuse after they are freed: hundreds of MiB after a dense push. They are handed back
// here, on the worker, after its reply went on its way; the event loop allocates from a
// heap of its own, so it does not wait meanwhile (done on the loop, this stalled it by tens
// of milliseconds). One worker at a time: a second would find little left to hand back.
void handBackFreedMemory()
{
#if defined(__GLIBC__)
    static std::atomic<bool> handingBack{false};
    if (handingBack.exchange(true))
        return;
    ::malloc_trim(0);
    handingBack = false;
#endif
}

} // namespace

void ServicePool::handBackLater()
{
    // Not on a worker of the pool: a request never waits for this.
    QThreadPool::globalInstance()->start([] { handBackFreedMemory(); });
}

struct ServicePool::Lane
{
    std::unique_ptr<SqliteStorage> storage;
    std::unique_ptr<Service> service;
};

ServicePool::ServicePool(const QString& databasePath, const ServiceConfig& config, int workers)
{
    const auto writerGate = std::make_shared<WriterGate>();
    for (int i = 0; i < workers; ++i) {
        auto lane = std::make_unique<Lane>();
        lane->storage =
            std::make_unique<SqliteStorage>(databasePath, SqliteStorage::kBusyTimeoutMs, writerGate);
        lane->service = std::make_unique<Service>(*lane->storage, config);
        m_free.push_back(lane.get());
        m_lanes.push_back(std::move(lane));
    }
    // Half the workers, and one at least; with a single worker nothing can be kept free.
    m_largeWorkers = std::max(1, workers / 2);
    m_threads.setMaxThreadCount(workers);
    // A worker thread keeps its lane's connection warm; it is never worth ending.
    m_threads.setExpiryTimeout(-1);
}

ServicePool::~ServicePool()
{
    m_threads.waitForDone();
}

ServicePool::Lane* ServicePool::take()
{
    std::unique_lock guard(m_lock);
    m_laneFreed.wait(guard, [this] { return !m_free.empty(); });
    Lane* lane = m_free.back();
    m_free.pop_back();
    return lane;
}

void ServicePool::giveBack(Lane* lane)
{
    {
        std::lock_guard guard(m_lock);
        m_free.push_back(lane);
    }
    m_laneFreed.notify_one();
}

// A large request writes after the small ones waiting to write: a sign-in beside several
// large pushes waits for the one write under way alone.
void ServicePool::runLarge(const Task& task)
{
    const WriterGate::Large large;
    task();
}

void ServicePool::startLarge(Task task)
{
    {
        std::lock_guard guard(m_lock);
        if (m_largeRunning >= m_largeWorkers) {
            m_largeWaiting.push_back(std::move(task));
            return;
        }
        ++m_largeRunning;
    }
    m_threads.start([this, task = std::move(task)] {
        runLarge(task);
        largeDone();
    });
}

// The next large request waiting takes the place of the one that ended.
void ServicePool::largeDone()
{
    Task next;
    {
        std::lock_guard guard(m_lock);
        if (m_largeWaiting.empty()) {
            --m_largeRunning;
            return;
        }
        next = std::move(m_largeWaiting.front());
        m_largeWaiting.pop_front();
    }
    m_threads.start([this, next = std::move(next)] {
        runLarge(next);
        largeDone();
    });
}

void ServicePool::submit(ServiceRequest request, QObject* context,
                         std::function<void(const ServiceReply&)> done)
{
    const bool large = request.body.size() > kMaxSmallBodyBytes;
    Task task = [this, request = std::move(request), context, done = std::move(done)]() mutable {
        Lane* lane = take();
        ServiceReply reply;
        try {
            reply = lane->service->handle(request);
        } catch (...) {
            reply = ServiceReply::failure(500, "The server could not complete the request.");
        }
        // A small push may have read large stored texts after it (its pictures' check).
        const bool handBack = request.body.size() >= kLargeBytes || lane->service->takeLargeRead();
        giveBack(lane);
        // The body is let go before the reply is: a large push holds it no longer than its work.
        request = ServiceRequest();
        QMetaObject::invokeMethod(
            context, [done, reply = std::move(reply)] { done(reply); }, Qt::QueuedConnection);
        if (handBack)
            handBackFreedMemory();
    };
    if (large)
        startLarge(std::move(task));
    else
        m_threads.start(std::move(task));
}

void ServicePool::checkSession(QByteArray token, QObject* context,
                               std::function<void(const SessionCheck&)> done)
{
    m_threads.start([this, token = std::move(token), context, done = std::move(done)] {
        Lane* lane = take();
        SessionCheck check;
        try {
            check.account = lane->service->sessionAccount(token).value_or(QString());
            check.answered = true;
        } catch (...) {
        }
        giveBack(lane);
        QMetaObject::invokeMethod(
            context, [done, check] { done(check); }, Qt::QueuedConnection);
    });
}

} // namespace rurevuru::server
