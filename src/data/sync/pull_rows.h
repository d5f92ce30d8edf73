#pragma once

#include "data/store/sqlite_statement.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace rurevuru::pull {

// The values of one row, in the order of its table's column list.
using RowValues = std::vector<SqlValue>;

// The rows of a table keyed by a unique uuid, written by an upsert that leaves a stored row
// with the same values untouched: a periodic pull mostly brings what is stored already, and
// a row written again costs its pages, its indexes and every list that shows it. What this
// writes is counted by the connection's change counter, so the caller can tell whether
// the table changed at all.
class KeyedRows
{
public:
    // `columns` starts with "uuid"; a column in `castToText` binds bytes read as text.
    KeyedRows(sqlite3* db, std::string_view table, std::initializer_list<std::string_view> columns,
              std::string_view castToText = {});

    template <typename... Values> void write(const QString& uuid, const Values&... values)
    {
        if (!m_upsert)
            m_upsert.emplace(m_db, m_upsertSql);
        else
            m_upsert->reset();
        m_upsert->bindAll(uuid, values...).run();
        m_listed.insert(uuid);
    }

    // Deletes every stored row whose uuid no write named: the server no longer has it.
    void deleteUnlisted();

private:
    sqlite3* m_db;
    std::string m_table;
    std::string m_upsertSql;
    std::optional<Statement> m_upsert;
    QSet<QString> m_listed;
};

// The rows of a small table, gathered whole and compared with the stored ones in their
// order; only when they differ is the table emptied and filled with them. With a key
// column, a later row with the same key replaces the earlier one, as INSERT OR REPLACE
// would have.
class WholeTable
{
public:
    WholeTable(sqlite3* db, std::string_view table, std::initializer_list<std::string_view> columns,
               std::optional<std::size_t> keyColumn = std::nullopt);

    void add(RowValues row);
    void write();

private:
    bool sameAsStored() const;

    sqlite3* m_db;
    std::string m_table;
    std::vector<std::string> m_columns;
    std::optional<std::size_t> m_keyColumn;
    std::vector<std::optional<RowValues>> m_rows; // replaced rows are left empty
    QHash<QString, std::size_t> m_byKey;
};

// The columns a table row holds, as `columns` names them, in that order.
RowValues valuesOf(const RowMap& row, std::span<const std::string_view> columns);

// Deletes the rows of `table` with these row ids.
void deleteRows(sqlite3* db, std::string_view table, const std::vector<std::int64_t>& ids);

} // namespace rurevuru::pull
