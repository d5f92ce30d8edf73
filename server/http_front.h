#pragma once

#include "http_connection.h"
#include "reply_room.h"
#include "service_types.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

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
// looked up on a worker), and connections past a cap. Memory is bounded in all: the
// bodies being read, and the replies waiting for clients that do not take them.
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
    // the densest text the input limits let through (BodyCost). A body is counted at what
    // its text read so far will cost, as its bytes arrive, until its reply, so that what
    // the large pushes being read, parsed and stored take together stays within the parse
    // budget however they are written, and a head alone holds none of it.
    // Room for one push of the largest size at the densest, or several smaller ones.
    static constexpr qint64 kParseBudgetBytes = kMaxBodyBytes * BodyCost::kMaxBytesPerByte;
    // One account's bodies may hold this much of it while they are sent slowly; past it a
    // body must come at least at kQuickBodyBytesPerSecond, so that one account sending
    // slowly never holds the budget from the others, and a quick one holds it briefly.
    static constexpr qint64 kAccountParseShareBytes = kParseBudgetBytes / 4;
    static constexpr qint64 kQuickBodyBytesPerSecond = 1024 * 1024;
    // Replies queued for clients, on all connections together, may hold this much; a large
    // reply that would go past it is answered "busy" instead, so that clients which ask
    // and never read cost no more than this however many they are.
    static constexpr qint64 kQueuedReplyBudgetBytes = qint64(64) * 1024 * 1024;

    HttpFront(Service& direct, ServicePool& pool, const ServerOptions& options, RequestLog& log,
              QObject* parent = nullptr);
    ~HttpFront() override;

    // False when the address cannot be listened on.
    bool listenOn(const QHostAddress& address, quint16 port);

private:
    HttpAdmission admit(HttpConnection* connection, const HttpRequestHead& head) override;
    void handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body) override;
    std::optional<HttpReply> grow(const HttpRequestHead& head, qint64 more, qint64 bytesPerSecond) override;
    void released(const HttpRequestHead& head, qint64 granted) override;
    void queuedChanged(qint64 delta) override;

    void accept(qintptr descriptor);
    void admitWithSession(HttpConnection* connection, const HttpRequestHead& head, const QString& endpoint);
    std::optional<HttpReply> reserveBody(const HttpRequestHead& head, const QString& account = {});
    HttpReply replyWithinQueueBudget(const ServiceReply& reply) const;
    ServiceRequest serviceRequestOf(const HttpRequestHead& head) const;
    void logLine(const QByteArray& method, const QString& endpoint, int status, qint64 ms);

    Service& m_direct;
    ServicePool& m_pool;
    RequestLog& m_log;
    QString m_apiRoot;
    HttpTimeouts m_timeouts;
    int m_maxConnections;
    QTcpServer* m_server = nullptr;
    QStringList m_hosts; // what the Host header may say, in lower case
    QSet<HttpConnection*> m_live;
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
    ReplyRoom m_replyRoom{kQueuedReplyBudgetBytes};
    qint64 m_repliesFreedBytes = 0; // replies sent or dropped since memory was last handed back
    QTimer m_handBack;
};

} // namespace rurevuru::server
