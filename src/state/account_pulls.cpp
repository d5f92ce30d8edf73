#include "state/account_pulls.h"

#include "data/session/current_session.h"
#include "data/session/session_token_store.h"
#include "data/store/app_database.h"
#include "data/store/futures.h"
#include "data/sync/pull_fingerprint.h"
#include "data/sync/pulled_account.h"
#include "data/sync/sync_controller.h"
#include "state/pins_timer_controller.h"
#include "state/preference_providers.h"
#include "state/promise_steps.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rurevuru {

namespace {

const QString kEnvKey = QStringLiteral("api_env");
const QString kRevisionKey = QStringLiteral("catalog_revision");

using steps::afterwards;
using steps::fail;
using steps::forward;
using steps::startedPromise;
using steps::VoidPromise;

// A reply that can be a whole account, let go of on a worker by its last owner, since
// taking a large tree apart costs about as much as copying it.
std::shared_ptr<const Json> letGoAside(Json&& reply)
{
    return std::shared_ptr<const Json>(new Json(std::move(reply)), [](const Json* doomed) {
        try {
            (void)QtConcurrent::run([doomed] { delete doomed; });
        } catch (...) {
            delete doomed;
        }
    });
}

// As futures::whenSettled, for a reply read on a worker by the server client: its document
// is moved out of the future instead of copied.
template <typename Ok, typename Fail>
void whenPulled(QFuture<Json> future, QObject* context, Ok ok, Fail fail)
{
    futures::onSettled(std::move(future), context,
                       [ok = std::move(ok), fail = std::move(fail)](QFuture<Json> settled) mutable {
                           std::shared_ptr<const Json> reply;
                           std::exception_ptr failure;
                           try {
                               settled.waitForFinished();
                               if (settled.isCanceled() || settled.resultCount() < 1)
                                   failure = std::make_exception_ptr(
                                       AuthException(QStringLiteral("Request failed.")));
                               else
                                   reply = letGoAside(settled.takeResult());
                           } catch (...) {
                               failure = std::current_exception();
                           }
                           try {
                               if (failure)
                                   fail(failure);
                               else
                                   ok(std::move(reply));
                           } catch (const std::exception& error) {
                               qWarning("Unhandled failure after a pull: %s", error.what());
                           } catch (...) {
                               qWarning("Unhandled failure after a pull");
                           }
                       });
}

} // namespace

// The window of one pull, open from just before its request goes out until its reply has
// been applied or dropped, whichever way that goes.
class PullWindow
{
public:
    explicit PullWindow(AppDatabase& db) : m_db(&db), m_window(db.openPullWindow()) {}
    ~PullWindow()
    {
        if (m_db)
            m_db->closePullWindow(m_window);
    }
    PullWindow(const PullWindow&) = delete;
    PullWindow& operator=(const PullWindow&) = delete;

    std::vector<TakenRow> taken() const
    {
        return m_db ? m_db->takenSince(m_window) : std::vector<TakenRow>();
    }
    OutboxTaken::Window window() const { return m_window; }

private:
    QPointer<AppDatabase> m_db;
    OutboxTaken::Window m_window;
};

void AccountPulls::sessionEnded()
{
    m_syncing = false;
    m_pullAgain = false;
    // Its rows must not outlive it: an apply still running for it writes nothing.
    m_db.abandonRemotePulls();
}

AccountPulls::AccountPulls(StateContainer& container, PulledUser pulledUser)
    : m_container(container), m_db(container.read(databaseProvider).get()),
      m_seams(container.read(sessionSeamsProvider)), m_sync(container.read(syncControllerProvider).get()),
      m_session(container.read(currentSessionProvider).get()), m_pulledUser(std::move(pulledUser))
{}

ApiEnv AccountPulls::storedEnv(AppDatabase& db)
{
    const QString stored = db.getSetting(kEnvKey, QString());
    return stored.isEmpty() ? ApiEnv::production : ApiConfig::parse(stored);
}

void AccountPulls::storeEnv(AppDatabase& db, ApiEnv env)
{
    db.setSetting(kEnvKey, ApiConfig::nameOf(env));
}

QFuture<void> AccountPulls::syncAccount(ApiEnv env, const QString& token, bool catalogs)
{
    if (m_syncing)
        return futures::done();
    m_syncing = true;
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    const Session session = m_session.current();
    QFuture<void> flushed;
    try {
        flushed = m_sync.flush();
    } catch (...) {
        flushed = futures::done();
    }
    // The flush's own pull finds `syncing` set and leaves the pulling to this one, whose
    // request goes out after that push was taken.
    afterwards(flushed, this, [this, env, token, catalogs, promise, session] {
        if (session->ended()) {
            promise->finish();
            return;
        }
        forward(pullAndApply(env, token, catalogs, session), this, promise);
    });
    return result;
}

QFuture<void> AccountPulls::pullOnly()
{
    // The pull under way may have been answered before the push that asks for this one: its
    // snapshot keeps what that push carried, and this pull follows it for what the server
    // made of it.
    if (m_syncing) {
        m_pullAgain = true;
        return futures::done();
    }
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    const Session session = m_session.current();
    futures::whenSettled(
        m_seams.tokens().read(), this,
        [this, promise, session](const QString& token) {
            if (token.isEmpty() || session->ended()) {
                promise->finish();
                return;
            }
            if (m_syncing) {
                m_pullAgain = true;
                promise->finish();
                return;
            }
            ApiEnv env = ApiEnv::production;
            try {
                env = storedEnv(m_db);
            } catch (...) {
                fail(promise, std::current_exception());
                return;
            }
            m_syncing = true;
            forward(pullAndApply(env, token, false, session), this, promise);
        },
        [promise](const std::exception_ptr& failure) { fail(promise, failure); });
    return result;
}

QFuture<void> AccountPulls::refresh()
{
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    const Session session = m_session.current();
    futures::whenSettled(
        m_seams.tokens().read(), this,
        [this, promise, session](const QString& token) {
            ApiEnv env = ApiEnv::production;
            try {
                if (token.isEmpty() || session->ended())
                    throw std::runtime_error("signed out");
                env = storedEnv(m_db);
            } catch (...) {
                promise->finish();
                return;
            }
            afterwards(syncAccount(env, token, false), this, [promise] { promise->finish(); });
        },
        [promise](const std::exception_ptr&) { promise->finish(); });
    return result;
}

QFuture<void> AccountPulls::pullAndApply(ApiEnv env, const QString& token, bool catalogs,
                                         const Session& session)
{
    VoidPromise promise = startedPromise();
    QFuture<void> result = promise->future();
    // Once the session has ended, `syncing` is the next session's, and nothing is written.
    auto done = [this, promise, session] {
        pullAgainIfAsked(session);
        promise->finish();
    };
    auto failed = [this, promise, session](const std::exception_ptr& failure) {
        pullAgainIfAsked(session);
        fail(promise, failure);
    };
    std::optional<RemoteApi> remote;
    QFuture<Json> pulled;
    std::shared_ptr<PullWindow> window;
    // Filled by the worker that reads the reply, before the reply is handed on: its sheets
    // are encoded there, and each list fingerprinted, so that the apply here neither encodes
    // nor compares what the store already holds.
    const auto prepared = std::make_shared<pull::PulledFingerprints>();
    try {
        remote = m_seams.api(env, token, session);
        // Opened before the request goes out; a pull asked for until now is this one.
        window = std::make_shared<PullWindow>(m_db);
        m_pullAgain = false;
        pulled = remote->pull([prepared](Json& snapshot) { *prepared = pull::prepareSnapshot(snapshot); });
    } catch (...) {
        failed(std::current_exception());
        return result;
    }
    // The rest of the pull once its rows are applied: the catalog, when asked for.
    auto applied = [this, done, catalogs, session, remote = *remote] {
        emit snapshotApplied();
        if (!catalogs)
            return done();
        afterwards(pullCatalogs(remote, session), this, done);
    };
    whenPulled(
        pulled, this,
        [this, done, failed, applied, token, session, window,
         prepared](std::shared_ptr<const Json> snapshot) {
            if (session->ended())
                return done();
            applyPull(std::move(snapshot), token, window, prepared, session, applied, done, failed);
        },
        failed);
    return result;
}

void AccountPulls::applyPull(std::shared_ptr<const Json> snapshot, const QString& token,
                             const std::shared_ptr<PullWindow>& window,
                             const std::shared_ptr<const pull::PulledFingerprints>& fingerprints,
                             const Session& session, const std::function<void()>& applied,
                             const std::function<void()>& done,
                             const std::function<void(const std::exception_ptr&)>& failed)
{
    std::shared_ptr<const pull::PulledAccount> pulled;
    QFuture<StoreTables> written;
    try {
        pulled =
            std::make_shared<const pull::PulledAccount>(pull::PulledAccount::decode(*snapshot, m_db.clock()));
        // The rows go on a worker, so that no turn here pays for them; the window stays open
        // until they are in, for the pushes taken meanwhile.
        written = m_db.applyRemotePullAside(std::move(snapshot), window->window(), fingerprints);
    } catch (...) {
        failed(std::current_exception());
        return;
    }
    futures::whenSettled(
        written, this,
        [this, pulled, token, window, session, applied, done, failed](const StoreTables&) {
            // An apply that was committing when the session ended leaves its rows to the clear.
            if (session->ended())
                return done();
            try {
                applyPulledSettings(*pulled, token, window->taken());
            } catch (...) {
                failed(std::current_exception());
                return;
            }
            applied();
        },
        [session, done, failed](const std::exception_ptr& failure) {
            if (session->ended())
                done();
            else
                failed(failure);
        });
}

void AccountPulls::pullAgainIfAsked(const Session& session)
{
    if (session->ended())
        return;
    m_syncing = false;
    if (!std::exchange(m_pullAgain, false))
        return;
    afterwards(pullOnly(), this, [] {});
}

void AccountPulls::applyPulledSettings(const pull::PulledAccount& pulled, const QString& token,
                                       const std::vector<TakenRow>& taken)
{
    // A preference or a table timer changed here and not yet pushed, or pushed after this
    // snapshot may have been made, is newer than the server's copy: taking the server's
    // would undo it, and the next push would then send the undone value.
    if (pulled.appearance && !waitsOrTaken(u"appearance", taken))
        applyAppearance(*pulled.appearance);
    if (!waitsOrTaken(u"pins_timer", taken))
        m_container.read(pinsTimerProvider).applyRemote(pulled.tableTimer);
    if (pulled.user && m_pulledUser)
        m_pulledUser(*pulled.user, token);
}

QFuture<void> AccountPulls::pullCatalogs(const RemoteApi& remote, const Session& session)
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
        [this, promise, session](std::shared_ptr<const Json> reply) {
            if (session->ended())
                return promise->finish();
            // On a worker, as the account's rows. Whichever way it ends, the pull is over: a
            // failed one is pulled again, from the old revision, with the next account pull.
            QFuture<StoreTables> applied;
            try {
                applied = m_db.applyCatalogPullAside(std::move(reply));
            } catch (...) {
                return promise->finish();
            }
            futures::whenSettled(
                applied, this, [promise](const StoreTables&) { promise->finish(); },
                [promise](const std::exception_ptr&) { promise->finish(); });
        },
        [promise](const std::exception_ptr&) { promise->finish(); });
    return result;
}

bool AccountPulls::waitsOrTaken(QStringView type, const std::vector<TakenRow>& taken)
{
    const auto isType = [type](const QString& entityType) { return entityType.trimmed().toLower() == type; };
    if (std::any_of(taken.begin(), taken.end(), [&](const TakenRow& row) { return isType(row.entityType); }))
        return true;
    const std::vector<RowMap> rows = m_db.pendingOutbox();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const RowMap& row) { return isType(columnOf(row, "entity_type").textForm()); });
}

void AccountPulls::applyAppearance(const pull::PulledAppearance& appearance)
{
    using Theme = pull::PulledAppearance::Theme;
    const ThemeMode mode = appearance.theme == Theme::light  ? ThemeMode::light
                           : appearance.theme == Theme::dark ? ThemeMode::dark
                                                             : ThemeMode::system;
    m_container.read(themeModeProvider).setMode(mode, true);
    m_container.read(themeColorProvider).setHex(appearance.color, true);
    m_container.read(localeProvider).setLocale(appearance.locale, true);
    m_container.read(playModeProvider).setEnabled(appearance.playMode, true);
    m_container.read(sidebarCollapsedProvider).setCollapsed(appearance.sidebarCollapsed, true);
    if (appearance.mobile)
        m_container.read(mobilePrefsProvider).applyRemote(*appearance.mobile);
}

} // namespace rurevuru

#include "moc_account_pulls.cpp"
