/*
 * Drives the fake HTTP server over a plain socket with hand-written requests, so that request
 * parsing, connection handling and scripted replies are checked without the real client. The
 * fixture starts the server and connects before the test body runs. A test then writes raw bytes,
 * several requests in a row if it likes, and collects the answers with readReplies, which runs the
 * event loop while it waits. What the server recorded is read from the server object afterwards.
 */
#include "support/fake_server.h"

#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace rurevuru;
using namespace rurevuru::test;

namespace {

// Reads until `count` whole replies (head plus Content-Length body) have arrived.
QList<QByteArray> readReplies(QTcpSocket& socket, int count, int ms = 1000)
{
    QByteArray data;
    // Stays shorter than `count` when the time runs out, so callers check the size before they
    // index into it.
    QList<QByteArray> replies;
    (void)QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            while (replies.size() < count) {
                const qsizetype headEnd = data.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    break;
                // Lowering the case makes the search independent of how the header is spelled, and
                // it keeps the byte count, so the offset is valid in `data` itself.
                const qsizetype at = data.toLower().indexOf("content-length:");
                const qsizetype lineEnd = data.indexOf("\r\n", at);
                const qsizetype length = data.mid(at + 15, lineEnd - at - 15).trimmed().toLongLong();
                // The 4 is the blank line that ends the head. A body that is still incomplete
                // stays in `data` until the next poll.
                if (data.size() < headEnd + 4 + length)
                    break;
                replies.append(data.left(headEnd + 4 + length));
                // What follows may be the start of the next reply, since several can arrive in one
                // read.
                data.remove(0, headEnd + 4 + length);
            }
            return replies.size() >= count;
        },
        ms);
    return replies;
}

class FakeServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(server.start());
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(socket.waitForConnected(1000));
    }

    FakeServer server;
    QTcpSocket socket;
};

} // namespace

TEST_F(FakeServerTest, KeepsTheConnectionAndReadsBodiesInPieces)
{
    // The POST announces 31 bytes and sends 20 of them; the remaining 11 follow in a second write.
    socket.write("GET /api/desktop/ping?x=1+2 HTTP/1.1\r\nHost: a\r\nX-Test: Yes\r\n\r\n"
                 "POST /api/desktop/waitlist HTTP/1.1\r\nContent-Length: 31\r\n\r\n{\"email\":\"a@b.test\",");
    // The rest of the body goes out once the server has read the first part.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 1; }, 5000));
    socket.write("\"name\":\"A\"}");
    const QList<QByteArray> replies = readReplies(socket, 2);
    ASSERT_EQ(replies.size(), 2);
    EXPECT_TRUE(replies[0].startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(replies[0].contains("Connection: keep-alive"));
    EXPECT_TRUE(replies[1].endsWith(R"({"ok":true,"message":"You are on the waiting list."})"));
    EXPECT_EQ(server.connectionCount(), 1);

    const QList<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].endpoint, QStringLiteral("ping"));
    // The query is recorded as sent: the plus sign is not turned into a space.
    EXPECT_EQ(seen[0].query, "x=1+2");
    EXPECT_EQ(seen[0].header("X-TEST"), "Yes");
    EXPECT_EQ(seen[1].body, R"({"email":"a@b.test","name":"A"})");
    EXPECT_EQ(server.service().waitlist().size(), 1);
}

TEST_F(FakeServerTest, ClosesWhenAsked)
{
    socket.write("GET /api/desktop/ping HTTP/1.1\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(readReplies(socket, 1).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 1000));
}

TEST_F(FakeServerTest, ScriptsComeBeforeTheService)
{
    server.script(QStringLiteral("ping"), ScriptedReply::json(200, Json{{"standing", true}}));
    // A one-time script goes ahead of the standing one although it was added later. The first ping
    // gets 503, the second the standing reply.
    server.scriptOnce(QStringLiteral("ping"), ScriptedReply::text(503, "text/html", "<p>busy</p>"));
    socket.write("GET /api/desktop/ping HTTP/1.1\r\n\r\nGET /api/desktop/ping HTTP/1.1\r\n\r\n"
                 "GET /api/desktop/nothing HTTP/1.1\r\n\r\nGET /index.php HTTP/1.1\r\n\r\n"
                 "POST /api/desktop/pull HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    const QList<QByteArray> replies = readReplies(socket, 5);
    ASSERT_EQ(replies.size(), 5);
    EXPECT_TRUE(replies[0].startsWith("HTTP/1.1 503 Service Unavailable"));
    EXPECT_TRUE(replies[0].contains("Content-Type: text/html"));
    EXPECT_TRUE(replies[1].endsWith(R"({"standing":true})"));
    // An unknown endpoint below the API path gets a JSON error, a path outside it an HTML page,
    // and a POST to `pull` is refused for its method.
    EXPECT_TRUE(replies[2].startsWith("HTTP/1.1 404") && replies[2].endsWith(R"("error":"Not found."})"));
    EXPECT_TRUE(replies[3].startsWith("HTTP/1.1 404") && replies[3].contains("text/html"));
    EXPECT_TRUE(replies[4].startsWith("HTTP/1.1 405"));
}

TEST_F(FakeServerTest, HangingAndDelayedReplies)
{
    server.scriptOnce(QStringLiteral("ping"), ScriptedReply::hang());
    socket.write("GET /api/desktop/ping HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(readReplies(socket, 1, 200).isEmpty());
    EXPECT_EQ(server.requests().size(), 1);

    // The first connection still waits for its answer, so the delayed reply is tried on a fresh
    // one.
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, server.port());
    server.scriptOnce(QStringLiteral("ping"), ScriptedReply::json(200, Json{{"late", 1}}).delayed(150));
    other.write("GET /api/desktop/ping HTTP/1.1\r\n\r\n");
    // The reply is held back for 150 ms: absent after the first 100 ms, it falls into the second
    // wait.
    EXPECT_TRUE(readReplies(other, 1, 100).isEmpty());
    EXPECT_EQ(readReplies(other, 1, 500).size(), 1);
}
