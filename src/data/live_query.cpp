/*
 * Keeps the result of a database query current. start() subscribes to the database and runs once;
 * each later change event runs it again, by refresh() when the changes since the last result are
 * known, otherwise by load(). A failure, a closed database or stop() ends the query for good.
 */
#include "data/live_query.h"

#include "data/app_database.h"

namespace rurevuru {

LiveQueryBase::LiveQueryBase(AppDatabase& db) : m_db(&db) {}

LiveQueryBase::~LiveQueryBase()
{
    end(false);
}

void LiveQueryBase::start()
{
    if (m_started || m_ended)
        return;
    m_started = true;
    if (!m_db || m_db->isClosed()) {
        // m_started is already set, so listeners still get finished().
        end(true);
        return;
    }
    // Changes announced before now are already visible to the first run.
    m_seenEvents = m_db->announcedEvents();
    m_changedConnection = connect(m_db, &AppDatabase::changed, this, &LiveQueryBase::onChanged);
    m_closedConnection = connect(m_db, &AppDatabase::closed, this, [this] { end(true); });
    run();
}

void LiveQueryBase::stop()
{
    end(false);
}

void LiveQueryBase::onChanged()
{
    // If 5 events were announced at the start, a late delivery of event 5 is skipped and event 6
    // causes a run.
    if (m_ended || !m_db || m_db->deliveringEvent() <= m_seenEvents)
        return;
    run();
}

void LiveQueryBase::run()
{
    QString message;
    try {
        // Taken before reading, so a change announced meanwhile counts as new for the next run
        // instead of being lost.
        const quint64 through = m_db->announcedEvents();
        std::optional<StoreChanges> changes;
        if (m_resultCount > 0)
            changes = m_db->changesSince(m_resultThrough);
        if (!changes || !refresh(*changes))
            load();
        m_resultThrough = through;
        ++m_resultCount;
    } catch (const std::exception& error) {
        m_error = std::current_exception();
        message = QString::fromUtf8(error.what());
    } catch (...) {
        m_error = std::current_exception();
        message = QStringLiteral("Unknown error");
    }
    if (!m_error) {
        emit resultReady();
        return;
    }
    m_errorMessage = message;
    // Ends silently so that failed() goes out before finished().
    end(false);
    emit failed(message);
    emit finished();
}

void LiveQueryBase::end(bool emitFinished)
{
    if (m_ended)
        return;
    m_ended = true;
    disconnect(m_changedConnection);
    disconnect(m_closedConnection);
    if (emitFinished && m_started)
        emit finished();
}

} // namespace rurevuru

#include "moc_live_query.cpp"
