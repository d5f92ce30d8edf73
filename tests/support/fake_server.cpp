/*
 * Speaks enough HTTP/1.1 over plain TCP sockets to serve tests, and can also occupy a port so that
 * connecting to it stalls. Bytes gather in one buffer per connection; whole requests are cut from
 * its front, recorded, matched to a reply, and answered at once, after a delay or on release. The
 * busy flag stops further parsing while a reply is outstanding, which keeps replies in request
 * order. start() has to succeed before the port and the roots built from it are usable, and the
 * event loop must run for requests to be served.
 */
#include "fake_server.h"

#include <QTimer>
#include <QUrl>

namespace rurevuru::test {

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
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
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray headOf(const ScriptedReply& reply, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    // A scripted contentLength replaces the real size, even with a wrong one, and an empty one
    // leaves the header out. Without a script, a 5-byte body gives "Content-Length: 5".
    const QByteArray length = reply.contentLength.value_or(QByteArray::number(reply.body.size()));
    if (!length.isEmpty())
        head += "Content-Length: " + length + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    return head;
}

} // namespace

FakeServer::FakeServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeServer::accept);
}

FakeServer::~FakeServer()
{
    // keys() is a copy, so the loop doesn't depend on the hash staying unchanged. Disconnecting
    // first matters: abort() emits disconnected, and the handler from accept() would remove the
    // entry and schedule a second deletion.
    for (QTcpSocket* socket : m_connections.keys()) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool FakeServer::start()
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    // Port 0 lets the system pick a free port, so the root is known only once listen() has
    // succeeded.
    m_service.setSiteRoot(siteRoot());
    return true;
}

quint16 FakeServer::port() const
{
    return m_server.serverPort();
}

QString FakeServer::siteRoot() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString FakeServer::apiRoot() const
{
    return siteRoot() + QStringLiteral("/api/desktop/");
}

void FakeServer::script(const QString& endpoint, const ScriptedReply& reply)
{
    m_standing.insert(endpoint, [reply](const RecordedRequest&) { return reply; });
}

void FakeServer::script(const QString& endpoint, Handler handler)
{
    m_standing.insert(endpoint, std::move(handler));
}

void FakeServer::scriptOnce(const QString& endpoint, const ScriptedReply& reply)
{
    m_once[endpoint].append(reply);
}

void FakeServer::scriptPath(const QString& path, const ScriptedReply& reply)
{
    m_byPath.insert(path, reply);
}

void FakeServer::clearScripts()
{
    // Holds are left alone: pending holdNext() counts and replies already held outlive this call.
    m_byPath.clear();
    m_standing.clear();
    m_once.clear();
}

void FakeServer::holdNext(const QString& endpoint)
{
    // Calls add up, so two of them hold the next two requests to the endpoint.
    ++m_toHold[endpoint];
}

bool FakeServer::release(const QString& endpoint)
{
    QList<Held>& held = m_held[endpoint];
    if (held.isEmpty())
        return false;
    // True means a reply was taken off the queue, not that it was sent: answer() drops it quietly
    // if the client has gone.
    const Held next = held.takeFirst();
    answer(next.socket, next.reply, next.keepAlive);
    return true;
}

QList<RecordedRequest> FakeServer::requestsTo(const QString& endpoint) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : m_requests)
        if (request.endpoint == endpoint)
            found.append(request);
    return found;
}

void FakeServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The server is the parent of its pending sockets by default. From here the disconnected
        // handler or the destructor deletes them.
        socket->setParent(nullptr);
        ++m_connectionCount;
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            // The signal comes from inside the socket's own code, so the deletion waits for the
            // event loop.
            socket->deleteLater();
        });
    }
}

void FakeServer::readFrom(QTcpSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    // One read may bring several requests, or only part of one. Whatever can't be handled yet
    // stays in the buffer.
    while (!it->busy) {
        RecordedRequest request;
        bool keepAlive = true;
        if (!takeRequest(it->buffer, request, keepAlive))
            return;
        m_requests.append(request);
        // The reply is settled before the signal goes out, so a directly connected slot that
        // changes scripts affects later requests only. A holdNext() from such a slot still catches
        // this request, because the count is read afterwards.
        ScriptedReply reply = replyFor(request);
        reply.headOnly = request.method == "HEAD";
        emit requestReceived();
        if (int& toHold = m_toHold[request.endpoint]; toHold > 0) {
            --toHold;
            it->busy = true;
            m_held[request.endpoint].append(Held{QPointer<QTcpSocket>(socket), reply, keepAlive});
            return;
        }
        if (reply.mode == ScriptedReply::Mode::answer && reply.delayMs <= 0) {
            answer(socket, reply, keepAlive);
            // Answering may close the socket and erase its entry, so the old iterator can't be
            // trusted.
            it = m_connections.find(socket);
            if (it == m_connections.end())
                return;
            continue;
        }
        // Delayed replies and the hang, drop and truncate modes all go through the timer, even
        // with no delay, so the socket isn't aborted inside this loop. The guarded pointer turns
        // null if the socket is deleted meanwhile.
        it->busy = true;
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(std::max(0, reply.delayMs), this,
                           [this, guarded, reply, keepAlive] { answer(guarded, reply, keepAlive); });
    }
}

// Cuts one whole request off the front of the buffer; false while it is incomplete.
bool FakeServer::takeRequest(QByteArray& buffer, RecordedRequest& request, bool& keepAlive)
{
    // headEnd is where the blank line's four bytes begin. For "GET / HTTP/1.1", "Host: a" and the
    // blank line it is 14 + 2 + 7 = 23, so the body starts at 27.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // Nothing has been removed yet, so an incomplete body just means the head is parsed again on
    // the next read. A missing or non-numeric length counts as 0.
    if (buffer.size() < headEnd + 4 + length)
        return false;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);

    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    // The target is split at "?" before decoding, so an encoded "%3F" stays in the path. The query
    // is kept encoded.
    request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    static const QString root = QStringLiteral("/api/desktop/");
    // "/api/desktop/ping" gives "ping"; a path outside the root gives an empty endpoint.
    request.endpoint = request.path.startsWith(root) ? request.path.mid(root.size()) : QString();
    const QByteArray connection = request.headers.value("connection").toLower();
    // HTTP/1.1 stays open unless told "close"; other versions close unless told "keep-alive".
    keepAlive = requestLine.value(2) == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
    return true;
}

ScriptedReply FakeServer::replyFor(const RecordedRequest& request)
{
    auto byPath = m_byPath.find(request.path);
    if (byPath != m_byPath.end())
        return *byPath;
    // A used-up queue stays in the hash as an empty list, hence the second check before falling
    // through to the standing script.
    auto once = m_once.find(request.endpoint);
    if (once != m_once.end() && !once->isEmpty())
        return once->takeFirst();
    auto standing = m_standing.find(request.endpoint);
    if (standing != m_standing.end())
        return (*standing)(request);
    return m_service.handle(request);
}

void FakeServer::answer(QPointer<QTcpSocket> socket, const ScriptedReply& reply, bool keepAlive)
{
    if (!socket || !m_connections.contains(socket.data()))
        return;
    switch (reply.mode) {
    case ScriptedReply::Mode::hang:
        return; // the connection stays busy and silent
    case ScriptedReply::Mode::drop:
        socket->abort();
        return;
    case ScriptedReply::Mode::truncate:
        // The head announces the full length but half the body follows: 9 bytes announced, 4 sent.
        // The connection stays open and busy, so the client is left waiting for the rest.
        socket->write(headOf(reply, true) + reply.body.left(reply.body.size() / 2));
        return;
    case ScriptedReply::Mode::answer:
        break;
    }
    // A HEAD reply still announces the length of the body it leaves out.
    socket->write(headOf(reply, keepAlive) + (reply.headOnly ? QByteArray() : reply.body));
    if (!keepAlive) {
        socket->disconnectFromHost();
        return;
    }
    m_connections[socket.data()].busy = false;
    // Requests that came in while busy raise no new readyRead, so the buffer has to be looked at
    // again. Going through the event loop avoids re-entering readFrom(), which may be the caller.
    if (!m_connections[socket.data()].buffer.isEmpty())
        QTimer::singleShot(0, this, [this, socket] {
            if (socket)
                readFrom(socket.data());
        });
}

UnansweredPort::UnansweredPort() = default;

UnansweredPort::~UnansweredPort()
{
    for (auto& filler : m_fillers)
        filler->abort();
}

bool UnansweredPort::start()
{
    m_server.setListenBacklogSize(0);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    // With accepting paused, finished handshakes stay in the queue and use up its room.
    m_server.pauseAccepting();
    // Fill the accept queue until a handshake goes unanswered.
    for (int i = 0; i < 16; ++i) {
        auto filler = std::make_unique<QTcpSocket>();
        filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        const bool connected = filler->waitForConnected(150);
        // Fillers are kept, the failed one included, because destroying them would give up the
        // places they hold. The first that can't connect within 150 ms shows the queue is full.
        m_fillers.push_back(std::move(filler));
        if (!connected)
            return true;
    }
    return false;
}

QString UnansweredPort::siteRoot() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

} // namespace rurevuru::test

#include "moc_fake_server.cpp"
