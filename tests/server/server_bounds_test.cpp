// The real server program's bounds on what one client may hold: the parse budget while a
// body arrives, the connections of one address, and the rows stored without a sign-in.
// Other addresses are other loopback addresses (127.0.0.2), bound before connecting.
#include "server_process.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A namespace of its own: test files are compiled several to a unit.
namespace rurevuru::server_bounds_test {
namespace {

using server::test::ServerProcess;

constexpr int kPatienceMs = 20000;
constexpr qsizetype kMiB = 1024 * 1024;

struct Answer
{
    int status = 0; // 0: no answer
    QByteArray head;
    QByteArray body;
};

Answer readAnswer(QTcpSocket& socket)
{
    Answer answer;
    QByteArray buffer;
    while (!buffer.contains("\r\n\r\n")) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kPatienceMs))
            return answer;
        buffer += socket.readAll();
    }
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    answer.head = buffer.left(end);
    answer.status = answer.head.mid(9, 3).toInt();
    buffer.remove(0, end + 4);
    const qsizetype at = answer.head.toLower().indexOf("content-length:");
    const qsizetype length =
        at < 0 ? 0 : answer.head.mid(at + 15).split('\r').value(0).trimmed().toLongLong();
    while (buffer.size() < length && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(kPatienceMs)))
        buffer += socket.readAll();
    answer.body = buffer;
    return answer;
}

// A character whose sheet is made of objects of three members side by side, as densely as
// the input limits let through: reading it costs 16 times its size, the most any body may.
QByteArray densestPush(const QByteArray& uuid, qsizetype bytes)
{
    const QByteArray one = R"({"a":"12345","b":"12345","c":1})";
    QByteArray body = R"({"characters":[{"uuid":")" + uuid + R"(","name":"D","sheet_json":{"x":[)" + one;
    body.reserve(bytes + 64);
    while (body.size() + one.size() + 8 < bytes)
        body += ',' + one;
    return body + "]}}]}";
}

class ServerBounds : public ::testing::Test
{
public:
    void SetUp() override
    {
        if (!ServerProcess::available())
            GTEST_SKIP() << "the server program is not part of this build";
        process.setExtraArguments({QStringLiteral("--max-connections"), QStringLiteral("6"),
                                   QStringLiteral("--max-connections-per-address"), QStringLiteral("4"),
                                   QStringLiteral("--password-iterations"), QStringLiteral("1000"),
                                   QStringLiteral("--workers"), QStringLiteral("2")});
        const QString alicePassword =
            process.addAccount(QStringLiteral("alice@example.test"), QStringLiteral("alice"));
        const QString bobPassword =
            process.addAccount(QStringLiteral("bob@example.test"), QStringLiteral("bob"));
        ASSERT_TRUE(process.start());
        host = "127.0.0.1:" + QByteArray::number(process.port());
        // On one connection, kept open: one the server is still closing would count against
        // the caps the tests reach.
        signIns = open();
        aliceToken = tokenOf("alice", alicePassword);
        bobToken = tokenOf("bob", bobPassword);
        ASSERT_FALSE(aliceToken.isEmpty());
        ASSERT_FALSE(bobToken.isEmpty());
    }

    std::unique_ptr<QTcpSocket> open(const char* from = "127.0.0.1")
    {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(socket->bind(QHostAddress(QString::fromLatin1(from)), 0));
        socket->connectToHost(QHostAddress::LocalHost, process.port());
        EXPECT_TRUE(socket->waitForConnected(kPatienceMs));
        return socket;
    }

    QByteArray request(const QByteArray& method, const QByteArray& endpoint, const QByteArray& body = {},
                       const QByteArray& token = {})
    {
        QByteArray text =
            method + " /rurevuru/api/desktop/" + endpoint + " HTTP/1.1\r\nHost: " + host +
            "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
        if (!token.isEmpty())
            text += "Authorization: Bearer " + token + "\r\n";
        return text + "\r\n" + body;
    }

    Answer exchange(QTcpSocket& socket, const QByteArray& bytes)
    {
        socket.write(bytes);
        return readAnswer(socket);
    }

    Answer exchange(const QByteArray& bytes, const char* from = "127.0.0.1")
    {
        const std::unique_ptr<QTcpSocket> socket = open(from);
        return exchange(*socket, bytes);
    }

    QByteArray tokenOf(const char* login, const QString& password)
    {
        const QByteArray body =
            R"({"login":")" + QByteArray(login) + R"(","password":")" + password.toUtf8() + "\"}";
        const QByteArray reply = exchange(*signIns, request("POST", "login", body)).body;
        const qsizetype at = reply.indexOf(R"("token":")");
        return at < 0 ? QByteArray() : reply.mid(at + 9, reply.indexOf('"', at + 9) - at - 9);
    }

    ServerProcess process;
    std::unique_ptr<QTcpSocket> signIns;
    QByteArray host;
    QByteArray aliceToken;
    QByteArray bobToken;
};

// A body sent at full speed and then stalled short of its end held what all of it would
// cost until the idle time-out, and every other large push was refused busy meanwhile.
// Past its account's share a body holds nothing until it is whole, whatever its pace: the
// others' pushes and the same account's go, and the stalled one is taken once finished.
TEST_F(ServerBounds, AStalledBodyHoldsNoMoreThanItsAccountsShare)
{
    const QByteArray stalled = request("POST", "push", densestPush("stalled", 30 * kMiB), aliceToken);
    const std::unique_ptr<QTcpSocket> attacker = open();
    attacker->write(stalled.left(stalled.size() - 1));
    while (attacker->bytesToWrite() > 0)
        ASSERT_TRUE(attacker->waitForBytesWritten(kPatienceMs));

    const Answer other = exchange(request("POST", "push", densestPush("other", 4 * kMiB), bobToken));
    EXPECT_EQ(other.status, 200) << other.body.left(200).toStdString();
    const Answer own = exchange(request("POST", "push", densestPush("own", 3 * kMiB), aliceToken));
    EXPECT_EQ(own.status, 200) << own.body.left(200).toStdString();

    attacker->write(stalled.right(1));
    const Answer finished = readAnswer(*attacker);
    EXPECT_EQ(finished.status, 200) << finished.body.left(200).toStdString();
    EXPECT_TRUE(finished.body.contains(R"("ok":true)")) << finished.body.left(200).toStdString();
}

// Each address holds at most its share of the connections, and when they run short the
// idlest kept-alive connection of the address holding the most is closed for a newcomer;
// connections in the middle of a request are never closed for one. (The sign-ins' connection
// from 127.0.0.1 holds one of the six slots.)
TEST_F(ServerBounds, AnAddressHoldsItsShareOfConnectionsAndIdleOnesMakeRoom)
{
    const auto closed = [](QTcpSocket& socket) {
        return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kPatienceMs);
    };
    std::vector<std::unique_ptr<QTcpSocket>> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(open("127.0.0.3"));
        ASSERT_EQ(exchange(*first.back(), request("GET", "ping")).status, 200);
    }
    // A fifth from the same address: its own idlest (the first) makes room.
    const std::unique_ptr<QTcpSocket> fifth = open("127.0.0.3");
    EXPECT_EQ(exchange(*fifth, request("GET", "ping")).status, 200);
    EXPECT_TRUE(closed(*first[0]));

    // Another address takes the last free slot, then the first address's idlest makes room.
    std::vector<std::unique_ptr<QTcpSocket>> other;
    for (int i = 0; i < 2; ++i) {
        other.push_back(open("127.0.0.4"));
        EXPECT_EQ(exchange(*other.back(), request("GET", "ping")).status, 200) << i;
    }
    EXPECT_TRUE(closed(*first[1]));

    // Every connection is in the middle of a request: a newcomer is refused.
    const std::vector<QTcpSocket*> busy = {signIns.get(), first[2].get(), first[3].get(),
                                           fifth.get(),   other[0].get(), other[1].get()};
    for (QTcpSocket* socket : busy) {
        socket->write("GET /rurevuru/api/desktop/ping HTTP/1.1\r\n");
        ASSERT_TRUE(socket->waitForBytesWritten(kPatienceMs));
    }
    const Answer refused = exchange(request("GET", "ping"), "127.0.0.5");
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.body.contains("too many connections")) << refused.body.toStdString();
    for (QTcpSocket* socket : busy)
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
}

// Past its rows for the hour an address is told when to come back, in words and in a
// Retry-After; another address is still taken.
TEST_F(ServerBounds, FeedbackPastItsBoundIsAnswered429WithRetryAfter)
{
    const QByteArray feedback = request("POST", "feedback", R"({"category":"bug","message":"Hi"})");
    const std::unique_ptr<QTcpSocket> socket = open();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(exchange(*socket, feedback).status, 200) << i;
    const Answer refused = exchange(*socket, feedback);
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.head.contains("\r\nRetry-After: 3")) << refused.head.toStdString();
    EXPECT_TRUE(refused.body.contains("Try again in 60 minutes.")) << refused.body.toStdString();
    EXPECT_EQ(exchange(feedback, "127.0.0.2").status, 200);
    const QByteArray tooLarge =
        request("POST", "feedback", R"({"message":")" + QByteArray(32 * 1024, 'm') + "\"}");
    EXPECT_EQ(exchange(tooLarge, "127.0.0.2").status, 413);
}

} // namespace
} // namespace rurevuru::server_bounds_test
