/*
 * Pins down how RowMap and Statement behave against a private in-memory SQLite database. RowMap is
 * tested first by itself as a map sorted by column name; the Statement tests then write values
 * through bindings and read them back, either as whole RowMaps or column by column. They cover
 * what is easy to lose when reading is made faster: stored kinds, repeated column names, schema
 * changes between runs, and long or malformed texts read again and again.
 */
#include "data/store/sqlite_statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

using namespace rurevuru;

namespace {

// Owns one connection, so copying is ruled out: two copies would close the same handle twice.
// sqlite3_close refuses while statements are unfinished, so a MemoryDb is declared before the
// statements that use it and is destroyed after them.
struct MemoryDb
{
    MemoryDb() { sqlite3_open(":memory:", &db); }
    ~MemoryDb() { sqlite3_close(db); }
    MemoryDb(const MemoryDb&) = delete;
    MemoryDb& operator=(const MemoryDb&) = delete;
    sqlite3* db = nullptr;
};

std::vector<std::string> namesOf(const RowMap& row)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : row)
        names.push_back(name);
    return names;
}

} // namespace

TEST(RowMap, BehavesLikeAMapOrderedByName)
{
    // Given out of order and with name twice, to show both the sorting and which duplicate
    // survives.
    RowMap row{{"uuid", "u-1"}, {"id", 7}, {"name", "first"}, {"name", "second"}};
    EXPECT_EQ(namesOf(row), (std::vector<std::string>{"id", "name", "uuid"}));
    EXPECT_EQ(columnOf(row, "name").toText(), QStringLiteral("first")); // the first of two is kept

    row["age"] = 30;
    row["id"] = 8;
    EXPECT_TRUE(row.insert_or_assign("name", SqlValue("third")).first != row.end());
    // insert leaves an existing entry alone and reports false, unlike the subscript and
    // insert_or_assign above, which overwrite. The uuid therefore still reads u-1 below.
    EXPECT_FALSE(row.insert({"uuid", SqlValue("ignored")}).second);
    EXPECT_EQ(namesOf(row), (std::vector<std::string>{"age", "id", "name", "uuid"}));
    EXPECT_EQ(columnOf(row, "id").toInt(), 8);
    EXPECT_EQ(columnOf(row, "name").toText(), QStringLiteral("third"));
    EXPECT_EQ(columnOf(row, "uuid").toText(), QStringLiteral("u-1"));
    EXPECT_TRUE(columnOf(row, "missing").isNull());
    // "i" is a prefix of the present name "id"; a lookup has to match the whole name.
    EXPECT_TRUE(columnOf(row, "i").isNull());
    EXPECT_THROW((void)row.at("missing"), std::out_of_range);

    EXPECT_EQ(row.erase("age"), 1u);
    EXPECT_EQ(row.erase("age"), 0u);
    EXPECT_FALSE(row.contains("age"));
    EXPECT_EQ(row.count("id"), 1u);
    // Listed here in another order than the map holds, so equality must depend on the contents
    // alone.
    EXPECT_EQ(row, (RowMap{{"name", "third"}, {"id", 8}, {"uuid", "u-1"}}));

    // Past a few dozen columns lookups search by halves; the answers are the same.
    RowMap wide;
    // Names run from "1000" down to "901" and sort as text, so "1000" comes first. After it, each
    // new name belongs right behind "1000", ahead of those already there, which exercises
    // insertion near the front.
    for (int i = 0; i < 100; ++i)
        wide[std::to_string(1000 - i)] = i;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(columnOf(wide, std::to_string(1000 - i)).toInt(), i);
    // As text, "5" falls between "1000" and "901", so the search ends inside the map and must
    // still report nothing found.
    EXPECT_TRUE(columnOf(wide, "5").isNull());
}

TEST(Statement, RowsCarryEveryColumnByNameWithItsStoredKind)
{
    MemoryDb m;
    execSql(m.db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL, data BLOB, note TEXT)");
    // The id is left out, so SQLite assigns 1. The blob's length is given because its first byte
    // is zero and would otherwise end the string; the empty optional is stored as NULL.
    Statement(m.db, "INSERT INTO t (name, score, data, note) VALUES (?, ?, ?, ?)")
        .bindAll(QStringLiteral("Åsa"), 2.5, QByteArray("\x00\x01", 2), std::optional<QString>())
        .run();

    // Of two result columns with one name the later one wins, as in a map filled in order.
    Statement statement(m.db, "SELECT *, 'shadow' AS name FROM t");
    const std::vector<RowMap> rows = statement.all();
    ASSERT_EQ(rows.size(), 1u);
    const RowMap& row = rows.front();
    // Six result columns fold into five names, since name occurs twice.
    EXPECT_EQ(namesOf(row), (std::vector<std::string>{"data", "id", "name", "note", "score"}));
    EXPECT_EQ(columnOf(row, "id").toInt(), 1);
    EXPECT_EQ(columnOf(row, "name").toText(), QStringLiteral("shadow"));
    EXPECT_DOUBLE_EQ(columnOf(row, "score").toDouble(), 2.5);
    EXPECT_EQ(columnOf(row, "data").toBlob(), QByteArray("\x00\x01", 2));
    EXPECT_TRUE(columnOf(row, "note").isNull());

    // A statement run again after a change of schema reads the new columns.
    Statement again(m.db, "SELECT * FROM t");
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.row().size(), 5u);
    // Ends the first run, so the next step starts a new one under the altered table. The row
    // already stored reads the new column's default, x.
    again.reset();
    execSql(m.db, "ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'");
    ASSERT_TRUE(again.step());
    EXPECT_EQ(columnOf(again.row(), "extra").toText(), QStringLiteral("x"));
}

TEST(Statement, LargeTextsReadBackExactlyEveryTime)
{
    MemoryDb m;
    execSql(m.db, "CREATE TABLE docs (id INTEGER PRIMARY KEY, body TEXT)");
    const std::string base(4000, 'a');
    std::string changed = base;
    changed[2000] = 'b'; // same length, one byte apart in the middle
    // FF never occurs in UTF-8, and C3 needs a continuation byte but is followed by d, so the bad
    // bytes sit in the middle of a long text.
    std::string invalid(600, 'c');
    invalid += "\xFF\xC3";
    invalid.append(600, 'd');
    const std::vector<std::string> bodies = {base, changed, invalid, std::string(511, 'e'),
                                             std::string(512, 'e')};
    // Bound as a blob and cast to TEXT, so the malformed bytes reach the table unchanged; going
    // through a QString would replace them first.
    for (const std::string& body : bodies) {
        Statement(m.db, "INSERT INTO docs (body) VALUES (CAST(? AS TEXT))")
            .bind(1, SqlValue(QByteArray::fromStdString(body)))
            .run();
    }
    const auto readAll = [&m] {
        std::vector<QString> texts;
        Statement statement(m.db, "SELECT body FROM docs ORDER BY id");
        while (statement.step())
            texts.push_back(statement.column(0).toText());
        return texts;
    };
    // Repeated rounds must give the same answers as the first. base and changed share length,
    // beginning and end, so telling them apart takes a look at the whole text.
    for (int round = 0; round < 3; ++round) {
        const std::vector<QString> texts = readAll();
        ASSERT_EQ(texts.size(), bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(texts[i], QString::fromUtf8(bodies[i].data(), qsizetype(bodies[i].size()))) << i;
    }
    // Row 1 now holds the text of row 2, and the new read must not return what row 1 held in the
    // earlier rounds.
    Statement(m.db, "UPDATE docs SET body = ? WHERE id = 1").bindAll(QString::fromStdString(changed)).run();
    EXPECT_EQ(readAll().front(), QString::fromStdString(changed));
}
