#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>

namespace rurevuru::server {

// What the command line asks of the server program.
struct ServerOptions
{
    enum class Command { serve, addAccount, resetPassword, help };

    static constexpr quint16 kDefaultPort = 47815;
    static constexpr const char* kSitePath = "/rurevuru";

    Command command = Command::serve;
    QStringList arguments; // the command's own: EMAIL NAME, or EMAIL
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = kDefaultPort;
    QString dataFolder; // empty: the default folder

    // Nothing, with a message in `error`, when the arguments do not make sense.
    static std::optional<ServerOptions> parse(const QStringList& arguments, QString* error);
    static QString usage();

    QString siteRoot() const; // "http://ADDRESS:PORT/rurevuru"
    QString resolvedDataFolder() const;
};

} // namespace rurevuru::server
