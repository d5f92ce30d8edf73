#include "http_front.h"

#include "service.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

namespace rurevuru::server {

namespace {

// The HTTP library reads a whole body before the service can refuse it for its size, so a
// connection that sends far more than any request may carry without being answered is cut.
constexpr qint64 kMaxUnansweredBytes = qint64(256) * 1024 * 1024;

class GuardedTcpServer final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        auto unanswered = std::make_shared<qint64>(0);
        // Connected before the HTTP library's own reader, so this sees each chunk first.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, unanswered] {
            *unanswered += socket->bytesAvailable();
            if (*unanswered > kMaxUnansweredBytes)
                socket->abort();
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [unanswered] { *unanswered = 0; });
        addPendingConnection(socket);
    }
};

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

} // namespace

HttpFront::HttpFront(Service& service, QString sitePath, QObject* parent)
    : QAbstractHttpServer(parent), m_service(service), m_apiRoot(sitePath + QStringLiteral("/api/desktop/"))
{}

bool HttpFront::listenOn(const QHostAddress& address, quint16 port)
{
    auto* server = new GuardedTcpServer(this);
    if (!server->listen(address, port)) {
        delete server;
        return false;
    }
    bind(server);
    return true;
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ServiceRequest call;
    call.method = methodName(request.method());
    const QString path = request.url().path();
    call.inApi = path.startsWith(m_apiRoot);
    call.endpoint = call.inApi ? path.mid(m_apiRoot.size()) : QString();
    call.query = request.url().query(QUrl::FullyEncoded).toLatin1();
    bool close = false;
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("authorization", Qt::CaseInsensitive) == 0 && value.startsWith("Bearer "))
            call.bearerToken = value.mid(7).trimmed();
        if (name.compare("connection", Qt::CaseInsensitive) == 0 && value.trimmed().toLower() == "close")
            close = true;
    }
    call.body = request.body();

    QElapsedTimer timer;
    timer.start();
    const ServiceReply reply = m_service.handle(call);
    // The log names the request and its status, never its query, headers or body.
    QByteArray endpoint = call.inApi ? call.endpoint.left(40).toLatin1() : QByteArray("-");
    for (char& c : endpoint)
        if (!QChar::isLetterOrNumber(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            c = '?';
    std::fprintf(stderr, "%s %s %d %lld ms\n", call.method.constData(), endpoint.constData(), reply.status,
                 static_cast<long long>(timer.elapsed()));
    makeResponder(request, socket)
        .write(reply.body, {{"Content-Type", reply.contentType}},
               static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // The library keeps every connection open; one that asked to be closed is closed here,
    // once the reply has been sent.
    if (close)
        socket->disconnectFromHost();
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Every request is handled above.
}

} // namespace rurevuru::server

#include "moc_http_front.cpp"
