/*
 * Decides from a server reply whether to offer an update. fromReply() reads the offered version,
 * compares it with the running one, drops it if it is not newer or was dismissed, and then gathers
 * the page address and an optional Windows download. Replies are read through json::member, so
 * absent fields lead to defaults, not errors.
 */
#include "data/remote/app_update.h"

#include "data/json/json_util.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace rurevuru {

const QString AppVersion::current = QStringLiteral("1.0.2");

std::vector<long long> AppVersion::parts(const QString& version)
{
    QString text = version.trimmed();
    // Everything from the first "+" or "-" is dropped, so "1.2.0-beta" gives 1, 2, 0 and compares
    // equal to "1.2.0".
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    if (cut >= 0)
        text.truncate(cut);
    std::vector<long long> numbers;
    for (const QString& segment : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const long long number = segment.trimmed().toLongLong(&ok, 10);
        // A segment that is no number, or is too large for the type, counts as 0.
        numbers.push_back(ok ? number : 0);
    }
    return numbers;
}

long long AppVersion::compare(const QString& version, const QString& against)
{
    const std::vector<long long> given = parts(version);
    const std::vector<long long> running = parts(against);
    const std::size_t length = std::max(given.size(), running.size());
    for (std::size_t i = 0; i < length; ++i) {
        // The shorter version is padded with zeros, so "1.1" equals "1.1.0". Segments compare as
        // numbers: "1.0.10" against "1.0.2" gives 8, hence newer.
        const long long a = i < given.size() ? given[i] : 0;
        const long long b = i < running.size() ? running[i] : 0;
        if (a != b)
            return a - b; // parts are never negative, so this cannot overflow
    }
    return 0;
}

QString AppUpdateInfo::appsUrlOf(const QString& appsPath, const QString& siteRoot)
{
    const QString path = appsPath.trimmed();
    if (path.startsWith(QLatin1String("http")))
        return path;
    QString root = siteRoot;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return root + QLatin1Char('/') + tail;
}

std::optional<AppUpdateInfo> AppUpdateInfo::fromReply(const Json& reply, const QString& siteRoot,
                                                      const QString& dismissedVersion, const QString& running)
{
    const Json& version = json::member(reply, "version");
    const QString offered = version.is_null() ? QString() : json::textOf(version).trimmed();
    if (offered.isEmpty() || AppVersion::compare(offered, running) <= 0)
        return std::nullopt;
    // The dismissal matches by exact text, so dismissing "1.1" does not silence "1.1.0".
    if (offered == dismissedVersion)
        return std::nullopt;

    const Json& appsPath = json::member(reply, "apps_path");
    const QString path = appsPath.is_null() ? QStringLiteral("apps.php") : json::textOf(appsPath);

    QString download;
    // If "downloads" is absent, the inner lookup gives null and the outer one null again, leaving
    // the download empty while the update is still offered.
    const Json& windows = json::member(json::member(reply, "downloads"), "windows");
    const Json& available = json::member(windows, "available");
    if (windows.is_object() && available.is_boolean() && available.get<bool>()) {
        const Json& url = json::member(windows, "url");
        download = url.is_null() ? QString() : json::textOf(url).trimmed();
    }
    return AppUpdateInfo{offered, appsUrlOf(path, siteRoot), download};
}

} // namespace rurevuru
