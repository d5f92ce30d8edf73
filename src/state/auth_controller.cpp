#include "state/auth_controller.h"

#include "data/backup/unsent_changes.h"
#include "data/catalog/kept_catalog.h"
#include "data/remote/login_result.h"
#include "data/session/current_session.h"
#include "data/session/session_token_store.h"
#include "data/store/app_database.h"
#include "data/store/futures.h"
#include "data/sync/sync_controller.h"
#include "platform/dev_log.h"
#include "platform/timer_source.h"
#include "state/account_pulls.h"
#include "state/backup_offer_controller.h"
#include "state/cached_account.h"
#include "state/preference_providers.h"
#include "state/promise_steps.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/unsent_changes_backup.h"

#include <QPromise>

namespace rurevuru {

namespace {

const QString kUserKey = QStringLiteral("auth_user_json");

using steps::afterwards;
using steps::fail;
using steps::startedPromise;
using steps::VoidPromise;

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

// A periodic pull brings the signed-in account back as it was: delivering it again would have
// every screen that watches the session render for nothing.
bool showsAlready(const AsyncState<std::optional<LocalUser>>& state, const LocalUser& user)
{
    if (!state.hasData() || !state.data())
        return false;
    const LocalUser& shown = *state.data();
    return shown.id == user.id && shown.uuid == user.uuid && shown.email == user.email &&
           shown.username == user.username && shown.createdAt == user.createdAt;
}

bool storedAlready(AppDatabase& db, const LocalUser& user)
{
    return db.getSetting(kUserKey, QString()) == json::dumpCompactQ(user.toJson());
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
      m_session(container.read(currentSessionProvider).get()),
      m_pulls(std::make_unique<AccountPulls>(container,
                                             [this](const LocalUser& user, const QString& token) {
                                                 // The token is the stored one the pull was made with:
                                                 // the account as stored writes nothing.
                                                 if (!storedAlready(m_db, user))
                                                     saveSession(token, user);
                                                 // While the restore runs the value stays loading; the
                                                 // restore's end sets it.
                                                 if (!m_restoring && !showsAlready(state(), user))
                                                     setUser(user);
                                             })),
      m_pullTimer(m_seams.timers().periodic())
{
    // Made before the session, so the server choice outlives it.
    container.read(apiEnvProvider);
    AccountPulls* pulls = m_pulls.get();
    connect(pulls, &AccountPulls::snapshotApplied, this, &AuthController::accountPulled);
    m_sync.onPushed = [pulls] { return pulls->pullOnly(); };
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

QFuture<void> AuthController::refreshFromServer()
{
    return m_pulls->refresh();
}

bool AuthController::syncing() const
{
    return m_pulls->syncing();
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
    const Session session = m_session.current();
    try {
        env = AccountPulls::storedEnv(m_db);
        me = m_seams.api(env, token, session).me();
    } catch (...) {
        restoreFailed(std::current_exception());
        return;
    }
    // A restore that a Log out overtook leaves the value to it.
    futures::whenSettled(
        me, this,
        [this, env, token, session](const LocalUser& user) {
            if (session->ended()) {
                m_restoring = false;
                return;
            }
            try {
                m_db.setSetting(kUserKey, json::dumpCompactQ(user.toJson()));
            } catch (...) {
                restoreFailed(std::current_exception());
                return;
            }
            afterwards(m_pulls->syncAccount(env, token, true), this, [this, user, session] {
                if (session->ended()) {
                    m_restoring = false;
                    return;
                }
                m_sync.flushWhenOnline();
                startPeriodicPull();
                endRestore(user);
            });
        },
        [this, session](const std::exception_ptr& failure) {
            if (session->ended())
                m_restoring = false;
            else
                restoreFailed(failure);
        });
}

void AuthController::restoreFailed(const std::exception_ptr& failure)
{
    if (sessionExpired(failure)) {
        endSession();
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
        request = m_seams.api(run->env).login(login.trimmed(), password);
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
        AccountPulls::storeEnv(m_db, run->env);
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
        // Nothing started for the other account may write once its data is gone.
        endSession();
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
    const Session session = m_session.current();
    QFuture<void> saved;
    try {
        run->tokenWritten = true;
        saved = saveSession(token, user);
    } catch (...) {
        failLogIn(run, std::current_exception());
        return;
    }
    afterwards(saved, this, [this, run, token, user, session] {
        afterwards(m_pulls->syncAccount(run->env, token, true), this, [this, run, user, session] {
            // Logged out while the account was first pulled: that Log out stands.
            if (session->ended()) {
                failLogIn(run, std::make_exception_ptr(AuthException(QStringLiteral(
                                   "The sign-in was ended by a Log out before it completed."))));
                return;
            }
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
        endSession();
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
                    out = m_seams.api(currentEnv(), token).logout();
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
        return m_seams.api(currentEnv()).forgot(login.trimmed());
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
        request = m_seams.api(currentEnv()).waitlist(email.trimmed(), name.trimmed());
    } catch (...) {
        fail(promise, std::current_exception());
        return result;
    }
    futures::whenSettled(
        request, this, [promise](const Json&) { promise->finish(); },
        [promise](const std::exception_ptr& failure) { fail(promise, failure); });
    return result;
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

ApiEnv AuthController::currentEnv()
{
    return m_container.read(apiEnvProvider).get();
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

void AuthController::endSession()
{
    m_session.end();
    m_pulls->sessionEnded();
    stopPeriodicPull();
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
