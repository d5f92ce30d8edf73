// The real server program under requests an attacker or a careless client would send,
// over raw connections on loopback. Its time-outs are set short, so that the slow cases
// end by the server's own clock within a second.
#include "data/json/json_util.h"
#include "server_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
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
public:
    void SetUp() override
    {
        if (!ServerProcess::available())
            GTEST_SKIP() << "the server program is not part of this build";
        process.setExtraArguments({QStringLiteral("--header-timeout-ms"), QString::number(headerTimeoutMs()),
                                   QStringLiteral("--idle-timeout-ms"), QString::number(idleTimeoutMs()),
                                   QStringLiteral("--max-connections"), QString::number(maxConnections()),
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

    virtual int maxConnections() const { return kMaxConnections; }
    virtual int headerTimeoutMs() const { return kHeaderTimeoutMs; }
    virtual int idleTimeoutMs() const { return kIdleTimeoutMs; }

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

    qint64 residentKilobytes(const char* field = "VmRSS:") const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

    // Starts the server's peak of resident memory afresh at what it holds now.
    void resetPeakMemory() const
    {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(process.processId()));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }

    // Gives the account a sheet of about `bytes`, so that its pull is about that large.
    void growAccount(const QByteArray& token, qsizetype bytes)
    {
        const QByteArray body = R"({"characters":[{"uuid":"big","name":"Big","sheet_json":{"notes":")" +
                                QByteArray(bytes, 'n') + R"("}}]})";
        ASSERT_EQ(exchange(request("POST", "push", body, token)).status, 200);
    }

    // The 99th percentile of the answer times of `count` pings on a connection of their
    // own, in milliseconds. Before each, `between` has its turn and the test pauses a
    // moment, so that a hostile client works beside them for a second or more.
    double pingP99(
        const std::function<void()>& between = [] {}, int count = 100)
    {
        const std::unique_ptr<QTcpSocket> socket = open();
        std::vector<qint64> micros;
        QElapsedTimer clock;
        for (int i = 0; i < count; ++i) {
            between();
            QThread::msleep(10);
            clock.start();
            socket->write(request("GET", "ping"));
            const Answer answer = readAnswer(*socket);
            micros.push_back(answer.status == 200 ? clock.nsecsElapsed() / 1000 : qint64(kPatienceMs) * 1000);
        }
        std::sort(micros.begin(), micros.end());
        return double(micros[std::size_t(count * 99 / 100 - 1)]) / 1000.0;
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
        // Silent for the idle time-out: closed as a client that went away.
        {"a body that stops short", request("POST", "feedback", R"({"message":"hi"})").chopped(4), 0, true},
        {"a count sent as text",
         request("POST", "push", R"({"calendar_sessions":[{"uuid":"s","link_count":"3"}]})", aliceToken), 400,
         false, "link_count"},
        {"a sheet too deep for a recipient", request("POST", "push", deep, aliceToken), 400, false, "nested"},
        {"characters as text", request("POST", "push", R"({"characters":"x"})", aliceToken), 400, false},
        {"a push without a session", request("POST", "push", "{}"), 401, false},
        // Refused from the head: no "100 Continue", and its body is never read.
        {"a push without a token, before its body",
         "POST " + api + "push HTTP/1.1\r\nHost: " + host +
             "\r\nContent-Type: application/json\r\nContent-Length: 33554432\r\nExpect: 100-continue\r\n\r\n",
         401, true, "Please log in."},
        {"a push with a token of no session, before its body",
         "POST " + api + "push HTTP/1.1\r\nHost: " + host +
             "\r\nContent-Type: application/json\r\nContent-Length: 33554432\r\nExpect: "
             "100-continue\r\nAuthorization: Bearer not-a-session\r\n\r\n",
         401, true, "Please log in."},
        {"more entries than one push may carry",
         request("POST", "push", "{\"npcs\":[" + QByteArray("{},").repeated(1000) + "{}]}", aliceToken), 400,
         false, "at most 1000 entries"},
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

// Past the cap, with every connection in the middle of a request, a connection is answered
// 503 and closed; those that stall are closed by the server, after which new ones are taken
// again.
TEST_F(ServerHostile, ConnectionsAreCappedAndIdleOnesClosed)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < kMaxConnections; ++i) {
        idle.push_back(open());
        idle.back()->write("GET /rurevuru/api/desktop/ping HTTP/1.1\r\n");
        ASSERT_TRUE(idle.back()->waitForBytesWritten(kPatienceMs));
    }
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

// A hostile client, what it does while pings go on beside it, and what it gets.
struct Attack
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    QByteArray received;           // for a client that reads slowly
    std::vector<QByteArray> early; // what each socket got, read as it came
    int turn = 0;
};

struct Hostile
{
    const char* what;
    std::function<void(ServerHostile&)> prepare; // the account it reads, before memory is measured
    std::function<void(ServerHostile&, Attack&)> start;
    std::function<void(ServerHostile&, Attack&)> during; // before each ping
    std::function<void(ServerHostile&, Attack&)> after;
    qint64 maxGrowthMb;
};

void nothing(ServerHostile&) {}

void flushAll(ServerHostile&, Attack& attack)
{
    for (const auto& socket : attack.sockets)
        socket->flush();
}

// Reads at most `bytes` of what has come, as a reader slower than the server.
void readSome(Attack& attack, qint64 bytes)
{
    QTcpSocket& socket = *attack.sockets.front();
    if (socket.bytesAvailable() == 0)
        socket.waitForReadyRead(1);
    attack.received += socket.read(bytes);
}

constexpr qsizetype kMiB = 1024 * 1024;

// Made whole before the connection opens and sent at once: the server wants a request's
// head within its header time-out of the connection's start.
void sendOnNewConnection(ServerHostile& t, Attack& attack, const QByteArray& request)
{
    attack.sockets.push_back(t.open());
    attack.sockets.back()->write(request);
    attack.sockets.back()->flush();
}

// Waits on the socket's descriptor, straight from the kernel (a Qt socket whose buffer is
// full would see nothing more), until `done` says what came is enough; false when the
// patience ran out first.
bool untilOnTheDescriptor(QTcpSocket& socket, const std::function<bool(int descriptor)>& done)
{
    const int descriptor = int(socket.socketDescriptor());
    QElapsedTimer patience;
    patience.start();
    while (patience.elapsed() < kPatienceMs) {
        pollfd wanted{descriptor, POLLIN, 0};
        if (::poll(&wanted, 1, 100) > 0 && done(descriptor))
            return true;
    }
    return false;
}

// What a receive that got `got` says: the connection has ended.
bool endedBy(ssize_t got)
{
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
}

// The status of the first reply that came on the socket (0: none came), left unread.
int statusWaiting(QTcpSocket& socket)
{
    int status = 0;
    untilOnTheDescriptor(socket, [&](int descriptor) {
        char head[12] = {};
        const ssize_t got = ::recv(descriptor, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
        if (got == sizeof head && QByteArray(head, 9) == "HTTP/1.1 ")
            status = QByteArray(head + 9, 3).toInt();
        return got == sizeof head || endedBy(got);
    });
    return status;
}

// Reads and drops what came on the socket until the server ends the connection; false when
// it does not. (A receive buffer made small on purpose would not do: once it was full,
// what the server's kernel still holds would come a few KiB per window probe, for minutes.)
bool readsToTheEnd(QTcpSocket& socket)
{
    std::vector<char> bytes(256 * 1024);
    return untilOnTheDescriptor(socket, [&](int descriptor) {
        return endedBy(::recv(descriptor, bytes.data(), bytes.size(), MSG_DONTWAIT));
    });
}

// The one reply of the attack's connection: a refusal that names what it went past.
void expectRefusal(Attack& attack, const char* names)
{
    const Answer answer = readAnswer(*attack.sockets.front());
    EXPECT_EQ(answer.status, 400) << answer.head.toStdString();
    EXPECT_TRUE(answer.body.contains(names)) << answer.body.toStdString();
}
constexpr qint64 kSlowReadBytes = 32 * 1024; // per turn of about 10 ms: about 3 MiB/s

QByteArray pushHead(ServerHostile& t, qint64 length, const QByteArray& token, const QByteArray& extra = {})
{
    return "POST /rurevuru/api/desktop/push HTTP/1.1\r\nHost: " + t.host +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nAuthorization: Bearer " + token + "\r\n" + extra + "\r\n";
}

const std::vector<Hostile>& hostileClients()
{
    static const std::vector<Hostile> rows = {
        {"pipelined pings, never reading the replies", nothing,
         [](ServerHostile& t, Attack& a) {
             a.sockets.push_back(t.open());
             a.sockets[0]->setReadBufferSize(1024); // takes nothing more once this is full
             const QByteArray ping = t.request("GET", "ping");
             a.sockets[0]->write(ping.repeated(int(24 * kMiB / ping.size())));
         },
         flushAll, [](ServerHostile&, Attack&) {}, 16},
        {"pipelined pulls of a large account, never reading the replies",
         [](ServerHostile& t) { t.growAccount(t.bobToken, 4 * kMiB); },
         [](ServerHostile& t, Attack& a) {
             a.sockets.push_back(t.open());
             a.sockets[0]->setReadBufferSize(1024);
             a.sockets[0]->write(t.request("GET", "pull", {}, t.bobToken).repeated(20));
         },
         flushAll, [](ServerHostile&, Attack&) {}, 40},
        // What reading a push may cost, body and parse together, holds one push at the size
        // cap: the others are refused from their heads.
        {"push bodies trickled a byte at a time", nothing,
         [](ServerHostile& t, Attack& a) {
             for (int i = 0; i < 4; ++i) {
                 a.sockets.push_back(t.open());
                 a.sockets.back()->write(pushHead(t, 32 * kMiB, t.aliceToken) + "{");
                 a.sockets.back()->waitForBytesWritten(kPatienceMs);
             }
         },
         [](ServerHostile& t, Attack& a) {
             if (a.turn++ % 5 == 0)
                 for (const auto& socket : a.sockets)
                     if (socket->state() == QAbstractSocket::ConnectedState)
                         socket->write(" ");
             flushAll(t, a);
         },
         [](ServerHostile& t, Attack& a) {
             std::map<int, int> statuses;
             for (const auto& socket : a.sockets) {
                 const Answer answer = readAnswer(*socket);
                 ++statuses[answer.status];
                 EXPECT_TRUE(answer.closed);
             }
             // A head holds none of the parse budget, only its room in the account's share
             // of the body budget: two fit, the others are refused from their heads.
             EXPECT_EQ(statuses, (std::map<int, int>{{408, 2}, {503, 2}}));
             // Their reserved memory is free again.
             EXPECT_EQ(
                 t.exchange(t.request("POST", "push", R"({"npcs":[{"uuid":"n"}]})", t.aliceToken)).status,
                 200);
         },
         8},
        {"another account's push beside one account's trickled pushes", nothing,
         [](ServerHostile& t, Attack& a) {
             for (int i = 0; i < 2; ++i) {
                 a.sockets.push_back(t.open());
                 a.sockets.back()->write(pushHead(t, 32 * kMiB, t.aliceToken) + "{");
                 a.sockets.back()->waitForBytesWritten(kPatienceMs);
             }
         },
         [](ServerHostile& t, Attack& a) {
             // While the heads are held: they keep none of the parse budget from others.
             if (a.turn == 1) {
                 const QByteArray push =
                     R"({"npcs":[{"uuid":"c","notes":")" + QByteArray(100 * 1024, 'c') + R"("}]})";
                 a.early.push_back(
                     QByteArray::number(t.exchange(t.request("POST", "push", push, t.bobToken)).status));
             }
             if (a.turn++ % 5 == 0)
                 for (const auto& socket : a.sockets)
                     if (socket->state() == QAbstractSocket::ConnectedState)
                         socket->write(" ");
             flushAll(t, a);
         },
         [](ServerHostile& t, Attack& a) {
             EXPECT_EQ(a.early, std::vector<QByteArray>{"200"});
             const QByteArray large =
                 R"({"npcs":[{"uuid":"b","notes":")" + QByteArray(2 * kMiB, 'b') + R"("}]})";
             EXPECT_EQ(t.exchange(t.request("POST", "push", large, t.bobToken)).status, 200);
         },
         16},
        // A hub sent as text is read within the limits for its own size: 8 MiB of empty
        // lists inside one string are refused, the entry named, before most are read.
        {"a hub sent as text that nests lists past its limits", nothing,
         [](ServerHostile& t, Attack& a) {
             QByteArray body = R"({"campaigns":[{"uuid":"k1","data_json":"[[])";
             body.reserve(8 * kMiB + 64);
             while (body.size() < 8 * kMiB)
                 body += ",[]";
             body += R"(]"}]})";
             a.sockets.push_back(t.open());
             a.sockets[0]->write(t.request("POST", "push", body, t.aliceToken));
         },
         flushAll,
         [](ServerHostile&, Attack& a) {
             const Answer answer = readAnswer(*a.sockets[0]);
             EXPECT_EQ(answer.status, 400);
             EXPECT_TRUE(answer.body.contains(R"("entry":{"list":"campaigns","uuid":"k1"})"))
                 << answer.body.left(300).toStdString();
             EXPECT_TRUE(answer.body.contains("lists and objects")) << answer.body.left(300).toStdString();
         },
         48},
        {"pushes without a session that send their 32 MiB anyway", nothing,
         [](ServerHostile& t, Attack& a) {
             const QByteArray body(8 * kMiB, ' ');
             for (int i = 0; i < 4; ++i) {
                 a.sockets.push_back(t.open());
                 a.sockets.back()->write(pushHead(t, 32 * kMiB, "not-a-session", "Expect: 100-continue\r\n"));
                 a.sockets.back()->waitForBytesWritten(kPatienceMs);
                 a.sockets.back()->write(body);
             }
         },
         [](ServerHostile& t, Attack& a) {
             // Read at once: a client that goes on sending after its refusal is cut off
             // once the server has lingered, and an answer left unread goes with it.
             flushAll(t, a);
             a.early.resize(a.sockets.size());
             for (std::size_t i = 0; i < a.sockets.size(); ++i) {
                 char bytes[4096];
                 const ssize_t got =
                     ::recv(int(a.sockets[i]->socketDescriptor()), bytes, sizeof bytes, MSG_DONTWAIT);
                 if (got > 0)
                     a.early[i].append(bytes, got);
             }
         },
         [](ServerHostile&, Attack& a) {
             for (const QByteArray& answer : a.early) // not "100 Continue" first
                 EXPECT_TRUE(answer.startsWith("HTTP/1.1 401 ")) << answer.left(200).toStdString();
         },
         8},
        {"a slow reader of a large reply that ends the connection",
         [](ServerHostile& t) { t.growAccount(t.aliceToken, 16 * kMiB); },
         [](ServerHostile& t, Attack& a) {
             a.sockets.push_back(t.open());
             a.sockets[0]->setReadBufferSize(64 * 1024);
             a.sockets[0]->write(t.request("GET", "pull", {}, t.aliceToken, "Connection: close\r\n"));
             a.sockets[0]->flush();
         },
         [](ServerHostile&, Attack& a) { readSome(a, kSlowReadBytes); },
         [](ServerHostile&, Attack& a) {
             QTcpSocket& socket = *a.sockets[0];
             // Several seconds in all: longer than the server lingers after a reply.
             while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
                 QThread::msleep(10);
                 const qsizetype before = a.received.size();
                 readSome(a, kSlowReadBytes);
                 if (a.received.size() == before && socket.state() != QAbstractSocket::ConnectedState)
                     break;
             }
             const qsizetype end = a.received.indexOf("\r\n\r\n");
             ASSERT_GT(end, 0);
             const QByteArray head = a.received.left(end).toLower();
             const qsizetype at = head.indexOf("content-length:");
             const qint64 length = head.mid(at + 15).split('\r').value(0).trimmed().toLongLong();
             EXPECT_GT(length, 16 * kMiB);
             EXPECT_EQ(a.received.size() - end - 4, length);
         },
         96},
        {"a client that stops sending after its requests", nothing,
         [](ServerHostile& t, Attack& a) {
             a.sockets.push_back(t.open());
             a.sockets[0]->write(t.request("GET", "ping") + t.request("GET", "me", {}, t.aliceToken));
             a.sockets[0]->waitForBytesWritten(kPatienceMs);
             ::shutdown(int(a.sockets[0]->socketDescriptor()), SHUT_WR);
         },
         [](ServerHostile&, Attack&) {},
         [](ServerHostile&, Attack& a) {
             // Both answers, then the end of the connection.
             QTcpSocket& socket = *a.sockets[0];
             QByteArray answers;
             while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kPatienceMs))
                 answers += socket.readAll();
             answers += socket.readAll();
             EXPECT_EQ(answers.count("HTTP/1.1 200 OK"), 2) << answers.toStdString();
             EXPECT_TRUE(answers.contains("alice")) << answers.toStdString();
             EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
         },
         8},
        {"a push of 2 MiB of empty entries", nothing,
         [](ServerHostile& t, Attack& a) {
             a.sockets.push_back(t.open());
             const QByteArray body =
                 "{\"characters\":[" + QByteArray("{},").repeated(int(2 * kMiB / 3)) + "{}]}";
             a.sockets[0]->write(t.request("POST", "push", body, t.aliceToken));
         },
         flushAll,
         [](ServerHostile&, Attack& a) {
             const Answer answer = readAnswer(*a.sockets[0]);
             EXPECT_EQ(answer.status, 400);
             EXPECT_TRUE(answer.body.contains("at most 1000 entries")) << answer.body.toStdString();
         },
         16},
        // Read in time linear in its text, and refused at the first member past the limit.
        {"a push of one object with 300,000 members", nothing,
         [](ServerHostile& t, Attack& a) {
             QByteArray members;
             for (int i = 0; i < 300000; ++i)
                 members += (i == 0 ? "\"m" : ",\"m") + QByteArray::number(i) + "\":0";
             sendOnNewConnection(t, a,
                                 t.request("POST", "push",
                                           R"({"characters":[{"uuid":"w","sheet_json":{)" + members + "}}]}",
                                           t.aliceToken));
         },
         flushAll, [](ServerHostile&, Attack& a) { expectRefusal(a, "members"); }, 32},
        {"a push of lists nested as deep as may be, side by side, at the size cap", nothing,
         [](ServerHostile& t, Attack& a) {
             const QByteArray one = QByteArray(400, '[') + QByteArray(400, ']');
             QByteArray lists = one;
             while (lists.size() < 32 * kMiB - 1024)
                 lists += ',' + one;
             sendOnNewConnection(
                 t, a, t.request("POST", "push", R"({"appearance":{"deep":[)" + lists + "]}}", t.aliceToken));
         },
         flushAll, [](ServerHostile&, Attack& a) { expectRefusal(a, "lists and objects"); }, 320},
        {"a push of tiny values at the size cap", nothing,
         [](ServerHostile& t, Attack& a) {
             QByteArray values = "0";
             values.reserve(32 * kMiB);
             while (values.size() < 32 * kMiB - 1024)
                 values += ",0,0,0,0";
             sendOnNewConnection(
                 t, a,
                 t.request("POST", "push", R"({"appearance":{"dense":[)" + values + "]}}", t.aliceToken));
         },
         flushAll, [](ServerHostile&, Attack& a) { expectRefusal(a, "values"); }, 320},
        // The replies queued for them are bounded in all: a pull too large to be held whole
        // goes from the spool a piece at a time, so more are answered than the budget would
        // hold whole, past the spool's room for one account a pull is answered "busy", and
        // each of them is closed once idle.
        {"25 connections that ask for a large pull and never read",
         [](ServerHostile& t) { t.growAccount(t.bobToken, 12 * kMiB); },
         [](ServerHostile& t, Attack& a) {
             for (int i = 0; i < 25; ++i) {
                 a.sockets.push_back(t.open());
                 a.sockets.back()->write(t.request("GET", "pull", {}, t.bobToken));
                 a.sockets.back()->flush();
             }
         },
         [](ServerHostile&, Attack&) {},
         [](ServerHostile& t, Attack& a) {
             // Every answer is in before any is read: reading one would make room for another.
             std::map<int, int> statuses;
             for (const auto& socket : a.sockets)
                 ++statuses[statusWaiting(*socket)];
             // A connection closed once idle makes room too, so how many are answered
             // depends on the machine's pace; the memory bound below holds whatever it is.
             EXPECT_GT(statuses[200], 5) << "no more answered than 64 MiB holds whole";
             EXPECT_EQ(statuses[200] + statuses[503], 25);
             for (const auto& socket : a.sockets)
                 EXPECT_TRUE(readsToTheEnd(*socket));
             EXPECT_EQ(t.exchange(t.request("GET", "me", {}, t.bobToken)).status, 200);
         },
         160},
    };
    return rows;
}

class ServerHostileBeside : public ServerHostile, public ::testing::WithParamInterface<Hostile>
{
public:
    // Room for 25 clients that never read beside the pings.
    int maxConnections() const override { return 32; }
};

// Each hostile client leaves the server answering pings about as quickly as without it,
// and holding no more memory than a small bound for it. The pings without it are timed
// first, on the same machine at the same moment, so that a machine busy with other work
// slows both alike: a client that stalls the server's loop (a parse or a write on it, a
// lock held) shows as pings many times slower, whatever the machine's load.
TEST_P(ServerHostileBeside, PingsStayQuickAndMemoryBounded)
{
    const Hostile& hostile = GetParam();
    hostile.prepare(*this);
    if (HasFatalFailure())
        return;
    // A quiet machine answers a ping within a fraction of a millisecond: the bound is
    // never below a few, the time one scheduling turn may take.
    const double quietP99 = std::max(pingP99(), 5.0);
    resetPeakMemory();
    const qint64 baseline = residentKilobytes();
    ASSERT_GT(baseline, 0);
    Attack attack;
    hostile.start(*this, attack);
    const double p99 = pingP99([&] { hostile.during(*this, attack); });
    EXPECT_LT(p99, 10 * quietP99) << "without the client: " << quietP99 << " ms";
    hostile.after(*this, attack);
    const qint64 growthKb = residentKilobytes("VmHWM:") - baseline;
    EXPECT_LT(growthKb, hostile.maxGrowthMb * 1024) << "the server grew by " << growthKb / 1024 << " MiB";
}

INSTANTIATE_TEST_SUITE_P(Clients, ServerHostileBeside, ::testing::ValuesIn(hostileClients()),
                         [](const ::testing::TestParamInfo<Hostile>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// A server whose time-outs leave a busy machine room: the sender below is paced by the
// test's own thread.
class ServerSlowLink : public ServerHostile
{
public:
    int headerTimeoutMs() const override { return 1000; }
    int idleTimeoutMs() const override { return 3000; }
};

// An honest push on a slow uplink (64 KiB/s, about 0.5 Mbit/s) keeps sending well past the
// grace and is taken whole; the server judges it by what it keeps sending, not by its
// average since the start. The sender keeps to the pace on average, catching up after any
// moment the machine held it.
TEST_F(ServerSlowLink, AnHonestPushOnASlowLinkIsTaken)
{
    constexpr qint64 kBytesPerSecond = 64 * 1024;
    const QByteArray body = R"({"characters":[{"uuid":"slow","name":"Slow","sheet_json":{"notes":")" +
                            QByteArray(qsizetype(kMiB), 's') + R"("}}]})";
    const QByteArray whole = request("POST", "push", body, aliceToken);
    const std::unique_ptr<QTcpSocket> socket = open();
    QElapsedTimer clock;
    clock.start();
    qsizetype sent = 0;
    while (sent < whole.size() && socket->state() == QAbstractSocket::ConnectedState) {
        const qsizetype due =
            std::min<qsizetype>(whole.size(), 4096 + clock.elapsed() * kBytesPerSecond / 1000);
        if (due > sent) {
            socket->write(whole.mid(sent, due - sent));
            sent = due;
        }
        socket->waitForBytesWritten(50);
        QThread::msleep(20);
    }
    EXPECT_GT(clock.elapsed(), 8 * headerTimeoutMs()) << "the push went faster than a slow link";
    const Answer answer = readAnswer(*socket);
    EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
    const Answer pulled = exchange(request("GET", "pull", {}, aliceToken));
    EXPECT_TRUE(pulled.body.contains(R"("uuid":"slow")"));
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
