#pragma once

#include "data/remote/exchange_clock.h"

#include <QFuture>
#include <QList>
#include <QString>

namespace rurevuru {

// One build of the program offered for download, and what a probe learnt of it.
struct AppDownload
{
    QString id; // "windows", "macos", "linux" or "android"
    QString title;
    QString description;
    QString icon; // Lucide name
    QString fileName;
    QString path; // under the site root: "downloads/" and the file name
    QString url;  // the file's full address; empty until found
    bool available = false;
    QString sizeLabel; // formatBytes of the file's length, or empty

    // A copy with the availability and, when given, a new address and size label.
    AppDownload copyWith(bool available, const QString* url = nullptr,
                         const QString* sizeLabel = nullptr) const;

    friend bool operator==(const AppDownload&, const AppDownload&) = default;
};

// The packages as fixed in the program, none available yet.
const QList<AppDownload>& desktopDownloads();
const QList<AppDownload>& mobileDownloads();

// A short size: "" below 1, else the count in B, KB, MB or GB (at most), with one decimal
// below 10 of a unit above bytes, rounded half away from zero ("1.3 KB", "11 KB").
QString formatBytes(qint64 bytes);

// Asks the site, with one HEAD request, whether the package's file is there: a status
// from 200 to 399 gives the package found, with its address and, for a length of at least
// 1, its size. Anything else, failures included, gives the package unchanged. Never fails.
// The limits run on `timers`, the system's when none are given.
QFuture<AppDownload> probeOne(const QString& siteRoot, const AppDownload& download, RemoteTimeouts timeouts,
                              TimerSource* timers = nullptr);

// Probes the packages one after another, in their order; the results in that order.
QFuture<QList<AppDownload>> probeGroup(const QString& siteRoot, const QList<AppDownload>& downloads,
                                       RemoteTimeouts timeouts, TimerSource* timers = nullptr);

} // namespace rurevuru
