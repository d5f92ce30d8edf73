#pragma once

#include "data/json/json_fwd.h"
#include "data/remote/api_config.h"
#include "data/remote/remote_api.h"
#include "data/store/models.h"
#include "state/async_value.h"

#include <QFuture>
#include <QString>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace rurevuru {

class AccountPulls;
class AppDatabase;
class ControllerTimer;
class CurrentSession;
class RequestSession;
class SessionSeams;
class StateContainer;
class SyncController;

// The session: who is signed in, restored at start, signed in and out, and the pulls of
// the account's snapshot (after start, every 45 seconds after a restore, and after every
// accepted push). Its value is loading while the restore runs, then the signed-in
// account or none. Every request is started for the current session (CurrentSession);
// Log out, another account's sign-in and the server ending it end that session first, and
// a reply that lands afterwards writes nothing. Lives on the interface thread; no failure
// leaves it through the event loop.
class AuthController final : public AsyncValue<std::optional<LocalUser>>
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pullInterval{45000};

    // Reads the store, the seams, the sync controller and the server choice from the
    // container, and starts the restore.
    explicit AuthController(StateContainer& container);
    ~AuthController() override;

    // The account while signed in; none while loading or signed out.
    std::optional<LocalUser> user() const;
    bool isSignedIn() const { return user().has_value(); }

    // Completes once signed in; fails with the server client's AuthException (nothing
    // has changed then), or with an AuthException holding a database failure that
    // stopped the sign-in before it was stored.
    QFuture<void> logIn(const QString& login, const QString& password);
    // Never fails: the local session is cleared in any case.
    QFuture<void> logOut();
    // The reply object (with "reset_url" and "message"), or the AuthException.
    QFuture<Json> forgotPassword(const QString& login);
    QFuture<void> joinWaitlist(const QString& email, const QString& name);
    // The periodic pull: the account without the catalog; never fails.
    QFuture<void> refreshFromServer();

    // True until the restore at start has ended (the value may already be set by its pull).
    bool isRestoring() const { return m_restoring; }
    bool syncing() const;
    bool pullTimerActive() const;

    // The JSON backup written when the account's data was cleared (the server ended the
    // session, sign-out, another account signing in) while changes were still waiting to be
    // pushed; the sign-in page names it, and the account's next sign-in offers it.
    std::optional<QString> unsentChangesBackup() const { return m_unsentChangesBackup; }
    // True when the session ended (by the server, or by signing out) while changes waited
    // and no backup of them could be written: the account's data then stayed on this device,
    // still that account's, and the sign-in page says so.
    bool unsentChangesKept() const { return m_unsentChangesKept; }
    // How the last session ended, for the words that tell what became of its changes.
    enum class SessionEnd { none, endedByServer, loggedOut, otherAccountSignedIn };
    SessionEnd lastSessionEnd() const { return m_lastSessionEnd; }
    // The account those changes belong to, as the user knows it (its e-mail, else its name);
    // empty when no account was cached.
    QString unsentChangesAccount() const { return m_unsentChangesAccount; }

    // True when the failure is an AuthException whose message, in lower case, holds
    // "please log in".
    static bool sessionExpired(const std::exception_ptr& failure);

signals:
    // A pull of the account was applied, whether or not it brought anything new: its value
    // is delivered again only when the account changed.
    void accountPulled();

private:
    struct LogInRun;

    void restore();
    void restoreWithToken(const QString& token);
    void restoreFailed(const std::exception_ptr& failure);
    void endRestore(std::optional<LocalUser> user);
    void startLogIn(const std::shared_ptr<LogInRun>& run, const QString& login, const QString& password);
    void acceptedByServer(const std::shared_ptr<LogInRun>& run);
    void finishLogIn(const std::shared_ptr<LogInRun>& run);
    void failLogIn(const std::shared_ptr<LogInRun>& run, const std::exception_ptr& failure);

    using Session = std::shared_ptr<RequestSession>;

    // Ends the session the requests in flight were started for (they are aborted, and their
    // replies write nothing) and begins the next.
    void endSession();

    QFuture<void> saveSession(const QString& token, const LocalUser& user);
    // `keepData`: the session ends but the account's local data stays, with the account it
    // belongs to (its backup failed).
    QFuture<void> clearSession(bool keepData = false);
    bool backUpUnsentChanges();
    // Writes the homebrew entries and favourites of the account to its kept file before its
    // data is cleared; false (logged) when they could not be written.
    bool keepCatalogOf(const QString& accountUuid);
    void restoreKeptCatalog(const QString& accountUuid);
    std::optional<LocalUser> cachedUser();
    ApiEnv currentEnv();
    void startPeriodicPull();
    void stopPeriodicPull();
    void setUser(std::optional<LocalUser> user);

    StateContainer& m_container;
    AppDatabase& m_db;
    SessionSeams& m_seams;
    SyncController& m_sync;
    CurrentSession& m_session;
    std::unique_ptr<AccountPulls> m_pulls;
    std::unique_ptr<ControllerTimer> m_pullTimer;
    QFuture<void> m_lastLogIn;
    bool m_restoring = true;
    std::optional<QString> m_unsentChangesBackup;
    bool m_unsentChangesKept = false;
    SessionEnd m_lastSessionEnd = SessionEnd::none;
    QString m_unsentChangesAccount;
};

} // namespace rurevuru
