/*
 * Writes pulled rows into SQLite tables and leaves out writes that would change nothing. KeyedRows
 * matches rows by uuid against a copy of the table read once on first need, upserts those that
 * differ and deletes those the pull did not list, so deleteUnlisted belongs after the last row.
 * WholeTable gathers its rows first and, if they differ from the table anywhere, replaces the
 * whole content. Both expect a row's values in the order of the columns given to the constructor.
 */
#include "data/sync/pull_rows.h"

#include <algorithm>

namespace rurevuru::pull {
namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const std::string& part : parts) {
        // The separator depends on what is already in `out`, so an empty first part would get none
        // after it. The parts here are column names and placeholders.
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

// The table and column names come from this file's callers, never from data. `castToText`
// binds as text; `leftOut` is not written.
std::string upsertSql(std::string_view table, std::initializer_list<std::string_view> columns,
                      std::string_view castToText, std::string_view leftOut = {})
{
    // For table t with columns uuid and a, the result is: INSERT INTO t (uuid, a) VALUES (?, ?) ON
    // CONFLICT(uuid) DO UPDATE SET a = excluded.a WHERE (a) IS NOT (excluded.a). "excluded" is the
    // row the insert tried to add, and the WHERE turns an update with equal values into no write
    // at all.
    std::vector<std::string> names, values, sets, stored, pulled;
    for (std::string_view column : columns) {
        if (!leftOut.empty() && column == leftOut)
            continue;
        const std::string name(column);
        names.push_back(name);
        values.push_back(column == castToText ? "CAST(? AS TEXT)" : "?");
        // The uuid is what the conflict is found by, so it is inserted but neither set nor
        // compared.
        if (column == "uuid")
            continue;
        sets.push_back(name + " = excluded." + name);
        stored.push_back(name);
        pulled.push_back("excluded." + name);
    }
    // IS NOT compares NULL with NULL as equal, and the pulled values have the column's
    // affinity applied, as they would be stored.
    return "INSERT INTO " + std::string(table) + " (" + joined(names, ", ") + ") VALUES (" +
           joined(values, ", ") + ") ON CONFLICT(uuid) DO UPDATE SET " + joined(sets, ", ") + " WHERE (" +
           joined(stored, ", ") + ") IS NOT (" + joined(pulled, ", ") + ")";
}

} // namespace

KeyedRows::KeyedRows(sqlite3* db, std::string_view table, std::initializer_list<std::string_view> columns,
                     std::string_view document, bool versioned)
    : m_db(db), m_table(table), m_versioned(versioned), m_upsertSql(upsertSql(table, columns, document)),
      m_upsertAllButDocumentSql(versioned ? upsertSql(table, columns, {}, document) : std::string())
{
    // The uuid becomes the key of the stored map instead. A versioned table's document is left out
    // too, so reading the table does not load the documents.
    for (std::string_view column : columns)
        if (column != "uuid" && !(versioned && column == document))
            m_storedColumns.emplace_back(column);
    // This is a position within Stored::values, not within the table's columns. Without an
    // updated_at column it stays unset, and holdsVersion answers false.
    const auto version = std::find(m_storedColumns.cbegin(), m_storedColumns.cend(), "updated_at");
    if (version != m_storedColumns.cend())
        m_versionColumn = std::size_t(version - m_storedColumns.cbegin());
}

QHash<QString, KeyedRows::Stored>& KeyedRows::stored()
{
    if (!m_stored) {
        // Filled once and not updated by later writes, so it shows the table as it was at the
        // first call. That is why a uuid listed a second time must not be compared with it.
        m_stored.emplace();
        Statement rows(m_db, "SELECT id, uuid, " + joined(m_storedColumns, ", ") + " FROM " + m_table);
        while (rows.step()) {
            Stored row{rows.column(0).toInt(), {}};
            row.values.reserve(m_storedColumns.size());
            // id and uuid take result columns 0 and 1, so value 0 comes from column 2.
            for (std::size_t i = 0; i < m_storedColumns.size(); ++i)
                row.values.push_back(rows.column(int(i) + 2));
            m_stored->insert(rows.column(1).textForm(), std::move(row));
        }
    }
    return *m_stored;
}

bool KeyedRows::holdsVersion(const QString& uuid, const QString& updatedAt)
{
    // What a first listing of a uuid wrote is no longer what was read.
    if (!m_versionColumn || m_listed.contains(uuid))
        return false;
    // The call to stored() has to come before m_stored is used directly, as it may be what fills
    // it.
    const auto row = stored().constFind(uuid);
    if (row == m_stored->cend() || *m_versionColumn >= row->values.size())
        return false;
    // Compared in place: a pull asks this of every sheet it lists.
    const SqlValue& stored = row->values[*m_versionColumn];
    // A NULL or any other version that is not text does not count as held.
    return stored.isText() && stored.toText() == updatedAt;
}

bool KeyedRows::sameAsStored(const QString& uuid, const RowValues& row)
{
    const auto it = stored().constFind(uuid);
    // A row with another number of values than was read, for instance one that carries the
    // document, counts as different and gets written.
    if (it == m_stored->cend() || it->values.size() != row.size())
        return false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const SqlValue& mine = it->values[i];
        const SqlValue& pulled = row[i];
        // A document encoded to bytes is stored as their text.
        if (pulled.isBlob() && mine.isText() ? mine.toText().toUtf8() != pulled.toBlob() : !(mine == pulled))
            return false;
    }
    return true;
}

void KeyedRows::writeRow(std::optional<Statement>& statement, const std::string& sql, const QString& uuid,
                         const RowValues& row, bool comparable)
{
    // A uuid listed again is compared by SQLite with what its first listing wrote.
    const bool repeated = m_listed.contains(uuid);
    // Marked before the early return below: otherwise an unchanged row would look unlisted, and
    // deleteUnlisted would remove it.
    m_listed.insert(uuid);
    if (comparable && !repeated && sameAsStored(uuid, row))
        return;
    // Prepared at the first row that needs writing and reused after that, so a pull without
    // changes prepares nothing.
    if (!statement)
        statement.emplace(m_db, sql);
    else
        statement->reset();
    // SQLite counts parameters from 1. The uuid takes the first, so it must be the first column of
    // the SQL, and the row's values follow from 2.
    statement->bind(1, uuid);
    for (std::size_t i = 0; i < row.size(); ++i)
        statement->bind(int(i) + 2, row[i]);
    statement->run();
}

void KeyedRows::deleteUnlisted()
{
    std::vector<std::int64_t> gone;
    // Rows this pull inserted are either missing from the stored copy or marked as listed, so they
    // stay. Rows whose id is not above 0 are left alone.
    for (auto it = stored().cbegin(); it != m_stored->cend(); ++it)
        if (!m_listed.contains(it.key()) && it->id > 0)
            gone.push_back(it->id);
    // Hash order varies, so sorting gives the deletes one fixed order.
    std::sort(gone.begin(), gone.end());
    deleteRows(m_db, m_table, gone);
}

WholeTable::WholeTable(sqlite3* db, std::string_view table, std::initializer_list<std::string_view> columns,
                       std::optional<std::size_t> keyColumn)
    : m_db(db), m_table(table), m_keyColumn(keyColumn)
{
    for (std::string_view column : columns)
        m_columns.emplace_back(column);
}

void WholeTable::add(RowValues row)
{
    if (m_keyColumn) {
        const QString key = row[*m_keyColumn].textForm();
        const auto earlier = m_byKey.constFind(key);
        // The last row with a key wins. The earlier one is emptied but keeps its slot, because
        // m_byKey holds positions: keys A, B, A leave an empty slot, B and A.
        if (earlier != m_byKey.cend())
            m_rows[*earlier].reset();
        // Both the key and the position are taken before the row is moved into m_rows below.
        m_byKey.insert(key, m_rows.size());
    }
    m_rows.emplace_back(std::move(row));
}

bool WholeTable::sameAsStored() const
{
    Statement stored(m_db, "SELECT " + joined(m_columns, ", ") + " FROM " + m_table + " ORDER BY id");
    auto next = m_rows.cbegin();
    while (stored.step()) {
        // Emptied slots have no counterpart in the table and must not be compared.
        while (next != m_rows.cend() && !next->has_value())
            ++next;
        // The table has more rows than the pull.
        if (next == m_rows.cend())
            return false;
        const RowValues& row = **next++;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!(stored.column(int(i)) == row[i]))
                return false;
    }
    // The table has run out; a filled slot still ahead means the pull has more rows.
    while (next != m_rows.cend() && !next->has_value())
        ++next;
    return next == m_rows.cend();
}

void WholeTable::write()
{
    if (sameAsStored())
        return;
    // With no rows gathered this simply clears the table. No transaction is opened here, so the
    // delete and the inserts stand or fall together only inside the caller's.
    execSql(m_db, "DELETE FROM " + m_table);
    std::vector<std::string> marks(m_columns.size(), "?");
    Statement insert(m_db, "INSERT INTO " + m_table + " (" + joined(m_columns, ", ") + ") VALUES (" +
                               joined(marks, ", ") + ")");
    // Inserted in the order gathered, since sameAsStored compares in that order against the table
    // sorted by id.
    for (const std::optional<RowValues>& row : m_rows) {
        if (!row)
            continue;
        insert.reset();
        for (std::size_t i = 0; i < row->size(); ++i)
            insert.bind(int(i) + 1, (*row)[i]);
        insert.run();
    }
}

RowValues valuesOf(const RowMap& row, std::span<const std::string_view> columns)
{
    RowValues values;
    values.reserve(columns.size());
    // The order of `columns` decides the order of the values, so it has to match the one the
    // receiving table object was given, without the uuid for KeyedRows.
    for (std::string_view column : columns)
        values.push_back(columnOf(row, column));
    return values;
}

void deleteRows(sqlite3* db, std::string_view table, const std::vector<std::int64_t>& ids)
{
    // Returns before a statement is prepared when there is nothing to delete.
    if (ids.empty())
        return;
    Statement remove(db, "DELETE FROM " + std::string(table) + " WHERE id = ?");
    for (std::int64_t id : ids) {
        // The statement is shared by the ids, so it is reset before each new one is bound.
        remove.reset();
        remove.bindAll(id).run();
    }
}

} // namespace rurevuru::pull
