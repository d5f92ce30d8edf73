#include "data/store/app_database.h"
#include "data/store/app_database_rows.h"

#include "data/store/app_database_savepoint.h"
#include "data/store/rows_changed_here.h"
#include "data/store/schema.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace rurevuru {
namespace {

// Well under SQLite's limit on bound parameters per statement.
constexpr std::size_t maxIdsPerDelete = 500;

std::vector<TakenRow> outboxRowsOf(sqlite3* db, const std::vector<std::int64_t>& ids)
{
    std::vector<TakenRow> rows;
    Statement statement(db, "SELECT entity_type, entity_uuid, op FROM sync_outbox WHERE id = ?");
    for (std::int64_t id : ids) {
        statement.reset();
        statement.bindAll(id);
        if (statement.step())
            rows.push_back({statement.column(0).textForm(), statement.column(1).textForm(),
                            statement.column(2).textForm()});
    }
    return rows;
}

void deleteOutboxChunk(sqlite3* db, const std::int64_t* ids, std::size_t count)
{
    std::string sql = "DELETE FROM sync_outbox WHERE id IN (?";
    for (std::size_t i = 1; i < count; ++i)
        sql += ",?";
    sql += ")";
    Statement statement(db, sql);
    for (std::size_t i = 0; i < count; ++i)
        statement.bind(int(i) + 1, SqlValue(ids[i]));
    statement.run();
}

} // namespace

void AppDatabase::enqueueOutbox(const QString& entityType, const QString& entityKey, const QString& op)
{
    // A pull being applied writes the server's own state; queueing it would echo it back.
    if (m_applyingRemote)
        return;
    const QString type = entityType.trimmed();
    const QString key = entityKey.trimmed();
    if (type.isEmpty() || key.isEmpty())
        return;
    sqlite3* db = ready();
    Statement(db, "INSERT OR REPLACE INTO sync_outbox (entity_type, entity_uuid, op, queued_at) "
                  "VALUES (?, ?, ?, ?)")
        .bindAll(type, key, op, utcNowIso())
        .run();
    notify({StoreTable::syncOutbox});
    if (onOutboxChanged) {
        // The hook may replace itself; call a copy.
        const auto hook = onOutboxChanged;
        hook();
    }
}

std::vector<RowMap> AppDatabase::pendingOutbox()
{
    Statement statement(ready(), "SELECT id, entity_type, entity_uuid, op, queued_at FROM sync_outbox "
                                 "ORDER BY queued_at ASC, id ASC");
    return statement.all();
}

void AppDatabase::clearOutboxRows(const std::vector<std::int64_t>& ids)
{
    std::vector<std::int64_t> valid;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(valid), [](std::int64_t id) { return id > 0; });
    if (valid.empty())
        return;
    sqlite3* db = ready();
    // Read before they go: a pull under way may have been answered before the push.
    // Noted before they go: a pull's apply on a worker that takes the write lock once they
    // are gone finds them here (one that takes it before finds them still queued).
    if (m_taken.anyOpen())
        m_taken.add(outboxRowsOf(db, valid));
    if (valid.size() <= maxIdsPerDelete) {
        deleteOutboxChunk(db, valid.data(), valid.size());
    } else {
        Savepoint savepoint(db, "clear_outbox");
        for (std::size_t start = 0; start < valid.size(); start += maxIdsPerDelete)
            deleteOutboxChunk(db, valid.data() + start, std::min(maxIdsPerDelete, valid.size() - start));
        savepoint.release();
    }
    notify({StoreTable::syncOutbox});
}

std::unique_ptr<LiveQuery<int>> AppDatabase::watchPendingOutboxCount()
{
    return watch({StoreTable::syncOutbox}, [this] { return pendingOutboxCount(); });
}

int AppDatabase::pendingOutboxCount()
{
    Statement statement(ready(), "SELECT COUNT(*) AS c FROM sync_outbox");
    if (!statement.step())
        return 0;
    const SqlValue count = statement.column(0);
    return count.isInt() ? int(count.toInt()) : 0;
}

QString AppDatabase::getSetting(const QString& key, const QString& fallback)
{
    Statement statement(ready(), "SELECT value FROM app_settings WHERE key = ?");
    statement.bindAll(key);
    if (!statement.step())
        return fallback;
    return statement.column(0).textForm();
}

void AppDatabase::setSetting(const QString& key, const QString& value)
{
    Statement(ready(), "INSERT INTO app_settings (key, value) VALUES (?, ?) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .bindAll(key, value)
        .run();
}

void AppDatabase::setSessionUser()
{
    setSetting(QStringLiteral("session_user_id"), QString());
    notify({StoreTable::appSettings});
}

void AppDatabase::logOut()
{
    setSessionUser();
}

void AppDatabase::clearAccountData()
{
    sqlite3* db = ready();
    {
        Transaction transaction(db, "BEGIN IMMEDIATE");
        // clang-format off
        for (std::string_view sql : {
                 "DELETE FROM notifications",
                 "DELETE FROM shared_items",
                 "DELETE FROM contacts",
                 "DELETE FROM combat_logs",
                 "DELETE FROM combatants",
                 "DELETE FROM encounters",
                 "DELETE FROM entity_pins",
                 "DELETE FROM campaign_members",
                 "DELETE FROM calendar_sessions",
                 "DELETE FROM npcs",
                 "DELETE FROM campaigns",
                 "DELETE FROM characters",
                 "DELETE FROM catalog_favorites",
                 "DELETE FROM catalog_entries WHERE is_homebrew = 1"})
            execSql(db, sql);
        // clang-format on
        // Whether this clear relied on a backup, read before the outbox goes.
        rows_changed_here::retireDataId(*this);
        execSql(db, "DELETE FROM sync_outbox");
        schema::forgetPullMemory(db);
        // What was changed and deleted here stays noted for the account: a backup of its
        // unsent changes taken before may still be brought back after its next sign-in.
        rows_changed_here::keepForAccount(*this);
        transaction.commit();
    }
    setSetting(QStringLiteral("catalog_revision"), QString());
    // Nearly every table: every live query reads again.
    notify();
}

} // namespace rurevuru
