/*
 * Turns calls on the service's JSON interface into HTTP exchanges and their outcomes into futures.
 * A call builds its URL and headers, then goes through startCall or, for replies that can be
 * large, startCallDecodedAside, which start a RemoteRequest and settle a promise with what a
 * converter returns or throws. Most converters go through envelopeOf, which picks transportMessage
 * or unwrap by the kind of outcome and takes the session token out of the error text. Converters
 * capture copies of what they need, so a call does not depend on the client that began it. A
 * session, when set, gets each started request to track.
 */
#include "data/remote/remote_api.h"

#include "data/json/json_input.h"
#include "data/remote/login_result.h"
#include "data/remote/request_session.h"

#include <QPromise>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace rurevuru {

namespace {

const QString kRequestFailed = QStringLiteral("Request failed.");
const QString kNotJson = QStringLiteral("The server did not return JSON. Check the API base URL.");
const QString kPleaseLogIn = QStringLiteral("Please log in.");
const QString kNoSession = QStringLiteral("Login did not return a session.");

using Arrived = decltype(RemoteOptions::arrived);

// Hands the reading of an exchange's reply on: at once, unless a test holds it.
void handOn(const Arrived& arrived, const QUrl& url, std::function<void()> read)
{
    // The hook receives the reading as a closure and may run it later or not at all; until it
    // runs, the future stays unfinished.
    if (arrived)
        arrived(url, std::move(read));
    else
        read();
}

// Starts one exchange and settles the future with what `convert` makes of its outcome;
// whatever `convert` throws becomes the future's failure.
template <class T, class Convert>
QFuture<T> startCall(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                     RemoteTimeouts timeouts, const RemoteOptions& options, RequestSession* session,
                     Convert convert, std::function<void()> sent = {})
{
    // Shared because QPromise can only be moved, while the completion handler and the closure
    // given to handOn are stored in std::function, which needs copyable captures.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    // Read before the request is moved away: inside the argument list below, the order of the move
    // and of this read would not be fixed.
    const QUrl url = request.url();
    RemoteRequest* started = RemoteRequest::start(
        std::move(request), verb, body, timeouts,
        [promise, convert = std::move(convert), arrived = options.arrived, url](const HttpOutcome& outcome) {
            // The outcome is captured by value, since the reading may be held until after the
            // reference passed to this handler has gone.
            handOn(arrived, url, [promise, convert, outcome] {
                try {
                    // A void call has no result to add; its converter is run only for what it may
                    // throw.
                    if constexpr (std::is_void_v<T>)
                        convert(outcome);
                    else
                        promise->addResult(convert(outcome));
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                // Needed after a failure as well as after a result: watchers and continuations
                // wait for the finish, and a promise destroyed without it would cancel the future.
                promise->finish();
            });
        },
        options.timers, std::move(sent));
    if (session != nullptr)
        session->track(started);
    return future;
}

// As startCall, for a reply that can be a whole account: `convert` (the parse of its body and
// all) runs on a worker, so that the interface thread goes on answering meanwhile. The future
// finishes on that worker, holding the value or what `convert` threw; a continuation or
// watcher given a context hears of it on the context's thread.
template <class Convert>
QFuture<Json> startCallDecodedAside(QNetworkRequest request, const QByteArray& verb, RemoteTimeouts timeouts,
                                    const RemoteOptions& options, RequestSession* session, Convert convert)
{
    auto promise = std::make_shared<QPromise<Json>>();
    QFuture<Json> future = promise->future();
    promise->start();
    const QUrl url = request.url();
    RemoteRequest* started = RemoteRequest::start(
        std::move(request), verb, {}, timeouts,
        [promise, convert = std::move(convert), arrived = options.arrived, url](const HttpOutcome& outcome) {
            // Owns copies of the converter and the outcome, because the worker may still be
            // reading when the network callback has returned. It catches what the converter
            // throws, so a failed parse ends in the future and not in the worker's own discarded
            // one.
            const auto decode = [promise, convert, outcome] {
                try {
                    promise->addResult(convert(outcome));
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            };
            // The hook comes before the hop to a worker, so a held reply is not even parsed until
            // it is let go.
            handOn(arrived, url, [decode] {
                try {
                    (void)QtConcurrent::run(decode);
                } catch (...) {
                    // No worker could be had: read it here rather than lose the reply.
                    decode();
                }
            });
        },
        options.timers);
    if (session != nullptr)
        session->track(started);
    return future;
}

// The body as JSON when the reply says it is JSON and it parses; nothing otherwise. A
// reply comes from outside: it is read within the limits of any document from there, and
// `problem` (when given) names the one it went past.
std::optional<Json> decodedBody(const QByteArray& contentType, const QByteArray& body,
                                std::string* problem = nullptr)
{
    // A body of another type, such as an HTML error page, is not parsed at all and leaves
    // `problem` untouched, so callers can tell it from a document that went past a limit.
    if (!RemoteApi::isJsonContentType(contentType))
        return std::nullopt;
    // A view of the body's own bytes, which spares a copy of a large reply; it is valid only while
    // `body` is unchanged.
    const std::string_view text(body.constData(), static_cast<size_t>(body.size()));
    return json::tryParse(text, json::inputLimits(text.size()), problem);
}

// For replies already known to be failures: an object without a usable "error" still gives a
// message fit to show.
QString errorTextOf(const Json& object)
{
    const Json& error = json::member(object, "error");
    return error.is_null() ? kRequestFailed : json::textOf(error);
}

// The entry a refused push names, when its reply names one.
std::optional<PushRefused> refusalOf(const HttpOutcome& outcome, const QString& token)
{
    // Yields nothing for a reply that is not JSON, is not an object or names no entry; pushEncoded
    // then falls back to the ordinary failure.
    const std::optional<Json> decoded = decodedBody(outcome.contentType, outcome.body);
    if (!decoded || !decoded->is_object())
        return std::nullopt;
    const Json& entry = json::member(*decoded, "entry");
    const Json& list = json::member(entry, "list");
    const Json& uuid = json::member(entry, "uuid");
    // "uuid" wins when both are present; "id" is read only when "uuid" is null. An entry with "id"
    // 7 and no "uuid" is thus named by the text of 7.
    const Json& key = uuid.is_null() ? json::member(entry, "id") : uuid;
    if (!list.is_string() || !(key.is_string() || key.is_number()))
        return std::nullopt;
    QString text = errorTextOf(*decoded);
    // Done here because a PushRefused is thrown past envelopeOf, where the other push failures
    // lose the token.
    if (!token.isEmpty())
        text.replace(token, QStringLiteral("[token]"));
    return PushRefused(text, json::textOf(list), json::textOf(key).trimmed());
}

} // namespace

RemoteApi::RemoteApi(QString baseUrl, QString token, RemoteOptions options)
    : m_baseUrl(std::move(baseUrl)), m_token(std::move(token)), m_options(options)
{}

RemoteApi RemoteApi::forEnv(ApiEnv env, QString token, const SiteRoots& roots, RemoteOptions options)
{
    return RemoteApi(ApiConfig::apiRoot(env, roots), std::move(token), options);
}

// Accepts "application/json; charset=utf-8", "text/json" and suffixed types such as
// "application/problem+json", in either case of letters. Refuses "text/html", "application/jsonp"
// and an empty header.
bool RemoteApi::isJsonContentType(const QByteArray& contentType)
{
    // One per thread: large replies are read on workers.
    static thread_local const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(application|text)/([\w.+-]*\+)?json\s*(;.*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(QString::fromLatin1(contentType)).hasMatch();
}

Json RemoteApi::unwrap(int status, const QByteArray& contentType, const QByteArray& body)
{
    // Filled only when the text went past a reading limit. That is tested first, since the decoded
    // value is empty then too and the user would otherwise be told that the server did not return
    // JSON.
    std::string overLimit;
    std::optional<Json> decoded = decodedBody(contentType, body, &overLimit);
    if (!overLimit.empty())
        throw AuthException(
            QStringLiteral("The server's reply cannot be read: %1.").arg(QString::fromStdString(overLimit)));
    // Comes before the status check, so a 404 with an HTML page reports that the reply is not JSON
    // and not the generic failure. A JSON array or bare value is refused as well.
    if (!decoded || !decoded->is_object())
        throw AuthException(kNotJson);
    // Moved, not copied: a pull's reply is the whole account.
    Json envelope = std::move(*decoded);
    // An error status fails whatever "ok" says; a status of 399 or less goes on to the "ok" check.
    if (status > 399)
        throw AuthException(errorTextOf(envelope));
    const Json& ok = json::member(envelope, "ok");
    // Only an explicit false is a failure. An envelope with no "ok", or with one that is not a
    // boolean, passes.
    if (ok.is_boolean() && !ok.get<bool>())
        throw AuthException(errorTextOf(envelope));
    return envelope;
}

QString RemoteApi::transportMessage(const HttpOutcome& outcome, const QString& apiRoot)
{
    // With a status a reply did arrive, and the server's own "error" text tells more than the
    // network's description. Unlike errorTextOf, a missing "error" does not end in the generic
    // text here but falls through to the description below.
    if (outcome.status > 0) {
        const std::optional<Json> decoded = decodedBody(outcome.contentType, outcome.body);
        if (decoded && decoded->is_object() && !json::member(*decoded, "error").is_null())
            return json::textOf(json::member(*decoded, "error"));
    }
    // Only failures to connect name the address and give a hint; a stalled upload or reply, or a
    // 503 without an "error", uses the description of the outcome.
    if (outcome.failure == HttpOutcome::Failure::unreachable ||
        outcome.failure == HttpOutcome::Failure::connectTimeout) {
        const QString hint = apiRoot.contains(QLatin1String("127.0.0.1"))
                                 ? QStringLiteral("Start the local server: ./run, or scripts/server start.")
                                 : QStringLiteral("Check your network.");
        return QStringLiteral("Could not reach ") + apiRoot + QStringLiteral(". ") + hint;
    }
    return outcome.description.isEmpty() ? kRequestFailed : outcome.description;
}

QNetworkRequest RemoteApi::client(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    // Without a token no Authorization header is sent at all, as for a sign-in made before there
    // is a session.
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    return request;
}

QUrl RemoteApi::urlOf(const QString& path, const QByteArray& encodedQuery) const
{
    // Base and path are joined as they stand, so the base must end in "/" and the path must not
    // begin with one: "api/" and "ping" give "api/ping".
    QByteArray encoded = QUrl(m_baseUrl + path).toEncoded();
    // Added after the encoding, because the query comes in already encoded; passing it through
    // QUrl's text parsing could change its escapes.
    if (!encodedQuery.isEmpty())
        encoded += '?' + encodedQuery;
    return QUrl::fromEncoded(encoded);
}

// A server (or a proxy) that echoes the request back must not put the session token into a
// message that is shown on screen or written to the developer log.
static AuthException withoutToken(const AuthException& failure, const QString& token)
{
    // The empty token must be ruled out first: every text contains the empty string, and replacing
    // it would put the marker between all the characters. The return is by value as a plain
    // AuthException, so a derived failure passed through here loses its type.
    if (token.isEmpty() || !failure.message.contains(token))
        return failure;
    QString message = failure.message;
    message.replace(token, QStringLiteral("[token]"));
    return AuthException(message);
}

Json RemoteApi::envelopeOf(const HttpOutcome& outcome) const
{
    try {
        // A status of 500 or more is treated like a broken exchange, so a proxy's HTML error page
        // gives the network's description and not the complaint about JSON.
        if (outcome.failure != HttpOutcome::Failure::none || outcome.status >= 500)
            throw AuthException(transportMessage(outcome, m_baseUrl));
        return unwrap(outcome.status, outcome.contentType, outcome.body);
    } catch (const AuthException& failure) {
        // Both sources of failure above throw inside this try, so neither message leaves with the
        // token in it.
        throw withoutToken(failure, m_token);
    }
}

QFuture<Json> RemoteApi::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                              RemoteTimeouts timeouts, std::function<void()> sent) const
{
    // The converter holds a copy of the client, including its share of the session, for as long as
    // the request keeps its handler.
    return startCall<Json>(
        client(url), verb, body, timeouts, m_options, m_session.get(),
        [self = *this](const HttpOutcome& outcome) { return self.envelopeOf(outcome); }, std::move(sent));
}

QFuture<Json> RemoteApi::get(const QString& path) const
{
    return send("GET", urlOf(path), {}, m_options.standard);
}

QFuture<Json> RemoteApi::post(const QString& path, const Json& body) const
{
    return send("POST", urlOf(path), QByteArray::fromStdString(json::dumpCompact(body)), m_options.standard);
}

QFuture<Json> RemoteApi::ping() const
{
    return get(QStringLiteral("ping"));
}

QFuture<LocalUser> RemoteApi::me() const
{
    return startCall<LocalUser>(client(urlOf(QStringLiteral("me"))), "GET", {}, m_options.standard, m_options,
                                m_session.get(), [self = *this](const HttpOutcome& outcome) {
                                    // Kept in a named local because `user` refers into it.
                                    const Json envelope = self.envelopeOf(outcome);
                                    const Json& user = json::member(envelope, "user");
                                    // The exchange succeeded but names no user; this is the one
                                    // case in which this converter itself asks for a new sign-in.
                                    if (!user.is_object())
                                        throw AuthException(kPleaseLogIn);
                                    try {
                                        return LocalUser::fromJson(user);
                                    } catch (const RecordTypeError&) {
                                        // Not a sign that the session is over: keep it apart from "Please log
                                        // in."
                                        throw AuthException(kRequestFailed);
                                    }
                                });
}

QFuture<LoginResult> RemoteApi::login(const QString& login, const QString& password) const
{
    Json body = Json::object();
    body["login"] = login.toStdString();
    body["password"] = password.toStdString();
    return startCall<LoginResult>(client(urlOf(QStringLiteral("login"))), "POST",
                                  QByteArray::fromStdString(json::dumpCompact(body)), m_options.standard,
                                  m_options, m_session.get(), [self = *this](const HttpOutcome& outcome) {
                                      const Json envelope = self.envelopeOf(outcome);
                                      LoginResult result;
                                      const Json& env = json::member(envelope, "env");
                                      // Optional: anything but an object leaves the empty object
                                      // that LoginResult starts with, and the sign-in still
                                      // succeeds.
                                      if (env.is_object())
                                          result.env = env;
                                      const Json& token = json::member(envelope, "token");
                                      result.token = token.is_null() ? QString() : json::textOf(token);
                                      const Json& user = json::member(envelope, "user");
                                      // A session needs both a token and a user. A reply with only
                                      // one of them fails, so no half-filled result reaches the
                                      // caller.
                                      if (result.token.isEmpty() || !user.is_object())
                                          throw AuthException(kNoSession);
                                      try {
                                          result.user = LocalUser::fromJson(user);
                                      } catch (const RecordTypeError&) {
                                          // Translated so that handlers attached for AuthException
                                          // hear of a malformed user record too.
                                          throw AuthException(kNoSession);
                                      }
                                      return result;
                                  });
}

QFuture<void> RemoteApi::logout() const
{
    // The converter ignores the outcome, so an unreachable server or an error status still
    // finishes the future normally. The body "{}" is an empty JSON object, not an empty body, so
    // the exchange has a sending phase.
    return startCall<void>(client(urlOf(QStringLiteral("logout"))), "POST", "{}", m_options.standard,
                           m_options, m_session.get(), [](const HttpOutcome&) {});
}

QFuture<Json> RemoteApi::forgot(const QString& login) const
{
    Json body = Json::object();
    body["login"] = login.toStdString();
    return post(QStringLiteral("forgot"), body);
}

QFuture<Json> RemoteApi::waitlist(const QString& email, const QString& name) const
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["name"] = name.toStdString();
    return post(QStringLiteral("waitlist"), body);
}

QFuture<Json> RemoteApi::sendFeedback(const QString& category, const QString& message,
                                      const QString& pageUrl) const
{
    Json body = Json::object();
    body["category"] = category.toStdString();
    body["message"] = message.toStdString();
    body["page_url"] = pageUrl.toStdString();
    return post(QStringLiteral("feedback"), body);
}

QFuture<Json> RemoteApi::clientVersion() const
{
    return get(QStringLiteral("version"));
}

QFuture<Json> RemoteApi::push(const Json& payload) const
{
    // Takes the ordinary path: a 400 or 408 fails here as a plain AuthException. Callers that need
    // PushRefused or PushTooSlow must use pushEncoded.
    return post(QStringLiteral("push"), payload);
}

QFuture<Json> RemoteApi::pushEncoded(const QByteArray& body, std::function<void()> sent) const
{
    return startCall<Json>(
        client(urlOf(QStringLiteral("push"))), "POST", body, m_options.standard, m_options, m_session.get(),
        [self = *this](const HttpOutcome& outcome) {
            // Tried before envelopeOf, which would turn the same 400 into a plain failure and lose
            // the entry's list and key.
            if (outcome.failure == HttpOutcome::Failure::none && outcome.status == 400)
                if (std::optional<PushRefused> refused = refusalOf(outcome, self.m_token))
                    throw *refused;
            if (outcome.failure == HttpOutcome::Failure::none && outcome.status == 408) {
                try {
                    // Called for its exception: with status 408 each path through unwrap throws,
                    // and the message caught has already lost the token. Only the type is changed,
                    // so the caller can try a smaller push.
                    self.envelopeOf(outcome);
                } catch (const AuthException& failure) {
                    throw PushTooSlow(failure.message);
                }
            }
            return self.envelopeOf(outcome);
        },
        std::move(sent));
}

QFuture<Json> RemoteApi::pull(std::function<void(Json&)> prepare) const
{
    // The converter runs on a worker, on its own copy of the client, so it does not touch the
    // caller's object from there.
    return startCallDecodedAside(client(urlOf(QStringLiteral("pull"))), "GET", m_options.standard, m_options,
                                 m_session.get(),
                                 [self = *this, prepare = std::move(prepare)](const HttpOutcome& outcome) {
                                     Json snapshot = self.envelopeOf(outcome);
                                     // Runs before the result is added to the promise, so watchers
                                     // see only the prepared account. If it throws, the future
                                     // fails and the account is dropped.
                                     if (prepare)
                                         prepare(snapshot);
                                     return snapshot;
                                 });
}

QFuture<Json> RemoteApi::catalogPull(const QString& revision) const
{
    // An empty revision sends no query at all, not an empty "revision=".
    const QByteArray query =
        revision.isEmpty() ? QByteArray() : "revision=" + ApiConfig::formEncode(revision);
    // Uses the catalog limits: 15 seconds to connect by default and none on sending, as this GET
    // has no body and the clock goes from connecting straight to receiving.
    return startCallDecodedAside(
        client(urlOf(QStringLiteral("catalog"), query)), "GET", m_options.catalog, m_options, m_session.get(),
        [self = *this](const HttpOutcome& outcome) { return self.envelopeOf(outcome); });
}

QUrl RemoteApi::attachmentUrl(const QString& imageId) const
{
    // The identifier is encoded here because urlOf appends a query exactly as given.
    return urlOf(QStringLiteral("attachment"), "id=" + ApiConfig::formEncode(imageId));
}

QFuture<QByteArray> RemoteApi::attachment(const QString& imageId) const
{
    // A picture request carries the credentials only: its reply is not JSON.
    QNetworkRequest request(attachmentUrl(imageId));
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    // Does not use envelopeOf, which would refuse picture bytes as not being JSON; the checks
    // below follow its order and remove the token themselves.
    return startCall<QByteArray>(
        std::move(request), "GET", {}, m_options.standard, m_options, m_session.get(),
        [root = m_baseUrl, token = m_token](const HttpOutcome& outcome) {
            if (outcome.failure != HttpOutcome::Failure::none || outcome.status >= 500)
                throw withoutToken(AuthException(transportMessage(outcome, root)), token);
            if (outcome.status > 399) {
                // Only a refusal is looked at as JSON. A 404 with an HTML page therefore gives the
                // generic failure here, where unwrap would report that the reply is not JSON.
                const std::optional<Json> decoded = decodedBody(outcome.contentType, outcome.body);
                throw withoutToken(
                    AuthException(decoded && decoded->is_object() ? errorTextOf(*decoded) : kRequestFailed),
                    token);
            }
            // Returned without a look at its content type; an empty body is an empty result, not a
            // failure.
            return outcome.body;
        });
}

} // namespace rurevuru
