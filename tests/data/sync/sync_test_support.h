/*
 * Builds what sync tests start from: outbox rows made in memory, and a store that can be filled
 * with campaigns, characters and files. SyncStore extends StoreFixture, and its add methods write
 * straight to the tables through runSql. Neither calls enqueueOutbox, so a test that wants such a
 * row pushed has to queue it itself.
 */
#pragma once

#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"
#include "data/sync/push_sync.h"
#include "data/store/sqlite_statement.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <string_view>

namespace rurevuru::test {

// One outbox row as pendingOutbox hands it over.
inline RowMap outboxRow(std::int64_t id, const QString& type, const QString& key,
                        const QString& op = QStringLiteral("upsert"))
{
    RowMap row;
    row["id"] = SqlValue(id);
    row["entity_type"] = SqlValue(type);
    row["entity_uuid"] = SqlValue(key);
    row["op"] = SqlValue(op);
    row["queued_at"] = SqlValue(QStringLiteral("2025-01-01T12:00:00.000Z"));
    return row;
}

// Values bind to the question marks in the order given, so their order must match the SQL; any
// result rows are not handed back.
template <typename... Values> void runSql(AppDatabase& db, std::string_view sql, const Values&... values)
{
    Statement statement(db.ready(), sql);
    statement.bindAll(values...);
    statement.run();
}

// An opened store whose application-support folder has the attachments folder in it.
struct SyncStore : StoreFixture
{
    SyncStore()
    {
        db->ready();
        QDir().mkpath(attachments());
    }
    QString attachments() const { return PushSync::attachmentsFolderOf(folder); }
    QString writeFile(const QString& path, const QByteArray& bytes) const
    {
        // QFile creates the file but not its missing parent folders, so these come first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
    // One time fills both created_at and updated_at; pass another to make a campaign older or
    // newer than the default.
    void addCampaign(const QString& uuid, const QString& name, const QString& hub,
                     const QString& updatedAt = QStringLiteral("2025-01-03T00:00:00.000Z"))
    {
        runSql(*db,
               "INSERT INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) "
               "VALUES (?, ?, '', ?, ?, ?)",
               uuid, name, hub, updatedAt, updatedAt);
    }
    void addCharacter(const QString& uuid, const QString& name)
    {
        runSql(*db,
               "INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) "
               "VALUES (?, ?, '{}', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')",
               uuid, name);
    }
    std::int64_t outboxCount() { return queryInt(db->ready(), "SELECT COUNT(*) FROM sync_outbox"); }
};

} // namespace rurevuru::test
