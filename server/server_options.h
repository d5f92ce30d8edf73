#pragma once

#include "credentials.h"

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

    // How long a connection may take to send a request's headers, and stay silent between
    // requests or inside a body, before it is closed.
    int headerTimeoutMs = 10000;
    int idleTimeoutMs = 60000;
    // Connections past this many are answered 503 and closed at once, unless an idle one
    // is closed to make room; one address may hold this many of them at most.
    int maxConnections = 512;
    int maxConnectionsPerAddress = 128;
    // Requests are answered by this many threads, each with its own database connection.
    int workers = 4;
    // What the replies waiting for their clients may hold in memory, in MiB (HttpFront).
    int replyBudgetMib = 64;
    // The cost of a stored password; lower only to make tests quick.
    int passwordIterations = credentials::kDefaultIterations;

    // Nothing, with a message in `error`, when the arguments do not make sense.
    static std::optional<ServerOptions> parse(const QStringList& arguments, QString* error);
    static QString usage();

    QString siteRoot() const; // "http://ADDRESS:PORT/rurevuru"
    QString resolvedDataFolder() const;
    qint64 replyBudgetBytes() const { return qint64(replyBudgetMib) * 1024 * 1024; }
};

} // namespace rurevuru::server
