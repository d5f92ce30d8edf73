#pragma once

#include "data/store/models.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtDebug>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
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

// The text of a failure: an AuthException's message alone, else what() of the exception.
inline QString failureText(const std::exception_ptr& failure)
{
    if (!failure)
        return QString();
    try {
        std::rethrow_exception(failure);
    } catch (const AuthException& error) {
        return error.message;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure.");
    }
}

// The message of an AuthException; nothing for any other failure.
inline std::optional<QString> authMessage(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const AuthException& error) {
        return error.message;
    } catch (...) {
        return std::nullopt;
    }
}

inline QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

template <typename T> QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

template <typename T> QFuture<T> failed(std::exception_ptr failure)
{
    return QtFuture::makeExceptionalFuture<T>(std::move(failure));
}

// Runs ok (with the value, or with nothing for a void future) when the future succeeded,
// fail (with the failure) when it failed; on context's thread, and neither once context
// is gone. A value future cancelled without a result fails as "Request failed.", a cancelled void
// future as done. Whatever ok or fail throw stops here, never in the event loop.
template <typename T, typename Ok, typename Fail>
void whenSettled(QFuture<T> future, QObject* context, Ok ok, Fail fail)
{
    onSettled(std::move(future), context,
              [ok = std::move(ok), fail = std::move(fail)](QFuture<T> settled) mutable {
                  std::exception_ptr failure;
                  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
                  try {
                      settled.waitForFinished();
                      if constexpr (std::is_void_v<T>) {
                          value = true;
                      } else if (settled.isCanceled() || settled.resultCount() < 1) {
                          failure = std::make_exception_ptr(AuthException(QStringLiteral("Request failed.")));
                      } else {
                          value = settled.result();
                      }
                  } catch (...) {
                      failure = std::current_exception();
                  }
                  try {
                      if (failure) {
                          fail(failure);
                      } else if constexpr (std::is_void_v<T>) {
                          ok();
                      } else {
                          ok(std::move(*value));
                      }
                  } catch (const std::exception& error) {
                      qWarning("Unhandled failure in a continuation: %s", error.what());
                  } catch (...) {
                      qWarning("Unhandled failure in a continuation");
                  }
              });
}

} // namespace rurevuru::futures
