// The server program under hostile clients, as a timed tool (run by hand, never by ./test):
// each client against a fresh server process with its default limits, while a prober
// pings every 20 ms beside it. For each it prints how much the server's resident memory
// grew at its peak and still held a second after the client was done, the 99th percentile
// of the ping times, and what the client got.
//
// Usage: bench_server_hostile_probe [SERVER_PROGRAM [NAME_PART]]
// Give another build's program to compare (for example the one before a change), and a
// part of the clients' names to run only those ("-" for this build's program).

#include "probe_client_pull.h"
#include "server/server_process.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace rurevuru;
using Clock = std::chrono::steady_clock;

namespace {

// Endpoint names are appended directly after this, so the trailing slash has to stay.
const std::string kApi = "/rurevuru/api/desktop/";
// A std::size_t, so products such as 58 * kMiB are computed in that type and compare with string
// sizes without a sign change.
constexpr std::size_t kMiB = 1024 * 1024;

// What one read of a connection produced. Status 0 means that no complete head came, because of a
// refused connection, an early close or a time-out; `received` below `length` means that the body
// was cut short.
struct Reply
{
    int status = 0; // 0: none
    std::string head;
    std::size_t length = 0;   // as declared
    std::size_t received = 0; // of the body
    std::string body;         // what was received of it
};

// Returns the socket whatever the calls gave. With no connection, the later send and recv fail at
// once, and the caller sees that as a reply of status 0. The caller owns the descriptor and closes
// it.
int connectTo(quint16 port, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect, because TCP agrees on its window scaling during the handshake. A small
    // buffer here makes the replies of a client that never reads pile up on the server's side
    // after a few kilobytes.
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Without this, Nagle's algorithm could hold back small writes, such as the single bytes of
    // slowBodies, and distort the measured times.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A blocked send or recv fails after 30 s instead of hanging the run, and the loops below take
    // that as the end of the connection. Scenarios that expect longer answers raise the receive
    // time-out on the descriptor afterwards.
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// How many bytes went out before the peer stopped taking them or the time-out passed.
std::size_t sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return.
        // Otherwise SIGPIPE would end the whole tool. A successful send may take only some of the
        // bytes, hence the loop.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    return sent;
}

// Content-Length is taken from `body`, so it is 0 for a GET. Scenarios that declare more than they
// send write their heads by hand. `extra` must hold complete header lines, each ending in \r\n,
// because the blank line that ends the head follows it directly.
std::string request(quint16 port, const std::string& method, const std::string& endpoint,
                    const std::string& body = {}, const std::string& token = {},
                    const std::string& extra = {})
{
    std::string text =
        method + " " + kApi + endpoint + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!token.empty())
        text += "Authorization: Bearer " + token + "\r\n";
    return text + extra + "\r\n" + body;
}

// Reads one reply; `pauseMs` between reads of `chunk` bytes makes a slow reader.
Reply readReply(int fd, std::string& buffer, std::size_t chunk = 65536, int pauseMs = 0)
{
    // `buffer` belongs to the connection, not to the reply: bytes that arrived after this reply
    // stay in it for the next call. A caller that reads several replies from one connection must
    // therefore pass the same buffer each time.
    Reply reply;
    std::vector<char> bytes(chunk);
    std::size_t end;
    // The buffer is searched before the first recv, so a head left over from the previous call is
    // found without waiting for more data.
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), 0);
        // The end of the stream, an error and the time-out all end here with status 0.
        if (n <= 0)
            return reply;
        buffer.append(bytes.data(), std::size_t(n));
    }
    reply.head = buffer.substr(0, end);
    // Skips the nine characters of "HTTP/1.1 ": for "HTTP/1.1 503 Busy" atoi starts at "503" and
    // stops at the space.
    reply.status = std::atoi(reply.head.c_str() + 9);
    buffer.erase(0, end + 4);
    // Header names may come in any case, so the search runs on a lower-case copy. The name with
    // its colon is 15 characters long, and stoul skips the space after it.
    std::string lower = reply.head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::size_t at = lower.find("content-length:");
    // A reply without the header counts as having no body. That suits "100 Continue", after which
    // the next call reads the final answer from the same buffer.
    reply.length = at == std::string::npos ? 0 : std::stoul(lower.substr(at + 15));
    while (buffer.size() < reply.length) {
        // The pause comes before each read of the body, so the pace is at most `chunk` bytes per
        // pause. Reading the head is not slowed.
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), 0);
        if (n <= 0)
            break;
        buffer.append(bytes.data(), std::size_t(n));
    }
    // The buffer can hold more than this reply when several were sent on the connection; only the
    // declared length is taken from it.
    reply.received = std::min(buffer.size(), reply.length);
    reply.body = buffer.substr(0, reply.received);
    buffer.erase(0, reply.received);
    return reply;
}

// One request on a new connection, so times measured around it include connecting. It waits at
// most 30 s for each piece of the reply and gives status 0 if no head came.
Reply roundTrip(quint16 port, const std::string& bytes)
{
    const int fd = connectTo(port);
    sendAll(fd, bytes);
    std::string buffer;
    Reply reply = readReply(fd, buffer);
    ::close(fd);
    return reply;
}

std::string tokenOf(quint16 port, const std::string& login, const QString& password)
{
    // The password is put into the JSON as it is, so it must not contain a quote or a backslash.
    const std::string body = R"({"login":")" + login + R"(","password":")" + password.toStdString() + "\"}";
    const int fd = connectTo(port);
    sendAll(fd, request(port, "POST", "login", body));
    std::string buffer;
    const std::string reply = readReply(fd, buffer).body;
    ::close(fd);
    // The search text is nine characters long, so the token runs from `at + 9` to the next quote.
    // No match gives an empty string, which run() reports as refused sign-ins.
    const std::size_t at = reply.find("\"token\":\"");
    return at == std::string::npos ? std::string() : reply.substr(at + 9, reply.find('"', at + 9) - at - 9);
}

// `field` includes its colon. For a line "VmRSS:   20480 kB" the name is cut off, the rest is
// trimmed to "20480 kB" and the first word gives 20480. An unreadable file or an absent field
// gives 0.
qint64 memoryKb(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Pings every 20 ms on a connection of its own while it lives.
class Prober
{
public:
    // The thread starts while the object is being constructed and uses the other members at once.
    // They are declared before m_thread, and so initialised before it.
    explicit Prober(quint16 port)
        : m_thread([this, port] {
              while (!m_stop) {
                  const auto start = Clock::now();
                  // Every ping connects anew, so a server slow to accept shows up as well as one
                  // slow to answer. The 20 ms pause starts after the reply, so slow replies also
                  // make the pings rarer.
                  const Reply reply = roundTrip(port, request(port, "GET", "ping"));
                  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                  {
                      std::lock_guard guard(m_lock);
                      // A ping that fails or is refused counts as 30 s, the receive time-out, so
                      // it raises the percentile instead of dropping out of it.
                      m_ms.push_back(reply.status == 200 ? ms : 30000.0);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {}
    ~Prober() { stop(); }

    // Ends the pinging and returns the 99th percentile in milliseconds, or 0 without samples. It
    // can be called twice: the destructor calls it again after run() did, and then finds nothing
    // to join. It may wait for a ping still under way.
    double stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard guard(m_lock);
        if (m_ms.empty())
            return 0;
        std::sort(m_ms.begin(), m_ms.end());
        // With 250 sorted samples the index is 250 * 99 / 100 = 247, so two samples lie above the
        // one returned. With a single sample it is 0.
        return m_ms[std::min(m_ms.size() - 1, m_ms.size() * 99 / 100)];
    }

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<double> m_ms;
    // Must stay the last member: the thread's function uses the three above as soon as it starts.
    std::thread m_thread;
};

// A server process with its accounts and their sessions, made anew for each scenario so that none
// sees another's data. A port of 0 means that the server did not start.
struct Rig
{
    server::test::ServerProcess process;
    quint16 port = 0;
    std::string alice;
    std::string bob;
    // Kept because many scenarios sign in as bob while the server is loaded. For alice the session
    // token is enough.
    QString bobPassword;

    std::vector<std::string> others; // the sessions of the accounts p0, p1, ...

    Rig(const QString& program, int otherAccounts) : process(program)
    {
        // The sign-in times reported below are measured with this setting, so they compare only
        // with runs that use the same value.
        process.setExtraArguments({QStringLiteral("--password-iterations"), QStringLiteral("1000")});
        const QString alicePassword =
            process.addAccount(QStringLiteral("a@example.test"), QStringLiteral("alice"));
        bobPassword = process.addAccount(QStringLiteral("b@example.test"), QStringLiteral("bob"));
        std::vector<QString> passwords;
        for (int i = 0; i < otherAccounts; ++i)
            passwords.push_back(
                process.addAccount(QStringLiteral("p%1@example.test").arg(i), QStringLiteral("p%1").arg(i)));
        // Leaves the port at 0 and the tokens empty; run() checks the port first and reports the
        // server, not the sign-ins.
        if (!process.start())
            return;
        port = process.port();
        alice = tokenOf(port, "alice", alicePassword);
        bob = tokenOf(port, "bob", bobPassword);
        // An account that could not sign in still gets its empty entry, so others[i] always
        // belongs to the account p<i>. run() refuses to go on when one is empty.
        for (int i = 0; i < otherAccounts; ++i)
            others.push_back(tokenOf(port, "p" + std::to_string(i), passwords[std::size_t(i)]));
    }

    // Pushes one sheet whose notes are `bytes` letters long. Its uuid is always "big", the name by
    // which shareGrownSheet shares it.
    void grow(const std::string& token, std::size_t bytes)
    {
        const std::string body = R"({"characters":[{"uuid":"big","name":"Big","sheet_json":{"notes":")" +
                                 std::string(bytes, 'n') + "\"}}]}";
        roundTrip(port, request(port, "POST", "push", body, token));
    }
};

using Scenario = std::function<std::string(Rig&)>;

// A part of the names of the clients to run; empty: all.
QString g_only;

// One measurement from start to finish. The order matters: prepare, reset the peak, take the
// baseline, start the pings, run the client, then stop the pings and read memory again. What the
// preparation used is thereby in the baseline and not in the growth.
void run(const QString& program, const char* name, const std::function<void(Rig&)>& prepare,
         const Scenario& scenario, int otherAccounts = 0)
{
    // Checked before the Rig is built, so a client that is filtered out costs no server start.
    if (!g_only.isEmpty() && !QString::fromUtf8(name).contains(g_only))
        return;
    Rig rig(program, otherAccounts);
    if (rig.port == 0) {
        std::printf("%-44s the server did not start\n", name);
        return;
    }
    if (rig.alice.empty() || rig.bob.empty() ||
        std::any_of(rig.others.begin(), rig.others.end(), [](const std::string& t) { return t.empty(); })) {
        std::printf("%-44s the server refused the sign-ins\n", name);
        return;
    }
    prepare(rig);
    // Read after prepare(), because a preparation may restart the server (sheetsOfAlice does),
    // which gives it another process id.
    const qint64 pid = rig.process.processId();
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    // Writing 5 to clear_refs makes Linux reset VmHWM, the peak of the resident memory, to the
    // current value. Without it a peak from the preparation would hide that of the client.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = memoryKb(pid, "VmRSS:");
    Prober prober(rig.port);
    const std::string outcome = scenario(rig);
    // Stops the pings before the memory is read. The peak is still right at that point, because
    // the kernel keeps VmHWM as a high-water mark.
    const double p99 = prober.stop();
    const qint64 peak = memoryKb(pid, "VmHWM:");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const qint64 after = memoryKb(pid, "VmRSS:");
    // The differences are in kB and the integer division cuts them to whole MiB: a growth of 2,047
    // kB prints as 1.
    std::printf("%-44s +%5lld MiB peak  +%5lld MiB after   ping p99 %8.1f ms   %s\n", name,
                (long long)(peak - before) / 1024, (long long)(after - before) / 1024, p99, outcome.c_str());
    // Shows each result as it comes even when the output goes to a file or a pipe, where stdout is
    // otherwise buffered in blocks.
    std::fflush(stdout);
}

void nothing(Rig&) {}

// Sends pings without reading a single reply, through a small receive buffer. Once the replies
// have nowhere to go, a server that bounds its output stops reading, and the send here blocks.
std::string pipelinedPings(Rig& rig)
{
    const int fd = connectTo(rig.port, 4096);
    const std::string ping = request(rig.port, "GET", "ping");
    std::string flood;
    while (flood.size() < 58 * kMiB)
        flood += ping;
    // This time-out ends the flood: when nothing more is accepted for 10 s, sendAll returns what
    // went out so far.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Counts what the local kernel accepted, so bytes still in the socket buffers of either side
    // are included, not only those the server's program has read.
    const std::size_t taken = sendAll(fd, flood);
    ::close(fd);
    return "the server took " + std::to_string(taken / kMiB) + " of 58 MiB before it stopped reading";
}

// All 25 requests go out on one connection, which stays open for 15 s so that the replies the
// server has prepared show in its memory. The 12 MiB in the text comes from the preparation chosen
// in main(); change both together.
std::string pipelinedPulls(Rig& rig)
{
    const int fd = connectTo(rig.port, 4096);
    std::string pulls;
    for (int i = 0; i < 25; ++i)
        pulls += request(rig.port, "GET", "pull", {}, rig.bob);
    sendAll(fd, pulls);
    std::this_thread::sleep_for(std::chrono::seconds(15));
    ::close(fd);
    return "25 pulls of a 12 MiB account, none read, for 15 s";
}

// Holds eight unfinished bodies open and counts how often the server turns away another account's
// sign-in meanwhile.
std::string slowBodies(Rig& rig)
{
    std::vector<int> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(connectTo(rig.port));
        // Written by hand because request() would declare the real size. Here 32 MiB are declared
        // and only the opening brace is sent.
        sendAll(slow.back(),
                "POST " + kApi + "push HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(rig.port) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(32 * kMiB) +
                    "\r\nAuthorization: Bearer " + rig.alice + "\r\n\r\n{");
    }
    int busy = 0;
    int signIns = 0;
    // Each round sleeps a second and then signs in, so slow sign-ins stretch the 30 rounds beyond
    // 30 s. The even rounds add one byte to each body, 15 bytes in all.
    for (int second = 0; second < 30; ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (second % 2 == 0)
            for (const int fd : slow)
                ::send(fd, " ", 1, MSG_NOSIGNAL);
        const std::string body = R"({"login":"bob","password":")" + rig.bobPassword.toStdString() + "\"}";
        const Reply reply = roundTrip(rig.port, request(rig.port, "POST", "login", body));
        ++signIns;
        // Only a 503 counts as busy; another failure is counted among the sign-ins but not here.
        busy += reply.status == 503 ? 1 : 0;
    }
    int closed = 0;
    for (const int fd : slow) {
        char byte;
        // Without waiting, recv gives 1 when a reply byte is there, 0 when the server ended the
        // connection, and -1 when the body is still simply open.
        closed += ::recv(fd, &byte, 1, MSG_DONTWAIT) >= 0 ? 1 : 0; // a reply or the end
        ::close(fd);
    }
    return std::to_string(busy) + " of " + std::to_string(signIns) + " sign-ins refused busy over 30 s; " +
           std::to_string(closed) + " of 8 slow bodies ended by the server";
}

// Asks with Expect: 100-continue, which lets a server refuse from the head alone. The result tells
// whether it did so or took the 32 MiB before answering.
std::string pushWithoutSession(Rig& rig)
{
    const int fd = connectTo(rig.port);
    const auto start = Clock::now();
    sendAll(fd, "POST " + kApi + "push HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(rig.port) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(32 * kMiB) +
                    "\r\nExpect: 100-continue\r\nAuthorization: Bearer not-a-session\r\n\r\n");
    std::string buffer;
    const Reply first = readReply(fd, buffer);
    std::size_t taken = 0;
    // Stays the final answer unless the server said 100; then the body is sent and the next reply
    // replaces it.
    Reply last = first;
    if (first.status == 100) {
        taken = sendAll(fd, std::string(32 * kMiB, ' '));
        last = readReply(fd, buffer);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ::close(fd);
    return "first answer " + std::to_string(first.status) + ", then " + std::to_string(last.status) +
           " after " + std::to_string(int(ms)) + " ms; body taken " + std::to_string(taken / kMiB) + " MiB";
}

// Takes at most 64 KiB every 50 ms, about 1.25 MiB/s, so 14 MiB last 11 s or more. With
// "Connection: close" the server ends the connection after its reply; equal numbers in the result
// show that it waited until everything was delivered.
std::string slowReader(Rig& rig)
{
    const int fd = connectTo(rig.port, 64 * 1024);
    sendAll(fd, request(rig.port, "GET", "pull", {}, rig.alice, "Connection: close\r\n"));
    std::string buffer;
    const Reply reply = readReply(fd, buffer, 64 * 1024, 50);
    ::close(fd);
    return "read " + std::to_string(reply.received) + " of " + std::to_string(reply.length) + " bytes";
}

// The shutdown sends the end of the client's stream while its reading side stays open. A server
// that takes this for a client that has gone would give no reply, shown as status 0.
std::string halfClose(Rig& rig)
{
    const int fd = connectTo(rig.port);
    sendAll(fd, request(rig.port, "GET", "me", {}, rig.alice));
    ::shutdown(fd, SHUT_WR);
    std::string buffer;
    const Reply reply = readReply(fd, buffer);
    ::close(fd);
    return "answered " + std::to_string(reply.status);
}

// Each further entry costs three bytes on the wire, so 2 MiB hold about 699,000 of them. The size
// is captured by value because the scenario runs after this function has returned.
Scenario emptyEntries(std::size_t bytes)
{
    return [bytes](Rig& rig) {
        std::string body = "{\"characters\":[{}";
        while (body.size() < bytes)
            body += ",{}";
        body += "]}";
        const int fd = connectTo(rig.port);
        // Replaces the 30 s of connectTo. Status 0 after about 60,000 ms therefore means that the
        // answer did not come in time.
        timeval timeout{60, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        const auto start = Clock::now();
        sendAll(fd, request(rig.port, "POST", "push", body, rig.alice));
        std::string buffer;
        const Reply reply = readReply(fd, buffer);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ::close(fd);
        return "status " + std::to_string(reply.status) + " after " + std::to_string(int(ms)) +
               " ms, reply " + std::to_string(reply.length / 1024) + " KiB (60 s at most)";
    };
}

// One push of `body`, timed to its answer, with what another account's small push got
// meanwhile.
std::string timedPush(Rig& rig, const std::string& body)
{
    // The main push runs on this thread and bob's small one on another, so the two overlap in the
    // server. Bob's result is printed by itself, above the line of the scenario.
    const int fd = connectTo(rig.port);
    timeval timeout{300, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const auto start = Clock::now();
    std::thread other([&] {
        // Gives the large push a head start, so that the small one meets a server already busy
        // with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto otherStart = Clock::now();
        const Reply reply =
            roundTrip(rig.port, request(rig.port, "POST", "push", R"({"npcs":[{"uuid":"o"}]})", rig.bob));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - otherStart).count();
        std::printf("    (another account's push beside it: %d after %.0f ms)\n", reply.status, ms);
    });
    sendAll(fd, request(rig.port, "POST", "push", body, rig.alice));
    std::string buffer;
    const Reply reply = readReply(fd, buffer);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The other thread uses this function's locals by reference, so it must have ended before they
    // go out of scope.
    other.join();
    ::close(fd);
    return "status " + std::to_string(reply.status) + " after " + std::to_string(int(ms)) +
           " ms: " + reply.body.substr(0, 90);
}

// All members sit in a single object under distinct names, "k0":0,"k1":0 and so on, so the server
// has to tell that many keys apart.
Scenario widePush(int members)
{
    return [members](Rig& rig) {
        std::string body = R"({"characters":[{"uuid":"w","sheet_json":{)";
        for (int i = 0; i < members; ++i)
            body += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
        return timedPush(rig, body + "}}]}");
    };
}

// Lists 400 levels deep side by side, or tiny values, up to the size cap.
Scenario shapedPush(bool deep)
{
    return [deep](Rig& rig) {
        // The deep unit is 800 bytes, which with its comma gives about 40,600 lists. The other is
        // 9 bytes with four values, which gives some 3.25 million copies and 13 million values in
        // 31 MiB.
        const std::string one = deep ? std::string(400, '[') + std::string(400, ']') : "0,[],{},0";
        std::string body = R"({"appearance":{"x":[)" + one;
        while (body.size() < 31 * kMiB)
            body += "," + one;
        return timedPush(rig, body + "]}}");
    };
}

// Objects of 10,000 members each, side by side, up to the size cap.
std::string wideObjects(Rig& rig)
{
    // One object is about 98,900 bytes, so roughly 328 fit, together some 3.3 million members. The
    // names repeat from object to object but are distinct within each.
    std::string one = "{";
    for (int i = 0; i < 10000; ++i)
        one += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
    one += "}";
    std::string body = R"({"appearance":{"x":[)" + one;
    while (body.size() + one.size() < 31 * kMiB)
        body += "," + one;
    return timedPush(rig, body + "]}}");
}

// Each on a connection of its own that never reads.
std::string neverReadingPulls(Rig& rig)
{
    // Unlike pipelinedPulls, every request has its own connection, so a limit that works per
    // connection does not hold these back.
    std::vector<int> fds;
    for (int i = 0; i < 25; ++i) {
        fds.push_back(connectTo(rig.port, 4096));
        sendAll(fds.back(), request(rig.port, "GET", "pull", {}, rig.bob));
    }
    std::this_thread::sleep_for(std::chrono::seconds(15));
    int answered = 0;
    int busy = 0;
    for (const int fd : fds) {
        // One byte less than the array is read, so the text stays terminated for the comparisons.
        char head[16] = {};
        // Although nothing was read during the wait, the start of a reply lies in the receive
        // buffer and can be taken now. "HTTP/1.1 200" is 12 characters, so a longer read holds the
        // whole status, which starts at offset 9.
        if (::recv(fd, head, sizeof head - 1, MSG_DONTWAIT) > 12) {
            answered += std::strncmp(head + 9, "200", 3) == 0 ? 1 : 0;
            busy += std::strncmp(head + 9, "503", 3) == 0 ? 1 : 0;
        }
        ::close(fd);
    }
    return "25 connections, one pull of a 12 MiB account each, none read, for 15 s: " +
           std::to_string(answered) + " answered, " + std::to_string(busy) + " busy";
}

// Objects of three members, as densely as the input limits let through (a value per 8
// bytes, a list or object per 32), with texts for values, which cost the most to hold.
std::string densestPush(const std::string& uuid, std::size_t bytes)
{
    std::string body = R"({"characters":[{"uuid":")" + uuid + R"(","name":"D","sheet_json":{"x":[)";
    // 31 bytes, or 32 with its comma, holding one object and three members: four values in 32
    // bytes, which is one per 8. Changing its length or members moves it off the limits named
    // above.
    const std::string one = R"({"a":"12345","b":"12345","c":1})";
    body += one;
    // Leaves room for the comma and the five closing characters, so the finished body stays below
    // `bytes`. For 31 MiB this gives about a million objects.
    while (body.size() + one.size() + 8 < bytes)
        body += "," + one;
    return body + "]}}]}";
}

// Four accounts push two bodies each at the size cap at once; another account pushes a
// little and signs in meanwhile, and every push answered 200 must be in its account's pull.
std::string densePushesOfFourAccounts(Rig& rig)
{
    // Measures three things at once: how the large pushes end, how long small requests wait beside
    // them, and whether anything acknowledged is absent afterwards.
    const std::size_t bytes = 31 * kMiB;
    std::vector<std::string> bodies;
    // Body number account * 2 + push belongs to that account: number 5 is the second push of
    // account 2. The pushers undo this with i / 2, and the check at the end uses the same formula.
    for (std::size_t account = 0; account < rig.others.size(); ++account)
        for (int push = 0; push < 2; ++push)
            bodies.push_back(
                densestPush("big-" + std::to_string(account) + "-" + std::to_string(push), bytes));
    // Sized before the threads start. Each writes only its own element, and they are read after
    // the joins, so no lock is needed.
    std::vector<int> statuses(bodies.size());
    std::atomic<int> left{int(bodies.size())};
    std::vector<std::thread> pushers;
    // `i` is captured by value, because the loop goes on changing it while the threads run.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        pushers.emplace_back([&, i] {
            const int fd = connectTo(rig.port);
            timeval timeout{300, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            sendAll(fd, request(rig.port, "POST", "push", bodies[i], rig.others[i / 2]));
            std::string buffer;
            statuses[i] = readReply(fd, buffer).status;
            ::close(fd);
            --left;
        });
    double worstPush = 0;
    double worstSignIn = 0;
    int smallFailed = 0;
    const std::string signIn = R"({"login":"bob","password":")" + rig.bobPassword.toStdString() + "\"}";
    // Goes on as long as a large push is unanswered. The counter only ends this loop; the joins
    // below are what make the statuses ready to read.
    while (left > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto start = Clock::now();
        Reply reply =
            roundTrip(rig.port, request(rig.port, "POST", "push", R"({"npcs":[{"uuid":"o"}]})", rig.bob));
        // Shared by the small pushes and the sign-ins, so the number printed covers both.
        smallFailed += reply.status == 200 ? 0 : 1;
        worstPush =
            std::max(worstPush, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        reply = roundTrip(rig.port, request(rig.port, "POST", "login", signIn));
        smallFailed += reply.status == 200 ? 0 : 1;
        worstSignIn =
            std::max(worstSignIn, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    for (std::thread& pusher : pushers)
        pusher.join();
    std::map<int, int> counts;
    for (const int status : statuses)
        ++counts[status];
    int lost = 0;
    // Looks for each push by its uuid, such as "big-2-1", in a pull made after all pushes have
    // ended. A push that was refused is not expected there and does not count as lost.
    for (std::size_t account = 0; account < rig.others.size(); ++account) {
        const Reply pulled = roundTrip(rig.port, request(rig.port, "GET", "pull", {}, rig.others[account]));
        for (int push = 0; push < 2; ++push)
            if (statuses[account * 2 + std::size_t(push)] == 200 &&
                pulled.body.find("\"uuid\":\"big-" + std::to_string(account) + "-" + std::to_string(push) +
                                 "\"") == std::string::npos)
                ++lost;
    }
    std::string outcome = "pushes:";
    for (const auto& [status, count] : counts)
        outcome += " " + std::to_string(count) + "x" + std::to_string(status);
    char times[160];
    std::snprintf(times, sizeof times,
                  "; beside them, a push at worst %.0f ms, a sign-in at worst %.0f ms (%d not 200); %d "
                  "acknowledged pushes lost",
                  worstPush, worstSignIn, smallFailed, lost);
    return outcome + times;
}

// A hub document sent as text, 30 MiB of empty lists inside one string.
std::string nestedHubText(Rig& rig)
{
    // The value of data_json is a JSON string whose text is itself JSON. It contains no quotes, so
    // nothing needs escaping. At three bytes a list, 30 MiB hold about 10.5 million.
    std::string body = R"({"campaigns":[{"uuid":"k","data_json":"[[])";
    while (body.size() < 30 * kMiB)
        body += ",[]";
    return timedPush(rig, body + R"(]"}]})");
}

// Bob's pulls then carry alice's sheet of `bytes`, shared with him.
void shareGrownSheet(Rig& rig, std::size_t bytes)
{
    // The sheet has to exist before it can be shared. roundTrip waits for the first answer, so the
    // two pushes cannot overtake each other.
    rig.grow(rig.alice, bytes);
    roundTrip(rig.port,
              request(rig.port, "POST", "push",
                      R"({"shares":[{"op":"share_sheet","character_uuid":"big","identity":"bob"}]})",
                      rig.alice));
}

// Runs `work` while bob signs in beside it, from 20 ms after its start and then every 100 ms; what `work`
// returns, with the slowest sign-in and how many were not answered 200.
std::string besideSignIns(Rig& rig, const std::function<std::string()>& work)
{
    // `work` runs on a thread of its own and the sign-ins on the calling one. Work that needs the
    // calling thread's event loop goes through signInsBeside instead.
    std::atomic<bool> done{false};
    std::string outcome;
    std::thread worker([&] {
        outcome = work();
        // Set after the outcome is stored. A sign-in under way at that moment is still finished
        // and counted, and very short work may end before the first one.
        done = true;
    });
    const std::string signIn = R"({"login":"bob","password":")" + rig.bobPassword.toStdString() + "\"}";
    double worst = 0;
    int failed = 0;
    int signIns = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // once the work's request is on its way
    while (!done) {
        const auto start = Clock::now();
        const Reply reply = roundTrip(rig.port, request(rig.port, "POST", "login", signIn));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        failed += reply.status == 200 ? 0 : 1;
        ++signIns;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    char beside[120];
    std::snprintf(beside, sizeof beside, "; %d sign-ins beside, the slowest %.0f ms, %d not 200", signIns,
                  worst, failed);
    return outcome + beside;
}

// One push, timed to its answer: its status, time and the start of its reply.
std::string timedAlone(Rig& rig, const std::string& body, const std::string& token)
{
    const int fd = connectTo(rig.port);
    // Twenty minutes, because some of these pushes make the server go over very large records many
    // times. Status 0 after about 1,200,000 ms means that no answer came in that time.
    timeval timeout{1200, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const auto start = Clock::now();
    sendAll(fd, request(rig.port, "POST", "push", body, token));
    std::string buffer;
    const Reply reply = readReply(fd, buffer);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ::close(fd);
    return "status " + std::to_string(reply.status) + " after " + std::to_string(int(ms)) + " ms";
}

// `count` entries of `entry` in the list `list` of a push.
std::string listPush(const char* list, const std::string& entry, int count)
{
    // An entry X with a count of 2 in "shares" gives {"shares":[X,X]}; a count of 0 gives an empty
    // list.
    std::string body = std::string("{\"") + list + "\":[";
    for (int i = 0; i < count; ++i)
        body += (i == 0 ? "" : ",") + entry;
    return body + "]}";
}

// What a preparation's large pushes left for reuse is handed back after a large reply: a
// pull of each account's data, so that what a client then grows is measured from there.
void settle(Rig& rig)
{
    roundTrip(rig.port, request(rig.port, "GET", "pull", {}, rig.alice));
    roundTrip(rig.port, request(rig.port, "GET", "pull", {}, rig.bob));
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

void denseSheetOfAlice(Rig& rig)
{
    // The uuid must be "big", which is what the entries of sharesOfALargeSheet name.
    roundTrip(rig.port, request(rig.port, "POST", "push", densestPush("big", 31 * kMiB), rig.alice));
    settle(rig);
}

// Alice's 31 MiB sheet shared with bob by `count` entries of one push.
Scenario sharesOfALargeSheet(int count)
{
    // Every entry is the same 60-byte share, so even 1,000 of them make a body of only about 61
    // KB, while each names the 31 MiB sheet.
    return [count](Rig& rig) {
        return besideSignIns(rig, [&] {
            return timedAlone(
                rig,
                listPush("shares", R"({"op":"share_sheet","character_uuid":"big","identity":"bob"})", count),
                rig.alice);
        });
    };
}

// Bob is told of 5,000 sheets alice shares with him.
void fiveThousandNotices(Rig& rig)
{
    // Five rounds of 1,000 keep each push small. The uuids run on across them: round 3, entry 7 is
    // "s3007". The sheets of a round are pushed before the shares that name them.
    for (int push = 0; push < 5; ++push) {
        std::string sheets;
        std::string shares;
        for (int i = 0; i < 1000; ++i) {
            const std::string uuid = "s" + std::to_string(push * 1000 + i);
            sheets += (i == 0 ? "" : ",") + (R"({"uuid":")" + uuid + R"(","name":"Sheet )" + uuid + "\"}");
            shares += (i == 0 ? "" : ",") +
                      (R"({"op":"share_sheet","character_uuid":")" + uuid + R"(","identity":"bob"})");
        }
        roundTrip(rig.port,
                  request(rig.port, "POST", "push", "{\"characters\":[" + sheets + "]}", rig.alice));
        roundTrip(rig.port, request(rig.port, "POST", "push", "{\"shares\":[" + shares + "]}", rig.alice));
    }
    settle(rig);
}

std::string markAllReadThousandTimes(Rig& rig)
{
    // The session is bob's, because the notices are his. A thousand identical small entries each
    // address all 5,000 of them.
    return besideSignIns(rig, [&] {
        return timedAlone(rig, listPush("notifications", R"({"op":"mark_all_read"})", 1000), rig.bob);
    });
}

// What the preparation's push of a large appearance got.
std::string g_appearancePushed;

// A 31 MiB appearance pushed (within the input limits), as dense as they let through.
void largeAppearance(Rig& rig)
{
    // The same 32-byte unit as in densestPush, here under "appearance" instead of in a sheet, so
    // the same limits on the input apply.
    const std::string one = R"({"a":"12345","b":"12345","c":1})";
    std::string body = R"({"appearance":{"x":[)" + one;
    while (body.size() + one.size() + 8 < 31 * kMiB)
        body += "," + one;
    g_appearancePushed = timedAlone(rig, body + "]}}", rig.alice);
    settle(rig);
}

// Four pulls of the account with that appearance at once.
std::string largeAppearancePulled(Rig& rig)
{
    return besideSignIns(rig, [&] {
        std::vector<std::thread> pulls;
        // Four fixed slots, one per thread, read after the joins. The text gives the declared
        // length of the first pull only.
        std::vector<std::size_t> lengths(4);
        for (std::size_t i = 0; i < 4; ++i)
            pulls.emplace_back([&, i] {
                lengths[i] = roundTrip(rig.port, request(rig.port, "GET", "pull", {}, rig.alice)).length;
            });
        for (std::thread& pull : pulls)
            pull.join();
        return "the push: " + g_appearancePushed + "; 4 pulls of " + std::to_string(lengths[0] / 1024) +
               " KiB";
    });
}

// Two 31 MiB campaigns, one with a map picture, each as dense as the input limits let
// through.
void twoLargeCampaigns(Rig& rig)
{
    // The campaigns get the uuids "k0" and "k1", so the second is added beside the first instead
    // of replacing it.
    for (int i = 0; i < 2; ++i) {
        const std::string one = R"({"a":"12345","b":"12345","c":1})";
        std::string body = R"({"campaigns":[{"uuid":"k)" + std::to_string(i) +
                           R"(","data_json":{"maps":[{"uuid":"m","image_base64":"QUFBQQ=="}],"x":[)" + one;
        while (body.size() + one.size() + 8 < 31 * kMiB)
            body += "," + one;
        roundTrip(rig.port, request(rig.port, "POST", "push", body + "]}}]}", rig.alice));
    }
    settle(rig);
}

// Two pushes with campaigns at once, each of which makes the server look for unused pictures.
Scenario campaignPushesBeside(const std::string& body)
{
    // Copies the body, since main() passes a temporary that is gone by the time the scenario runs.
    return [body](Rig& rig) {
        return besideSignIns(rig, [&] {
            std::string first;
            // The first push has its own thread and the second uses the worker's, so both are in
            // the server together. `first` may be read only after the join.
            std::thread other([&] { first = timedAlone(rig, body, rig.alice); });
            const std::string second = timedAlone(rig, body, rig.alice);
            other.join();
            return first + ", " + second;
        });
    };
}

// A campaign with a map picture, then two 31 MiB campaigns whose hubs were sent as text,
// each as dense as the input limits let through, showing that picture.
void twoLargeTextHubs(Rig& rig)
{
    // Has to come first and on a fresh server: the two hubs below show this picture by the
    // image_id "1".
    roundTrip(
        rig.port,
        request(
            rig.port, "POST", "push",
            R"({"campaigns":[{"uuid":"p","data_json":{"maps":[{"uuid":"m","image_base64":"QUFBQQ=="}]}}]})",
            rig.alice));
    for (int i = 0; i < 2; ++i) {
        // The backslashes are sent as they stand, because the hub travels inside a JSON string.
        // They add ten bytes to the 31-byte unit of the other dense bodies, so a hub of the same
        // size holds fewer objects, about 774,000.
        const std::string one = R"({\"a\":\"12345\",\"b\":\"12345\",\"c\":1})";
        std::string body = R"({"campaigns":[{"uuid":"t)" + std::to_string(i) +
                           R"(","data_json":"{\"maps\":[{\"uuid\":\"m\",\"image_id\":\"1\"}],\"x\":[)" + one;
        while (body.size() + one.size() + 8 < 31 * kMiB)
            body += "," + one;
        roundTrip(rig.port, request(rig.port, "POST", "push", body + R"(]}"}]})", rig.alice));
    }
    settle(rig);
}

// Four clients each push a small campaign over and over for ten seconds.
std::string loopingCampaignPushes(Rig& rig)
{
    return besideSignIns(rig, [&] {
        // Guards the counts, which all four threads change. It is taken after the reply has come,
        // so the clients do not hold each other up while waiting for the server.
        std::mutex lock;
        std::map<int, int> counts;
        // Checked before each push, so one that started just before the end still runs to its
        // answer and is counted.
        const auto end = Clock::now() + std::chrono::seconds(10);
        std::vector<std::thread> clients;
        for (int i = 0; i < 4; ++i)
            clients.emplace_back([&, i] {
                // All four use alice's session, but each has its own campaign, "loop0" to "loop3",
                // which it pushes again and again.
                const std::string body = R"({"campaigns":[{"uuid":"loop)" + std::to_string(i) + "\"}]}";
                while (Clock::now() < end) {
                    const int status =
                        roundTrip(rig.port, request(rig.port, "POST", "push", body, rig.alice)).status;
                    const std::lock_guard guard(lock);
                    ++counts[status];
                }
            });
        for (std::thread& client : clients)
            client.join();
        std::string outcome = "pushes in 10 s:";
        for (const auto& [status, count] : counts)
            outcome += " " + std::to_string(count) + "x" + std::to_string(status);
        return outcome;
    });
}

// A push of a 12 MiB sheet sent at 64 KiB/s (about 0.5 Mbit/s, a slow uplink), kept to
// that pace on average: it should be taken whole however long it takes.
std::string slowLinkPush(Rig& rig)
{
    // At this pace 12 MiB take about 192 s, far longer than the usual time-outs of this tool.
    constexpr double kBytesPerSecond = 64 * 1024;
    const std::string body = R"({"characters":[{"uuid":"slow","name":"Slow","sheet_json":{"notes":")" +
                             std::string(12 * kMiB, 's') + "\"}}]}";
    const std::string bytes = request(rig.port, "POST", "push", body, rig.alice);
    const int fd = connectTo(rig.port);
    timeval timeout{300, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // What should have gone out by now, with 4 KiB allowed in advance: after 10 s that is
        // 4,096 + 655,360 = 659,456 bytes. Working from the total time lets the loop catch up
        // after a delay, which a fixed amount per turn would not.
        const std::size_t due = std::min(bytes.size(), std::size_t(4096 + seconds * kBytesPerSecond));
        if (due > sent) {
            const std::size_t wanted = due - sent;
            const std::size_t went = sendAll(fd, bytes.substr(sent, wanted));
            sent += went;
            if (went < wanted)
                break; // the server stopped taking it
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string buffer;
    // Read even when the sending stopped early, because the server may have answered before it
    // closed the connection.
    const Reply reply = readReply(fd, buffer);
    ::close(fd);
    char outcome[160];
    std::snprintf(outcome, sizeof outcome, "12 MiB at 64 KiB/s: %d after %.0f s (%zu of %zu bytes sent)",
                  reply.status, std::chrono::duration<double>(Clock::now() - start).count(), sent,
                  bytes.size());
    return outcome;
}

// One account sends the heads of four 32 MiB pushes and nothing more; another pushes
// 100 KiB twenty times meanwhile, a quarter second apart.
std::string heldPushHeads(Rig& rig)
{
    // Each head promises 32 MiB and no byte of a body follows. If the server set the promised size
    // aside, or counted it against a shared limit, the other account's pushes would suffer.
    std::vector<int> fds;
    for (int i = 0; i < 4; ++i) {
        fds.push_back(connectTo(rig.port));
        sendAll(fds.back(),
                "POST " + kApi + "push HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(rig.port) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(32 * kMiB) +
                    "\r\nAuthorization: Bearer " + rig.alice + "\r\n\r\n");
    }
    // Lets the four heads reach the server before the first push that is counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string push = R"({"npcs":[{"uuid":"h","notes":")" + std::string(100 * 1024, 'h') + "\"}]}";
    std::map<int, int> counts;
    for (int i = 0; i < 20; ++i) {
        ++counts[roundTrip(rig.port, request(rig.port, "POST", "push", push, rig.bob)).status];
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    for (const int fd : fds)
        ::close(fd);
    std::string outcome = "another account's 20 pushes of 100 KiB:";
    for (const auto& [status, count] : counts)
        outcome += " " + std::to_string(count) + "x" + std::to_string(status);
    return outcome;
}

// min / median / max of what was timed, in milliseconds.
std::string spread(std::vector<double> ms)
{
    // Takes its own copy, because it sorts. The median is the element at size / 2, the upper of
    // the two middle ones for an even number: the third of four.
    if (ms.empty())
        return "none";
    std::sort(ms.begin(), ms.end());
    char text[80];
    std::snprintf(text, sizeof text, "%.0f / %.0f / %.0f ms", ms.front(), ms[ms.size() / 2], ms.back());
    return text;
}

// Statuses as "120x200 3x503".
std::string tally(const std::vector<int>& statuses)
{
    // The map sorts by status, so requests without an answer, status 0, come first: 200, 503, 200
    // gives "2x200 1x503".
    std::map<int, int> counts;
    for (const int status : statuses)
        ++counts[status];
    std::string text;
    for (const auto& [status, count] : counts)
        text += (text.empty() ? "" : " ") + std::to_string(count) + "x" + std::to_string(status);
    return text;
}

// One account sends a push of 32 MiB - 1 byte of the densest text, at full speed or at
// `bytesPerSecond`, then nothing, and sends it again whenever the server closes the
// connection. Meanwhile another account pushes 512 KiB once a second, and the attacking
// account itself 512 KiB every ten seconds, for `seconds`.
Scenario stalledDensePush(double bytesPerSecond, int seconds)
{
    // One thread keeps the stalled push going while this one sends the measured pushes on a
    // schedule. The server holds nearly the whole body and can neither finish it nor know that the
    // rest will not come.
    return [bytesPerSecond, seconds](Rig& rig) {
        const std::string body = densestPush("stalled", 32 * kMiB);
        const std::string whole = request(rig.port, "POST", "push", body, rig.alice);
        // Without the last byte the declared Content-Length is never reached, so the request stays
        // incomplete.
        const std::string stalled = whole.substr(0, whole.size() - 1);
        std::atomic<bool> stop{false};
        std::atomic<int> attacks{0};
        std::thread attacker([&] {
            while (!stop) {
                const int fd = connectTo(rig.port);
                // A short receive time-out, so that the waiting loop below looks at `stop` about
                // five times a second.
                timeval tick{0, 200 * 1000};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
                const auto start = Clock::now();
                for (std::size_t sent = 0; sent < stalled.size() && !stop;) {
                    // With a rate of 0 everything is due at once. Otherwise it grows with the time
                    // since connecting: at 1.1 MiB/s the 32 MiB take about 29 s.
                    const double due =
                        bytesPerSecond > 0
                            ? std::chrono::duration<double>(Clock::now() - start).count() * bytesPerSecond
                            : double(stalled.size());
                    // Allows up to 64 KiB beyond what is due, which keeps the writes from becoming
                    // tiny; the minimum stops it at the end of the data.
                    const std::size_t until = std::min(stalled.size(), std::size_t(due) + 65536);
                    if (until > sent) {
                        const std::size_t went = sendAll(fd, stalled.substr(sent, until - sent));
                        if (went == 0)
                            break;
                        sent += went;
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                ++attacks;
                char byte;
                while (!stop) { // until the server closes it
                    // A byte of a reply is read and dropped, and a time-out just means another
                    // turn. Only the end of the stream or another error leads to a new connection
                    // and a new push.
                    const ssize_t got = ::recv(fd, &byte, 1, 0);
                    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                        break;
                }
                ::close(fd);
            }
        });
        const std::string other =
            R"({"npcs":[{"uuid":"v","notes":")" + std::string(512 * 1024, 'v') + "\"}]}";
        const std::string own = R"({"npcs":[{"uuid":"o","notes":")" + std::string(512 * 1024, 'o') + "\"}]}";
        std::vector<int> others;
        std::vector<int> owns;
        std::vector<double> ms;
        const auto begin = Clock::now();
        for (int second = 0; second < seconds; ++second) {
            // The times are counted from `begin`, so a slow push does not shift those after it.
            // When one takes longer than a second, the next starts at once until the schedule is
            // met again.
            std::this_thread::sleep_until(begin + std::chrono::seconds(second + 1));
            const auto start = Clock::now();
            others.push_back(roundTrip(rig.port, request(rig.port, "POST", "push", other, rig.bob)).status);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // True for seconds 5, 15, 25 and so on: 12 pushes in a run of 120 s and 9 in one of 90
            // s.
            if (second % 10 == 5)
                owns.push_back(roundTrip(rig.port, request(rig.port, "POST", "push", own, rig.alice)).status);
        }
        // The thread uses locals by reference and must end before they do. Joining may take a
        // while if it is inside a blocked send.
        stop = true;
        attacker.join();
        return "another's 512 KiB pushes: " + tally(others) + " (" + spread(ms) +
               "); the attacker's own: " + tally(owns) + "; " + std::to_string(attacks.load()) +
               " stalled bodies sent";
    };
}

// A connection from another loopback address.
int connectFrom(quint16 port, const char* from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// 512 keep-alive connections from 127.0.0.1, each pinging every 50 s and opened again
// when the server closes it; from 127.0.0.2 a client signs in and pushes every half second.
std::string idleConnectionsOfOneAddress(Rig& rig)
{
    constexpr int kConnections = 512;
    constexpr int kSeconds = 30;
    std::atomic<bool> stop{false};
    std::atomic<int> reopened{0};
    std::thread attacker([&] {
        // -1 marks a connection not opened yet, so the first pass of the loop opens them all.
        std::vector<int> fds(kConnections, -1);
        std::vector<Clock::time_point> pinged(kConnections);
        const std::string ping = request(rig.port, "GET", "ping");
        while (!stop) {
            for (int i = 0; i < kConnections && !stop; ++i) {
                char bytes[4096];
                // Only a result of 0 means closed by the server; -1 is usually just nothing to
                // read. The same call takes ping replies out of the receive buffer, so they do not
                // pile up.
                const bool closed = fds[std::size_t(i)] >= 0 &&
                                    ::recv(fds[std::size_t(i)], bytes, sizeof bytes, MSG_DONTWAIT) == 0;
                if (closed) {
                    ::close(fds[std::size_t(i)]);
                    ++reopened;
                }
                // Three cases lead to a ping: a new connection, one the server closed, and one
                // silent for 50 s. The first two open a connection before it. In a run of about 30
                // s, pings after the first come from reopening.
                if (fds[std::size_t(i)] < 0 || closed ||
                    Clock::now() - pinged[std::size_t(i)] > std::chrono::seconds(50)) {
                    if (fds[std::size_t(i)] < 0 || closed)
                        fds[std::size_t(i)] = connectTo(rig.port);
                    sendAll(fds[std::size_t(i)], ping);
                    pinged[std::size_t(i)] = Clock::now();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (const int fd : fds)
            ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::seconds(2)); // all open
    const std::string signIn = R"({"login":"bob","password":")" + rig.bobPassword.toStdString() + "\"}";
    const std::string push = R"({"npcs":[{"uuid":"n","notes":"from another address"}]})";
    std::vector<int> statuses;
    std::vector<double> ms;
    const auto begin = Clock::now();
    while (Clock::now() - begin < std::chrono::seconds(kSeconds)) {
        // Both requests of a round go out on separate new connections, and the time of each
        // includes connecting, where a limit on connections would show.
        for (const std::string& bytes :
             {request(rig.port, "POST", "login", signIn), request(rig.port, "POST", "push", push, rig.bob)}) {
            const auto start = Clock::now();
            const int fd = connectFrom(rig.port, "127.0.0.2");
            sendAll(fd, bytes);
            std::string buffer;
            statuses.push_back(readReply(fd, buffer).status);
            ::close(fd);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    stop = true;
    attacker.join();
    return "127.0.0.2's sign-ins and pushes: " + tally(statuses) + " (" + spread(ms) + "); " +
           std::to_string(reopened.load()) + " attacker connections closed by the server";
}

// The write-ahead log is counted too, because SQLite writes changes there first and moves them
// into the main file later. A file that does not exist counts as 0.
qint64 folderBytes(const QString& path)
{
    qint64 bytes = 0;
    for (const char* name : {"/server.sqlite", "/server.sqlite-wal"})
        bytes += QFile(path + QLatin1String(name)).size();
    return bytes;
}

// One address sends feedback, waiting-list and password-reset requests as quickly as it can
// for 5 s on a kept-alive connection, feedback of `feedbackBytes` and the others of
// `formBytes`; then another address sends one each.
Scenario openEndpointsFlooded(std::size_t feedbackBytes, std::size_t formBytes)
{
    return [feedbackBytes, formBytes](Rig& rig) {
        const qint64 before = folderBytes(rig.process.dataFolder());
        // The subtracted numbers cover the JSON around the filler, so each body ends just below
        // its target: the feedback's frame is 31 characters, so it is one byte short. The targets
        // must be at least 32 and 40, or the unsigned subtraction wraps around.
        const std::string bodies[] = {
            R"({"category":"bug","message":")" + std::string(feedbackBytes - 32, 'p') + "\"}",
            R"({"email":"w@example.test","name":")" + std::string(formBytes - 40, 'p') + "\"}",
            R"({"login":")" + std::string(formBytes - 20, 'p') + "\"}"};
        const char* endpoints[] = {"feedback", "waitlist", "forgot"};
        std::vector<int> statuses;
        int fd = connectTo(rig.port);
        std::string buffer;
        const auto begin = Clock::now();
        // The three endpoints take turns, and each request waits for the answer to the one before.
        // The rate is therefore set by how quickly the server replies.
        for (int i = 0; Clock::now() - begin < std::chrono::seconds(5); ++i) {
            sendAll(fd, request(rig.port, "POST", endpoints[i % 3], bodies[i % 3]));
            const Reply reply = readReply(fd, buffer);
            statuses.push_back(reply.status);
            // After a failed read or an announced close the connection is of no more use. The
            // buffer is emptied with it, so that leftovers are not taken for the start of the next
            // reply.
            if (reply.status == 0 || reply.head.find("Connection: close") != std::string::npos) {
                ::close(fd);
                fd = connectTo(rig.port);
                buffer.clear();
            }
        }
        ::close(fd);
        std::vector<int> others;
        for (int i = 0; i < 3; ++i) {
            // Comes after the flood, from a second address: refusals here would show that the
            // limits hit everyone and not only the address that caused them.
            const int other = connectFrom(rig.port, "127.0.0.2");
            sendAll(other, request(rig.port, "POST", endpoints[i],
                                   i == 0   ? R"({"message":"Hi"})"
                                   : i == 1 ? R"({"email":"o@example.test"})"
                                            : R"({"login":"bob"})"));
            std::string otherBuffer;
            others.push_back(readReply(other, otherBuffer).status);
            ::close(other);
        }
        char grown[64];
        std::snprintf(grown, sizeof grown, "; the data grew %.1f MiB",
                      double(folderBytes(rig.process.dataFolder()) - before) / double(kMiB));
        return "one address for 5 s: " + tally(statuses) + grown + "; another address: " + tally(others);
    };
}

// A push of one 10 MiB record of the densest text sent at 128 KiB/s, kept to that pace on
// average: 80 s, well above the floor.
std::string denseRecordOnASlowLink(Rig& rig)
{
    constexpr double kBytesPerSecond = 128 * 1024;
    const std::string bytes = request(rig.port, "POST", "push", densestPush("dense", 10 * kMiB), rig.alice);
    const int fd = connectTo(rig.port);
    timeval timeout{300, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The same pacing as in slowLinkPush: after 10 s, 4,096 + 1,310,720 = 1,314,816 bytes are
        // due.
        const std::size_t due = std::min(bytes.size(), std::size_t(4096 + seconds * kBytesPerSecond));
        if (due > sent) {
            const std::size_t wanted = due - sent;
            const std::size_t went = sendAll(fd, bytes.substr(sent, wanted));
            sent += went;
            if (went < wanted)
                break; // the server stopped taking it
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string buffer;
    const Reply reply = readReply(fd, buffer);
    ::close(fd);
    char outcome[160];
    std::snprintf(outcome, sizeof outcome,
                  "10 MiB densest at 128 KiB/s: %d after %.0f s (%zu of %zu bytes sent)", reply.status,
                  std::chrono::duration<double>(Clock::now() - start).count(), sent, bytes.size());
    return outcome;
}

// Bob signs in every 100 ms while `work` runs on this thread (which keeps its event loop for
// the program's own client): what `work` returns, with the slowest sign-in.
std::string signInsBeside(Rig& rig, const std::function<std::string()>& work)
{
    // The counters beside it are plain variables: only the thread changes them, and they are read
    // after the join.
    std::atomic<bool> done{false};
    double worst = 0;
    int failed = 0;
    int signIns = 0;
    std::thread beside([&] {
        const std::string signIn = R"({"login":"bob","password":")" + rig.bobPassword.toStdString() + "\"}";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (!done) {
            const auto start = Clock::now();
            const Reply reply = roundTrip(rig.port, request(rig.port, "POST", "login", signIn));
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            failed += reply.status == 200 ? 0 : 1;
            ++signIns;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const std::string outcome = work();
    done = true;
    beside.join();
    char text[120];
    std::snprintf(text, sizeof text, "; %d sign-ins beside, the slowest %.0f ms, %d not 200", signIns, worst,
                  failed);
    return outcome + text;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    // Counts matches that do not overlap: "aa" occurs twice in "aaaa". `part` must not be empty,
    // because the search would then find the same place for ever.
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Alice's account of `characters` sheets ("uuid":"c-N"), each about `bytes` of a list of
// items as a player keeps them, in pushes of at most `perPush`; then the server restarts.
std::function<void(Rig&)> sheetsOfAlice(int characters, std::size_t bytes, int perPush)
{
    return [=](Rig& rig) {
        // With 1,000 sheets at 300 a push, the pushes hold 300, 300, 300 and 100; the minimum
        // below cuts the last one.
        for (int first = 0; first < characters; first += perPush) {
            std::string body = R"({"characters":[)";
            for (int i = first; i < std::min(characters, first + perPush); ++i) {
                std::string items;
                // Adds items of about 90 bytes until the size is reached, so a sheet of 70,000
                // bytes gets some 760 and exceeds its target by less than one item.
                for (int item = 0; items.size() < bytes; ++item)
                    items += (item == 0 ? "" : ",") +
                             (R"({"name":"Item )" + std::to_string(item) +
                              R"(","qty":1,"weight":0.5,"notes":")" + std::string(40, 'i') + "\"}");
                body += (i == first ? "" : ",") +
                        (R"({"uuid":"c-)" + std::to_string(i) + R"(","name":"Hero )" + std::to_string(i) +
                         R"(","sheet_json":{"items":[)" + items + "]}}");
            }
            const Reply reply =
                roundTrip(rig.port, request(rig.port, "POST", "push", body + "]}", rig.alice));
            // A refused push is reported and the preparation goes on; the record counts of
            // pulledWhole then come out lower than expected.
            if (reply.status != 200)
                std::printf("    (a push of the account: %d %s)\n", reply.status,
                            reply.body.substr(0, 120).c_str());
        }
        // What the pull takes is measured from a server that just started over the data, not
        // from one whose heaps the pushes grew.
        rig.process.kill();
        // The port is read again because the new process may listen on another one. The tokens are
        // kept, so the sessions have to outlive the restart.
        if (rig.process.start())
            rig.port = rig.process.port();
    };
}

// Alice's whole account pulled as a new device would: by a raw client, then by the
// program's own (RemoteApi, which reads the reply as it comes and parses it), each with its
// status, time and how many of the `characters` records came.
Scenario pulledWhole(int characters)
{
    return [characters](Rig& rig) {
        return signInsBeside(rig, [&] {
            const auto start = Clock::now();
            Reply raw;
            std::size_t rawRecords = 0;
            {
                // Not roundTrip, because a pull of this size may need more than 30 s before its
                // first byte, and larger reads suit it better.
                const int fd = connectTo(rig.port);
                timeval timeout{300, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
                sendAll(fd, request(rig.port, "GET", "pull", {}, rig.alice));
                std::string buffer;
                raw = readReply(fd, buffer, 1024 * 1024);
                ::close(fd);
                // Every sheet of the preparation has a uuid starting with "c-", so the number of
                // matches is the number of sheets that came.
                rawRecords = occurrences(raw.body, R"("uuid":"c-)");
                raw.body = std::string(); // not held while the program's client reads
            }
            const double rawMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Runs on the calling thread, which signInsBeside leaves to it, and after the raw pull
            // has finished, so the two times do not affect each other.
            const std::string client = bench::clientPull(
                rig.process.siteRoot() + QStringLiteral("/api/desktop/"), rig.alice, characters);
            char text[300];
            std::snprintf(text, sizeof text,
                          "raw: %d, %.1f MiB in %.0f ms, %zu of %d records; the program's client: %s",
                          raw.status, double(raw.received) / kMiB, rawMs, rawRecords, characters,
                          client.c_str());
            return std::string(text);
        });
    };
}

} // namespace

int main(int argc, char** argv)
{
    // The program's own client needs Qt's event loop, so this object has to exist for as long as
    // the scenarios run.
    QCoreApplication app(argc, argv);
    QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // An empty name stands for this build's program, so "-" lets a name filter be given without
    // naming a program.
    if (program == QLatin1String("-"))
        program.clear();
    g_only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // Checked only when no program was named; a named one that cannot start is reported by each
    // run instead.
    if (program.isEmpty() && !server::test::ServerProcess::available()) {
        std::fprintf(stderr, "usage: %s SERVER_PROGRAM\n", argv[0]);
        return 2;
    }
    // The scenarios run one after another, each with its own server. The names are what the second
    // argument is matched against, so changing one changes which calls select it.
    run(program, "pipelined pings (58 MiB), never read", nothing, pipelinedPings);
    run(
        program, "pipelined pulls (25 x 12 MiB), never read", [](Rig& rig) { rig.grow(rig.bob, 12 * kMiB); },
        pipelinedPulls);
    run(program, "8 push bodies of 32 MiB, a byte per 2 s", nothing, slowBodies);
    run(program, "a push without a session (32 MiB)", nothing, pushWithoutSession);
    run(
        program, "a slow reader of a 14 MiB pull, closing", [](Rig& rig) { rig.grow(rig.alice, 14 * kMiB); },
        slowReader);
    run(program, "a client that half-closes after its request", nothing, halfClose);
    run(program, "a push of 2 MiB of empty entries", nothing, emptyEntries(2 * kMiB));
    run(program, "a push of 8 MiB of empty entries", nothing, emptyEntries(8 * kMiB));
    run(program, "a push of one object of 100,000 members", nothing, widePush(100000));
    run(program, "a push of one object of 300,000 members", nothing, widePush(300000));
    run(program, "a push of 31 MiB of deep lists", nothing, shapedPush(true));
    run(program, "a push of 31 MiB of tiny values", nothing, shapedPush(false));
    run(program, "a push of 31 MiB of wide objects", nothing, wideObjects);
    run(
        program, "25 pulls (12 MiB) on 25 connections, never read",
        [](Rig& rig) { rig.grow(rig.bob, 12 * kMiB); }, neverReadingPulls);
    run(
        program, "25 pulls (12 MiB shared) on 25 conns, never read",
        [](Rig& rig) { shareGrownSheet(rig, 12 * kMiB); }, neverReadingPulls);
    run(program, "a push of a 30 MiB nested hub as text", nothing, nestedHubText);
    // The last argument creates the accounts p0 to p3, whose sessions the scenario finds in
    // `others`. With the default of 0 it would push nothing large.
    run(program, "4 accounts x 2 pushes of 31 MiB, densest", nothing, densePushesOfFourAccounts, 4);
    run(program, "60 shares of a 31 MiB sheet in one push", denseSheetOfAlice, sharesOfALargeSheet(60));
    run(program, "1,000 shares of a 31 MiB sheet in one push", denseSheetOfAlice, sharesOfALargeSheet(1000));
    run(program, "1,000 mark_all_read over 5,000 notices", fiveThousandNotices, markAllReadThousandTimes);
    run(program, "a 31 MiB appearance, then 4 pulls at once", largeAppearance, largeAppearancePulled);
    run(program, "2 pushes {campaigns:[]} over 2 x 31 MiB hubs", twoLargeCampaigns,
        campaignPushesBeside(R"({"campaigns":[]})"));
    run(program, "2 pushes of a campaign over 2 x 31 MiB hubs", twoLargeCampaigns,
        campaignPushesBeside(R"({"campaigns":[{"uuid":"small"}]})"));
    run(program, "1 push of a campaign over 2 x 31 MiB hubs", twoLargeCampaigns,
        [](Rig& rig) { return timedAlone(rig, R"({"campaigns":[{"uuid":"small"}]})", rig.alice); });
    run(program, "1 push of a campaign over 2 x 31 MiB text hubs", twoLargeTextHubs,
        [](Rig& rig) { return timedAlone(rig, R"({"campaigns":[{"uuid":"small"}]})", rig.alice); });
    run(program, "2 pushes of a campaign over 2 x 31 MiB text hubs", twoLargeTextHubs,
        campaignPushesBeside(R"({"campaigns":[{"uuid":"small"}]})"));
    run(program, "4 clients looping campaign pushes, text hubs", twoLargeTextHubs, loopingCampaignPushes);
    run(program, "4 heads of 32 MiB held, another's pushes", nothing, heldPushHeads);
    run(program, "a 12 MiB push at 64 KiB/s", nothing, slowLinkPush);
    // A rate of 0 sends at full speed, so the body stalls almost at once and stays so for most of
    // the 120 s. The next run reaches the stall only after about 29 s of steady sending.
    run(program, "a stalled 32 MiB densest push, others' pushes", nothing, stalledDensePush(0, 120));
    run(program, "a 32 MiB densest push at 1.1 MiB/s, stalled", nothing,
        stalledDensePush(1.1 * double(kMiB), 90));
    run(program, "512 idle connections of one address", nothing, idleConnectionsOfOneAddress);
    run(program, "feedback, waitlist, forgot of 60 KB flooded, 5 s", nothing,
        openEndpointsFlooded(60 * 1000, 60 * 1000));
    run(program, "feedback 32 KB, waitlist, forgot 4 KB flooded", nothing, openEndpointsFlooded(32000, 4000));
    run(program, "a 10 MiB densest record at 128 KiB/s", nothing, denseRecordOnASlowLink);
    // One sheet per push, as two would already make a body of 44 MiB, more than the 32 MiB that
    // the largest pushes here declare.
    run(program, "a 66 MiB account (3 x 22 MiB) pulled new", sheetsOfAlice(3, 22 * kMiB, 1), pulledWhole(3));
    run(program, "a 1,000 x 70 KB account pulled new", sheetsOfAlice(1000, 70 * 1000, 300),
        pulledWhole(1000));
    // The same whatever the scenarios gave: the printed lines are the result, and no threshold is
    // checked.
    return 0;
}
