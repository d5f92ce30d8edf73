/*
 * Checks how pasted text is turned into a music resource and what is then derived from it. A table
 * pairs accepted texts with the fields, addresses, player height and title they must give, and one
 * loop parses each text and compares them all. A second list holds near misses that must give no
 * resource. The last test goes round the parser and fills resources by hand, so that type labels
 * and the encoding of ids are checked even for values the parser would refuse.
 */
#include "data/documents/music_resource.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The table fills this struct by position, so a field inserted or moved here means changing each
// row in the same way.
struct Recognised
{
    // Raw input, surrounding spaces included: the intl-de track text begins and ends with two
    // spaces, and neither they, the language segment nor the query reach the derived addresses.
    const char* text;
    const char* provider;
    const char* type;
    // When a YouTube link names both a list and a video, this is the list id and the video goes to
    // videoId.
    const char* id;
    // Filled only beside a playlist. A plain video has its id in the field above and leaves this
    // one empty.
    const char* videoId; // "" for none
    // True for the music.youtube.com rows. It keeps that host in the open address, while the embed
    // address is on the same host as for other YouTube links.
    bool isMusic;
    // Built anew from the parsed fields, not copied from the text: a spotify:ALBUM: text and a
    // link on the embed host both come out as open.spotify.com addresses with a lower-case type.
    const char* openUrl;
    // A list without a video takes "videoseries" where the video id would stand, and the list
    // comes before rel=0 in the query.
    const char* embedUrl;
    // Depends on provider and type: 152 for a Spotify track or episode, 352 for an album, playlist
    // or artist, and 315 for the YouTube rows.
    int height;
    const char* title;
};

const char* const kAlbum = "4aawyAB9vmqN3uQ7FjRGTy";
// Serves two rows: one where a video comes with the list and one where the list stands alone.
const char* const kList = "PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG";

// clang-format off
const Recognised kRecognised[] = {
    {"spotify:ALBUM:4aawyAB9vmqN3uQ7FjRGTy", "spotify", "album", kAlbum, "", false,
     "https://open.spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy",
     "https://open.spotify.com/embed/album/4aawyAB9vmqN3uQ7FjRGTy", 352, "Spotify Album"},
    {"  https://open.spotify.com/intl-de/track/11dFghVXANMlKmJXsNCbNl?si=abc123&utm=x  ", "spotify", "track",
     "11dFghVXANMlKmJXsNCbNl", "", false,
     "https://open.spotify.com/track/11dFghVXANMlKmJXsNCbNl",
     "https://open.spotify.com/embed/track/11dFghVXANMlKmJXsNCbNl", 152, "Spotify Track"},
    {"https://open.spotify.com/user/some%20one/playlist/37i9dQZF1DXcBWIGoYBM5M", "spotify", "playlist",
     "37i9dQZF1DXcBWIGoYBM5M", "", false,
     "https://open.spotify.com/playlist/37i9dQZF1DXcBWIGoYBM5M",
     "https://open.spotify.com/embed/playlist/37i9dQZF1DXcBWIGoYBM5M", 352, "Spotify Playlist"},
    // Percent-encoded path, upper-case host and type, the embed form and an episode.
    {"HTTPS://EMBED.SPOTIFY.COM/embed/%45pisode/512ojhOuo1ktJprKbVcKyQ/", "spotify", "episode",
     "512ojhOuo1ktJprKbVcKyQ", "", false,
     "https://open.spotify.com/episode/512ojhOuo1ktJprKbVcKyQ",
     "https://open.spotify.com/embed/episode/512ojhOuo1ktJprKbVcKyQ", 152, "Spotify Episode"},
    {"https://play.spotify.com/artist/0OdUWJ0sBjDrqHygGUXeCF", "spotify", "artist", "0OdUWJ0sBjDrqHygGUXeCF", "",
     false, "https://open.spotify.com/artist/0OdUWJ0sBjDrqHygGUXeCF",
     "https://open.spotify.com/embed/artist/0OdUWJ0sBjDrqHygGUXeCF", 352, "Spotify Artist"},
    {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG", "youtube",
     "playlist", kList, "dQw4w9WgXcQ", false,
     "https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG",
     "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG&rel=0", 315,
     "YouTube Playlist"},
    {"https://music.youtube.com/playlist?list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG", "youtube", "playlist", kList,
     "", true, "https://music.youtube.com/playlist?list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG",
     "https://www.youtube-nocookie.com/embed/videoseries?list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG&rel=0", 315,
     "YouTube Playlist"},
    {"https://music.youtube.com/watch?v=dQw4w9WgXcQ", "youtube", "video", "dQw4w9WgXcQ", "", true,
     "https://music.youtube.com/watch?v=dQw4w9WgXcQ",
     "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?rel=0", 315, "YouTube Video"},
    {"https://youtu.be/dQw4w9WgXcQ", "youtube", "video", "dQw4w9WgXcQ", "", false,
     "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
     "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?rel=0", 315, "YouTube Video"},
    {"https://M.YouTube.com/shorts/a_b-c1234XY/", "youtube", "video", "a_b-c1234XY", "", false,
     "https://www.youtube.com/watch?v=a_b-c1234XY",
     "https://www.youtube-nocookie.com/embed/a_b-c1234XY?rel=0", 315, "YouTube Video"},
    {"https://youtube-nocookie.com/embed/dQw4w9WgXcQ", "youtube", "video", "dQw4w9WgXcQ", "", false,
     "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
     "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?rel=0", 315, "YouTube Video"},
    // A malformed list with a good video gives the video.
    {"https://youtube.com/watch?v=dQw4w9WgXcQ&list=bad!list!id", "youtube", "video", "dQw4w9WgXcQ", "", false,
     "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
     "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?rel=0", 315, "YouTube Video"},
};
// clang-format on

TEST(MusicResourceTest, RecognisedLinksGiveEveryDerivedAddressAndHeight)
{
    for (const Recognised& c : kRecognised) {
        // The checks share their lines across all rows, so the trace is what tells which text
        // failed.
        SCOPED_TRACE(c.text);
        const std::optional<MusicResource> resource = parseMusicResource(QString::fromUtf8(c.text));
        // Must be an ASSERT: the lines below dereference the optional, which is undefined when it
        // is empty. A failure here also ends the test, leaving later rows unchecked.
        ASSERT_TRUE(resource.has_value());
        EXPECT_EQ(resource->provider, QLatin1String(c.provider));
        EXPECT_EQ(resource->type, QLatin1String(c.type));
        EXPECT_EQ(resource->id, QLatin1String(c.id));
        // This comparison alone would also accept an optional that holds an empty string. The next
        // line rules that out by asking for a value exactly when the row's text is not empty.
        EXPECT_EQ(resource->videoId.value_or(QString()), QLatin1String(c.videoId));
        EXPECT_EQ(resource->videoId.has_value(), *c.videoId != '\0');
        EXPECT_EQ(resource->isMusic, c.isMusic);
        EXPECT_EQ(resource->openUrl(), QLatin1String(c.openUrl));
        EXPECT_EQ(resource->embedUrl(), QLatin1String(c.embedUrl));
        EXPECT_EQ(resource->embedHeight(), c.height);
        EXPECT_EQ(resource->defaultTitle(), QLatin1String(c.title));
    }
}

TEST(MusicResourceTest, UnrecognisedTextGivesNone)
{
    // Most entries differ from an accepted link in one respect, so a loosened rule shows up as one
    // failing text. Video ids of 10 and 12 characters are both refused, which pins the length at
    // 11. A bad video id fails here because no list stands in for it, whereas a bad list beside a
    // good video is accepted above.
    const char* const
        texts[] =
            {
                "",
                "   \t ",
                "open.spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy",         // no scheme
                "www.youtube.com/watch?v=dQw4w9WgXcQ",                   // no scheme
                "https://youtu.be/dQw4w9WgXc",                           // 10-character short path
                "https://www.youtube.com/watch?v=dQw4w9WgXc!",           // bad v, no list
                "https://www.youtube.com/watch?v=dQw4w9WgXcQQ",          // 12 characters
                "https://www.youtube.com/playlist?list=PLshort",         // list under 10 characters
                "https://open.spotify.com/album/short",                  // id under 8 characters
                "https://open.spotify.com/album/4aawyAB9vmqN3u-7FjRGTy", // other characters
                "https://open.spotify.com/album/"
                "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", // id over 62
                "https://www.youtube.com/"
                "playlist?list=PLaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", // list over 128 characters
                "https://open.spotify.com/podcast/4aawyAB9vmqN3uQ7FjRGTy",     // unknown type
                "https://example.com/watch?v=dQw4w9WgXcQ",                     // other host
                "https://spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy", // not one of the service's link hosts
                "spotify:song:4aawyAB9vmqN3uQ7FjRGTy",
                "https://www.youtube.com/",
            };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseMusicResource(QString::fromUtf8(text)).has_value());
    }
}

TEST(MusicResourceTest, TypeLabelsAndBuiltIdsAreEncoded)
{
    // The last pair is a type with no label of its own, which falls back to "Playlist".
    const std::pair<const char*, const char*> labels[] = {
        {"album", "Album"}, {"track", "Track"}, {"artist", "Artist"},     {"episode", "Episode"},
        {"show", "Show"},   {"video", "Video"}, {"playlist", "Playlist"}, {"other", "Playlist"}};
    // The parentheses around the braced resource are needed: without them the preprocessor would
    // split the macro's arguments at the commas inside the braces.
    for (const auto& [type, label] : labels)
        EXPECT_EQ((MusicResource{QStringLiteral("spotify"), QLatin1String(type), {}, {}, false}.typeLabel()),
                  QLatin1String(label));
    // Values made by hand never break out of their query parameter.
    const MusicResource odd{QStringLiteral("youtube"), QStringLiteral("playlist"), QStringLiteral("a&b=c"),
                            QStringLiteral(" x/y "), false};
    // The video id " x/y " is trimmed and its slash becomes %2F, and the list a&b=c becomes
    // a%26b%3Dc. Left raw, the ampersand would start a parameter of its own.
    EXPECT_EQ(odd.openUrl(), QLatin1String("https://www.youtube.com/watch?v=x%2Fy&list=a%26b%3Dc"));
    // Here the video id is a path segment, so an unencoded slash would split it in two.
    EXPECT_EQ(odd.embedUrl(),
              QLatin1String("https://www.youtube-nocookie.com/embed/x%2Fy?list=a%26b%3Dc&rel=0"));
}

} // namespace
} // namespace rurevuru
