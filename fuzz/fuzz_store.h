#pragma once

// The seams every fuzz target shares, and a store opened on them. Inputs run by the
// million, so the store trades durability for speed.
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "platform/app_support_folder.h"
#include "platform/clock.h"
#include "platform/uuid_source.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>

namespace rurevuru::fuzz {

class FixedClock final : public Clock
{
public:
    Timestamp utcNow() const override { return Timestamp::fromUtcMicros(1'735'732'800'000'000); }
    Timestamp localNow() const override { return Timestamp::fromLocalMicros(1'735'732'800'000'000); }
    std::int64_t wallMillis() const override { return 1'735'732'800'000; }
};

class CountingUuids final : public UuidSource
{
public:
    QString newUuid() override
    {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(++m_next, 12, 10, QLatin1Char('0'));
    }

private:
    qint64 m_next = 0;
};

class TempFolder final : public AppSupportFolder
{
public:
    QString path() const override { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// An opened, seeded store in a temporary folder. Make the QCoreApplication first.
struct FuzzStore
{
    TempFolder folder;
    FixedClock clock;
    CountingUuids uuids;
    AppDatabase db{folder, clock, uuids};

    FuzzStore()
    {
        sqlite3* handle = db.ready();
        execSql(handle, "PRAGMA synchronous = OFF");
        execSql(handle, "PRAGMA journal_mode = MEMORY");
    }
};

} // namespace rurevuru::fuzz
