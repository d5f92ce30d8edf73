#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <map>
#include <optional>

class QTcpSocket;

namespace rurevuru::server {

// The head of one request: what is known before its body is read.
struct HttpRequestHead
{
    QByteArray method;
    QByteArray target;                        // as sent: path and query
    std::map<QByteArray, QByteArray> headers; // names in lower case; a repeated header keeps the last
    qint64 contentLength = 0;
    bool keepAlive = true;

    QByteArray header(const char* name) const
    {
        const auto found = headers.find(QByteArray(name));
        return found == headers.end() ? QByteArray() : found->second;
    }
};

struct HttpReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    bool close = false;
};

// One client connection, read as HTTP/1.1 one request at a time. Memory stays bounded:
// headers are read up to a limit, a body only after its declared length has been
// admitted, and nothing more is read from the socket while a request is being answered.
// Silence is bounded too: the headers must arrive within one time-out, and a connection
// that sends nothing for another (between requests or inside a body) is closed.
class HttpConnection final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxHeadBytes = 16 * 1024;

    class Handler
    {
    public:
        virtual ~Handler() = default;
        // A refusal answered at once (the connection is closed after it), or nothing to go
        // on and read the body.
        virtual std::optional<HttpReply> admit(const HttpRequestHead& head) = 0;
        // The whole request; the reply comes later through HttpConnection::respond.
        virtual void handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body) = 0;
        // The connection is going away; an admitted body it held is released.
        virtual void released(const HttpRequestHead& head) = 0;
    };

    HttpConnection(QTcpSocket* socket, Handler& handler, int headerTimeoutMs, int idleTimeoutMs,
                   QObject* parent = nullptr);
    ~HttpConnection() override;

    void respond(const HttpReply& reply);
    QString peerAddress() const;

    // Writes a reply outside of any request (a refusal at accept) and closes.
    static void refuse(QTcpSocket* socket, int status, const QByteArray& message);

signals:
    void closed();

private:
    enum class State { head, body, answering, closing };

    void readMore();
    bool parseHead(qsizetype end);
    void startBody();
    void finish(const HttpReply& reply, bool headOnly);
    void close();
    void waitForHead();
    void lingerAndClose();

    QTcpSocket* m_socket;
    Handler& m_handler;
    int m_headerTimeoutMs;
    int m_idleTimeoutMs;
    State m_state = State::head;
    QByteArray m_buffer;
    HttpRequestHead m_head;
    bool m_admitted = false;
    bool m_waitingForFirstByte = false; // the deadline is the idle one until a byte comes
    bool m_closed = false;
    QTimer m_deadline;
};

} // namespace rurevuru::server
