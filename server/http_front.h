#pragma once

#include "http_connection.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;

namespace rurevuru::server {

class RequestLog;
class Service;
class ServicePool;
struct ServerOptions;
struct ServiceRequest;

// Carries HTTP requests to the service and its replies back. Requests under
// `<sitePath>/api/desktop/` are the API; everything else is answered as not found.
// The ping and the version are answered on the event loop, every other request on the
// pool's workers. It refuses what a web page could send (an Origin, a Host that is not the
// listen address, a POST that is not JSON), bodies past their endpoint's limit before
// they are read, a push whose session is not open before its body is read (the session is
// looked up on a worker), and connections past a cap.
class HttpFront final : public QObject, private HttpConnection::Handler
{
    Q_OBJECT

public:
    // Large bodies (a push) admitted and not yet answered may hold this much memory in all.
    // Small ones are not counted: the connection cap bounds them, so a few pushes never
    // keep anyone from signing in.
    static constexpr qint64 kBodyBudgetBytes = qint64(256) * 1024 * 1024;

    HttpFront(Service& direct, ServicePool& pool, const ServerOptions& options, RequestLog& log,
              QObject* parent = nullptr);
    ~HttpFront() override;

    // False when the address cannot be listened on.
    bool listenOn(const QHostAddress& address, quint16 port);

private:
    HttpAdmission admit(HttpConnection* connection, const HttpRequestHead& head) override;
    void handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body) override;
    void released(const HttpRequestHead& head) override;

    void accept(qintptr descriptor);
    void admitWithSession(HttpConnection* connection, const HttpRequestHead& head, const QString& endpoint);
    std::optional<HttpReply> reserveBody(const HttpRequestHead& head);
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
    int m_connections = 0;
    qint64 m_bodyBytes = 0;
};

} // namespace rurevuru::server
