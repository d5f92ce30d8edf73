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

// The rows of a table keyed by a unique uuid, each written only when it differs from the
// stored one: a periodic pull mostly brings what is stored already, and a row written again
// costs its pages, its indexes and every list that shows it. The stored rows are read once
// and compared here; a row that differs goes through an upsert that, in SQLite's own terms,
// still leaves a row with the same values alone. What this writes is counted by the
// connection's change counter, so the caller can tell whether the table changed at all.
class KeyedRows
{
public:
    // `columns` starts with "uuid". `document`, when given, is a column that binds bytes
    // read as text. With `versioned`, every write of that document gives its row a new
    // "updated_at", here and on the server (a sheet, an NPC's card): a stored row of the same
    // time holds the same document, which is then neither encoded nor compared.
    KeyedRows(sqlite3* db, std::string_view table, std::initializer_list<std::string_view> columns,
              std::string_view document = {}, bool versioned = false);

    // Every column, in the order the constructor named them.
    template <typename... Values> void write(const QString& uuid, const Values&... values)
    {
        writeRow(m_upsert, m_upsertSql, uuid, RowValues{SqlValue(values)...}, !m_versioned);
    }
    // Whether the stored row of this uuid has this "updated_at" (versioned tables only).
    bool holdsVersion(const QString& uuid, const QString& updatedAt);
    // Every column but the document, of a row that holds its version.
    template <typename... Values> void writeAllButDocument(const QString& uuid, const Values&... values)
    {
        writeRow(m_upsertAllButDocument, m_upsertAllButDocumentSql, uuid, RowValues{SqlValue(values)...},
                 true);
    }

    // A row listed as it is stored: no write, nothing compared.
    void passOver(const QString& uuid) { m_listed.insert(uuid); }
    bool listed(const QString& uuid) const { return m_listed.contains(uuid); }
    // Deletes every stored row whose uuid no write named: the server no longer has it.
    void deleteUnlisted();

private:
    struct Stored
    {
        std::int64_t id = 0;
        RowValues values; // the columns but uuid, and but a versioned document
    };
    QHash<QString, Stored>& stored();
    bool sameAsStored(const QString& uuid, const RowValues& row);
    void writeRow(std::optional<Statement>& statement, const std::string& sql, const QString& uuid,
                  const RowValues& row, bool comparable);

    sqlite3* m_db;
    std::string m_table;
    std::vector<std::string> m_storedColumns;
    // Where "updated_at" lies among the stored columns; none when the table has no version.
    std::optional<std::size_t> m_versionColumn;
    bool m_versioned;
    std::string m_upsertSql;
    std::string m_upsertAllButDocumentSql;
    std::optional<Statement> m_upsert;
    std::optional<Statement> m_upsertAllButDocument;
    std::optional<QHash<QString, Stored>> m_stored;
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
