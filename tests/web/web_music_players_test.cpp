/*
 * Puts MusicEmbed cards on a WebMusicPlayers factory and checks when the web engine is loaded, and
 * that a card without a working player opens the browser on a click. A card starts with a
 * placeholder, then becomes ready or fails, so the tests wait for either before they look at the
 * result. Loading is judged by the factory's own flag and by the libraries mapped into the
 * process. That mapping and the environment variables are shared by all tests in a process, so one
 * test can affect the next.
 */
#include "app/web_music_players.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/music/music_embed.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "state/state_container.h"
#include "support/fake_server.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/widget_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <unistd.h>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The macro comes from the build and must expand to a quoted string, since QStringLiteral takes
// only a literal.
const QString kPluginDir = QStringLiteral(RUREVURU_WEB_PLUGIN_DIR);

// Whether the engine's libraries are mapped into this process.
bool webEngineMapped()
{
    // The map lists each library in the process, whoever loaded it, so it also shows a load that
    // went past the factory. If the file can't be opened the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A port on which nothing listens.
quint16 refusedPort()
{
    // Port 0 lets the system choose a free port. The number has to be read before close, after
    // which serverPort returns 0.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST(WebMusicPlayersTest, PageOnTheLocalServerPlaysAndOpensNoWindow)
{
    // As root with the sandbox on, the factory gives no player, and the card would fail for a
    // reason that has nothing to do with the page.
    ASSERT_FALSE(webEngineSandboxBlocksRoot()) << "the test environment switches the engine's sandbox off";
    test::FakeServer server;
    ASSERT_TRUE(server.start());
    test::ScriptedReply page;
    page.contentType = "text/html";
    // The script asks for a window while the page loads, without a click, so the refusal can be
    // awaited below.
    page.body = "<html><body>player<script>window.open('/elsewhere');</script></body></html>";
    server.scriptPath(QStringLiteral("/player"), page);

    // Declared before the embed, which is built on it, so it is destroyed after the embed.
    WebMusicPlayers players(kPluginDir);
    // Counted before the embed exists: having no parent, the embed is a top-level window itself,
    // which explains the one added at the end.
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    int opened = 0;
    MusicEmbed embed(players, server.siteRoot() + QStringLiteral("/player"), 152, [&opened] { ++opened; });
    embed.resize(480, 152);
    embed.show();
    EXPECT_EQ(embed.placeholderText(), QStringLiteral("Loading player…"));
    // The card shows before the engine is loaded: the player boots on the next turn.
    EXPECT_FALSE(players.engineLoaded());
    // Failure ends the wait too, so a broken player shows at once and not after 30 seconds; the
    // next check tells the two apart.
    ASSERT_TRUE(test::waitUntil([&] { return embed.isReady() || embed.hasFailed(); }, 30000));
    EXPECT_TRUE(embed.isReady());
    EXPECT_TRUE(players.engineLoaded());
    EXPECT_TRUE(webEngineMapped());
    ASSERT_NE(embed.player(), nullptr);
    EXPECT_TRUE(embed.player()->isVisible());
    // The windows are counted only after a refusal was recorded. Earlier, the page might not have
    // asked yet and the count would prove nothing.
    EXPECT_TRUE(test::waitUntil([&] { return players.refusedWindows() > 0; }, 30000));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore + 1); // the embed itself
    EXPECT_EQ(opened, 0);
}

TEST(WebMusicPlayersTest, RefusedConnectionFallsBackToTheBrowser)
{
    WebMusicPlayers players(kPluginDir);
    int opened = 0;
    MusicEmbed embed(players, QStringLiteral("http://127.0.0.1:%1/player").arg(refusedPort()), 315,
                     [&opened] { ++opened; });
    embed.resize(480, 315);
    embed.show();
    ASSERT_TRUE(test::waitUntil([&] { return embed.isReady() || embed.hasFailed(); }, 30000));
    EXPECT_TRUE(embed.hasFailed());
    EXPECT_EQ(embed.placeholderText(), QStringLiteral("Open player"));
    // The failed player may go later than the placeholder changes, so its removal is waited for
    // and not checked at once.
    EXPECT_TRUE(test::waitUntil([&] { return embed.player() == nullptr; }));
    EXPECT_TRUE(test::click(&embed));
    EXPECT_EQ(opened, 1);
}

// Without its plugin the program still runs: no engine, and every card offers the browser.
TEST(WebMusicPlayersTest, MissingPluginGivesNoPlayerAndTheCardOpensTheBrowser)
{
    // A folder that does not exist stands for an installation without the plugin. No engine
    // starts, so the shorter default wait is enough below.
    WebMusicPlayers players(QDir(kPluginDir).filePath(QStringLiteral("no-such-folder")));
    int opened = 0;
    MusicEmbed embed(players, QStringLiteral("http://127.0.0.1:1/player"), 152, [&opened] { ++opened; });
    embed.resize(480, 152);
    embed.show();
    ASSERT_TRUE(test::waitUntil([&] { return embed.hasFailed(); }));
    EXPECT_EQ(embed.placeholderText(), QStringLiteral("Open player"));
    EXPECT_FALSE(players.engineLoaded());
    EXPECT_EQ(players.create(), nullptr); // tried once, not again for every card
    EXPECT_TRUE(test::click(&embed));
    EXPECT_EQ(opened, 1);
}

// The program as started, with the real players: showing the dashboard and a hub whose
// music section holds no playlist never loads the engine.
class WebEngineOnDemandTest : public test::ScreenFixture
{
protected:
    // Runs before the test body, so the override is in place by the time startSignedIn brings up
    // the program.
    WebEngineOnDemandTest()
    {
        state().override(musicPlayerFactoryProvider, [this](StateContainer&) {
            return std::make_unique<ObjectValue<MusicPlayerFactory>>(std::make_unique<Borrowed>(players));
        });
    }

    // The provider's value must own its factory, but the test has to question the same factory
    // afterwards. This wrapper is what gets owned; it passes create on to the fixture's factory.
    class Borrowed final : public MusicPlayerFactory
    {
    public:
        explicit Borrowed(WebMusicPlayers& players) : m_players(players) {}
        std::unique_ptr<MusicPlayer> create() override { return m_players.create(); }

    private:
        WebMusicPlayers& m_players;
    };

    WebMusicPlayers players{kPluginDir};
};

TEST_F(WebEngineOnDemandTest, PagesWithoutAPlayerNeverLoadTheEngine)
{
    // A library mapped by an earlier test would make the last check fail whatever these pages do.
    if (webEngineMapped())
        GTEST_SKIP() << "an earlier test of this process loaded the engine (ctest runs each test alone)";
    startSignedIn();
    ASSERT_EQ(currentPath(), QStringLiteral("/"));
    settle();
    EXPECT_TRUE(get(QStringLiteral("DashboardScreen"))->isVisible());

    const Campaign campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString());
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    settle();
    auto* hub = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
    ASSERT_NE(hub, nullptr);
    // toggle would close a section that is already open, so it is called only when music is not
    // among the open ones.
    if (!hub->openSections().contains(QStringLiteral("music")))
        hub->toggle(QStringLiteral("music"));
    settle();
    ASSERT_NE(hub->accordion(QStringLiteral("music")), nullptr);
    // Proves that the music section was really shown; without it the test would also pass if the
    // section had never been built.
    EXPECT_TRUE(hub->accordion(QStringLiteral("music"))->body()->isVisible());

    // The flag covers only this factory, the map the whole process, so both are needed to say that
    // nothing loaded the engine.
    EXPECT_FALSE(players.engineLoaded());
    EXPECT_FALSE(webEngineMapped());
}

// Puts back a value read with qgetenv, which is null for a variable that was not set. Testing for
// null and not for empty keeps a variable that was set to nothing apart from one that was absent.
void restore(const char* name, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// As root the engine ends the whole process while its sandbox is on, so the factory must
// give no player then, and only then.
TEST(WebMusicPlayersTest, RootWithTheSandboxOnGetsNoPlayer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a process running as root is refused";
    // Both values are saved before the first change and put back at the end, because other tests
    // in the process read the same environment.
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // The second value says whether root is blocked. "--no-sandboxes" must still block, so the
    // flag has to match as a whole word and not as a prefix; the last case finds it behind another
    // flag.
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"--disable-gpu", true}, {"--no-sandboxes", true}, {"--disable-gpu --no-sandbox", false}};
    WebMusicPlayers players(kPluginDir);
    for (const auto& [chromiumFlags, blocked] : cases) {
        SCOPED_TRACE(chromiumFlags);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags);
        EXPECT_EQ(webEngineSandboxBlocksRoot(), blocked);
        // No player is asked for in the case that is not blocked: creating one could load the
        // engine, and the check after the loop requires that it never was.
        if (blocked) {
            EXPECT_EQ(players.create(), nullptr);
        }
    }
    EXPECT_FALSE(players.engineLoaded());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "");
    // The variable is tried as a second way to switch the sandbox off, apart from the flags.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    EXPECT_FALSE(webEngineSandboxBlocksRoot());
    restore("QTWEBENGINE_DISABLE_SANDBOX", disabled);
    restore("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace
} // namespace rurevuru
