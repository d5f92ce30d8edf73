/*
 * Supplies a sample account as JSON and reads a store back as plain text or counts, so that a test
 * can compare what applying the account left behind. fullAccount gives the input,
 * accountRowsWritten sums the write counters of the connection, and accountContent runs a fixed
 * series of queries through queryRows. The functions are inline so that several test sources can
 * include them.
 */
#pragma once

#include "data/json/json_util.h"
#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"

#include <QStringList>
#include <string_view>

namespace rurevuru::test {

// An account with a row in every list a pull applies.
inline Json fullAccount()
{
    // The rows refer to each other, so a changed uuid must be changed throughout: k1 is named by
    // the member, the session and the contact, c1 by the member and the pin. Character c1 holds
    // its sheet as an object and c2 as JSON text, which covers both forms. Encounter e1 sits
    // inside the campaign's data_json, not in a list of its own.
    return json::parse(std::string_view(R"({
      "characters": [
        {"uuid": "c1", "name": "Ann", "sheet_json": {"level": 3}, "created_at": "2024-01-01T00:00:00.000Z",
         "updated_at": "2024-01-02T00:00:00.000Z"},
        {"uuid": "c2", "name": "Bo", "sheet_json": "{\"level\":1}", "created_at": "2024-01-01T00:00:00.000Z",
         "updated_at": "2024-01-03T00:00:00.000Z"}],
      "npcs": [{"uuid": "n1", "name": "Guard", "data_json": {"role": "guard"},
                "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-01-01T00:00:00.000Z"}],
      "campaigns": [
        {"uuid": "k1", "name": "Saga", "created_at": "2024-01-01T00:00:00.000Z",
         "updated_at": "2024-01-01T00:00:00.000Z",
         "data_json": {"world": "Isles", "encounters": [
           {"uuid": "e1", "name": "Ambush", "round": 2, "created_at": "2024-01-05T10:00:00.000Z",
            "updated_at": "2024-01-05T10:30:00.000Z",
            "combatants": [{"name": "Orc", "hp": 15, "max_hp": 15, "conditions": ["prone"]}],
            "log": [{"at": "2024-01-05T10:05:00.000Z", "message": "Orc attacks"}]}]}}],
      "campaign_members": [{"campaign_uuid": "k1", "character_uuid": "c1", "display_name": "Ann"}],
      "calendar_sessions": [{"uuid": "s1", "title": "One", "starts_at": "2024-02-01T19:00:00.000Z",
                             "campaign_uuid": "k1", "link_count": 0, "stars_wishes_count": 2}],
      "entity_pins": [{"entity_type": "character", "entity_id": "c1", "sort_order": 0}],
      "contacts": [{"uuid": "u1", "username": "kai", "campaigns": ["k1"]}],
      "shared": {"incoming_sheets": [{"uuid": "x1", "name": "Lent", "shared_at": "2024-01-01T00:00:00.000Z"}]},
      "notifications": [{"id": 7, "title": "Hi", "created_at": "2024-01-01T00:00:00.000Z"}]
    })"));
}

// The rows of the store's own tables written through the connection so far.
inline std::uint64_t accountRowsWritten(const AppDatabase& db)
{
    // The sum is a running total; to get the rows written by one step, take it before and after
    // and subtract.
    std::uint64_t sum = 0;
    for (const std::uint64_t rows : db.writeCounts().rows)
        sum += rows;
    return sum;
}

// Every row of a query, columns joined by "|", NULL written as "<null>".
inline QStringList queryRows(sqlite3* db, std::string_view sql)
{
    // Rows come in the order the SQL gives them, so a query whose result is compared needs an
    // ORDER BY.
    Statement statement(db, sql);
    QStringList out;
    while (statement.step()) {
        QStringList cells;
        for (int i = 0; i < statement.columnCount(); ++i) {
            const SqlValue value = statement.column(i);
            // Keeps NULL apart from an empty text: the cells a, NULL and empty give "a|<null>|".
            cells << (value.isNull() ? QStringLiteral("<null>") : value.textForm());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The account's rows without row ids and combatant uuids.
inline QStringList accountContent(sqlite3* db)
{
    // The results form one flat list in the order of the queries, without table names. Where a
    // query sorts by id, the order of insertion is part of the comparison although the id itself
    // is not shown.
    QStringList out;
    for (const char* sql :
         {"SELECT uuid, name, sheet_json, created_at, updated_at FROM characters ORDER BY uuid",
          "SELECT uuid, name, data_json, updated_at FROM npcs ORDER BY uuid",
          "SELECT uuid, name, data_json FROM campaigns ORDER BY uuid",
          "SELECT uuid, name, round FROM encounters ORDER BY uuid",
          "SELECT encounter_uuid, name, hp, conditions FROM combatants ORDER BY id",
          "SELECT encounter_uuid, at, message FROM combat_logs ORDER BY id",
          "SELECT campaign_uuid, character_uuid, display_name FROM campaign_members ORDER BY id",
          "SELECT uuid, title, starts_at, stars_wishes_count FROM calendar_sessions ORDER BY uuid",
          "SELECT entity_type, entity_id FROM entity_pins ORDER BY id",
          "SELECT uuid, username, data_json FROM contacts ORDER BY id",
          "SELECT kind, uuid, name FROM shared_items ORDER BY id",
          "SELECT remote_id, title FROM notifications ORDER BY id"})
        out << queryRows(db, sql);
    return out;
}

} // namespace rurevuru::test
