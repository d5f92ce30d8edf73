#pragma once

#include "data/json/json_util.h"
#include "data/sync/push_limits.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace rurevuru::server {

class ReplySpool;
class SpooledBody;

// One request as the service sees it, whatever carried it (the HTTP front, or a test).
struct ServiceRequest
{
    QByteArray method;      // "GET", "POST", ...
    bool inApi = false;     // the path lies under the API root
    QString endpoint;       // the path below the API root, e.g. "ping"
    QByteArray query;       // as sent, without the "?"
    QByteArray bearerToken; // the token of "Authorization: Bearer ...", empty when none
    QByteArray body;
    QString peer; // the address the request came from, empty when unknown
    // Asked with the size of a large reply before it is made: false when replies waiting
    // for their clients leave no room for it now, and it is answered "busy" unmade. Empty:
    // no limit.
    std::function<bool(qint64)> roomForReply;
    // Where a large reply that is not given room in memory is written out instead, to go to
    // its client a piece at a time. None: such a reply is answered "busy".
    ReplySpool* replySpool = nullptr;
};

// One reply: a status, its content type and the body.
struct ServiceReply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int retryAfterSeconds = 0; // sent as Retry-After when above 0

    ServiceReply retryingAfter(std::int64_t seconds) &&
    {
        retryAfterSeconds = int(std::clamp<std::int64_t>(seconds, 1, 24 * 60 * 60));
        return std::move(*this);
    }
    // When set, the body is this file's, and `body` is empty.
    std::shared_ptr<const SpooledBody> spooled = {};

    static ServiceReply json(int status, const Json& body)
    {
        ServiceReply reply;
        reply.status = status;
        reply.body = QByteArray::fromStdString(json::dumpCompact(body));
        return reply;
    }
    static ServiceReply ok(const Json& members = Json::object());
    static ServiceReply failure(int status, const char* error)
    {
        return json(status, Json{{"ok", false}, {"error", error}});
    }
};

inline ServiceReply ServiceReply::ok(const Json& members)
{
    Json body = Json{{"ok", true}};
    for (const auto& [key, value] : members.items())
        body[key] = value;
    return json(200, body);
}

// Replies every caller shares.
inline constexpr const char* kPleaseLogIn = "Please log in.";
inline constexpr const char* kServerBusy = "The server is busy. Try again in a moment.";
inline constexpr qsizetype kMaxBodyBytes = push_limits::maxBodyBytes;
// What a request to any endpoint but the push may carry: nothing else needs more, and most
// need no account, so anyone can send them.
inline constexpr qsizetype kMaxSmallBodyBytes = 64 * 1024;
// What a request that stores a row without a sign-in may carry: feedback of the longest
// message the program lets one write (4,000 characters, each escaped at worst), a login
// or an e-mail address and a name.
inline constexpr qsizetype kMaxFeedbackBodyBytes = 32 * 1024;
inline constexpr qsizetype kMaxFormBodyBytes = 4 * 1024;

inline qsizetype maxBodyBytesFor(const QString& endpoint)
{
    if (endpoint == QLatin1String("push"))
        return kMaxBodyBytes;
    if (endpoint == QLatin1String("feedback"))
        return kMaxFeedbackBodyBytes;
    if (endpoint == QLatin1String("forgot") || endpoint == QLatin1String("waitlist"))
        return kMaxFormBodyBytes;
    return kMaxSmallBodyBytes;
}

} // namespace rurevuru::server
