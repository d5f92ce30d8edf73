#pragma once

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "support/fake_seams.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rurevuru::test {

// What a live query finds now: started and read at once, outside any event loop.
template <typename T> T readNow(std::unique_ptr<LiveQuery<T>> query)
{
    query->start();
    return query->result();
}

// Counts the change events the store actually delivers through the event loop.
class ChangeCounter
{
public:
    explicit ChangeCounter(AppDatabase& db)
    {
        QObject::connect(&db, &AppDatabase::changed, &m_context, [this] { ++m_count; });
    }
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    int count() const { return m_count; }
    // The events delivered since the last call.
    int take()
    {
        const int n = m_count - m_taken;
        m_taken = m_count;
        return n;
    }

private:
    QObject m_context;
    int m_count = 0;
    int m_taken = 0;
};

// Runs the event loop until every change event announced so far has been delivered (and
// every live query has run for it).
inline void letEventsArrive(AppDatabase& db)
{
    for (int round = 0; round < 1000 && db.deliveringEvent() < db.announcedEvents(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// An opened store on a temporary application-support folder with a fake clock and fake
// UUIDs, and a counter of its delivered change events. The seed catalog has already used
// up its share of UUIDs, so tests take identifiers from what the operations return.
struct OpenStore
{
    TempAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    AppDatabase db{folder, clock, uuids};
    ChangeCounter events{db};

    OpenStore()
    {
        db.ready();
        letEventsArrive(db);
        events.take();
    }

    void settle() { letEventsArrive(db); }

    std::int64_t countOf(std::string_view sql)
    {
        Statement statement(db.ready(), sql);
        if (!statement.step())
            return -1;
        const SqlValue value = statement.column(0);
        return value.isInt() ? value.toInt() : -1;
    }
    std::int64_t outboxCount() { return countOf("SELECT COUNT(*) FROM sync_outbox"); }
};

// Outbox rows as "type/key/op", oldest request first.
inline std::vector<std::string> outboxRows(AppDatabase& db)
{
    Statement statement(db.ready(), "SELECT entity_type, entity_uuid, op FROM sync_outbox ORDER BY id");
    std::vector<std::string> rows;
    while (statement.step())
        rows.push_back((statement.column(0).toText() + "/" + statement.column(1).toText() + "/" +
                        statement.column(2).toText())
                           .toStdString());
    return rows;
}

// The latest result of a live query, once every announced change has arrived.
template <typename T> T currentOf(OpenStore& store, std::unique_ptr<LiveQuery<T>> query)
{
    query->start();
    store.settle();
    if (query->error())
        std::rethrow_exception(query->error());
    return query->result();
}

} // namespace rurevuru::test
