#pragma once

#include "data/json/json_fwd.h"
#include "data/remote/api_config.h"
#include "data/remote/remote_request.h"
#include "data/store/models.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace rurevuru {

class RequestSession;
struct LoginResult; // data/remote/login_result.h

// Limits of the two kinds of client: every endpoint but the catalog, and the catalog,
// whose reply can be large and whose request body is empty.
struct RemoteOptions
{
    RemoteTimeouts standard{std::chrono::seconds(8), std::chrono::seconds(180), std::chrono::seconds(180)};
    RemoteTimeouts catalog{std::chrono::seconds(15), std::chrono::milliseconds(0), std::chrono::seconds(180)};
    // The HEAD probes of the downloads page.
    RemoteTimeouts probe{std::chrono::seconds(4), std::chrono::milliseconds(0), std::chrono::seconds(4)};
    // What the limits run on: the system's timers when none are given. Tests hand in timers
    // they move themselves, so that a limit elapses without waiting it out.
    TimerSource* timers = nullptr;
    // Run on the calling thread once an exchange has ended, with what reads its reply and
    // hands the result on; none: handed on at once. A test holds it to end a session after
    // the reply arrived and before anyone heard of it, where an abort comes too late.
    std::function<void(const QUrl& url, std::function<void()> handOn)> arrived;
};

// A push the server refused whole for one entry it named (HTTP 400 with "entry": its list
// and its "uuid" or "id"): nothing of the push was stored. `key` is the entry's key in the
// form PushSync::rowKey gives.
class PushRefused : public AuthException
{
public:
    PushRefused(const QString& text, QString list, QString key)
        : AuthException(text), list(std::move(list)), key(std::move(key))
    {}

    QString list;
    QString key;
};

// A push whose body the server took too slowly (HTTP 408): a smaller one may go through.
class PushTooSlow : public AuthException
{
public:
    using AuthException::AuthException;
};

// The client of the service's JSON interface. A plain value: make one for a use and
// drop it; each call is one request on a client of its own, and a call keeps running
// after the RemoteApi that started it is gone.
//
// Every call returns a QFuture that finishes on the calling thread, from the event loop,
// except pull and catalogPull, whose replies can be a whole account: they are read on a
// worker and finish there (attach handlers with a context, as below, to hear of them on it).
// A failed call holds an AuthException whose message is meant for the user and never
// holds the session token. Attach handlers with then(context, ...) and
// onFailed(context, [](const AuthException&) {...}); with Qt 6.4 a continuation whose
// context is destroyed first never runs, so use a context that outlives the call or
// guard the captures with QPointer.
class RemoteApi
{
public:
    explicit RemoteApi(QString baseUrl, QString token = {}, RemoteOptions options = {});
    static RemoteApi forEnv(ApiEnv env, QString token = {}, const SiteRoots& roots = SiteRoots::builtIn(),
                            RemoteOptions options = {});

    const QString& baseUrl() const { return m_baseUrl; }

    // The calls made from here on are started for the session: its end aborts them.
    void setSession(std::shared_ptr<RequestSession> session) { m_session = std::move(session); }

    QFuture<Json> ping() const;
    QFuture<LocalUser> me() const;
    QFuture<LoginResult> login(const QString& login, const QString& password) const;
    QFuture<void> logout() const; // never fails
    QFuture<Json> forgot(const QString& login) const;
    QFuture<Json> waitlist(const QString& email, const QString& name) const;
    QFuture<Json> sendFeedback(const QString& category, const QString& message, const QString& pageUrl) const;
    QFuture<Json> clientVersion() const;
    QFuture<Json> push(const Json& payload) const;
    // A push whose payload is already encoded (PushSync::encodePayload). `sent` runs on
    // this thread once the request has gone out, unless the exchange ended first. A refusal
    // that names one entry fails with PushRefused.
    QFuture<Json> pushEncoded(const QByteArray& body, std::function<void()> sent = {}) const;
    // `prepare`, when given, runs on the worker that read the reply, on the account it holds,
    // before anyone else sees it.
    QFuture<Json> pull(std::function<void(Json&)> prepare = {}) const;
    QFuture<Json> catalogPull(const QString& revision) const;

    // A picture held by the server, by its identifier: the raw bytes of the reply.
    QFuture<QByteArray> attachment(const QString& imageId) const;
    QUrl attachmentUrl(const QString& imageId) const;

    // One request whose reply goes through unwrap.
    QFuture<Json> get(const QString& path) const;
    QFuture<Json> post(const QString& path, const Json& body) const;

    // The reading of a reply that arrived with a status below 500: the envelope, or an
    // AuthException.
    static Json unwrap(int status, const QByteArray& contentType, const QByteArray& body);
    // The message of a failed exchange (no connection, a time-out, a status of 500 or more).
    static QString transportMessage(const HttpOutcome& outcome, const QString& apiRoot);
    static bool isJsonContentType(const QByteArray& contentType);

private:
    QNetworkRequest client(const QUrl& url) const;
    QUrl urlOf(const QString& path, const QByteArray& encodedQuery = {}) const;
    QFuture<Json> send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                       RemoteTimeouts timeouts, std::function<void()> sent = {}) const;
    Json envelopeOf(const HttpOutcome& outcome) const;

    QString m_baseUrl;
    QString m_token;
    RemoteOptions m_options;
    std::shared_ptr<RequestSession> m_session;
};

} // namespace rurevuru
