#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

// A playlist, album, track or video of the music or video service, recognised from a pasted
// link, with the addresses that open it on the service's site and embed its player.
struct MusicResource
{
    QString provider; // "spotify" or "youtube"
    // spotify: playlist, album, track, artist, episode or show (lower case);
    // youtube: playlist or video.
    QString type;
    // The item id; for a video-service playlist the list id, else the video id.
    QString id;
    // The video a video-service playlist link starts at.
    std::optional<QString> videoId;
    // The link was on the video service's music site.
    bool isMusic = false;

    // "Playlist", "Album", "Track", "Artist", "Episode", "Show" or "Video".
    QString typeLabel() const;
    // "Spotify Album", "YouTube Video", ...
    QString defaultTitle() const;
    QString openUrl() const;
    QString embedUrl() const;
    // The player's height in logical pixels.
    int embedHeight() const;

    friend bool operator==(const MusicResource&, const MusicResource&) = default;
};

// The resource the text links to; nothing for blank text, text that is not an absolute
// link, another host, or an id that breaks the services' id rules.
std::optional<MusicResource> parseMusicResource(const QString& text);

} // namespace rurevuru
