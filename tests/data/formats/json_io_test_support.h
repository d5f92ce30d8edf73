/*
 * Sets up a JsonIo over a temporary store and lets a test put rows in, run an export or import,
 * and look at the result. The add helpers insert with plain SQL, then read the row back, so the
 * test holds the object the stored row gives. Files go through outPath, writeFile and readFile,
 * while tableDump and outboxKeys turn the database's state into text lists that can be compared
 * whole.
 */
#pragma once

#include "data/formats/json_io.h"
#include "data/store/sqlite_statement.h"
#include "support/fake_file_dialogs.h"
#include "support/scoped_time_zone.h"
#include "support/store_fixture.h"
#include "support/test_helpers.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace rurevuru::test {

// A store with fake time and UUIDs, a scripted file dialog and a folder for the files.
// The fake clock stands at 2025-01-01T12:00:00Z, 17:30 in the pinned zone.
class JsonIoTest : public ::testing::Test
{
protected:
    // Local time matters to the bundle's stamp and the import's times: a zone with a
    // half-hour offset, so that a UTC time passed off as local would show.
    ScopedTimeZone zone{"Asia/Kolkata"};
    OpenStore store;
    FakeFileDialogs dialogs;
    // Built from store.db and dialogs, so it has to stay declared after both: members are
    // initialised in the order of declaration.
    JsonIo io{store.db, dialogs};
    // The folder and what is in it are deleted with the fixture.
    QTemporaryDir out;

    QString outPath(const QString& name) const { return out.path() + QLatin1Char('/') + name; }

    // A file that cannot be opened reads as empty bytes, the same as an empty file; a test that
    // must tell the two apart has to check for the file itself.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // ASSERT_TRUE needs a void function and leaves just this helper when it fails, so the calling
    // test runs on. The file is closed by its destructor, so the bytes are written out by the time
    // this returns.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The default times lie a day apart, so swapping created and updated would show. The result is
    // dereferenced unchecked and relies on the insert having worked.
    Character addCharacter(const QString& uuid, const QString& name, const QString& sheetJson,
                           const QString& createdAt = QStringLiteral("2024-05-01T10:00:00.000Z"),
                           const QString& updatedAt = QStringLiteral("2024-05-02T10:00:00.000Z"),
                           bool isNpc = false, bool isFavorite = false, bool isArchived = false)
    {
        // The flags are bound as integers because SQLite has no boolean type. The bound values
        // must keep the order of the column list.
        Statement(store.db.ready(),
                  "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, sheet_json, "
                  "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .bindAll(uuid, name, std::int64_t(isNpc), std::int64_t(isFavorite), std::int64_t(isArchived),
                     sheetJson, createdAt, updatedAt)
            .run();
        return *store.db.characterByUuid(uuid);
    }

    Campaign addCampaign(const QString& uuid, const QString& name, const QString& notes,
                         const QString& dataJson = QStringLiteral("{}"),
                         const QString& createdAt = QStringLiteral("2024-06-01T08:00:00.000Z"),
                         const QString& updatedAt = QStringLiteral("2024-06-01T09:30:00.000Z"))
    {
        Statement(store.db.ready(), "INSERT INTO campaigns (uuid, name, notes, data_json, created_at, "
                                    "updated_at) VALUES (?, ?, ?, ?, ?, ?)")
            .bindAll(uuid, name, notes, dataJson, createdAt, updatedAt)
            .run();
        // The row can be read after step() has moved onto it, so these three calls must stay in
        // this order.
        Statement read(store.db.ready(), "SELECT * FROM campaigns WHERE uuid = ?");
        read.bindAll(uuid);
        read.step();
        return Campaign::fromMap(read.row());
    }

    // The default updatedAt has no trailing Z, unlike createdAt, so these rows carry one time text
    // without a zone mark.
    Npc addNpc(const QString& uuid, const QString& name, const QString& dataJson, bool isLite = true,
               const std::optional<QString>& characterUuid = std::nullopt,
               const QString& createdAt = QStringLiteral("2024-07-01T00:00:00.000Z"),
               const QString& updatedAt = QStringLiteral("2024-07-01T00:00:00.000"))
    {
        Statement(store.db.ready(), "INSERT INTO npcs (uuid, name, is_lite, is_archived, character_uuid, "
                                    "data_json, created_at, updated_at) VALUES (?, ?, ?, 0, ?, ?, ?, ?)")
            .bindAll(uuid, name, std::int64_t(isLite), characterUuid, dataJson, createdAt, updatedAt)
            .run();
        Statement read(store.db.ready(), "SELECT * FROM npcs WHERE uuid = ?");
        read.bindAll(uuid);
        read.step();
        return Npc::fromMap(read.row());
    }

    // Every row of the tables an import writes, one text per row, to compare before and after.
    QStringList tableDump()
    {
        // Ordering by id makes two dumps comparable line by line. From the outbox just three
        // columns are taken, so a difference in its other columns does not count.
        QStringList lines;
        for (const char* sql :
             {"SELECT * FROM characters ORDER BY id", "SELECT * FROM campaigns ORDER BY id",
              "SELECT * FROM campaign_members ORDER BY id", "SELECT * FROM npcs ORDER BY id",
              "SELECT * FROM calendar_sessions ORDER BY id",
              "SELECT * FROM catalog_entries WHERE is_homebrew = 1 ORDER BY id",
              "SELECT entity_type, entity_uuid, op FROM sync_outbox ORDER BY id"}) {
            Statement statement(store.db.ready(), sql);
            while (statement.step()) {
                // The query text starts the line, so equal rows of different tables stay distinct.
                QString line = QString::fromLatin1(sql) + QStringLiteral(": ");
                for (const auto& [column, value] : statement.row())
                    line += QString::fromStdString(column) + QLatin1Char('=') + value.textForm() +
                            QLatin1Char(';');
                lines << line;
            }
        }
        return lines;
    }

    // "type/key" of every outbox row, oldest first.
    QStringList outboxKeys()
    {
        // The operation is left out: two entries for one entity that differ in op give the same
        // key.
        QStringList keys;
        for (const RowMap& row : store.db.pendingOutbox())
            keys << columnOf(row, "entity_type").textForm() + QLatin1Char('/') +
                        columnOf(row, "entity_uuid").textForm();
        return keys;
    }
};

} // namespace rurevuru::test
