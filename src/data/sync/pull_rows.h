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
    // `columns` starts with "uuid"; `document`, when given, is a column that binds bytes
    // read as text.
    KeyedRows(sqlite3* db, std::string_view table, std::initializer_list<std::string_view> columns,
              std::string_view document = {});

    // Every column, in the order the constructor named them.
    template <typename... Values> void write(const QString& uuid, const Values&... values)
    {
        run(m_upsert, m_upsertSql, uuid, values...);
    }
    // Whether the stored row of this uuid has this "updated_at". In a table where every
    // write of the document gives its row a new one, here and on the server (a sheet, an
    // NPC's card), its document is then the one stored: comparing that version instead of
    // the document spares encoding and comparing every sheet.
    bool holdsVersion(const QString& uuid, const QString& updatedAt);
    // Every column but the document, of a row that holds its version.
    template <typename... Values> void writeAllButDocument(const QString& uuid, const Values&... values)
    {
        run(m_upsertAllButDocument, m_upsertAllButDocumentSql, uuid, values...);
    }

    // Deletes every stored row whose uuid no write named: the server no longer has it.
    void deleteUnlisted();

private:
    template <typename... Values>
    void run(std::optional<Statement>& statement, const std::string& sql, const QString& uuid,
             const Values&... values)
    {
        if (!statement)
            statement.emplace(m_db, sql);
        else
            statement->reset();
        statement->bindAll(uuid, values...).run();
        m_listed.insert(uuid);
    }

    sqlite3* m_db;
    std::string m_table;
    std::string m_upsertSql;
    std::string m_upsertAllButDocumentSql;
    std::optional<Statement> m_upsert;
    std::optional<Statement> m_upsertAllButDocument;
    std::optional<QHash<QString, QString>> m_versions;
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
