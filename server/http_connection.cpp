#include "http_connection.h"

#include "reply_spool.h"
#include "stream_socket.h"

#include "data/sync/push_limits.h"

#include <QMetaObject>
#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

namespace rurevuru::server {

namespace {

// How much is taken from the socket at a time: the rest waits in the kernel, and the
// client is slowed by TCP itself.
constexpr qint64 kReadChunkBytes = 64 * 1024;
// How much is read from one connection before the others get their turn.
constexpr qint64 kBodyBytesPerTurn = 1024 * 1024;
constexpr int kLingerMs = 2000;
// A spooled reply goes out in pieces of this size, the next once the kernel took the last:
// what a connection holds of it is one piece however slowly its client reads.
constexpr qint64 kStreamPieceBytes = 256 * 1024;

const char* reasonOf(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    case 507:
        return "Insufficient Storage";
    default:
        return "Status";
    }
}

QByteArray replyHead(const HttpReply& reply)
{
    const QByteArray retryAfter = reply.retryAfterSeconds > 0
                                      ? "\r\nRetry-After: " + QByteArray::number(reply.retryAfterSeconds)
                                      : QByteArray();
    return "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) +
           "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
           QByteArray::number(reply.spooled ? reply.spooled->size() : reply.body.size()) + retryAfter +
           "\r\nConnection: " + (reply.close ? "close" : "keep-alive") + "\r\n\r\n";
}

HttpReply refusal(int status, const QByteArray& message)
{
    return HttpReply{status, "application/json", R"({"ok":false,"error":")" + message + "\"}", true};
}

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || QByteArray("!#$%&'*+-.^_`|~").contains(c)))
            return false;
    return true;
}

} // namespace

HttpConnection::HttpConnection(StreamSocket* socket, Handler& handler, HttpTimeouts timeouts, QObject* parent)
    : QObject(parent), m_socket(socket), m_peer(socket->peerAddress()), m_handler(handler),
      m_timeouts(timeouts)
{
    m_socket->setParent(this);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { deadlinePassed(); });
    connect(m_socket, &StreamSocket::readable, this, [this] { readMore(); });
    connect(m_socket, &StreamSocket::wrote, this, [this] { wrote(); });
    connect(m_socket, &StreamSocket::broken, this, [this] { close(); });
    // The headers of the first request are due within the header time-out from the start.
    startDeadline(m_timeouts.headerMs);
    m_idleSince.start();
}

HttpConnection::~HttpConnection()
{
    release();
    if (m_reportedQueued != 0)
        m_handler.queuedChanged(-std::exchange(m_reportedQueued, 0));
}

std::optional<qint64> HttpConnection::idleNs() const
{
    // A reply the kernel holds still goes out after the close; one still queued here would not.
    if (m_closed || m_state != State::head || m_paused || !m_buffer.isEmpty() ||
        m_socket->bytesToWrite() > 0 || m_socket->kernelBytesToRead() > 0)
        return std::nullopt;
    return m_idleSince.nsecsElapsed();
}

qsizetype HttpConnection::bufferedBytes() const
{
    return m_buffer.size() + m_socket->bytesToWrite();
}

void HttpConnection::refuse(StreamSocket* socket, int status, const QByteArray& message)
{
    const HttpReply reply = refusal(status, message);
    socket->setReading(false);
    socket->write(replyHead(reply) + reply.body);
    socket->shutdownWhenWritten();
}

void HttpConnection::send(const QByteArray& bytes)
{
    m_socket->write(bytes);
    reportQueued();
}

void HttpConnection::reportQueued()
{
    const qint64 queued = m_socket->heldBytes();
    if (queued != m_reportedQueued)
        m_handler.queuedChanged(queued - std::exchange(m_reportedQueued, queued));
}

void HttpConnection::release()
{
    if (!m_admitted)
        return;
    m_admitted = false;
    m_handler.released(this, m_head, std::exchange(m_granted, 0));
}

void HttpConnection::readMore()
{
    if (m_closed)
        return;
    if (m_state == State::closing) {
        // What a refused client still sends is dropped, a bounded amount per turn.
        for (qint64 dropped = 0; dropped < kBodyBytesPerTurn;) {
            const qsizetype got = m_socket->read(kReadChunkBytes).size();
            if (got == 0)
                break;
            dropped += got;
        }
        if (m_socket->failed() || (m_socket->atEnd() && m_socket->bytesToWrite() == 0))
            close();
        return;
    }
    // One request per turn of the event loop: a client that sends many at once does not
    // hold up the others. Answering one queues the next look at this connection.
    while (m_state == State::head || m_state == State::body) {
        const bool goOn = m_state == State::head ? readHead() : readBody();
        if (!goOn)
            return;
    }
    if (m_state == State::admitting || m_state == State::waiting || m_state == State::answering ||
        m_state == State::streaming)
        m_socket->setReading(false);
}

// True when a whole head was read and the request goes on to its body or its admission.
bool HttpConnection::readHead()
{
    if (m_socket->bytesToWrite() > kMaxPendingWriteBytes) {
        // The replies wait for a client that does not take them: its next requests wait in
        // the kernel until it does, or until it has taken nothing for the idle time-out.
        if (!m_paused)
            startDeadline(m_timeouts.idleMs);
        m_paused = true;
        m_socket->setReading(false);
        return false;
    }
    m_paused = false;
    m_socket->setReading(true);
    if (m_waitingForFirstByte && !m_buffer.isEmpty()) {
        m_waitingForFirstByte = false;
        startDeadline(m_timeouts.headerMs);
    }
    qsizetype end = m_buffer.indexOf("\r\n\r\n");
    while (end < 0) {
        if (m_buffer.size() > kMaxHeadBytes) {
            finish(refusal(431, "The request headers are too large."), false);
            return false;
        }
        const QByteArray more = m_socket->read(kMaxHeadBytes + 4 - m_buffer.size());
        if (more.isEmpty()) {
            if (m_socket->failed() || (m_socket->atEnd() && !m_buffer.isEmpty()))
                close(); // a request cut short
            else if (m_socket->atEnd())
                lingerAndClose(); // the client is done: what it asked for goes out first
            return false;
        }
        const qsizetype searchFrom = std::max<qsizetype>(0, m_buffer.size() - 3);
        m_buffer += more;
        end = m_buffer.indexOf("\r\n\r\n", searchFrom);
        if (m_waitingForFirstByte) {
            m_waitingForFirstByte = false;
            startDeadline(m_timeouts.headerMs);
        }
    }
    if (end > kMaxHeadBytes) {
        finish(refusal(431, "The request headers are too large."), false);
        return false;
    }
    return parseHead(end);
}

// True when the head went on to its body.
bool HttpConnection::readBody()
{
    qint64 taken = 0;
    while (m_buffer.size() < m_head.contentLength) {
        if (taken >= kBodyBytesPerTurn) {
            armBodyDeadline(); // the notifier calls again for the rest
            return false;
        }
        const QByteArray more =
            m_socket->read(qsizetype(std::min(kReadChunkBytes, m_head.contentLength - m_buffer.size())));
        if (more.isEmpty()) {
            if (m_socket->failed() || m_socket->atEnd())
                close(); // a body cut short
            else
                armBodyDeadline();
            return false;
        }
        taken += more.size();
        m_buffer += more;
        m_cost.feed(std::string_view(more.constData(), std::size_t(more.size())));
        m_lastBodyByteMs = m_bodyClock.elapsed();
        if (!grantCost(false))
            return false;
    }
    if (grantCost(true))
        handOver();
    return false;
}

void HttpConnection::handOver()
{
    m_deadline.stop();
    m_state = State::answering;
    m_socket->setReading(false);
    QByteArray body;
    if (m_buffer.size() == m_head.contentLength) {
        body = std::exchange(m_buffer, QByteArray());
    } else {
        body = m_buffer.left(m_head.contentLength);
        m_buffer.remove(0, m_head.contentLength);
    }
    m_handler.handle(this, m_head, std::move(body));
}

void HttpConnection::costGranted(qint64 cost)
{
    if (m_state != State::waiting || m_closed)
        return;
    m_granted = cost;
    handOver();
}

qint64 HttpConnection::bodyBytes() const
{
    return std::min<qint64>(m_buffer.size(), m_head.contentLength);
}

// What the client has sent of the body: what was read, and what waits in the kernel (the
// connection reads a bounded amount a turn, so a quick sender is never judged by that).
qint64 HttpConnection::arrivedBytes() const
{
    const qint64 read = bodyBytes();
    return read + std::min(m_socket->kernelBytesToRead(), m_head.contentLength - read);
}

// Asks the handler for room for what the body read so far will cost once parsed. False
// when the whole body waits for that room: the handler hands it over later.
bool HttpConnection::grantCost(bool whole)
{
    if (m_deferred && !whole)
        return true;
    const qint64 more = m_cost.cost() - m_granted;
    if (more <= 0)
        return true;
    switch (m_handler.grow(this, m_head, more, m_granted, whole)) {
    case CostRoom::granted:
        m_granted += more;
        return true;
    case CostRoom::later:
        m_granted = 0;
        m_deferred = true;
        return true;
    case CostRoom::waiting:
        break;
    }
    m_granted = 0;
    m_state = State::waiting;
    m_socket->setReading(false);
    // A body that finds no room within the idle time-out is answered busy.
    m_deadline.start(m_timeouts.idleMs);
    return false;
}

// The next moment a body may fail: the idle time-out from its last byte, or the end of the
// window over which its sending is judged.
void HttpConnection::armBodyDeadline()
{
    const qint64 now = m_bodyClock.elapsed();
    const qint64 idleLeft = m_lastBodyByteMs + m_timeouts.idleMs - now;
    const qint64 windowLeft = m_windowEndMs - now;
    m_deadline.start(int(std::clamp<qint64>(std::min(idleLeft, windowLeft) + 1, 0, INT_MAX)));
}

qint64 HttpConnection::outstandingBytes() const
{
    return m_socket->bytesToWrite() + m_socket->kernelBytesToWrite();
}

// A reader is idle only when it takes nothing: what the kernel still holds counts too, as
// the kernel lets its queue drain a long way before it asks for more.
void HttpConnection::startDeadline(int ms)
{
    m_outstandingAtDeadline = outstandingBytes();
    m_deadline.start(ms);
}

void HttpConnection::deadlinePassed()
{
    if (m_state == State::waiting)
        return finish(refusal(503, "The server is busy. Try again in a moment."), false);
    // Waiting for others' replies to make room is no fault of this client's.
    if (m_state == State::streaming && m_waitingForRoom)
        return startDeadline(m_timeouts.idleMs);
    if (m_state != State::body) {
        const qint64 outstanding = outstandingBytes();
        if (outstanding > 0 && outstanding < m_outstandingAtDeadline)
            return startDeadline(m_timeouts.idleMs);
        return close();
    }
    const qint64 now = m_bodyClock.elapsed();
    if (now - m_lastBodyByteMs >= m_timeouts.idleMs)
        return close(); // silent: as a client that went away
    if (now >= m_windowEndMs) {
        // Judged by what it sent over the last window alone: a link that slowed down for a
        // while, or a busy machine, is not held to its pace at the start.
        const qint64 arrived = arrivedBytes();
        const qint64 floor = kMinBodyBytesPerSecond * m_timeouts.idleMs / 1000;
        if (arrived < m_head.contentLength && arrived - m_arrivedAtWindow < floor)
            return finish(refusal(408, "The request body came too slowly."), false);
        m_arrivedAtWindow = arrived;
        m_windowEndMs = now + m_timeouts.idleMs;
    }
    armBodyDeadline();
}

// Reads the request line and the headers; true when the request goes on.
bool HttpConnection::parseHead(qsizetype end)
{
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);
    m_head = HttpRequestHead();
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/')) {
        finish(refusal(400, "The request line is not understood."), false);
        return false;
    }
    const QByteArray version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        finish(refusal(505, "Only HTTP/1.1 is spoken here."), false);
        return false;
    }
    m_head.method = requestLine[0];
    m_head.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t') || !isToken(line.left(colon))) {
            finish(refusal(400, "A header is not understood."), false);
            return false;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length" && m_head.headers.count(name) != 0 && m_head.headers[name] != value) {
            finish(refusal(400, "The body has two lengths."), false);
            return false;
        }
        m_head.headers[name] = value;
    }
    if (!m_head.header("transfer-encoding").isEmpty()) {
        finish(refusal(501, "A body must be sent with its length."), false);
        return false;
    }
    const QByteArray length = m_head.header("content-length");
    bool number = length.isEmpty();
    if (!length.isEmpty()) {
        const bool digits =
            std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
        m_head.contentLength = digits && length.size() <= 12 ? length.toLongLong(&number) : 0;
        number = number && digits;
    }
    if (!number) {
        finish(refusal(400, "The body length is not a number."), false);
        return false;
    }
    const QByteArray connection = m_head.header("connection").toLower();
    m_head.keepAlive =
        version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");
    m_deadline.stop();
    const HttpAdmission admission = m_handler.admit(this, m_head);
    switch (admission.kind) {
    case HttpAdmission::Kind::read:
        m_admitted = true;
        startBody();
        return true;
    case HttpAdmission::Kind::refuse:
        refuseHead(admission.refusal);
        return false;
    case HttpAdmission::Kind::later:
        m_state = State::admitting;
        m_socket->setReading(false);
        return false;
    }
    return false;
}

void HttpConnection::admit(const std::optional<HttpReply>& refusal)
{
    if (m_state != State::admitting || m_closed)
        return;
    if (refusal)
        return refuseHead(*refusal);
    m_admitted = true;
    startBody();
    readMore();
}

// A refused request whose body came whole with its head leaves the stream at the next
// request, and the connection may go on; otherwise the unread body ends it.
void HttpConnection::refuseHead(HttpReply reply)
{
    const bool headOnly = m_head.method == "HEAD";
    if (!reply.close && m_head.keepAlive && m_buffer.size() >= m_head.contentLength) {
        m_buffer.remove(0, m_head.contentLength);
        m_state = State::answering;
        return finish(reply, headOnly);
    }
    reply.close = true;
    finish(reply, headOnly);
}

void HttpConnection::startBody()
{
    m_state = State::body;
    // Its room was admitted: taken at once, a large body is never copied as it grows. No
    // more than the largest body any request may carry, whatever the head claims.
    m_buffer.reserve(qsizetype(std::min<qint64>(m_head.contentLength, push_limits::maxBodyBytes)));
    m_socket->setReading(true);
    if (m_head.header("expect").toLower() == "100-continue" && m_head.contentLength > m_buffer.size())
        send("HTTP/1.1 100 Continue\r\n\r\n");
    m_bodyClock.start();
    m_lastBodyByteMs = 0;
    // The first window takes in a grace of the header time-out.
    m_windowEndMs = m_timeouts.headerMs + m_timeouts.idleMs;
    m_arrivedAtWindow = 0;
    m_cost.reset();
    m_granted = 0;
    m_deferred = false;
    m_cost.feed(std::string_view(m_buffer.constData(), std::size_t(bodyBytes())));
    armBodyDeadline();
}

void HttpConnection::respond(const HttpReply& reply)
{
    if (m_state != State::answering || m_closed)
        return;
    release();
    HttpReply sent = reply;
    sent.close = sent.close || !m_head.keepAlive;
    finish(sent, m_head.method == "HEAD");
}

void HttpConnection::finish(const HttpReply& reply, bool headOnly)
{
    if (m_state == State::closing)
        return;
    // A large body goes out as it is, not copied behind its head; a small one goes in the
    // same write, so that no packet waits for the client's acknowledgement of the head.
    if (headOnly) {
        send(replyHead(reply));
    } else if (reply.spooled) {
        send(replyHead(reply));
        m_stream = reply.spooled;
        m_streamed = 0;
        m_closeAfterStream = reply.close;
        m_state = State::streaming;
        startDeadline(m_timeouts.idleMs);
        return streamMore();
    } else if (reply.body.size() > kReadChunkBytes) {
        send(replyHead(reply));
        send(reply.body);
    } else {
        send(replyHead(reply) + reply.body);
    }
    afterReply(reply.close);
}

void HttpConnection::afterReply(bool close)
{
    if (close)
        return lingerAndClose();
    waitForHead();
}

// The next pieces of the spooled reply, as long as the kernel takes them whole and the
// replies queued on all connections leave room for them.
void HttpConnection::streamMore()
{
    if (m_state != State::streaming || m_closed || m_inStreamMore)
        return;
    m_inStreamMore = true; // a piece the kernel takes at once reports back through wrote()
    qint64 turn = 0;
    while (!m_closed && m_streamed < m_stream->size() && m_socket->bytesToWrite() == 0) {
        if (turn >= kBodyBytesPerTurn) { // the other connections get their turn
            QMetaObject::invokeMethod(
                this, [this] { streamMore(); }, Qt::QueuedConnection);
            break;
        }
        const qint64 piece = std::min(kStreamPieceBytes, m_stream->size() - m_streamed);
        m_waitingForRoom = !m_handler.roomForPiece(piece);
        if (m_waitingForRoom) {
            m_handler.waitForRoom(this);
            break;
        }
        const QByteArray bytes = m_stream->read(m_streamed, piece);
        if (bytes.size() != piece) { // the file failed: the client sees the reply cut short
            m_inStreamMore = false;
            return close();
        }
        send(bytes);
        m_streamed += piece;
        turn += piece;
    }
    m_inStreamMore = false;
    if (m_closed || m_streamed < m_stream->size())
        return;
    m_stream.reset();
    afterReply(m_closeAfterStream);
}

void HttpConnection::roomMade()
{
    if (m_state == State::streaming && m_waitingForRoom)
        streamMore();
}

// Closing at once would drop a reply that the client is still sending a body over (the
// kernel answers unread data with a reset), so the sending side closes once the reply is
// out, and what still arrives is read and dropped for a moment. A reply that a slow
// reader is still taking is not cut: the moment starts when it is out.
void HttpConnection::lingerAndClose()
{
    release();
    m_state = State::closing;
    m_buffer.clear();
    m_paused = false;
    m_socket->shutdownWhenWritten();
    if (m_closed)
        return;
    if (m_socket->bytesToWrite() == 0 && m_socket->atEnd())
        return close();
    m_socket->setReading(true);
    startDeadline(m_socket->bytesToWrite() > 0 ? m_timeouts.idleMs : kLingerMs);
}

void HttpConnection::waitForHead()
{
    m_state = State::head;
    m_waitingForFirstByte = true;
    m_idleSince.start();
    startDeadline(m_timeouts.idleMs);
    // A request sent behind the last one may be waiting already.
    QMetaObject::invokeMethod(
        this, [this] { readMore(); }, Qt::QueuedConnection);
}

// Some of a reply went out: a client taking its replies is not idle.
void HttpConnection::wrote()
{
    reportQueued();
    if (m_closed)
        return;
    if (m_state == State::streaming) {
        startDeadline(m_timeouts.idleMs);
        return streamMore();
    }
    const qsizetype pending = m_socket->bytesToWrite();
    if (m_state == State::closing) {
        if (pending > 0)
            startDeadline(m_timeouts.idleMs);
        else if (m_socket->atEnd())
            close();
        else
            startDeadline(kLingerMs);
        return;
    }
    if (m_state == State::head && (m_paused || m_waitingForFirstByte))
        startDeadline(m_timeouts.idleMs);
    if (m_paused && pending <= kMaxPendingWriteBytes) {
        m_paused = false;
        QMetaObject::invokeMethod(
            this, [this] { readMore(); }, Qt::QueuedConnection);
    }
}

void HttpConnection::close()
{
    if (m_closed)
        return;
    m_closed = true;
    release();
    m_state = State::closing;
    m_stream.reset();
    m_deadline.stop();
    m_socket->close();
    reportQueued();
    emit closed();
}

} // namespace rurevuru::server

#include "moc_http_connection.cpp"
