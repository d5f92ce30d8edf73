// The local server program: serves the desktop interface from one SQLite file, and adds
// accounts or sets new passwords from the command line.

#include "http_front.h"
#include "seed_catalog_record.h"
#include "server_options.h"
#include "service.h"
#include "sqlite_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace rurevuru::server;

namespace {

void say(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void complain(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// The folder holds password hashes and every account's data: the user's alone.
bool prepareFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

int serve(Service& service, const ServerOptions& options)
{
    service.ensureCatalog(seedCatalogRecord());
    HttpFront front(service, QString::fromLatin1(ServerOptions::kSitePath));
    if (!front.listenOn(options.address, options.port)) {
        complain(QStringLiteral("Cannot listen on %1:%2.").arg(options.address.toString()).arg(options.port));
        return 1;
    }
    say(QStringLiteral("Serving %1/ from %2\n").arg(options.siteRoot(), options.resolvedDataFolder()));
    return QCoreApplication::exec();
}

int run(const ServerOptions& options)
{
    const QString folder = options.resolvedDataFolder();
    if (!prepareFolder(folder)) {
        complain(QStringLiteral("Cannot create the data folder ") + folder);
        return 1;
    }
    SqliteStorage storage(folder + QStringLiteral("/server.sqlite"));
    Service service(storage, ServiceConfig{options.siteRoot()});
    switch (options.command) {
    case ServerOptions::Command::serve:
        return serve(service, options);
    case ServerOptions::Command::addAccount: {
        const QString password = credentials::generatePassword();
        const AccountRecord account =
            service.addAccount(options.arguments[0], options.arguments[1], password);
        say(QStringLiteral("Account %1 (%2) added. Its password, shown only now: %3\n")
                .arg(account.email, account.username, password));
        return 0;
    }
    case ServerOptions::Command::resetPassword: {
        const QString password = credentials::generatePassword();
        service.setPassword(options.arguments[0], password);
        say(QStringLiteral("New password for %1, shown only now: %2\n").arg(options.arguments[0], password));
        return 0;
    }
    case ServerOptions::Command::help:
        break;
    }
    say(ServerOptions::usage());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QString error;
    const std::optional<ServerOptions> options = ServerOptions::parse(arguments, &error);
    if (!options) {
        complain(error + QLatin1Char('\n') + ServerOptions::usage());
        return 2;
    }
    try {
        return run(*options);
    } catch (const std::exception& failure) {
        complain(QString::fromUtf8(failure.what()));
        return 1;
    }
}
