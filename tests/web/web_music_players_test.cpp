#include "app/web/web_music_players.h"
#include "features/campaigns/music_embed.h"
#include "support/fake_server.h"
#include "support/ui/widget_driver.h"

#include <QApplication>
#include <QTcpServer>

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

} // namespace
} // namespace rurevuru
