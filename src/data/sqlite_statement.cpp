/*
 * Runs SQL through SQLite's C interface, turning its error codes into DatabaseError and its column
 * types into SqlValue. A statement is prepared on construction, bound, then stepped, and a row's
 * columns are read before the next step; reset readies it for new values. A transaction destroyed
 * without a successful commit is rolled back.
 */
#include "data/sqlite_statement.h"

#include <sqlite3.h>

namespace rurevuru {
namespace {

[[noreturn]] void fail(sqlite3* db, int code, const char* what)
{
    std::string message = what;
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw DatabaseError(message, code);
}

} // namespace

QString SqlValue::textForm() const
{
    if (isText())
        return toText();
    if (isInt())
        return QString::number(toInt());
    // 17 significant digits are enough to read the same double back; 0.1 becomes
    // 0.10000000000000001.
    if (isDouble())
        return QString::number(toDouble(), 'g', 17);
    if (isBlob())
        return QString::fromUtf8(toBlob());
    return {};
}

const SqlValue& columnOf(const RowMap& row, std::string_view column)
{
    // Static, so the reference returned for a missing column stays valid after the call.
    static const SqlValue absent;
    auto it = row.find(column);
    return it == row.end() ? absent : it->second;
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(db, rc, "Could not prepare statement");
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int index, const SqlValue& value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.isInt()) {
        rc = sqlite3_bind_int64(m_stmt, index, value.toInt());
    } else if (value.isDouble()) {
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
    } else if (value.isText()) {
        const QByteArray utf8 = value.toText().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone before the statement is
        // stepped.
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray& blob = value.toBlob();
        rc = sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(m_db, rc, "Could not bind parameter");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, rc, "Statement failed");
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the bound values; once cleared, a parameter not bound again reads as
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

SqlValue Statement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return SqlValue(std::int64_t(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        // The text is fetched before its length, since fetching may convert it to UTF-8 and change
        // the byte count.
        return SqlValue(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return SqlValue(QByteArray(data, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
        return SqlValue();
    }
}

RowMap Statement::row() const
{
    RowMap map;
    const int count = columnCount();
    // Of columns sharing a name the last one stays: SELECT 1 AS id, 2 AS id leaves id as 2.
    for (int i = 0; i < count; ++i)
        map.insert_or_assign(sqlite3_column_name(m_stmt, i), column(i));
    return map;
}

std::vector<RowMap> Statement::all()
{
    std::vector<RowMap> rows;
    while (step())
        rows.push_back(row());
    return rows;
}

void execSql(sqlite3* db, std::string_view sql)
{
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = "Statement failed: ";
        message += error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
}

Transaction::Transaction(sqlite3* db, std::string_view begin) : m_db(db)
{
    execSql(db, begin);
}

Transaction::~Transaction()
{
    // The result is ignored, since a destructor must not throw while an earlier error unwinds.
    if (!m_done)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    execSql(m_db, "COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    m_done = true;
}

} // namespace rurevuru
