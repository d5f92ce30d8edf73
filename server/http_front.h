#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QString>

namespace rurevuru::server {

class Service;

// Carries HTTP requests to the service and its replies back. Requests under
// `<sitePath>/api/desktop/` are the API; everything else is answered as not found.
class HttpFront final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    HttpFront(Service& service, QString sitePath, QObject* parent = nullptr);

    // False when the address cannot be listened on.
    bool listenOn(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Service& m_service;
    QString m_apiRoot;
};

} // namespace rurevuru::server
