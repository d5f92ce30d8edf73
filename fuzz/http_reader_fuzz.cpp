// Byte streams into one connection of the server's HTTP reader, over a socket pair. The
// first byte of an input says how the peer and the handler behave:
//   bit 0  the peer never reads the replies
//   bit 1  the peer stops sending (a half-close) after its last piece
//   bit 2  the handler answers on a later turn of the event loop, not at once
//   bit 3  the handler decides on a head on a later turn (as a session lookup does)
// The rest is cut into pieces at "|~|", each sent on a turn of its own. A target that
// contains "refuse" is refused from its head ("refuse-close" ends the connection); one that
// contains "big" is answered with 300 KB. A body declared past 256 KiB is refused from its
// head.
//
// What must hold: a body handed over is exactly its declared length; what the connection
// holds stays within the pending-write limit plus one reply and one read; every admitted
// body is released by the end; and nothing crashes or leaks under the sanitizers.
#include "server/http_connection.h"
#include "server/stream_socket.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace rurevuru::server;

constexpr qsizetype kBigReplyBytes = 300 * 1000;
constexpr qint64 kMaxAdmittedBytes = 256 * 1024;
// A reply, plus what one read may bring in beside a head or a body.
constexpr qsizetype kHeldLimit =
    HttpConnection::kMaxPendingWriteBytes + kBigReplyBytes + HttpConnection::kMaxHeadBytes + 128 * 1024;

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "http reader fault: %s\n", what);
    std::abort();
}

class FuzzHandler final : public HttpConnection::Handler
{
public:
    bool answerLater = false;
    bool admitLater = false;
    int admitted = 0;
    int released_ = 0;
    qint64 queued = 0;
    QObject context;

    HttpAdmission admit(HttpConnection* connection, const HttpRequestHead& head) override
    {
        // As the server refuses a body past its budget: an input carries a few KB, and the
        // room a longer declared body reserves only cost the sanitizer's poisoning of it.
        if (head.contentLength > kMaxAdmittedBytes)
            return HttpAdmission::refuse(HttpReply{413, "application/json", R"({"ok":false})", true});
        if (head.target.contains("refuse"))
            return HttpAdmission::refuse(
                HttpReply{401, "application/json", R"({"ok":false})", head.target.contains("refuse-close")});
        if (!admitLater) {
            ++admitted;
            return HttpAdmission::read();
        }
        QPointer<HttpConnection> target(connection);
        QMetaObject::invokeMethod(
            &context,
            [this, target] {
                if (target && target->awaitsAdmission()) {
                    ++admitted;
                    target->admit(std::nullopt);
                }
            },
            Qt::QueuedConnection);
        return HttpAdmission::later();
    }

    void handle(HttpConnection* connection, const HttpRequestHead& head, QByteArray body) override
    {
        if (body.size() != head.contentLength)
            fault("a body that is not its declared length");
        // Made once: filling 300 KB for each reply cost more than the reading under test.
        static const QByteArray big(kBigReplyBytes, 'b');
        HttpReply reply{200, "text/plain", head.target.contains("big") ? big : body, false};
        if (!answerLater)
            return connection->respond(reply);
        QPointer<HttpConnection> target(connection);
        QMetaObject::invokeMethod(
            &context,
            [target, reply] {
                if (target)
                    target->respond(reply);
            },
            Qt::QueuedConnection);
    }

    CostRoom grow(HttpConnection*, const HttpRequestHead&, qint64, qint64, bool) override
    {
        return CostRoom::granted;
    }
    void released(HttpConnection*, const HttpRequestHead&, qint64) override { ++released_; }
    void queuedChanged(qint64 delta) override { queued += delta; }
};

// True when there was something to read.
bool drain(int descriptor)
{
    char chunk[65536];
    bool got = false;
    while (::recv(descriptor, chunk, sizeof chunk, MSG_DONTWAIT) > 0)
        got = true;
    return got;
}

void sendAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(descriptor, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent <= 0)
            return; // the reader is paused or gone: the rest is not taken
        bytes.remove_prefix(std::size_t(sent));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "http_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;

    const std::uint8_t flags = data[0];
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 0;
    const int peer = pair[1];
    const bool peerReads = (flags & 1) == 0;

    FuzzHandler handler;
    handler.answerLater = (flags & 4) != 0;
    handler.admitLater = (flags & 8) != 0;
    bool closed = false;
    // Time-outs far longer than a run: what is tested here is the reading, not the clock.
    auto* connection = new HttpConnection(new StreamSocket(pair[0]), handler, HttpTimeouts{60000, 60000});
    QObject::connect(connection, &HttpConnection::closed, [&closed] { closed = true; });

    // Up to four rounds of the event loop, ended early once a round finds nothing to do (no
    // event, nothing for the peer to read): an input then costs what its reading costs,
    // not a fixed count of idle rounds.
    const auto turn = [&] {
        bool busy = false;
        for (int i = 0; i < 4; ++i) {
            busy = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            if (peerReads)
                busy = drain(peer) || busy;
            if (!closed && connection->bufferedBytes() > kHeldLimit)
                fault("the connection holds more than its limits allow");
            if (!busy)
                break;
        }
        return busy;
    };
    constexpr std::string_view separator = "|~|";
    for (int pieces = 0; pieces < 64 && !input.empty(); ++pieces) {
        const std::size_t at = input.find(separator);
        sendAll(peer, input.substr(0, at));
        input = at == std::string_view::npos ? std::string_view() : input.substr(at + separator.size());
        turn();
    }
    if ((flags & 2) != 0)
        ::shutdown(peer, SHUT_WR);
    for (int i = 0; i < 16 && !closed; ++i)
        if (!turn())
            break;

    delete connection;
    ::close(peer);
    if (handler.admitted != handler.released_)
        fault("an admitted body was never released");
    if (handler.queued != 0)
        fault("the replies counted as queued outlive their connection");
    return 0;
}
