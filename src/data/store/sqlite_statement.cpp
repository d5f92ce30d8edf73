#include "data/store/sqlite_statement.h"

#include "data/store/statement_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace rurevuru {
namespace {

[[noreturn]] void fail(sqlite3* db, int code, const char* what)
{
    std::string message = what;
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw DatabaseError(message, code);
}

// Documents (sheets above all) come back unchanged from one run of a list to the next,
// and turning each into UTF-16 again costs more than recognising it. Recent large texts
// are remembered with their UTF-8 form, so an unchanged one is shared instead of
// converted. A text is only ever matched byte for byte, so the result is always exact.
class LargeTextCache
{
public:
    static constexpr int minBytes = 512;

    QString text(const char* utf8, int size)
    {
        const std::uint64_t key = sampleKey(utf8, size);
        if (const Entry* found = find(m_current, key, utf8, size))
            return found->text;
        Entry entry;
        if (Entry* old = find(m_previous, key, utf8, size))
            entry = std::move(*old); // what is still read moves to the newer half
        else
            entry = Entry{QByteArray(utf8, size), QString::fromUtf8(utf8, size)};
        return remember(key, std::move(entry));
    }

private:
    // Past this many bytes the older half is dropped.
    static constexpr std::size_t generationBytes = std::size_t(16) << 20;
    // Texts whose samples agree share a key; a few are kept per key, the latest first.
    static constexpr std::size_t entriesPerKey = 4;

    struct Entry
    {
        QByteArray utf8;
        QString text;
    };
    using Entries = std::unordered_map<std::uint64_t, std::vector<Entry>>;

    // The length, both ends and words spread over the middle: far cheaper than a pass
    // over every byte, which the comparison of a match makes anyway.
    static std::uint64_t sampleKey(const char* utf8, int size)
    {
        const auto n = std::size_t(size);
        const auto mix = [](std::uint64_t key, std::uint64_t word) {
            key = (key ^ word) * 0xFF51AFD7ED558CCDULL;
            return key ^ (key >> 29);
        };
        const auto word = [utf8](std::size_t at) {
            std::uint64_t w = 0;
            std::memcpy(&w, utf8 + at, sizeof w);
            return w;
        };
        std::uint64_t key = n * 0x9E3779B97F4A7C15ULL;
        constexpr std::size_t edgeWords = 8;
        for (std::size_t i = 0; i < edgeWords; ++i)
            key = mix(mix(key, word(8 * i)), word(n - 8 * (i + 1)));
        constexpr std::size_t spread = 16;
        for (std::size_t i = 1; i < spread; ++i)
            key = mix(key, word(i * (n - 8) / spread));
        return key;
    }

    static Entry* find(Entries& entries, std::uint64_t key, const char* utf8, int size)
    {
        const auto it = entries.find(key);
        if (it == entries.end())
            return nullptr;
        for (Entry& entry : it->second) {
            if (entry.utf8.size() == size &&
                std::memcmp(entry.utf8.constData(), utf8, std::size_t(size)) == 0)
                return &entry;
        }
        return nullptr;
    }

    QString remember(std::uint64_t key, Entry entry)
    {
        if (m_currentBytes > generationBytes) {
            m_previous = std::move(m_current);
            m_current.clear();
            m_currentBytes = 0;
        }
        std::vector<Entry>& slot = m_current[key];
        if (slot.size() == entriesPerKey) {
            m_currentBytes -= std::size_t(slot.back().utf8.size());
            slot.pop_back();
        }
        m_currentBytes += std::size_t(entry.utf8.size());
        slot.insert(slot.begin(), std::move(entry));
        return slot.front().text;
    }

    Entries m_current;
    Entries m_previous;
    std::size_t m_currentBytes = 0;
};

QString textOfColumn(const char* utf8, int size)
{
    if (size < LargeTextCache::minBytes)
        return QString::fromUtf8(utf8, size);
    thread_local LargeTextCache cache;
    return cache.text(utf8, size);
}

} // namespace

QString SqlValue::textForm() const
{
    if (isText())
        return toText();
    if (isInt())
        return QString::number(toInt());
    if (isDouble())
        return QString::number(toDouble(), 'g', 17);
    if (isBlob())
        return QString::fromUtf8(toBlob());
    return {};
}

RowMap::RowMap(std::initializer_list<value_type> items)
{
    // Like a map built from a list: the first of two equal names is kept.
    m_items.reserve(items.size());
    for (const value_type& item : items)
        insert(item);
}

RowMap::const_iterator RowMap::lowerBound(std::string_view column) const
{
    return std::lower_bound(m_items.begin(), m_items.end(), column,
                            [](const value_type& item, std::string_view name) { return item.first < name; });
}

RowMap::const_iterator RowMap::find(std::string_view column) const
{
    // Rows have a handful of columns, and records look up each of them: a scan that
    // compares lengths first is cheaper than a binary search of string comparisons.
    constexpr std::size_t scanLimit = 32;
    if (m_items.size() > scanLimit) {
        const auto it = lowerBound(column);
        return it != m_items.end() && it->first == column ? it : m_items.end();
    }
    if (column.empty())
        return std::find_if(m_items.begin(), m_items.end(),
                            [](const value_type& item) { return item.first.empty(); });
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        const std::string& name = it->first;
        if (name.size() == column.size() && name.front() == column.front() &&
            std::char_traits<char>::compare(name.data(), column.data(), column.size()) == 0)
            return it;
    }
    return m_items.end();
}

RowMap::iterator RowMap::find(std::string_view column)
{
    return m_items.begin() + (std::as_const(*this).find(column) - m_items.cbegin());
}

const SqlValue& RowMap::at(std::string_view column) const
{
    const auto it = find(column);
    if (it == m_items.end())
        throw std::out_of_range("row has no column " + std::string(column));
    return it->second;
}

SqlValue& RowMap::at(std::string_view column)
{
    return const_cast<SqlValue&>(std::as_const(*this).at(column));
}

SqlValue& RowMap::operator[](std::string_view column)
{
    return insert(value_type(std::string(column), SqlValue())).first->second;
}

std::pair<RowMap::iterator, bool> RowMap::insert(value_type item)
{
    const auto at = m_items.begin() + (lowerBound(item.first) - m_items.cbegin());
    if (at != m_items.end() && at->first == item.first)
        return {at, false};
    return {m_items.insert(at, std::move(item)), true};
}

std::pair<RowMap::iterator, bool> RowMap::insert_or_assign(std::string_view column, SqlValue value)
{
    auto [it, inserted] = insert(value_type(std::string(column), SqlValue()));
    it->second = std::move(value);
    return {it, inserted};
}

RowMap::size_type RowMap::erase(std::string_view column)
{
    const auto it = find(column);
    if (it == m_items.end())
        return 0;
    m_items.erase(it);
    return 1;
}

const SqlValue& columnOf(const RowMap& row, std::string_view column)
{
    static const SqlValue absent;
    auto it = row.find(column);
    return it == row.end() ? absent : it->second;
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    if (StatementCache* cache = StatementCache::of(db)) {
        m_stmt = cache->take(sql);
        return;
    }
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(db, rc, "Could not prepare statement");
    }
}

Statement::~Statement()
{
    if (!m_stmt)
        return;
    // Looked up again: the connection may have let its cache go meanwhile (it was closed),
    // and a statement of a closed connection is finalised, which frees the connection.
    if (StatementCache* cache = StatementCache::of(m_db))
        cache->giveBack(m_stmt);
    else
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
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray& blob = value.toBlob();
        rc = sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(m_db, rc, "Could not bind parameter");
    return *this;
}

Statement& Statement::bindUtf8(int index, std::string_view text)
{
    // An empty view may hold no pointer at all, which SQLite would bind as NULL, not as "".
    const char* bytes = text.data() ? text.data() : "";
    const int rc =
        sqlite3_bind_text64(m_stmt, index, bytes, sqlite3_uint64(text.size()), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(m_db, rc, "Could not bind parameter");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // The next run starts afresh, possibly prepared again for a changed schema.
    m_columnsRead = false;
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
    // A change of schema may prepare the statement anew with other columns.
    m_columnsRead = false;
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

SqlValue Statement::column(int index) const
{
    // One lookup of the column, then its kind and contents. The value is only read here,
    // on the connection's own thread, while the row is current.
    sqlite3_value* value = sqlite3_column_value(m_stmt, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return SqlValue(std::int64_t(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return SqlValue(textOfColumn(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        return SqlValue(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return SqlValue();
    }
}

const std::vector<Statement::NamedColumn>& Statement::namedColumns() const
{
    if (m_columnsRead)
        return m_columns;
    m_columns.clear();
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(m_stmt, i);
        m_columns.push_back(NamedColumn{name ? std::string(name) : std::string(), i});
    }
    // Stable, so that of two equal names the later column comes last and wins below.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const NamedColumn& a, const NamedColumn& b) { return a.name < b.name; });
    std::vector<NamedColumn> unique;
    for (NamedColumn& column : m_columns) {
        if (!unique.empty() && unique.back().name == column.name)
            unique.back() = std::move(column);
        else
            unique.push_back(std::move(column));
    }
    m_columns = std::move(unique);
    m_columnsRead = true;
    return m_columns;
}

RowMap Statement::row() const
{
    const std::vector<NamedColumn>& columns = namedColumns();
    RowMap map;
    map.m_items.reserve(columns.size());
    for (const NamedColumn& named : columns)
        map.m_items.emplace_back(named.name, column(named.index));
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
    if (!m_done)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    execSql(m_db, "COMMIT");
    m_done = true;
}

} // namespace rurevuru
