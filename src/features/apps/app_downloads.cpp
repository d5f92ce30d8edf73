/*
 * Holds the fixed package lists and finds out which of their files the site really has. probeOne()
 * turns one HEAD answer into a copy of the package, and probeGroup() chains such probes through a
 * shared GroupRun, so a group has one request under way at a time. Answers arrive through futures,
 * and a package that could not be confirmed comes back as it went in, which lets the chain carry
 * on.
 */
#include "features/apps/app_downloads.h"

#include "data/remote/remote_request.h"

#include <QLocale>
#include <QNetworkRequest>
#include <QPromise>
#include <QUrl>

#include <cmath>
#include <memory>

namespace rurevuru {

namespace {

// The values follow the field order of AppDownload, so reordering the struct means reordering them
// here. Address and size start empty and availability false, until a probe says otherwise.
AppDownload package(const QString& id, const QString& title, const QString& description, const QString& icon,
                    const QString& fileName)
{
    return AppDownload{id,        title, description, icon, fileName, QStringLiteral("downloads/") + fileName,
                       QString(), false, QString()};
}

// Rounds half away from zero at the given number of decimals. The value is first moved to
// the nearest 1e-9 so that a tie that binary fractions cannot hold (1.25 held as 1.2499...)
// still counts as a tie.
QString rounded(double value, int decimals)
{
    // For 1.25 at one decimal: the scale is 10, scaled is 12.5, which rounds to 13, and 13 / 10
    // prints as "1.3".
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(value * scale * 1e9) / 1e9;
    const double whole = std::round(scaled) / scale;
    // The C locale keeps the point as decimal sign whatever the user's language.
    return QLocale::c().toString(whole, 'f', decimals);
}

// The state of one group's probing. The continuations share it through a shared_ptr, which keeps
// it alive until the last answer is in.
struct GroupRun
{
    QPromise<QList<AppDownload>> promise;
    QString siteRoot;
    QList<AppDownload> pending;
    QList<AppDownload> done;
    RemoteTimeouts timeouts;
    TimerSource* timers = nullptr;
};

void probeNext(const std::shared_ptr<GroupRun>& run)
{
    // The number of results is also the index of the next package, so results keep the order of
    // the packages. An empty group finishes here at once with an empty list.
    if (run->done.size() == run->pending.size()) {
        run->promise.addResult(run->done);
        run->promise.finish();
        return;
    }
    QFuture<AppDownload> next =
        probeOne(run->siteRoot, run->pending[run->done.size()], run->timeouts, run->timers);
    next.then([run](const AppDownload& result) {
        run->done.append(result);
        probeNext(run);
    });
}

} // namespace

// A null pointer keeps the old value, while a pointer to an empty string replaces it with nothing:
// probeOne() uses the latter when the length is unknown.
AppDownload AppDownload::copyWith(bool isAvailable, const QString* newUrl, const QString* newSizeLabel) const
{
    AppDownload copy = *this;
    copy.available = isAvailable;
    if (newUrl != nullptr)
        copy.url = *newUrl;
    if (newSizeLabel != nullptr)
        copy.sizeLabel = *newSizeLabel;
    return copy;
}

const QList<AppDownload>& desktopDownloads()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. The
    // order matters: cards and probe results are matched by position.
    static const QList<AppDownload> list = {
        package(QStringLiteral("windows"), QStringLiteral("Windows"),
                QStringLiteral("Installer for Windows 10 and 11."), QStringLiteral("monitor"),
                QStringLiteral("Rurevuru-windows.exe")),
        package(QStringLiteral("macos"), QStringLiteral("macOS"),
                QStringLiteral("Disk image for Apple silicon and Intel Macs."), QStringLiteral("laptop"),
                QStringLiteral("Rurevuru-macos.dmg")),
        package(QStringLiteral("linux"), QStringLiteral("Linux"),
                QStringLiteral("Portable AppImage for common Linux desktops."), QStringLiteral("terminal"),
                QStringLiteral("Rurevuru-linux.AppImage")),
    };
    return list;
}

const QList<AppDownload>& mobileDownloads()
{
    static const QList<AppDownload> list = {
        package(QStringLiteral("android"), QStringLiteral("Android APK"),
                QStringLiteral("Installable package for Android phones and tablets."),
                QStringLiteral("smartphone"), QStringLiteral("Rurevuru-android.apk")),
    };
    return list;
}

QString formatBytes(qint64 bytes)
{
    if (bytes < 1)
        return {};
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    double value = double(bytes);
    int unit = 0;
    // Stops at GB, so larger sizes just give a larger count: 5 * 1024^4 bytes become "5120 GB".
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // Decided before rounding: 1300 bytes are 1.27 KB and give "1.3 KB", 11264 give "11 KB", and
    // 10200 bytes, 9.96 KB, give "10.0 KB".
    const int decimals = unit > 0 && value < 10 ? 1 : 0;
    return rounded(value, decimals) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QFuture<AppDownload> probeOne(const QString& siteRoot, const AppDownload& download, RemoteTimeouts timeouts,
                              TimerSource* timers)
{
    // A QPromise can be moved but not copied, so the callback shares it by pointer; that also
    // keeps it alive until the answer comes.
    auto promise = std::make_shared<QPromise<AppDownload>>();
    QFuture<AppDownload> future = promise->future();
    promise->start();
    // The slash is added here, so the site root must come without one at its end.
    const QString address = siteRoot + QLatin1Char('/') + download.path;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // An empty or malformed site root ends here: the package is returned unchanged and no request
    // is sent.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        promise->addResult(download);
        promise->finish();
        return future;
    }
    QNetworkRequest request(url);
    // A redirect's own status is the answer: the browser follows it when downloading.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    RemoteRequest::start(
        request, "HEAD", {}, timeouts,
        [promise, download, address](const HttpOutcome& outcome) {
            // Works on the captured copy, as the caller's package may be gone by the time the
            // answer arrives.
            AppDownload result = download;
            if (outcome.failure == HttpOutcome::Failure::none && outcome.status >= 200 &&
                outcome.status <= 399) {
                const QString size = outcome.contentLength ? formatBytes(*outcome.contentLength) : QString();
                result = download.copyWith(true, &address, &size);
            }
            promise->addResult(result);
            promise->finish();
        },
        timers);
    return future;
}

QFuture<QList<AppDownload>> probeGroup(const QString& siteRoot, const QList<AppDownload>& downloads,
                                       RemoteTimeouts timeouts, TimerSource* timers)
{
    auto run = std::make_shared<GroupRun>();
    run->siteRoot = siteRoot;
    run->pending = downloads;
    run->timeouts = timeouts;
    run->timers = timers;
    // Started before probeNext(), which can finish the whole group within this call when the list
    // is empty or no address is usable.
    run->promise.start();
    QFuture<QList<AppDownload>> future = run->promise.future();
    probeNext(run);
    return future;
}

} // namespace rurevuru
