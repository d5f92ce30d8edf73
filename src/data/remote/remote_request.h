#pragma once

#include "data/remote/exchange_clock.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace rurevuru {

// What one HTTP exchange produced, before any reading of its body.
struct HttpOutcome
{
    enum class Failure {
        none,
        unreachable, // no connection could be made
        connectTimeout,
        sendTimeout,
        receiveTimeout,
        transport, // the connection broke or the reply was not HTTP
        cancelled, // the session it was started for ended first
    };

    Failure failure = Failure::none;
    int status = 0; // 0 when no status arrived
    QByteArray contentType;
    // The Content-Length header when it is a whole number of at most 18 digits; none when
    // missing or unreadable (negative, not a number, too long to count).
    std::optional<qint64> contentLength;
    QByteArray body;
    QString description; // the client's own wording of a failure or of an error status
};

// One HTTP exchange on a client of its own, so that nothing (connections, cookies)
// outlives it. It deletes itself once `done` has run.
class RemoteRequest final : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const HttpOutcome&)>;

    // `done` runs exactly once, on this thread, from the event loop. Exceptions it
    // throws are swallowed here: none may reach the event loop. Redirects are followed on
    // the same origin only, unless the request names its own redirect policy. The limits
    // run on `timers`, the system's when none are given. `sent`, when given, runs once
    // the request has gone out (and never after `done`): the time the server takes is
    // then the caller's to use.
    // The request returned lives until `done` has run; hold it in a QPointer.
    static RemoteRequest* start(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                                RemoteTimeouts timeouts, Done done, TimerSource* timers = nullptr,
                                std::function<void()> sent = {});

    // Aborts the exchange unless it has ended: `done` runs at once with a `cancelled` outcome.
    void cancel();

    // The header's value as a byte count; none unless it is plain digits that fit.
    static std::optional<qint64> parseContentLength(const QByteArray& value);

private:
    RemoteRequest(RemoteTimeouts timeouts, bool hasBody, TimerSource& timers, Done done);

    void send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body);
    void timedOut(ExchangeClock::Phase phase);
    void takeArrived();
    void finish();
    HttpOutcome outcome();

    RemoteTimeouts m_timeouts;
    Done m_done;
    std::function<void()> m_sent;
    ExchangeClock m_clock;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    HttpOutcome::Failure m_timeout = HttpOutcome::Failure::none;
    QByteArray m_body; // what arrived of the reply's body so far
    bool m_cancelled = false;
    bool m_finished = false;
};

} // namespace rurevuru
