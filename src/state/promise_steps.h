#pragma once

#include "data/store/futures.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <exception>
#include <memory>

namespace rurevuru::steps {

// The steps the session's chains of requests are made of: a promise settled by hand, a
// step run once a future has settled however it ended, and a promise settled as a future.
using VoidPromise = std::shared_ptr<QPromise<void>>;

inline VoidPromise startedPromise()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

inline void fail(const VoidPromise& promise, const std::exception_ptr& failure)
{
    promise->setException(failure);
    promise->finish();
}

template <typename T, typename Next> void afterwards(QFuture<T> future, QObject* context, Next next)
{
    futures::whenSettled(
        future, context, [next](auto&&...) mutable { next(); },
        [next](const std::exception_ptr&) mutable { next(); });
}

inline void forward(QFuture<void> future, QObject* context, const VoidPromise& promise)
{
    futures::whenSettled(
        future, context, [promise] { promise->finish(); },
        [promise](const std::exception_ptr& failure) { fail(promise, failure); });
}

} // namespace rurevuru::steps
