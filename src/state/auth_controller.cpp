#include "state/auth_controller.h"

#include "data/store/app_database.h"
#include "data/store/futures.h"
#include "data/catalog/kept_catalog.h"
#include "data/session/session_token_store.h"
#include "data/sync/sync_controller.h"
#include "data/backup/unsent_changes.h"
#include "platform/dev_log.h"
#include "platform/timer_source.h"
#include "state/backup_offer_controller.h"
#include "state/cached_account.h"
#include "state/mobile_prefs.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/unsent_changes_backup.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace rurevuru {

namespace {

const QString kUserKey = QStringLiteral("auth_user_json");
const QString kEnvKey = QStringLiteral("api_env");
const QString kRevisionKey = QStringLiteral("catalog_revision");

using VoidPromise = std::shared_ptr<QPromise<void>>;

VoidPromise startedPromise()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

void fail(const VoidPromise& promise, const std::exception_ptr& failure)
{
    promise->setException(failure);
    promise->finish();
}

// Runs next once the future has settled, whatever its outcome.
template <typename T, typename Next> void afterwards(QFuture<T> future, QObject* context, Next next)
{
    futures::whenSettled(
        future, context, [next](auto&&...) mutable { next(); },
        [next](const std::exception_ptr&) mutable { next(); });
}

// Settles the promise as the future settles.
void forward(QFuture<void> future, QObject* context, const VoidPromise& promise)
{
    futures::whenSettled(
        future, context, [promise] { promise->finish(); },
        [promise](const std::exception_ptr& failure) { fail(promise, failure); });
}

// As futures::whenSettled, for a reply that can be a whole account (read on a worker by the
// server client): its document is moved out of the future instead of copied, and let go of on
// a worker once `ok` is done with it, since taking a large tree apart costs about as much as
// copying it.
template <typename Ok, typename Fail>
void whenPulled(QFuture<Json> future, QObject* context, Ok ok, Fail fail)
{
    futures::onSettled(std::move(future), context,
                       [ok = std::move(ok), fail = std::move(fail)](QFuture<Json> settled) mutable {
                           std::optional<Json> reply;
                           std::exception_ptr failure;
                           try {
                               settled.waitForFinished();
                               if (settled.isCanceled() || settled.resultCount() < 1)
                                   failure = std::make_exception_ptr(
                                       AuthException(QStringLiteral("Request failed.")));
                               else
                                   reply = settled.takeResult();
                           } catch (...) {
                               failure = std::current_exception();
                           }
                           try {
                               if (failure)
                                   fail(failure);
                               else
                                   ok(std::as_const(*reply));
                           } catch (const std::exception& error) {
                               qWarning("Unhandled failure after a pull: %s", error.what());
                           } catch (...) {
                               qWarning("Unhandled failure after a pull");
                           }
                           if (!reply)
                               return;
                           try {
                               (void)QtConcurrent::run([doomed = std::move(*reply)] {});
                           } catch (...) {
                               // Let go of here, then.
                           }
                       });
}

// A value read as text; nothing when it is missing or null.
std::optional<QString> textMember(const Json& object, const char* key)
{
    const Json& value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

// Offered back once this account signs in again, until brought back or dismissed. The file
// is written whatever happens here: the sign-in page names it too.
void rememberBackup(AppDatabase& db, DevLog& log, const QString& path)
{
    try {
        BackupOfferController::remember(db, path, unsent_changes::signedInAccount(db));
    } catch (...) {
        log.write(QStringLiteral("The backup of unsent changes will not be offered after sign-in"),
                  futures::failureText(std::current_exception()));
    }
}

} // namespace

struct AuthController::LogInRun
{
    QPromise<void> promise;
    ApiEnv env = ApiEnv::production;
    std::optional<LocalUser> cached;
    LoginResult result;
    bool tokenWritten = false;
};

AuthController::AuthController(StateContainer& container)
    : m_container(container), m_db(container.read(databaseProvider).get()),
      m_seams(container.read(sessionSeamsProvider)), m_sync(container.read(syncControllerProvider).get()),
      m_pullTimer(m_seams.timers().periodic())
{
    // Made before the session, so the server choice outlives it.
    container.read(apiEnvProvider);
    m_sync.onPushed = [this] { return pullOnly(); };
    SyncController* sync = &m_sync;
    onDispose([this, sync] {
        stopPeriodicPull();
        sync->onPushed = nullptr;
    });
    restore();
}

AuthController::~AuthController() = default;

std::optional<LocalUser> AuthController::user() const
{
    return state().hasData() ? state().data() : std::nullopt;
}

bool AuthController::pullTimerActive() const
{
    return m_pullTimer->isActive();
}

bool AuthController::sessionExpired(const std::exception_ptr& failure)
{
    const std::optional<QString> message = futures::authMessage(failure);
    return message && message->toLower().contains(QLatin1String("please log in"));
}

std::optional<Json> AuthController::appearanceOf(const Json& snapshot)
{
    const Json& user = json::member(snapshot, "user");
    const Json& appearance = json::member(user, "appearance");
    if (user.is_object() && appearance.is_object())
        return appearance;
    return std::nullopt;
}

std::optional<Json> AuthController::pinsTimerOf(const Json& snapshot)
{
    const Json& top = json::member(snapshot, "pins_timer");
    if (top.is_object())
        return top;
    if (const std::optional<Json> appearance = appearanceOf(snapshot)) {
        const Json& inner = json::member(*appearance, "pins_timer");
        if (inner.is_object())
            return inner;
    }
    return std::nullopt;
}

// --- Restore ---

void AuthController::restore()
{
    QFuture<QString> token;
    try {
        token = readSessionToken(m_seams.tokens(), m_db);
    } catch (...) {
        token = futures::ready(QString());
    }
    futures::whenSettled(
        token, this, [this](const QString& stored) { restoreWithToken(stored); },
        [this](const std::exception_ptr&) { restoreWithToken(QString()); });
}

void AuthController::restoreWithToken(const QString& token)
{
    if (token.isEmpty()) {
        stopPeriodicPull();
        endRestore(std::nullopt);
        return;
    }
    ApiEnv env = ApiEnv::production;
    QFuture<LocalUser> me;
    try {
        env = storedEnv();
        me = api(env, token).me();
    } catch (...) {
        restoreFailed(std::current_exception());
        return;
    }
    futures::whenSettled(
        me, this,
        [this, env, token](const LocalUser& user) {
            try {
                m_db.setSetting(kUserKey, json::dumpCompactQ(user.toJson()));
            } catch (...) {
                restoreFailed(std::current_exception());
                return;
            }
            afterwards(syncAccount(env, token, true), this, [this, user] {
                m_sync.flushWhenOnline();
                startPeriodicPull();
                endRestore(user);
            });
        },
        [this](const std::exception_ptr& failure) { restoreFailed(failure); });
}

void AuthController::restoreFailed(const std::exception_ptr& failure)
{
    if (sessionExpired(failure)) {
        m_lastSessionEnd = SessionEnd::endedByServer;
        const bool backedUp = backUpUnsentChanges();
        afterwards(clearSession(!backedUp), this, [this] { endRestore(std::nullopt); });
        return;
    }
    // Offline, or the server could not answer: work as the cached account.
    m_sync.flushWhenOnline();
    startPeriodicPull();
    endRestore(cachedUser());
}

void AuthController::endRestore(std::optional<LocalUser> user)
{
    m_restoring = false;
    setUser(std::move(user));
}

// --- Sign-in and sign-out ---

QFuture<void> AuthController::logIn(const QString& login, const QString& password)
{
    auto run = std::make_shared<LogInRun>();
    run->promise.start();
    QFuture<void> result = run->promise.future();
    // Sign-ins run one after another: a second one asked for while the first still runs
    // (Enter pressed again) starts once the first has settled, so the session that stays
    // is the last one asked for, whole, never a mix of two.
    const QFuture<void> previous = m_lastLogIn;
    m_lastLogIn = result;
    if (previous.isValid() && !previous.isFinished()) {
        afterwards(previous, this, [this, run, login, password] { startLogIn(run, login, password); });
        return result;
    }
    startLogIn(run, login, password);
    return result;
}

void AuthController::startLogIn(const std::shared_ptr<LogInRun>& run, const QString& login,
                                const QString& password)
{
    QFuture<LoginResult> request;
    try {
        run->env = currentEnv();
        run->cached = cachedUser();
        request = api(run->env).login(login.trimmed(), password);
    } catch (...) {
        failLogIn(run, std::current_exception());
        return;
    }
    futures::whenSettled(
        request, this,
        [this, run](const LoginResult& accepted) {
            run->result = accepted;
            acceptedByServer(run);
        },
        [this, run](const std::exception_ptr& failure) { failLogIn(run, failure); });
}

void AuthController::acceptedByServer(const std::shared_ptr<LogInRun>& run)
{
    try {
        m_db.setSetting(kEnvKey, ApiConfig::nameOf(run->env));
    } catch (...) {
        failLogIn(run, std::current_exception());
        return;
    }
    if (run->cached && run->cached->uuid == run->result.user.uuid) {
        finishLogIn(run);
        return;
    }
    auto clearThenFinish = [this, run] {
        // The other account's homebrew and favourites exist only here; they wait in its kept
        // file, and a sign-in that cannot write it keeps them by not going on.
        if (run->cached && !keepCatalogOf(run->cached->uuid)) {
            failLogIn(run, std::make_exception_ptr(AuthException(
                               QStringLiteral("The homebrew entries and favorites of the account signed in "
                                              "before could not be kept, so nothing was changed."))));
            return;
        }
        // What the flush could not send (no token for it, no server, or set aside) goes into
        // the backup offered at that account's next sign-in; without it, nothing is cleared.
        if (run->cached)
            m_lastSessionEnd = SessionEnd::otherAccountSignedIn;
        if (!backUpUnsentChanges()) {
            m_unsentChangesKept = false; // the sign-in's own error says it
            failLogIn(run, std::make_exception_ptr(AuthException(
                               QStringLiteral("Changes of the account signed in before have not reached the "
                                              "server and could not be saved in a backup, so nothing was "
                                              "changed."))));
            return;
        }
        try {
            m_db.clearAccountData();
        } catch (...) {
            // Another account's rows must never reach this account's server.
            failLogIn(run, std::current_exception());
            return;
        }
        restoreKeptCatalog(run->result.user.uuid);
        finishLogIn(run);
    };
    if (!run->cached) {
        clearThenFinish();
        return;
    }
    // The other account's waiting changes go out with its own token before they are removed.
    QFuture<void> flushed;
    try {
        flushed = m_sync.flush();
    } catch (...) {
        flushed = futures::done();
    }
    afterwards(flushed, this, clearThenFinish);
}

void AuthController::finishLogIn(const std::shared_ptr<LogInRun>& run)
{
    const QString token = run->result.token;
    const LocalUser user = run->result.user;
    QFuture<void> saved;
    try {
        run->tokenWritten = true;
        saved = saveSession(token, user);
    } catch (...) {
        failLogIn(run, std::current_exception());
        return;
    }
    afterwards(saved, this, [this, run, token, user] {
        afterwards(syncAccount(run->env, token, true), this, [this, run, user] {
            setUser(user);
            run->promise.finish();
        });
    });
}

void AuthController::failLogIn(const std::shared_ptr<LogInRun>& run, const std::exception_ptr& failure)
{
    // A session that could not be stored whole is not kept half-way.
    if (run->tokenWritten)
        m_seams.tokens().erase();
    std::exception_ptr reported = failure;
    if (!futures::authMessage(failure))
        reported = std::make_exception_ptr(AuthException(futures::failureText(failure)));
    run->promise.setException(reported);
    run->promise.finish();
}

QFuture<void> AuthController::logOut()
{
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    auto clearAndFinish = [this, promise] {
        // Changes the flush could not send wait in a backup offered at the next sign-in;
        // without one, the account's data stays and the sign-in page says so.
        m_lastSessionEnd = SessionEnd::loggedOut;
        const bool backedUp = backUpUnsentChanges();
        afterwards(clearSession(!backedUp), this, [this, promise] {
            setUser(std::nullopt);
            promise->finish();
        });
    };
    QFuture<void> flushed;
    try {
        flushed = m_sync.flush();
    } catch (...) {
        flushed = futures::done();
    }
    afterwards(flushed, this, [this, clearAndFinish] {
        futures::whenSettled(
            m_seams.tokens().read(), this,
            [this, clearAndFinish](const QString& token) {
                if (token.isEmpty()) {
                    clearAndFinish();
                    return;
                }
                QFuture<void> out;
                try {
                    out = api(currentEnv(), token).logout();
                } catch (...) {
                    out = futures::done();
                }
                afterwards(out, this, clearAndFinish);
            },
            [clearAndFinish](const std::exception_ptr&) { clearAndFinish(); });
    });
    return result;
}

QFuture<Json> AuthController::forgotPassword(const QString& login)
{
    try {
        return api(currentEnv()).forgot(login.trimmed());
    } catch (...) {
        return futures::failed<Json>(std::current_exception());
    }
}

QFuture<void> AuthController::joinWaitlist(const QString& email, const QString& name)
{
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    QFuture<Json> request;
    try {
        request = api(currentEnv()).waitlist(email.trimmed(), name.trimmed());
    } catch (...) {
        fail(promise, std::current_exception());
        return result;
    }
    futures::whenSettled(
        request, this, [promise](const Json&) { promise->finish(); },
        [promise](const std::exception_ptr& failure) { fail(promise, failure); });
    return result;
}

// --- Account pulls ---

QFuture<void> AuthController::syncAccount(ApiEnv env, const QString& token, bool catalogs)
{
    if (m_syncing)
        return futures::done();
    m_syncing = true;
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    QFuture<void> flushed;
    try {
        flushed = m_sync.flush();
    } catch (...) {
        flushed = futures::done();
    }
    // The flush's own pull finds `syncing` set and leaves the pulling to this one.
    afterwards(flushed, this, [this, env, token, catalogs, promise] {
        forward(pullAndApply(env, token, catalogs), this, promise);
    });
    return result;
}

QFuture<void> AuthController::pullOnly()
{
    if (m_syncing)
        return futures::done();
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    futures::whenSettled(
        m_seams.tokens().read(), this,
        [this, promise](const QString& token) {
            if (token.isEmpty() || m_syncing) {
                promise->finish();
                return;
            }
            ApiEnv env = ApiEnv::production;
            try {
                env = storedEnv();
            } catch (...) {
                fail(promise, std::current_exception());
                return;
            }
            m_syncing = true;
            forward(pullAndApply(env, token, false), this, promise);
        },
        [promise](const std::exception_ptr& failure) { fail(promise, failure); });
    return result;
}

QFuture<void> AuthController::refreshFromServer()
{
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    futures::whenSettled(
        m_seams.tokens().read(), this,
        [this, promise](const QString& token) {
            ApiEnv env = ApiEnv::production;
            try {
                if (token.isEmpty())
                    throw std::runtime_error("signed out");
                env = storedEnv();
            } catch (...) {
                promise->finish();
                return;
            }
            afterwards(syncAccount(env, token, false), this, [promise] { promise->finish(); });
        },
        [promise](const std::exception_ptr&) { promise->finish(); });
    return result;
}

QFuture<void> AuthController::pullAndApply(ApiEnv env, const QString& token, bool catalogs)
{
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    auto failed = [this, promise](const std::exception_ptr& failure) {
        m_syncing = false;
        fail(promise, failure);
    };
    std::optional<RemoteApi> remote;
    QFuture<Json> pulled;
    try {
        remote = api(env, token);
        pulled = remote->pull();
    } catch (...) {
        failed(std::current_exception());
        return result;
    }
    whenPulled(
        pulled, this,
        [this, promise, failed, token, catalogs, remote = *remote](const Json& snapshot) {
            try {
                applyPull(snapshot, token);
            } catch (...) {
                failed(std::current_exception());
                return;
            }
            if (!catalogs) {
                m_syncing = false;
                promise->finish();
                return;
            }
            afterwards(pullCatalogs(remote), this, [this, promise] {
                m_syncing = false;
                promise->finish();
            });
        },
        failed);
    return result;
}

void AuthController::applyPull(const Json& snapshot, const QString& token)
{
    m_db.applyRemotePull(snapshot);
    // A preference changed here and not yet pushed is newer than the server's copy: taking
    // the server's would undo it, and the queued push would then send the undone value.
    const std::optional<Json> appearance = appearanceOf(snapshot);
    if (appearance && !appearanceQueued())
        applyAppearance(*appearance);
    m_container.read(pinsTimerProvider).applyRemote(pinsTimerOf(snapshot));
    const Json& pulledUser = json::member(snapshot, "user");
    if (pulledUser.is_object()) {
        const LocalUser user = LocalUser::fromJson(pulledUser, m_db.clock());
        saveSession(token, user);
        // While the restore runs the value stays loading; the restore's end sets it.
        if (!m_restoring)
            setUser(user);
    }
}

QFuture<void> AuthController::pullCatalogs(const RemoteApi& remote)
{
    QFuture<Json> pulled;
    try {
        pulled = remote.catalogPull(m_db.getSetting(kRevisionKey, QString()));
    } catch (...) {
        return futures::done();
    }
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    whenPulled(
        pulled, this,
        [this, promise](const Json& reply) {
            try {
                m_db.applyCatalogPull(reply);
            } catch (...) {
                // The catalog is pulled again, from the old revision, with the next account pull.
            }
            promise->finish();
        },
        [promise](const std::exception_ptr&) { promise->finish(); });
    return result;
}

bool AuthController::appearanceQueued()
{
    const std::vector<RowMap> rows = m_db.pendingOutbox();
    return std::any_of(rows.begin(), rows.end(), [](const RowMap& row) {
        return columnOf(row, "entity_type").textForm().trimmed().toLower() == u"appearance";
    });
}

void AuthController::applyAppearance(const Json& appearance)
{
    const auto lower = [&appearance](const char* key, const char* fallback) {
        return textMember(appearance, key).value_or(QString::fromLatin1(fallback)).toLower();
    };

    const QString theme = lower("theme", "system");
    const ThemeMode mode = theme == u"light"  ? ThemeMode::light
                           : theme == u"dark" ? ThemeMode::dark
                                              : ThemeMode::system;
    m_container.read(themeModeProvider).setMode(mode, true);

    const std::optional<QString> color = textMember(appearance, "theme_color");
    const QString hex = color ? *color : textMember(appearance, "color").value_or(QString());
    m_container.read(themeColorProvider).setHex(hex.trimmed(), true);

    m_container.read(localeProvider).setLocale(lower("locale", "en"), true);
    m_container.read(playModeProvider).setEnabled(lower("sheet_mode", "default") == u"mobile", true);
    m_container.read(sidebarCollapsedProvider)
        .setCollapsed(lower("sidebar", "expanded") == u"collapsed", true);

    const Json& mobile = json::member(appearance, "mobile");
    if (mobile.is_object())
        m_container.read(mobilePrefsProvider).applyRemote(MobilePrefs::fromJson(mobile));
}

// --- Session storage ---

QFuture<void> AuthController::saveSession(const QString& token, const LocalUser& user)
{
    QFuture<void> written = m_seams.tokens().write(token);
    m_db.setSetting(kUserKey, json::dumpCompactQ(user.toJson()));
    m_db.setSessionUser();
    return written;
}

// Clearing the account's data (the server ended the session, sign-out, another account
// signing in) would drop what was never pushed; a copy goes first. False when there were
// such changes and no copy could be written.
bool AuthController::backUpUnsentChanges()
{
    m_unsentChangesKept = false;
    // Read before the clear: the cached account is the one whose changes these are.
    const std::optional<LocalUser> account = cachedUser();
    m_unsentChangesAccount = !account                              ? QString()
                             : !account->email.trimmed().isEmpty() ? account->email.trimmed()
                                                                   : account->displayName();
    try {
        if ((m_unsentChangesBackup = unsent_changes_backup::writeIfUnsent(m_db, m_seams.log()))) {
            m_seams.log().write(
                QStringLiteral("Changes not yet sent were saved to ") + *m_unsentChangesBackup, QString());
            rememberBackup(m_db, m_seams.log(), *m_unsentChangesBackup);
        }
        return true;
    } catch (...) {
        m_unsentChangesKept = true;
        m_seams.log().write(QStringLiteral("Changes not yet sent could not be saved; the local data stays"),
                            futures::failureText(std::current_exception()));
        return false;
    }
}

bool AuthController::keepCatalogOf(const QString& accountUuid)
{
    try {
        kept_catalog::save(m_db, accountUuid);
        return true;
    } catch (...) {
        m_seams.log().write(QStringLiteral("Homebrew entries and favorites could not be kept"),
                            futures::failureText(std::current_exception()));
        return false;
    }
}

void AuthController::restoreKeptCatalog(const QString& accountUuid)
{
    try {
        kept_catalog::restore(m_db, accountUuid);
    } catch (...) {
        // The file stays for the next sign-in.
        m_seams.log().write(QStringLiteral("Kept homebrew entries and favorites could not be put back"),
                            futures::failureText(std::current_exception()));
    }
}

QFuture<void> AuthController::clearSession(bool keepData)
{
    stopPeriodicPull();
    // Each step runs even when one before it failed: the token goes in any case.
    QString failure;
    try {
        // Without their kept copy, the homebrew entries and favourites would be gone for
        // good: the data then stays, as it does when the unsent changes found no backup.
        if (const std::optional<LocalUser> account = cachedUser(); account && !keepData)
            keepData = !keepCatalogOf(account->uuid);
        if (!keepData)
            m_db.clearAccountData();
    } catch (...) {
        failure = futures::failureText(std::current_exception());
    }
    QFuture<void> erased = m_seams.tokens().erase();
    try {
        // Kept data stays the cached account's: its next sign-in keeps it and sends what
        // waits, and another account's sign-in backs it up for it first.
        if (!keepData)
            m_db.setSetting(kUserKey, QString());
        m_db.logOut();
    } catch (...) {
        if (failure.isEmpty())
            failure = futures::failureText(std::current_exception());
    }
    if (!failure.isEmpty())
        m_seams.log().write(QStringLiteral("Sign-out could not clear the local data"), failure);
    return erased;
}

bool hasCachedAccount(AppDatabase& db)
{
    try {
        const std::optional<Json> stored = json::tryParse(db.getSetting(kUserKey, QString()));
        return stored && stored->is_object();
    } catch (...) {
        return false;
    }
}

std::optional<LocalUser> AuthController::cachedUser()
{
    try {
        const std::optional<Json> stored = json::tryParse(m_db.getSetting(kUserKey, QString()));
        if (!stored || !stored->is_object())
            return std::nullopt;
        return LocalUser::fromJson(*stored, m_db.clock());
    } catch (...) {
        return std::nullopt;
    }
}

ApiEnv AuthController::storedEnv()
{
    const QString stored = m_db.getSetting(kEnvKey, QString());
    return stored.isEmpty() ? ApiEnv::production : ApiConfig::parse(stored);
}

ApiEnv AuthController::currentEnv()
{
    return m_container.read(apiEnvProvider).get();
}

RemoteApi AuthController::api(ApiEnv env, const QString& token) const
{
    return RemoteApi::forEnv(env, token, m_seams.siteRoots(), m_seams.remoteOptions());
}

void AuthController::startPeriodicPull()
{
    m_pullTimer->stop();
    m_pullTimer->start(pullInterval, [this] {
        try {
            refreshFromServer();
        } catch (...) {
            // The next tick tries again.
        }
    });
}

void AuthController::stopPeriodicPull()
{
    m_pullTimer->stop();
}

void AuthController::setUser(std::optional<LocalUser> user)
{
    deliverData(std::move(user));
}

} // namespace rurevuru

#include "moc_auth_controller.cpp"
