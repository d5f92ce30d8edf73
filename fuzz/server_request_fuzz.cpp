// Arbitrary requests to the local server's service over memory storage. An input is one
// or more requests separated by "\n====\n"; each begins with a byte that picks the
// endpoint, the method and whose token goes with it, followed by the body (which is also
// the query of a GET). Every JSON reply must be one object whose "ok" is false exactly for
// an error status, and the account's pull must keep working whatever was pushed: after
// each request that may change what a pull reads (a push, accepted or not, or a sign-out),
// the owner's pull must succeed; after each accepted push, both
// accounts' pulls (the owner's, and the other's, who may have been shared a sheet) must
// read through the client's unwrap and apply into a fresh store.
#include "data/remote/remote_api.h"
#include "fuzz_store.h"
#include "server/memory_storage.h"
#include "server/service.h"

#include <QCoreApplication>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace rurevuru;
using namespace rurevuru::server;

[[noreturn]] void fault(const char* what, const ServiceReply& reply)
{
    std::fprintf(stderr, "server request fault: %s (status %d): %.300s\n", what, reply.status,
                 reply.body.constData());
    std::abort();
}

constexpr std::array<const char*, 16> kEndpoints = {
    "ping",   "version",  "me",       "pull", "catalog", "attachment", "login", "logout",
    "forgot", "waitlist", "feedback", "push", "push",    "push",       "pull",  "nothing"};
constexpr std::array<const char*, 6> kPostEndpoints = {"login",    "logout",   "forgot",
                                                       "waitlist", "feedback", "push"};

bool isPost(std::string_view endpoint)
{
    for (const char* post : kPostEndpoints)
        if (endpoint == post)
            return true;
    return false;
}

void check(const ServiceReply& reply)
{
    if (reply.contentType != "application/json")
        return;
    const std::optional<Json> body = json::tryParse(reply.body.toStdString());
    if (!body || !body->is_object())
        fault("a JSON reply that is not one object", reply);
    if ((json::member(*body, "ok") == false) != (reply.status >= 400))
        fault("ok and the status disagree", reply);
}

// The two accounts and their sessions, made once: each input starts from a copy of this
// storage instead of signing the accounts up again, which cost more than most inputs.
struct Accounts
{
    MemoryStorage storage;
    AccountRecord owner;
    AccountRecord other;
    QByteArray ownerToken;
    QByteArray otherToken;

    Accounts()
    {
        Service service{storage, ServiceConfig{QStringLiteral("http://127.0.0.1:1/r"), 1}};
        owner = service.addAccount(QStringLiteral("a@example.test"), QStringLiteral("alice"),
                                   QStringLiteral("pw"));
        other =
            service.addAccount(QStringLiteral("b@example.test"), QStringLiteral("bob"), QStringLiteral("pw"));
        ownerToken = service.openSession(owner.uuid);
        otherToken = service.openSession(other.uuid);
    }
};

const Accounts& accounts()
{
    static const auto* made = new Accounts; // never destroyed, as the fuzzer ends
    return *made;
}

struct Rig
{
    MemoryStorage storage = accounts().storage;
    Service service{storage, ServiceConfig{QStringLiteral("http://127.0.0.1:1/r"), 1}};
    const AccountRecord& owner = accounts().owner;
    const QByteArray& ownerToken = accounts().ownerToken;
    const QByteArray& otherToken = accounts().otherToken;
};

ServiceReply pullOf(Rig& rig, const QByteArray& token)
{
    ServiceRequest pull;
    pull.method = "GET";
    pull.inApi = true;
    pull.endpoint = QStringLiteral("pull");
    pull.bearerToken = token;
    return rig.service.handle(pull);
}

// The client's store, one for the whole run: opening and seeding one cost far more than
// the requests of an input, and a pull replaces every table of the account it holds.
rurevuru::fuzz::FuzzStore& clientStore()
{
    static auto* store = new rurevuru::fuzz::FuzzStore; // never destroyed, as the fuzzer ends
    return *store;
}

// The client's own reading of a pull, into a store of its own.
void expectClientReads(const ServiceReply& pulled)
{
    try {
        const Json snapshot = RemoteApi::unwrap(pulled.status, pulled.contentType, pulled.body);
        clientStore().db.applyRemotePull(snapshot);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "client could not read: %s\n", failure.what());
        fault("a pull the client cannot apply", pulled);
    }
}

// Whatever the owner pushed, the owner's next pull is whole.
void expectOwnerPulls(Rig& rig)
{
    const ServiceReply pulled = pullOf(rig, rig.ownerToken);
    check(pulled);
    if (pulled.status != 200 && pulled.status != 401)
        fault("the pull failed", pulled);
}

void runOne(Rig& rig, std::string_view segment)
{
    if (segment.empty())
        return;
    const auto control = static_cast<unsigned char>(segment.front());
    const QByteArray payload(segment.data() + 1, static_cast<qsizetype>(segment.size() - 1));
    ServiceRequest request;
    const std::string_view endpoint = kEndpoints[control & 0x0f];
    const bool post = isPost(endpoint) != ((control & 0x10) != 0);
    request.method = post ? "POST" : "GET";
    request.inApi = true;
    request.endpoint = QString::fromLatin1(endpoint.data(), static_cast<qsizetype>(endpoint.size()));
    const std::array<QByteArray, 4> tokens = {QByteArray(), rig.ownerToken, rig.otherToken, payload.left(43)};
    request.bearerToken = tokens[(control >> 5) & 0x03];
    request.body = payload;
    request.query = post ? QByteArray() : payload;
    const ServiceReply reply = rig.service.handle(request);
    check(reply);
    // A GET is answered in a read transaction, and the other POSTs store nothing a pull
    // reads: the pull after them would only repeat the last one.
    if (!post || (endpoint != "push" && endpoint != "logout"))
        return;
    expectOwnerPulls(rig);
    if (request.endpoint != QLatin1String("push") || reply.status != 200)
        return;
    for (const QByteArray& token : {rig.ownerToken, rig.otherToken}) {
        const ServiceReply readBack = pullOf(rig, token);
        if (readBack.status == 200)
            expectClientReads(readBack);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "server_request_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    Rig rig;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view separator = "\n====\n";
    for (int count = 0; count < 16 && !input.empty(); ++count) {
        const std::size_t at = input.find(separator);
        runOne(rig, input.substr(0, at));
        input = at == std::string_view::npos ? std::string_view() : input.substr(at + separator.size());
    }
    return 0;
}
