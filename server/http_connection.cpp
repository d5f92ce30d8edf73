#include "http_connection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>
#include <sys/socket.h>
#include <utility>

namespace rurevuru::server {

namespace {

// What Qt may hold for the socket beyond what has been taken: the rest waits in the
// kernel, and the client is slowed by TCP itself.
constexpr qint64 kSocketBufferBytes = 64 * 1024;
constexpr int kLingerMs = 2000;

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
    return "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) +
           "\r\nContent-Type: " + reply.contentType +
           "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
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

HttpConnection::HttpConnection(QTcpSocket* socket, Handler& handler, int headerTimeoutMs, int idleTimeoutMs,
                               QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(handler), m_headerTimeoutMs(headerTimeoutMs),
      m_idleTimeoutMs(idleTimeoutMs)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kSocketBufferBytes);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { close(); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { readMore(); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { close(); });
    // The headers of the first request are due within the header time-out from the start.
    m_deadline.start(m_headerTimeoutMs);
    readMore();
}

HttpConnection::~HttpConnection()
{
    if (m_admitted)
        m_handler.released(m_head);
}

QString HttpConnection::peerAddress() const
{
    return m_socket->peerAddress().toString();
}

void HttpConnection::refuse(QTcpSocket* socket, int status, const QByteArray& message)
{
    const HttpReply reply = refusal(status, message);
    socket->write(replyHead(reply) + reply.body);
    socket->disconnectFromHost();
}

void HttpConnection::readMore()
{
    if (m_state == State::closing) {
        m_socket->readAll(); // what a refused client still sends is dropped
        return;
    }
    while (m_state == State::head || m_state == State::body) {
        if (m_socket->bytesAvailable() > 0)
            m_buffer += m_socket->read(m_state == State::head ? kMaxHeadBytes : kSocketBufferBytes);
        if (m_state == State::head) {
            if (m_buffer.isEmpty())
                return;
            if (m_waitingForFirstByte) {
                m_waitingForFirstByte = false;
                m_deadline.start(m_headerTimeoutMs);
            }
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHeadBytes)
                    return finish(refusal(431, "The request headers are too large."), false);
                if (m_socket->bytesAvailable() == 0)
                    return;
                continue;
            }
            if (end > kMaxHeadBytes)
                return finish(refusal(431, "The request headers are too large."), false);
            if (!parseHead(end))
                return;
            continue;
        }
        // Reading the body: each chunk gives the client another idle time-out.
        if (m_buffer.size() >= m_head.contentLength) {
            m_deadline.stop();
            m_state = State::answering;
            QByteArray body;
            if (m_buffer.size() == m_head.contentLength) {
                body = std::exchange(m_buffer, QByteArray());
            } else {
                body = m_buffer.left(m_head.contentLength);
                m_buffer.remove(0, m_head.contentLength);
            }
            m_handler.handle(this, m_head, std::move(body));
            return;
        }
        if (m_socket->bytesAvailable() == 0) {
            m_deadline.start(m_idleTimeoutMs);
            return;
        }
    }
}

// Reads the request line and the headers; false when the request was refused.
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
    if (std::optional<HttpReply> refused = m_handler.admit(m_head)) {
        refused->close = true;
        finish(*refused, m_head.method == "HEAD");
        return false;
    }
    m_admitted = true;
    startBody();
    return true;
}

void HttpConnection::startBody()
{
    m_state = State::body;
    if (m_head.header("expect").toLower() == "100-continue" && m_head.contentLength > m_buffer.size())
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_deadline.start(m_idleTimeoutMs);
}

void HttpConnection::respond(const HttpReply& reply)
{
    if (m_state != State::answering)
        return;
    if (m_admitted) {
        m_admitted = false;
        m_handler.released(m_head);
    }
    HttpReply sent = reply;
    sent.close = sent.close || !m_head.keepAlive;
    finish(sent, m_head.method == "HEAD");
}

void HttpConnection::finish(const HttpReply& reply, bool headOnly)
{
    if (m_state == State::closing)
        return;
    HttpReply sent = reply;
    if (m_state == State::head && reply.status >= 400)
        sent.close = true; // a refused head leaves the stream at an unknown place
    m_socket->write(headOnly ? replyHead(sent) : replyHead(sent) + sent.body);
    if (sent.close)
        return lingerAndClose();
    waitForHead();
}

// Closing at once would drop a reply that the client is still sending a body over (the
// kernel answers unread data with a reset), so the sending side closes once the reply is
// out, and what still arrives is read and dropped for a moment.
void HttpConnection::lingerAndClose()
{
    m_state = State::closing;
    m_deadline.start(kLingerMs);
    auto shutDownWhenWritten = [this] {
        if (m_socket->bytesToWrite() == 0 && m_socket->state() == QAbstractSocket::ConnectedState)
            ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    };
    connect(m_socket, &QTcpSocket::bytesWritten, this, shutDownWhenWritten);
    m_socket->flush();
    shutDownWhenWritten();
    m_buffer.clear();
}

void HttpConnection::waitForHead()
{
    m_state = State::head;
    m_waitingForFirstByte = true;
    m_deadline.start(m_idleTimeoutMs);
    // A request sent behind the last one may be waiting already.
    QMetaObject::invokeMethod(
        this, [this] { readMore(); }, Qt::QueuedConnection);
}

void HttpConnection::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_state = State::closing;
    m_deadline.stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    emit closed();
}

} // namespace rurevuru::server

#include "moc_http_connection.cpp"
