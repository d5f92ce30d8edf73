/*
 * Drives the music section of a campaign page through real widgets, with fake players in place of
 * web views. The fixture swaps the player factory before anything opens, creates a campaign from a
 * JSON document, opens its page and expands the section. Tests then type, click and confirm, and
 * compare three things: the stored document, the cards on screen and the links handed to the
 * browser. Players report nothing by themselves; a test ends a boot by calling finish() on an
 * entry of players.made. That list keeps creation order, and an entry turns null once its player
 * is gone.
 */
#include "data/documents/campaign_hub.h"
#include "data/documents/music_resource.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/music/music_embed.h"
#include "features/campaigns/hub/music/music_hub_body.h"
#include "features/campaigns/hub/music/playlist_card.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "state/campaign_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/fake_music_players.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace rurevuru {
namespace {

const QString kAlbum = QStringLiteral("https://open.spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy");
const QString kVideo = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
// A URI rather than a web address. It is accepted and stored as it stands, and turned into an
// https address when it is opened.
const QString kTrack = QStringLiteral("spotify:track:11dFghVXANMlKmJXsNCbNl");

class MusicSectionTest : public test::ScreenFixture
{
protected:
    // The override has to be in place before the section opens, because the cards ask for their
    // players while it is being built. The container wants to own a factory, so it gets a thin
    // Borrowed around the fixture's own players.
    MusicSectionTest()
    {
        state().override(musicPlayerFactoryProvider, [this](StateContainer&) {
            return std::make_unique<ObjectValue<MusicPlayerFactory>>(std::make_unique<Borrowed>(players));
        });
    }

    // Signs in first, then creates the campaign and goes to its route. Sets both campaign and
    // page, which stored() lookups and reopen() rely on. The result may be null, so callers assert
    // on it.
    MusicHubBody* openMusic(const QString& dataJson = QStringLiteral("{}"))
    {
        startSignedIn();
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), dataJson);
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        page = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
        return reopen();
    }

    // Toggles only when the section is closed, since a toggle on an open one would collapse it.
    // The cast gives null if the body is of another class.
    MusicHubBody* reopen()
    {
        if (!page->openSections().contains(QStringLiteral("music")))
            page->toggle(QStringLiteral("music"));
        settle();
        return qobject_cast<MusicHubBody*>(page->accordion(QStringLiteral("music"))->body());
    }

    static QPushButton* button(QWidget* in, const char* name) { return in->findChild<QPushButton*>(name); }

    // Both fields are cleared first because a refused link leaves its text behind. The chain stops
    // at the first step that fails, so Add is not clicked on a half-filled form. True means the
    // typing and clicking worked, not that the link was accepted.
    bool submitLink(MusicHubBody* body, const QString& label, const QString& link)
    {
        return test::clearText(body->labelField()) && test::typeText(body->labelField(), label) &&
               test::clearText(body->linkField()) && test::typeText(body->linkField(), link) &&
               test::click(button(body, "musicAdd"));
    }

    // Takes the length of the opener's list noted earlier, so links opened before that point do
    // not count.
    QList<QUrl> openedSince(qsizetype from) const { return urlOpener.opened.mid(from); }

    // Lets the container own and destroy a factory while the fake behind it stays with the
    // fixture, where a test can still finish its players and count them.
    class Borrowed final : public MusicPlayerFactory
    {
    public:
        explicit Borrowed(test::FakeMusicPlayers& players) : m_players(players) {}
        std::unique_ptr<MusicPlayer> create() override { return m_players.create(); }

    private:
        test::FakeMusicPlayers& m_players;
    };

    test::FakeMusicPlayers players;
    Campaign campaign;
    CampaignDetailScreen* page = nullptr;
};

TEST_F(MusicSectionTest, AddsAlbumAndVideoPlaysThemAndRefusesLinksWithoutScheme)
{
    MusicHubBody* body = openMusic();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->findChild<TextLabel*>("musicEmpty")->isVisible());

    // The address lacks its scheme and is refused: an error appears, both fields keep their text
    // and nothing is stored.
    ASSERT_TRUE(submitLink(body, QStringLiteral("Tavern"),
                           QStringLiteral("open.spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy")));
    EXPECT_EQ(body->error(),
              QStringLiteral("Paste a Spotify or YouTube / YouTube Music playlist, album, or track link."));
    EXPECT_TRUE(body->findChild<TextLabel*>("musicError")->isVisible());
    EXPECT_EQ(body->labelField()->text(), QStringLiteral("Tavern"));
    EXPECT_FALSE(body->linkField()->text().isEmpty());
    EXPECT_TRUE(stored(campaign.uuid)["music"].empty());

    // Enter in the link field adds, with an empty label.
    ASSERT_TRUE(test::clearText(body->labelField()));
    ASSERT_TRUE(test::clearText(body->linkField()));
    ASSERT_TRUE(test::typeText(body->linkField(), kAlbum));
    QTest::keyClick(body->linkField()->lineEdit(), Qt::Key_Return);
    Json music = stored(campaign.uuid)["music"];
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["title"], "");
    EXPECT_EQ(music[0]["url"], kAlbum.toStdString());
    EXPECT_EQ(music[0]["provider"], "spotify");
    EXPECT_EQ(music[0]["type"], "Album");
    // The author is read back rather than spelled out, then used to check the card's "· name"
    // line.
    const std::string addedBy = music[0]["by"].get<std::string>();
    EXPECT_FALSE(addedBy.empty());
    EXPECT_TRUE(body->error().isEmpty());
    EXPECT_TRUE(body->labelField()->text().isEmpty() && body->linkField()->text().isEmpty());

    // The label is trimmed before it is stored, so "  Boss fight " becomes "Boss fight".
    ASSERT_TRUE(submitLink(body, QStringLiteral("  Boss fight "), kVideo));
    music = stored(campaign.uuid)["music"];
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1]["title"], "Boss fight");
    EXPECT_EQ(music[1]["provider"], "youtube");
    EXPECT_EQ(music[1]["type"], "Video");

    const QList<PlaylistCard*> cards = body->cards();
    ASSERT_EQ(cards.size(), 2);
    // The stored title is empty, so the card builds one from provider and type: "Spotify" and
    // "Album".
    EXPECT_EQ(cards[0]->titleText(), QStringLiteral("Spotify Album"));
    EXPECT_EQ(cards[0]->badgeTexts(), (QStringList{QStringLiteral("Spotify"), QStringLiteral("Album")}));
    EXPECT_EQ(cards[0]->byText(), QStringLiteral("· ") + QString::fromStdString(addedBy));
    EXPECT_EQ(cards[0]->openText(), QStringLiteral("Open in Spotify"));
    // The height depends on what is embedded: 352 for an album, 315 for a video, and 152 for a
    // track in the next test.
    EXPECT_EQ(cards[0]->embed()->height(), 352);
    EXPECT_EQ(cards[1]->titleText(), QStringLiteral("Boss fight"));
    EXPECT_EQ(cards[1]->embed()->height(), 315);

    // One boot per card: adding the second card refreshed the hub without booting the first again.
    ASSERT_EQ(players.made.size(), 2);
    // The player loads the embed form of the address, with "/embed" put before "/album/", while
    // the card's button opens the plain address.
    EXPECT_EQ(
        players.made[0]->loads,
        QList<QUrl>{QUrl(QStringLiteral("https://open.spotify.com/embed/album/4aawyAB9vmqN3uQ7FjRGTy"))});
    EXPECT_EQ(cards[1]->embed()->placeholderText(), QStringLiteral("Loading player…"));
    // One boot succeeds and one fails. The failed player is deleted, its entry turns null, and the
    // card falls back to a placeholder that opens the link when clicked.
    players.made[0]->finish(true);
    players.made[1]->finish(false);
    settle();
    EXPECT_TRUE(cards[0]->embed()->isReady());
    EXPECT_TRUE(players.made[0]->isVisible());
    EXPECT_TRUE(cards[1]->embed()->hasFailed());
    EXPECT_EQ(cards[1]->embed()->placeholderText(), QStringLiteral("Open player"));
    EXPECT_TRUE(players.made[1].isNull());

    const qsizetype before = urlOpener.opened.size();
    ASSERT_TRUE(test::click(button(cards[0], "playlistOpen")));
    ASSERT_TRUE(test::click(cards[1]->embed()));
    EXPECT_EQ(openedSince(before),
              (QList<QUrl>{QUrl(QStringLiteral("https://open.spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy")),
                           QUrl(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"))}));

    // A collapse disposes every player; opening again boots new ones.
    page->toggle(QStringLiteral("music"));
    settle();
    EXPECT_EQ(players.alive(), 0);
    body = reopen();
    ASSERT_NE(body, nullptr);
    // made also counts the two players that are gone, so two old and two new make 4, while just
    // the new ones are alive.
    EXPECT_EQ(players.made.size(), 4);
    EXPECT_EQ(players.alive(), 2);
}

TEST_F(MusicSectionTest, EditFollowsItsEntryAndKeepsItsKeysAndAuthor)
{
    // Entry 0 has a link nobody recognises, entry 1 is valid and carries an extra key, and entry 2
    // holds a script address. An empty type is shown as "Playlist", and a stored lower-case
    // "track" as "Track".
    Json music = Json::array();
    music.push_back({{"title", ""}, {"url", "not a link any more"}, {"provider", "youtube"}, {"type", ""}});
    music.push_back({{"title", "Docks"},
                     {"url", kTrack.toStdString()},
                     {"provider", "spotify"},
                     {"type", "Track"},
                     {"by", "Mira"},
                     {"mood", "calm"}});
    music.push_back(
        {{"title", ""}, {"url", "javascript:alert(1)"}, {"provider", "spotify"}, {"type", "track"}});
    Json document = Json::object();
    document["music"] = music;
    MusicHubBody* body = openMusic(campaignHub::encode(document));
    ASSERT_NE(body, nullptr);
    QList<PlaylistCard*> cards = body->cards();
    ASSERT_EQ(cards.size(), 3);
    // Stored labels for links that are no longer recognised, and no player for them.
    EXPECT_EQ(cards[0]->badgeTexts(), (QStringList{QStringLiteral("Youtube"), QStringLiteral("Playlist")}));
    EXPECT_EQ(cards[0]->titleText(), QStringLiteral("Youtube Playlist"));
    EXPECT_EQ(cards[0]->openText(), QStringLiteral("Open in Youtube"));
    EXPECT_EQ(cards[0]->embed(), nullptr);
    EXPECT_EQ(cards[2]->badgeTexts(), (QStringList{QStringLiteral("Spotify"), QStringLiteral("Track")}));
    EXPECT_EQ(cards[2]->embed(), nullptr);
    EXPECT_EQ(cards[1]->embed()->height(), 152);
    // Neither a stored script nor plain text reaches the browser.
    const qsizetype before = urlOpener.opened.size();
    ASSERT_TRUE(test::click(button(cards[0], "playlistOpen")));
    ASSERT_TRUE(test::click(button(cards[2], "playlistOpen")));
    EXPECT_TRUE(openedSince(before).isEmpty());

    ASSERT_TRUE(test::click(button(cards[1], "playlistEdit")));
    EXPECT_EQ(body->editingIndex(), 1);
    EXPECT_EQ(cards[1]->editLabelField()->text(), QStringLiteral("Docks"));
    EXPECT_EQ(cards[1]->editLinkField()->text(), kTrack);
    EXPECT_EQ(cards[1]->embed(), nullptr); // no player behind the form

    // A refused link keeps the error until Cancel.
    ASSERT_TRUE(test::clearText(cards[1]->editLinkField()));
    ASSERT_TRUE(test::typeText(cards[1]->editLinkField(), QStringLiteral("nope")));
    ASSERT_TRUE(test::click(button(cards[1], "playlistSave")));
    EXPECT_FALSE(body->error().isEmpty());
    ASSERT_TRUE(test::click(button(cards[1], "playlistCancel")));
    EXPECT_TRUE(body->error().isEmpty());
    EXPECT_FALSE(body->editingIndex().has_value());
    ASSERT_NE(cards[1]->embed(), nullptr);

    // The new label is typed but not saved, so it exists only in the form while an earlier entry
    // is removed below.
    ASSERT_TRUE(test::click(button(cards[1], "playlistEdit")));
    ASSERT_TRUE(test::clearText(cards[1]->editLabelField()));
    ASSERT_TRUE(test::typeText(cards[1]->editLabelField(), QStringLiteral("Harbour")));
    // Removing an earlier entry: cancelled changes nothing, confirmed moves the edit with its entry.
    ASSERT_TRUE(test::click(button(cards[0], "playlistRemove")));
    ASSERT_TRUE(cancelConfirm());
    EXPECT_EQ(stored(campaign.uuid)["music"].size(), 3u);
    // Entry 0 goes, so the edit moves from index 1 to 0 and must still hold the unsaved "Harbour".
    // The cards are fetched again because their list has changed.
    ASSERT_TRUE(test::click(button(cards[0], "playlistRemove")));
    ASSERT_TRUE(confirm());
    EXPECT_EQ(stored(campaign.uuid)["music"].size(), 2u);
    EXPECT_EQ(body->editingIndex(), 0);
    cards = body->cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(cards[0]->isEditing());
    EXPECT_EQ(cards[0]->editLabelField()->text(), QStringLiteral("Harbour"));
    // Saving rewrites the title and leaves the author and the unknown "mood" key as they were.
    ASSERT_TRUE(test::click(button(cards[0], "playlistSave")));
    music = stored(campaign.uuid)["music"];
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0]["title"], "Harbour");
    EXPECT_EQ(music[0]["by"], "Mira");
    EXPECT_EQ(music[0]["mood"], "calm");
    EXPECT_EQ(music[0]["type"], "Track");
    EXPECT_EQ(music[1]["url"], "javascript:alert(1)");

    // Removing the entry being edited ends the edit.
    cards = body->cards();
    ASSERT_TRUE(test::click(button(cards[1], "playlistEdit")));
    // remove() just asks; the entry goes when confirm() answers. With it goes the edit, or
    // editingIndex() would point past the one entry left.
    body->remove(1);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(stored(campaign.uuid)["music"].size(), 1u);
    EXPECT_FALSE(body->editingIndex().has_value());
}

TEST_F(MusicSectionTest, CardRemovedWhileItsPlayerBootsDisposesThePlayer)
{
    Json document = Json::object();
    // These entries store no provider or type, yet both get a player, so the link alone decides
    // that.
    document["music"] = Json::array(
        {{{"title", "A"}, {"url", kVideo.toStdString()}}, {{"title", "B"}, {"url", kAlbum.toStdString()}}});
    MusicHubBody* body = openMusic(campaignHub::encode(document));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(players.made.size(), 2);
    // The placeholder opens the link while the player still loads.
    const qsizetype before = urlOpener.opened.size();
    ASSERT_TRUE(test::click(body->cards()[0]->embed()));
    EXPECT_EQ(openedSince(before), QList<QUrl>{QUrl(kVideo)});

    body->remove(0);
    ASSERT_TRUE(confirm());
    settle();
    // The first player never finished booting and is deleted with its card. The second must
    // survive the refresh.
    EXPECT_TRUE(players.made[0].isNull());
    ASSERT_FALSE(players.made[1].isNull());
    EXPECT_EQ(body->cards().size(), 1);
    // The player made second now belongs to the card at index 0. Finishing it late must still
    // reach that card.
    players.made[1]->finish(true);
    settle();
    EXPECT_TRUE(body->cards()[0]->embed()->isReady());
    EXPECT_EQ(players.made.size(), 2); // the card that stayed kept its player
}

TEST_F(MusicSectionTest, WithoutAnEngineEveryCardOffersTheBrowser)
{
    // Set before the section opens, because the cards ask for their players during openMusic().
    players.available = false;
    Json document = Json::object();
    document["music"] = Json::array({{{"url", kVideo.toStdString()}}, {{"url", kTrack.toStdString()}}});
    MusicHubBody* body = openMusic(campaignHub::encode(document));
    ASSERT_NE(body, nullptr);
    settle();
    // No finish() is needed here: without a player the cards go straight to "Open player".
    for (PlaylistCard* card : body->cards())
        EXPECT_EQ(card->embed()->placeholderText(), QStringLiteral("Open player"));
    const qsizetype before = urlOpener.opened.size();
    ASSERT_TRUE(test::click(body->cards()[1]->embed()));
    // The stored "spotify:track:" URI reaches the browser as an https address with the same id.
    EXPECT_EQ(openedSince(before),
              QList<QUrl>{QUrl(QStringLiteral("https://open.spotify.com/track/11dFghVXANMlKmJXsNCbNl"))});
}

// Saves pictures of the cards in their three player states and of a refused edit. Apart from the
// setup steps it compares nothing itself.
TEST_F(MusicSectionTest, Gallery)
{
    Json document = Json::object();
    document["music"] = Json::array({{{"title", "Road"}, {"url", kTrack.toStdString()}},
                                     {{"title", "Tavern"}, {"url", kAlbum.toStdString()}, {"by", "Mira"}},
                                     {{"title", ""}, {"url", kVideo.toStdString()}, {"by", "Tom"}}});
    MusicHubBody* body = openMusic(campaignHub::encode(document));
    ASSERT_NE(body, nullptr);
    resizeWindow(1440, 1700);
    ASSERT_EQ(players.made.size(), 3);
    // Loading, playing, and fallen back to the browser.
    players.made[1]->finish(true);
    players.made[2]->finish(false);
    settle();
    // Ends in the dark theme. The edit below is therefore made in dark, and the second call starts
    // by switching back to light.
    const auto shoot = [&](const QString& name) {
        for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(name + (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    };
    shoot(QStringLiteral("music_cards"));
    // The first card in edit mode, with a refused link.
    ASSERT_TRUE(test::click(button(body->cards()[0], "playlistEdit")));
    ASSERT_TRUE(test::clearText(body->cards()[0]->editLinkField()));
    ASSERT_TRUE(test::typeText(body->cards()[0]->editLinkField(), QStringLiteral("not a link")));
    ASSERT_TRUE(test::click(button(body->cards()[0], "playlistSave")));
    shoot(QStringLiteral("music_edit"));
}

} // namespace
} // namespace rurevuru
