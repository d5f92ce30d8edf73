#pragma once

#include "data/remote/api_config.h"
#include "data/remote/remote_api.h"
#include "data/store/models.h"
#include "data/store/outbox_taken.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace rurevuru {

namespace pull {
struct PulledAccount;
struct PulledAppearance;
struct PulledFingerprints;
} // namespace pull

class AppDatabase;
class CurrentSession;
class PullWindow;
class RequestSession;
class SessionSeams;
class StateContainer;
class SyncController;

// The pulls of the signed-in account's snapshot: after a sign-in or a restore (the catalog
// too), after every accepted push, and the periodic one. Each is started for the current
// session (CurrentSession) and writes nothing once that session has ended: `syncing` is then
// the next session's. The snapshot is decoded once (PulledAccount) and its rows, appearance,
// table timer and account applied in that order. A snapshot is made when its request reaches
// the server, so what a push took after the request went out keeps its version here
// (AppDatabase::openPullWindow), and a pull asked for while one runs follows it. Lives on the
// interface thread; no failure leaves it through the event loop.
class AccountPulls final : public QObject
{
    Q_OBJECT

public:
    // Told the account a pull brought, with the token it was pulled with.
    using PulledUser = std::function<void(const LocalUser& user, const QString& token)>;

    AccountPulls(StateContainer& container, PulledUser pulledUser);

    // The outbox flushed, then the account pulled, with the catalog when `catalogs`. Done at
    // once while another pull runs.
    QFuture<void> syncAccount(ApiEnv env, const QString& token, bool catalogs);
    // The pull after an accepted push: the stored token, the account without the catalog.
    // Done at once while another pull runs, whose snapshot may be older than that push: a
    // pull then follows it.
    QFuture<void> pullOnly();
    // The periodic pull: as syncAccount without the catalog; never fails.
    QFuture<void> refresh();

    bool syncing() const { return m_syncing; }
    // The session ended: what still runs for it finishes without a write, and the next
    // session may pull at once.
    void sessionEnded();

    // The server choice the account signed in with, kept for its pulls.
    static ApiEnv storedEnv(AppDatabase& db);
    static void storeEnv(AppDatabase& db, ApiEnv env);

signals:
    // A pull's snapshot was applied (whether or not it brought anything new).
    void snapshotApplied();

private:
    using Session = std::shared_ptr<RequestSession>;

    // Steps shared by the account pulls: the request, the apply, the catalog. Clears
    // `syncing` on every way out, unless the session ended first.
    QFuture<void> pullAndApply(ApiEnv env, const QString& token, bool catalogs, const Session& session);
    // Applies the snapshot's rows on a worker, then its appearance, table timer and account
    // here; `applied` follows unless the session ended meanwhile.
    void applyPull(std::shared_ptr<const Json> snapshot, const QString& token,
                   const std::shared_ptr<PullWindow>& window,
                   const std::shared_ptr<const pull::PulledFingerprints>& fingerprints,
                   const Session& session, const std::function<void()>& applied,
                   const std::function<void()>& done,
                   const std::function<void(const std::exception_ptr&)>& failed);
    void applyPulledSettings(const pull::PulledAccount& pulled, const QString& token,
                             const std::vector<TakenRow>& taken);
    // Whether a row of this type waits in the outbox or was taken since the pull was sent.
    bool waitsOrTaken(QStringView type, const std::vector<TakenRow>& taken);
    // The pull asked for while the last one ran, once that one has ended.
    void pullAgainIfAsked(const Session& session);
    QFuture<void> pullCatalogs(const RemoteApi& remote, const Session& session);
    void applyAppearance(const pull::PulledAppearance& appearance);

    StateContainer& m_container;
    AppDatabase& m_db;
    SessionSeams& m_seams;
    SyncController& m_sync;
    CurrentSession& m_session;
    PulledUser m_pulledUser;
    bool m_syncing = false;
    // A pull was asked for after the request of the one under way went out.
    bool m_pullAgain = false;
};

} // namespace rurevuru
