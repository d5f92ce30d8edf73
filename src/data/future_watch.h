#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <utility>

namespace rurevuru::futures {

// Calls fn(future) on context's thread once the future has settled, and never once
// context is gone: the watcher is context's child and dies with it. Unlike
// QFuture::then(context, ...), a context destroyed before the future settles is fine.
template <typename T, typename Fn> void onSettled(QFuture<T> future, QObject* context, Fn fn)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, fn = std::move(fn)]() mutable {
                         watcher->deleteLater();
                         // Moved out first: fn may destroy context, and the watcher with it.
                         Fn call = std::move(fn);
                         call(watcher->future());
                     });
    watcher->setFuture(std::move(future));
}

} // namespace rurevuru::futures
