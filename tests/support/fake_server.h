#pragma once

#include "data/remote/api_config.h"
#include "fake_http.h"
#include "fake_service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

namespace rurevuru::test {

// A real HTTP/1.1 server on 127.0.0.1 and a free port, run on the test's own event loop.
// Each request is recorded, then answered by a script for its endpoint when there is
// one, else by the in-memory service. Keep-alive and Content-Length bodies are handled.
class FakeServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit FakeServer(QObject* parent = nullptr);
    ~FakeServer() override;

    bool start();
    quint16 port() const;
    QString siteRoot() const; // "http://127.0.0.1:<port>"
    QString apiRoot() const;  // siteRoot() + "/api/desktop/"
    SiteRoots siteRoots() const { return {siteRoot(), siteRoot()}; }

    FakeService& service() { return m_service; }

    // Scripts by endpoint (the path below "/api/desktop/", e.g. "ping"). A one-shot
    // script answers the next request only and comes before a standing one.
    void script(const QString& endpoint, const ScriptedReply& reply);
    void script(const QString& endpoint, Handler handler);
    void scriptOnce(const QString& endpoint, const ScriptedReply& reply);
    // A standing script for one whole path ("/downloads/x.exe"), before every other.
    void scriptPath(const QString& path, const ScriptedReply& reply);
    void clearScripts();

    // The next reply to the endpoint is made when its request arrives, as the service stands
    // then, and held until released: an interleaving with nothing left to the clock.
    void holdNext(const QString& endpoint);
    int heldCount(const QString& endpoint) const { return int(m_held.value(endpoint).size()); }
    // Sends the oldest held reply to the endpoint; false when none is held.
    bool release(const QString& endpoint);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& endpoint) const;
    RecordedRequest lastRequest() const
    {
        return m_requests.isEmpty() ? RecordedRequest{} : m_requests.last();
    }
    void clearRequests() { m_requests.clear(); }
    int connectionCount() const { return m_connectionCount; }

signals:
    void requestReceived();

private:
    struct Connection
    {
        QByteArray buffer;
        bool busy = false; // a reply is delayed or will never come
    };

    void accept();
    void readFrom(QTcpSocket* socket);
    bool takeRequest(QByteArray& buffer, RecordedRequest& request, bool& keepAlive);
    ScriptedReply replyFor(const RecordedRequest& request);
    void answer(QPointer<QTcpSocket> socket, const ScriptedReply& reply, bool keepAlive);

    QTcpServer m_server;
    FakeService m_service;
    QHash<QTcpSocket*, Connection> m_connections;
    QHash<QString, Handler> m_standing;
    QHash<QString, ScriptedReply> m_byPath;
    QHash<QString, QList<ScriptedReply>> m_once;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        ScriptedReply reply;
        bool keepAlive = true;
    };
    QHash<QString, int> m_toHold;
    QHash<QString, QList<Held>> m_held;
    QList<RecordedRequest> m_requests;
    int m_connectionCount = 0;
};

// A listening port whose accept queue is full: the system answers no further
// handshakes, so a client's attempt to connect just waits. For connect time-outs.
class UnansweredPort
{
public:
    UnansweredPort();
    ~UnansweredPort();

    // False when the platform completes handshakes anyway.
    bool start();
    QString siteRoot() const;

private:
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_fillers;
};

} // namespace rurevuru::test
