#pragma once

#include "http_connection.h"
#include "reply_room.h"
#include "reply_spool.h"
#include "service_types.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>

class QTcpServer;

namespace rurevuru::server {

class RequestLog;
class Service;
class ServicePool;
struct ServerOptions;
struct ServiceReply;
struct ServiceRequest;

// Carries HTTP requests to the service and its replies back. Requests under
// `<sitePath>/api/desktop/` are the API; everything else is answered as not found.
// The ping and the version are answered on the event loop, every other request on the
// pool's workers. It refuses what a web page could send (an Origin, a Host that is not the
// listen address, a POST that is not JSON), bodies past their endpoint's limit before
// they are read, a push whose session is not open before its body is read (the session is
// looked up on a worker), and connections past a cap (an address holds a share of it, and
// idle kept-alive connections make room for newcomers). Memory is bounded in all: the
// bodies being read, what they cost once parsed, and the replies waiting for clients that
// do not take them.
class HttpFront final : public QObject, private HttpConnection::Handler
{
    Q_OBJECT

public:
    // Large bodies (a push) admitted and not yet answered may hold this much memory in all.
    // Small ones are not counted: the connection cap bounds them, so a few pushes never
    // keep anyone from signing in.
    static constexpr qint64 kBodyBudgetBytes = qint64(256) * 1024 * 1024;
    // One account's pushes may hold this much of it, so that pushes trickled in by one
    // account never keep the others' out.
    static constexpr qint64 kAccountBodyShareBytes = kBodyBudgetBytes / 4;
    // Reading a body into values costs several times its text, up to about 15 times for
    // the densest text the input limits let through (BodyCost). A body holds what it will
    // cost from before its parse until its reply, so that what the large pushes being
    // parsed and stored take together stays within the parse budget however they are
    // written, and a head alone holds none of it.
    // Room for one push of the largest size at the densest, or several smaller ones.
    static constexpr qint64 kParseBudgetBytes = kMaxBodyBytes * BodyCost::kMaxBytesPerByte;
    // While its bytes arrive, whatever their pace, a body holds what its text so far will
    // cost as long as its account's bodies hold no more than this together; past it, it
    // holds nothing and asks for its whole cost once whole. So an account whose bodies come
    // slowly or stall never holds more than this share from the others, and an honest
    // sender on a slow link is still taken whatever its body's shape: only a whole body,
    // whose parse follows at once, holds more, and only for as long as that takes.
    static constexpr qint64 kAccountParseShareBytes = kParseBudgetBytes / 4;
    // Replies queued for clients, on all connections together, may hold as much as the
    // reply budget (ServerOptions), so that clients which ask and never read cost no more
    // than that however many they are. A pull is held whole until sent only when it is at
    // most a sixteenth of it and there is room; a larger one is written out to the spool,
    // which may take this many times the budget on the disk, and sent from there a piece at
    // a time as its client takes it, each piece within the budget. Other large replies (a
    // picture, the catalog) that would go past it are answered "busy".
    static constexpr qint64 kHeldReplyShare = 16;
    static constexpr qint64 kSpoolBudgetTimes = 16;

    HttpFront(Service& direct, ServicePool& pool, const ServerOptions& options, RequestLog& log,
              QObject* parent = nullptr);
    ~HttpFront() override;

    // False when the address cannot be listened on.
    bool listenOn(const QHostAddress& address, quint16 port);

private:
    HttpAdmission admit(HttpConnection* connection, const HttpRequestHead& head) override;
    void handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body) override;
    CostRoom grow(HttpConnection* connection, const HttpRequestHead& head, qint64 more, qint64 granted,
                  bool whole) override;
    void released(HttpConnection* connection, const HttpRequestHead& head, qint64 granted) override;
    void queuedChanged(qint64 delta) override;
    bool roomForPiece(qint64 bytes) override;
    void waitForRoom(HttpConnection* connection) override;

    void accept(qintptr descriptor);
    bool makeRoomFor(const QString& peer);
    HttpConnection* idlestOf(const QString& peer) const;
    void admitWithSession(HttpConnection* connection, const HttpRequestHead& head, const QString& endpoint);
    std::optional<HttpReply> reserveBody(const HttpRequestHead& head, const QString& account = {});
    QString accountOf(const HttpRequestHead& head) const;
    void holdParse(const QString& account, qint64 bytes);
    void grantWaiting();
    HttpReply replyWithinQueueBudget(const ServiceReply& reply) const;
    void roomMade();
    ServiceRequest serviceRequestOf(const HttpRequestHead& head) const;
    void logLine(const QByteArray& method, const QString& endpoint, int status, qint64 ms);

    Service& m_direct;
    ServicePool& m_pool;
    RequestLog& m_log;
    QString m_apiRoot;
    HttpTimeouts m_timeouts;
    int m_maxConnections;
    int m_maxConnectionsPerAddress;
    QTcpServer* m_server = nullptr;
    QStringList m_hosts; // what the Host header may say, in lower case
    QSet<HttpConnection*> m_live;
    QHash<QString, int> m_connectionsByAddress;
    qint64 m_bodyBytes = 0;
    qint64 m_parseBytes = 0; // what the large bodies read so far will take once parsed
    // The large bodies of pushes admitted and not yet released, by their token, and what
    // each account holds of the budget through them.
    struct Reserved
    {
        QString account;
        qint64 bytes = 0;
    };
    QHash<QByteArray, Reserved> m_reservedByToken;
    QHash<QString, qint64> m_accountBodyBytes;
    QHash<QString, qint64> m_accountParseBytes;
    // Whole bodies waiting for room in the parse budget, first come first served.
    struct Waiting
    {
        HttpConnection* connection;
        QString account;
        qint64 cost;
    };
    std::deque<Waiting> m_waiting;
    ReplyRoom m_replyRoom;
    ReplySpool m_spool;
    QList<QPointer<HttpConnection>> m_waitingForRoom; // streamed replies with a piece to queue
    bool m_roomCheckQueued = false;
    qint64 m_repliesFreedBytes = 0; // replies sent or dropped since memory was last handed back
    QTimer m_handBack;
};

} // namespace rurevuru::server
