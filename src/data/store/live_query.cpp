#include "data/store/live_query.h"

#include "data/store/app_database.h"

#include <algorithm>

namespace rurevuru {

LiveQueryBase::LiveQueryBase(AppDatabase& db, StoreTables tables) : m_db(&db), m_tables(tables) {}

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
    const quint64 event = m_db ? m_db->deliveringEvent() : 0;
    if (m_ended || !m_db || event <= m_seenEvents)
        return;
    if (!m_db->deliveringTables().intersects(m_tables)) {
        // Every earlier change has reached this query already (it ran for it, or passed it
        // here), so its result stands through this one too.
        m_resultThrough = std::max(m_resultThrough, event);
        return;
    }
    run();
}

bool LiveQueryBase::refreshed()
{
    // A result that depends on the time it is read is read again.
    if (m_resultCount == 0 || m_tables.contains(StoreTable::clock))
        return false;
    const std::optional<StoreChanges> changes = m_db->changesSince(m_resultThrough);
    if (!changes)
        return false;
    StoreChanges ours;
    for (const StoreChange* change : *changes) {
        if (!change->tables.intersects(m_tables))
            continue;
        if (!change->namesRow())
            return false;
        ours.push_back(change);
    }
    // An earlier run, made after this change was announced, has already read it.
    return ours.empty() || refresh(ours);
}

void LiveQueryBase::run()
{
    QString message;
    try {
        const quint64 through = m_db->announcedEvents();
        if (!refreshed())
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
