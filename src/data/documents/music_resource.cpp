/*
 * Turns a pasted link into a MusicResource and builds the addresses that open or embed it. The
 * parser trims the text and tries the Spotify forms first, then the YouTube ones; each side turns
 * down hosts whose role belongs to the other. Both directions share one host table: reading looks
 * a host up to get its role, building takes the first host of a role. Ids are matched against
 * patterns while parsing, whereas the address builders take the fields as they stand and only
 * percent-encode the ids.
 */
#include "data/documents/music_resource.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace rurevuru {

namespace {

enum class HostRole { musicWeb, videoMain, videoMusic, videoShort, videoEmbed };

struct HostUse
{
    HostRole role;
    const char* host;
};

// Every host a link is recognised on; the first host of a role is the one addresses are
// built on (the bare video domain is recognised but never built on).
// clang-format off
const HostUse kHosts[] = {
    {HostRole::musicWeb,   "open.spotify.com"},
    {HostRole::musicWeb,   "play.spotify.com"},
    {HostRole::musicWeb,   "embed.spotify.com"},
    {HostRole::videoMain,  "www.youtube.com"},
    {HostRole::videoMain,  "youtube.com"},
    {HostRole::videoMain,  "m.youtube.com"},
    {HostRole::videoMusic, "music.youtube.com"},
    {HostRole::videoShort, "youtu.be"},
    {HostRole::videoShort, "www.youtu.be"},
    {HostRole::videoEmbed, "www.youtube-nocookie.com"},
    {HostRole::videoEmbed, "youtube-nocookie.com"},
};
// clang-format on

std::optional<HostRole> roleOf(const QString& host)
{
    const QString lower = host.toLower();
    for (const HostUse& use : kHosts) {
        // The whole host must match, so a subdomain that is not in the table gets no role even
        // when it ends in a listed host.
        if (lower == QLatin1String(use.host))
            return use.role;
    }
    return std::nullopt;
}

QString buildHost(HostRole role)
{
    // The scan stops at the first row of the role, so reordering rows within a role changes the
    // addresses that are built.
    for (const HostUse& use : kHosts) {
        if (use.role == role)
            return QStringLiteral("https://") + QLatin1String(use.host);
    }
    return {};
}

// Spliced as an alternation into both Spotify patterns. A type added here also needs a row in
// typeLabel(), or it is shown as "Playlist".
const QString kSpotifyTypes = QStringLiteral("playlist|album|track|artist|episode|show");

QString encoded(const QString& id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

std::optional<QString> youtubeVideoId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    // Trimming comes before the match because $ also matches in front of a final line break, which
    // would otherwise stay in the id.
    const QString id = text.trimmed();
    if (!pattern.match(id).hasMatch())
        return std::nullopt;
    return id;
}

std::optional<QString> youtubeListId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{10,128}$"));
    const QString id = text.trimmed();
    if (!pattern.match(id).hasMatch())
        return std::nullopt;
    return id;
}

// A link counts only when it parses and names its scheme: a host typed without one is
// read as a path and never recognised.
std::optional<QUrl> absoluteUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<MusicResource> parseSpotify(const QString& text)
{
    static const QRegularExpression uriForm(QStringLiteral("^spotify:(") + kSpotifyTypes +
                                                QStringLiteral("):([A-Za-z0-9]{8,62})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Searched for anywhere in the path, with the type at the start or after a slash.
    // "/intl-de/album/abcDEF123" captures "album" and "abcDEF123"; the id must be followed by a
    // slash or the end, so one with other characters in it is refused and not cut short.
    static const QRegularExpression pathForm(
        QStringLiteral("(?:^|/)(?:embed/)?(?:intl-[a-z]{2}/)?(?:user/[^/]+/)?(") + kSpotifyTypes +
            QStringLiteral(")/([A-Za-z0-9]{8,62})(?:/|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = uriForm.match(text);
    if (!match.hasMatch()) {
        const std::optional<QUrl> url = absoluteUrl(text);
        // An unknown host gives an empty optional, which also compares unequal to musicWeb, so
        // this one test refuses it too.
        if (!url || roleOf(url->host()) != HostRole::musicWeb)
            return std::nullopt;
        match = pathForm.match(url->path(QUrl::FullyDecoded));
        if (!match.hasMatch())
            return std::nullopt;
    }
    // The patterns ignore case, but typeLabel(), embedHeight() and the address builders use the
    // type as is, so it is lowered here. The id keeps its case.
    return MusicResource{QStringLiteral("spotify"), match.captured(1).toLower(), match.captured(2),
                         std::nullopt, false};
}

std::optional<QString> queryValue(const QUrlQuery& query, const QString& key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

std::optional<MusicResource> parseYoutube(const QString& text)
{
    const std::optional<QUrl> url = absoluteUrl(text);
    if (!url)
        return std::nullopt;
    const std::optional<HostRole> role = roleOf(url->host());
    if (!role || *role == HostRole::musicWeb)
        return std::nullopt;
    const bool isMusic = *role == HostRole::videoMusic;
    QString path = url->path(QUrl::FullyDecoded);
    // The short host takes the whole remaining path as the id and the embed pattern must end at
    // the id, so the slashes around the path have to go first.
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QUrlQuery query(*url);
    // A list or v value that breaks the id pattern counts as absent and does not reject the link;
    // with a bad list id the link can still be read as a single video.
    std::optional<QString> list;
    if (const auto value = queryValue(query, QStringLiteral("list")))
        list = youtubeListId(*value);
    std::optional<QString> video;
    if (const auto value = queryValue(query, QStringLiteral("v")))
        video = youtubeVideoId(*value);
    // On the short host the path itself is the id, unless the query already gave a usable v.
    if (*role == HostRole::videoShort && !path.isEmpty() && !video)
        video = youtubeVideoId(path);
    // Last resort for paths such as "embed/ID" and "shorts/ID", tried on every video host once the
    // query and the short form gave nothing.
    if (!video) {
        static const QRegularExpression embedded(
            QStringLiteral("(?:^|/)(?:embed/|shorts/)([A-Za-z0-9_-]{11})$"));
        const QRegularExpressionMatch match = embedded.match(path);
        if (match.hasMatch())
            video = youtubeVideoId(match.captured(1));
    }
    // The list outranks the video: "watch?v=X&list=Y" becomes playlist Y with X as its starting
    // video, and only a link without a usable list becomes a video.
    if (list)
        return MusicResource{QStringLiteral("youtube"), QStringLiteral("playlist"), *list, video, isMusic};
    if (video)
        return MusicResource{QStringLiteral("youtube"), QStringLiteral("video"), *video, std::nullopt,
                             isMusic};
    return std::nullopt;
}

} // namespace

std::optional<MusicResource> parseMusicResource(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto spotify = parseSpotify(trimmed))
        return spotify;
    return parseYoutube(trimmed);
}

QString MusicResource::typeLabel() const
{
    static const char* const kLabels[][2] = {{"album", "Album"},     {"track", "Track"}, {"artist", "Artist"},
                                             {"episode", "Episode"}, {"show", "Show"},   {"video", "Video"}};
    for (const auto& [from, to] : kLabels) {
        if (type == QLatin1String(from))
            return QString::fromLatin1(to);
    }
    // The table has no playlist row; that type, and any type not listed, ends up here.
    return QStringLiteral("Playlist");
}

QString MusicResource::defaultTitle() const
{
    return (provider == QLatin1String("youtube") ? QStringLiteral("YouTube ") : QStringLiteral("Spotify ")) +
           typeLabel();
}

namespace {

// The video a playlist starts at, when it names one.
QString startVideo(const MusicResource& resource)
{
    // An id of blanks only comes out empty, so both address builders treat it like a missing one.
    return resource.videoId ? resource.videoId->trimmed() : QString();
}

} // namespace

QString MusicResource::openUrl() const
{
    if (provider == QLatin1String("spotify"))
        return buildHost(HostRole::musicWeb) + QLatin1Char('/') + type + QLatin1Char('/') + encoded(id);
    // The music site is used again only if the link came from there; embedUrl() ignores isMusic,
    // as a single host serves the player.
    const QString base = buildHost(isMusic ? HostRole::videoMusic : HostRole::videoMain);
    if (type == QLatin1String("video"))
        return base + QStringLiteral("/watch?v=") + encoded(id);
    const QString start = startVideo(*this);
    if (start.isEmpty())
        return base + QStringLiteral("/playlist?list=") + encoded(id);
    return base + QStringLiteral("/watch?v=") + encoded(start) + QStringLiteral("&list=") + encoded(id);
}

QString MusicResource::embedUrl() const
{
    if (provider == QLatin1String("spotify"))
        return buildHost(HostRole::musicWeb) + QStringLiteral("/embed/") + type + QLatin1Char('/') +
               encoded(id);
    const QString base = buildHost(HostRole::videoEmbed) + QStringLiteral("/embed/");
    if (type == QLatin1String("video"))
        return base + encoded(id) + QStringLiteral("?rel=0");
    const QString start = startVideo(*this);
    if (start.isEmpty())
        return base + QStringLiteral("videoseries?list=") + encoded(id) + QStringLiteral("&rel=0");
    // The start video takes the path, so list opens the query with ? and rel=0 follows with &; for
    // a single video rel=0 is the first parameter.
    return base + encoded(start) + QStringLiteral("?list=") + encoded(id) + QStringLiteral("&rel=0");
}

int MusicResource::embedHeight() const
{
    if (provider != QLatin1String("spotify"))
        return 315;
    // Height depends on the type only for Spotify: 152 for a single track or episode, 352 for the
    // rest.
    return type == QLatin1String("track") || type == QLatin1String("episode") ? 152 : 352;
}

} // namespace rurevuru
