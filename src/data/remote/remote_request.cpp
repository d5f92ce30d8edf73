#include "data/remote/remote_request.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <algorithm>
#include <utility>

namespace rurevuru {

namespace {

QString durationText(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 ms").arg(ms);
    const auto seconds = ms / 1000;
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// Errors that mean the exchange itself broke, as opposed to an HTTP error status whose
// reply (and body) did arrive.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = error;
    return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}

// Errors that can only happen before a connection exists.
bool isConnectError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

bool isTlsError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::SslHandshakeFailedError;
}

constexpr qint64 kMaxReservedBodyBytes = qint64(256) * 1024 * 1024;
// About the most of a reply the client's thread copies in one go: the network's own thread
// hands the reply no more until it is taken. A whole account's pull (megabytes) was copied in
// one turn of 10 ms and more, most of it the first touch of the buffer's pages; a quarter of a
// megabyte takes one or two.
constexpr qint64 kReadPieceBytes = qint64(256) * 1024;

TimerSource& systemTimers()
{
    static QtTimerSource timers;
    return timers;
}

} // namespace

RemoteRequest* RemoteRequest::start(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                                    RemoteTimeouts timeouts, Done done, TimerSource* timers,
                                    std::function<void()> sent)
{
    // Parented to the application so that requests still running at exit are torn down.
    auto* self =
        new RemoteRequest(timeouts, !body.isEmpty(), timers ? *timers : systemTimers(), std::move(done));
    self->m_sent = std::move(sent);
    if (QCoreApplication::instance() != nullptr && QCoreApplication::instance()->thread() == self->thread())
        self->setParent(QCoreApplication::instance());
    self->send(std::move(request), verb, body);
    return self;
}

void RemoteRequest::cancel()
{
    if (m_finished || !m_reply)
        return;
    m_cancelled = true;
    m_reply->abort(); // emits finished
}

RemoteRequest::RemoteRequest(RemoteTimeouts timeouts, bool hasBody, TimerSource& timers, Done done)
    : m_timeouts(timeouts), m_done(std::move(done)), m_clock(timeouts, hasBody, timers)
{
    connect(&m_clock, &ExchangeClock::expired, this, &RemoteRequest::timedOut);
}

void RemoteRequest::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body)
{
    m_manager = new QNetworkAccessManager(this);
    // One plain HTTP/1.1 exchange per request keeps the phases observable. Redirects
    // stay on the same origin so that the bearer token never travels to another host.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (!request.attribute(QNetworkRequest::RedirectPolicyAttribute).isValid())
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(0);

    m_clock.start();
    QNetworkReply* reply = nullptr;
    if (verb == "HEAD")
        reply = m_manager->head(request); // known to the client as bodiless
    else
        reply = body.isEmpty() ? m_manager->sendCustomRequest(request, verb)
                               : m_manager->sendCustomRequest(request, verb, body);
    m_reply = reply;
    reply->setReadBufferSize(kReadPieceBytes);

    ExchangeClock* clock = &m_clock;
    connect(reply, &QNetworkReply::requestSent, clock, &ExchangeClock::connectionMade);
#if QT_CONFIG(ssl)
    connect(reply, &QNetworkReply::encrypted, clock, &ExchangeClock::connectionMade);
#endif
    connect(reply, &QNetworkReply::uploadProgress, clock, &ExchangeClock::bytesSent);
    connect(reply, &QNetworkReply::metaDataChanged, clock, &ExchangeClock::bytesArriving);
    connect(reply, &QNetworkReply::readyRead, clock, &ExchangeClock::bytesArriving);
    connect(reply, &QNetworkReply::readyRead, this, &RemoteRequest::takeArrived);
    connect(reply, &QNetworkReply::downloadProgress, clock, &ExchangeClock::bytesArriving);
    connect(reply, &QNetworkReply::finished, this, &RemoteRequest::finish);
    // After the clock's own handler: the exchange has left its connecting phase first.
    if (m_sent)
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            if (m_finished || !m_sent)
                return;
            const std::function<void()> sent = std::exchange(m_sent, {});
            try {
                sent();
            } catch (...) {
                // Nothing the caller does meanwhile may fail the exchange.
            }
        });
}

void RemoteRequest::timedOut(ExchangeClock::Phase phase)
{
    switch (phase) {
    case ExchangeClock::Phase::connecting:
        m_timeout = HttpOutcome::Failure::connectTimeout;
        break;
    case ExchangeClock::Phase::sending:
        m_timeout = HttpOutcome::Failure::sendTimeout;
        break;
    case ExchangeClock::Phase::receiving:
        m_timeout = HttpOutcome::Failure::receiveTimeout;
        break;
    }
    if (m_reply)
        m_reply->abort(); // emits finished
}

// A reply's body is taken as it arrives, into one buffer sized from its length: left to the
// reply until the end, a whole account's pull was held twice, in the reply's buffer and in
// the copy read out of it.
void RemoteRequest::takeArrived()
{
    if (!m_reply)
        return;
    const qint64 arrived = m_reply->bytesAvailable();
    if (arrived <= 0)
        return;
    if (m_body.isEmpty()) {
        // Taken at once when the server tells the length, so that the body is not copied as
        // it grows; past a bound it grows as bytes come, whatever the header claims.
        const qint64 length = parseContentLength(m_reply->rawHeader("Content-Length")).value_or(0);
        m_body.reserve(qsizetype(std::min(length, kMaxReservedBodyBytes)));
    }
    const qsizetype start = m_body.size();
    m_body.resize(start + qsizetype(arrived));
    const qint64 got = m_reply->read(m_body.data() + start, arrived);
    m_body.truncate(start + qsizetype(std::max<qint64>(got, 0)));
}

HttpOutcome RemoteRequest::outcome()
{
    HttpOutcome out;
    if (m_cancelled) {
        out.failure = HttpOutcome::Failure::cancelled;
        out.description = QStringLiteral("The session ended before the server answered.");
        return out;
    }
    switch (m_timeout) {
    case HttpOutcome::Failure::connectTimeout:
        out.failure = m_timeout;
        out.description =
            QStringLiteral("Connecting took longer than %1.").arg(durationText(m_timeouts.connect));
        return out;
    case HttpOutcome::Failure::sendTimeout:
        out.failure = m_timeout;
        out.description =
            QStringLiteral("Sending the request stalled for %1.").arg(durationText(m_timeouts.send));
        return out;
    case HttpOutcome::Failure::receiveTimeout:
        out.failure = m_timeout;
        out.description =
            QStringLiteral("The server sent nothing for %1.").arg(durationText(m_timeouts.receive));
        return out;
    default:
        break;
    }

    const QNetworkReply::NetworkError error = m_reply->error();
    if (error != QNetworkReply::NoError)
        out.description = m_reply->errorString();
    if (isTransportError(error)) {
        const bool beforeConnection =
            m_clock.phase() == ExchangeClock::Phase::connecting && !isTlsError(error);
        out.failure = isConnectError(error) || beforeConnection ? HttpOutcome::Failure::unreachable
                                                                : HttpOutcome::Failure::transport;
        return out;
    }
    out.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (out.status <= 0) {
        out.failure = HttpOutcome::Failure::transport;
        return out;
    }
    out.contentType = m_reply->rawHeader("Content-Type");
    if (m_reply->hasRawHeader("Content-Length"))
        out.contentLength = parseContentLength(m_reply->rawHeader("Content-Length"));
    takeArrived();
    out.body = std::exchange(m_body, QByteArray());
    return out;
}

std::optional<qint64> RemoteRequest::parseContentLength(const QByteArray& value)
{
    const QByteArray digits = value.trimmed();
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return digits.toLongLong();
}

void RemoteRequest::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_clock.stop();
    const HttpOutcome result = outcome();
    Done done = std::move(m_done);
    m_reply->deleteLater();
    deleteLater();
    try {
        done(result);
    } catch (...) {
        // The caller's handler failed; nothing may cross the event loop.
    }
}

} // namespace rurevuru

#include "moc_remote_request.cpp"
