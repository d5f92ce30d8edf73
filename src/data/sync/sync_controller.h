#pragma once

#include "data/json/json_fwd.h"
#include "data/remote/api_config.h"
#include "data/remote/remote_api.h"
#include "data/store/sqlite_statement.h"
#include "data/sync/outbox_set_aside.h"
#include "data/sync/push_limits.h"
#include "data/sync/sync_notice.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace rurevuru {

class AppDatabase;
class AppSupportFolder;
class ControllerTimer;
class DevLog;
class RequestSession;
class TimerSource;

// Decides when the outbox goes to the server and runs each push (a flush): 800 ms after
// the last queued change it pings, posts the payload, removes the rows the server
// accepted, backs off when nothing was accepted, and asks for a pull after every push
// that was accepted at least in part. An outbox past what one push may carry (entries or
// bytes, push_limits.h) is posted in several pushes in order, each acknowledged on its
// own. Failures go to the developer log. A row too large for any push is set aside until
// its record changes (OutboxSetAside) so that the rest of the outbox goes, and the user is
// told once through `onNotice`. An entry the server refuses a whole push for by name is
// taken out of it and the rest pushed again; what that says of the server is FlushRefusals'.
//
// While it exists it owns the store's outbox hook. Lives on the interface thread.
class SyncController final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds flushDelay{800};

    // What the controller reads from the rest of the program at the moment it needs it.
    struct Sources
    {
        std::function<ApiEnv()> readApiEnv = [] { return ApiEnv::production; };
        // The session token; empty when nobody is signed in.
        std::function<QString()> readToken;
        // The signed-in account's identifier: what the user was told of a server refusing
        // the account's changes is told again to another account.
        std::function<QString()> readAccount;
        // The session a flush started now is for; none: the flush never ends early.
        std::function<std::shared_ptr<RequestSession>()> readSession;
        SiteRoots siteRoots = SiteRoots::builtIn();
        RemoteOptions remoteOptions;
    };

    SyncController(AppDatabase& db, const AppSupportFolder& folder, Sources sources, DevLog& log,
                   TimerSource& timers, QObject* parent = nullptr);
    ~SyncController() override;

    // Run after a push that removed at least one row (the session's pull); waited for.
    std::function<QFuture<void>()> onPushed;
    // Told the result of every ping a flush makes.
    std::function<void(bool)> onOnlineChanged;
    // Called by the outbox hook after it has rescheduled the flush (the pending count).
    std::function<void()> onOutboxQueued;
    // Told what the user must know of a flush, in one message at its end: which records
    // were set aside (once per row), why, and what to do; or what the server refused while
    // it took nothing, once per account until it takes something again; and, at the first
    // flush for an account after the program started, the rows still set aside for a refusal.
    std::function<void(const SyncNotice&)> onNotice;

    // Restarts the 800 ms wait before the next flush.
    void scheduleFlush();
    // Forgets earlier failures (the next retry waits 1 s again), then scheduleFlush.
    void flushWhenOnline();
    // One flush; finishes when it and its pull have ended. Dropped (finished at once) while
    // another flush runs. Fails only when the outbox or the token cannot be read.
    QFuture<void> flush();
    // The user's answer to a notice that offers it: its refused rows go into the pushes
    // again, and a flush follows. Never fails.
    void sendAgain(const SyncNotice& notice);
    // Every row set aside for a refusal goes into the pushes again, and a flush follows (the
    // list of what waits offers it). Never fails.
    void sendHeldBackAgain();
    // Cancels both timers and lets go of the outbox hook.
    void dispose();

    bool flushing() const { return m_flushing; }
    int attempts() const { return m_attempts; }
    bool flushPending() const;
    bool retryPending() const;

    // The account preferences sent with a push, from the settings.
    static Json currentAppearance(AppDatabase& db);
    // The keys a push reply refuses, in the order of the reply, without repeats.
    static QStringList failedEntityUuids(const Json& reply);
    // 2 to the power of min(attempts, 5) seconds: 1, 2, 4, 8, 16, then 32.
    static std::chrono::seconds retryDelay(int attempts);

private:
    struct Run;
    struct Batch;
    struct Notice;
    enum class Outcome { done, pull, retry };

    RemoteApi remoteFor(const Run& run) const;
    bool droppedForEndedSession(const std::shared_ptr<Run>& run);
    void pingOnly(const std::shared_ptr<Run>& run);
    void pushRows(const std::shared_ptr<Run>& run);
    std::optional<Batch> nextBatch(Run& run);
    Batch encode(Run& run, std::size_t first, std::size_t count);
    void measure(Run& run, std::size_t index);
    std::size_t measuredFit(const Run& run, std::size_t take) const;
    std::optional<Batch> setAsideTooLarge(Run& run);
    bool setAside(Run& run, const RowMap& row, const QString& notice, const HeldBack& why);
    void tellHeldBack(Run& run, const std::vector<RowMap>& held);
    void setAsideUnsendableKeys(Run& run);
    bool takeOutRefused(const std::shared_ptr<Run>& run, const std::exception_ptr& failure);
    void settleRefusals(Run& run);
    void tell(Run& run);
    void prepareNext(Run& run);
    void handleReply(const std::shared_ptr<Run>& run, const Json& reply);
    void pushFailed(const std::shared_ptr<Run>& run, const QString& failure);
    void shrinkAfterTimeOut(const Run& run, const std::exception_ptr& failure);
    void conclude(const std::shared_ptr<Run>& run, Outcome outcome);
    void scheduleRetry();
    void setOnline(bool online);
    void log(const QString& line, const QString& failure = QString(), const QString& token = QString());

    QPointer<AppDatabase> m_db;
    QString m_attachmentsFolder;
    Sources m_sources;
    DevLog& m_log;
    std::unique_ptr<ControllerTimer> m_debounceTimer;
    std::unique_ptr<ControllerTimer> m_retryTimer;
    bool m_flushing = false;
    int m_attempts = 0;
    // What a push of several rows may carry: halved after the server found one coming too
    // slowly (a slow link, a busy machine), doubled again by each push taken.
    qsizetype m_pushBytes = push_limits::maxBodyBytes;
    bool m_hooked = false;
    // The account that was told what the server refused while it took nothing, when no
    // push was taken since: not told again.
    std::optional<QString> m_refusalToldTo;
    // The accounts told, since this start, of the rows set aside for a refusal.
    std::set<QString> m_heldBackToldTo;
};

} // namespace rurevuru
