#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rurevuru {

// A failure reported by SQLite, or by our use of it; the message names the cause.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const std::string& message, int code = 0)
        : std::runtime_error(message), m_code(code)
    {}
    int code() const { return m_code; }

private:
    int m_code;
};

// One column value as SQLite stored it. SQL NULL and a missing column are both "absent".
class SqlValue
{
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

    SqlValue() = default;
    SqlValue(std::int64_t v) : m_value(v) {}
    SqlValue(int v) : m_value(std::int64_t(v)) {}
    SqlValue(double v) : m_value(v) {}
    SqlValue(QString v) : m_value(std::move(v)) {}
    SqlValue(const char* v) : m_value(QString::fromUtf8(v)) {}
    SqlValue(QByteArray v) : m_value(std::move(v)) {}
    SqlValue(const std::optional<QString>& v)
    {
        if (v)
            m_value = *v;
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(m_value); }
    bool isDouble() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isBlob() const { return std::holds_alternative<QByteArray>(m_value); }

    // Callers check the kind first; a wrong kind throws std::bad_variant_access.
    std::int64_t toInt() const { return std::get<std::int64_t>(m_value); }
    double toDouble() const { return std::get<double>(m_value); }
    const QString& toText() const { return std::get<QString>(m_value); }
    const QByteArray& toBlob() const { return std::get<QByteArray>(m_value); }

    // The value's text form: integers and reals in decimal, absent as "".
    QString textForm() const;

    const Storage& storage() const { return m_value; }
    bool operator==(const SqlValue&) const = default;

private:
    Storage m_value;
};

// One result row: column name to value, kept sorted by name. A column that the query did
// not return is absent. Lists read thousands of rows per change, so a row is one flat
// vector rather than a tree of separately allocated nodes; it offers the map operations
// that rows are used with, and iterates in name order like a map would.
class RowMap
{
public:
    using key_type = std::string;
    using mapped_type = SqlValue;
    using value_type = std::pair<std::string, SqlValue>;
    using Items = std::vector<value_type>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;
    using size_type = std::size_t;

    RowMap() = default;
    RowMap(std::initializer_list<value_type> items);

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.cbegin(); }
    const_iterator cend() const { return m_items.cend(); }
    // Values may be changed in place; names must not be.
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }

    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    void reserve(size_type count) { m_items.reserve(count); }

    const_iterator find(std::string_view column) const;
    iterator find(std::string_view column);
    bool contains(std::string_view column) const { return find(column) != end(); }
    size_type count(std::string_view column) const { return contains(column) ? 1 : 0; }
    // Throws std::out_of_range for a column the row does not have.
    const SqlValue& at(std::string_view column) const;
    SqlValue& at(std::string_view column);

    SqlValue& operator[](std::string_view column);
    std::pair<iterator, bool> insert(value_type item);
    std::pair<iterator, bool> insert_or_assign(std::string_view column, SqlValue value);
    template <typename... Args> std::pair<iterator, bool> emplace(std::string_view column, Args&&... args)
    {
        return insert(value_type(std::string(column), SqlValue(std::forward<Args>(args)...)));
    }
    template <typename... Args> std::pair<iterator, bool> try_emplace(std::string_view column, Args&&... args)
    {
        return emplace(column, std::forward<Args>(args)...);
    }
    size_type erase(std::string_view column);
    iterator erase(const_iterator position) { return m_items.erase(position); }

    bool operator==(const RowMap&) const = default;

private:
    friend class Statement;
    // First item whose name is not before `column`.
    const_iterator lowerBound(std::string_view column) const;

    Items m_items;
};

// Looks up a column; a missing column reads as SQL NULL.
const SqlValue& columnOf(const RowMap& row, std::string_view column);

// A prepared statement, finalised when it goes out of scope, or given back to its
// connection's `StatementCache` for the next run of the same text. Every value is bound as
// a parameter: SQL text is never assembled from data.
class Statement
{
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1.
    Statement& bind(int index, const SqlValue& value);
    // Binds UTF-8 text without copying it: the bytes must stay as they are until the
    // statement runs again, is bound again at that index, or goes out of scope.
    Statement& bindUtf8(int index, std::string_view text);

    template <typename... Values> Statement& bindAll(const Values&... values)
    {
        int index = 0;
        (bind(++index, SqlValue(values)), ...);
        return *this;
    }

    // Advances to the next row: true when a row is ready, false when done.
    bool step();
    // Runs the statement to its end, ignoring any rows.
    void run();
    void reset();

    int columnCount() const;
    SqlValue column(int index) const;
    RowMap row() const;
    std::vector<RowMap> all();

private:
    // The result columns in name order, read once per run of the statement: a later
    // column of the same name wins, as it would when inserted into a map one by one.
    struct NamedColumn
    {
        std::string name;
        int index;
    };
    const std::vector<NamedColumn>& namedColumns() const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    mutable std::vector<NamedColumn> m_columns;
    mutable bool m_columnsRead = false;
};

// Runs SQL text without parameters (schema statements, pragmas, transaction control).
void execSql(sqlite3* db, std::string_view sql);

// Rolls back on destruction unless committed; for BEGIN ... COMMIT around several writes.
class Transaction
{
public:
    explicit Transaction(sqlite3* db, std::string_view begin = "BEGIN");
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    sqlite3* m_db;
    bool m_done = false;
};

} // namespace rurevuru
