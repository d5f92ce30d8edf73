#pragma once

#include "data/json/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// The running version and the comparison of dotted version texts.
struct AppVersion
{
    static const QString current; // "1.0.2"

    // The numeric parts of a version text: what stands before the first "+" or "-",
    // split at "."; a segment that is not a decimal number counts as 0.
    static std::vector<long long> parts(const QString& version);
    // Positive when `version` is newer than `against`, negative when older, 0 when equal.
    // Missing parts count as 0.
    static long long compare(const QString& version, const QString& against);
    static long long compare(const QString& version) { return compare(version, current); }
    static bool isNewer(const QString& version) { return compare(version) > 0; }
};

// A newer version on offer, as the update banner shows it.
struct AppUpdateInfo
{
    QString version;     // trimmed
    QString appsUrl;     // the absolute address of the downloads page
    QString downloadUrl; // the direct download for this platform, "" when there is none

    bool hasDownload() const { return !downloadUrl.isEmpty(); }
    bool operator==(const AppUpdateInfo&) const = default;

    // What a reply of the version endpoint offers: nothing when it names no version newer
    // than `running`, or exactly the version the user dismissed. `siteRoot` is the site of
    // the server choice the reply came from.
    static std::optional<AppUpdateInfo> fromReply(const Json& reply, const QString& siteRoot,
                                                  const QString& dismissedVersion,
                                                  const QString& running = AppVersion::current);
    // An absolute `appsPath` (beginning with "http") unchanged; else the site root and the
    // path joined with exactly one "/".
    static QString appsUrlOf(const QString& appsPath, const QString& siteRoot);
};

} // namespace rurevuru
