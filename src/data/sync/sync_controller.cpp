#include "data/sync/sync_controller.h"

#include "data/json/json_util.h"
#include "data/remote/request_session.h"
#include "data/store/app_database.h"
#include "data/store/futures.h"
#include "data/store/sqlite_statement.h"
#include "data/sync/flush_refusals.h"
#include "data/sync/outbox_set_aside.h"
#include "data/sync/push_limits.h"
#include "data/sync/push_sync.h"
#include "data/sync/refusal_words.h"
#include "platform/dev_log.h"
#include "platform/timer_source.h"

#include <QPromise>
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <utility>

namespace rurevuru {

namespace {

const QString appearanceType = QStringLiteral("appearance");

using futures::failureText;

// The shared settling helper, with the failure handed on as its text.
template <typename T, typename Ok, typename Fail>
void whenSettled(QFuture<T> future, QObject* context, Ok ok, Fail fail)
{
    futures::whenSettled(
        std::move(future), context, std::move(ok),
        [fail = std::move(fail)](const std::exception_ptr& failure) mutable { fail(failureText(failure)); });
}

// The outbox type whose rows a push carries in the list.
QString entityTypeOfList(const QString& list)
{
    static const std::map<QString, QString> types = {
        {QStringLiteral("characters"), QStringLiteral("character")},
        {QStringLiteral("campaigns"), QStringLiteral("campaign")},
        {QStringLiteral("npcs"), QStringLiteral("npc")},
        {QStringLiteral("calendar_sessions"), QStringLiteral("calendar_session")},
        {QStringLiteral("contacts"), QStringLiteral("contact")},
        {QStringLiteral("shares"), QStringLiteral("share")},
        {QStringLiteral("notifications"), QStringLiteral("notification")},
    };
    const auto found = types.find(list.trimmed());
    return found == types.end() ? QString() : found->second;
}

std::vector<std::int64_t> idsOf(const std::vector<RowMap>& rows)
{
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    for (const RowMap& row : rows)
        ids.push_back(PushSync::rowId(row));
    return ids;
}

} // namespace

// One thing the user is told of a flush: the words, and the record they are about (for a
// message that names several).
struct SyncController::Notice
{
    QString text;
    QString record;
};

// The rows of one push, where they start in the flush's rows, and its encoded body.
struct SyncController::Batch
{
    std::vector<RowMap> rows;
    std::size_t first = 0;
    std::string body;
    int entries = 0;
};

struct SyncController::Run
{
    QPromise<void> promise;
    // The session the flush was started for, and its token: a reply that lands after that
    // session ended writes nothing.
    std::shared_ptr<RequestSession> session;
    QString token;
    std::vector<RowMap> rows;
    // An outbox past what one push may carry goes in several, in order, each acknowledged
    // on its own: `batch` is the push under way, `prepared` the one after it (encoded while
    // the server stores the one under way), `next` the first row after both.
    std::vector<RowMap> batch;
    std::size_t batchFirst = 0;
    std::optional<Batch> prepared;
    qsizetype batchBytes = 0;
    std::size_t next = 0;
    // Each row's payload on its own, in bytes, once measured (-1 until then): measured only
    // after a push of them was found too large, to size the pushes that follow.
    std::vector<qsizetype> rowBytes;
    bool removedAny = false;
    bool refusedAll = false;
    // What the user is told of this flush, in one message once it ends, and the rows set
    // aside for a refusal that it offers to send again.
    std::vector<Notice> notices;
    std::vector<RowMap> refusedRows;
    bool offersSendAgain = false;
    // Entries the server refused a whole push for by name in this flush, taken out of it.
    FlushRefusals refusals;
    // The server the flush pinged; its push goes to the same one.
    std::optional<RemoteApi> api;
    bool finished = false;

    // Takes a row out of this flush's pushes (it stays in the outbox).
    void drop(std::size_t index)
    {
        rows.erase(rows.begin() + std::ptrdiff_t(index));
        rowBytes.erase(rowBytes.begin() + std::ptrdiff_t(index));
        if (index < next)
            --next;
    }

    void finish()
    {
        if (finished)
            return;
        finished = true;
        promise.finish();
    }
};

SyncController::SyncController(AppDatabase& db, const AppSupportFolder& folder, Sources sources, DevLog& log,
                               TimerSource& timers, QObject* parent)
    : QObject(parent), m_db(&db), m_attachmentsFolder(PushSync::attachmentsFolderOf(folder)),
      m_sources(std::move(sources)), m_log(log), m_debounceTimer(timers.oneShot()),
      m_retryTimer(timers.oneShot())
{
    db.onOutboxChanged = [this] {
        scheduleFlush();
        if (onOutboxQueued)
            onOutboxQueued();
    };
    m_hooked = true;
}

SyncController::~SyncController()
{
    dispose();
}

void SyncController::dispose()
{
    m_debounceTimer->stop();
    m_retryTimer->stop();
    if (m_hooked && m_db)
        m_db->onOutboxChanged = nullptr;
    m_hooked = false;
}

bool SyncController::flushPending() const
{
    return m_debounceTimer->isActive();
}

bool SyncController::retryPending() const
{
    return m_retryTimer->isActive();
}

void SyncController::scheduleFlush()
{
    m_debounceTimer->stop();
    m_debounceTimer->start(flushDelay, [this] { flush(); });
}

void SyncController::flushWhenOnline()
{
    m_attempts = 0;
    scheduleFlush();
}

void SyncController::sendAgain(const SyncNotice& notice)
{
    try {
        if (m_db) {
            OutboxSetAside setAsides(*m_db);
            for (const RowMap& row : notice.refusedRows)
                setAsides.remove(row);
        }
    } catch (...) {
        log(QStringLiteral("Refused rows could not be taken back into the pushes"),
            failureText(std::current_exception()));
    }
    flushWhenOnline();
}

void SyncController::sendHeldBackAgain()
{
    try {
        if (m_db)
            OutboxSetAside(*m_db).removeRefused();
    } catch (...) {
        log(QStringLiteral("Refused rows could not be taken back into the pushes"),
            failureText(std::current_exception()));
    }
    flushWhenOnline();
}

RemoteApi SyncController::remoteFor(const Run& run) const
{
    const ApiEnv env = m_sources.readApiEnv ? m_sources.readApiEnv() : ApiEnv::production;
    RemoteApi remote = RemoteApi::forEnv(env, run.token, m_sources.siteRoots, m_sources.remoteOptions);
    remote.setSession(run.session);
    return remote;
}

// A reply for a session that has ended (Log out, another account's sign-in) belongs to
// nobody signed in now: the flush stops without a write, a notice, a retry or a pull, and
// what it held stays with the rows it read (the clear that ended the session backed them up).
bool SyncController::droppedForEndedSession(const std::shared_ptr<Run>& run)
{
    if (!run->session || !run->session->ended())
        return false;
    m_flushing = false;
    run->notices.clear();
    run->finish();
    return true;
}

QFuture<void> SyncController::flush()
{
    auto run = std::make_shared<Run>();
    run->promise.start();
    QFuture<void> done = run->promise.future();
    if (m_flushing) {
        run->finish(); // dropped: the rows go with a later flush
        return done;
    }
    m_flushing = true;
    try {
        if (!m_db)
            throw DatabaseError("The local database has been closed.");
        run->session = m_sources.readSession ? m_sources.readSession() : nullptr;
        run->token = m_sources.readToken ? m_sources.readToken() : QString();
        if (run->token.isEmpty()) {
            m_flushing = false;
            run->finish();
            return done;
        }
        std::vector<RowMap> held;
        run->rows = OutboxSetAside(*m_db).without(m_db->pendingOutbox(), &held);
        tellHeldBack(*run, held);
        setAsideUnsendableKeys(*run);
        run->rowBytes.assign(run->rows.size(), -1);
    } catch (...) {
        m_flushing = false;
        run->promise.setException(std::current_exception());
        run->finish();
        return done;
    }
    if (run->rows.empty()) {
        pingOnly(run);
        return done;
    }
    m_debounceTimer->stop();
    // The server choice is read once, here: the ping and the push go to the same server.
    QFuture<Json> ping;
    try {
        run->api = remoteFor(*run);
        ping = run->api->ping();
    } catch (...) {
        m_flushing = false;
        run->promise.setException(std::current_exception());
        run->finish();
        return done;
    }
    whenSettled(
        ping, this,
        [this, run](const Json&) {
            if (droppedForEndedSession(run))
                return;
            setOnline(true);
            pushRows(run);
        },
        [this, run](const QString&) {
            if (droppedForEndedSession(run))
                return;
            setOnline(false);
            log(QStringLiteral("Push skipped: no connection"));
            conclude(run, Outcome::done);
        });
    return done;
}

void SyncController::pingOnly(const std::shared_ptr<Run>& run)
{
    m_attempts = 0;
    m_retryTimer->stop();
    QFuture<Json> ping;
    try {
        ping = remoteFor(*run).ping();
    } catch (...) {
        setOnline(false);
        conclude(run, Outcome::done);
        return;
    }
    whenSettled(
        ping, this,
        [this, run](const Json&) {
            if (droppedForEndedSession(run))
                return;
            setOnline(true);
            conclude(run, Outcome::done);
        },
        [this, run](const QString&) {
            if (droppedForEndedSession(run))
                return;
            setOnline(false);
            conclude(run, Outcome::done);
        });
}

void SyncController::pushRows(const std::shared_ptr<Run>& run)
{
    QFuture<Json> posted;
    try {
        if (!m_db)
            throw DatabaseError("The local database has been closed.");
        std::optional<Batch> batch;
        while (!batch) {
            if (run->prepared) {
                batch = std::exchange(run->prepared, std::nullopt);
            } else if (run->next >= run->rows.size()) {
                run->batch.clear();
                return conclude(run, run->removedAny   ? Outcome::pull
                                     : run->refusedAll ? Outcome::retry
                                                       : Outcome::done);
            } else {
                batch = nextBatch(*run); // nothing: a row too large for any push, left queued
            }
            if (batch && batch->body == "{}") {
                // Every row named something gone since, or nothing this program pushes.
                m_db->clearOutboxRows(idsOf(batch->rows));
                m_attempts = 0;
                batch.reset();
            }
        }
        run->batch = std::move(batch->rows);
        run->batchFirst = batch->first;
        run->batchBytes = qsizetype(batch->body.size());
        // The next push is encoded once this one has gone out, while the server stores it.
        const std::weak_ptr<Run> weak = run;
        const std::size_t next = run->next;
        posted = run->api->pushEncoded(
            QByteArray::fromStdString(batch->body), [self = QPointer<SyncController>(this), weak, next] {
                const std::shared_ptr<Run> current = weak.lock();
                if (self && current && !current->finished && current->next == next &&
                    !(current->session && current->session->ended()))
                    self->prepareNext(*current);
            });
    } catch (...) {
        pushFailed(run, failureText(std::current_exception()));
        return;
    }
    futures::whenSettled(
        posted, this,
        [this, run](const Json& reply) {
            if (!droppedForEndedSession(run))
                handleReply(run, reply);
        },
        [this, run](const std::exception_ptr& failure) {
            if (droppedForEndedSession(run))
                return;
            shrinkAfterTimeOut(*run, failure);
            if (!takeOutRefused(run, failure))
                pushFailed(run, failureText(failure));
        });
}

// Encodes the next push while the server stores the one under way, so that the two wait
// on each other less. Not before the one under way has gone out: until then its limit on
// connecting runs, and an encoding that held the event loop past it would fail the push.
// A failure here is left for the turn of that push, which builds it again and fails then.
void SyncController::prepareNext(Run& run)
{
    if (run.refusals.probing() || run.prepared || run.next >= run.rows.size() || !m_db)
        return;
    try {
        run.prepared = nextBatch(run);
    } catch (...) {
        run.prepared.reset();
    }
}

// The next push: as many rows as one may carry, oldest first, as long as the encoded
// payload is small enough. When it is not, each row of it is measured on its own once, and
// the pushes after it take as many rows as those sizes allow (a row's payload on its own
// is a little larger than its share of a push, so they fit). A row too large for any push
// on its own is set aside and the user told (nothing; the rows after it go on).
std::optional<SyncController::Batch> SyncController::nextBatch(Run& run)
{
    const std::size_t left = run.rows.size() - run.next;
    // After a run of refusals, one row at a time: see FlushRefusals.
    std::size_t take = run.refusals.probing() ? 1 : std::min(left, std::size_t(push_limits::maxEntries));
    take = measuredFit(run, take);
    if (take == 0)
        return setAsideTooLarge(run);
    bool measured = false;
    while (true) {
        Batch batch = encode(run, run.next, take);
        // The pin list goes whole with its row, and its pins count as entries too.
        // A row alone goes whenever any push may carry it.
        const qsizetype limit = take == 1 ? push_limits::maxBodyBytes : m_pushBytes;
        if (qsizetype(batch.body.size()) <= limit && batch.entries <= push_limits::maxEntries) {
            run.next += take;
            return batch;
        }
        if (take == 1) {
            run.rowBytes[run.next] = qsizetype(batch.body.size());
            return setAsideTooLarge(run);
        }
        if (!measured) {
            measured = true;
            for (std::size_t i = run.next; i < run.next + take; ++i)
                measure(run, i);
            take = measuredFit(run, take);
            if (take == 0)
                return setAsideTooLarge(run);
            continue;
        }
        take /= 2;
    }
}

SyncController::Batch SyncController::encode(Run& run, std::size_t first, std::size_t count)
{
    AppDatabase& db = *m_db;
    Batch batch;
    batch.first = first;
    batch.rows.assign(run.rows.begin() + std::ptrdiff_t(first),
                      run.rows.begin() + std::ptrdiff_t(first + count));
    // Every record of a push is read in one read transaction: on its own, each read took
    // and gave back the database's lock, which cost more than many a read itself.
    std::optional<Transaction> reading;
    if (sqlite3_get_autocommit(db.ready()) != 0)
        reading.emplace(db.ready(), "BEGIN");
    std::optional<Json> appearance;
    const bool wantsAppearance = std::any_of(batch.rows.begin(), batch.rows.end(), [](const RowMap& row) {
        return columnOf(row, "entity_type").textForm().trimmed() == appearanceType;
    });
    if (wantsAppearance)
        appearance = currentAppearance(db);
    batch.body = PushSync(db, m_attachmentsFolder).encodePayload(batch.rows, appearance, &batch.entries);
    if (reading)
        reading->commit();
    return batch;
}

void SyncController::measure(Run& run, std::size_t index)
{
    if (run.rowBytes[index] < 0)
        run.rowBytes[index] = qsizetype(encode(run, index, 1).body.size());
}

// Of `take` rows from the next, how many the measured sizes let one push carry: all of them
// while a row not measured comes first, 0 when the next row alone is too large.
std::size_t SyncController::measuredFit(const Run& run, std::size_t take) const
{
    qsizetype total = 0;
    for (std::size_t i = 0; i < take; ++i) {
        const qsizetype bytes = run.rowBytes[run.next + i];
        if (bytes < 0)
            return take;
        total += bytes;
        if (total > m_pushBytes)
            return i > 0 || bytes > push_limits::maxBodyBytes ? i : 1;
    }
    return take;
}

std::optional<SyncController::Batch> SyncController::setAsideTooLarge(Run& run)
{
    const RowMap& row = run.rows[run.next];
    log(QStringLiteral("Push skipped for ") + PushSync::rowKey(row) +
        QStringLiteral(": larger than one push may be; set aside until it changes"));
    setAside(run, row, OutboxSetAside(*m_db).tooLargeNotice(row),
             {HeldBackWhy::tooLarge, OutboxSetAside::tooLargeReason()});
    run.next += 1;
    return std::nullopt;
}

// The user is told once per row, when it is set aside, with the rest of the flush.
bool SyncController::setAside(Run& run, const RowMap& row, const QString& notice, const HeldBack& why)
{
    OutboxSetAside setAsides(*m_db);
    if (!setAsides.add(row, why))
        return false;
    run.notices.push_back({notice, setAsides.recordOf(row)});
    return true;
}

// A key the server would refuse makes it refuse the whole push, every time: such a row is
// set aside before any push is encoded.
void SyncController::setAsideUnsendableKeys(Run& run)
{
    OutboxSetAside setAsides(*m_db);
    std::erase_if(run.rows, [&](const RowMap& row) {
        if (PushSync::rowKey(row).toUtf8().size() <= push_limits::maxKeyBytes)
            return false;
        log(QStringLiteral("Push skipped for a row whose key is longer than the server accepts"));
        setAside(run, row, setAsides.keyTooLongNotice(row),
                 {HeldBackWhy::keyTooLong, OutboxSetAside::keyTooLongReason()});
        return true;
    });
}

// A push refused whole for one entry the server named: the rows for that entry are taken
// out of the flush and the push goes again without them. False when the failure names no
// entry of the push just refused: a server cannot make the client keep back what it was
// not sent. A server that goes on refusing while it takes nothing stops the flush.
bool SyncController::takeOutRefused(const std::shared_ptr<Run>& run, const std::exception_ptr& failure)
{
    std::optional<PushRefused> refused;
    try {
        std::rethrow_exception(failure);
    } catch (const PushRefused& named) {
        refused = named;
    } catch (...) {
        return false;
    }
    try {
        if (!m_db)
            return false;
        const QString type = entityTypeOfList(refused->list);
        if (type.isEmpty())
            return false;
        const auto isNamed = [&](const RowMap& row) {
            return columnOf(row, "entity_type").textForm().trimmed() == type &&
                   PushSync::rowKey(row) == refused->key;
        };
        if (std::none_of(run->batch.begin(), run->batch.end(), isNamed))
            return false;
        log(QStringLiteral("Push refused for ") + refused->key + QStringLiteral(": ") + refused->message,
            QString(), run->token);
        // Nothing of the push was stored: it goes again from its first row, without them.
        for (std::size_t i = run->batchFirst + run->batch.size(); i-- > run->batchFirst;) {
            if (!isNamed(run->rows[i]))
                continue;
            run->refusals.refused(run->rows[i], refused->message);
            run->drop(i);
        }
        run->next = run->batchFirst;
        run->prepared.reset();
        run->batch.clear();
    } catch (...) {
        return false;
    }
    pushRows(run);
    return true;
}

// At the flush's end, the refusals that were the records' own are set aside until they
// change or are sent again, and told once each. The others stay queued for the next flush,
// and the account is told once, until the server takes something again, what it refused.
void SyncController::settleRefusals(Run& run)
{
    if (run.refusals.empty() || !m_db)
        return;
    OutboxSetAside setAsides(*m_db);
    for (const FlushRefusals::Refusal& refusal : run.refusals.confirmed()) {
        const QString why = refusal_words::of(refusal.reason, PushSync::rowKey(refusal.row));
        if (setAside(run, refusal.row, setAsides.refusedNotice(refusal.row, why),
                     {HeldBackWhy::refused, why}))
            run.refusedRows.push_back(refusal.row);
    }
    run.offersSendAgain = !run.refusedRows.empty();
    const std::vector<FlushRefusals::Refusal> waiting = run.refusals.unconfirmed();
    std::vector<std::pair<RowMap, QString>> noted;
    for (const FlushRefusals::Refusal& refusal : waiting)
        noted.emplace_back(refusal.row, refusal_words::of(refusal.reason, PushSync::rowKey(refusal.row)));
    setAsides.noteRefusedWaiting(noted);
    const QString account = m_sources.readAccount ? m_sources.readAccount() : QString();
    if (!run.refusedRows.empty())
        m_heldBackToldTo.insert(account);
    if (waiting.empty() || m_refusalToldTo == account)
        return;
    m_refusalToldTo = account;
    QStringList records;
    for (const FlushRefusals::Refusal& refusal : waiting)
        if (const QString record = setAsides.recordOf(refusal.row); !records.contains(record))
            records << record;
    QString text = QStringLiteral("The server refused ") + sync_notice::namedList(records);
    if (const QString why = refusal_words::of(waiting.front().reason, PushSync::rowKey(waiting.front().row));
        !why.isEmpty())
        text += QStringLiteral(" (") + why + QLatin1Char(')');
    text += waiting.size() == 1
                ? QStringLiteral(". It is kept on this device and sent again with the next sync.")
                : QStringLiteral(". They are kept on this device and sent again with the next "
                                 "sync.");
    run.notices.insert(run.notices.begin(), Notice{text, QString()});
    run.offersSendAgain = true;
}

// Rows set aside for a refusal before this start are named once per account after it,
// with the offer to send them again: nothing else would tell of them until they go.
void SyncController::tellHeldBack(Run& run, const std::vector<RowMap>& held)
{
    if (held.empty())
        return;
    const QString account = m_sources.readAccount ? m_sources.readAccount() : QString();
    if (!m_heldBackToldTo.insert(account).second)
        return;
    OutboxSetAside setAsides(*m_db);
    const std::vector<std::optional<HeldBack>> why = setAsides.heldOf(held);
    QStringList records;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!why[i] || why[i]->why != HeldBackWhy::refused)
            continue;
        run.refusedRows.push_back(held[i]);
        if (const QString record = setAsides.recordOf(held[i]); !records.contains(record))
            records << record;
    }
    if (records.isEmpty())
        return;
    const QString named = sync_notice::namedList(records);
    const bool one = records.size() == 1;
    run.notices.push_back(
        {QStringLiteral("Not synced: the server refused ") + named +
             (one ? QStringLiteral(" when it was last sent, so it is kept on this device only.")
                  : QStringLiteral(" when they were last sent, so they are kept on this device only.")) +
             QStringLiteral(" The sync status in the top bar says why."),
         named});
    run.offersSendAgain = true;
}

// Every row set aside in one flush, and what the server refused, make one message: the
// first in full, the others by their records.
void SyncController::tell(Run& run)
{
    const std::vector<Notice> notices = std::exchange(run.notices, {});
    if (notices.empty() || !onNotice)
        return;
    QStringList others;
    for (std::size_t i = 1; i < notices.size(); ++i)
        others << notices[i].record;
    SyncNotice notice;
    notice.text = sync_notice::oneMessage(notices.front().text, others);
    notice.refusedRows = std::exchange(run.refusedRows, {});
    notice.offersSendAgain = run.offersSendAgain;
    onNotice(notice);
}

void SyncController::handleReply(const std::shared_ptr<Run>& run, const Json& reply)
{
    try {
        if (!m_db)
            throw DatabaseError("The local database has been closed.");
        const QStringList refused = failedEntityUuids(reply);
        bool taken = !run->batch.empty();
        if (refused.isEmpty()) {
            m_db->clearOutboxRows(idsOf(run->batch));
            run->removedAny = run->removedAny || !run->batch.empty();
            m_attempts = 0;
            m_retryTimer->stop();
            m_pushBytes = std::min(push_limits::maxBodyBytes, m_pushBytes * 2);
        } else {
            const std::set<QString> refusedSet(refused.begin(), refused.end());
            std::vector<std::int64_t> accepted;
            for (const RowMap& row : run->batch) {
                if (!refusedSet.contains(PushSync::rowKey(row)) && PushSync::rowId(row) > 0)
                    accepted.push_back(PushSync::rowId(row));
            }
            m_db->clearOutboxRows(accepted);
            log(QStringLiteral("Push partially failed for: ") + refused.join(QStringLiteral(", ")), QString(),
                run->token);
            run->removedAny = run->removedAny || !accepted.empty();
            run->refusedAll = run->refusedAll || accepted.empty();
            taken = !accepted.empty();
        }
        if (taken) {
            run->refusals.accepted();
            m_refusalToldTo.reset();
        } else if (run->batch.size() == 1 && run->refusals.probing()) {
            run->refusals.missed();
        }
    } catch (...) {
        pushFailed(run, failureText(std::current_exception()));
        return;
    }
    pushRows(run);
}

// The rows of the failed push and after it stay queued. Pushes before it were taken, so
// their pull still runs; the rest is tried again later.
void SyncController::pushFailed(const std::shared_ptr<Run>& run, const QString& failure)
{
    log(QStringLiteral("Push failed: ") + failure, failure, run->token);
    if (run->removedAny)
        scheduleRetry();
    conclude(run, run->removedAny ? Outcome::pull : Outcome::retry);
}

void SyncController::shrinkAfterTimeOut(const Run& run, const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PushTooSlow&) {
        constexpr qsizetype kFewestBytes = 64 * 1024;
        m_pushBytes = std::max(kFewestBytes, std::min(m_pushBytes, run.batchBytes) / 2);
    } catch (...) {
    }
}

void SyncController::conclude(const std::shared_ptr<Run>& run, Outcome outcome)
{
    m_flushing = false;
    try {
        settleRefusals(*run);
    } catch (...) {
        // Not set aside, a refused row goes again with the next flush.
        log(QStringLiteral("Refused rows could not be set aside"), failureText(std::current_exception()));
    }
    tell(*run);
    if (outcome == Outcome::retry)
        scheduleRetry();
    if (outcome != Outcome::pull || !onPushed) {
        run->finish();
        return;
    }
    QFuture<void> pulled;
    try {
        pulled = onPushed();
    } catch (...) {
        const QString failure = failureText(std::current_exception());
        log(QStringLiteral("Post-push pull failed: ") + failure, failure, run->token);
        run->finish();
        return;
    }
    whenSettled(
        pulled, this, [run] { run->finish(); },
        [this, run](const QString& failure) {
            log(QStringLiteral("Post-push pull failed: ") + failure, failure, run->token);
            run->finish();
        });
}

std::chrono::seconds SyncController::retryDelay(int attempts)
{
    const int exponent = std::clamp(attempts, 0, 5);
    return std::chrono::seconds(std::min(1 << exponent, 60));
}

void SyncController::scheduleRetry()
{
    m_retryTimer->stop();
    const std::chrono::seconds delay = retryDelay(m_attempts);
    ++m_attempts;
    m_retryTimer->start(delay, [this] { flush(); });
    log(QStringLiteral("Push retry scheduled in %1s (attempt %2)").arg(delay.count()).arg(m_attempts));
}

void SyncController::setOnline(bool online)
{
    if (onOnlineChanged)
        onOnlineChanged(online);
}

void SyncController::log(const QString& line, const QString& failure, const QString& token)
{
    // A server may echo what it was sent; the session token never reaches a log line.
    if (token.isEmpty()) {
        m_log.write(line, failure);
        return;
    }
    const QString hidden = QStringLiteral("[token]");
    QString safeLine = line;
    QString safeFailure = failure;
    m_log.write(safeLine.replace(token, hidden), safeFailure.replace(token, hidden));
}

Json SyncController::currentAppearance(AppDatabase& db)
{
    Json mobile = Json::object();
    mobile["swipe_enabled"] = true;
    mobile["swipe_left"] = true;
    mobile["swipe_right"] = true;
    mobile["swipe_reverse"] = false;
    mobile["lock_scroll"] = true;
    mobile["sheet_orientation"] = "auto";
    const QString stored = db.getSetting(QStringLiteral("mobile_prefs"));
    if (!stored.trimmed().isEmpty()) {
        const std::optional<Json> prefs = json::tryParse(stored);
        if (prefs && prefs->is_object()) {
            for (const auto& [key, value] : prefs->items())
                mobile[key] = value;
        }
    }
    const auto setting = [&db](const char* key, const char* fallback) {
        return db.getSetting(QString::fromLatin1(key), QString::fromLatin1(fallback));
    };
    Json appearance = Json::object();
    appearance["theme"] = setting("theme_mode", "dark").toStdString();
    appearance["theme_color"] = setting("theme_color", "").toStdString();
    appearance["locale"] = setting("locale", "en").toStdString();
    appearance["sheet_mode"] = setting("play_mode", "false") == QLatin1String("true") ? "mobile" : "default";
    appearance["sidebar"] =
        setting("sidebar_collapsed", "false") == QLatin1String("true") ? "collapsed" : "expanded";
    appearance["mobile"] = std::move(mobile);
    return appearance;
}

QStringList SyncController::failedEntityUuids(const Json& reply)
{
    QStringList keys;
    const auto add = [&keys](const QString& key) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    const auto refused = [](const Json& result) {
        const Json& ok = json::member(result, "ok");
        return result.is_object() && ok.is_boolean() && !ok.get<bool>();
    };
    const Json& results = json::member(reply, "results");
    if (!results.is_object())
        return keys;
    for (const char* list :
         {"characters", "campaigns", "npcs", "calendar_sessions", "contacts", "shares", "notifications"}) {
        const Json& entries = json::member(results, list);
        if (!entries.is_array())
            continue;
        for (const Json& entry : entries) {
            if (!refused(entry))
                continue;
            const Json& uuid = json::member(entry, "uuid");
            const Json& key = uuid.is_null() ? json::member(entry, "id") : uuid;
            if (!key.is_null())
                add(json::textOf(key).trimmed());
        }
    }
    if (refused(json::member(results, "entity_pins")))
        add(QStringLiteral("pins:all"));
    if (refused(json::member(results, "appearance")))
        add(QStringLiteral("appearance:account"));
    if (refused(json::member(results, "pins_timer")))
        add(QStringLiteral("pins_timer:account"));
    return keys;
}

} // namespace rurevuru

#include "moc_sync_controller.cpp"
