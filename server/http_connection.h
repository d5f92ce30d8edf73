#pragma once

#include "body_cost.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

namespace rurevuru::server {

class SpooledBody;
class StreamSocket;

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
    int retryAfterSeconds = 0; // sent as Retry-After when above 0
    // When set, the body is this file's (and `body` is empty): it goes out a piece at a
    // time as the client takes it.
    std::shared_ptr<const SpooledBody> spooled = {};
};

// What the handler makes of a request's head.
struct HttpAdmission
{
    enum class Kind { read, refuse, later };
    Kind kind = Kind::read;
    HttpReply refusal; // for refuse; the connection goes on only when the refusal does not
                       // ask to close and the body has arrived whole with the head

    static HttpAdmission read() { return {}; }
    static HttpAdmission refuse(HttpReply reply) { return {Kind::refuse, std::move(reply)}; }
    // The handler answers later through HttpConnection::admit.
    static HttpAdmission later() { return {Kind::later, {}}; }
};

// Timing limits of one connection.
struct HttpTimeouts
{
    int headerMs = 10000; // the headers of a request, from its first byte (the first one: from the start)
    int idleMs = 60000;   // silence between requests, inside a body, or of a reader not taking a reply
};

// What the handler makes of a body's cost once parsed (HttpConnection::Handler::grow).
enum class CostRoom {
    granted, // the body holds the cost asked for too
    later,   // the body holds nothing now (its grant was taken back) and asks once whole
    waiting, // the whole body holds nothing now; the handler calls costGranted when there
             // is room, or the idle time-out refuses it as busy
};

// One client connection, read as HTTP/1.1 one request at a time. Memory stays bounded:
// headers are read up to a limit, a body only after its declared length has been
// admitted, its cost once parsed is granted before it is parsed (asked as its bytes
// arrive, and once it is whole), nothing more is read while a request is being answered,
// and no further request is read while more than kMaxPendingWriteBytes of replies wait
// for a client that does not take them; a reply written out to the spool goes a piece at a
// time, the next once the kernel took the last and only while the replies queued on all
// connections leave room. Time is bounded too: the headers must arrive within one
// time-out, a body must keep sending at a floor a slow real link meets, and a connection
// that neither sends nor takes anything for the idle time-out is closed. A client that
// stops sending after its request (a half-close) still gets its reply before the
// connection closes.
class HttpConnection final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxHeadBytes = 16 * 1024;
    static constexpr qsizetype kMaxPendingWriteBytes = 1024 * 1024;
    // After a grace of the header time-out, a body must send at least this much a second
    // over each idle time-out, counting what waits in the kernel unread: about 128 kbit/s,
    // which a slow mobile uplink still meets, while a body trickled in a byte at a time
    // is refused. What a slow sender holds meanwhile is bounded by its account's share.
    static constexpr qint64 kMinBodyBytesPerSecond = 16 * 1024;

    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual HttpAdmission admit(HttpConnection* connection, const HttpRequestHead& head) = 0;
        // The whole request; the reply comes later through HttpConnection::respond.
        virtual void handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body) = 0;
        // What the body read so far will cost once parsed grew by `more` (BodyCost) past the
        // `granted` it holds; `whole`: the body has arrived whole and its parse comes next.
        // A body told `later` reads on and asks for its whole cost once whole; only a whole
        // body is told `waiting`.
        virtual CostRoom grow(HttpConnection* connection, const HttpRequestHead& head, qint64 more,
                              qint64 granted, bool whole) = 0;
        // An admitted body is answered or its connection is going away: it is released,
        // with the cost it was granted in all.
        virtual void released(HttpConnection* connection, const HttpRequestHead& head, qint64 granted) = 0;
        // The replies queued on this connection grew or shrank by `delta` bytes.
        virtual void queuedChanged(qint64 delta) = 0;
        // Whether a piece of a spooled reply of `bytes` may be queued now; when not, the
        // connection asks waitForRoom and is told roomMade() once there may be.
        virtual bool roomForPiece(qint64 /*bytes*/) { return true; }
        virtual void waitForRoom(HttpConnection* /*connection*/) {}
    };

    // Takes the socket.
    HttpConnection(StreamSocket* socket, Handler& handler, HttpTimeouts timeouts, QObject* parent = nullptr);
    ~HttpConnection() override;

    // The answer to HttpAdmission::later: nothing to read the body, or a refusal.
    void admit(const std::optional<HttpReply>& refusal);
    bool awaitsAdmission() const { return m_state == State::admitting && !m_closed; }
    // The answer to CostRoom::waiting: the whole body now holds `cost`, and is handed over.
    void costGranted(qint64 cost);
    void respond(const HttpReply& reply);
    // The room a spooled reply waited for may be there now.
    void roomMade();
    QString peerAddress() const { return m_peer; }
    // How long the connection has waited for a request with nothing of one come and nothing
    // to send, in nanoseconds (a burst of requests is ordered): a kept-alive connection
    // between its requests, or a new one. Nothing when it is doing anything else.
    std::optional<qint64> idleNs() const;
    // Closes the connection at once.
    void drop() { close(); }
    // What the connection holds in memory: the bytes read and not yet used, and the
    // replies waiting to be sent.
    qsizetype bufferedBytes() const;

    // Writes a reply outside of any request (a refusal at accept) and closes.
    static void refuse(StreamSocket* socket, int status, const QByteArray& message);

signals:
    void closed();

private:
    enum class State { head, admitting, body, waiting, answering, streaming, closing };

    void readMore();
    bool readHead();
    bool readBody();
    bool parseHead(qsizetype end);
    void refuseHead(HttpReply reply);
    void startBody();
    void finish(const HttpReply& reply, bool headOnly);
    void lingerAndClose();
    void waitForHead();
    void wrote();
    void deadlinePassed();
    void startDeadline(int ms);
    qint64 outstandingBytes() const;
    void armBodyDeadline();
    qint64 bodyBytes() const;
    qint64 arrivedBytes() const;
    bool grantCost(bool whole);
    void handOver();
    void release();
    void send(const QByteArray& bytes);
    void streamMore();
    void afterReply(bool close);
    void reportQueued();
    void close();

    StreamSocket* m_socket;
    QString m_peer; // read once: a closed socket has none
    Handler& m_handler;
    HttpTimeouts m_timeouts;
    State m_state = State::head;
    QByteArray m_buffer;
    HttpRequestHead m_head;
    bool m_admitted = false;
    bool m_waitingForFirstByte = false; // the deadline is the idle one until a byte comes
    bool m_paused = false;              // replies wait to be taken: no request is read
    bool m_closed = false;
    QTimer m_deadline;
    QElapsedTimer m_bodyClock;
    QElapsedTimer m_idleSince; // since the last reply went, or the start
    qint64 m_lastBodyByteMs = 0;
    qint64 m_windowEndMs = 0;                    // when the body's sending is next judged
    qint64 m_arrivedAtWindow = 0;                // what had arrived when the window began
    BodyCost m_cost;                             // of the body read so far
    qint64 m_granted = 0;                        // of that cost, what the handler granted
    bool m_deferred = false;                     // asks for its cost once whole
    qint64 m_outstandingAtDeadline = 0;          // replies not yet taken when the deadline started
    qint64 m_reportedQueued = 0;                 // what the handler was last told is queued here
    std::shared_ptr<const SpooledBody> m_stream; // the spooled reply going out
    qint64 m_streamed = 0;                       // of it, what was queued
    bool m_closeAfterStream = false;
    bool m_waitingForRoom = false;
    bool m_inStreamMore = false;
};

} // namespace rurevuru::server
