#include "data/sync/pull_rows.h"

namespace rurevuru::pull {
namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const std::string& part : parts) {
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
    std::vector<std::string> names, values, sets, stored, pulled;
    for (std::string_view column : columns) {
        if (!leftOut.empty() && column == leftOut)
            continue;
        const std::string name(column);
        names.push_back(name);
        values.push_back(column == castToText ? "CAST(? AS TEXT)" : "?");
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
                     std::string_view document)
    : m_db(db), m_table(table), m_upsertSql(upsertSql(table, columns, document)),
      m_upsertAllButDocumentSql(document.empty() ? std::string() : upsertSql(table, columns, {}, document))
{}

bool KeyedRows::holdsVersion(const QString& uuid, const QString& updatedAt)
{
    if (!m_versions) {
        m_versions.emplace();
        Statement stored(m_db, "SELECT uuid, updated_at FROM " + m_table);
        while (stored.step())
            if (stored.column(1).isText())
                m_versions->insert(stored.column(0).textForm(), stored.column(1).toText());
    }
    const auto version = m_versions->constFind(uuid);
    return version != m_versions->cend() && *version == updatedAt;
}

void KeyedRows::deleteUnlisted()
{
    std::vector<std::int64_t> gone;
    {
        Statement stored(m_db, "SELECT id, uuid FROM " + m_table);
        while (stored.step())
            if (!m_listed.contains(stored.column(1).textForm()))
                gone.push_back(stored.column(0).toInt());
    }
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
        if (earlier != m_byKey.cend())
            m_rows[*earlier].reset();
        m_byKey.insert(key, m_rows.size());
    }
    m_rows.emplace_back(std::move(row));
}

bool WholeTable::sameAsStored() const
{
    Statement stored(m_db, "SELECT " + joined(m_columns, ", ") + " FROM " + m_table + " ORDER BY id");
    auto next = m_rows.cbegin();
    while (stored.step()) {
        while (next != m_rows.cend() && !next->has_value())
            ++next;
        if (next == m_rows.cend())
            return false;
        const RowValues& row = **next++;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!(stored.column(int(i)) == row[i]))
                return false;
    }
    while (next != m_rows.cend() && !next->has_value())
        ++next;
    return next == m_rows.cend();
}

void WholeTable::write()
{
    if (sameAsStored())
        return;
    execSql(m_db, "DELETE FROM " + m_table);
    std::vector<std::string> marks(m_columns.size(), "?");
    Statement insert(m_db, "INSERT INTO " + m_table + " (" + joined(m_columns, ", ") + ") VALUES (" +
                               joined(marks, ", ") + ")");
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
    for (std::string_view column : columns)
        values.push_back(columnOf(row, column));
    return values;
}

void deleteRows(sqlite3* db, std::string_view table, const std::vector<std::int64_t>& ids)
{
    if (ids.empty())
        return;
    Statement remove(db, "DELETE FROM " + std::string(table) + " WHERE id = ?");
    for (std::int64_t id : ids) {
        remove.reset();
        remove.bindAll(id).run();
    }
}

} // namespace rurevuru::pull
