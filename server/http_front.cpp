#include "http_front.h"

#include "request_log.h"
#include "server_options.h"
#include "service.h"
#include "service_pool.h"
#include "stream_socket.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <unistd.h>

namespace rurevuru::server {

namespace {

// After the process ran out of descriptors, accepting is tried again this much later:
// often enough to recover, seldom enough not to spin.
constexpr int kAcceptRetryMs = 100;
// A connection refused at the cap is given this long to take its refusal.
constexpr int kRefusedLingerMs = 1000;
// Memory freed with large replies is handed back this long after they went.
constexpr int kHandBackDelayMs = 50;

// Hands each accepted descriptor over as it is: a QTcpSocket would close the connection
// when the client stops sending, before a reply to its last request could go out.
class DescriptorServer final : public QTcpServer
{
public:
    std::function<void(qintptr)> onDescriptor;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (onDescriptor)
            onDescriptor(descriptor);
        else
            ::close(int(descriptor));
    }
};

HttpReply replyOf(const ServiceReply& reply)
{
    return HttpReply{reply.status, reply.contentType,       reply.body,
                     false,        reply.retryAfterSeconds, reply.spooled};
}

// A refusal from the head leaves the body unread, which ends the connection.
HttpReply refusal(int status, const char* message)
{
    HttpReply reply = replyOf(ServiceReply::failure(status, message));
    reply.close = true;
    return reply;
}

bool countsAgainstBudget(const HttpRequestHead& head)
{
    return head.contentLength > kMaxSmallBodyBytes;
}

QByteArray bearerTokenOf(const HttpRequestHead& head)
{
    const QByteArray authorization = head.header("authorization");
    return authorization.startsWith("Bearer ") ? authorization.mid(7).trimmed() : QByteArray();
}

QString endpointOf(const QByteArray& target, const QString& apiRoot, bool* inApi)
{
    const QString path =
        QUrl::fromEncoded(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'))).path();
    *inApi = path.startsWith(apiRoot);
    return *inApi ? path.mid(apiRoot.size()) : QString();
}

} // namespace

HttpFront::HttpFront(Service& direct, ServicePool& pool, const ServerOptions& options, RequestLog& log,
                     QObject* parent)
    : QObject(parent), m_direct(direct), m_pool(pool), m_log(log),
      m_apiRoot(QString::fromLatin1(ServerOptions::kSitePath) + QStringLiteral("/api/desktop/")),
      m_timeouts{options.headerTimeoutMs, options.idleTimeoutMs}, m_maxConnections(options.maxConnections),
      m_maxConnectionsPerAddress(std::min(options.maxConnectionsPerAddress, options.maxConnections)),
      m_replyRoom(options.replyBudgetBytes()),
      m_spool(options.resolvedDataFolder(), options.replyBudgetBytes() * kSpoolBudgetTimes)
{
    m_handBack.setSingleShot(true);
    m_handBack.setInterval(kHandBackDelayMs);
    connect(&m_handBack, &QTimer::timeout, this, [this] {
        m_repliesFreedBytes = 0;
        ServicePool::handBackLater();
    });
}

HttpFront::~HttpFront()
{
    // Replies of requests still running are delivered to this object, and connections
    // hand back their admitted bodies to it: both end while it is whole.
    m_pool.waitForDone();
    m_waiting.clear(); // none is handed over while the connections go
    qDeleteAll(findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly));
}

bool HttpFront::listenOn(const QHostAddress& address, quint16 port)
{
    auto* server = new DescriptorServer;
    server->setParent(this);
    server->onDescriptor = [this](qintptr descriptor) { accept(descriptor); };
    if (!server->listen(address, port)) {
        delete server;
        return false;
    }
    m_server = server;
    const QString portText = QString::number(server->serverPort());
    QString host = address.toString().toLower();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    m_hosts = {host + QLatin1Char(':') + portText};
    if (address.isLoopback())
        m_hosts.append(QStringLiteral("localhost:") + portText);
    // Out of descriptors: Qt stops accepting; it starts again a moment later.
    connect(server, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(kAcceptRetryMs, this, [this] { m_server->resumeAccepting(); }); });
    return true;
}

void HttpFront::accept(qintptr descriptor)
{
    auto* socket = new StreamSocket(int(descriptor));
    const QString peer = socket->peerAddress();
    if (!makeRoomFor(peer)) {
        socket->setParent(this);
        HttpConnection::refuse(socket, 503, "The server has too many connections. Try again in a moment.");
        QTimer::singleShot(kRefusedLingerMs, socket, &QObject::deleteLater);
        return;
    }
    auto* connection = new HttpConnection(socket, *this, m_timeouts, this);
    m_live.insert(connection);
    ++m_connectionsByAddress[peer];
    connect(connection, &HttpConnection::closed, this, [this, connection, peer] {
        m_live.remove(connection);
        if (--m_connectionsByAddress[peer] <= 0)
            m_connectionsByAddress.remove(peer);
        connection->deleteLater();
    });
}

// An address holds at most its share of the connections, and when they run short the
// idlest kept-alive connection of the address holding the most makes room: connections
// left open and unused never keep anyone else out. False when none can be closed.
bool HttpFront::makeRoomFor(const QString& peer)
{
    QString from;
    if (m_connectionsByAddress.value(peer) >= m_maxConnectionsPerAddress) {
        from = peer;
    } else if (m_live.size() >= m_maxConnections) {
        int most = 0;
        for (auto it = m_connectionsByAddress.cbegin(); it != m_connectionsByAddress.cend(); ++it)
            if (it.value() > most && idlestOf(it.key()) != nullptr) {
                most = it.value();
                from = it.key();
            }
    } else {
        return true;
    }
    HttpConnection* idlest = from.isNull() ? nullptr : idlestOf(from);
    if (idlest == nullptr)
        return false;
    idlest->drop();
    return true;
}

HttpConnection* HttpFront::idlestOf(const QString& peer) const
{
    HttpConnection* idlest = nullptr;
    qint64 longest = -1;
    for (HttpConnection* connection : m_live) {
        if (connection->peerAddress() != peer)
            continue;
        const std::optional<qint64> idle = connection->idleNs();
        if (idle && *idle > longest) {
            longest = *idle;
            idlest = connection;
        }
    }
    return idlest;
}

HttpAdmission HttpFront::admit(HttpConnection* connection, const HttpRequestHead& head)
{
    bool inApi = false;
    const QString endpoint = endpointOf(head.target, m_apiRoot, &inApi);
    std::optional<HttpReply> refused;
    // A browser names the page that sent a request; this server has no page of its own.
    if (!head.header("origin").isEmpty())
        refused = refusal(403, "Requests from web pages are not accepted.");
    // A Host other than the listen address is a web page's name for it (DNS rebinding).
    else if (!m_hosts.contains(QString::fromLatin1(head.header("host")).toLower()))
        refused = refusal(403, "This server answers only under its own address.");
    else if (head.method == "POST" &&
             head.header("content-type").split(';').value(0).trimmed().toLower() != "application/json")
        refused = refusal(415, "A request must carry JSON (Content-Type: application/json).");
    else if (head.contentLength > (inApi ? maxBodyBytesFor(endpoint) : kMaxSmallBodyBytes))
        refused = refusal(413, "The request is too large.");
    else if (inApi && endpoint == QLatin1String("push") && head.method == "POST") {
        // Nothing of a push is read, and nothing reserved for it, before its session is known.
        if (bearerTokenOf(head).isEmpty()) {
            refused = replyOf(ServiceReply::failure(401, kPleaseLogIn));
        } else {
            admitWithSession(connection, head, endpoint);
            return HttpAdmission::later();
        }
    } else {
        refused = reserveBody(head);
    }
    if (refused) {
        logLine(head.method, inApi ? endpoint : QString(), refused->status, 0);
        return HttpAdmission::refuse(*refused);
    }
    return HttpAdmission::read();
}

void HttpFront::admitWithSession(HttpConnection* connection, const HttpRequestHead& head,
                                 const QString& endpoint)
{
    QPointer<HttpConnection> target(connection);
    m_pool.checkSession(bearerTokenOf(head), this,
                        [this, target, head, endpoint](const ServicePool::SessionCheck& session) {
                            if (!target || !target->awaitsAdmission())
                                return; // gone meanwhile: nothing was reserved
                            std::optional<HttpReply> refused;
                            if (!session.answered)
                                refused = refusal(503, kServerBusy);
                            else if (session.account.isEmpty())
                                refused = replyOf(ServiceReply::failure(401, kPleaseLogIn));
                            else
                                refused = reserveBody(head, session.account);
                            if (refused)
                                logLine(head.method, endpoint, refused->status, 0);
                            target->admit(refused);
                        });
}

std::optional<HttpReply> HttpFront::reserveBody(const HttpRequestHead& head, const QString& account)
{
    if (!countsAgainstBudget(head))
        return std::nullopt;
    // The least the body may cost, its text, must fit now: its parse cost is asked for as
    // it arrives.
    if (m_bodyBytes + head.contentLength > kBodyBudgetBytes ||
        m_parseBytes + head.contentLength * BodyCost::kBytesPerText > kParseBudgetBytes)
        return refusal(503, kServerBusy);
    if (!account.isEmpty()) {
        if (m_accountBodyBytes.value(account) + head.contentLength > kAccountBodyShareBytes)
            return refusal(503,
                           "This account is sending other large requests. Try again once they are done.");
        m_accountBodyBytes[account] += head.contentLength;
        Reserved& reserved = m_reservedByToken[bearerTokenOf(head)];
        reserved.account = account;
        reserved.bytes += head.contentLength;
    }
    m_bodyBytes += head.contentLength;
    return std::nullopt;
}

QString HttpFront::accountOf(const HttpRequestHead& head) const
{
    return m_reservedByToken.value(bearerTokenOf(head)).account;
}

// Positive to take, negative to give back.
void HttpFront::holdParse(const QString& account, qint64 bytes)
{
    m_parseBytes += bytes;
    qint64& held = m_accountParseBytes[account];
    if ((held += bytes) <= 0)
        m_accountParseBytes.remove(account);
}

CostRoom HttpFront::grow(HttpConnection* connection, const HttpRequestHead& head, qint64 more, qint64 granted,
                         bool whole)
{
    if (!countsAgainstBudget(head))
        return CostRoom::granted;
    const QString account = accountOf(head);
    // Bodies that wait go first: nothing takes room before them.
    const auto fits = [&] { return m_waiting.empty() && m_parseBytes + more <= kParseBudgetBytes; };
    if (fits() && (whole || m_accountParseBytes.value(account) + more <= kAccountParseShareBytes)) {
        holdParse(account, more);
        return CostRoom::granted;
    }
    holdParse(account, -granted);
    // What it gave back may let those waiting go; this body is not among them yet, as its
    // connection learns that it waits only from what this returns.
    grantWaiting();
    if (!whole)
        return CostRoom::later;
    more += granted;
    if (fits()) {
        holdParse(account, more);
        return CostRoom::granted;
    }
    m_waiting.push_back(Waiting{connection, account, more});
    return CostRoom::waiting;
}

void HttpFront::grantWaiting()
{
    while (!m_waiting.empty() && m_parseBytes + m_waiting.front().cost <= kParseBudgetBytes) {
        const Waiting first = m_waiting.front();
        m_waiting.pop_front();
        holdParse(first.account, first.cost);
        // The body is handed over at once; its reply comes later.
        first.connection->costGranted(first.cost);
    }
}

void HttpFront::released(HttpConnection* connection, const HttpRequestHead& head, qint64 granted)
{
    if (!countsAgainstBudget(head))
        return;
    std::erase_if(m_waiting,
                  [connection](const Waiting& waiting) { return waiting.connection == connection; });
    m_bodyBytes -= head.contentLength;
    const auto reserved = m_reservedByToken.find(bearerTokenOf(head));
    holdParse(reserved == m_reservedByToken.end() ? QString() : reserved->account, -granted);
    if (reserved != m_reservedByToken.end()) {
        reserved->bytes -= head.contentLength;
        const auto account = m_accountBodyBytes.find(reserved->account);
        if (account != m_accountBodyBytes.end() && (*account -= head.contentLength) <= 0)
            m_accountBodyBytes.erase(account);
        if (reserved->bytes <= 0)
            m_reservedByToken.erase(reserved);
    }
    grantWaiting();
}

// A large reply, once sent or dropped, leaves its pages with the allocator, which keeps
// them for reuse: after a few large pulls that was hundreds of MiB held for nothing.
void HttpFront::queuedChanged(qint64 delta)
{
    m_replyRoom.queuedChanged(delta);
    if (delta < 0)
        roomMade();
    // A moment later: a connection counts its replies out before it lets go of them, and
    // several connections closing together are handed back for at once.
    if (delta < 0 && (m_repliesFreedBytes -= delta) >= ServicePool::kLargeBytes && !m_handBack.isActive())
        m_handBack.start();
}

// A small reply always goes: the connection cap bounds those, and a ping or a sign-in is
// never kept waiting behind others' large pulls.
HttpReply HttpFront::replyWithinQueueBudget(const ServiceReply& reply) const
{
    if (reply.body.size() > kMaxSmallBodyBytes &&
        m_replyRoom.queued() + reply.body.size() > m_replyRoom.budget())
        return replyOf(ServiceReply::failure(503, kServerBusy));
    return replyOf(reply);
}

bool HttpFront::roomForPiece(qint64 bytes)
{
    return m_replyRoom.fits(bytes);
}

void HttpFront::waitForRoom(HttpConnection* connection)
{
    if (!m_waitingForRoom.contains(connection))
        m_waitingForRoom.append(connection);
}

// The replies waiting for room try again once some was made, on the next turn: several
// replies going out in one turn make room for them once.
void HttpFront::roomMade()
{
    if (m_waitingForRoom.isEmpty() || m_roomCheckQueued)
        return;
    m_roomCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_roomCheckQueued = false;
            const QList<QPointer<HttpConnection>> waiting = std::exchange(m_waitingForRoom, {});
            for (const QPointer<HttpConnection>& connection : waiting)
                if (connection)
                    connection->roomMade();
        },
        Qt::QueuedConnection);
}

ServiceRequest HttpFront::serviceRequestOf(const HttpRequestHead& head) const
{
    ServiceRequest call;
    call.method = head.method;
    call.endpoint = endpointOf(head.target, m_apiRoot, &call.inApi);
    const qsizetype question = head.target.indexOf('?');
    call.query = question < 0 ? QByteArray() : head.target.mid(question + 1);
    call.bearerToken = bearerTokenOf(head);
    return call;
}

void HttpFront::handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body)
{
    ServiceRequest call = serviceRequestOf(head);
    call.body = std::move(body);
    call.peer = connection->peerAddress();
    QElapsedTimer timer;
    timer.start();
    if (!call.inApi || call.endpoint == QLatin1String("ping") || call.endpoint == QLatin1String("version")) {
        const ServiceReply reply = m_direct.handle(call);
        logLine(call.method, call.endpoint, reply.status, timer.elapsed());
        return connection->respond(replyOf(reply));
    }
    // The requests whose replies may be large wait for room in the queue of replies before
    // they are worked on: none is made while the queue is over its budget. A pull needs
    // none: one that finds no room is written out and waits for room a piece at a time.
    const bool isPull = call.endpoint == QLatin1String("pull");
    const bool mayBeLarge =
        isPull || call.endpoint == QLatin1String("catalog") || call.endpoint == QLatin1String("attachment");
    if (mayBeLarge && !isPull && m_replyRoom.queued() > m_replyRoom.budget()) {
        const ServiceReply busy = ServiceReply::failure(503, kServerBusy);
        logLine(call.method, call.endpoint, busy.status, timer.elapsed());
        return connection->respond(replyOf(busy));
    }
    // A reply that reserved its room is queued as it is; one that did not (a picture, the
    // catalog) is checked once made.
    const auto reserved = std::make_shared<std::atomic<qint64>>(0);
    if (mayBeLarge)
        call.roomForReply = [room = &m_replyRoom, reserved, isPull](qint64 bytes) {
            // A slow reader holds a reply kept whole for as long as it takes it, so a large
            // one goes from the spool instead.
            if (isPull && bytes > room->budget() / kHeldReplyShare)
                return false;
            if (!room->reserve(bytes))
                return false;
            *reserved += bytes;
            return true;
        };
    if (isPull)
        call.replySpool = &m_spool;
    QPointer<HttpConnection> target(connection);
    const QByteArray method = call.method;
    const QString endpoint = call.endpoint;
    m_pool.submit(std::move(call), this,
                  [this, target, timer, method, endpoint, reserved](const ServiceReply& reply) {
                      const HttpReply sent =
                          *reserved > 0 || reply.spooled ? replyOf(reply) : replyWithinQueueBudget(reply);
                      logLine(method, endpoint, sent.status, timer.elapsed());
                      if (target)
                          target->respond(sent);
                      // Counted as queued now, where the connection still holds it.
                      const qint64 held = reserved->exchange(0);
                      m_replyRoom.release(held);
                      if (held > 0)
                          roomMade();
                  });
}

// One line per request: what was asked and how it ended, never its query, headers or body.
void HttpFront::logLine(const QByteArray& method, const QString& endpoint, int status, qint64 ms)
{
    QByteArray name = endpoint.isEmpty() ? QByteArray("-") : endpoint.left(40).toLatin1();
    for (char& c : name)
        if (!QChar::isLetterOrNumber(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            c = '?';
    QByteArray verb = method.left(10);
    for (char& c : verb)
        if (!QChar::isLetter(static_cast<unsigned char>(c)))
            c = '?';
    m_log.write(verb + ' ' + name + ' ' + QByteArray::number(status) + ' ' + QByteArray::number(ms) + " ms");
}

} // namespace rurevuru::server

#include "moc_http_front.cpp"
