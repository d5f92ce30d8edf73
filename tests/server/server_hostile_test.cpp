// The real server program under requests an attacker or a careless client would send,
// over raw connections on loopback. Its time-outs are set short, so that the slow cases
// end by the server's own clock within a second.
#include "data/json_util.h"
#include "server_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace rurevuru {
namespace {

using server::test::ServerProcess;

constexpr int kHeaderTimeoutMs = 300;
constexpr int kIdleTimeoutMs = 600;
constexpr int kMaxConnections = 6;
// Long enough for any answer on a loaded machine; the slow cases end far sooner.
constexpr int kPatienceMs = 10000;

struct Answer
{
    int status = 0; // 0: no answer
    QByteArray head;
    QByteArray body;
    bool closed = false;
};

// Reads one reply from the socket, then whether the server closed the connection.
Answer readAnswer(QTcpSocket& socket, bool bodyFollows = true)
{
    Answer answer;
    QByteArray buffer;
    while (!buffer.contains("\r\n\r\n")) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kPatienceMs)) {
            answer.closed = socket.state() != QAbstractSocket::ConnectedState;
            return answer;
        }
        buffer += socket.readAll();
    }
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    answer.head = buffer.left(end);
    answer.status = answer.head.mid(9, 3).toInt();
    buffer.remove(0, end + 4);
    const qsizetype at = answer.head.toLower().indexOf("content-length:");
    const qsizetype length =
        at < 0 ? 0 : answer.head.mid(at + 15).split('\r').value(0).trimmed().toLongLong();
    while (bodyFollows && buffer.size() < length && socket.waitForReadyRead(kPatienceMs))
        buffer += socket.readAll();
    answer.body = buffer;
    if (answer.head.toLower().contains("connection: close"))
        answer.closed =
            socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kPatienceMs);
    return answer;
}

class ServerHostile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ServerProcess::available())
            GTEST_SKIP() << "the server program is not part of this build";
        process.setExtraArguments({QStringLiteral("--header-timeout-ms"), QString::number(kHeaderTimeoutMs),
                                   QStringLiteral("--idle-timeout-ms"), QString::number(kIdleTimeoutMs),
                                   QStringLiteral("--max-connections"), QString::number(kMaxConnections),
                                   QStringLiteral("--password-iterations"), QStringLiteral("1000"),
                                   QStringLiteral("--workers"), QStringLiteral("2")});
        alicePassword = process.addAccount(QStringLiteral("alice@example.test"), QStringLiteral("alice"));
        bobPassword = process.addAccount(QStringLiteral("bob@example.test"), QStringLiteral("bob"));
        ASSERT_FALSE(bobPassword.isEmpty());
        ASSERT_TRUE(process.start());
        host = "127.0.0.1:" + QByteArray::number(process.port());
        aliceToken = tokenOf("alice", alicePassword);
        bobToken = tokenOf("bob", bobPassword);
        ASSERT_FALSE(aliceToken.isEmpty());
    }

    std::unique_ptr<QTcpSocket> open()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, process.port());
        EXPECT_TRUE(socket->waitForConnected(kPatienceMs));
        return socket;
    }

    QByteArray request(const QByteArray& method, const QByteArray& endpoint, const QByteArray& body = {},
                       const QByteArray& token = {}, const QByteArray& extra = {})
    {
        QByteArray text =
            method + " /rurevuru/api/desktop/" + endpoint + " HTTP/1.1\r\nHost: " + host +
            "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
        if (!token.isEmpty())
            text += "Authorization: Bearer " + token + "\r\n";
        return text + extra + "\r\n" + body;
    }

    Answer exchange(const QByteArray& bytes)
    {
        const std::unique_ptr<QTcpSocket> socket = open();
        socket->write(bytes);
        socket->waitForBytesWritten(kPatienceMs);
        return readAnswer(*socket);
    }

    QByteArray tokenOf(const char* login, const QString& password)
    {
        const Json body = Json{{"login", login}, {"password", password.toStdString()}};
        const Answer answer = exchange(request("POST", "login", QByteArray::fromStdString(body.dump())));
        return json::stringOr(
                   json::member(json::tryParse(answer.body.toStdString()).value_or(Json()), "token"))
            .toUtf8();
    }

    qint64 residentKilobytes() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

    ServerProcess process;
    QString alicePassword;
    QString bobPassword;
    QByteArray host;
    QByteArray aliceToken;
    QByteArray bobToken;
};

// One request per case, each on a connection of its own: the status it gets (0 for none)
// and whether the server closes the connection after it.
TEST_F(ServerHostile, RefusesWhatItMustNotTake)
{
    const QByteArray api = "/rurevuru/api/desktop/";
    const QByteArray deep = "{\"characters\":[{\"uuid\":\"d\",\"sheet_json\":" + QByteArray(509, '[') +
                            QByteArray(509, ']') + "}]}";
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int status;
        bool closed;
        const char* says = nullptr;
    };
    const std::vector<Case> cases = {
        {"a push past 32 MiB, refused from its length",
         "POST " + api + "push HTTP/1.1\r\nHost: " + host +
             "\r\nContent-Type: application/json\r\nContent-Length: 33554433\r\nAuthorization: Bearer " +
             aliceToken + "\r\n\r\n",
         413, true},
        {"a sign-in past 64 KiB", request("POST", "login", QByteArray(65 * 1024, ' ')), 413, true},
        {"feedback past 64 KiB", request("POST", "feedback", QByteArray(65 * 1024, ' ')), 413, true},
        {"a body without a length",
         "POST " + api + "feedback HTTP/1.1\r\nHost: " + host +
             "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         501, true},
        {"a request from a web page",
         request("POST", "feedback", R"({"message":"hi"})", {}, "Origin: http://evil.test\r\n"), 403, true,
         "web pages"},
        {"a request under another host name",
         "GET " + api + "ping HTTP/1.1\r\nHost: evil.test:" + QByteArray::number(process.port()) + "\r\n\r\n",
         403, true},
        {"a form post",
         QByteArray(request("POST", "feedback", "message=hi")).replace("application/json", "text/plain"), 415,
         true},
        {"headers past 16 KiB",
         "GET " + api + "ping HTTP/1.1\r\nX-Pad: " + QByteArray(17 * 1024, 'x') + "\r\n\r\n", 431, true},
        {"headers never finished", "GET " + api + "ping HTTP/1.1\r\nHost: ", 0, true},
        {"nothing sent at all", QByteArray(), 0, true},
        {"a body that stops short", request("POST", "feedback", R"({"message":"hi"})").chopped(4), 0, true},
        {"a count sent as text",
         request("POST", "push", R"({"calendar_sessions":[{"uuid":"s","link_count":"3"}]})", aliceToken), 400,
         false, "link_count"},
        {"a sheet too deep for a recipient", request("POST", "push", deep, aliceToken), 400, false, "nested"},
        {"characters as text", request("POST", "push", R"({"characters":"x"})", aliceToken), 400, false},
        {"a push without a session", request("POST", "push", "{}"), 401, false},
        {"another account's picture", request("GET", "attachment?id=1", {}, bobToken), 404, false},
        {"an unknown account", request("POST", "login", R"({"login":"carol","password":"x"})"), 401, false,
         "Invalid email or password."},
        {"a ping", request("GET", "ping"), 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = exchange(c.bytes);
        EXPECT_EQ(answer.status, c.status) << answer.head.toStdString();
        EXPECT_EQ(answer.closed, c.closed);
        if (c.says != nullptr) {
            EXPECT_TRUE(answer.body.contains(c.says)) << answer.body.toStdString();
        }
    }
    EXPECT_FALSE(process.log().contains(aliceToken));
}

TEST_F(ServerHostile, AHeadIsAnsweredWithoutABodyAndTheConnectionGoesOn)
{
    const std::unique_ptr<QTcpSocket> socket = open();
    socket->write(request("HEAD", "ping") + request("GET", "version"));
    const Answer head = readAnswer(*socket, false);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.head.contains("Content-Length: ")) << head.head.toStdString();
    // The next reply starts right after the head: no body came between.
    EXPECT_TRUE(head.body.isEmpty() || head.body.startsWith("HTTP/1.1 200")) << head.body.toStdString();
    if (head.body.isEmpty()) {
        EXPECT_EQ(readAnswer(*socket).status, 200);
    }
}

// Past the cap a connection is answered 503 and closed; idle ones are closed by the
// server, after which new ones are taken again.
TEST_F(ServerHostile, ConnectionsAreCappedAndIdleOnesClosed)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < kMaxConnections; ++i)
        idle.push_back(open());
    const Answer refused = exchange(QByteArray());
    EXPECT_EQ(refused.status, 503);
    for (const auto& socket : idle)
        EXPECT_TRUE(socket->state() == QAbstractSocket::UnconnectedState ||
                    socket->waitForDisconnected(kPatienceMs));
    EXPECT_EQ(exchange(request("GET", "ping")).status, 200);
}

// Large bodies claimed by many connections at once are refused from their length, so the
// server's memory stays where it was.
TEST_F(ServerHostile, HugeBodiesDoNotGrowMemory)
{
    const qint64 before = residentKilobytes();
    ASSERT_GT(before, 0);
    std::vector<std::unique_ptr<QTcpSocket>> senders;
    const QByteArray chunk(1024 * 1024, 'x');
    for (int i = 0; i < kMaxConnections - 1; ++i) {
        senders.push_back(open());
        senders.back()->write("POST /rurevuru/api/desktop/push HTTP/1.1\r\nHost: " + host +
                              "\r\nContent-Type: application/json\r\nContent-Length: 262144000\r\n"
                              "Authorization: Bearer " +
                              aliceToken + "\r\n\r\n");
        for (int mb = 0; mb < 8; ++mb)
            senders.back()->write(chunk);
    }
    for (const auto& socket : senders) {
        socket->waitForBytesWritten(1000);
        EXPECT_EQ(readAnswer(*socket).status, 413);
    }
    EXPECT_LT(residentKilobytes() - before, 32 * 1024);
    EXPECT_EQ(exchange(request("GET", "ping")).status, 200);
}

// After five failures sign-ins wait and are told so, whatever the password.
TEST_F(ServerHostile, RepeatedFailuresGet429)
{
    const QByteArray wrong = R"({"login":"alice","password":"wrong"})";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(exchange(request("POST", "login", wrong)).status, 401);
    const Json right = Json{{"login", "alice"}, {"password", alicePassword.toStdString()}};
    const Answer locked = exchange(request("POST", "login", QByteArray::fromStdString(right.dump())));
    EXPECT_EQ(locked.status, 429);
    EXPECT_TRUE(locked.body.contains("Try again in")) << locked.body.toStdString();
}

// The data folder holds password hashes: one the server makes is its user's alone, while
// a folder that exists already (a shared one, /tmp) keeps the permissions it had.
TEST(ServerDataFolder, OnlyAFolderItMakesGetsItsPermissions)
{
    if (!ServerProcess::available())
        GTEST_SKIP() << "the server program is not part of this build";
    QTemporaryDir parent;
    const QString existing = parent.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(existing));
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(existing, open));
    const QString made = parent.filePath(QStringLiteral("made/here"));
    for (const QString& folder : {existing, made}) {
        QProcess tool;
        tool.start(ServerProcess().programPath(), {QStringLiteral("reset-password"), QStringLiteral("nobody"),
                                                   QStringLiteral("--data"), folder});
        ASSERT_TRUE(tool.waitForFinished(kPatienceMs));
    }
    EXPECT_EQ(QFileInfo(existing).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              open);
    EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(made + QStringLiteral("/server.sqlite")));
}

} // namespace
} // namespace rurevuru
