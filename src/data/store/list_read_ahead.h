#pragma once

#include "data/store/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rurevuru {

// A list's records put in list order from two reads: the ids in list order first, then the
// rows in any order, each put at its id's place.
template <typename Record> struct ListPlaces
{
    // (id, place in the list), sorted by id; of two equal ids the first place is kept, and the
    // places of repeated ids stay empty.
    std::vector<std::pair<std::int64_t, std::size_t>> position;
    std::vector<std::optional<Record>> placed;

    template <typename... Values>
    void readOrder(sqlite3* db, std::string_view orderSql, const Values&... values)
    {
        Statement order(db, orderSql);
        order.bindAll(values...);
        while (order.step()) {
            const SqlValue id = order.column(0);
            if (id.isInt())
                position.emplace_back(id.toInt(), position.size());
        }
        placed.resize(position.size());
        std::stable_sort(position.begin(), position.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        position.erase(std::unique(position.begin(), position.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       position.end());
    }

    // Puts the row's record at its place, if the order holds its id; gives the id.
    std::int64_t place(const RowMap& row)
    {
        Record record = Record::fromMap(row); // checks the id column too
        const std::int64_t id = columnOf(row, "id").toInt();
        const auto at =
            std::lower_bound(position.begin(), position.end(), id,
                             [](const auto& entry, std::int64_t key) { return entry.first < key; });
        if (at != position.end() && at->first == id)
            placed[at->second] = std::move(record);
        return id;
    }

    std::vector<Record> take()
    {
        std::vector<Record> records;
        records.reserve(placed.size());
        for (auto& slot : placed) {
            if (slot)
                records.push_back(std::move(*slot));
        }
        return records;
    }
};

// Lists of rows that carry whole documents are sorted by their keys alone: SQLite's sorter
// would otherwise carry every document through the sort, spilling to a temporary file once
// they outgrow its memory. `orderSql` selects the ids in list order, `rowsSql` the same rows
// unsorted; both take the same parameters.
template <typename Record, typename... Values>
std::vector<Record> readSorted(sqlite3* db, std::string_view orderSql, std::string_view rowsSql,
                               const Values&... values)
{
    ListPlaces<Record> list;
    list.readOrder(db, orderSql, values...);
    // Both statements select the same rows: with no ids there is nothing to read.
    if (list.position.empty())
        return {};
    Statement rows(db, rowsSql);
    rows.bindAll(values...);
    while (rows.step())
        list.place(rows.row());
    return list.take();
}

// The store's state a read ahead began from: any write since, on this connection or another,
// and what was read is dropped.
struct StoreStamp
{
    std::int64_t changes = -1;
    std::int64_t dataVersion = -1;

    static StoreStamp of(sqlite3* db)
    {
        StoreStamp stamp;
        stamp.changes = sqlite3_total_changes64(db);
        Statement version(db, "PRAGMA data_version");
        if (version.step() && version.column(0).isInt())
            stamp.dataVersion = version.column(0).toInt();
        return stamp;
    }
    bool operator==(const StoreStamp&) const = default;
};

// The statements of a list read ahead. `visit` selects a few columns of the table's rows by id
// (from the id after `?1`, at most `?2` rows); `order` the list's ids in list order; `rows` its
// rows by id (the list's own parameter, if any, then the id after which to start and how
// many). `filter` is that parameter: the list's one value, bound first in `order` and `rows`.
struct ListReadAheadSql
{
    std::string_view visit;
    std::string_view order;
    std::string_view rows;
    std::optional<std::int64_t> filter;
};

// A list as readSorted() reads it, a piece a call, so that no one turn reads it all: first the
// table's pages visited, then the order, then the rows by id.
template <typename Record> struct ListReadAhead
{
    explicit ListReadAhead(ListReadAheadSql statements, StoreStamp at) : sql(statements), stamp(at) {}

    ListReadAheadSql sql;
    StoreStamp stamp;
    ListPlaces<Record> list;
    // The order's sort scans the whole table, and at a start its pages are not in the store's
    // cache yet: loading them all took most of that step. They are visited first, a piece a
    // call, in the table's own order.
    std::int64_t visitedThrough = std::numeric_limits<std::int64_t>::min();
    bool visited = false;
    bool ordered = false;
    std::int64_t readThrough = std::numeric_limits<std::int64_t>::min();
    bool complete = false;

    // One piece of the work left.
    void readPiece(sqlite3* db, int rows)
    {
        if (!visited) {
            visitPages(db, rows);
            // The order of a table whose pages are all in the cache is quick to sort.
            if (visited)
                readOrder(db);
        } else if (!ordered) {
            readOrder(db);
        } else if (!complete) {
            readRows(db, rows);
        }
    }

    std::vector<Record> take() { return list.take(); }

private:
    void visitPages(sqlite3* db, int rows)
    {
        Statement statement(db, sql.visit);
        statement.bindAll(visitedThrough, std::int64_t(rows));
        int read = 0;
        while (statement.step()) {
            visitedThrough = statement.column(0).toInt();
            ++read;
        }
        visited = read < rows;
    }

    void readOrder(sqlite3* db)
    {
        if (sql.filter)
            list.readOrder(db, sql.order, *sql.filter);
        else
            list.readOrder(db, sql.order);
        ordered = true;
        complete = list.position.empty();
    }

    void readRows(sqlite3* db, int rows)
    {
        Statement statement(db, sql.rows);
        if (sql.filter)
            statement.bindAll(*sql.filter, readThrough, std::int64_t(rows));
        else
            statement.bindAll(readThrough, std::int64_t(rows));
        int read = 0;
        while (statement.step()) {
            readThrough = list.place(statement.row());
            ++read;
        }
        complete = read < rows || readThrough >= list.position.back().first;
    }
};

// Reads one more piece of the list kept in `ahead`, begun afresh when the store was written
// since it began; true once all is read. Inside a transaction nothing is read ahead: the
// list's own load reads it.
template <typename Record>
bool readListAhead(sqlite3* db, bool inTransaction, std::shared_ptr<ListReadAhead<Record>>& ahead,
                   const ListReadAheadSql& sql, int rows)
{
    if (inTransaction)
        return true;
    const StoreStamp now = StoreStamp::of(db);
    if (!ahead || ahead->stamp != now)
        ahead = std::make_shared<ListReadAhead<Record>>(sql, now);
    ahead->readPiece(db, rows);
    return ahead->complete;
}

// The list read ahead whole, with nothing written since, taken once as it is; nothing when it
// is not (what was read is dropped either way).
template <typename Record>
std::optional<std::vector<Record>> takeListAhead(sqlite3* db, bool inTransaction,
                                                 std::shared_ptr<ListReadAhead<Record>>& ahead)
{
    const std::shared_ptr<ListReadAhead<Record>> taken = std::exchange(ahead, nullptr);
    if (taken && taken->complete && !inTransaction && taken->stamp == StoreStamp::of(db))
        return taken->take();
    return std::nullopt;
}

} // namespace rurevuru
