/*
 * Answers the server's requests against the storage: handle checks path, method and size,
 * guardedCall picks the transaction and turns exceptions into replies, and dispatch or
 * dispatchPost runs the endpoint. Apart from ping, version and login, the endpoints run inside a
 * transaction opened for them; login opens its own, because checking a password must not hold one.
 * Slow work such as parsing, hashing and searching for unused pictures is kept outside the write
 * transaction. The public methods after attachment are called directly rather than through a
 * request and open their own transactions.
 */
#include "service.h"

#include "data/json/json_input.h"
#include "data/remote/app_update.h"
#include "data/sync/push_limits.h"
#include "platform/clock.h"
#include "platform/uuid_source.h"
#include "push_checks.h"
#include "push_handler.h"
#include "reply_spool.h"
#include "snapshot_builder.h"

#include <QScopeGuard>
#include <QUrlQuery>
#include <array>

namespace rurevuru::server {

namespace {

// An endpoint and the one method it takes; handle refuses any other with 405, HEAD on a GET
// endpoint excepted.
struct Route
{
    const char* endpoint;
    const char* method;
};

constexpr std::array<Route, 12> kRoutes = {{{"ping", "GET"},
                                            {"version", "GET"},
                                            {"me", "GET"},
                                            {"pull", "GET"},
                                            {"catalog", "GET"},
                                            {"attachment", "GET"},
                                            {"login", "POST"},
                                            {"logout", "POST"},
                                            {"forgot", "POST"},
                                            {"waitlist", "POST"},
                                            {"feedback", "POST"},
                                            {"push", "POST"}}};

// A JSON null reads as an empty string, so the emptiness checks of the endpoints cover it.
QString textOf(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

QString queryValue(const QByteArray& rawQuery, const QString& key)
{
    // Form encoding: "+" is a space.
    QByteArray query = rawQuery;
    // Done before the percent decoding, so that an encoded plus survives: "a+b%2Bc" reads as "a
    // b+c".
    query.replace('+', ' ');
    return QUrlQuery(QString::fromLatin1(query)).queryItemValue(key, QUrl::FullyDecoded);
}

ServiceReply pleaseLogIn()
{
    return ServiceReply::failure(401, kPleaseLogIn);
}

Json defaultVersionReply()
{
    return Json{{"ok", true},
                {"version", AppVersion::current.toStdString()},
                {"apps_path", "apps.php"},
                {"downloads", Json{{"windows", Json{{"available", false}, {"url", ""}}}}}};
}

// Runs `work` in one storage transaction; any failure undoes all of its writes.
template <typename Work> auto inTransaction(Storage& storage, Work work, bool forWriting = true)
{
    // Outside the try block: a transaction that failed to begin is not rolled back, while a commit
    // that fails is.
    storage.begin(forWriting);
    try {
        // The result is held until the commit has succeeded, so `work` has to return something;
        // callers with nothing to tell return 0.
        auto result = work();
        storage.commit();
        return result;
    } catch (...) {
        storage.rollback();
        throw;
    }
}

} // namespace

Service::Service(Storage& storage, ServiceConfig config, const Clock* clock, UuidSource* uuids)
    : m_storage(storage), m_config(std::move(config)), m_version(defaultVersionReply())
{
    // A clock or id source passed in is only pointed to and must outlive the service; one left
    // null is made and owned here.
    if (clock == nullptr)
        m_ownClock = std::make_unique<SystemClock>();
    if (uuids == nullptr)
        m_ownUuids = std::make_unique<SystemUuidSource>();
    m_clock = clock ? clock : m_ownClock.get();
    m_uuids = uuids ? uuids : m_ownUuids.get();
    // Services given the same throttle count failed sign-ins together; without one, this service
    // counts alone.
    if (!m_config.throttle)
        m_config.throttle = std::make_shared<SignInThrottle>();
    if (!m_config.submissions)
        m_config.submissions = std::make_shared<SubmissionLimit>();
}

Service::~Service() = default;

ServiceReply Service::handle(const ServiceRequest& request)
{
    if (!request.inApi)
        return ServiceReply{404, "text/html; charset=utf-8",
                            "<!DOCTYPE html><html><body><h1>Not Found</h1></body></html>"};
    const Route* route = nullptr;
    // kRoutes is the gate for every endpoint: a name not listed gets 404 here, before any storage
    // is touched, so a new endpoint needs a row there as well as a branch below.
    for (const Route& candidate : kRoutes)
        if (request.endpoint == QLatin1String(candidate.endpoint))
            route = &candidate;
    if (route == nullptr)
        return ServiceReply::failure(404, "Not found.");
    // A HEAD is answered as its GET; whoever carries the reply leaves the body out.
    const QByteArray method = request.method == "HEAD" ? QByteArray("GET") : request.method;
    // Compared after the mapping above: HEAD passes for pull, while HEAD for login becomes GET and
    // is refused.
    if (method != route->method)
        return ServiceReply::failure(405, "Method not allowed.");
    if (request.body.size() > maxBodyBytesFor(request.endpoint))
        return ServiceReply::failure(413, "The request is too large.");
    if (method == request.method)
        return guardedCall(request);
    // dispatch tests for the text "GET", so it is handed a copy with the method replaced.
    ServiceRequest asGet = request;
    asGet.method = method;
    return guardedCall(asGet);
}

ServiceReply Service::guardedCall(const ServiceRequest& request)
{
    // Nothing stored is needed to answer these, so they answer whatever the storage's state.
    if (request.endpoint == QLatin1String("ping") || request.endpoint == QLatin1String("version"))
        return dispatch(request);
    try {
        // The password check takes long: it runs outside of any transaction.
        if (request.endpoint == QLatin1String("login"))
            return login(request);
        if (request.method == "POST")
            return post(request);
        // One read transaction covers the session check and the answer, so both see the same state
        // of the storage.
        return inTransaction(
            m_storage, [&] { return dispatch(request); }, false);
    } catch (const StorageError& error) {
        switch (error.kind()) {
        case StorageError::Kind::busy:
            return ServiceReply::failure(503, "The server is busy. Try again in a moment.");
        case StorageError::Kind::full:
            return ServiceReply::failure(507, "The server has no room left to store this.");
        case StorageError::Kind::readOnly:
            return ServiceReply::failure(503, "The server cannot store anything: its data folder cannot be "
                                              "written.");
        // Leaves the switch and ends at the 500 below, like any other exception; the cause is not
        // told to the client.
        case StorageError::Kind::other:
            break;
        }
    } catch (const std::exception&) {
    }
    return ServiceReply::failure(500, "The server could not complete the request.");
}

ServiceReply Service::dispatch(const ServiceRequest& request)
{
    const QString& endpoint = request.endpoint;
    if (request.method == "GET") {
        if (endpoint == QLatin1String("ping"))
            return ServiceReply::ok(Json{{"time", nowIso().toStdString()}});
        if (endpoint == QLatin1String("version"))
            return ServiceReply::json(200, m_version);
        if (endpoint == QLatin1String("me"))
            return me(request);
        if (endpoint == QLatin1String("pull"))
            return pull(request);
        if (endpoint == QLatin1String("catalog"))
            return catalog(request);
        // What is left is attachment, as handle lets only listed names through; a new GET endpoint
        // has to be tested before this line.
        return attachment(request);
    }
    return ServiceReply::failure(405, "Method not allowed.");
}

// A body is read before the write lock is taken: however long a large one takes, the
// other accounts' writes go on meanwhile.
ServiceReply Service::post(const ServiceRequest& request)
{
    // A view, not a copy: it points into the request's body, which stays in place until the reply
    // is made.
    const std::string_view text(request.body.constData(), std::size_t(request.body.size()));
    const bool isPush = request.endpoint == QLatin1String("push");
    // A push is read only for a caller with a session: parsing costs more than the check.
    if (isPush) {
        // This transaction ends before the parsing, so dispatchPost has to look the caller up
        // again.
        if (!inTransaction(
                m_storage, [&] { return caller(request).has_value(); }, false))
            return pleaseLogIn();
    }
    // Every POST carries one JSON object; the sign-out sends an empty one. A push's entries
    // are counted as it is read, and it is refused at the one too many.
    std::string overLimit;
    json::Limits limits = json::inputLimits(text.size());
    if (isPush)
        limits.maxEntries = std::size_t(push_limits::maxEntries);
    // A limit passed is told through overLimit, broken JSON by an empty result; the limit is
    // tested first so that its own message is the one sent.
    std::optional<Json> parsed = json::tryParse(text, limits, &overLimit);
    if (overLimit == json::tooManyEntries)
        return ServiceReply::failure(400, push_checks::tooManyEntries().c_str());
    if (!overLimit.empty())
        return ServiceReply::failure(400, ("The request cannot be read: " + overLimit + ".").c_str());
    if (!parsed || !parsed->is_object())
        return ServiceReply::failure(400, "The request is not a JSON object.");
    // The content is checked before the write transaction opens, so a push refused here stores
    // nothing.
    if (isPush)
        if (const std::optional<push_checks::Problem> problem = push_checks::problemOf(*parsed))
            return ServiceReply::json(400, problem->replyBody());
    // dispatchPost puts the account here when a push carried campaigns. If the transaction fails,
    // the exception passes the picture clean-up by.
    QString picturesOf;
    ServiceReply reply =
        inTransaction(m_storage, [&] { return dispatchPost(request, std::move(*parsed), &picturesOf); });
    if (!picturesOf.isEmpty())
        dropUnusedPictures(picturesOf);
    return reply;
}

// Read in a transaction of its own, in which no write waits; deleted in a short one, only
// when no push stored campaigns in between. A failure here leaves the pictures for the
// next push with campaigns to look at again: the push itself was stored.
void Service::dropUnusedPictures(const QString& userUuid)
{
    // Raised by unusedPictures and read by the guard below on every way out, an exception
    // included; m_readLarge is only ever set here, not cleared.
    std::int64_t bytesRead = 0;
    // The stored texts read stay with the worker's allocator, however small the push.
    const auto handBack = qScopeGuard([&] { m_readLarge = m_readLarge || bytesRead >= kLargeReadBytes; });
    try {
        std::int64_t revision = 0;
        std::optional<std::vector<QString>> unused;
        // Revision and list are read in one transaction, so both belong to the same state; only
        // then does comparing the revision later say anything about the list.
        inTransaction(
            m_storage,
            [&] {
                revision = PushHandler::campaignsRevision(m_storage, userUuid);
                unused = PushHandler::unusedPictures(m_storage, userUuid, &bytesRead);
                return 0;
            },
            false);
        if (!unused || unused->empty())
            return;
        // Comparing and deleting share one write transaction, so no push can store campaigns
        // between the two. If the revision was 7 when the list was read and is 8 now, nothing is
        // deleted.
        inTransaction(m_storage, [&] {
            if (PushHandler::campaignsRevision(m_storage, userUuid) == revision)
                for (const QString& id : *unused)
                    m_storage.deleteAttachment(id);
            return 0;
        });
    } catch (const std::exception&) {
    }
}

// Runs inside the write transaction that post opened, so a throw from any endpoint undoes its
// writes. Login never arrives here, and push is what remains after the four names tested.
ServiceReply Service::dispatchPost(const ServiceRequest& request, Json body, QString* picturesOf)
{
    const QString& endpoint = request.endpoint;
    if (endpoint == QLatin1String("logout"))
        return logout(request);
    if (endpoint == QLatin1String("forgot"))
        return forgot(request, body);
    if (endpoint == QLatin1String("waitlist"))
        return waitlist(request, body);
    if (endpoint == QLatin1String("feedback"))
        return feedback(request, body);
    // The session may have ended while the body was read.
    const std::optional<AccountRecord> account = caller(request);
    if (!account)
        return pleaseLogIn();
    // Only a campaign stored or deleted can leave a picture unused.
    if (const Json& campaigns = json::member(body, "campaigns"); campaigns.is_array() && !campaigns.empty())
        *picturesOf = account->uuid;
    // The campaigns are looked at before this, because run takes the body apart. The handler keeps
    // a reference to the account, which lives until the call is done.
    return ServiceReply::ok(Json{{"results", PushHandler(*this, *account).run(std::move(body))}});
}

// Resolves the bearer token to its account, inside the transaction of whoever calls it. Nothing
// comes back without a token, without a session for its hash, or when the session's account is not
// found; the endpoints that require a sign-in turn this into 401.
std::optional<AccountRecord> Service::caller(const ServiceRequest& request)
{
    if (request.bearerToken.isEmpty())
        return std::nullopt;
    const std::optional<SessionRecord> session =
        m_storage.session(credentials::tokenHash(request.bearerToken));
    if (!session)
        return std::nullopt;
    return m_storage.accountByUuid(session->userUuid);
}

QString Service::nowIso() const
{
    return m_clock->utcNow().toIso();
}

std::int64_t Service::nowMs() const
{
    return m_clock->utcNow().millisSinceEpoch();
}

// The account as its own client sees it; the password hash is left out.
Json Service::userJson(const AccountRecord& account) const
{
    return Json{{"id", account.id},
                {"uuid", account.uuid.toStdString()},
                {"email", account.email.toStdString()},
                {"username", account.username.toStdString()},
                {"created_at", account.createdAt.toStdString()}};
}

ServiceReply Service::me(const ServiceRequest& request)
{
    const std::optional<AccountRecord> account = caller(request);
    if (!account)
        return pleaseLogIn();
    return ServiceReply::ok(Json{{"user", userJson(*account)}});
}

// Any unknown name costs the same check as a wrong password, so the time of the answer
// does not tell which accounts exist. The check's cost is the iteration count alone, so a
// stored form that no password matches serves, and the first unknown name costs no more.
const QString& Service::unknownAccountHash()
{
    if (m_unknownAccountHash.isEmpty())
        m_unknownAccountHash = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                   .arg(m_config.passwordIterations)
                                   .arg(QString::fromLatin1(QByteArray(16, 'u').toBase64()),
                                        QString::fromLatin1(QByteArray(32, '\0').toBase64()));
    return m_unknownAccountHash;
}

// Looks the account up in one short transaction, checks the password in none, and stores the
// session in another. Callers who still have to wait are refused before the hash is computed, so
// they cost little.
ServiceReply Service::login(const ServiceRequest& request)
{
    const std::optional<Json> body =
        json::tryParse(std::string_view(request.body.constData(), request.body.size()));
    if (!body || !body->is_object())
        return ServiceReply::failure(400, "The request is not a JSON object.");
    const QString login = textOf(json::member(*body, "login")).trimmed();
    const QString password = textOf(json::member(*body, "password"));
    if (login.isEmpty() || password.isEmpty())
        return ServiceReply::failure(422, "Enter your login and your password.");
    const std::optional<AccountRecord> account = inTransaction(
        m_storage, [&] { return m_storage.accountByLogin(login); }, false);
    // An account is counted as one whichever of its names is typed.
    const QString key = account ? account->uuid : login;
    SignInThrottle& throttle = *m_config.throttle;
    if (const std::int64_t waitMs = throttle.waitMs(key, request.peer, nowMs()); waitMs > 0) {
        // Rounded up, so that nobody is told to come back too early: 1 ms and 1000 ms give 1
        // second, 1001 ms gives 2.
        const std::int64_t seconds = (waitMs + 999) / 1000;
        const std::string text = "Too many failed sign-ins. Try again in " + std::to_string(seconds) +
                                 (seconds == 1 ? " second." : " seconds.");
        return ServiceReply::failure(429, text.c_str()).retryingAfter(seconds);
    }
    // Runs for an unknown login as well; testing `account` first would answer those sooner.
    const bool matches =
        credentials::verifyPassword(password, account ? account->passwordHash : unknownAccountHash());
    // An unknown login and a wrong password are counted and answered alike.
    if (!account || !matches) {
        throttle.failed(key, request.peer, nowMs());
        return ServiceReply::failure(401, "Invalid email or password.");
    }
    throttle.succeeded(key);
    const QByteArray token = credentials::newToken();
    inTransaction(m_storage, [&] {
        // Only the hash is stored: the token itself leaves once, in the reply below, and cannot be
        // read back.
        m_storage.insertSession(credentials::tokenHash(token), SessionRecord{account->uuid, 0});
        return 0;
    });
    return ServiceReply::ok(Json{{"token", token.toStdString()},
                                 {"user", userJson(*account)},
                                 {"env", Json{{"site_root", m_config.siteRoot.toStdString()}}}});
}

ServiceReply Service::logout(const ServiceRequest& request)
{
    // Signing out without a token is answered ok as well, with nothing to delete.
    if (!request.bearerToken.isEmpty())
        m_storage.deleteSession(credentials::tokenHash(request.bearerToken));
    return ServiceReply::ok();
}

// Checked once the request is known to store a row, and counted then.
std::optional<ServiceReply> Service::overSubmissionLimit(const QString& kind, const ServiceRequest& request)
{
    const std::int64_t waitMs = m_config.submissions->take(kind, request.peer, nowMs());
    if (waitMs <= 0)
        return std::nullopt;
    // Both steps round up: 60001 ms become 61 seconds, told as 2 minutes, while the retry time
    // stays at 61 seconds.
    const std::int64_t seconds = (waitMs + 999) / 1000;
    const std::int64_t minutes = (seconds + 59) / 60;
    const std::string text = "Too many requests from this address. Try again in " + std::to_string(minutes) +
                             (minutes == 1 ? " minute." : " minutes.");
    return ServiceReply::failure(429, text.c_str()).retryingAfter(seconds);
}

ServiceReply Service::forgot(const ServiceRequest& request, const Json& body)
{
    const QString login = textOf(json::member(body, "login")).trimmed();
    if (login.isEmpty())
        return ServiceReply::failure(422, "Enter your email or username.");
    if (std::optional<ServiceReply> refused = overSubmissionLimit(QStringLiteral("reset"), request))
        return *refused;
    // The login is stored trimmed and is not looked up, so the answer is the same whether or not
    // an account has it.
    m_storage.insertSubmission(QStringLiteral("reset"), Json{{"login", login.toStdString()},
                                                             {"requested_at", nowIso().toStdString()}});
    return ServiceReply::ok(Json{{"message", "This server sends no mail. Ask the person who runs it to set a "
                                             "new password for your account."}});
}

ServiceReply Service::waitlist(const ServiceRequest& request, const Json& body)
{
    const QString email = textOf(json::member(body, "email")).trimmed();
    if (!email.contains(QLatin1Char('@')))
        return ServiceReply::failure(422, "Enter a valid email address.");
    // The waiting-list page translates this one word.
    if (m_storage.accountByLogin(email))
        return ServiceReply::failure(409, "exists");
    // Last of the checks, so an invalid or already registered address does not use up the peer's
    // allowance.
    if (std::optional<ServiceReply> refused = overSubmissionLimit(QStringLiteral("waitlist"), request))
        return *refused;
    m_storage.insertSubmission(QStringLiteral("waitlist"),
                               Json{{"email", email.toStdString()},
                                    {"name", textOf(json::member(body, "name")).trimmed().toStdString()},
                                    {"joined_at", nowIso().toStdString()}});
    return ServiceReply::ok(Json{{"message", "You are on the waiting list."}});
}

ServiceReply Service::feedback(const ServiceRequest& request, const Json& body)
{
    // Kept with its outer spaces; trimming serves only to refuse a blank message.
    const QString message = textOf(json::member(body, "message"));
    if (message.trimmed().isEmpty())
        return ServiceReply::failure(422, "Write a message first.");
    if (std::optional<ServiceReply> refused = overSubmissionLimit(QStringLiteral("feedback"), request))
        return *refused;
    // A session is not required: without one the message is stored with a null user_uuid.
    const std::optional<AccountRecord> account = caller(request);
    m_storage.insertSubmission(QStringLiteral("feedback"),
                               Json{{"category", textOf(json::member(body, "category")).toStdString()},
                                    {"message", message.toStdString()},
                                    {"page_url", textOf(json::member(body, "page_url")).toStdString()},
                                    {"user_uuid", account ? Json(account->uuid.toStdString()) : Json()},
                                    {"sent_at", nowIso().toStdString()}});
    return ServiceReply::ok();
}

ServiceReply Service::pull(const ServiceRequest& request)
{
    const std::optional<AccountRecord> account = caller(request);
    if (!account)
        return pleaseLogIn();
    // Held in memory until its client takes it when there is room for it there; written out
    // otherwise, and sent a piece at a time.
    ServiceReply reply;
    std::optional<ReplySpool::Writer> spooled;
    // writeReply asks for a sink with the reply's size, and gets nothing when there is room
    // neither in memory nor in the spool; then it reports failure and the client gets 503.
    const bool made =
        SnapshotBuilder(*this, *account).writeReply([&](qint64 size) -> std::optional<SnapshotBuilder::Sink> {
            // A request without the roomForReply callback has its reply made in memory whatever
            // the size.
            if (!request.roomForReply || request.roomForReply(size)) {
                reply.body.reserve(qsizetype(size)); // taken at once, never copied as it grows
                return [&reply](std::string_view bytes) {
                    reply.body.append(bytes.data(), qsizetype(bytes.size()));
                };
            }
            std::optional<ReplySpool::Writer> writer =
                request.replySpool ? request.replySpool->open(size, account->uuid) : std::nullopt;
            if (!writer)
                return std::nullopt;
            // The sink refers to `spooled`, so the writer is moved there first; it outlives the
            // sink, and if the building throws, its destructor gives the disk room back.
            spooled.emplace(std::move(*writer));
            return [&spooled](std::string_view bytes) { spooled->append(bytes); };
        });
    if (!made)
        return ServiceReply::failure(503, kServerBusy);
    // finish throws when the bytes written do not add up to the size announced; guardedCall makes
    // that a 500 instead of a broken body.
    if (spooled)
        reply.spooled = spooled->finish();
    return reply;
}

ServiceReply Service::catalog(const ServiceRequest& request)
{
    if (!caller(request))
        return pleaseLogIn();
    const CatalogRecord stored = m_storage.catalog().value_or(CatalogRecord{QStringLiteral("0")});
    const QString revision = queryValue(request.query, QStringLiteral("revision"));
    // A client that sends the stored revision, say seed-1, gets only the notice that nothing
    // changed; a request without a revision gets the whole catalog.
    if (!revision.isEmpty() && revision == stored.revision)
        return ServiceReply::ok(
            Json{{"unchanged", true}, {"catalog_revision", stored.revision.toStdString()}});
    return ServiceReply::ok(Json{{"catalog_revision", stored.revision.toStdString()},
                                 {"catalog_entries", stored.entries},
                                 {"catalog_favorites", stored.favorites}});
}

ServiceReply Service::attachment(const ServiceRequest& request)
{
    const std::optional<AccountRecord> account = caller(request);
    if (!account)
        return pleaseLogIn();
    // Another account's picture is answered like a missing one: its existence is not told.
    const std::optional<AttachmentRecord> stored =
        m_storage.attachment(queryValue(request.query, QStringLiteral("id")));
    if (!stored || stored->ownerUuid != account->uuid)
        return ServiceReply::failure(404, "Attachment not found.");
    return ServiceReply{200, stored->contentType, stored->bytes};
}

AccountRecord Service::addAccount(const QString& email, const QString& username, const QString& password)
{
    const QString trimmedEmail = email.trimmed();
    const QString trimmedName = username.trimmed();
    // A name with "@" is refused so that it cannot pass for someone's email, as one lookup serves
    // both.
    if (!trimmedEmail.contains(QLatin1Char('@')) || trimmedName.isEmpty() ||
        trimmedName.contains(QLatin1Char('@')))
        throw std::runtime_error("An account needs an email address and a name without \"@\".");
    // Hashed before the transaction: the write lock is not held for the long part.
    AccountRecord account;
    account.passwordHash = credentials::hashPassword(password, m_config.passwordIterations);
    return inTransaction(m_storage, [&] {
        // Both lookups share the write transaction with the insert, so two calls at once cannot
        // both find the name free.
        if (m_storage.accountByLogin(trimmedEmail) || m_storage.accountByLogin(trimmedName))
            throw std::runtime_error("An account with that email or name exists already.");
        account.uuid = m_uuids->newUuid();
        account.email = trimmedEmail;
        account.username = trimmedName;
        account.createdAt = nowIso();
        return m_storage.insertAccount(account);
    });
}

void Service::setPassword(const QString& login, const QString& password)
{
    // Hashed before the transaction for the same reason as in addAccount, even if the login then
    // proves unknown.
    const QString hash = credentials::hashPassword(password, m_config.passwordIterations);
    inTransaction(m_storage, [&] {
        const std::optional<AccountRecord> account = m_storage.accountByLogin(login.trimmed());
        if (!account)
            throw std::runtime_error("No account has that email or name.");
        m_storage.setPasswordHash(account->uuid, hash);
        // In the same transaction as the new hash: sessions opened under the old password end
        // exactly when it does.
        m_storage.deleteSessionsOf(account->uuid);
        return 0;
    });
}

// Makes a session without a password check or a look-up of the account: the caller answers for the
// uuid. The token is returned only after the commit, so its session is stored by then.
QByteArray Service::openSession(const QString& userUuid)
{
    return inTransaction(m_storage, [&] {
        const QByteArray token = credentials::newToken();
        m_storage.insertSession(credentials::tokenHash(token), SessionRecord{userUuid, 0});
        return token;
    });
}

void Service::endAllSessions()
{
    inTransaction(m_storage, [&] {
        m_storage.deleteSessionsOf(QString());
        return 0;
    });
}

void Service::setCatalog(const CatalogRecord& catalog)
{
    inTransaction(m_storage, [&] {
        m_storage.setCatalog(catalog);
        return 0;
    });
}

void Service::ensureCatalog(const CatalogRecord& catalog)
{
    // Test and write share one transaction, and a stored catalog is left alone, so calling this
    // again does not undo setCatalog.
    inTransaction(m_storage, [&] {
        if (!m_storage.catalog())
            m_storage.setCatalog(catalog);
        return 0;
    });
}

void Service::putAttachment(const QString& id, const QString& ownerUuid, const QByteArray& bytes,
                            const QByteArray& contentType)
{
    inTransaction(m_storage, [&] {
        m_storage.putAttachment(AttachmentRecord{id, ownerUuid, {}, contentType, bytes});
        return 0;
    });
}

std::optional<QString> Service::sessionAccount(const QByteArray& token)
{
    // A request holding nothing but the token lets caller decide here too, by the same rules as
    // for a client.
    ServiceRequest request;
    request.bearerToken = token;
    return inTransaction(
        m_storage,
        [&]() -> std::optional<QString> {
            const std::optional<AccountRecord> account = caller(request);
            return account ? std::optional<QString>(account->uuid) : std::nullopt;
        },
        /*forWriting=*/false);
}

Json Service::snapshotOf(const QString& userUuid)
{
    return inTransaction(m_storage, [&] {
        const std::optional<AccountRecord> account = m_storage.accountByUuid(userUuid);
        // An account that does not exist gives an empty object, not an error.
        return account ? SnapshotBuilder(*this, *account).build() : Json::object();
    });
}

} // namespace rurevuru::server
