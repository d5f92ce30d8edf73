// A spooled reply through one connection of the server's HTTP reader, over a socket pair:
// it arrives whole, in order and behind its head, while the connection holds no more than a
// piece of it, and it waits for room in the reply budget when there is none.
#include "server/http_connection.h"
#include "server/reply_spool.h"
#include "server/stream_socket.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rurevuru::server {
namespace {

constexpr int kPatienceMs = 20000;

class StreamHandler final : public HttpConnection::Handler
{
public:
    HttpAdmission admit(HttpConnection*, const HttpRequestHead&) override { return HttpAdmission::read(); }
    void handle(HttpConnection* connection, const HttpRequestHead&, QByteArray) override
    {
        asked = connection;
    }
    CostRoom grow(HttpConnection*, const HttpRequestHead&, qint64, qint64, bool) override
    {
        return CostRoom::granted;
    }
    void released(HttpConnection*, const HttpRequestHead&, qint64) override {}
    void queuedChanged(qint64 delta) override
    {
        queued += delta;
        mostQueued = std::max(mostQueued, queued);
    }
    bool roomForPiece(qint64) override { return room; }
    void waitForRoom(HttpConnection*) override { ++waits; }

    QPointer<HttpConnection> asked;
    qint64 queued = 0;
    qint64 mostQueued = 0;
    bool room = true;
    int waits = 0;
};

class HttpConnectionStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        peer = pair[1];
        // A small receive queue on the peer: the kernel holds little, so the connection's own
        // holding shows.
        const int small = 64 * 1024;
        ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        connection = new HttpConnection(new StreamSocket(pair[0]), handler, HttpTimeouts{20000, 20000});
        for (int i = 0; body.size() < 3 * 1024 * 1024 + 123; ++i)
            body += std::to_string(i) + ",";
    }
    void TearDown() override
    {
        delete connection;
        ::close(peer);
    }

    // Asks for a reply and answers it with `body` from the spool.
    void answerFromTheSpool()
    {
        const std::string ask = "GET /x HTTP/1.1\r\nHost: h\r\n\r\n";
        ASSERT_EQ(::send(peer, ask.data(), ask.size(), 0), qint64(ask.size()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.asked.isNull(); }, kPatienceMs));
        std::optional<ReplySpool::Writer> writer = spool.open(qint64(body.size()), QStringLiteral("a"));
        ASSERT_TRUE(writer);
        writer->append(body);
        handler.asked->respond(HttpReply{200, "application/json", {}, false, 0, writer->finish()});
    }

    // Reads what has come until `enough` says so; false when the patience ran out.
    bool readUntil(const std::function<bool()>& enough)
    {
        char bytes[16 * 1024];
        return QTest::qWaitFor(
            [&] {
                for (ssize_t got; (got = ::recv(peer, bytes, sizeof bytes, MSG_DONTWAIT)) > 0;)
                    received.append(bytes, std::size_t(got));
                return enough();
            },
            kPatienceMs);
    }

    std::size_t bodyAt() const { return received.find("\r\n\r\n") + 4; }

    QTemporaryDir folder;
    ReplySpool spool{folder.path(), 64 * 1024 * 1024};
    StreamHandler handler;
    HttpConnection* connection = nullptr;
    int peer = -1;
    std::string body;
    std::string received;
};

TEST_F(HttpConnectionStream, ASpooledReplyArrivesWholeWhileAPieceAtATimeIsHeld)
{
    answerFromTheSpool();
    ASSERT_TRUE(readUntil([&] {
        return received.find("\r\n\r\n") != std::string::npos && received.size() >= bodyAt() + body.size();
    }));
    const std::string head = received.substr(0, bodyAt());
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
        << head;
    EXPECT_EQ(received.substr(bodyAt()), body);
    EXPECT_LE(handler.mostQueued, 256 * 1024 + 512) << "more than a piece was held at once";

    // The connection goes on with the next request once the reply is out.
    handler.asked = nullptr;
    received.clear();
    const std::string next = "GET /y HTTP/1.1\r\nHost: h\r\n\r\n";
    ::send(peer, next.data(), next.size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.asked.isNull(); }, kPatienceMs));
    handler.asked->respond(HttpReply{200, "application/json", "{}", false});
    ASSERT_TRUE(
        readUntil([&] { return received.size() >= 2 && received.substr(received.size() - 2) == "{}"; }));
}

TEST_F(HttpConnectionStream, APieceWaitsForRoomInTheBudget)
{
    handler.room = false;
    answerFromTheSpool();
    ASSERT_TRUE(readUntil([&] { return received.find("\r\n\r\n") != std::string::npos; }));
    EXPECT_GE(handler.waits, 1);
    // A piece with room would have gone within the answer itself, into the kernel.
    EXPECT_EQ(received.size(), bodyAt()) << "a piece went out without room";

    handler.room = true;
    connection->roomMade();
    ASSERT_TRUE(readUntil([&] { return received.size() >= bodyAt() + body.size(); }));
    EXPECT_EQ(received.substr(bodyAt()), body);
}

} // namespace
} // namespace rurevuru::server
