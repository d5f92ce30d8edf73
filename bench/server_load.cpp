// Load on the real server program over loopback, as a timed tool (run by hand, never by
// ./test). Two runs:
//
//   mixed    20 clients, two devices of each of ten accounts, each sending pushes and
//            pulls one after another as fast as they are answered;
//   hostile  8 clients sending wrong passwords and one client pushing 100,000 entries.
//
// Beside each run a prober sends a ping every 20 ms. The tool prints requests per second,
// the median and the 99th percentile of the answer times, the errors, and the same for
// the pings. Usage: bench_server_load [mixed|hostile] [SECONDS] [SERVER_PROGRAM]

#include "data/json/json_util.h"
#include "server/server_process.h"

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace rurevuru;
using Clock = std::chrono::steady_clock;

namespace {

// One keep-alive HTTP/1.1 connection with blocking reads; it reconnects after a failure.
class Connection
{
public:
    // No socket is opened here: the first request connects, so the connect time counts in that
    // request's measured time.
    explicit Connection(quint16 port) : m_port(port) {}
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The status, or nothing when the exchange failed.
    std::optional<int> request(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& token, std::string* reply = nullptr)
    {
        // A negative descriptor means not connected. A failed exchange is not retried here; it is
        // reported to the caller, and the next call connects afresh.
        if (m_fd < 0 && !connectNow())
            return std::nullopt;
        std::string head =
            method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        // With an empty token the header is left out altogether, as the ping and the login calls
        // need.
        if (!token.empty())
            head += "Authorization: Bearer " + token + "\r\n";
        head += "\r\n";
        if (!sendAll(head + body)) {
            drop();
            return std::nullopt;
        }
        const std::optional<int> status = readReply(reply);
        // After a half-read reply the stream is out of step with the requests, so the socket must
        // go. Otherwise the rest of the old reply would be read as the answer to the next request.
        if (!status)
            drop();
        return status;
    }

private:
    bool connectNow()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // With Nagle's algorithm on, small segments could wait for an acknowledgement, and that
        // wait would show up in the answer times.
        int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // A receive that waits 60 s without data fails, so a silent server ends as a counted error
        // and the client thread can still see the stop flag and be joined.
        timeval timeout{60, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            drop();
            return false;
        }
        // Bytes left from the previous connection would otherwise be parsed as the head of the
        // first reply on this one.
        m_buffer.clear();
        return true;
    }

    // May be called repeatedly: the descriptor is set to -1 after closing, so a second call, such
    // as the destructor's, does not close a number the system may have given out again.
    void drop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // send may take only part of the data, so the loop goes on from the first unsent byte.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would by default end the whole tool.
    bool sendAll(const std::string& data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
        return true;
    }

    // Appends whatever one receive delivers, which may be part of a head or a head with some of
    // its body. End of stream, timeout and error all return false.
    bool fill()
    {
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, std::size_t(n));
        return true;
    }

    // Reads until the blank line that ends the head, then until the buffer holds as many body
    // bytes as Content-Length announces. Just that reply is removed from m_buffer, so bytes
    // received beyond it stay for the next call.
    std::optional<int> readReply(std::string* reply)
    {
        std::size_t end;
        while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos)
            if (!fill())
                return std::nullopt;
        const std::string head = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 4);
        // Header names are case-insensitive, so the searches run on a lower-case copy.
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Stays 0 when there is no Content-Length header, and the body is then taken as empty.
        std::size_t length = 0;
        // The name with its colon is 15 characters. For "content-length: 42" the number is parsed
        // from " 42": stoul skips the space and stops at the line end.
        const std::size_t at = lower.find("content-length:");
        if (at != std::string::npos)
            length = std::stoul(lower.substr(at + 15));
        while (m_buffer.size() < length)
            if (!fill())
                return std::nullopt;
        if (reply != nullptr)
            *reply = m_buffer.substr(0, length);
        m_buffer.erase(0, length);
        // The server will close its side, so the socket is dropped now and the next request
        // reconnects instead of failing on a dead connection. The reply just read still counts.
        if (lower.find("connection: close") != std::string::npos)
            drop();
        // The status code starts after the nine characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK"
        // gives 200.
        return std::atoi(head.c_str() + 9);
    }

    quint16 m_port;
    int m_fd = -1;
    std::string m_buffer;
};

// Answer times and errors of one kind of request, shared by the threads that send it. The lock
// covers add but not print, so print must wait until those threads are joined.
struct Tally
{
    std::mutex lock;
    std::vector<double> millis;
    int errors = 0;

    void add(std::optional<int> status, double ms, int expected = 200)
    {
        std::lock_guard guard(lock);
        millis.push_back(ms);
        // An empty status differs from every number, so a failed exchange counts as an error, and
        // its time is still among the samples.
        if (status != expected)
            ++errors;
    }

    void print(const char* what, double seconds)
    {
        std::sort(millis.begin(), millis.end());
        // Picks the sample at rank share * size, rounded down, from the sorted times. With 150
        // samples the median is index 75 and the 99th percentile index 148 (148.5 cut). The min
        // keeps a share of 1 inside the vector, and no samples give 0.
        auto at = [this](double share) {
            return millis.empty() ? 0.0
                                  : millis[std::min(millis.size() - 1, std::size_t(share * millis.size()))];
        };
        std::printf("%-8s %7zu requests  %8.1f/s  p50 %8.2f ms  p99 %8.2f ms  max %8.2f ms  errors %d\n",
                    what, millis.size(), double(millis.size()) / seconds, at(0.5), at(0.99),
                    millis.empty() ? 0.0 : millis.back(), errors);
    }
};

template <typename Work> double timed(Work work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const std::string kApi = "/rurevuru/api/desktop/";

// Uses a connection of its own that closes on return. A failed exchange leaves the reply empty,
// and a reply that does not parse gives an empty token, with which later requests carry no
// Authorization header.
std::string login(quint16 port, const std::string& name, const QString& password)
{
    Connection connection(port);
    std::string reply;
    const Json body = Json{{"login", name}, {"password", password.toStdString()}};
    connection.request("POST", kApi + "login", body.dump(), {}, &reply);
    const std::optional<Json> parsed = json::tryParse(reply);
    return parsed ? json::stringOr(json::member(*parsed, "token")).toStdString() : std::string();
}

// The uuids come from a pool of 200 per seed, so repeated pushes hit the same entries again, and
// one push may name an entry twice. Each entry carries 300 characters of notes to give the body
// some weight.
std::string pushOf(int entries, int seed, std::mt19937& random)
{
    Json characters = Json::array();
    for (int i = 0; i < entries; ++i)
        characters.push_back(
            Json{{"uuid", "c-" + std::to_string(seed) + "-" + std::to_string(random() % 200)},
                 {"name", "Hero " + std::to_string(i)},
                 {"sheet_json", Json{{"level", 3}, {"notes", std::string(300, 'x')}}},
                 {"updated_at", "2025-01-01T10:00:00.000Z"},
                 {"op", "upsert"}});
    return Json{{"characters", characters}}.dump();
}

void pinger(quint16 port, const std::atomic<bool>& stop, Tally& pings)
{
    Connection connection(port);
    while (!stop) {
        const auto start = Clock::now();
        std::optional<int> status;
        const double ms = timed([&] { status = connection.request("GET", kApi + "ping", {}, {}); });
        pings.add(status, ms);
        // The wait counts from the start of the ping, not its end: after a 5 ms answer it sleeps
        // about 15 ms, and after a 50 ms answer the next ping goes out at once, without making up
        // for the missed ones.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(20));
    }
}

int runMixed(server::test::ServerProcess& process, quint16 port, int seconds)
{
    std::vector<std::string> tokens;
    for (int account = 0; account < 10; ++account) {
        const QString name = QStringLiteral("load%1").arg(account);
        const QString password = process.addAccount(name + QStringLiteral("@example.test"), name);
        // The server is started once, after the first account is added and before the first login,
        // which needs it running. The other nine accounts are added while it runs.
        if (account == 0 && !process.start())
            return 1;
        for (int device = 0; device < 2; ++device)
            tokens.push_back(login(port, name.toStdString(), password));
    }
    std::atomic<bool> stop = false;
    Tally requests;
    Tally pings;
    std::vector<std::thread> clients;
    // tokens is complete before the threads start and is only read by them. The index is captured
    // by value because the loop goes on changing it; the rest is captured by reference and
    // outlives the threads, which are joined below.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        clients.emplace_back([&, i] {
            Connection connection(port);
            // A fixed seed per client repeats the same sequence of pushes and pulls in each run.
            std::mt19937 random{unsigned(i)};
            while (!stop) {
                const bool push = random() % 2 == 0;
                // Tokens lie in pairs per account, so i / 2 is the account: clients 6 and 7 both
                // use seed 3 and write to the same pool of entries. The body is built before the
                // clock starts.
                const std::string body = push ? pushOf(20, int(i / 2), random) : std::string();
                std::optional<int> status;
                const double ms = timed([&] {
                    status = connection.request(push ? "POST" : "GET", kApi + (push ? "push" : "pull"), body,
                                                tokens[i]);
                });
                requests.add(status, ms);
            }
        });
    std::thread probe(pinger, port, std::cref(stop), std::ref(pings));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    // Each client finishes the request it is in before it sees the flag. Joining comes before
    // printing because print sorts the samples without the lock.
    for (std::thread& client : clients)
        client.join();
    probe.join();
    requests.print("mixed", seconds);
    pings.print("ping", seconds);
    return 0;
}

int runHostile(server::test::ServerProcess& process, quint16 port, int seconds)
{
    const QString password =
        process.addAccount(QStringLiteral("victim@example.test"), QStringLiteral("victim"));
    // Returns before a thread exists; destroying a thread that is still joinable would end the
    // program.
    if (!process.start())
        return 1;
    const std::string token = login(port, "victim", password);
    std::atomic<bool> stop = false;
    Tally guesses;
    Tally pushes;
    Tally pings;
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&] {
            Connection connection(port);
            const std::string body = R"({"login":"victim","password":"wrong"})";
            while (!stop) {
                std::optional<int> status;
                const double ms =
                    timed([&] { status = connection.request("POST", kApi + "login", body, {}); });
                // Both 401 and 429 (too many requests) are proper answers to a wrong password. For
                // 429 the expected value follows the status; anything else, even a 200, is
                // compared with 401 and counted as an error.
                guesses.add(status, ms, status == 429 ? 429 : 401);
            }
        });
    clients.emplace_back([&] {
        Connection connection(port);
        std::mt19937 random{7};
        Json characters = Json::array();
        for (int i = 0; i < 100000; ++i)
            characters.push_back(Json{{"uuid", "big-" + std::to_string(i)}, {"name", "N"}, {"op", "upsert"}});
        // The body is built once and sent again unchanged, so the pushes after the first repeat
        // the same 100,000 uuids, and building it is not part of the measured time.
        const std::string body = Json{{"characters", characters}}.dump();
        while (!stop) {
            std::optional<int> status;
            const double ms = timed([&] { status = connection.request("POST", kApi + "push", body, token); });
            pushes.add(status, ms);
        }
    });
    std::thread probe(pinger, port, std::cref(stop), std::ref(pings));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& client : clients)
        client.join();
    probe.join();
    guesses.print("guesses", seconds);
    pushes.print("push100k", seconds);
    pings.print("ping", seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString scenario = arguments.value(1, QStringLiteral("mixed"));
    // Text that is not a number converts to 0 and is raised to 1, so a run lasts at least one
    // second.
    const int seconds = std::max(1, arguments.value(2, QStringLiteral("20")).toInt());
    server::test::ServerProcess process(arguments.value(3));
    // The build's own server program matters only when no path is given as the third argument.
    if (!server::test::ServerProcess::available() && arguments.size() < 4) {
        std::fprintf(stderr, "the server program is not part of this build\n");
        return 1;
    }
    const quint16 port = quint16(QUrl(process.siteRoot()).port());
    // Any scenario other than "hostile", a misspelt one included, runs the mixed load.
    return scenario == QLatin1String("hostile") ? runHostile(process, port, seconds)
                                                : runMixed(process, port, seconds);
}
