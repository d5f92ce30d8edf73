// The local server program: serves the desktop interface from one SQLite file, and adds
// accounts or sets new passwords from the command line.

#include "http_front.h"
#include "request_log.h"
#include "seed_catalog_record.h"
#include "server_options.h"
#include "service.h"
#include "service_pool.h"
#include "sqlite_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// The folder holds password hashes and every account's data: one the server makes is the
// user's alone. A folder that exists already is someone's choice and keeps its permissions.
bool prepareFolder(const QString& folder)
{
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// Every connection costs a descriptor; the soft limit is raised as far as allowed, and
// the connection cap stays below what is left, so that running out never stops the
// server answering.
int connectionCap(int wanted)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return wanted;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    constexpr rlim_t reserved = 64; // the database, the log, the workers' files
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > rlim_t(wanted) + reserved)
        return wanted;
    return std::max(1, int(limit.rlim_cur) - int(reserved));
}

int serve(Service& service, const SqliteStorage& storage, const ServerOptions& options)
{
    if (storage.writeProblem().isEmpty())
        service.ensureCatalog(seedCatalogRecord());
    else
        complain(QStringLiteral("Serving what is stored, but nothing can be stored: ") +
                 storage.writeProblem());
    const QString folder = options.resolvedDataFolder();
    ServiceConfig config = service.config();
    ServicePool pool(folder + QStringLiteral("/server.sqlite"), config, options.workers);
    RequestLog log(folder + QStringLiteral("/requests.log"));
    ServerOptions limits = options;
    limits.maxConnections = connectionCap(options.maxConnections);
    HttpFront front(service, pool, limits, log);
    if (!front.listenOn(options.address, options.port)) {
        complain(QStringLiteral("Cannot listen on %1:%2.").arg(options.address.toString()).arg(options.port));
        return 1;
    }
    say(QStringLiteral("Serving %1/ from %2\n").arg(options.siteRoot(), folder));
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
    ServiceConfig config{options.siteRoot(), options.passwordIterations};
    config.throttle = std::make_shared<SignInThrottle>();
    Service service(storage, config);
    switch (options.command) {
    case ServerOptions::Command::serve:
        return serve(service, storage, options);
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
#if defined(__GLIBC__)
    // Large blocks (bodies, replies, stored texts) are mapped for themselves and handed back
    // as soon as they are freed. By default the allocator raises this threshold to the
    // largest block freed so far, up to 32 MiB; past a first large reply, replies of that
    // size came from the workers' heaps and stayed there: 25 pulls of 12 MiB nobody read kept
    // 68 MiB free in four worker heaps after their connections closed.
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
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
