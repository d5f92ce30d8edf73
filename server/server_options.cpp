/*
 * Turns the command line into a ServerOptions and derives from it the site's address and the data
 * folder. parse reads the arguments once from left to right: options may stand before or after the
 * command, a later one overrides an earlier one, and the words left over become the command and
 * its arguments, checked after the loop. The first argument that makes no sense ends it with a
 * message, so `error` must point to a string.
 */
#include "server_options.h"

#include <QStandardPaths>

namespace rurevuru::server {

namespace {

bool parseListen(const QString& text, ServerOptions& options)
{
    // The last colon parts the port, as an IPv6 address has colons itself: "[::1]:8080" gives the
    // host "[::1]", stripped below to "::1", and the port 8080. A text without a colon, or
    // starting with its only one, is refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool number = false;
    const uint port = text.mid(colon + 1).toUInt(&number);
    const QHostAddress address(host);
    if (!number || port > 65535 || address.isNull())
        return false;
    // Set only after every check, so a refused text leaves the options as they were.
    options.address = address;
    options.port = static_cast<quint16>(port);
    return true;
}

struct NumberOption
{
    const char* name;
    // The pointer to a member lets parse set any of these options with the same lines; a new one
    // needs just a row in the table to be read.
    int ServerOptions::*member;
    int least;
};

constexpr NumberOption kNumberOptions[] = {
    {"--header-timeout-ms", &ServerOptions::headerTimeoutMs, 1},
    {"--idle-timeout-ms", &ServerOptions::idleTimeoutMs, 1},
    {"--max-connections", &ServerOptions::maxConnections, 1},
    {"--max-connections-per-address", &ServerOptions::maxConnectionsPerAddress, 1},
    {"--workers", &ServerOptions::workers, 1},
    {"--reply-budget-mib", &ServerOptions::replyBudgetMib, 1},
    {"--password-iterations", &ServerOptions::passwordIterations, 1000}};

const NumberOption* numberOption(const QString& argument)
{
    for (const NumberOption& option : kNumberOptions)
        if (argument == QLatin1String(option.name))
            return &option;
    return nullptr;
}

} // namespace

std::optional<ServerOptions> ServerOptions::parse(const QStringList& arguments, QString* error)
{
    ServerOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (const NumberOption* option = numberOption(argument)) {
            bool number = false;
            // Past the end value() returns an empty string, which is no number, so an option
            // without its value is refused here as well.
            const int value = arguments.value(i + 1).toInt(&number);
            if (!number || value < option->least) {
                *error = argument + QStringLiteral(" needs a positive whole number.");
                return std::nullopt;
            }
            options.*(option->member) = value;
            ++i;
        } else if (argument == QLatin1String("--listen") || argument == QLatin1String("--data")) {
            if (i + 1 >= arguments.size()) {
                *error = argument + QStringLiteral(" needs a value.");
                return std::nullopt;
            }
            const QString value = arguments[++i];
            if (argument == QLatin1String("--data")) {
                options.dataFolder = value;
            } else if (!parseListen(value, options)) {
                *error = QStringLiteral("--listen takes ADDRESS:PORT, for example 127.0.0.1:%1.")
                             .arg(kDefaultPort);
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Help wins over whatever follows it, which is not read; a mistake before it is still
            // reported.
            options.command = Command::help;
            return options;
        } else if (argument.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("Unknown option ") + argument + QLatin1Char('.');
            return std::nullopt;
        } else {
            // A word with a single dash, other than -h, lands here too and is then taken as a
            // command or an argument.
            positional.append(argument);
        }
    }
    // takeFirst removes the command, so the counts below are those of its own arguments:
    // "add-account EMAIL NAME" leaves 2.
    const QString command = positional.isEmpty() ? QStringLiteral("serve") : positional.takeFirst();
    struct Known
    {
        const char* name;
        Command command;
        qsizetype arguments;
    };
    for (const Known& known :
         {Known{"serve", Command::serve, 0}, Known{"add-account", Command::addAccount, 2},
          Known{"reset-password", Command::resetPassword, 1}}) {
        if (command != QLatin1String(known.name))
            continue;
        if (positional.size() != known.arguments) {
            *error = QStringLiteral("Wrong number of arguments for ") + command + QLatin1Char('.');
            return std::nullopt;
        }
        options.command = known.command;
        options.arguments = positional;
        return options;
    }
    *error = QStringLiteral("Unknown command ") + command + QLatin1Char('.');
    return std::nullopt;
}

QString ServerOptions::usage()
{
    return QStringLiteral(
               "Usage:\n"
               "  rurevuru-server [serve] [--listen ADDRESS:PORT] [--data FOLDER]\n"
               "  rurevuru-server add-account EMAIL NAME [--data FOLDER]\n"
               "  rurevuru-server reset-password EMAIL [--data FOLDER]\n"
               "Listens on 127.0.0.1:%1 unless told otherwise; keeps its data in\n"
               "FOLDER (by default rurevuru-server in the user's data folder).\n"
               "Limits: --header-timeout-ms N (10000), --idle-timeout-ms N (60000),\n"
               "--max-connections N (512), --max-connections-per-address N (128), --workers N (4),\n"
               "--reply-budget-mib N (64), --password-iterations N (200000).\n")
        .arg(kDefaultPort);
}

QString ServerOptions::siteRoot() const
{
    QString host = address.toString();
    // An IPv6 host needs brackets in a URL, or its colons would run into the port's: ::1 with port
    // 47815 becomes [::1]:47815.
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(QLatin1String(kSitePath));
}

QString ServerOptions::resolvedDataFolder() const
{
    if (!dataFolder.isEmpty())
        return dataFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/rurevuru-server");
}

} // namespace rurevuru::server
