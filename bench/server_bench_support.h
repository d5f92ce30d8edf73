#pragma once

// What the benches that talk to a running local server share: waiting for a request's future
// and queueing a whole account in the outbox.

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "reference_account.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <type_traits>
#include <utility>

namespace rurevuru::bench {

// Runs the event loop until the future is done, sleeping while nothing happens: a loop that
// only polls would add its own spinning to the client's time. The result is taken out of the
// future, as the program takes a pull's (a copy of a whole account is the bench's own cost).
template <typename T> T await(QFuture<T> future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        // A future done before the watcher saw it still reports through the loop.
        loop.exec();
    }
    if constexpr (!std::is_void_v<T>)
        return future.takeResult();
}

// Queues every record of the snapshot's pushed lists in the outbox, as edits made offline
// would, in one transaction.
inline void queueAll(AppDatabase& db, const Json& snapshot)
{
    Statement(db.ready(), "BEGIN").step();
    for (const auto& [list, type] :
         {std::pair{"characters", "character"}, std::pair{"campaigns", "campaign"}, std::pair{"npcs", "npc"},
          std::pair{"calendar_sessions", "calendar_session"}})
        for (const Json& entry : snapshot[list])
            db.enqueueOutbox(QString::fromLatin1(type),
                             QString::fromStdString(entry["uuid"].get<std::string>()));
    Statement(db.ready(), "COMMIT").step();
}

} // namespace rurevuru::bench
