#pragma once

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "support/fake_seams.h"
#include "support/test_helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <string_view>

namespace rurevuru::test {

// A store over a temporary application-support folder with fake time and UUIDs.
struct StoreFixture
{
    TempAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(folder, clock, uuids);

    QString folderPath() const { return folder.path() + QStringLiteral("/rurevuru"); }
    QString filePath() const { return folderPath() + QStringLiteral("/app.sqlite"); }
    // A fresh store object over the same file, as on the next start of the program.
    void restart()
    {
        db.reset();
        db = std::make_unique<AppDatabase>(folder, clock, uuids);
    }
};

// Delivers every queued change event.
inline void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

inline std::int64_t queryInt(sqlite3* db, std::string_view sql)
{
    Statement statement(db, sql);
    if (!statement.step())
        return -1;
    const SqlValue value = statement.column(0);
    return value.isInt() ? value.toInt() : -1;
}

inline QString queryText(sqlite3* db, std::string_view sql)
{
    Statement statement(db, sql);
    return statement.step() ? statement.column(0).textForm() : QString();
}

// A second, independent connection to a file, for building fixtures and looking inside.
class RawConnection
{
public:
    explicit RawConnection(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw DatabaseError("test could not open " + path.toStdString());
    }
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    sqlite3* get() const { return m_db; }
    void exec(std::string_view sql) const { execSql(m_db, sql); }

private:
    sqlite3* m_db = nullptr;
};

// User tables, sorted by name.
inline QStringList tableNames(sqlite3* db)
{
    Statement statement(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    QStringList names;
    while (statement.step())
        names << statement.column(0).toText();
    return names;
}

// One line per column ("name TYPE NN ='default' UNIQUE PK", parts only when they apply),
// then one line per multi-column unique constraint, in table order.
inline QStringList tableSchema(sqlite3* db, const QString& table)
{
    QStringList uniqueColumns;
    QStringList lines;
    Statement uniques(db, "SELECT il.name, group_concat(ii.name, ',') FROM pragma_index_list(?1) il "
                          "JOIN pragma_index_info(il.name) ii WHERE il.\"unique\" = 1 AND il.origin = 'u' "
                          "GROUP BY il.name ORDER BY il.seq");
    uniques.bindAll(table);
    QStringList multi;
    while (uniques.step()) {
        const QString columns = uniques.column(1).toText();
        if (columns.contains(QLatin1Char(',')))
            multi << QStringLiteral("UNIQUE(%1)").arg(columns);
        else
            uniqueColumns << columns;
    }
    Statement info(db,
                   "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid");
    info.bindAll(table);
    while (info.step()) {
        const QString name = info.column(0).toText();
        QString line = name + QLatin1Char(' ') + info.column(1).toText();
        if (info.column(2).toInt() != 0)
            line += QStringLiteral(" NN");
        if (!info.column(3).isNull())
            line += QStringLiteral(" =") + info.column(3).textForm();
        if (uniqueColumns.contains(name))
            line += QStringLiteral(" UNIQUE");
        if (info.column(4).toInt() != 0)
            line += QStringLiteral(" PK");
        lines << line;
    }
    return lines + multi;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace rurevuru::test
