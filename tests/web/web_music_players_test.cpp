#include "app/web/web_music_players.h"
#include "features/campaigns/hub/music/music_embed.h"
#include "support/fake_server.h"
#include "support/ui/widget_driver.h"

#include <QApplication>
#include <QTcpServer>

#include <unistd.h>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// A port on which nothing listens.
quint16 refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST(WebMusicPlayersTest, PageOnTheLocalServerPlaysAndOpensNoWindow)
{
    ASSERT_FALSE(webEngineSandboxBlocksRoot()) << "the test environment switches the engine's sandbox off";
    test::FakeServer server;
    ASSERT_TRUE(server.start());
    test::ScriptedReply page;
    page.contentType = "text/html";
    page.body = "<html><body>player<script>window.open('/elsewhere');</script></body></html>";
    server.scriptPath(QStringLiteral("/player"), page);

    WebMusicPlayers players;
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    int opened = 0;
    MusicEmbed embed(players, server.siteRoot() + QStringLiteral("/player"), 152, [&opened] { ++opened; });
    embed.resize(480, 152);
    embed.show();
    EXPECT_EQ(embed.placeholderText(), QStringLiteral("Loading player…"));
    ASSERT_TRUE(test::waitUntil([&] { return embed.isReady() || embed.hasFailed(); }, 30000));
    EXPECT_TRUE(embed.isReady());
    ASSERT_NE(embed.player(), nullptr);
    EXPECT_TRUE(embed.player()->isVisible());
    EXPECT_TRUE(test::waitUntil([&] { return players.refusedWindows() > 0; }, 30000));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore + 1); // the embed itself
    EXPECT_EQ(opened, 0);
}

TEST(WebMusicPlayersTest, RefusedConnectionFallsBackToTheBrowser)
{
    WebMusicPlayers players;
    int opened = 0;
    MusicEmbed embed(players, QStringLiteral("http://127.0.0.1:%1/player").arg(refusedPort()), 315,
                     [&opened] { ++opened; });
    embed.resize(480, 315);
    embed.show();
    ASSERT_TRUE(test::waitUntil([&] { return embed.isReady() || embed.hasFailed(); }, 30000));
    EXPECT_TRUE(embed.hasFailed());
    EXPECT_EQ(embed.placeholderText(), QStringLiteral("Open player"));
    EXPECT_TRUE(test::waitUntil([&] { return embed.player() == nullptr; }));
    EXPECT_TRUE(test::click(&embed));
    EXPECT_EQ(opened, 1);
}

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
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"--disable-gpu", true}, {"--no-sandboxes", true}, {"--disable-gpu --no-sandbox", false}};
    WebMusicPlayers players;
    for (const auto& [chromiumFlags, blocked] : cases) {
        SCOPED_TRACE(chromiumFlags);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags);
        EXPECT_EQ(webEngineSandboxBlocksRoot(), blocked);
        if (blocked) {
            EXPECT_EQ(players.create(), nullptr);
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    EXPECT_FALSE(webEngineSandboxBlocksRoot());
    restore("QTWEBENGINE_DISABLE_SANDBOX", disabled);
    restore("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace
} // namespace rurevuru
