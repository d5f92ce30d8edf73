/*
 * Measures one pull from inside the process: it notes resident memory, resets the kernel's peak
 * mark, turns the event loop until the future finishes, then reads the peak and formats the
 * outcome as one line of text.
 */
#include "probe_client_pull.h"

#include "data/json/json_util.h"
#include "data/remote/remote_api.h"

#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <chrono>
#include <cstdio>

namespace rurevuru::bench {

namespace {

// `field` must include its colon, since the number is read right after it: "VmRSS:   51200 kB"
// gives 51200. An unreadable file or absent field gives 0.
qint64 ownMemoryKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

std::string clientPull(const QString& apiRoot, const std::string& token, int records)
{
    RemoteOptions options;
    options.standard =
        RemoteTimeouts{std::chrono::seconds(30), std::chrono::seconds(300), std::chrono::seconds(300)};
    const RemoteApi api(apiRoot, QString::fromStdString(token), options);
    const qint64 before = ownMemoryKb("VmRSS:");
    // Writing 5 lowers VmHWM to the current resident size; without it, an earlier, higher peak
    // would count as this pull's growth.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const auto start = std::chrono::steady_clock::now();
    QFuture<Json> pulled = api.pull();
    while (!pulled.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const qint64 peak = ownMemoryKb("VmHWM:");
    std::string got;
    try {
        // result() rethrows a failure stored in the future; an AuthException becomes the report's
        // text, other exceptions reach the caller.
        const Json reply = pulled.result();
        const Json& list = json::member(reply, "characters");
        got =
            std::to_string(list.is_array() ? list.size() : 0) + " of " + std::to_string(records) + " records";
    } catch (const AuthException& failure) {
        got = "failed: " + failure.message.toStdString();
    }
    char text[200];
    std::snprintf(text, sizeof text, "%s in %.0f ms, its own memory +%lld MiB at peak", got.c_str(), ms,
                  (long long)(peak - before) / 1024);
    return text;
}

} // namespace rurevuru::bench
